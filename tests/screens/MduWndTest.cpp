/*
 * Checks how window places, pane sizes and the input mode are kept. MduWnd stores each form under
 * its object name in WindowPos.ini in the program folder, with lengths in twips, and brings them
 * back into the available screen or the MDI area. The tests either write that file by hand and
 * load it, or save from one window and load into a fresh one. The last test follows ClsIME through
 * its required order: set a context, switch the mode, release.
 */
#include "screens/ClsIME.h"
#include "screens/MduWnd.h"

#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

#include "Printers.h"
#include "TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each test its own empty program folder, so no stored position leaks from one test to the
// next. The folder has to be set before MduWnd is called, as the INI path derives from it.
class MduWndTest : public ::testing::Test {
protected:
    TempDir program;
    // The screen area without task bars and the like. Its corner need not be 0, 0, so the expected
    // places are built from it.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    QString ini() const { return program.file(u"WindowPos.ini"_s); }
    // Writes one section in CP932 with CRLF line ends, as if an earlier run had saved it.
    void store(const QString& section, const QString& lines) const
    {
        program.write(u"WindowPos.ini"_s, Cp932::encode(u"["_s + section + u"]\r\n"_s + lines));
    }
    QString stored(const QString& section, const QString& key) const { return IniFile::readString(ini(), section, key); }
    // 15 twips make one pixel, so 300 pixels are stored as 4500.
    static QString twips(int pixels) { return QString::number(pixels * 15); }
};

// A form as designed: sizable at 300 x 200, or of that fixed size.
std::unique_ptr<QWidget> form(bool sizable)
{
    auto w = std::make_unique<QWidget>();
    // The object name is the section that MduWnd looks up; it has to match the name passed to
    // store().
    w->setObjectName(u"FrmTest"_s);
    if (sizable)
        w->resize(300, 200);
    else
        w->setFixedSize(300, 200);
    return w;
}

} // namespace

TEST_F(MduWndTest, WithoutAnEntryTheFormIsCentredAtItsDesignedSize)
{
    for (bool sizable : {true, false}) {
        auto w = form(sizable);
        MduWnd::LoadFormPos(w.get());
        // Half of the space left over goes on each side: on a screen 1000 wide the form starts
        // (1000 - 300) / 2 = 350 from its left edge.
        EXPECT_EQ(w->geometry(), QRect(screen.left() + (screen.width() - 300) / 2,
                                       screen.top() + (screen.height() - 200) / 2, 300, 200));
        EXPECT_EQ(w->windowState(), Qt::WindowNoState);
    }
}

TEST_F(MduWndTest, StoredPlaceAndSizeComeBackOnlySizableFormsTakeTheSize)
{
    // In pixels this is top 100, left 200, width 400 and height 300. The fixed form below takes
    // the place but keeps its 300 x 200.
    store(u"FrmTest"_s, u"FormTop=1500\r\nFormLeft=3000\r\nFormWidth=6000\r\nFormHeight=4500\r\nFormState=0\r\n"_s);
    auto sizable = form(true);
    MduWnd::LoadFormPos(sizable.get());
    EXPECT_EQ(sizable->geometry(), QRect(200, 100, 400, 300));

    auto fixed = form(false);
    MduWnd::LoadFormPos(fixed.get());
    EXPECT_EQ(fixed->geometry(), QRect(200, 100, 300, 200));
}

TEST_F(MduWndTest, ASizeNotSmallerThanTheScreenPutsTheFormAtZeroCutToTheScreen)
{
    // The width is 40 pixels too large and the height exactly the screen's, so both sides of the
    // not-smaller rule are tried. The stored place of 100, 100 is then dropped in favour of the
    // corner.
    store(u"FrmTest"_s, u"FormTop=1500\r\nFormLeft=1500\r\nFormWidth="_s + twips(screen.width() + 40)
                            + u"\r\nFormHeight="_s + twips(screen.height()) + u"\r\nFormState=0\r\n"_s);
    auto w = form(true);
    MduWnd::LoadFormPos(w.get());
    EXPECT_EQ(w->geometry(), screen);
}

TEST_F(MduWndTest, AStoredPlaceOffTheScreenIsBroughtBackOntoIt)
{
    // The top lies 200 pixels above zero, and the left edge leaves room for 101 of the form's 300
    // pixels. The form is pushed back until it just fits; QRect::right() is the last column
    // inside, hence the + 1 below.
    store(u"FrmTest"_s, u"FormTop=-3000\r\nFormLeft="_s + twips(screen.right() - 100) + u"\r\nFormState=0\r\n"_s);
    auto w = form(false);
    MduWnd::LoadFormPos(w.get());
    EXPECT_EQ(w->geometry(), QRect(screen.right() + 1 - 300, screen.top(), 300, 200));
}

TEST_F(MduWndTest, StatesMinimisedMaximisedAndUnknown)
{
    struct Case {
        int state;
        QPoint place;
        Qt::WindowStates windowState;
    };
    const Case cases[] = {
        {1, screen.topLeft(), Qt::WindowNoState},    // minimised comes back normal in the corner
        {2, QPoint(40, 30), Qt::WindowMaximized},    // maximised, its place untouched
        {3, QPoint(40, 30), Qt::WindowNoState},      // anything else: left as it is
    };
    for (const Case& c : cases) {
        // Place and size are stored as 100 pixels each, unlike any value expected below, so a load
        // that used them for these states would be noticed.
        store(u"FrmTest"_s, u"FormTop=1500\r\nFormLeft=1500\r\nFormWidth=1500\r\nFormHeight=1500\r\nFormState="_s
                                + QString::number(c.state) + u"\r\n"_s);
        auto w = form(true);
        w->move(40, 30);
        // Starts minimised, so the check proves that the state is really set, to normal even for
        // the unknown state 3.
        w->setWindowState(Qt::WindowMinimized);
        MduWnd::LoadFormPos(w.get());
        EXPECT_EQ(w->pos(), c.place) << "state " << c.state;
        EXPECT_EQ(w->size(), QSize(300, 200)) << "state " << c.state;
        EXPECT_EQ(w->windowState(), c.windowState) << "state " << c.state;
    }
}

TEST_F(MduWndTest, SaveWritesTwipsAndTheSizeOnlyForSizableForms)
{
    auto sizable = form(true);
    // 320 and 240 pixels are stored as 4800 and 3600.
    sizable->setGeometry(screen.left() + 20, screen.top() + 10, 320, 240);
    MduWnd::SaveFormPos(sizable.get());
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormTop"_s), twips(screen.top() + 10));
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormLeft"_s), twips(screen.left() + 20));
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormWidth"_s), u"4800"_s);
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormHeight"_s), u"3600"_s);
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormState"_s), u"0"_s);

    // A second form at its designed size takes the place and size over from the file, which closes
    // the circle from pixels to twips and back.
    auto reopened = form(true);
    MduWnd::LoadFormPos(reopened.get());
    EXPECT_EQ(reopened->geometry(), sizable->geometry());

    // Clears the width and height saved above; left in place, they would spoil the count of
    // entries for the fixed form.
    QFile::remove(ini());
    auto fixed = form(false);
    fixed->setWindowState(Qt::WindowMaximized);
    MduWnd::SaveFormPos(fixed.get());
    // The section comes back as entries parted by null characters, so three pieces mean that no
    // width or height was written.
    EXPECT_EQ(IniFile::readSection(ini(), u"FrmTest"_s).split(QChar(0)).size(), 3) << "FormTop, FormLeft, FormState";
    EXPECT_EQ(stored(u"FrmTest"_s, u"FormState"_s), u"2"_s);
}

TEST_F(MduWndTest, FormsInAnMdiAreaAreKeptInTheArea)
{
    QMdiArea area;
    area.resize(640, 480);
    area.show();
    auto* w = new QWidget;
    w->setObjectName(u"FrmChild"_s);
    QMdiSubWindow* sub = area.addSubWindow(w);
    sub->resize(200, 150);
    // In pixels: top 1000, left 20, size 200 x 150. The top is far below the area, so the window
    // is moved up until its lower edge meets that of the viewport.
    store(u"FrmChild"_s, u"FormTop=15000\r\nFormLeft=300\r\nFormWidth=3000\r\nFormHeight=2250\r\nFormState=0\r\n"_s);
    MduWnd::LoadFormPos(w);
    const QSize viewport = area.viewport()->size();
    // The place is applied to the sub window around the form and counted within the viewport, not
    // on the screen.
    EXPECT_EQ(sub->geometry(), QRect(20, viewport.height() - 150, 200, 150));
    EXPECT_EQ(w->parentWidget(), sub);
}

TEST_F(MduWndTest, SplitterPanesAndPanelsAreSavedAndRestored)
{
    const auto build = [](QWidget& window, Qt::Orientation orientation) {
        window.setObjectName(u"FrmPanes"_s);
        window.resize(600, 600);
        auto* spt = new QSplitter(orientation, &window);
        spt->setObjectName(u"Spt"_s);
        spt->setGeometry(0, 0, 600, 600);
        for (int i = 0; i < 3; ++i)
            spt->addWidget(new QWidget);
        spt->setSizes({200, 200, 200});
        // Shown so that the splitter is laid out and sizes() reports real pixels.
        window.show();
        return spt;
    };
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const bool wide = orientation == Qt::Horizontal;
        // The width functions work along a horizontal splitter and the height functions along a
        // vertical one; loadAcross is the pair that does not fit the direction.
        const auto save = wide ? MduWnd::SavePaneWidth : MduWnd::SavePaneHeight;
        const auto load = wide ? MduWnd::LoadPaneWidth : MduWnd::LoadPaneHeight;
        const auto loadAcross = wide ? MduWnd::LoadPaneHeight : MduWnd::LoadPaneWidth;
        QFile::remove(ini());
        int saved = 0;
        {
            QWidget window;
            QSplitter* spt = build(window, orientation);
            spt->setSizes({100, 300, 200});
            // Read back instead of assuming 300: the handles take some of the 600 pixels, so the
            // splitter adjusts the sizes it was asked for.
            saved = spt->sizes()[1];
            save(&window, spt, MduWnd::SplitterPane, 1);
        }
        // The key joins the kind of pane, the splitter's object name and the pane's index.
        // Renaming the splitter or reordering its panes would lose the stored sizes.
        EXPECT_EQ(stored(u"FrmPanes"_s, wide ? u"SptPanesWidth:Spt:1"_s : u"SptPanesHeight:Spt:1"_s), twips(saved));

        // A new window of the same names; the saving one is gone by now, so the size can come from
        // the file alone.
        QWidget window;
        QSplitter* spt = build(window, orientation);
        const QList<int> designed = spt->sizes();
        load(&window, spt, MduWnd::SplitterPane, 0);
        EXPECT_EQ(spt->sizes(), designed) << "pane 0 has no entry";
        load(&window, spt, MduWnd::SplitterPane, 1);
        // The pane after the restored one pays for the change and pane 0 stays put. Leaving the
        // handles aside, 200, 200, 200 with 300 saved becomes 200, 300, 100.
        EXPECT_EQ(spt->sizes(), QList<int>({designed[0], saved, designed[1] + designed[2] - saved}));
        // Across the splitter's orientation a pane is as wide (high) as the splitter itself.
        const QList<int> restored = spt->sizes();
        IniFile::writeString(ini(), u"FrmPanes"_s, wide ? u"SptPanesHeight:Spt:1"_s : u"SptPanesWidth:Spt:1"_s, u"1500"_s);
        loadAcross(&window, spt, MduWnd::SplitterPane, 1);
        EXPECT_EQ(spt->sizes(), restored);
    }

    QWidget window;
    window.setObjectName(u"FrmPanes"_s);
    auto* panel = new QWidget(&window);
    panel->setObjectName(u"PanLeft"_s);
    panel->setGeometry(0, 0, 150, 90);
    // A panel is stored by its own name without an index: 150 pixels give 2250.
    MduWnd::SavePaneWidth(&window, panel, MduWnd::Panel);
    MduWnd::SavePaneHeight(&window, panel, MduWnd::Panel);
    EXPECT_EQ(stored(u"FrmPanes"_s, u"PanWidth:PanLeft"_s), u"2250"_s);
    // Shrunk first, so that the loads have something to restore.
    panel->resize(10, 10);
    MduWnd::LoadPaneWidth(&window, panel, MduWnd::Panel);
    MduWnd::LoadPaneHeight(&window, panel, MduWnd::Panel);
    EXPECT_EQ(panel->size(), QSize(150, 90));
}

TEST(ClsIMETest, ModeGoesToTheFocusWidgetOfTheWindowUntilReleased)
{
    QWidget window;
    auto* name = new QLineEdit(&window);
    auto* code = new QLineEdit(&window);
    // The window is not shown, yet it remembers this as its focus widget, and that is where the
    // mode goes.
    code->setFocus();
    const Qt::InputMethodHints closed = Qt::ImhLatinOnly | Qt::ImhPreferLatin;

    ClsIME ime;
    // Without a context the call reports failure and changes nothing; a null window does not make
    // one.
    EXPECT_FALSE(ime.SetIMEMode(false)) << "no window yet";
    EXPECT_FALSE(ime.SetContext(nullptr));
    ASSERT_TRUE(ime.SetContext(&window));
    // Closing the mode sets both Latin hints on the focused field; the other field must stay as it
    // was.
    EXPECT_TRUE(ime.SetIMEMode(false));
    EXPECT_EQ(code->inputMethodHints() & closed, closed);
    EXPECT_EQ(name->inputMethodHints() & closed, Qt::ImhNone);
    EXPECT_TRUE(ime.SetIMEMode(true));
    EXPECT_EQ(code->inputMethodHints() & closed, Qt::ImhNone);

    EXPECT_TRUE(ime.ReleaseContext());
    // Releasing twice is allowed and still reports success.
    EXPECT_TRUE(ime.ReleaseContext());
    EXPECT_FALSE(ime.SetIMEMode(false));
    // The mode was opened before the release, and the refused call after it must not have put the
    // hints back.
    EXPECT_EQ(code->inputMethodHints() & closed, Qt::ImhNone);
    EXPECT_TRUE(ime.SetContext(&window)) << "a new context after a release";
    EXPECT_TRUE(ime.SetIMEMode(false));
}
