#include "../reports/PrintTestSupport.h"
#include "records/RecordAccess.h"
#include "CaptionCheck.h"
#include "pricing/ClsJitenShusei.h"
#include "screens/MduMainForms.h"
#include "SheetFixture.h"
#include "ShownWords.h"
#include "sheets/frame/SheetForms.h"
#include "sheets/jiten/FrmJitenShusei.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QCheckBox>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// A card priced on 令和5年9月15日 (2023-09-15). Neighbourhood A (symbol 1) adopts the published
// rates; its slots hold transaction case T1 (令和3年5月10日) and published land P (2023-01-01),
// its similar region income case S1 on the price date. Its stored rows: the published prices of
// 2021 to 2023 (rates 0, 1.50, 2.00) and one of 2019, a period that no longer exists; a base
// price; a yearly appraiser rate for the first period and a half-yearly one. Neighbourhood B
// (symbol 2) has no cases.
struct JitenScreen : SheetTest {
    qint32 a = 0, b = 0, ruiji = 0;
    FrmJitenShusei* screen = nullptr;
    QStringList yearly; // the appraiser periods of A, "start-end"

    void SetUp() override
    {
        SheetTest::SetUp();
        SheetForms::Register();
        {
            auto hikaku = CaseDb::createHikaku(card.path());
            const CaseDb::Values jirei = {{"F_JIREI_JIJYO_HOSEI", 100}, {"F_JIREI_TATE_KBN", 1},
                                          {"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JITEN_ERA", u"令和"_s}};
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 3, QString(),
                            jirei + CaseDb::Values{{"F_JIREI_JITEN_YY", 3}, {"F_JIREI_JITEN_MM", 5}, {"F_JIREI_JITEN_DD", 10}});
            CaseDb::addCase(*hikaku, CaseDb::Shueki, u"S1"_s, 0, 1, QString(),
                            jirei + CaseDb::Values{{"F_JIREI_JITEN_YY", 5}, {"F_JIREI_JITEN_MM", 9}, {"F_JIREI_JITEN_DD", 15}});
            CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20230101"_s, {{"F_KOUKI_KAKAKU", 300000}});
            hikaku->close();
        }
        auto d = db();
        d->execute(u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = 5, F_JITEN_MONTH = 9, F_JITEN_DAY = 15"_s);
        a = CaseDb::addNeighbourhood(
            *d, 1, 1, u"住宅地"_s,
            {{"F_SAIYO", 1}, {"F_HENDO_KOUJI", 4.9}, {"F_HENDO_KIJUN", 3.25}, {"F_MEMO_KOUJI", u"公示の内訳"_s},
             {"F_KOUJI_NO", u"住宅-1"_s}, {"F_JITENSHUSEI_PRINT03", 0}, {"F_TJIREI_01_NO1", u"T1"_s},
             {"F_TJIREI_01_NO2", 3}, {"F_TJIREI_01_JITEN", u""_s}, {"F_KOUJI_NO1", u"P"_s}, {"F_KOUJI_NO2", 5},
             {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", u"20230101"_s}});
        b = CaseDb::addNeighbourhood(*d, 2, 1, u"商業地"_s);
        ruiji = CaseDb::addSimilar(*d, a, u"1-1"_s, 1,
                                   {{"F_SJIREI_01_NO1", u"S1"_s}, {"F_SJIREI_01_NO2", 1}, {"F_SJIREI_01_JITEN", u""_s}});
        {
            ClsJitenShusei model;
            model.DBPath(card.path());
            model.LoadData();
            ClsTTRJyokyo rec;
            rec.COLDATA(u"F_CODE"_s, a);
            for (qint32 i = 1; i <= model.KanteishiCnt(rec); ++i)
                yearly << model.StartYYMMKanteishi(rec, i) + u"-"_s + model.EndYYMMKanteishi(rec, i);
        }
        ASSERT_GE(yearly.size(), 2);
        const auto row = [&](int kbn, int jitenKbn, const QString& from, const QString& to, double hendo, double hendo2) {
            addRow(*d, u"T_JITENSHUSEICALC"_s,
                           {{"F_CODE", 100 + RecordAccess::Field(*(d->openSnapshot(u"SELECT COUNT(*) AS N FROM T_JITENSHUSEICALC"_s)), u"N"_s).toLong()},
                            {"F_JYOKYO_CODE", a}, {"F_KBN", kbn}, {"F_JITEN_KBN", jitenKbn}, {"F_FROM", from},
                            {"F_TO", to}, {"F_HENDO", hendo}, {"F_HENDO2", hendo2}});
        };
        row(0, 0, u"20190101"_s, QString(), 90000, 0);
        row(0, 0, u"20210101"_s, QString(), 100000, 0);
        row(0, 0, u"20220101"_s, QString(), 101500, 1.5);
        row(0, 0, u"20230101"_s, QString(), 103530, 2.0);
        row(1, 0, u"20210701"_s, QString(), 50000, 0);
        row(2, 0, yearly[0].section('-', 0, 0), yearly[0].section('-', 1, 1), 1.25, 0);
        row(2, 1, yearly[0].section('-', 0, 0), yearly[0].section('-', 1, 1), 9.75, 0);
    }

    FrmJitenShusei* openA()
    {
        screen = open<FrmJitenShusei>(u"FrmJitenShusei"_s);
        if (!screen)
            return nullptr;
        screen->resize(1200, 900);
        auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
        list->topLevelItem(0)->setSelected(true);
        screen->CsCmdOpen_Click();
        return screen;
    }
    QStringList column(int grid, int col) const
    {
        QStringList texts;
        for (int r = 1; r <= screen->Spd(grid)->maxRows(); ++r)
            texts << screen->Spd(grid)->text(col, r);
        return texts;
    }
    // The stored period rows of A: kind, interval, start, end.
    QStringList storedRows() const
    {
        auto rs = db()->openSnapshot(u"SELECT * FROM T_JITENSHUSEICALC WHERE F_JYOKYO_CODE = ? ORDER BY F_KBN, F_ROW"_s, {a});
        QStringList rows;
        for (; !rs->eof(); rs->moveNext())
            rows << u"%1/%2 %3-%4"_s.arg(RecordAccess::Field(*rs, u"F_KBN"_s).toString(), RecordAccess::Field(*rs, u"F_JITEN_KBN"_s).toString(),
                                          RecordAccess::Field(*rs, u"F_FROM"_s).toString(), RecordAccess::Field(*rs, u"F_TO"_s).toString());
        return rows;
    }
    Variant stored(const char* table, qint32 code, const char* column) const
    {
        return RecordAccess::Field(*(db()->openSnapshot(u"SELECT * FROM %1 WHERE F_CODE = ?"_s.arg(QLatin1String(table)), {code})), QString::fromLatin1(column));
    }
    // A user's edit of a grid cell: the text, then the grid's change event.
    void edit(int grid, int col, int row, const QString& text) const
    {
        screen->Spd(grid)->setText(col, row, text);
        screen->Spd_Change(grid, col, row);
    }
    // The screen scrolled to card i at 1280 x 800 shows its captions whole; with VALMORA_SHOTS
    // set, it is written there as a PNG.
    void shot(int card, const QString& name) const
    {
        showAsScreen(*screen);
        QCoreApplication::processEvents();
        screen->PanJump_Click(card);
        checkCaptions(*screen, name);
    }
};

TEST_F(JitenScreen, OpeningANeighbourhoodFillsTheGridsFromItsStoredRows)
{
    ASSERT_TRUE(openA());
    EXPECT_EQ(screen->windowTitle(), u"時点修正変動率認定表:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(screen->OpenCode(), a);
    EXPECT_EQ(child<QLabel>(screen, u"PanGuide"_s)->text(),
              u"近隣地域：1『住宅地域：住宅地』   価格時点：令和05年09月15日"_s);
    // Published: the periods of the model with the stored prices; the 2019 row is gone.
    EXPECT_EQ(column(0, 1), (QStringList{u"20210101"_s, u"20220101"_s, u"20230101"_s}));
    EXPECT_EQ(column(0, 2), (QStringList{u"令和03年01月01日"_s, u"令和04年01月01日"_s, u"令和05年01月01日"_s}));
    EXPECT_EQ(column(0, 3), (QStringList{u"100000"_s, u"101500"_s, u"103530"_s}));
    EXPECT_EQ(column(0, 4), (QStringList{u"0.00"_s, u"1.50"_s, u"2.00"_s}));
    // Base: the stored price where its period is, the others empty.
    EXPECT_EQ(column(1, 1).value(1), u"20210701"_s);
    EXPECT_EQ(column(1, 3), (QStringList{u""_s, u"50000"_s, u""_s, u""_s}));
    // Appraiser: only the rows of the neighbourhood's yearly interval.
    ASSERT_EQ(screen->Spd(2)->maxRows(), yearly.size());
    EXPECT_EQ(column(2, 5).value(0), u"1.25"_s);
    EXPECT_EQ(column(2, 5).mid(1), QStringList(yearly.size() - 1, u"0.00"_s));
    // Settings, texts and the adopted method.
    EXPECT_TRUE(screen->OptJitenKbn(0)->isChecked());
    EXPECT_TRUE(screen->OptSaiyo(0)->isChecked());
    EXPECT_EQ(screen->ImNum(15)->value().toDouble(), 4.9);
    EXPECT_EQ(screen->ImNum(18)->value().toDouble(), 4.9);
    EXPECT_EQ(screen->ImTxt(0)->text(), u"公示の内訳"_s);
    EXPECT_EQ(screen->ImTxt(16)->text(), u"住宅-1"_s);
    // a text stops at its column's 255 bytes; a memo takes any length
    EXPECT_EQ(screen->ImTxt(16)->maxBytes(), 255);
    EXPECT_EQ(screen->ImTxt(0)->maxBytes(), 0);
    EXPECT_FALSE(child<QCheckBox>(screen, u"ChkJitenShuseiPrint(2)"_s)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(screen, u"ChkJitenShuseiPrint(0)"_s)->isChecked());
    shot(0, u"jiten-published"_s);
    shot(1, u"jiten-base"_s);
    shot(6, u"jiten-appraiser"_s);
    // at 1280 x 800 the settings pane shows every print option without scrolling sideways
    EXPECT_EQ(child<QScrollArea>(screen, u"Scr(1)"_s)->horizontalScrollBar()->maximum(), 0);
}

// A stored setting outside its set shows no choice (no button, rates not typed by hand), named in the
// screen's box; the appraiser grid holds its default's rows, and the screen says in red where it is
// set that it computes with the default: under the period buttons, in the adopted method's frame,
// under the published table's hand-entry box; saved, the adopted method and the hand entry are
// stored as chosen, or kept as stored where the screen shows no choice of their own.
TEST_F(JitenScreen, APeriodSettingOutsideItsSetShowsNoChoiceAndIsNamed)
{
    const QString byHand = u"近隣地域又は類似地域内の公示価格（変動率を手入力する）が読めません（%1）。手入力ありで計算しています。"_s;
    const QString byHandLine = u"近隣地域又は類似地域内の公示価格：変動率を手入力する（%1）"_s;
    const struct {
        const char* set;
        int interval, firstRow, lastRow; // the buttons checked, -1 none
        int saiyo;                        // the adopted method's button checked, -1 none
        bool byHand;                      // the published rates typed by hand
        QString periods, method, hand;    // the notes
        QStringList unshown;              // the lines of the box after its head
        const char* savedSaiyo;           // F_SAIYO and F_HENDO_CHK_KOUJI as stored after the save
        const char* savedHand;
    } cases[] = {
        {"F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_LASTROW_KBN = 1", 0, 0, 1, 0, false, {}, {}, {}, {}, "1", "0"},
        {"F_JITEN_KBN = 7", -1, 0, 1, 0, false, u"時点修正の期間が読めません（7：範囲外の値です）。１年間隔で計算しています。"_s, {}, {},
         {u"時点修正の期間（7：範囲外の値です）"_s}, "1", "0"},
        {"F_FIRSTROW_KBN = 'abc', F_LASTROW_KBN = NULL", 0, -1, -1, 0, false,
         u"開始行変動率が読めません（abc：数値ではありません）。開始行は最古時点からの変動率で計算しています。\n"
         u"最終行変動率が読めません（値がありません）。最終行も年間変動率で計算しています。"_s, {}, {},
         {u"開始行変動率（abc：数値ではありません）"_s, u"最終行変動率（値がありません）"_s}, "1", "0"},
        {"F_SAIYO = 3, F_HENDO_CHK_KOUJI = 1", 0, 0, 1, 2, true, {}, {}, {}, {}, "3", "1"},
        // every value but 0 types the rates by hand; one shown without its own choice is kept
        {"F_SAIYO = 7, F_HENDO_CHK_KOUJI = 'abc'", 0, 0, 1, -1, true, {},
         u"採用する変動率が読めません（7：範囲外の値です）。採用なしで計算しています。"_s, byHand.arg(u"abc：数値ではありません"_s),
         {u"採用する変動率（7：範囲外の値です）"_s, byHandLine.arg(u"abc：数値ではありません"_s)}, "7", "abc"},
        {"F_SAIYO = NULL, F_HENDO_CHK_KOUJI = -1", 0, 0, 1, -1, true, {},
         u"採用する変動率が読めません（値がありません）。採用なしで計算しています。"_s, byHand.arg(u"-1：範囲外の値です"_s),
         {u"採用する変動率（値がありません）"_s, byHandLine.arg(u"-1：範囲外の値です"_s)}, "NULL", "-1"},
        {"F_HENDO_CHK_KOUJI = 7", 0, 0, 1, 0, true, {}, {}, byHand.arg(u"7：範囲外の値です"_s),
         {byHandLine.arg(u"7：範囲外の値です"_s)}, "1", "7"},
        {"F_HENDO_CHK_KOUJI = NULL", 0, 0, 1, 0, true, {}, {}, byHand.arg(u"値がありません"_s),
         {byHandLine.arg(u"値がありません"_s)}, "1", "NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        db()->execute(u"UPDATE T_JYOKYO SET F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_LASTROW_KBN = 1, F_SAIYO = 1, "
                      u"F_HENDO_CHK_KOUJI = 0"_s);
        db()->execute(u"UPDATE T_JYOKYO SET %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.set)), {a});
        ScriptedMessages boxes;
        if (!c.unshown.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        ASSERT_TRUE(openA());
        if (c.unshown.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text.split(u"\r\n"_s).mid(2), c.unshown);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(screen->OptJitenKbn(i)->isChecked(), i == c.interval) << i;
            EXPECT_EQ(screen->OptFirstRowKbn(i)->isChecked(), i == c.firstRow) << i;
            EXPECT_EQ(screen->OptLastRowKbn(i)->isChecked(), i == c.lastRow) << i;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen->OptSaiyo(i)->isChecked(), i == c.saiyo) << i;
        EXPECT_EQ(screen->ChkRitsu(0)->isChecked(), c.byHand);
        EXPECT_EQ(screen->Spd(2)->maxRows(), yearly.size());
        EXPECT_EQ(column(2, 5).value(0), u"1.25"_s) << "the yearly row stored for the first period";
        const std::pair<const char16_t*, QString> notes[] = {{u"LblSettingNote", c.periods}, {u"LblSaiyoNote", c.method},
                                                            {u"LblRitsuNote(0)", c.hand},   {u"LblRitsuNote(1)", {}}};
        for (const auto& [name, text] : notes) {
            const QLabel* note = child<QLabel>(screen, QString::fromUtf16(name));
            EXPECT_EQ(note->text(), text) << QString::fromUtf16(name).toStdString();
            EXPECT_EQ(note->isVisibleTo(screen), !text.isEmpty()) << QString::fromUtf16(name).toStdString();
            // each setting named by the captions the screen shows
            for (const QString& line : note->text().split(u'\n', Qt::SkipEmptyParts))
                EXPECT_EQ(unshownPart(settingNamed(line), shownWords(*screen, note)), QString()) << line.toStdString();
        }
        if (!c.periods.isEmpty())
            shot(6, u"jiten-setting-note"_s);
        if (!c.method.isEmpty()) {
            shot(0, u"jiten-hand-entry-note"_s);
            shot(7, u"jiten-method-note"_s);
        }
        // saved with an edit: a setting shown as a choice is stored as shown; one shown without
        // its own choice keeps what is stored
        screen->ImTxt(0)->setText(u"書き換えた内訳"_s);
        EXPECT_TRUE(screen->close());
        const auto text = [](const Variant& v) { return v.isNull() ? u"NULL"_s : v.toString(); };
        EXPECT_EQ(text(stored("T_JYOKYO", a, "F_SAIYO")), QString::fromLatin1(c.savedSaiyo));
        EXPECT_EQ(text(stored("T_JYOKYO", a, "F_HENDO_CHK_KOUJI")), QString::fromLatin1(c.savedHand));
        MduMain::UnloadFormInstance(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(JitenScreen, HandEntryUnlocksTheRatesWhileTheFirstStaysZeroAndLocked)
{
    ASSERT_TRUE(openA());
    SpreadGrid* grid = screen->Spd(0);
    const auto locked = [grid](int row) { return grid->cellStyle(4, row).locked; };
    EXPECT_TRUE(locked(1) && locked(2) && locked(3));
    EXPECT_FALSE(grid->isColHidden(3));

    screen->ChkRitsu(0)->click();
    EXPECT_TRUE(grid->isColHidden(3));
    EXPECT_TRUE(locked(1));
    EXPECT_FALSE(locked(2) || locked(3));
    EXPECT_EQ(column(0, 4), (QStringList{u"0.00"_s, u"1.50"_s, u"2.00"_s})); // the rates shown stay
    edit(0, 4, 2, u"3"_s);
    {
        // The total and its text follow the typed rate as the model computes them by hand entry.
        ClsJitenShusei model;
        model.DBPath(card.path());
        model.LoadData();
        ClsTTRJyokyo rec;
        rec.COLDATA(u"F_CODE"_s, a);
        rec.COLDATA(u"F_HENDO_CHK_KOUJI"_s, 1);
        model.KoujiHendo(rec, u"20220101"_s, 3);
        EXPECT_NE(model.KoujiTotalHendo(rec), 4.9);
        EXPECT_EQ(screen->ImNum(8)->value().toDouble(), model.KoujiTotalHendo(rec));
        EXPECT_EQ(screen->ImTxt(19)->text(), model.KoujiBun(rec));
        EXPECT_EQ(screen->ImNum(18)->value().toDouble(), model.KoujiTotalHendo(rec)); // the adopted rate
    }

    screen->ChkRitsu(0)->click();
    EXPECT_FALSE(grid->isColHidden(3));
    EXPECT_TRUE(locked(1) && locked(2) && locked(3));
    EXPECT_EQ(column(0, 4), (QStringList{u"0.00"_s, u"1.50"_s, u"2.00"_s})); // again from the prices
    // A price of 0 leaves its rate empty.
    edit(0, 3, 3, u"0"_s);
    EXPECT_EQ(column(0, 4), (QStringList{u"0.00"_s, u"1.50"_s, u""_s}));
}

// A stored rate no reader takes, or a stored rate row whose period or table cannot be read: the
// neighbourhood opens, its box or the appraisers' cell shows it blank and one box names it.
TEST_F(JitenScreen, AStoredRateNoReaderTakesShowsBlankAndNamed)
{
    const struct {
        const char* table;
        const char* set; // of the appraisers' one yearly row as the fixture stores it, or of neighbourhood A's row
        const char16_t* why;
        const char16_t* cell = u""; // the appraisers' first yearly cell
    } cases[] = {{"T_JITENSHUSEICALC", "F_HENDO = '1e999' WHERE F_JYOKYO_CODE = ? AND F_KBN = 2 AND F_JITEN_KBN = 0",
                  u"年間変動率（範囲外の数値です）"},
                 // a row whose period or table names no row of the grids: the period's rate as
                 // the correction counts it without the row
                 {"T_JITENSHUSEICALC", "F_TO = 'abc' WHERE F_JYOKYO_CODE = ? AND F_KBN = 2 AND F_JITEN_KBN = 0",
                  u"不動産鑑定業者の意見等の期間(終了)（abc：日付になりません）", u"0.00"},
                 {"T_JITENSHUSEICALC", "F_KBN = 9 WHERE F_JYOKYO_CODE = ? AND F_KBN = 2 AND F_JITEN_KBN = 0",
                  u"変動率の表（9：範囲外の値です）", u"0.00"},
                 {"T_JYOKYO", "F_HENDO_SHI = 'abc' WHERE F_CODE = ?", u"（abc：数値ではありません）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        const QString table = QString::fromLatin1(c.table);
        db()->execute(u"CREATE TABLE SAVED AS SELECT * FROM %1"_s.arg(table));
        db()->execute(u"UPDATE %1 SET %2"_s.arg(table, QLatin1String(c.set)), {a});
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        ASSERT_TRUE(openA());
        ASSERT_EQ(boxes.shown().size(), 1);
        const QStringList lines = boxes.shown()[0].text.split(u"\r\n"_s);
        EXPECT_EQ(lines.value(0), u"次の値は表示できないため、空欄にしました。"_s);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[2].endsWith(QString::fromUtf16(c.why))) << lines[2].toStdString();
        if (table == u"T_JYOKYO"_s) {
            EXPECT_TRUE(screen->ImNum(10)->value().isNull());
        } else {
            EXPECT_EQ(column(2, 5).value(0), QString::fromUtf16(c.cell));
        }
        MduMain::UnloadFormInstance(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db()->execute(u"DELETE FROM %1"_s.arg(table));
        db()->execute(u"INSERT INTO %1 SELECT * FROM SAVED"_s.arg(table));
        db()->execute(u"DROP TABLE SAVED"_s);
    }
}

TEST_F(JitenScreen, SwitchingTheIntervalOrTheFirstRowEmptiesTheAppraiserRatesAndTheSaveKeepsOnlyThem)
{
    ASSERT_TRUE(openA());
    ScriptedMessages boxes; // no question may come
    edit(2, 5, 2, u"2.5"_s);
    screen->OptJitenKbn(1)->click();
    const int halfYears = screen->Spd(2)->maxRows();
    EXPECT_GT(halfYears, yearly.size());
    EXPECT_EQ(column(2, 5), QStringList(halfYears, u"0.00"_s));
    edit(2, 5, 1, u"1.5"_s);
    screen->OptFirstRowKbn(1)->click();
    EXPECT_EQ(column(2, 5), QStringList(screen->Spd(2)->maxRows(), u"0.00"_s));
    EXPECT_EQ(column(2, 1).value(0).right(4), u"0101"_s); // from 1 January of the oldest year

    ASSERT_TRUE(screen->SaveRegion());
    QStringList expected;
    for (int g = 0; g < 3; ++g) {
        const QStringList from = column(g, 1);
        const QStringList to = g == 2 ? column(2, 2) : QStringList(from.size(), QString());
        for (int r = 0; r < from.size(); ++r)
            expected << u"%1/%2 %3-%4"_s.arg(g).arg(g == 2 ? 1 : 0).arg(from[r], to[r]);
    }
    EXPECT_EQ(storedRows(), expected);
    EXPECT_EQ(stored("T_JYOKYO", a, "F_JITEN_KBN").toLong(), 1);
    EXPECT_EQ(stored("T_JYOKYO", a, "F_FIRSTROW_KBN").toLong(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(JitenScreen, SavingWritesTheSettingsAndTheCaseRatesOfTheCard)
{
    ASSERT_TRUE(openA());
    screen->ImTxt(7)->setText(u"公示価格による"_s);
    screen->OptSaiyo(1)->click();
    EXPECT_EQ(screen->ImNum(15)->value().toDouble(), 3.25);
    screen->OptSaiyo(0)->click();
    EXPECT_EQ(screen->ImNum(18)->value().toDouble(), 4.9);
    // Opening B writes A first.
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    screen->CsCmdOpen_Click();
    EXPECT_EQ(screen->OpenCode(), b);
    EXPECT_EQ(screen->Spd(0)->maxRows(), 0); // no cases, no periods
    EXPECT_EQ(stored("T_JYOKYO", a, "F_MEMO_NINTEI").toString(), u"公示価格による"_s);
    EXPECT_EQ(stored("T_JYOKYO", a, "F_HENDO_NINTEI").toDouble(), 4.9);
    EXPECT_EQ(stored("T_JYOKYO", a, "F_SAIYO").toLong(), 1);
    EXPECT_DOUBLE_EQ(stored("T_JYOKYO", a, "F_TJ01_JITENRITSU").toDouble(), 104.39);
    EXPECT_DOUBLE_EQ(stored("T_RUIJI", ruiji, "F_SJ01_JITENRITSU").toDouble(), 100.00);
}

TEST_F(JitenScreen, AFailedSaveRollsBackWarnsAndKeepsTheScreenOpen)
{
    ASSERT_TRUE(openA());
    const QStringList before = storedRows();
    db()->execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    screen->ImTxt(0)->setText(u"書き換えた内訳"_s);
    screen->OptJitenKbn(1)->click();
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_FALSE(screen->close());
        EXPECT_EQ(boxTexts(boxes), QStringList{u"ﾃﾞｰﾀの書き込みに失敗しました。\r\n"_s});
    }
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(stored("T_JYOKYO", a, "F_MEMO_KOUJI").toString(), u"公示の内訳"_s);
    EXPECT_EQ(storedRows(), before);
    db()->execute(u"DROP TRIGGER refuse"_s);
    EXPECT_TRUE(screen->close());
    EXPECT_EQ(stored("T_JYOKYO", a, "F_MEMO_KOUJI").toString(), u"書き換えた内訳"_s);
}

TEST_F(JitenScreen, JumpPanelsBringTheirCardToTheTopAndAResizeScrollsBack)
{
    ASSERT_TRUE(openA());
    screen->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = screen->Scr(0)->verticalScrollBar();
    screen->PanJump_Click(6);
    EXPECT_EQ(bar->value(), qMin(bar->maximum(), screen->PanCard(6)->y()));
    EXPECT_GT(bar->value(), 0);
    screen->resize(1100, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(JitenScreen, ThePanelOfTheCardBrowserOpensIt)
{
    // Registered under its name: the shell's panel no longer says "not available yet".
    QWidget* form = MduMain::CreateFormByName(u"FrmJitenShusei"_s);
    EXPECT_NE(qobject_cast<FrmJitenShusei*>(form), nullptr);
    MduMain::UnloadFormInstance(form);
}

// A sheet per selected neighbourhood, in list order, from what is stored after the save.
TEST_F(JitenScreen, PreviewPrintsTheSheetOfEachSelectedNeighbourhood)
{
    ASSERT_TRUE(openA());
    stageTemplates(AppPaths::programFolder());
    auto* list = child<QTreeWidget>(screen, u"Lvw"_s);
    list->topLevelItem(1)->setSelected(true);
    PreviewRecorder preview;
    PageRecorder recorder;
    screen->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    EXPECT_EQ(preview.shown, QList<std::int32_t>{1});
    const QList<ReportPage>& pages = recorder.pages;
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].text(u"F_CHIIKI"_s), u"同一状況地域 I"_s);
    EXPECT_EQ(pages[1].text(u"F_CHIIKI"_s), u"同一状況地域 II"_s);
    EXPECT_TRUE(pages[0].visible(u"F_LINE03"_s));
    EXPECT_FALSE(pages[0].visible(u"F_LINE01"_s));
    EXPECT_EQ(pages[0].text(u"F_KOUJI_NO"_s), u"住宅-1"_s);
    EXPECT_TRUE(pages[0].text(u"F_MEMO_KOUJI"_s).startsWith(u"対前年変動率　 令和 3年 1月 1日 "_s))
        << pages[0].text(u"F_MEMO_KOUJI"_s).toStdString();
    EXPECT_TRUE(pages[0].text(u"F_MEMO_KOUJI"_s).endsWith(u"公示の内訳"_s));
}

TEST_F(JitenScreen, PrintWritesTheSheetToAPdfWithoutAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured";
    ASSERT_TRUE(openA());
    stageTemplates(AppPaths::programFolder());
    const QString pdf = card.file(u"printed.pdf"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::No);
    ScriptedFileDialogs files;
    files.answer(pdf);
    screen->TBar_ToolClick(u"ID_FILE_PRINT"_s);
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"100,000\\s+101,500\\s+103,530"_s))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"1\\.50\\s+2\\.00"_s)));
}

} // namespace
