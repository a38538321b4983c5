// The screen protocol between an opener and the screens it opens by form name.
#include "foundation/MduMain.h"
#include "platform/database/Dao.h"
#include "screens/MainFrame.h"
#include "screens/ScreenForm.h"

#include "Printers.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// deleteLater only posts an event, and no event loop runs between the steps of these tests.
// Sending the posted deletions by hand makes them happen at a known point.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An opener that counts the requests to re-read its card.
class ProbeOpener : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method in the meta-object, so code that holds just a QWidget* can call
    // it by name.
    Q_INVOKABLE void LoadData() { ++loads; }
    int loads = 0;
};

// What a screen saw when its Disp ran.
struct DispCall {
    QWidget* opener;
    QString folder;
    qint32 mode;
    bool openerVisible;
    int databasesOpenInFolder;
};

class ProbeScreen : public ScreenForm {
    Q_OBJECT
public:
    void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) override
    {
        // The state is recorded before KeepOpener and ShowScreen, so it shows what Open had
        // prepared by the time Disp began. Only databases that are open and lie under the given
        // folder are counted.
        int open = 0;
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            open += db->isOpen() && db->name().startsWith(szPath);
        calls.append({obFrm, szPath, mode, obFrm && obFrm->isVisible(), open});
        // Opener() and Folder() answer from what is kept here.
        KeepOpener(obFrm, szPath);
        ShowScreen();
    }
    using ScreenForm::HandleProtocolCommand;

    // Static because Open creates the screen by name and the test has no instance beforehand. The
    // list is shared by all tests, so SetUp clears it.
    static inline QList<DispCall> calls;
    // A test sets these two after opening the screen to choose how its close goes: saves false
    // refuses it, reloads true asks the opener to re-read.
    bool saves = true;
    bool reloads = false;
    int saveAttempts = 0;
    int releases = 0;

protected:
    bool SaveOnClose() override
    {
        ++saveAttempts;
        return saves;
    }
    void ReleaseOnClose() override { ++releases; }
    bool ReloadsOpener() const override { return reloads; }
};

struct ScreenProtocol : ::testing::Test {
    TempDir folder;
    QPointer<ProbeOpener> opener;

    void SetUp() override
    {
        ProbeScreen::calls.clear();
        MduMain::RegisterForm(u"FrmProbeOpener"_s, [] { return new ProbeOpener; });
        MduMain::RegisterForm(u"FrmProbeScreen"_s, [] { return new ProbeScreen; });
        // The opener is made through the registry so that it counts as a loaded form, which
        // TearDown then unloads with the others.
        opener = static_cast<ProbeOpener*>(MduMain::CreateFormByName(u"FrmProbeOpener"_s));
        opener->show();
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        // Runs pending deletions now, so no form of this test lives on into the next.
        runDeferredDeletes();
    }
    ProbeScreen* open(qint32 mode = 0, bool closeDBs = true)
    {
        // The cast holds because this name is registered to ProbeScreen. A null from Open stays
        // null for the callers' ASSERT_TRUE.
        return static_cast<ProbeScreen*>(ScreenForm::Open(opener, u"FrmProbeScreen"_s, folder.path(), mode, closeDBs));
    }
};

} // namespace

TEST_F(ScreenProtocol, OpenerHiddenDatabasesClosedThenDispWithFolderAndMode)
{
    // The test keeps its own pointer to the database, so it can still ask isOpen() after Open has
    // closed it.
    dao::DatabasePtr db = dao::Database::create(folder.file(u"Terrion.MDB"_s));

    ProbeScreen* screen = open(3);
    ASSERT_TRUE(screen);
    ASSERT_EQ(ProbeScreen::calls.size(), 1);
    const DispCall& call = ProbeScreen::calls[0];
    EXPECT_EQ(call.opener, opener.data());
    EXPECT_EQ(call.folder, folder.path());
    EXPECT_EQ(call.mode, 3);
    EXPECT_FALSE(call.openerVisible) << "the opener hides before the screen is made";
    EXPECT_EQ(call.databasesOpenInFolder, 0) << "the folder's databases close before Disp";
    EXPECT_FALSE(db->isOpen());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->Opener(), opener.data());
    EXPECT_EQ(screen->Folder(), folder.path());
}

TEST_F(ScreenProtocol, DatabasesStayOpenWhenTheOpenerSaysSo)
{
    dao::DatabasePtr db = dao::Database::create(folder.file(u"Terrion.MDB"_s));
    ASSERT_TRUE(open(1, false));
    EXPECT_EQ(ProbeScreen::calls.value(0).databasesOpenInFolder, 1);
    EXPECT_TRUE(db->isOpen());
}

TEST_F(ScreenProtocol, ClosingShowsTheOpenerAndReloadsItOnlyWhenTheScreenSaysSo)
{
    for (const bool reloads : {false, true}) {
        ProbeScreen* screen = open();
        ASSERT_TRUE(screen);
        screen->reloads = reloads;
        QPointer<ProbeScreen> alive = screen;
        // Both passes share one opener, so the reloads are counted as a difference: 0 in the first
        // pass, 1 in the second.
        const int before = opener->loads;

        EXPECT_TRUE(screen->close());
        // The counters can be read after close() because the screen is deleted later. It leaves
        // the loaded forms at once, but the object lasts until runDeferredDeletes.
        EXPECT_EQ(screen->saveAttempts, 1);
        EXPECT_EQ(screen->releases, 1);
        EXPECT_TRUE(opener->isVisible());
        EXPECT_EQ(opener->loads - before, reloads ? 1 : 0);
        EXPECT_FALSE(MduMain::IsFormLoaded(screen));
        runDeferredDeletes();
        EXPECT_TRUE(alive.isNull()) << "the screen unloads itself";
    }
}

TEST_F(ScreenProtocol, AFailedSaveKeepsTheScreenOpenAndTheOpenerHidden)
{
    ProbeScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->saves = false;
    // The save command reports the failed save with false, while the home command returns true
    // although the screen stays open.
    EXPECT_FALSE(screen->HandleProtocolCommand(u"ID_FILE_SAVE"_s));
    EXPECT_TRUE(screen->HandleProtocolCommand(u"ID_FILE_HOME"_s));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(MduMain::IsFormLoaded(screen));
    EXPECT_EQ(screen->releases, 0);
    EXPECT_FALSE(opener->isVisible());

    screen->saves = true;
    EXPECT_TRUE(screen->HandleProtocolCommand(u"ID_FILE_HOME"_s));
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(ScreenProtocol, AnOpenerUnloadedMeanwhileIsNotShownAgain)
{
    ProbeScreen* screen = open();
    ASSERT_TRUE(screen);
    // The opener's deletion is still pending, so it can be read below. Being unloaded is what must
    // keep it hidden, not a null pointer.
    MduMain::UnloadFormInstance(opener);
    EXPECT_TRUE(screen->close());
    EXPECT_FALSE(opener->isVisible());
    EXPECT_EQ(opener->loads, 0);
}

TEST_F(ScreenProtocol, NoScreenMeansTheOpenerComesBack)
{
    // The lambda only throws, so its return type has to be written out to fit the form factory.
    MduMain::RegisterForm(u"FrmProbeBroken"_s, []() -> QWidget* { throw VbError(VbError::TypeMismatch); });
    MduMain::RegisterForm(u"FrmProbePlain"_s, [] { return new QWidget; });
    const struct {
        QString form;
        QString errorLine;
    } cases[] = {
        {u"FrmProbeBroken"_s, u"ｴﾗｰ番号：13"_s},    // the creation's own box
        {u"FrmProbeMissing"_s, u"FrmProbeMissing"_s}, // no form of that name
        {u"FrmProbePlain"_s, u"ｴﾗｰ番号：438"_s},    // a form without the screen's Disp
    };
    // Taken while only the opener is loaded. The plain form is really created before it turns out
    // to have no Disp, so it must be unloaded again for the counts to match.
    const qsizetype loaded = MduMain::LoadedForms().size();
    for (const auto& c : cases) {
        // A fresh script for each case, so exactly one box per failure can be checked.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_EQ(ScreenForm::Open(opener, c.form, folder.path()), nullptr);
        ASSERT_EQ(boxes.shown().size(), 1) << c.form.toStdString();
        EXPECT_TRUE(boxes.shown()[0].text.contains(c.errorLine)) << boxes.shown()[0].text.toStdString();
        EXPECT_TRUE(opener->isVisible()) << c.form.toStdString();
    }
    EXPECT_TRUE(ProbeScreen::calls.isEmpty());
    EXPECT_EQ(MduMain::LoadedForms().size(), loaded) << "no form that failed stays loaded";
}

TEST(ScreenCommands, AnUnhandledCommandNamesItsId)
{
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    ScreenForm::ShowUnhandledCommand(u"ID_FILE_PREVIEW"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"[ ID_FILE_PREVIEW ] が存在しません！"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Critical);
}

TEST(MainFrameWithoutWindow, StatusTextIsKept)
{
    // No main window exists here, so the text has to be held apart from any status bar. Clearing
    // it at the end also leaves nothing behind for other tests.
    MainFrame::SBarMsg(u"保存中です・・・"_s);
    EXPECT_EQ(MainFrame::SBarMsg(), u"保存中です・・・"_s);
    MainFrame::SBarClear();
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

#include "ScreenFormTest.moc"
