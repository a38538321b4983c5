// The survey-date screen on a card: one row per survey page with the stored values of its
// position, saving all rows, the marks and the bulk input, the warning when the pages moved,
// a card database that does not open, and a save killed half-way leaving the old rows.
#include "../regions/CaseDbFixture.h"
#include "records/RecordAccess.h"
#include "CaptionCheck.h"
#include "KillPoint.h"
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/TableRows.h"
#include "reports/screens/FrmKobetsuSettei.h"
#include "reports/screens/FrmKobetsuSetteiDlg.h"
#include "reports/screens/ReportForms.h"
#include "reports/sheets/KobetsuSettei.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "ScriptedMessages.h"
#include "ShownWords.h"
#include "TempDir.h"
#include "UserClicks.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using F = FrmKobetsuSettei;

// Gives each test a fresh card in its own temporary folders, whose lands and similar area make
// three survey pages: lands A and B of neighbourhood 1 on page 1, land C on page 2, similar area
// R1 on page 3. Tests reach the screen through open(), edit it with type(), and compare what it
// shows (column) with what the table holds (stored).
struct KobetsuSetteiScreen : ::testing::Test {
    TempDir program, card;
    // Replaced by each open(), so it is the form behind the screen opened last; null until the
    // first call.
    QWidget* opener = nullptr;

    void SetUp() override
    {
        // Set for the whole process, not for this fixture, which is why TearDown sets it back to
        // an empty path.
        AppPaths::setProgramFolder(program.path());
        CaseDb::loadEras(card.path());
        QFile::remove(card.file(QStringLiteral("Mst.MDB")));
        ReportForms::Register();
        MduMain::RegisterForm(QStringLiteral("ProbeOpener"), [] { return new QWidget; });
        auto db = CaseDb::createCard(card.path());
        // Lends its columns to createTableOf and adds no row, so a test starts with an empty
        // survey table unless it saves rows itself.
        const ClsTKobetsuSettei settei;
        createTableOf(*db, settei);
        const qint32 n1 = CaseDb::addNeighbourhood(*db, 1, 1, QStringLiteral("標準住宅地域"));
        int code = 0;
        for (const char* land : {"A", "B", "C"})
            addRow(*db, QStringLiteral("T_TAISHO"), {{"F_CODE", ++code}, {"F_JYOKYO_CODE", n1}, {"F_FUGOU", land}, {"F_GYO", code}});
        // The two case numbers appear in page 3's information text: T and 7 as T－7, and K, 5 and 3
        // as K－5－3.
        CaseDb::addSimilar(*db, n1, QStringLiteral("R1"), 1,
                           {{"F_TJIREI_01_NO1", "T"}, {"F_TJIREI_01_NO2", 7}, {"F_KOUJI_NO1", "K"}, {"F_KOUJI_NO2", 5},
                            {"F_KOUJI_NO3", 3}});
        db->close();
    }
    void TearDown() override
    {
        // Forms go first, then their pending deletions, then the database handles, so that no form
        // is still alive when the handles are closed.
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        // No event loop runs between tests, so widgets released with deleteLater would stay alive;
        // this delivers the deletions now, for all receivers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Catches handles the tests did not close, such as the one in stored(). The temporary
        // folders are destroyed after TearDown, so the files have to be released here.
        for (const dao::DatabasePtr& db : dao::Database::openDatabases())
            db->close();
        AppPaths::setProgramFolder(QString());
    }
    dao::DatabasePtr db() const { return dao::Database::open(card.file(QStringLiteral("Terrion.MDB"))); }

    // Opens the screen by its registered name with a probe form as its opener. The cast gives null
    // for any other kind of form, hence the ASSERT_TRUE after most calls.
    F* open()
    {
        opener = MduMain::CreateFormByName(QStringLiteral("ProbeOpener"));
        opener->show();
        return qobject_cast<F*>(ScreenForm::Open(opener, QStringLiteral("FrmKobetsuSettei"), card.path()));
    }
    // The mark column is compared by its value, "0" or "1"; the other columns by the text shown.
    static QString cell(F* screen, int col, int row)
    {
        return col == F::ColMark ? screen->Spd->value(col, row) : screen->Spd->text(col, row);
    }
    // Sets the text and then emits changed itself, so that the screen reacts as to an edit without
    // a cell editor being opened. Tests of real typing use typeIntoCell instead.
    static void type(F* screen, int col, int row, const QString& text)
    {
        screen->Spd->setText(col, row, text);
        emit screen->Spd->changed(col, row);
    }
    // Rows count from 1, row 0 being the header. The list covers every row, so comparing it also
    // checks the number of rows.
    static QStringList column(F* screen, int col)
    {
        QStringList texts;
        for (int r = 1; r <= screen->Spd->maxRows(); ++r)
            texts << cell(screen, col, r);
        return texts;
    }
    // Reads through a handle of its own, in page order, so it shows what was saved and not what
    // the screen holds. Each value is turned to text inside the callback because one row object
    // serves the whole loop.
    QStringList stored(const char* field)
    {
        QStringList values;
        ClsTKobetsuSettei row;
        auto d = db();
        forEachRow(*d, row, {}, {QStringLiteral("F_PAGE")}, [&] { values << RecordAccess::Value(row, QString::fromLatin1(field)).toString(); });
        return values;
    }
};

TEST_F(KobetsuSetteiScreen, RowsArePagesAndSaveRoundTrips)
{
    F* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("調査日等登録:【") + card.path() + QStringLiteral("】"));
    EXPECT_EQ(column(screen, F::ColPage), (QStringList{"1", "2", "3"}));
    for (int c = F::ColMark; c <= F::ColInfo; ++c) // each header on one line
        EXPECT_GE(screen->Spd->colWidth(c), screen->Spd->textWidth(SpreadBlock(c, 0))) << c;
    EXPECT_EQ(column(screen, F::ColInfo), (QStringList{QStringLiteral("近隣地域(1)に属する対象地：A,B"), QStringLiteral("近隣地域(1)に属する対象地：C"),
                                                       QStringLiteral("類似地域(R1)に属する：T－7,K－5－3")}));
    // Row 2 gets an era, a year and a month but no day: an incomplete date is accepted and saved.
    type(screen, F::ColEra, 2, QStringLiteral("令和"));
    type(screen, F::ColYY, 2, QStringLiteral("6"));
    type(screen, F::ColMM, 2, QStringLiteral("5"));
    type(screen, F::ColTantou, 3, QStringLiteral("佐藤"));
    type(screen, F::ColNaisen, 3, QStringLiteral("1234"));
    // Closing is what saves; the test presses no save button. The line after destroys the closed
    // screen before the table is read and the screen opened again.
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every row is stored, filled or not, as pages 1 to 3.
    EXPECT_EQ(stored("F_PAGE"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(stored("F_CHOUSA_ERA"), (QStringList{"", QStringLiteral("令和"), ""}));
    // A number not entered is stored as 0, and the reopened screen shows that 0 as an empty cell.
    EXPECT_EQ(stored("F_CHOUSA_YY"), (QStringList{"0", "6", "0"}));
    EXPECT_EQ(stored("F_TANTOU"), (QStringList{"", "", QStringLiteral("佐藤")}));
    EXPECT_TRUE(opener->isVisible());

    F* again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(column(again, F::ColEra), (QStringList{"", QStringLiteral("令和"), ""}));
    EXPECT_EQ(column(again, F::ColYY), (QStringList{"", "6", ""}));
    EXPECT_EQ(column(again, F::ColMM), (QStringList{"", "5", ""}));
    EXPECT_EQ(column(again, F::ColNaisen), (QStringList{"", "", "1234"}));
    showAsScreen(*again);
    checkCaptions(*again, QStringLiteral("FrmKobetsuSettei"));
    // Writes a picture only when the variable names a folder; an ordinary run leaves no file.
    if (qEnvironmentVariableIsSet("VALMORA_SCREENSHOTS")) {
        again->resize(1100, 420);
        again->grab().save(qEnvironmentVariable("VALMORA_SCREENSHOTS") + QStringLiteral("/FrmKobetsuSettei.png"));
    }
}

TEST_F(KobetsuSetteiScreen, MarksAndBulkInput)
{
    F* screen = open();
    ASSERT_TRUE(screen);
    {
        // The block ends this message script before the dialog is used. With no row marked, the
        // bulk button must show the message and not the dialog, for which nothing is queued here
        // that would close it.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->CmdBulk_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("『印』にﾁｪｯｸが入っている行がありません。\r\n一括でｾｯﾄする行の『印』にﾁｪｯｸを入れてください。"));
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Information);
    }
    screen->CmdAllOn_Click();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(screen->Spd->isChecked(F::ColMark, r));
    }
    // From 1,1,1 this gives 1,0,1, which the inversion turns into 0,1,0.
    screen->Spd->setChecked(SpreadBlock(F::ColMark, 2), false);
    screen->CmdInvert_Click();
    EXPECT_EQ(column(screen, F::ColMark), (QStringList{"0", "1", "0"}));
    // Back to 1,0,1: rows 1 and 3 take part in the bulk input and row 2 shows that an unmarked row
    // is left alone.
    screen->CmdInvert_Click();
    screen->Spd->setChecked(SpreadBlock(F::ColMark, 2), false);
    // The dialog will leave the month at 0, so this 9 must survive the bulk input.
    type(screen, F::ColMM, 1, QStringLiteral("9"));
    // The dialog: era 令和, year 7, month and day left 0, person empty, extension 55; then a cancel.
    auto fill = [](bool ok) {
        // The bulk button blocks in the dialog's modal loop, so the dialog's input is queued
        // beforehand and runs inside that loop. The flag is captured by value because the call of
        // fill has returned by then.
        QTimer::singleShot(0, [ok] {
            auto* dlg = qobject_cast<FrmKobetsuSetteiDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            if (ok) {
                dlg->findChild<QComboBox*>(QStringLiteral("Cbo"))->setCurrentText(QStringLiteral("令和"));
                dlg->findChild<NumberInput*>(QStringLiteral("ImNum(0)"))->setValue(Variant(qint32(7)));
                dlg->findChild<TextInput*>(QStringLiteral("ImTxt(1)"))->setText(QStringLiteral("55"));
            }
            // Either button ends the modal loop; without this click CmdBulk_Click would not
            // return.
            dlg->findChild<QPushButton*>(ok ? QStringLiteral("CmdOK") : QStringLiteral("CmdCancel"))->click();
        });
    };
    fill(true);
    screen->CmdBulk_Click();
    EXPECT_EQ(column(screen, F::ColEra), (QStringList{QStringLiteral("令和"), "", QStringLiteral("令和")}));
    EXPECT_EQ(column(screen, F::ColYY), (QStringList{"7", "", "7"}));
    // Parts left at 0 or empty in the dialog are not written: row 1 keeps its 9 and row 3 stays
    // empty, while the year 7 reaches both.
    EXPECT_EQ(column(screen, F::ColMM), (QStringList{"9", "", ""}));
    EXPECT_EQ(column(screen, F::ColNaisen), (QStringList{"55", "", "55"}));
    // The marks outlast the bulk input, so the second press finds marked rows and opens the dialog
    // again, this time to be cancelled.
    EXPECT_TRUE(screen->Spd->isChecked(F::ColMark, 1));
    fill(false);
    screen->CmdBulk_Click();
    EXPECT_EQ(column(screen, F::ColYY), (QStringList{"7", "", "7"}));
    screen->CmdAllOff_Click();
    for (int r = 1; r <= 3; ++r) {
        EXPECT_FALSE(screen->Spd->isChecked(F::ColMark, r));
    }
}

// A date part typed that makes the row's date one that does not exist is refused with the title
// screen's message and not kept; so is such a date given in the bulk input.
TEST_F(KobetsuSetteiScreen, ADateThatDoesNotExistIsRefusedWithTheTitleScreensMessage)
{
    F* screen = open();
    ASSERT_TRUE(screen);
    showAsScreen(*screen);
    ASSERT_TRUE(activate(*screen));
    type(screen, F::ColEra, 1, QStringLiteral("令和"));
    // The steps build on each other. Month 13 is refused and its cell stays empty, so day 45 is
    // judged without a month and the message names only year and day. Once month 2 is taken, day
    // 30 is refused as 2月30日 and day 28 fits.
    const struct {
        int col;
        QString typed;
        QString message; // empty: taken
    } steps[] = {
        {F::ColYY, QStringLiteral("7"), QString()},
        {F::ColMM, QStringLiteral("13"), QStringLiteral("令和7年13月という日付はありません。")},
        {F::ColDD, QStringLiteral("45"), QStringLiteral("令和7年45日という日付はありません。")},
        {F::ColMM, QStringLiteral("2"), QString()},
        {F::ColDD, QStringLiteral("30"), QStringLiteral("令和7年2月30日という日付はありません。")},
        {F::ColDD, QStringLiteral("28"), QString()},
    };
    for (const auto& step : steps) {
        // A new script for each step, so the count is that of this step alone: one box for a
        // refusal, none for a value taken.
        ScriptedMessages boxes;
        if (!step.message.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        typeIntoCell(*screen->Spd, step.col, 1, step.typed);
        ASSERT_EQ(boxes.shown().size(), step.message.isEmpty() ? 0 : 1) << step.typed.toStdString();
        if (!step.message.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].text, step.message);
            EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        }
        EXPECT_EQ(cell(screen, step.col, 1), step.message.isEmpty() ? step.typed : QString()) << step.typed.toStdString();
    }

    screen->CmdAllOn_Click();
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<FrmKobetsuSetteiDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->findChild<QComboBox*>(QStringLiteral("Cbo"))->setCurrentText(QStringLiteral("令和"));
        const int parts[] = {7, 2, 30};
        for (int i = 0; i < 3; ++i)
            dlg->findChild<NumberInput*>(QStringLiteral("ImNum(%1)").arg(i))->setValue(Variant(qint32(parts[i])));
        // Scripted inside the callback because the refusal appears while the dialog is still open.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        dlg->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        EXPECT_EQ(boxes.shown().value(0).text, QStringLiteral("令和7年2月30日という日付はありません。"));
        EXPECT_TRUE(dlg->isVisible()) << "OK refused";
        // The refused OK leaves the dialog open, so Cancel is needed to end its loop and let
        // CmdBulk_Click return.
        dlg->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    screen->CmdBulk_Click();
    EXPECT_EQ(cell(screen, F::ColDD, 2), QString()) << "nothing written";
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Row 1 holds the parts accepted by typing; the zeros in rows 2 and 3 confirm that the refused
    // bulk date reached no row.
    EXPECT_EQ(stored("F_CHOUSA_MM"), (QStringList{"2", "0", "0"}));
    EXPECT_EQ(stored("F_CHOUSA_DD"), (QStringList{"28", "0", "0"}));
}

// A stored date that does not exist keeps the screen open on closing, so it can be mended.
TEST_F(KobetsuSetteiScreen, AStoredDateThatDoesNotExistKeepsTheScreenOpen)
{
    auto d = db();
    // Written straight to the table, past the screen's check. The information text matches today's
    // page 1, so the warning about moved pages does not add a box to the count.
    KobetsuSettei::Save(*d, {{QStringLiteral("令和"), 7, 2, 30, QString(), QString(), QStringLiteral("近隣地域(1)に属する対象地：A,B")}});
    d->close();
    F* screen = open();
    ASSERT_TRUE(screen);
    showAsScreen(*screen);
    ASSERT_TRUE(activate(*screen));
    ScriptedMessages boxes;
    // One answer for the preview and one for the close: both are refused because of the stored
    // date.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    screen->TBar_ToolClick(QStringLiteral("ID_FILE_PREVIEW"));
    EXPECT_FALSE(screen->close());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("令和7年2月30日という日付はありません。"));
    // The refusal puts the cursor on the row with the wrong date; once its day is 28, the same
    // close succeeds.
    EXPECT_EQ(screen->Spd->activeRow(), 1);
    typeIntoCell(*screen->Spd, F::ColDD, 1, QStringLiteral("28"));
    EXPECT_TRUE(screen->close());
}

// A stored part of a survey date that is no whole number shows empty, the page named, to be
// entered again: the screen opens.
TEST_F(KobetsuSetteiScreen, AStoredPartThatIsNoNumberShowsEmptyNamed)
{
    // SQL literals with their quotes: a word, a number too large for a double, and NaN, each
    // stored as text in the number column.
    for (const char* stored : {"'abc'", "'1e999'", "'NaN'"}) {
        SCOPED_TRACE(stored);
        auto d = db();
        KobetsuSettei::Save(*d, {{QStringLiteral("令和"), 5, 4, 1, QString(), QString(), QStringLiteral("近隣地域(1)に属する対象地：A,B")}});
        // Needs no WHERE because Save has just stored a single row. The valid row is saved first
        // and its month then overwritten, since Save is given numbers.
        d->execute(QStringLiteral("UPDATE \"T_KOBETSUSETTEI\" SET \"F_CHOUSA_MM\" = %1").arg(QLatin1String(stored)));
        d->close();
        // Ready before open(), as the warning appears while the screen is opening.
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        F* screen = open();
        ASSERT_TRUE(screen);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("調査年月日に日付にならない値があるため空欄にしました（ﾍﾟｰｼﾞ 1）。")))
            << boxes.shown()[0].text.toStdString();
        // the value and its row named by the words the screen shows
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("^(.+)に日付にならない値があるため空欄にしました（(\\S+) \\d+）")).match(boxes.shown()[0].text);
        ASSERT_TRUE(named.hasMatch());
        const QSet<QString> words = shownWords(*screen);
        // Group 1 is the name of the value and group 2 the word before the page number; both must
        // be words the user can find on the screen.
        for (int part : {1, 2})
            EXPECT_EQ(unshownPart(named.captured(part), words), QString()) << named.captured(part).toStdString();
        // Only the unreadable month is emptied; the year beside it stays.
        EXPECT_EQ(column(screen, F::ColYY), (QStringList{"5", "", ""}));
        EXPECT_EQ(column(screen, F::ColMM), (QStringList{"", "", ""}));
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(KobetsuSetteiScreen, StoredRowsOfMovedPagesAreShownWithAWarning)
{
    // Saved when neighbourhood 1 had two subject lands and one page.
    auto d = db();
    // Page 1 was stored for lands A and C but now holds A and B, and the similar area stored as
    // page 2 is now page 3. Either difference shows that the pages moved.
    KobetsuSettei::Save(*d, {{QStringLiteral("令和"), 5, 1, 1, QStringLiteral("前任"), QString(), QStringLiteral("近隣地域(1)に属する対象地：A,C")},
                             {QStringLiteral("令和"), 5, 2, 2, QString(), QString(), QStringLiteral("類似地域(R1)に属する：T－7,K－5－3")}});
    d->close();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    F* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("ﾍﾟｰｼﾞの内容が変わっています")));
    // The values stay with their page numbers.
    EXPECT_EQ(column(screen, F::ColTantou), (QStringList{QStringLiteral("前任"), "", ""}));
    // Rows are matched by page number, not by information text: the day 2 saved for the similar
    // area appears on row 2, now land C's page.
    EXPECT_EQ(column(screen, F::ColDD), (QStringList{"1", "2", ""}));
}

TEST_F(KobetsuSetteiScreen, ACardDatabaseThatDoesNotOpenIsReported)
{
    // A database of another program: its own refusal, then the screen's.
    db()->execute(QStringLiteral("UPDATE \"T_VER\" SET \"F_APPNAME\" = 'OTHER'"));
    // Closes the handle used for the change, so that the screen has to open the database anew and
    // meet the altered name.
    for (const dao::DatabasePtr& handle : dao::Database::openDatabases())
        handle->close();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    F* screen = open();
    // The pointer is passed on for comparison and not dereferenced here, since a screen that
    // refused to open may already be gone.
    EXPECT_FALSE(MduMain::IsFormLoaded(screen));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝが違います)")));
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("調査日等登録を行えません")));
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(KobetsuSetteiScreen, ASaveKilledHalfWayKeepsTheRowsBefore)
{
    const QString path = card.file(QStringLiteral("Terrion.MDB"));
    const int pages = 40;
    // The version goes into both the year and the person of every row, so each row tells which
    // save wrote it; the day numbers the rows.
    auto rows = [&](int version) {
        QList<KobetsuSettei::Row> list;
        for (int k = 1; k <= pages; ++k)
            list << KobetsuSettei::Row{QStringLiteral("令和"), version, 1, k, QStringLiteral("v%1").arg(version), QString(), QString()};
        return list;
    };
    // Makes the save of one version as a function to be run later. The version is copied because
    // it is gone when this call returns; the path and rows outlive the kills and are taken by
    // reference.
    const auto save = [&](int version) -> std::function<void()> {
        return [&, version] {
            auto d = dao::Database::open(path);
            KobetsuSettei::Save(*d, rows(version));
        };
    };
    // The one version the rows hold; 0 on a mix.
    const auto held = [&] {
        // Uses EXPECT, as ASSERT cannot be used in a function that returns a value. The size is
        // therefore tested again below before first() is called, and "v3" gives 3.
        const QStringList tantou = stored("F_TANTOU");
        EXPECT_EQ(tantou.size(), pages);
        EXPECT_EQ(tantou.count(tantou.value(0)), pages) << "a mix of saves";
        return tantou.size() == pages && tantou.count(tantou.first()) == pages ? tantou.first().mid(1).toInt() : 0;
    };
    const KillPoint::Outcome outcome = KillPoint::KillSaves(save, held, 12);
    // A save cut short must leave the earlier rows whole, so no kill may end with rows of two
    // versions.
    EXPECT_EQ(outcome.mixed, 0);
    EXPECT_GT(outcome.rolledBack, 6) << "most kills come before the commit";
}

} // namespace
