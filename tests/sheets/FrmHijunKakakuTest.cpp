#include "PriceFixture.h"
#include "records/CaseSlotRecord.h"
#include "ShownWords.h"
#include "reports/pages/PageFields.h"
#include "sheets/price/FrmHijunKakaku.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QLabel>
#include <QRegularExpression>

#include <atomic>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <tuple>

namespace {

// Neighbourhood 1 (standard land 7) with similar regions R2 (row 2, area −2.5, transaction case T1
// of 平成6年1月5日 with building kind 1) and R1 (row 1, transaction case T2 corrected 95 for the
// building and a published land of type 建付地), and its own published land P and transaction
// slot naming a missing case.
struct HijunSheet : PriceSheetTest {
    qint32 jyokyo = 0;

    void SetUp() override
    {
        PriceSheetTest::SetUp();
        {
            auto hikaku = dao::Database::open(card.file(u"Hikaku.MDB"_s));
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, u""_s,
                            {{"F_JIREI_JITEN_ERA", u"平成"_s}, {"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 1},
                             {"F_JIREI_JITEN_DD", 5}, {"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JIJYO_HOSEI", 100},
                             {"F_JIREI_TATE_KBN", 1}});
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T2"_s, 0, 2, u""_s,
                            {{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 2}, {"F_JIREI_JITEN_MM", 12},
                             {"F_JIREI_JITEN_DD", 31}, {"F_JIREI_KAKAKU", 80000}, {"F_JIREI_JIJYO_HOSEI", 110},
                             {"F_JIREI_TATE_KBN", 0}, {"F_JIREI_TATE_HOSEI", 95}});
            CaseDb::addCase(*hikaku, CaseDb::Kouji, u"P"_s, 5, 7, u"20230101"_s,
                            {{"F_KOUKI_KAKAKU", 300000}, {"F_KOUKI_RUIKEI", u"建付地"_s}});
            hikaku->close();
        }
        auto d = db();
        jyokyo = CaseDb::addNeighbourhood(
            *d, 1, 1, u"住宅地"_s,
            {{"F_HYOJUN_FUGOU", 7}, {"F_HIJUN_KAKAKU", 98000}, {"F_HIJUN_RIYU", u"理由"_s}, {"F_KOUJI_NO1", u"P"_s},
             {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", u"20230101"_s}, {"F_KOUJI_FUGOU", u"1"_s},
             {"F_KOUJI_JITENRITSU", 101.5}, {"F_TJIREI_02_NO1", u"X"_s}, {"F_TJIREI_02_NO2", 9},
             {"F_TJIREI_02_FUGOU", u"9"_s}, {"F_TJ02_KAKAKU", 12345}, {"F_TJ02_SHUSEI_KAKUSA", 3}});
        CaseDb::addSimilar(*d, jyokyo, u"R2"_s, 2,
                           {{"F_CHIIKI_SHUSEI_KAKUSA", -2.5}, {"F_TJIREI_01_NO1", u"T1"_s}, {"F_TJIREI_01_NO2", 1},
                            {"F_TJIREI_01_FUGOU", u"3"_s}, {"F_TJ01_JITENRITSU", 98.25}});
        CaseDb::addSimilar(*d, jyokyo, u"R1"_s, 1,
                           {{"F_TJIREI_03_NO1", u"T2"_s}, {"F_TJIREI_03_NO2", 2}, {"F_TJIREI_03_FUGOU", u"4"_s},
                            {"F_TJ03_SHUSEI_KAKUSA", -5}, {"F_KIJUN_NO1", u""_s}, {"F_KOUJI_NO1", u"P"_s},
                            {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", u"20230101"_s},
                            {"F_KOUJI_FUGOU", u"2"_s}});
    }
    SpreadGrid* grid() const { return child<SpreadGrid>(sheet, u"Spd"_s); }
    // What `counter` (reset first) counts while the screen opens the neighbourhood, which shows no
    // message; `whileOpen` checks the screen before it closes.
    int countedDuringAnOpen(std::atomic<int>& counter, const std::function<void()>& whileOpen = {})
    {
        openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
        ScriptedMessages boxes;
        counter = 0;
        openItem(0);
        EXPECT_TRUE(boxes.shown().isEmpty());
        if (whileOpen)
            whileOpen();
        const int counted = counter;
        MduMain::UnloadFormInstance(sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return counted;
    }
    // The sheet open on the neighbourhood after case T2, its first row, was changed by `set` (SQL).
    void openWithCaseT2(const QString& set)
    {
        {
            auto hikaku = dao::Database::open(card.file(u"Hikaku.MDB"_s));
            hikaku->execute(u"UPDATE T_TORIJIREI SET %1 WHERE F_NUMBER1 = 'T2'"_s.arg(set));
        }
        openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
        openItem(0);
        ASSERT_EQ(grid()->text(2, 1), u"取-4"_s);
    }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c <= 10; ++c)
            cells << grid()->text(c, r);
        return cells;
    }
};

// A neighbourhood kind the list cannot read: the screen opens, its line shows no kind, one note
// names the value by the line's symbol, and the neighbourhood opens.
TEST_F(HijunSheet, ARegionKindTheListCannotReadShowsBlankAndNamed)
{
    const struct {
        const char* stored;
        const char16_t* named;
    } cases[] = {{"'abc'", u"地域名（abc：数値ではありません）"},
                 {"'1e999'", u"地域名（範囲外の数値です）"},
                 {"99", u"地域名（99：該当する地域名がありません）"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        db()->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = %1"_s.arg(QLatin1String(c.stored)));
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QStringList lines = boxes.shown()[0].text.split(u"\r\n"_s);
        EXPECT_EQ(lines.value(0), u"次の値は表示できないため、空欄にしました。"_s);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[2].endsWith(u"1："_s + QString::fromUtf16(c.named))) << lines[2].toStdString();
        const QTreeWidgetItem* line = child<QTreeWidget>(sheet, u"Lvw"_s)->topLevelItem(0);
        EXPECT_EQ(line->text(0), u"1"_s);
        EXPECT_EQ(line->text(2), QString());
        openItem(0);
        EXPECT_EQ(grid()->maxRows(), 5);
        MduMain::UnloadFormInstance(sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The rows as page 3 lists them: the transaction cases, then the published land prices; in each
// group the similar regions by row, then the neighbourhood.
TEST_F(HijunSheet, RowsByKindTheSimilarRegionsByRowThenTheNeighbourhood)
{
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    EXPECT_EQ(sheet->windowTitle(), u"比準価格算出:【"_s + card.path() + u"】"_s);
    EXPECT_EQ(child<QLabel>(sheet, u"PanMainTitle"_s)->text(), u"比準価格算出表"_s);
    EXPECT_TRUE(actionEnabled("ID_FILE_PRINT"));
    openItem(0);
    ASSERT_EQ(grid()->maxRows(), 5);
    QStringList symbols;
    for (int r = 1; r <= grid()->maxRows(); ++r)
        symbols << grid()->text(2, r);
    EXPECT_EQ(symbols, (QStringList{u"取-4"_s, u"取-3"_s, u"取-9"_s, u"公-2"_s, u"公-1"_s}));
    // R1: its transaction slot 03 and its published land of type 建付地 (100 in column 8).
    EXPECT_EQ(row(1).mid(0, 3), (QStringList{u"標-7"_s, u"取-4"_s, u"令和02年12月31日"_s}));
    EXPECT_EQ(grid()->value(5, 1), u"80000"_s);
    EXPECT_EQ(grid()->text(6, 1), u"110.00"_s);
    EXPECT_EQ(grid()->text(8, 1), u"95.00"_s);
    EXPECT_EQ(grid()->value(9, 1), u"95"_s);
    EXPECT_EQ(grid()->text(10, 1), u"100"_s);
    EXPECT_NE(grid()->value(4, 1), u"0"_s); // the linked price, recomputed
    EXPECT_EQ(grid()->text(6, 4), u" － "_s);
    EXPECT_EQ(grid()->value(8, 4), u"100"_s);
    // R2: date, building kind 1 and the area difference on 100.
    EXPECT_EQ(grid()->text(3, 2), u"平成06年01月05日"_s);
    EXPECT_EQ(grid()->text(8, 2), u" － "_s);
    EXPECT_EQ(grid()->text(10, 2), u"97.5"_s);
    EXPECT_EQ(grid()->text(7, 2), u"100.00"_s); // no period holds a rate now: the 100 the price applies, not the 98.25 stored
    // The neighbourhood: transaction slot 02 of a missing case, then the published land.
    EXPECT_EQ(row(3).mid(0, 2), (QStringList{u"標-7"_s, u"取-9"_s}));
    EXPECT_EQ(row(5).mid(0, 2), (QStringList{u"標-7"_s, u"公-1"_s}));
    EXPECT_EQ(grid()->text(8, 5), u" － "_s); // 建付地, but the neighbourhood's own row
    EXPECT_EQ(grid()->text(10, 5), u"－"_s);
    EXPECT_EQ(grid()->text(3, 5), u"令和05年01月01日"_s);
    shot(u"FrmHijunKakaku"_s);
}

// R2's slot 02 names the case of its slot 01 under a symbol and difference of its own. The card's
// time correction is saved through its screen; then the published land P changes its price and
// the rates stored in the similar region R1 and the neighbourhood for P are no longer the time
// correction's. The comparison-price screen and the printed page show each slot once, with the
// same symbol, date (printed without leading zeros), case price, difference, time rate and linked
// price: the rate the time correction gives now and the price made from P as it is now.
TEST_F(HijunSheet, TheScreenAndThePageShowTheSameSlots)
{
    db()->execute(u"UPDATE T_RUIJI SET F_TJIREI_02_NO1 = F_TJIREI_01_NO1, F_TJIREI_02_NO2 = F_TJIREI_01_NO2, "
                  u"F_TJIREI_02_JITEN = F_TJIREI_01_JITEN, F_TJIREI_02_FUGOU = '5', F_TJ02_SHUSEI_KAKUSA = -10 "
                  u"WHERE F_GYO = 2"_s);
    db()->execute(u"UPDATE T_TITLE SET F_JITEN_ERA = '令和', F_JITEN_YEAR = 5, F_JITEN_MONTH = 9, F_JITEN_DAY = 15"_s);
    openScreen<SheetScreen>(u"FrmJitenShusei"_s);
    openItem(0);
    ASSERT_TRUE(sheet->close());
    const double saved = stored("T_JYOKYO", "F_KOUJI_KAKAKU", jyokyo).toDouble();
    ASSERT_GT(saved, 0);
    // the rate as the price applies it (0, not set, as 100)
    const double rate = CaseSlotRecord::AppliedFactor(stored("T_JYOKYO", "F_KOUJI_JITENRITSU", jyokyo).toDouble());
    ASSERT_NE(rate, 101.25);
    {
        auto hikaku = dao::Database::open(card.file(u"Hikaku.MDB"_s));
        hikaku->execute(u"UPDATE T_KOUJI SET F_KOUKI_KAKAKU = 330000"_s);
    }
    db()->execute(u"UPDATE T_JYOKYO SET F_KOUJI_JITENRITSU = 101.25"_s);
    db()->execute(u"UPDATE T_RUIJI SET F_KOUJI_JITENRITSU = 101.25 WHERE F_GYO = 1"_s);
    // date, case price, standardisation, time rate, linked price
    using Row = std::tuple<std::string, double, double, double, double>;
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    openItem(0);
    ASSERT_EQ(grid()->maxRows(), 6);
    std::map<std::string, Row> screen;
    QStringList screenOrder, printedOrder;
    for (int r = 1; r <= grid()->maxRows(); ++r) {
        if (grid()->value(5, r).isEmpty())
            continue; // a missing case is not printed
        screenOrder << grid()->text(2, r);
        screen[grid()->text(2, r).toStdString()] = {PageFields::UnpaddedDate(grid()->text(3, r)).toStdString(), grid()->value(5, r).toDouble(),
                                                        grid()->value(9, r).toDouble(), grid()->value(7, r).toDouble(),
                                                        grid()->value(4, r).toDouble()};
    }
    selectItems({0});
    const QList<ReportPage> pages = previewPages(true);
    ASSERT_EQ(pages.size(), 1);
    std::map<std::string, Row> printed;
    for (int k = 1; k <= 9; ++k) {
        const QString symbol = pages[0].text(u"F_NUMBER_%1"_s.arg(k));
        if (symbol.isEmpty())
            continue;
        printedOrder << symbol;
        printed[symbol.toStdString()] = {pages[0].text(u"F_JITEN_%1"_s.arg(k)).toStdString(),
                                             pages[0].text(u"F_KAKAKU_%1"_s.arg(k)).remove(u',').toDouble(),
                                             pages[0].text(u"F_HYOJUN_BUNBO_%1"_s.arg(k)).toDouble(),
                                             pages[0].text(u"F_JITEN_BUNSHI_%1"_s.arg(k)).toDouble(),
                                             pages[0].text(u"F_SANTEI_KAKAKU_%1"_s.arg(k)).remove(u',').toDouble()};
    }
    EXPECT_EQ(screen.size(), 5u);
    EXPECT_EQ(printed, screen);
    EXPECT_EQ(printedOrder, screenOrder) << "one order";
    EXPECT_EQ(std::get<2>(screen["取-5"]), 90);
    EXPECT_EQ(std::get<1>(screen["公-1"]), 330000);
    EXPECT_GT(std::get<4>(screen["公-1"]), saved); // P's new price, not the one stored at the save
    // P in the neighbourhood and in the similar region R1: the time correction's rate, not the one stored
    EXPECT_EQ(std::get<3>(screen["公-1"]), rate);
    EXPECT_EQ(std::get<3>(screen["公-2"]), rate);
}

// A case without a circumstance or building correction and a slot without a time rate: the screen
// and the page show the 100 the linked price applies, so that the factors give the price.
TEST_F(HijunSheet, EachFactorShowsWhatThePriceApplies)
{
    openWithCaseT2(u"F_JIREI_JIJYO_HOSEI = 0, F_JIREI_TATE_HOSEI = 0"_s);
    EXPECT_EQ(row(1).mid(5, 3), (QStringList{u"100.00"_s, u"100.00"_s, u"100.00"_s}));
    const auto cell = [&](int c) { return grid()->value(c, 1).toDouble(); };
    const double product = cell(5) * 100 / cell(6) * cell(7) / 100 * 100 / cell(8) * 100 / cell(9);
    EXPECT_EQ(qint64(product), grid()->value(4, 1).toLongLong());

    selectItems({0});
    const QList<ReportPage> pages = previewPages(true);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].text(u"F_NUMBER_1"_s), u"取-4"_s);
    for (const char* field : {"F_JIJYO_BUNBO_1", "F_JITEN_BUNSHI_1", "F_TATE_BUNBO_1"})
        EXPECT_EQ(pages[0].text(QString::fromLatin1(field)), u"100.00"_s) << field;
}

// A case dated to the month with the day left 0: its time-correction rate and linked price are
// counted over 0 months, as the page counts them, marked yellow and said under the grid; the other
// rows keep their colour.
TEST_F(HijunSheet, ARateCountedOverNoMonthsForAnIncompleteDateIsMarkedAndSaid)
{
    openWithCaseT2(u"F_JIREI_JITEN_DD = 0"_s);
    ASSERT_EQ(grid()->text(2, 2), u"取-3"_s);
    const QColor yellow(255, 255, 153);
    for (int c : {4, 7}) {
        EXPECT_EQ(grid()->cellStyle(c, 1).backColor, yellow) << c;
        EXPECT_NE(grid()->cellStyle(c, 2).backColor, yellow) << c;
    }
    EXPECT_EQ(grid()->text(7, 1), u"100.00"_s); // 0 months
    EXPECT_TRUE(child<QLabel>(sheet, u"LblHijunGap"_s)->text().contains(
        u"黄色の時点修正率と算定価格は、取引時点が不完全なため0か月として計算しています：取-4"_s))
        << child<QLabel>(sheet, u"LblHijunGap"_s)->text().toStdString();
}

// The building-attached correction of case T2 applies unless its kind is 1: any other number
// prices the case as kind 0 does; a kind that is no number reads as 0 and the screen and the page
// name it in the same words.
TEST_F(HijunSheet, ABuildingKindOtherThanOneIsAppliedAndNamed)
{
    const auto shown = [&](const QString& kind) {
        openWithCaseT2(u"F_JIREI_TATE_KBN = "_s + kind);
        const QStringList cells = row(1);
        const QLabel* noteLabel = child<QLabel>(sheet, u"LblHijunGap"_s);
        const QString note = noteLabel->text();
        const QSet<QString> words = shownWords(*sheet, noteLabel);
        selectItems({0});
        const QList<ReportPage> pages = previewPages(true);
        MduMain::UnloadFormInstance(sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pages.size(), 1);
        const auto text = [&](const QString& field) { return pages.isEmpty() ? QString() : pages[0].text(field); };
        return std::tuple(cells, note, text(u"F_TATE_BUNSHI_1"_s), text(u"F_CHUKI"_s), text(u"F_SANTEI_KAKAKU_1"_s), words);
    };
    const auto [applied, appliedNote, appliedTate, appliedFoot, appliedPrice, appliedWords] = shown(u"0"_s);
    const auto [none, noneNote, noneTate, noneFoot, nonePrice, noneWords] = shown(u"1"_s);
    ASSERT_NE(applied, none) << "kind 0 applies the 95 of T2";
    EXPECT_FALSE(noneNote.contains(u"建付減価補正が読めません"_s));
    // the correction applies unless the kind is 1: every other value, a number, a text or NULL,
    // named, as 0 and 1 alone are shown as they are
    const struct {
        const char* stored;
        const char* as; // the value as the note names it, and why; "" for no note
    } cases[] = {{"2", "2：範囲外の値です"}, {"-1", "-1：範囲外の値です"}, {"'abc'", "abc：数値ではありません"}, {"'NaN'", "数値ではありません"},
                 {"'1e999'", "範囲外の数値です"}, {"NULL", "値がありません"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto [cells, note, tate, foot, price, words] = shown(QString::fromLatin1(c.stored));
        EXPECT_EQ(cells, applied);
        EXPECT_EQ(tate, appliedTate);
        EXPECT_EQ(price, appliedPrice);
        if (*c.as == '\0') {
            EXPECT_FALSE(note.contains(u"建付減価補正が読めません"_s));
            continue;
        }
        const QString line = u"取-4の建付減価補正が読めません（%1）。建付減価補正ありで計算しています。"_s.arg(QString::fromUtf8(c.as));
        EXPECT_TRUE(note.split(u'\n').contains(line)) << note.toStdString();
        EXPECT_EQ(unshownPart(settingNamed(line), words), QString()); // by the case's symbol and the column's heading
        EXPECT_TRUE(foot.split(u'\n').contains(line)) << foot.toStdString();
    }
}

TEST_F(HijunSheet, AMissingCaseKeepsTheSlotsOwnValues)
{
    auto d = db();
    d->execute(u"UPDATE T_JYOKYO SET F_KOUJI_NO1 = '' WHERE F_CODE = ?"_s, {jyokyo});
    d->execute(u"DELETE FROM T_RUIJI"_s);
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    openItem(0);
    ASSERT_EQ(grid()->maxRows(), 1);
    EXPECT_EQ(row(1), (QStringList{u"標-7"_s, u"取-9"_s, u""_s, u"0"_s, u""_s, u""_s, u"0.00"_s, u""_s, u"103.00"_s,
                                   u"－"_s}));
}

namespace {

// Statements the engine runs on connections opened while the count is on.
std::atomic<int> priceSheetStatements{0};
int countPriceSheetStatement(unsigned, void*, void*, void*)
{
    ++priceSheetStatements;
    return 0;
}
int tracePriceSheetConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countPriceSheetStatement, nullptr);
    return SQLITE_OK;
}

// Connections the engine opens while the count is on.
std::atomic<int> priceSheetConnections{0};
int countPriceSheetConnection(sqlite3*, char**, const sqlite3_api_routines*)
{
    ++priceSheetConnections;
    return SQLITE_OK;
}

} // namespace

// The gap pass reads every factor set of the neighbourhood through one open of each folder
// database, however many similar regions it has.
TEST_F(HijunSheet, AnOpenOpensTheFolderDatabasesOnceForAllItsSimilarRegions)
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(countPriceSheetConnection));
    const int twoRegions = countedDuringAnOpen(priceSheetConnections);
    EXPECT_GT(twoRegions, 0) << "no connection counted";
    {
        auto d = db();
        for (int row = 3; row <= 5; ++row)
            CaseDb::addSimilar(*d, jyokyo, u"R"_s + QString::number(row), row);
    }
    EXPECT_EQ(countedDuringAnOpen(priceSheetConnections), twoRegions);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(countPriceSheetConnection));
}

// Opening a neighbourhood runs as many statements however many other neighbourhoods, similar
// regions and cases the card holds.
TEST_F(HijunSheet, AnOpenReadsNoOtherNeighbourhood)
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(tracePriceSheetConnection));
    const auto statementsOfAnOpen = [&] {
        return countedDuringAnOpen(priceSheetStatements, [&] { EXPECT_EQ(grid()->maxRows(), 5); });
    };
    const int alone = statementsOfAnOpen();
    EXPECT_GT(alone, 0) << "no statement counted";
    {
        auto d = db();
        for (int n = 2; n <= 6; ++n) {
            const qint32 other = CaseDb::addNeighbourhood(*d, n, 1, u"住宅地"_s);
            CaseDb::addSimilar(*d, other, u"S"_s + QString::number(n), 1,
                               {{"F_TJIREI_01_NO1", u"T9"_s}, {"F_TJIREI_01_NO2", 9}, {"F_TJIREI_02_NO1", u"T8"_s},
                                {"F_TJIREI_02_NO2", 8}});
        }
    }
    EXPECT_EQ(statementsOfAnOpen(), alone);
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(tracePriceSheetConnection));
}

TEST_F(HijunSheet, PriceAndReasonAreWrittenNotTheRecomputedPrices)
{
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    openItem(0);
    auto* price = child<NumberInput>(sheet, u"ImNum(0)"_s);
    auto* reason = child<TextInput>(sheet, u"ImTxt(1)"_s);
    EXPECT_EQ(price->value().toDouble(), 98000);
    EXPECT_EQ(reason->text(), u"理由"_s);
    price->setValue(99000);
    reason->setText(u"新しい理由"_s);
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(stored("T_JYOKYO", "F_HIJUN_KAKAKU", jyokyo).toLong(), 99000);
    EXPECT_EQ(stored("T_JYOKYO", "F_HIJUN_RIYU", jyokyo).toString(), u"新しい理由"_s);
    EXPECT_EQ(stored("T_JYOKYO", "F_TJ02_KAKAKU", jyokyo).toLong(), 12345);
}

// Each selected neighbourhood prints on a fresh page: the second, with one case, shows nothing of
// the first's columns, formula lines or reason.
TEST_F(HijunSheet, EachSelectedNeighbourhoodOnAPageOfItsOwn)
{
    {
        auto d = db();
        CaseDb::addNeighbourhood(*d, 2, 1, u"住宅地"_s,
                                 {{"F_HYOJUN_FUGOU", 8}, {"F_KOUJI_NO1", u"P"_s}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7},
                                  {"F_KOUJI_JITEN", u"20230101"_s}, {"F_KOUJI_FUGOU", u"5"_s}});
    }
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    selectItems({0, 1});
    const QList<ReportPage> pages = previewPages(true);
    ASSERT_EQ(pages.size(), 2);
    const struct {
        const char* field;
        const char* first;
        const char* second;
    } expected[] = {{"F_NUMBER_1", "取-4", "公-5"},     {"F_NUMBER_2", "取-3", ""},   {"F_NUMBER_4", "公-2", ""},
                    {"F_NUMBER_5", "公-1", ""},         {"F_HYOJUN_FUGOU_1", "標-7", "標-8"},
                    {"F_KAKAKU_2", "100,000", ""},      {"F_HIJUN_KAKAKU", "98,000", ""}, 
                    {"F_HIJUN_RIYU", "理由", ""}};
    for (const auto& e : expected) {
        EXPECT_EQ(pages[0].text(QString::fromLatin1(e.field)), QString::fromUtf8(e.first)) << e.field;
        EXPECT_EQ(pages[1].text(QString::fromLatin1(e.field)), QString::fromUtf8(e.second)) << e.field;
    }
    EXPECT_FALSE(pages[0].text(u"F_CALC_2"_s).isEmpty());
    EXPECT_EQ(pages[1].text(u"F_CALC_2"_s), QString());
}

TEST_F(HijunSheet, AMissingTemplateStopsBeforeAnyPage)
{
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    selectItems({0});
    stageTemplates(AppPaths::programFolder());
    QFile::remove(MduPrint::TemplatePath(u"Rpt_03-00_HijunKakaku"_s));
    PreviewRecorder preview;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"印刷中にエラーが発生しました。処理を中断します。"_s)) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(preview.shown.isEmpty());
    EXPECT_TRUE(preview.pages.isEmpty()) << "no page of the run stays";
}

TEST_F(HijunSheet, PrintWritesTheSheetToAPdfWithoutAPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is configured";
    openScreen<FrmHijunKakaku>(u"FrmHijunKakaku"_s);
    selectItems({0});
    const QStringList pages = printedPdf(true); // the slot whose case is missing is named
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"取-4\\s+取-3\\s+公-2\\s+公-1"_s))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"98,000"_s));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(u"80,000\\s+100,000\\s+300,000\\s+300,000"_s)));
}

} // namespace
