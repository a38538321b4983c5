// The income and cost sheets: what each field prints from a stored row (against the recording
// page), which blocks print, and the pages the builder outputs for a card.
#include "../regions/CaseDbFixture.h"
#include "records/RecordAccess.h"
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "RecordingPage.h"
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiKan.h"
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/DependencyTable.h"
#include "platform/NumberFormat.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/TableRows.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<std::pair<QString, Variant>>;

template <class Row>
std::unique_ptr<Row> makeRow(const Values& values)
{
    auto row = std::make_unique<Row>();
    row->Clear();
    for (const auto& [field, value] : values)
        row->COLDATA(field, value);
    return row;
}

std::unique_ptr<ClsTTRJyokyo> jyokyo(qint32 fugou, qint32 hyojunFugou = 0)
{
    return makeRow<ClsTTRJyokyo>({{u"F_FUGOU"_s, fugou}, {u"F_HYOJUN_FUGOU"_s, hyojunFugou}});
}

// The fields of the contract that start with the prefix.
QStringList fieldsOf(const ReportContract& contract, const QString& prefix)
{
    QStringList fields;
    for (const QString& field : contract.fields)
        if (field.startsWith(prefix))
            fields << field;
    return fields;
}

QString field(const char* pattern, int n)
{
    return QString::fromLatin1(pattern).replace(u"{n}"_s, QString::number(n));
}

// Indirect income ---------------------------------------------------------------------------

// Every case prints a figure with the places it is computed with: the site area with two, the
// price whole, so that the printed figures recompute.
TEST(IndirectIncomePage, CaseFormats)
{
    Values values;
    for (int n = 1; n <= 4; ++n)
        values << std::pair{field("F_TAKU{n}_JIREI_NO", n), Variant(u"R-%1"_s.arg(n))}
               << std::pair{field("F_TAKU{n}_SHIKICHI", n), Variant(98.76)}
               << std::pair{field("F_TAKU{n}_SANTEI", n), Variant(950.0)}
               << std::pair{field("F_TAKU{n}_SOUSHUEKI", n), Variant(12345678.4)}
               << std::pair{field("F_TAKU{n}_RIMAWARI", n), Variant(5.125)}
               << std::pair{field("F_TAKU{n}_JIJYO", n), Variant(97.5)};
    const auto row = makeRow<ClsTTRShuekiKan>(values);
    RecordingPage page(RptShuekiKan::Contract());
    ReportRun run;
    RptShuekiKan::Fill(run, page, *jyokyo(4), *row);
    const struct {
        int n;
        const char* field;
        const char* text;
    } expected[] = {
        {1, "F_TAKU{n}_SHIKICHI", "98.76"},     {2, "F_TAKU{n}_SHIKICHI", "98.76"},
        {3, "F_TAKU{n}_SHIKICHI", "98.76"},     {4, "F_TAKU{n}_SHIKICHI", "98.76"},
        {1, "F_TAKU{n}_SANTEI", "950"},         {3, "F_TAKU{n}_SANTEI", "950"},
        {4, "F_TAKU{n}_SANTEI", "950"},         {2, "F_TAKU{n}_SOUSHUEKI", "12,345,678"},
        {1, "F_TAKU{n}_RIMAWARI", "5.13"},      {4, "F_TAKU{n}_JIJYO", "97.50"},
        {3, "F_TAKU{n}_JIREI_NO", "R-3"},       {1, "F_TAKU{n}_TATEMONO", "0"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(page.text(field(e.field, e.n)), QString::fromUtf8(e.text)) << e.field << " " << e.n;
    EXPECT_EQ(page.text(u"F_CHIIKI"_s), u"同一状況地域 IV"_s);
}

TEST(IndirectIncomePage, ACaseWithoutItsNumberPrintsNothing)
{
    const auto row = makeRow<ClsTTRShuekiKan>({{u"F_TAKU1_JIREI_NO"_s, u"R-1"_s},
                                               {u"F_TAKU2_JIREI_NO"_s, u""_s},
                                               {u"F_TAKU2_SOUSHUEKI"_s, 5000.0},
                                               {u"F_TAKU3_JIREI_NO"_s, u" "_s}});
    const ReportContract contract = RptShuekiKan::Contract();
    RecordingPage page(contract);
    ReportRun run;
    RptShuekiKan::Fill(run, page, *jyokyo(1), *row);
    const struct {
        int n;
        bool printed;
    } cases[] = {{1, true}, {2, false}, {3, true}, {4, false}};
    for (const auto& c : cases)
        for (const QString& name : fieldsOf(contract, field("F_TAKU{n}_", c.n)))
            EXPECT_EQ(page.written(name), c.printed) << name.toStdString();
}

// The farmland and forest blocks print while their price is not 0 or they hold an entry (a
// forest price of exactly 0 prints its block, its lines and the 0); the adopted price and the
// reason always.
TEST(IndirectIncomePage, FarmlandAndForestBlocks)
{
    const ReportContract contract = RptShuekiKan::Contract();
    const struct {
        double farmland, forest;
        bool entered; // the blocks' inputs typed
        const char* forestPrice;
    } cases[] = {{0, 0, false, ""}, {3250, 0, false, ""}, {0, 88, false, "88"}, {-1, 1234567.5, true, "1,234,568"},
                 {0, 0, true, "0"}};
    for (const auto& c : cases) {
        Values values{{u"F_NOU_SHUEKI"_s, c.farmland}, {u"F_RIN_KANGEN"_s, 0.5}, {u"F_RIN_SHUEKI"_s, c.forest},
                      {u"F_SHUEKI"_s, 0.0}};
        if (c.entered)
            values << Values{{u"F_NOU_SOSHUNYU"_s, 5000.0}, {u"F_NOU_RIMAWARI"_s, 2.5}, {u"F_RIN_BATSUSHUNYU"_s, 7000.0},
                             {u"F_RIN_KANGEN_R"_s, 3.25}};
        const auto row = makeRow<ClsTTRShuekiKan>(values);
        RecordingPage page(contract);
        ReportRun run;
        RptShuekiKan::Fill(run, page, *jyokyo(101), *row);
        const std::string at = std::to_string(c.farmland) + "/" + std::to_string(c.forest);
        const bool farmland = c.farmland != 0 || c.entered, forest = c.forest != 0 || c.entered;
        for (const QString& name : fieldsOf(contract, u"F_NOU_"_s))
            EXPECT_EQ(page.written(name), farmland) << name.toStdString() << " " << at;
        for (const QString& name : fieldsOf(contract, u"F_RIN_"_s))
            EXPECT_EQ(page.written(name), forest) << name.toStdString() << " " << at;
        if (c.entered) {
            EXPECT_EQ(page.text(u"F_NOU_SOSHUNYU"_s), u"5,000"_s);
            EXPECT_EQ(page.text(u"F_NOU_RIMAWARI"_s), u"2.50"_s);
            EXPECT_EQ(page.text(u"F_RIN_KANGEN_R"_s), u"3.3"_s);
        }
        if (forest) {
            EXPECT_EQ(page.text(u"F_RIN_KANGEN"_s), u"0.50"_s);
            EXPECT_EQ(page.text(u"F_RIN_SHUEKI"_s), QString::fromUtf8(c.forestPrice));
        }
        EXPECT_EQ(page.text(u"F_SHUEKI"_s), u"0"_s);
        EXPECT_TRUE(page.written(u"F_RIYU"_s));
        EXPECT_EQ(page.text(u"F_CHIIKI"_s), u"同一状況地域 "_s); // no numeral above 100
    }
}

// Cost ----------------------------------------------------------------------------------------

TEST(CostPage, CasesAndTheStandardLandHead)
{
    const QString location = u"東京都千代田区丸の内一丁目一番地の一ほか二筆（公簿面積による）"_s;
    const auto row = makeRow<ClsTTRSekisan>({{u"F_TAKU1_JIREI_NO"_s, u"取-1"_s},
                                             {u"F_TAKU1_SHOZAI"_s, location},
                                             {u"F_TAKU1_KAKAKU"_s, 12345678.0},
                                             {u"F_TAKU1_JITEN"_s, 101.255},
                                             {u"F_TAKU2_JIREI_NO"_s, u"取-2"_s},
                                             {u"F_TAKU3_JIREI_NO"_s, u""_s},
                                             {u"F_TAKU3_KAKAKU"_s, 9000.0},
                                             {u"F_SEKISAN"_s, 0.0}});
    const ReportContract contract = RptSekisan::Contract();
    RecordingPage page(contract);
    ReportRun run;
    RptSekisan::Fill(run, page, *jyokyo(7, 3), *row);
    EXPECT_EQ(page.text(u"F_CHIIKI"_s), u"標-3"_s); // the standard land's symbol, not the neighbourhood's
    EXPECT_EQ(page.text(u"F_TAKU1_SHOZAI"_s), location);
    EXPECT_EQ(page.text(u"F_TAKU1_KAKAKU"_s), u"12,345,678"_s);
    EXPECT_EQ(page.text(u"F_TAKU1_JITEN"_s), u"101.26"_s);
    // a factor passed over and a cost price not typed are blank
    for (const char* blank : {"F_TAKU2_HYOJUN", "F_TAKU2_JIJYO", "F_TAKU2_SEKISAN", "F_TAKU1_HYOJUN", "F_TAKU1_SEKISAN"})
        EXPECT_EQ(page.text(QString::fromLatin1(blank)), QString()) << blank;
    for (const QString& name : fieldsOf(contract, u"F_TAKU3_"_s))
        EXPECT_FALSE(page.written(name)) << name.toStdString();
    EXPECT_EQ(page.text(u"F_SEKISAN"_s), u"0"_s);
    EXPECT_TRUE(page.written(u"F_RIYU"_s));
}

TEST(CostPage, DevelopedLotAndProspectiveLandBlocks)
{
    const ReportContract contract = RptSekisan::Contract();
    const struct {
        double developed, prospective;
        bool entered; // the blocks' inputs typed: a block of a price 0 prints as well
    } cases[] = {{0, 0, false}, {45678, 0, false}, {0, 23456, false}, {1, -1, true}, {0, 0, true}};
    for (const auto& c : cases) {
        Values values{{u"F_DAN_SEKISAN"_s, c.developed}, {u"F_MIKOM_ZENKA"_s, 1.1}, {u"F_MIKOM_SEKISAN"_s, c.prospective}};
        if (c.entered)
            values << Values{{u"F_DAN_SOCHI"_s, 500000000.0}, {u"F_DAN_YUKOUM2"_s, 10946.5}, {u"F_MIKOM_SARACHI"_s, 98765432.0},
                             {u"F_MIKOM_SOCHI"_s, 65.0}, {u"F_MIKOM_TOUKA_N"_s, 2.55}};
        const auto row = makeRow<ClsTTRSekisan>(values);
        RecordingPage page(contract);
        ReportRun run;
        RptSekisan::Fill(run, page, *jyokyo(1, 1), *row);
        const std::string at = std::to_string(c.developed) + "/" + std::to_string(c.prospective);
        for (const QString& name : fieldsOf(contract, u"F_DAN_"_s))
            EXPECT_EQ(page.written(name), c.developed != 0 || c.entered) << name.toStdString() << " " << at;
        for (const QString& name : fieldsOf(contract, u"F_MIKOM_"_s))
            EXPECT_EQ(page.written(name), c.prospective != 0 || c.entered) << name.toStdString() << " " << at;
        if (c.entered) {
            EXPECT_EQ(page.text(u"F_DAN_SOCHI"_s), u"500,000,000"_s);
            EXPECT_EQ(page.text(u"F_DAN_YUKOUM2"_s), u"10,946.50"_s);
        }
        if (c.entered) {
            // The second copies repeat their column as printed.
            EXPECT_EQ(page.text(u"F_MIKOM_SARACHI_2"_s), page.text(u"F_MIKOM_SARACHI"_s));
            EXPECT_EQ(page.text(u"F_MIKOM_SOCHI_2"_s), page.text(u"F_MIKOM_SOCHI"_s));
            EXPECT_EQ(page.text(u"F_MIKOM_SARACHI"_s), u"98,765,432"_s);
            EXPECT_EQ(page.text(u"F_MIKOM_TOUKA_N"_s), u"2.6"_s);
            EXPECT_EQ(page.text(u"F_MIKOM_ZENKA"_s), u"1.10"_s);
        }
    }
}

// Direct income -------------------------------------------------------------------------------

struct DirectIncomePage : ::testing::Test {
    RecordingPage page1{RptShuekiChoku::Contract1()};
    RecordingPage page2{RptShuekiChoku::Contract2()};

    void fill(const Values& values)
    {
        const auto row = makeRow<ClsTTRShuekiChoku>(values);
        ClsRpt_CoRpt rpt;
        rpt.PrintShuekiChoku1(*row, page1);
        rpt.PrintShuekiChoku2(*row, page2);
    }
};

// A floor row prints only with a lower or an upper floor; a floor, deposit or key money of 0 in
// it prints nothing; the total row always prints.
TEST_F(DirectIncomePage, FloorRows)
{
    fill({{u"F_SHITA1"_s, 0}, {u"F_UE1"_s, 0}, {u"F_YUKAM2_1"_s, 100.0}, {u"F_SHIHARAI_1"_s, 5000.0},
          {u"F_SHITA2"_s, 1}, {u"F_UE2"_s, 0}, {u"F_YUKAM2_2"_s, 1234.5}, {u"F_YUKOU2"_s, 85.55},
          {u"F_HOSHO_MONTH2"_s, 0.0}, {u"F_KENRI_MONTH2"_s, 2.0}, {u"F_HOSHO2"_s, 0.0}, {u"F_KENRI2"_s, 24680000.0},
          {u"F_SHITA3"_s, 0}, {u"F_UE3"_s, 12}, {u"F_YUKAM2_8"_s, 0.0}});
    const struct {
        const char* field;
        bool written;
        const char* text;
    } expected[] = {
        {"F_YUKAM2_1", false, ""},     {"F_SHIHARAI_1", false, ""},  {"F_SHITA2", true, "1"},
        {"F_UE2", false, ""},          {"F_YUKAM2_2", true, "1,234.50"}, {"F_YUKOU2", true, "85.6"},
        {"F_HOSHO_MONTH2", false, ""}, {"F_KENRI_MONTH2", true, "2.0"},  {"F_HOSHO2", false, ""},
        {"F_KENRI2", true, "24,680,000"}, {"F_SHIHARAIM2_2", true, "0"}, {"F_SHITA3", false, ""},
        {"F_UE3", true, "12"},         {"F_YUKAM2_4", false, ""},    {"F_YUKAM2_8", true, "0.00"},
        {"F_HOSHO8", true, "0"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(page1.written(QLatin1String(e.field)), e.written) << e.field;
        EXPECT_EQ(page1.text(QLatin1String(e.field)), QString::fromUtf8(e.text)) << e.field;
    }
}

TEST_F(DirectIncomePage, StandardFloorMarkAndFloors)
{
    const struct {
        int floor;
        int marked; // 0: none
    } cases[] = {{0, 0}, {3, 3}, {7, 7}, {8, 0}};
    for (const auto& c : cases) {
        page1 = RecordingPage(RptShuekiChoku::Contract1());
        fill({{u"F_KIJUN_KAI"_s, c.floor}, {u"F_KIJUN_UE"_s, c.floor}, {u"F_KIJUN_SHITA"_s, 0}});
        for (int n = 1; n <= 7; ++n) {
            const QString mark = u"F_KIJUN_KAI_%1"_s.arg(n);
            EXPECT_EQ(page1.text(mark), n == c.marked ? u"○"_s : QString()) << c.floor << " " << n;
            EXPECT_EQ(page1.written(mark), n == c.marked) << c.floor << " " << n;
        }
        // "#,###": nothing for 0.
        EXPECT_EQ(page1.text(u"F_KIJUN_UE"_s), c.floor ? QString::number(c.floor) : QString()) << c.floor;
        EXPECT_EQ(page1.text(u"F_KIJUN_SHITA"_s), QString());
    }
}

TEST_F(DirectIncomePage, RentalCasesLandAndRoad)
{
    fill({{u"F_JIREI1_NO1"_s, u"   "_s}, {u"F_JISSHITSU1"_s, 2500.0},
          {u"F_JIREI2_NO1"_s, u"賃-2"_s}, {u"F_CHIIKISLASH2"_s, 1}, {u"F_CHIIKI2"_s, 95.0}, {u"F_SHISANJISSHITSU2"_s, 2684.0},
          {u"F_JIREI3_NO1"_s, u" 賃-3"_s}, {u"F_CHIIKI3"_s, 95.0},
          {u"F_MAGUCHI"_s, 12.5}, {u"F_OKUYUKI"_s, 20.0}, {u"F_TOKUTEI"_s, 0.0}, {u"F_FUKUIN"_s, 6.0},
          {u"F_KIJUNKENPEI"_s, 80.0}, {u"F_KAISO_UE_GEN"_s, 10.0}, {u"F_KOZO_GEN"_s, u"鉄骨鉄筋コンクリート造"_s}});
    // A case number of blanks only: none of the case's fields.
    for (const char* name : {"F_JIREI1_NO1", "F_JISSHITSU1", "F_SHIHARAI1", "F_JIJYO1", "F_JITEN1", "F_HYOJUN1", "F_TATE1",
                             "F_CHIIKI1", "F_KIJUNKAI1", "F_SHISANJISSHITSU1", "F_SHISANSHIHARAI1"})
        EXPECT_FALSE(page1.written(QLatin1String(name))) << name;
    const struct {
        const char* field;
        const char* text;
    } expected[] = {
        {"F_JIREI2_NO1", "賃-2"}, {"F_CHIIKI2", "/"},         {"F_SHISANJISSHITSU2", "2,684"},
        {"F_JIREI3_NO1", " 賃-3"}, {"F_CHIIKI3", "95.00"},    {"F_MAGUCHI", "12.5m×20.0m"},
        {"F_FUKUIN", "6.0"},       {"F_KIJUNKENPEI", "80"},   {"F_KAISO_UE_GEN", "10"},
        {"F_KOZO_GEN", "鉄骨鉄筋コンクリート造"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(page1.text(QLatin1String(e.field)), QString::fromUtf8(e.text)) << e.field;
    EXPECT_FALSE(page1.written(u"F_TOKUTEI"_s));
}

// Each repeat prints the text of the field it repeats, except the floor area on page 2, which
// has no decimals.
TEST_F(DirectIncomePage, RepeatsCarryTheTextOfTheirSource)
{
    fill({{u"F_SHIHARAI_8"_s, 3456789.0}, {u"F_HOSHO8"_s, 41481468.0}, {u"F_KENRI8"_s, 6913578.0},
          {u"F_NEN_SHIHARAI"_s, 41481468.0}, {u"F_SOU_SHUEKI"_s, 43000123.0}, {u"F_TOUSHI"_s, 237000000.0},
          {u"F_A"_s, 70.0}, {u"F_B"_s, 30.0}, {u"F_SOU_HIYOU"_s, 9876543.0}, {u"F_TATE_JUN_SHUEKI"_s, 14196300.0},
          {u"F_YUKAM2_8"_s, 1234.56}, {u"F_KENRI_RITSU"_s, 0.1295}, {u"F_ALPHA"_s, 0.9558}});
    const struct {
        const RecordingPage* page;
        const char* repeat;
        const RecordingPage* sourcePage;
        const char* source;
    } repeats[] = {
        {&page1, "F_SHIHARAI_8_R", &page1, "F_SHIHARAI_8"},     {&page1, "F_HOSHO8_R", &page1, "F_HOSHO8"},
        {&page1, "F_KENRI8_R", &page1, "F_KENRI8"},             {&page2, "F_SOU_SHUEKI_R1", &page1, "F_SOU_SHUEKI"},
        {&page2, "F_SOU_SHUEKI_R2", &page1, "F_SOU_SHUEKI"},    {&page2, "F_SOU_SHUEKI_R3", &page1, "F_SOU_SHUEKI"},
        {&page2, "F_NEN_SHIHARAI_R", &page1, "F_NEN_SHIHARAI"}, {&page2, "F_TOUSHI_R1", &page2, "F_TOUSHI"},
        {&page2, "F_TOUSHI_R2", &page2, "F_TOUSHI"},            {&page2, "F_TOUSHI_R3", &page2, "F_TOUSHI"},
        {&page2, "F_A_R", &page2, "F_A"},                       {&page2, "F_B_R", &page2, "F_B"},
        {&page2, "F_SOU_HIYOU_R", &page2, "F_SOU_HIYOU"},       {&page2, "F_TATE_JUN_SHUEKI_R", &page2, "F_TATE_JUN_SHUEKI"},
    };
    for (const auto& r : repeats) {
        EXPECT_FALSE(r.sourcePage->text(QLatin1String(r.source)).isEmpty()) << r.source;
        EXPECT_EQ(r.page->text(QLatin1String(r.repeat)), r.sourcePage->text(QLatin1String(r.source))) << r.repeat;
    }
    EXPECT_EQ(page1.text(u"F_YUKAM2_8"_s), u"1,234.56"_s);
    EXPECT_EQ(page2.text(u"F_YUKAM2_8_R"_s), u"1,235"_s);
    EXPECT_EQ(page1.text(u"F_KENRI_RITSU"_s), u"0.1295"_s);
    EXPECT_EQ(page2.text(u"F_ALPHA"_s), u"0.9558"_s);
    EXPECT_EQ(page2.text(u"F_TOUSHI"_s), u"237,000,000"_s);
    // Page 2 prints every field but the head and the vacancy rate, empty here.
    EXPECT_EQ(page2.writtenFields().size(), RptShuekiChoku::Contract2().fields.size() - 2);
}

// ⑬ 総収益 typed over its parts prints as typed, and the page's foot says it is typed and what the
// parts ⑨＋⑩＋⑪＋⑫ printed above it add to; a total equal to its parts says nothing. The direct
// page prints blank what was never typed (still 0) and says so, and 監理料率 with the one place its box holds.
TEST(DirectIncomePageNotes, ATypedTotalAndFiguresNeverTypedAreSaid)
{
    const Values parts{{u"F_NEN_SHIHARAI"_s, 12000000.0}, {u"F_HOSHO_UNYOEKI"_s, 838850.0}, {u"F_UNYOEKI"_s, 1000000.0},
                       {u"F_KANRI"_s, 3.0}};
    const struct {
        double total;
        bool typed;
    } cases[] = {{13000000, true}, {13838850, false}};
    for (const auto& c : cases) {
        const auto row = makeRow<ClsTTRShuekiChoku>(parts + Values{{u"F_SOU_SHUEKI"_s, c.total}});
        RecordingPage page1(RptShuekiChoku::Contract1()), page2(RptShuekiChoku::Contract2());
        ReportRun run;
        RptShuekiChoku::Fill1(run, page1, *row);
        const QStringList foot = run.TakePageNotes();
        EXPECT_EQ(page1.text(u"F_SOU_SHUEKI"_s), FormatNumber(c.total, u"#,##0"_s));
        const QString said = row->ColTitle(u"F_SOU_SHUEKI"_s) + u" 13,000,000 は計算式によらず入力した値です（計算式による値は 13,838,850）。"_s;
        EXPECT_EQ(foot.contains(said), c.typed) << foot.join(u'\n').toStdString();
        // never typed: 建築面積, 階層, 地積, 間口×奥行, 幅員 blank, said once
        for (const char* blank : {"F_CHIKUM2_GEN", "F_KAISO_UE_GEN", "F_KIJUNKENPEI", "F_CHISEKI", "F_MAGUCHI", "F_FUKUIN"})
            EXPECT_EQ(page1.text(QLatin1String(blank)), QString()) << blank;
        EXPECT_TRUE(foot.contains(u"空欄の値は、入力されていない（0 のままの）値です。"_s)) << foot.join(u'\n').toStdString();
        RptShuekiChoku::Fill2(run, page2, *row);
        EXPECT_EQ(page2.text(u"F_KANRI"_s), u"3.0"_s);
    }
}

// Results without a figure and negative prices ----------------------------------------------

// What the run's end box says (a box is expected, or none): "" when nothing.
QString notesOf(ReportRun& run, bool box = true)
{
    ScriptedMessages boxes;
    if (box)
        boxes.answer(MessageAnswer::Ok);
    run.TellNotes();
    return boxes.shown().isEmpty() ? QString() : boxes.shown().first().text;
}

// A page of the income and cost sheets: its rule table, contract and fill, the typed values that
// open every row and block, and one typed value with what it prints.
struct SheetPage {
    const char* rules;
    ReportContract contract;
    std::function<void(ReportRun&, RecordingPage&, const RecordBase&)> fill;
    std::function<std::unique_ptr<RecordBase>(const Values&)> make;
    Values typed;
    const char* typedField;
    const char* typedText;
};

QList<SheetPage> sheetPages()
{
    Values kan{{u"F_RIN_BATSUSHUNYU"_s, 10000.0}}, sekisan{{u"F_MIKOM_SARACHI"_s, 30000.0}}, choku{{u"F_KANRI"_s, 3.0}};
    for (int n = 1; n <= 4; ++n)
        kan << std::pair{field("F_TAKU{n}_JIREI_NO", n), Variant(u"R-%1"_s.arg(n))};
    for (int n = 1; n <= 3; ++n)
        sekisan << std::pair{field("F_TAKU{n}_JIREI_NO", n), Variant(u"K-%1"_s.arg(n))};
    Values choku1{{u"F_CHISEKI"_s, 300.0}};
    for (int n = 1; n <= 7; ++n)
        choku1 << std::pair{field("F_SHITA{n}", n), Variant(1)};
    for (int n = 1; n <= 3; ++n)
        choku1 << std::pair{field("F_JIREI{n}_NO1", n), Variant(u"C-%1"_s.arg(n))};
    const auto jyokyoRow = std::shared_ptr<ClsTTRJyokyo>(jyokyo(1, 1));
    return {
        {"ShuekiKan", RptShuekiKan::Contract(),
         [jyokyoRow](ReportRun& run, RecordingPage& page, const RecordBase& row) { RptShuekiKan::Fill(run, page, *jyokyoRow, row); },
         [](const Values& v) -> std::unique_ptr<RecordBase> { return makeRow<ClsTTRShuekiKan>(v); }, kan, "F_RIN_BATSUSHUNYU", "10,000"},
        {"Sekisan", RptSekisan::Contract(),
         [jyokyoRow](ReportRun& run, RecordingPage& page, const RecordBase& row) { RptSekisan::Fill(run, page, *jyokyoRow, row); },
         [](const Values& v) -> std::unique_ptr<RecordBase> { return makeRow<ClsTTRSekisan>(v); }, sekisan, "F_MIKOM_SARACHI", "30,000"},
        {"ShuekiChoku", RptShuekiChoku::Contract1(), &RptShuekiChoku::Fill1,
         [](const Values& v) -> std::unique_ptr<RecordBase> { return makeRow<ClsTTRShuekiChoku>(v); }, choku1, "F_CHISEKI", "300.00"},
        {"ShuekiChoku", RptShuekiChoku::Contract2(), &RptShuekiChoku::Fill2,
         [](const Values& v) -> std::unique_ptr<RecordBase> { return makeRow<ClsTTRShuekiChoku>(v); }, choku, "F_KANRI", "3.0"},
    };
}

// A price, or a computed expense, below 0 prints as computed and is named at the page's foot and
// in the run's box; one of 0 or above is not named.
TEST(IncomeAndCostPages, ANegativePriceIsNamed)
{
    const struct {
        int page; // of sheetPages()
        const char* price;
        double value;
        bool named;
        const char* opens = nullptr; // the result that opens the price's block, set to 1
    } cases[] = {
        {0, "F_RIN_SHUEKI", -482, true}, {0, "F_SHUEKI", -482, true},   {0, "F_NOU_SHUEKI", 1500, false},
        {1, "F_MIKOM_SEKISAN", -1, true}, {1, "F_MIKOM_ZOSEIGENKA", -500, true, "F_MIKOM_SEKISAN"}, {1, "F_SEKISAN", 12000, false}, {3, "F_TOCHI_SHUEKI", -10750779822, true},
        {3, "F_TOCHI_SHUEKIM2", 5, false}, {3, "F_SHUZEN", -50000, true},   {3, "F_SOU_HIYOU", -50000, true},
        {3, "F_SOU_HIYOU", 0, false},
    };
    const QList<SheetPage> pages = sheetPages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const SheetPage& sheet = pages[c.page];
        Values values = sheet.typed + Values{{QString::fromLatin1(c.price), c.value}};
        if (c.opens)
            values << std::pair{QString::fromLatin1(c.opens), Variant(1.0)};
        const auto row = sheet.make(values);
        RecordingPage page(sheet.contract);
        ReportRun run;
        sheet.fill(run, page, *row);
        EXPECT_EQ(page.text(QString::fromLatin1(c.price)), FormatNumber(c.value, u"#,##0"_s)); // printed as computed
        // the page's foot says it where it prints it
        const QString said = row->ColTitle(QString::fromLatin1(c.price)) + u" "_s + FormatNumber(c.value, u"#,##0"_s) + u" は負の値です。"_s;
        EXPECT_EQ(run.TakePageNotes().contains(said), c.named) << said.toStdString();
        const QString notes = notesOf(run, c.named);
        if (!c.named)
            continue;
        EXPECT_TRUE(notes.contains(u"次の価格・費用は負の値です。"_s)) << notes.toStdString();
        EXPECT_TRUE(notes.contains(row->ColTitle(QString::fromLatin1(c.price)) + u" "_s + FormatNumber(c.value, u"#,##0"_s)))
            << notes.toStdString();
    }
}

// Printed figures recompute ----------------------------------------------------------------------

// A figure as the page prints it: none for a blank field.
std::optional<double> printedFigure(const RecordingPage& page, const QString& field)
{
    bool ok = false;
    const double value = QString(page.text(field)).remove(u',').toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

double cut(double value, int places = 0)
{
    const double scale = std::pow(10.0, places);
    return std::trunc(value * scale + (value >= 0 ? 1e-9 : -1e-9)) / scale;
}

// What a result recomputes to from the operands its page prints: none where an operand it needs
// prints blank without being passed over, or a divisor prints 0.
using Recompute = std::function<std::optional<double>(const std::function<std::optional<double>(const char*)>& printed,
                                                      const std::function<bool(const char*)>& passedOver)>;

// v × c ÷ 100 for each correction printed; one passed over (blank, said at the foot) is not applied.
std::optional<double> throughCorrections(std::optional<double> v, std::initializer_list<const char*> corrections,
                                         const std::function<std::optional<double>(const char*)>& printed,
                                         const std::function<bool(const char*)>& passedOver)
{
    for (const char* c : corrections) {
        if (passedOver(c))
            continue;
        if (!v || !printed(c))
            return std::nullopt;
        v = *v * *printed(c) / 100;
    }
    return v;
}

std::optional<double> divided(std::optional<double> a, std::optional<double> b)
{
    return a && b && *b != 0 ? std::optional(*a / *b) : std::nullopt;
}

struct Recomputed {
    const char* result;
    Recompute recompute;
};

// The results of the indirect income page and how each recomputes, by hand from the sheet's formulas.
QList<Recomputed> indirectResults()
{
    return {
        {"F_TAKU1_JUNSHUEKI", [](auto p, auto) -> std::optional<double> {
             return p("F_TAKU1_SOUSHUEKI") && p("F_TAKU1_SOUHIYOU") ? std::optional(*p("F_TAKU1_SOUSHUEKI") - *p("F_TAKU1_SOUHIYOU")) : std::nullopt; }},
        {"F_TAKU1_TOCHI", [](auto p, auto) -> std::optional<double> {
             return p("F_TAKU1_JUNSHUEKI") && p("F_TAKU1_TATEMONO") ? std::optional(*p("F_TAKU1_JUNSHUEKI") - *p("F_TAKU1_TATEMONO")) : std::nullopt; }},
        {"F_TAKU1_SANTEI", [](auto p, auto passed) -> std::optional<double> {
             const auto x = divided(divided(p("F_TAKU1_TOCHI"), p("F_TAKU1_SHIKICHI")), p("F_TAKU1_RIMAWARI"));
             const auto v = throughCorrections(x ? std::optional(*x * 100) : x,
                                               {"F_TAKU1_JIJYO", "F_TAKU1_JITEN", "F_TAKU1_HYOJUN", "F_TAKU1_CHIIKI"}, p, passed);
             return v ? std::optional(cut(*v)) : v; }},
        {"F_NOU_JUNSHUNYU", [](auto p, auto) -> std::optional<double> {
             return p("F_NOU_SOSHUNYU") && p("F_NOU_KEIEIHI") ? std::optional(*p("F_NOU_SOSHUNYU") - *p("F_NOU_KEIEIHI")) : std::nullopt; }},
        {"F_NOU_SHUEKI", [](auto p, auto) -> std::optional<double> {
             const auto v = divided(p("F_NOU_JUNSHUNYU"), p("F_NOU_RIMAWARI"));
             return v ? std::optional(cut(*v * 100)) : v; }},
        {"F_RIN_SASHIHIKI", [](auto p, auto) -> std::optional<double> {
             return p("F_RIN_BATSUSHUNYU") && p("F_RIN_KANBATSU") && p("F_RIN_ZORIN")
                        ? std::optional(*p("F_RIN_BATSUSHUNYU") + *p("F_RIN_KANBATSU") - *p("F_RIN_ZORIN")) : std::nullopt; }},
        {"F_RIN_KANGEN", [](auto p, auto) -> std::optional<double> {
             return p("F_RIN_KANGEN_R") && p("F_RIN_KANGEN_U")
                        ? std::optional(cut(std::pow(1 + *p("F_RIN_KANGEN_R") / 100, *p("F_RIN_KANGEN_U")) - 1, 2)) : std::nullopt; }},
        {"F_RIN_SHUEKI", [](auto p, auto) -> std::optional<double> {
             const auto v = divided(p("F_RIN_SASHIHIKI"), p("F_RIN_KANGEN"));
             return v && p("F_RIN_SHIHON") ? std::optional(cut(*v - *p("F_RIN_SHIHON"))) : std::nullopt; }},
    };
}

// The results of the cost page and how each recomputes.
QList<Recomputed> costResults()
{
    return {
        {"F_TAKU1_SOCHI", [](auto p, auto passed) -> std::optional<double> {
             const auto v = throughCorrections(p("F_TAKU1_KAKAKU"), {"F_TAKU1_JIJYO", "F_TAKU1_JITEN", "F_TAKU1_HYOJUN", "F_TAKU1_CHIIKI"}, p, passed);
             return v ? std::optional(cut(*v)) : v; }},
        {"F_TAKU1_SANTEI", [](auto p, auto) -> std::optional<double> {
             return p("F_TAKU1_SOCHI") && p("F_TAKU1_ZOSEI") ? std::optional(*p("F_TAKU1_SOCHI") + *p("F_TAKU1_ZOSEI")) : std::nullopt; }},
        {"F_DAN_TOTAL", [](auto p, auto) -> std::optional<double> {
             return p("F_DAN_SOCHI") && p("F_DAN_ZOSEI") ? std::optional(*p("F_DAN_SOCHI") + *p("F_DAN_ZOSEI")) : std::nullopt; }},
        {"F_DAN_SEKISAN", [](auto p, auto) -> std::optional<double> {
             const auto v = divided(p("F_DAN_TOTAL"), p("F_DAN_YUKOUM2"));
             return v ? std::optional(cut(*v)) : v; }},
        {"F_MIKOM_TENKANSANTEI", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_SARACHI") && p("F_MIKOM_SOCHI") ? std::optional(cut(*p("F_MIKOM_SARACHI") * *p("F_MIKOM_SOCHI") / 100)) : std::nullopt; }},
        {"F_MIKOM_TOUKA", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_TOUKA_N") && p("F_MIKOM_TOUKA_C") ? std::optional(cut(1 + *p("F_MIKOM_TOUKA_N") * *p("F_MIKOM_TOUKA_C"), 2)) : std::nullopt; }},
        {"F_MIKOM_ZOSEISANTEI", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_ZOSEI") && p("F_MIKOM_TOUKA") ? std::optional(cut(*p("F_MIKOM_ZOSEI") * *p("F_MIKOM_TOUKA"))) : std::nullopt; }},
        {"F_MIKOM_FUTAISANTEI", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_SARACHI") && p("F_MIKOM_SOCHI") && p("F_MIKOM_FUTAI")
                        ? std::optional(cut(*p("F_MIKOM_SARACHI") * *p("F_MIKOM_SOCHI") / 100 * *p("F_MIKOM_FUTAI") / 100)) : std::nullopt; }},
        {"F_MIKOM_ZOSEIGENKA", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_TENKANSANTEI") && p("F_MIKOM_ZOSEISANTEI") && p("F_MIKOM_FUTAISANTEI")
                        ? std::optional(*p("F_MIKOM_TENKANSANTEI") - *p("F_MIKOM_ZOSEISANTEI") - *p("F_MIKOM_FUTAISANTEI")) : std::nullopt; }},
        {"F_MIKOM_ZENKA", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_ZENKA_ND") && p("F_MIKOM_TOUKA_C") ? std::optional(cut(1 + *p("F_MIKOM_ZENKA_ND") * *p("F_MIKOM_TOUKA_C"), 2)) : std::nullopt; }},
        {"F_MIKOM_JUKU", [](auto p, auto) -> std::optional<double> {
             return p("F_MIKOM_JUKU_R") && p("F_MIKOM_JUKU_M")
                        ? std::optional(cut(std::pow(1 + *p("F_MIKOM_JUKU_R") / 100, *p("F_MIKOM_JUKU_M")), 2)) : std::nullopt; }},
        {"F_MIKOM_SEKISAN", [](auto p, auto) -> std::optional<double> {
             const auto v = divided(divided(p("F_MIKOM_ZOSEIGENKA"), p("F_MIKOM_ZENKA")), p("F_MIKOM_JUKU"));
             return v ? std::optional(cut(*v)) : v; }},
    };
}

// Each result the indirect income and cost pages print recomputes, by hand, from the operands
// printed beside it at their printed places; a result with no such figure prints blank and the foot
// says why. Rows: every figure typed; a correction of 0 (passed over: blank, said at the foot); a
// divisor of 0; an operand no reader takes (stored as text by an older program); an operand
// outside what its quantity takes (c of 5, a correction of −5) — blank, and what rests on it blank.
TEST(IncomeAndCostPages, EveryPrintedResultRecomputesFromThePrintedOperands)
{
    const Values kanTyped{{u"F_TAKU1_JIREI_NO"_s, u"R-1"_s}, {u"F_TAKU1_SOUSHUEKI"_s, 13838850.0}, {u"F_TAKU1_SOUHIYOU"_s, 3459712.0},
                          {u"F_TAKU1_TATEMONO"_s, 4251000.0}, {u"F_TAKU1_SHIKICHI"_s, 123.45}, {u"F_TAKU1_RIMAWARI"_s, 5.5},
                          {u"F_TAKU1_JIJYO"_s, 100.0}, {u"F_TAKU1_JITEN"_s, 98.5}, {u"F_TAKU1_HYOJUN"_s, 102.0},
                          {u"F_TAKU1_CHIIKI"_s, 95.0}, {u"F_NOU_SOSHUNYU"_s, 52000.0}, {u"F_NOU_KEIEIHI"_s, 31000.0},
                          {u"F_NOU_RIMAWARI"_s, 4.25}, {u"F_RIN_BATSUSHUNYU"_s, 3200.0}, {u"F_RIN_KANBATSU"_s, 450.0},
                          {u"F_RIN_ZORIN"_s, 1200.0}, {u"F_RIN_KANGEN_R"_s, 3.5}, {u"F_RIN_KANGEN_U"_s, 40.0},
                          {u"F_RIN_SHIHON"_s, 120.0}};
    const Values costTyped{{u"F_TAKU1_JIREI_NO"_s, u"K-1"_s}, {u"F_TAKU1_KAKAKU"_s, 85000.0}, {u"F_TAKU1_JIJYO"_s, 100.0},
                           {u"F_TAKU1_JITEN"_s, 101.5}, {u"F_TAKU1_HYOJUN"_s, 98.0}, {u"F_TAKU1_CHIIKI"_s, 110.0},
                           {u"F_TAKU1_ZOSEI"_s, 12000.0}, {u"F_DAN_SOCHI"_s, 500000000.0}, {u"F_DAN_ZOSEI"_s, 350000000.0},
                           {u"F_DAN_YUKOUM2"_s, 10946.5}, {u"F_MIKOM_SARACHI"_s, 98000.0}, {u"F_MIKOM_SOCHI"_s, 65.0},
                           {u"F_MIKOM_ZOSEI"_s, 15000.0}, {u"F_MIKOM_TOUKA_N"_s, 2.5}, {u"F_MIKOM_TOUKA_C"_s, 0.05},
                           {u"F_MIKOM_FUTAI"_s, 8.0}, {u"F_MIKOM_ZENKA_ND"_s, 3.0}, {u"F_MIKOM_JUKU_R"_s, 2.0},
                           {u"F_MIKOM_JUKU_M"_s, 3.0}};
    enum Change { Typed, Stored, Text };
    const struct {
        const char* row;
        bool cost;
        Values changed;   // typed over the values above (the calculator recomputes), or stored as they stand
        Change how;
        QStringList blank; // the results that print blank
        const char* foot;  // what the page's foot says
    } rows[] = {
        {"every figure typed", false, {}, Typed, {}, ""},
        {"every figure typed", true, {}, Typed, {}, ""},
        {"a correction of 0", false, {{u"F_TAKU1_HYOJUN"_s, 0.0}}, Typed, {}, "0 のため補正を行っていない値（100 と同じ）："},
        {"a correction of 0", true, {{u"F_TAKU1_JITEN"_s, 0.0}}, Typed, {}, "0 のため補正を行っていない値（100 と同じ）："},
        {"a divisor of 0", false, {{u"F_TAKU1_SHIKICHI"_s, 0.0}}, Typed, {u"F_TAKU1_SANTEI"_s}, "空欄："},
        {"a divisor of 0", true, {{u"F_DAN_YUKOUM2"_s, 0.0}}, Typed, {u"F_DAN_SEKISAN"_s}, "空欄："},
        {"an operand no reader takes", false, {{u"F_TAKU1_SOUHIYOU"_s, u"abc"_s}}, Text,
         {u"F_TAKU1_JUNSHUEKI"_s, u"F_TAKU1_TOCHI"_s, u"F_TAKU1_SANTEI"_s}, "印刷していない値に基づくため印刷していません"},
        {"an operand no reader takes", true, {{u"F_MIKOM_ZOSEI"_s, u"1e999"_s}}, Text,
         {u"F_MIKOM_ZOSEISANTEI"_s, u"F_MIKOM_ZOSEIGENKA"_s, u"F_MIKOM_SEKISAN"_s}, "印刷していない値に基づくため印刷していません"},
        {"an operand outside its range", true, {{u"F_MIKOM_TOUKA_C"_s, 5.0}}, Stored,
         {u"F_MIKOM_TOUKA"_s, u"F_MIKOM_ZOSEISANTEI"_s, u"F_MIKOM_ZOSEIGENKA"_s, u"F_MIKOM_ZENKA"_s, u"F_MIKOM_SEKISAN"_s},
         "入力できる範囲の外のため印刷していません"},
        {"an operand outside its range", false, {{u"F_TAKU1_JIJYO"_s, -5.0}}, Stored, {u"F_TAKU1_SANTEI"_s},
         "入力できる範囲の外のため印刷していません"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.row) + (r.cost ? " (cost)" : " (indirect income)"));
        std::unique_ptr<CalcRecord> calc;
        if (r.cost)
            calc = std::make_unique<CalcSekisan>();
        else
            calc = std::make_unique<CalcShuekiKan>();
        calc->Record().Clear();
        for (const auto& [column, value] : (r.cost ? costTyped : kanTyped) + (r.how == Typed ? r.changed : Values{}))
            calc->Record().COLDATA(column, value);
        // the row as a card holds it: computed as typed, then what an older program stored over it
        std::unique_ptr<RecordBase> row;
        if (r.cost)
            row = std::make_unique<ClsTTRSekisan>();
        else
            row = std::make_unique<ClsTTRShuekiKan>();
        for (qint32 i = 1; i <= row->ItemCount(); ++i)
            row->COLDATA(i, RecordAccess::Value(calc->Record(), i));
        if (r.how != Typed)
            for (const auto& [column, value] : r.changed)
                row->COLDATA(column, value);
        RecordingPage page(r.cost ? RptSekisan::Contract() : RptShuekiKan::Contract());
        ReportRun run;
        if (r.cost)
            RptSekisan::Fill(run, page, *jyokyo(1, 1), *row);
        else
            RptShuekiKan::Fill(run, page, *jyokyo(1), *row);
        const QStringList foot = run.TakePageNotes();
        const auto printed = [&page](const char* field) { return printedFigure(page, QString::fromLatin1(field)); };
        // a correction printed blank that the foot names as passed over
        const auto passedOver = [&](const char* field) {
            const QString name = QString::fromLatin1(field);
            const QStringList line = foot.filter(u"0 のため補正を行っていない値（100 と同じ）："_s);
            return page.text(name).isEmpty() && !line.isEmpty() && line.first().contains(row->ColTitle(name));
        };
        int recomputed = 0;
        for (const Recomputed& result : r.cost ? costResults() : indirectResults()) {
            const QString field = QString::fromLatin1(result.result);
            SCOPED_TRACE(result.result);
            ASSERT_TRUE(page.written(field));
            const std::optional<double> shown = printedFigure(page, field);
            EXPECT_EQ(!shown, r.blank.contains(field)) << page.text(field).toStdString();
            if (!shown)
                continue;
            const std::optional<double> expected = result.recompute(printed, passedOver);
            ASSERT_TRUE(expected.has_value());
            EXPECT_DOUBLE_EQ(*shown, *expected);
            ++recomputed;
        }
        EXPECT_GT(recomputed, 0);
        EXPECT_TRUE(foot.join(u'\n').contains(QString::fromUtf8(r.foot))) << foot.join(u'\n').toStdString();
    }
}

// The builder on a card ------------------------------------------------------------------------

struct IncomeReports : ::testing::Test {
    TempDir program, card;
    const QString pdf = card.file(u"out.pdf"_s); // the file of the PDF jobs
    dao::DatabasePtr db;
    PreviewRecorder preview;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        db = CaseDb::createCard(card.path());
    }
    void TearDown() override
    {
        db->close();
        AppPaths::setProgramFolder(QString());
    }
    // Neighbourhood with the symbol n and the standard land 10 + n; its code.
    qint32 neighbourhood(int n) const
    {
        return CaseDb::addNeighbourhood(*db, n, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 10 + n}});
    }
    template <class Row>
    void store(qint32 jyokyoCode, Values values) const
    {
        values << std::pair{u"F_JYOKYO_CODE"_s, Variant(jyokyoCode)};
        auto row = makeRow<Row>(values);
        insertNewRow(*db, *row);
    }
    std::unique_ptr<ClsTTRJyokyo> read(qint32 code) const
    {
        auto row = std::make_unique<ClsTTRJyokyo>();
        EXPECT_TRUE(readRow(*db, *row, {{u"F_CODE"_s, code}}));
        return row;
    }
    // The text of each page of a PDF job the builder runs, and the boxes its end shows (the
    // answers given first, then the offer to open the file declined). The builder gets a handle of
    // its own: after a whole-report run it closes the databases it holds.
    template <typename F>
    QStringList printPdf(F&& member, const QList<MessageAnswer>& answers = {}, QList<MessageRequest>* shown = nullptr)
    {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBTerrion(dao::Database::open(card.file(u"Terrion.MDB"_s)));
        member(rpt);
        ScriptedMessages boxes;
        for (const MessageAnswer answer : answers)
            boxes.answer(answer);
        boxes.answer(MessageAnswer::No); // the offer to open the file
        EXPECT_TRUE(MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1));
        if (shown)
            *shown = boxes.shown();
        return pdfPages(pdf);
    }
};

TEST_F(IncomeReports, DirectIncomePrintsTwoPagesPerNeighbourhoodWithARow)
{
    const qint32 first = neighbourhood(1), without = neighbourhood(2), third = neighbourhood(3);
    store<ClsTTRShuekiChoku>(first, {{u"F_TOCHI_SHUEKI"_s, 111.0}});
    store<ClsTTRShuekiChoku>(third, {{u"F_TOCHI_SHUEKI"_s, 333.0}});
    {
        ClsRpt_CoRpt rpt;
        ReportRun& run = rpt.Context().Run();
        rpt.DBTerrion(db);
        rpt.Print14(*read(without), MduPrint::ePreview);
        EXPECT_EQ(run.PageCount(), 0);
        rpt.Print12(*read(first), MduPrint::ePreview); // no indirect income row either
        rpt.Print13(*read(first), MduPrint::ePreview);
        EXPECT_EQ(run.PageCount(), 0);
        rpt.PrintShuekiChokuAll(MduPrint::ePreview);
        EXPECT_EQ(run.PageCount(), 4);
        EXPECT_TRUE(rpt.DBOwnedByCaller());
        ASSERT_EQ(run.Job()->previewPages().size(), 4);
        for (const MduPrint::PreviewPage& page : run.Job()->previewPages())
            EXPECT_TRUE(page.page);
        MduPrint::EndPrintJob(run, MduPrint::ePreview, 1);
    }

    const QStringList pages = printPdf([](ClsRpt_CoRpt& rpt) { rpt.PrintShuekiChokuAll(MduPrint::ePdf); });
    ASSERT_EQ(pages.size(), 4);
    const char* const heads[] = {"標-11", "標-11", "標-13", "標-13"};
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(pages[p].contains(QString::fromUtf8(heads[p]))) << p;
    EXPECT_TRUE(pages[0].contains(u"（その１）"_s));
    EXPECT_TRUE(pages[1].contains(u"111"_s));
    EXPECT_TRUE(pages[3].contains(u"333"_s));
}

// A user's template that lost a field of the developed lot: the neighbourhood that prints that
// block fails. The report's loop passes it over and prints the others; the cost screen's member
// lets the error reach the screen.
TEST_F(IncomeReports, CostSheetsGoOnPastAFailingNeighbourhood)
{
    QList<qint32> codes;
    for (int n = 1; n <= 3; ++n) {
        codes << neighbourhood(n);
        store<ClsTTRSekisan>(codes.last(), {{u"F_DAN_SEKISAN"_s, n == 2 ? 45678.0 : 0.0}, {u"F_SEKISAN"_s, 1000.0 * n}});
    }
    const QString path = program.file(u"CorV8/Rpt_08-01_Sekisan.svg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray svg = file.readAll();
    file.close();
    ASSERT_TRUE(svg.contains("id=\"F_DAN_SOCHI\""));
    svg.replace("id=\"F_DAN_SOCHI\"", "id=\"F_OTHER\"");
    program.write(u"CorV8/Rpt_08-01_Sekisan.svg"_s, svg);

    QList<MessageRequest> shown;
    const QStringList pages = printPdf([](ClsRpt_CoRpt& rpt) { rpt.PrintSekisanAll(MduPrint::ePdf); },
                                       {MessageAnswer::Ok}, // the template that kept a page from printing
                                       &shown);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].text.endsWith(u"Rpt_08-01_Sekisan：項目がありません（F_DAN_SOCHI）"_s));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"標-11"_s));
    EXPECT_TRUE(pages[0].contains(u"1,000"_s));
    EXPECT_TRUE(pages[1].contains(u"標-13"_s));
    EXPECT_TRUE(pages[1].contains(u"3,000"_s));

    ClsRpt_CoRpt rpt;
    rpt.DBTerrion(db);
    EXPECT_NO_THROW(rpt.Print13(*read(codes[0]), MduPrint::ePreview));
    EXPECT_THROW(rpt.Print13(*read(codes[1]), MduPrint::ePreview), VbError);
    MduPrint::AbandonPrintJob(rpt.Context().Run());
}

// What the income and cost pages leave out is named at the end of the run, where they leave it
// out: a floor row with an entry but no floors (the total, which adds it once, printed as
// computed), a cost case with a price but no case number, and a price its recalculation could not
// compute (stored without a value), which prints blank. The rate c prints with its digits. Each
// line names the page and the region: the page's name when a screen prints it alone, its
// template when the whole-card members run without a step.
TEST_F(IncomeReports, RowsLeftOutAndPricesNotComputedAreNamed)
{
    const qint32 code = neighbourhood(1);
    store<ClsTTRShuekiChoku>(code, {{u"F_SHITA1"_s, 2},         {u"F_UE1"_s, 2},           {u"F_YUKAM2_1"_s, 50.0},
                                    {u"F_YUKAM2_3"_s, 100.0},   {u"F_SHIHARAI_3"_s, 5000.0}, {u"F_KUBUN4"_s, u"駐車"_s},
                                    {u"F_YUKAM2_4"_s, 30.0},    {u"F_YUKAM2_8"_s, 150.0},   {u"F_SHIHARAI_8"_s, 5000.0},
                                    {u"F_TOCHI_SHUEKI"_s, 1.0}});
    db->execute(u"UPDATE T_SHUEKICHOKU SET F_TOCHI_SHUEKI = NULL"_s);
    store<ClsTTRSekisan>(code, {{u"F_TAKU1_JIREI_NO"_s, u"K1"_s}, {u"F_TAKU1_KAKAKU"_s, 40000.0},
                                {u"F_TAKU2_KAKAKU"_s, 50000.0}, {u"F_MIKOM_SEKISAN"_s, 12345.0},
                                {u"F_MIKOM_TOUKA_N"_s, 2.0},   {u"F_MIKOM_TOUKA_C"_s, 0.05}, {u"F_MIKOM_TOUKA"_s, 1.1},
                                {u"F_SEKISAN"_s, 12345.0}});
    const auto row = read(code);
    const struct {
        const char* how;
        std::function<void(ClsRpt_CoRpt&)> print;
        QString choku1, choku2, cost; // the page and region each line names
    } cases[] = {
        {"whole-card members",
         [](ClsRpt_CoRpt& rpt) {
             rpt.PrintShuekiChokuAll(MduPrint::ePdf);
             rpt.PrintSekisanAll(MduPrint::ePdf);
         },
         u"Rpt_07-01_ShuekiChoku1 同一状況地域 I"_s, u"Rpt_07-01_ShuekiChoku2 同一状況地域 I"_s, u"Rpt_08-01_Sekisan 同一状況地域 I"_s},
        {"each page alone",
         [&row](ClsRpt_CoRpt& rpt) {
             rpt.Print14(*row, MduPrint::ePdf);
             rpt.Print13(*row, MduPrint::ePdf);
         },
         u"収益価格算出表(直接) 同一状況地域 I"_s, u"収益価格算出表(直接) 同一状況地域 I"_s, u"積算価格算出表 同一状況地域 I"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QList<MessageRequest> shown;
        const QStringList pages = printPdf(c.print, {MessageAnswer::Ok}, &shown); // what was left out or printed blank
        QStringList told;
        for (const auto& box : shown)
            told << box.text;
        const QString all = told.join(u"\n"_s);
        for (const QString& line : {c.choku1 + u"：総収益算出内訳3行目は下階・上階がないため印刷していません（計には1階分として含みます）"_s,
                                    c.choku1 + u"：総収益算出内訳4行目は下階・上階がないため印刷していません（計には含みません）"_s,
                                    c.cost + u"：事例2行目は事例地番号がないため印刷していません"_s,
                                    c.choku2 + u"：土地の収益価格（計算できません）"_s})
            EXPECT_EQ(all.count(line), 1) << line.toStdString() << "\n" << all.toStdString();
        EXPECT_FALSE(all.contains(u"2行目は下階"_s));
        EXPECT_FALSE(all.contains(u"事例1行目"_s));
        EXPECT_FALSE(all.contains(u"\n："_s)) << "a line without its page";
        ASSERT_EQ(pages.size(), 3);
        // Each page's foot says what it leaves out and why a cell is blank.
        for (const char* note : {"総収益算出内訳3行目は下階・上階がないため印刷していません（計には1階分として含みます）。",
                                 "総収益算出内訳4行目は下階・上階がないため印刷していません（計には含みません）。"})
            EXPECT_TRUE(pages[0].simplified().contains(QString::fromUtf8(note))) << note << "\n" << pages[0].toStdString();
        EXPECT_TRUE(pages[1].simplified().contains(u"空欄：土地の収益価格（計算できません）"_s)) << pages[1].toStdString();
        EXPECT_FALSE(pages[2].contains(u"空欄："_s)) << pages[2].toStdString();
        EXPECT_TRUE(pages[2].simplified().contains(u"事例2行目は事例地番号がないため印刷していません。"_s)) << pages[2].toStdString();
        EXPECT_TRUE(pages[2].contains(u"0.05"_s)) << pages[2].toStdString();
        EXPECT_FALSE(pages[2].contains(u"0.1 "_s));
    }
}

// The forest price and the prospective price the calculators cannot compute go to the database
// without a figure in the one save, and so do their adoptions; read back, the page prints the
// block they gate with the typed values as typed, those results blank and named.
TEST_F(IncomeReports, ResultsWithoutAFigureReachThePageThroughTheDatabase)
{
    const qint32 code = neighbourhood(1);
    CalcShuekiKan kan;
    kan.Clear();
    for (const auto& [column, value] : Values{{u"F_RIN_BATSUSHUNYU"_s, 10000}, {u"F_RIN_KANGEN_R"_s, 99.9}, {u"F_RIN_KANGEN_U"_s, 99.9},
                                               {u"F_SAIYO"_s, 2}})
        kan.COLDATA(column, value);
    kan.COLDATA(u"F_SHUEKI"_s, RecordAccess::Value(kan, u"F_RIN_SHUEKI"_s)); // the screen's adoption of the forest price
    ASSERT_TRUE(kan.WriteNeighbourhood(*db, code));
    CalcSekisan sekisan;
    sekisan.Clear();
    for (const auto& [column, value] : Values{{u"F_MIKOM_SARACHI"_s, 30000}, {u"F_MIKOM_SOCHI"_s, 65}, {u"F_MIKOM_JUKU_R"_s, 99.9},
                                               {u"F_MIKOM_JUKU_M"_s, 99.9}, {u"F_SAIYO"_s, 2}})
        sekisan.COLDATA(column, value);
    ASSERT_TRUE(sekisan.WriteNeighbourhood(*db, code));

    const struct {
        const char* table;
        std::function<void(ReportRun&, RecordingPage&, const RecordBase&)> fill;
        ReportContract contract;
        std::unique_ptr<RecordBase> row;
        QStringList blank;
        QList<std::pair<QString, QString>> typed;
    } cases[] = {
        {"T_SHUEKIKAN", [](ReportRun& run, RecordingPage& page, const RecordBase& row) { RptShuekiKan::Fill(run, page, *jyokyo(1), row); },
         RptShuekiKan::Contract(), std::make_unique<ClsTTRShuekiKan>(), {u"F_RIN_KANGEN"_s, u"F_RIN_SHUEKI"_s, u"F_SHUEKI"_s},
         {{u"F_RIN_BATSUSHUNYU"_s, u"10,000"_s}, {u"F_RIN_KANGEN_R"_s, u"99.9"_s}, {u"F_RIN_KANGEN_U"_s, u"99.9"_s}}},
        {"T_SEKISAN", [](ReportRun& run, RecordingPage& page, const RecordBase& row) { RptSekisan::Fill(run, page, *jyokyo(1), row); },
         RptSekisan::Contract(), std::make_unique<ClsTTRSekisan>(), {u"F_MIKOM_JUKU"_s, u"F_MIKOM_SEKISAN"_s, u"F_SEKISAN"_s},
         {{u"F_MIKOM_SARACHI"_s, u"30,000"_s}, {u"F_MIKOM_SOCHI"_s, u"65"_s}, {u"F_MIKOM_TENKANSANTEI"_s, u"19,500"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        for (const QString& column : c.blank) {
            EXPECT_TRUE(RecordAccess::Field(*(db->openSnapshot(u"SELECT %1 FROM %2"_s.arg(column, QLatin1String(c.table)))), column).isNull())
                << column.toStdString();
        }
        ASSERT_TRUE(readRow(*db, *c.row, {{u"F_JYOKYO_CODE"_s, code}}));
        RecordingPage page(c.contract);
        ReportRun run;
        c.fill(run, page, *c.row);
        for (const QString& column : c.blank) {
            EXPECT_TRUE(RecordAccess::Value(*(c.row), column).isNull()) << column.toStdString();
            EXPECT_TRUE(page.written(column)) << column.toStdString();
            EXPECT_EQ(page.text(column), QString()) << column.toStdString();
        }
        for (const auto& [column, text] : c.typed)
            EXPECT_EQ(page.text(column), text) << column.toStdString();
        // each says why: (1 + r ÷ 100) ^ u overflows, and what rests on it with it
        EXPECT_EQ(notesOf(run).count(u"（桁があふれるため計算できません）"_s), c.blank.size()) << notesOf(run).toStdString();
    }
}

// A figure the sheet's boxes and cells cannot show (in the money range, past the cells' digits) and
// one resting on a figure its calculator could not compute print blank, each named at the page's
// foot with its reason, as the screen names them; a figure that fits prints whole, also one
// computed from a figure too large to show.
TEST_F(IncomeReports, FiguresTooLargeForTheirCellsOrRestingOnNoneAreBlankAndNamed)
{
    const struct {
        const char* sheet;
        std::function<std::unique_ptr<CalcRecord>()> make;
        Values typed;
        std::function<void(ClsRpt_CoRpt&, const ClsTTRJyokyo&)> print;
        QStringList absent; // digits the page must not print
        QStringList printed;
        QStringList named;  // the page's foot: 空欄：label（reason）
    } cases[] = {
        {"ShuekiChoku", [] { return std::make_unique<CalcShuekiChoku>(); },
         {{u"F_SHITA1"_s, 1}, {u"F_YUKAM2_1"_s, 9999999.99}, {u"F_YUKOU1"_s, 85.0}, {u"F_SHIHARAIM2_1"_s, 99999999.0},
          {u"F_IJIKANRI_RITSU"_s, 3.0}},
         [](ClsRpt_CoRpt& rpt, const ClsTTRJyokyo& row) { rpt.Print14(row, MduPrint::ePdf); },
         {u"849,999,991,500,000"_s, u"305,999,996,940,000"_s, u"10,199,999,898,000,000"_s},
         {u"9,999,999.99"_s, u"99,999,999"_s},
         {u"空欄：月額支払賃料（円）：1行目（入力できる範囲の外のため印刷していません）"_s,
          u"空欄：月額支払賃料（円）：計（入力できる範囲の外のため印刷していません）"_s,
          u"空欄：⑨年額支払賃料（桁があふれるため計算できません）"_s}},
        {"ShuekiKan", [] { return std::make_unique<CalcShuekiKan>(); },
         {{u"F_TAKU1_JIREI_NO"_s, u"R1"_s}, {u"F_TAKU1_SOUSHUEKI"_s, 1000000000.0}, {u"F_TAKU1_SHIKICHI"_s, 1.0},
          {u"F_TAKU1_RIMAWARI"_s, 1.0}},
         [](ClsRpt_CoRpt& rpt, const ClsTTRJyokyo& row) { rpt.Print12(row, MduPrint::ePdf); },
         {u"100,000,000,000"_s}, {u"1,000,000,000"_s}, {u"（入力できる範囲の外のため印刷していません）"_s}},
        // a total past its range, and the price resting on it
        {"Sekisan", [] { return std::make_unique<CalcSekisan>(); },
         {{u"F_DAN_SOCHI"_s, 99999999999.0}, {u"F_DAN_ZOSEI"_s, 99999999999.0}, {u"F_DAN_YUKOUM2"_s, 1000000.0}},
         [](ClsRpt_CoRpt& rpt, const ClsTTRJyokyo& row) { rpt.Print13(row, MduPrint::ePdf); },
         {u"199,999,999,998"_s, u"199,999"_s}, {u"99,999,999,999"_s},
         {u"（入力できる範囲の外のため印刷していません）"_s, u"（印刷していない値に基づくため印刷していません）"_s}},
        // the adopted price past its box's range
        {"Sekisan", [] { return std::make_unique<CalcSekisan>(); },
         {{u"F_DAN_SOCHI"_s, 9999999999.0}, {u"F_DAN_ZOSEI"_s, 9999999999.0}, {u"F_DAN_YUKOUM2"_s, 0.1}, {u"F_SAIYO"_s, 1}},
         [](ClsRpt_CoRpt& rpt, const ClsTTRJyokyo& row) { rpt.Print13(row, MduPrint::ePdf); },
         {u"199,999,999,980"_s}, {u"9,999,999,999"_s}, {u"空欄：積算価格（入力できる範囲の外のため印刷していません）"_s}},
    };
    int symbol = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const qint32 code = neighbourhood(++symbol);
        auto calc = c.make();
        calc->Record().Clear();
        for (const auto& [column, value] : c.typed)
            calc->Record().COLDATA(column, value);
        ASSERT_TRUE(calc->WriteNeighbourhood(*db, code));
        const auto region = read(code);
        const QStringList pages = printPdf([&](ClsRpt_CoRpt& rpt) { c.print(rpt, *region); }, {MessageAnswer::Ok});
        ASSERT_FALSE(pages.isEmpty());
        if (const QString folder = qEnvironmentVariable("VALMORA_SHOTS"); !folder.isEmpty()) {
            const QString kept = folder + u"/TooLarge-%1.pdf"_s.arg(QLatin1String(c.sheet));
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
        const QString all = pages.join(u"\n"_s).simplified().remove(u' ');
        for (const QString& digits : c.absent)
            EXPECT_FALSE(all.contains(digits)) << digits.toStdString() << "\n" << all.toStdString();
        for (const QString& digits : c.printed)
            EXPECT_TRUE(all.contains(digits)) << digits.toStdString() << "\n" << all.toStdString();
        for (const QString& line : c.named)
            EXPECT_TRUE(all.contains(QString(line).remove(u' '))) << line.toStdString() << "\n" << all.toStdString();
    }
}

// A card filled as far as the sheets go, eight-digit prices and long names: every page prints
// what the rows hold. With VALMORA_SHOTS naming a folder the PDF is kept there.
// The line of a printed page that holds the text, as the page lays it out.
QString lineWith(const QString& page, const QString& text)
{
    for (const QString& line : page.split(u'\n'))
        if (line.contains(text))
            return line;
    return {};
}

// The incidental cost of prospective land prints the figures of all its terms, (h) as (a) and (b).
TEST_F(IncomeReports, TheCostPagePrintsEveryTermOfTheIncidentalCostAsItsFigure)
{
    store<ClsTTRSekisan>(neighbourhood(1), {{u"F_MIKOM_SARACHI"_s, 98765.0}, {u"F_MIKOM_SOCHI"_s, 65.0},
                                            {u"F_MIKOM_FUTAI"_s, 12.0}, {u"F_MIKOM_FUTAISANTEI"_s, 7704.0},
                                            {u"F_MIKOM_SEKISAN"_s, 23456.0}});
    const QStringList pages = printPdf([](ClsRpt_CoRpt& rpt) { rpt.PrintSekisanAll(MduPrint::ePdf); });
    ASSERT_EQ(pages.size(), 1);
    const QString line = lineWith(pages[0], u"付帯費用算定価格"_s);
    EXPECT_TRUE(QRegularExpression(u"98,765\\s*×\\s*65\\s*％×\\s*12\\s*％\\s+7,704"_s).match(line).hasMatch())
        << line.toStdString();
}

// An empty vacancy rate prints blank after its "１÷", as the page's other empty inputs do, not "1÷ 0".
TEST_F(IncomeReports, AnEmptyVacancyRatePrintsBlank)
{
    const struct {
        double rate;
        QString printed;
    } cases[] = {{0, QString()}, {20, u"20"_s}};
    for (int n = 1; n <= 2; ++n)
        store<ClsTTRShuekiChoku>(neighbourhood(n), {{u"F_SOU_SHUEKI"_s, 13770000.0}, {u"F_KUSHITSU_RITSU"_s, cases[n - 1].rate},
                                                    {u"F_KUSHITSU"_s, cases[n - 1].rate ? 688500.0 : 0.0},
                                                    {u"F_TOCHI_SHUEKI"_s, 111.0}});
    const QStringList pages = printPdf([](ClsRpt_CoRpt& rpt) { rpt.PrintShuekiChokuAll(MduPrint::ePdf); });
    ASSERT_EQ(pages.size(), 4);
    for (int n = 1; n <= 2; ++n) {
        const QString line = lineWith(pages[2 * n - 1], u"１÷"_s);
        const QRegularExpressionMatch after = QRegularExpression(u"１÷\\s*(\\S*)\\s*$"_s).match(line);
        ASSERT_TRUE(after.hasMatch()) << line.toStdString();
        EXPECT_EQ(after.captured(1), cases[n - 1].printed) << line.toStdString();
    }
}

TEST_F(IncomeReports, FixtureCardPrintsEveryIncomeAndCostPage)
{
    const qint32 code = CaseDb::addNeighbourhood(*db, 38, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 12345}});
    const QString longName = u"東京都千代田区霞が関一丁目三番地の二十五ほか四筆（公簿面積による）"_s;
    const QString reason = u"三手法の試算価格のうち、収益の実態を最もよく反映する"_s.repeated(6);
    Values kan{{u"F_SHUEKI"_s, 87654321.0}, {u"F_RIYU"_s, reason}, {u"F_NOU_SOSHUNYU"_s, 23456789.0},
               {u"F_NOU_RIMAWARI"_s, 12.34}, {u"F_NOU_SHUEKI"_s, 98765432.0}, {u"F_RIN_BATSUSHUNYU"_s, 34567890.0},
               {u"F_RIN_KANGEN_R"_s, 9.9}, {u"F_RIN_KANGEN"_s, 99.99}, {u"F_RIN_SHUEKI"_s, 87654321.0}};
    Values sekisan{{u"F_SEKISAN"_s, 76543210.0}, {u"F_RIYU"_s, reason}, {u"F_DAN_SOCHI"_s, 9876543210.0},
                   {u"F_DAN_YUKOUM2"_s, 99999999.99}, {u"F_DAN_SEKISAN"_s, 98765432.0}, {u"F_MIKOM_SARACHI"_s, 98765432.0},
                   {u"F_MIKOM_SOCHI"_s, 100.0}, {u"F_MIKOM_TOUKA_N"_s, 9999.9}, {u"F_MIKOM_TOUKA_C"_s, 0.9999},
                   {u"F_MIKOM_SEKISAN"_s, 87654321.0}};
    for (int n = 1; n <= 4; ++n) {
        for (const char* column : {"F_TAKU{n}_SOUSHUEKI", "F_TAKU{n}_SOUHIYOU", "F_TAKU{n}_JUNSHUEKI", "F_TAKU{n}_TATEMONO",
                                   "F_TAKU{n}_TOCHI", "F_TAKU{n}_SANTEI"})
            kan << std::pair{field(column, n), Variant(98765432.0)};
        kan << std::pair{field("F_TAKU{n}_JIREI_NO", n), Variant(u"賃貸事例第%1号"_s.arg(n))}
            << std::pair{field("F_TAKU{n}_SHIKICHI", n), Variant(99999.99)} << std::pair{field("F_TAKU{n}_JIJYO", n), Variant(100.0)};
        if (n <= 3)
            sekisan << std::pair{field("F_TAKU{n}_JIREI_NO", n), Variant(u"取引事例第%1号"_s.arg(n))}
                    << std::pair{field("F_TAKU{n}_SHOZAI", n), Variant(longName)}
                    << std::pair{field("F_TAKU{n}_KAKAKU", n), Variant(98765432.0)}
                    << std::pair{field("F_TAKU{n}_SEKISAN", n), Variant(98765432.0)};
    }
    Values choku{{u"F_YOUTO_NAME_GEN"_s, u"共同住宅（賃貸マンション・店舗併用）"_s}, {u"F_KOZO_GEN"_s, u"鉄骨鉄筋コンクリート造"_s},
                 {u"F_KAISO_UE_GEN"_s, 999.0}, {u"F_KAISO_SHITA_GEN"_s, 99.0}, {u"F_NOBEM2_GEN"_s, 99999999.99},
                 {u"F_CHISEKI"_s, 99999999.99}, {u"F_MAGUCHI"_s, 9999.9}, {u"F_OKUYUKI"_s, 9999.9},
                 {u"F_YOUTOCHIIKI"_s, u"第一種中高層住居専用地域"_s}, {u"F_SHIYO_RIYU"_s, reason},
                 {u"F_KIJUN_KAI"_s, 7}, {u"F_SHITA7"_s, 1}, {u"F_UE7"_s, 999}, {u"F_YUKAM2_7"_s, 99999.99},
                 {u"F_SHIHARAI_7"_s, 98765432.0}, {u"F_HOSHO7"_s, 9876543210.0}, {u"F_KENRI7"_s, 9876543210.0},
                 {u"F_SHIHARAI_8"_s, 98765432.0}, {u"F_HOSHO8"_s, 9876543210.0}, {u"F_KENRI8"_s, 9876543210.0},
                 {u"F_NEN_SHIHARAI"_s, 1185185184.0}, {u"F_SOU_SHUEKI"_s, 9876543210.0}, {u"F_SOU_SHUEKI_M2"_s, 98765432.0},
                 {u"F_JIREI1_NO1"_s, u"賃貸事例第１号"_s}, {u"F_JISSHITSU1"_s, 98765432.0}, {u"F_SHISANJISSHITSU1"_s, 98765432.0},
                 {u"F_TOUSHI"_s, 9876543210.0}, {u"F_TOUSHI_M2"_s, 98765432.0}, {u"F_KOUSO_TATE"_s, 98765432.0},
                 {u"F_KOUSO_TATE_RITSU1"_s, 100.0}, {u"F_KOUSO_TATE_RITSU2"_s, 99.99}, {u"F_SOU_HIYOU"_s, 98765432.0},
                 {u"F_JUNBI_KONKYO"_s, longName}, {u"F_TOCHI_SHUEKI"_s, 98765432100.0}, {u"F_TOCHI_SHUEKIM2"_s, 98765432.0}};
    store<ClsTTRShuekiKan>(code, kan);
    store<ClsTTRSekisan>(code, sekisan);
    store<ClsTTRShuekiChoku>(code, choku);
    const auto jyokyoRow = read(code);
    const QStringList pages = printPdf([&](ClsRpt_CoRpt& rpt) {
        rpt.Print12(*jyokyoRow, MduPrint::ePdf);
        rpt.Print13(*jyokyoRow, MduPrint::ePdf);
        rpt.Print14(*jyokyoRow, MduPrint::ePdf);
    });
    if (const QString folder = qEnvironmentVariable("VALMORA_SHOTS"); !folder.isEmpty()) {
        QFile::remove(folder + u"/IncomeAndCostPages.pdf"_s);
        QFile::copy(pdf, folder + u"/IncomeAndCostPages.pdf"_s);
    }
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(u"同一状況地域 XXXVIII"_s));
    EXPECT_TRUE(pages[0].contains(u"87,654,321"_s));
    EXPECT_EQ(pages[0].count(u"99,999.99"_s), 4); // every case's site area with its places
    EXPECT_FALSE(pages[0].contains(u"100,000"_s));
    EXPECT_TRUE(pages[0].contains(u"98,765,432"_s)); // case 4's price, whole as computed
    EXPECT_FALSE(pages[0].contains(u"98,765,432.00"_s));
    EXPECT_TRUE(pages[1].contains(u"標-12345"_s));
    EXPECT_TRUE(pages[1].contains(u"9,876,543,210"_s));
    EXPECT_TRUE(pages[1].contains(u"76,543,210"_s));
    EXPECT_TRUE(pages[2].contains(u"9,999.9m×9,999.9m"_s));
    EXPECT_TRUE(pages[2].contains(u"○"_s));
    EXPECT_TRUE(pages[3].contains(u"98,765,432,100"_s));
}

} // namespace
