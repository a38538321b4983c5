// The main window: status bar, window place, closing with its question, unloading every form.
#include "screens/MduMainForms.h"
#include "ShellAppSupport.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>

namespace {

// A form that refuses to close while told so.
class StubbornForm : public QWidget {
public:
    // True from the start, so the form resists the first attempt to unload it. The test sets it to
    // false when it is done.
    bool refuses = true;

protected:
    // An event left unaccepted makes close() return false, and the form stays open.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuses); }
};

// Each test starts with a shown main window and no screen open. Closing deletes the window, so it
// is held by a QPointer, which turns null at that moment.
struct MainWindow : ProgramTest {
    QPointer<MDIFormMain> main;
    QString windowPos() const { return program.file(u"WindowPos.ini"_s); }

    void SetUp() override
    {
        ProgramTest::SetUp();
        // The name must be registered before openScreen() asks for a screen by it.
        ProbeScreen::Register(u"FrmProbeScreen"_s, false);
        main = new MDIFormMain;
        // The deletion is deferred, so a test has to call runDeferredDeletes() before it can
        // expect `main` to be null.
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
    }
    // A screen of the workspace, opened for the folder.
    ProbeScreen* openScreen()
    {
        // The cast is not checked: it relies on the name being registered for ProbeScreen. A null
        // result stays null, so callers test it before use.
        return static_cast<ProbeScreen*>(ScreenForm::Open(nullptr, u"FrmProbeScreen"_s, storage.path()));
    }
};

} // namespace

TEST_F(MainWindow, StatusTextIsReadWrittenAndCleared)
{
    MainFrame::SBarMsg(u"保存中です・・・"_s);
    // Text set through MainFrame is read back through both classes, which shows that they share
    // one status bar.
    EXPECT_EQ(MainFrame::SBarMsg(), u"保存中です・・・"_s);
    EXPECT_EQ(MDIFormMain::SBarMsg(), u"保存中です・・・"_s);
    MainFrame::SBarClear();
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

TEST_F(MainWindow, FirstRunMaximisedThenTheStoredPlace)
{
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    MainFrame::UnloadMain();
    runDeferredDeletes();
    EXPECT_TRUE(main.isNull());
    // The maximised window stored its state as 2. The values written next use 0 for a normal one.
    EXPECT_EQ(MduMain::ReadIniString(u"MDIFormMain"_s, u"FormState"_s, windowPos()), u"2"_s);

    // A stored normal place comes back.
    for (const auto& [key, value] : {std::pair{u"FormState"_s, u"0"_s}, {u"FormTop"_s, u"1500"_s},
                                     {u"FormLeft"_s, u"3000"_s}, {u"FormWidth"_s, u"9000"_s},
                                     {u"FormHeight"_s, u"6000"_s}})
        MduMain::WriteIniString(u"MDIFormMain"_s, key, windowPos(), value);
    // A second window reads the stored place while it is constructed, so its size can be checked
    // without showing it.
    MDIFormMain again;
    EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
    // Stored lengths are 15 to a pixel: 9000 / 15 = 600 wide and 6000 / 15 = 400 high.
    EXPECT_EQ(again.size(), QSize(600, 400));
}

TEST_F(MainWindow, CloseBoxAsksAndNoKeepsEverything)
{
    QPointer<ProbeScreen> screen = openScreen();
    ASSERT_TRUE(screen);
    ScriptedMessages boxes;
    // The answer has to be queued before close(), which asks its question before it returns.
    boxes.answer(MessageAnswer::No);
    EXPECT_FALSE(main->close());
    // ASSERT, because the lines below read the first box.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"ｼｽﾃﾑを終了しますか？"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(MduMain::IsFormLoaded(screen));

    boxes.answer(MessageAnswer::Yes);
    EXPECT_TRUE(main->close());
    runDeferredDeletes();
    EXPECT_TRUE(screen.isNull()) << "the screen ran its closing steps";
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(MduMain::IsFile(windowPos()));
}

TEST_F(MainWindow, ExitFromAScreenAsksNothingUnlessAScreenRefuses)
{
    MduMain::RegisterForm(u"FrmPlain"_s, [] { return new QWidget; });
    QPointer<QWidget> opener = MduMain::CreateFormByName(u"FrmPlain"_s);
    MainFrame::ShowChild(opener);
    auto* screen = static_cast<ProbeScreen*>(ScreenForm::Open(opener, u"FrmProbeScreen"_s, storage.path()));
    ASSERT_TRUE(screen);
    screen->saves = false;
    ScriptedMessages boxes; // no question either way
    MainFrame::UnloadMain();
    // Deferred deletions are run here too, so that a window or form wrongly closed would be gone
    // before the checks.
    runDeferredDeletes();
    EXPECT_TRUE(main->isVisible()) << "a screen that cannot save keeps the program running";
    EXPECT_TRUE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(MduMain::IsFormLoaded(opener)) << "the screen's opener stays behind it";

    screen->saves = true;
    MainFrame::UnloadMain();
    runDeferredDeletes();
    EXPECT_TRUE(main.isNull());
}

TEST_F(MainWindow, UnloadAllFormsWalksPastAFormThatStays)
{
    MduMain::RegisterForm(u"FrmStubborn"_s, [] { return new StubbornForm; });
    MduMain::RegisterForm(u"FrmPlain"_s, [] { return new QWidget; });
    QPointer<QWidget> first = MduMain::CreateFormByName(u"FrmPlain"_s);
    // The form that stays is second of four, so the forms on both sides of it show that the walk
    // does not end there.
    QPointer<QWidget> stubborn = MduMain::CreateFormByName(u"FrmStubborn"_s);
    QPointer<QWidget> behind = MduMain::CreateFormByName(u"FrmPlain"_s);
    QPointer<QWidget> last = MduMain::CreateFormByName(u"FrmPlain"_s);

    main->UnloadAllForms();

    // Closed forms leave the list at once, though they are deleted only by the next line. The main
    // window is not in the list.
    EXPECT_EQ(MduMain::LoadedForms(), QList<QWidget*>{stubborn.data()});
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull() && behind.isNull() && last.isNull());
    // From here the form accepts a close, so it no longer resists being unloaded after the test.
    static_cast<StubbornForm*>(stubborn.data())->refuses = false;
}
