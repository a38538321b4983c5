// The individual-factor sheets of the seven kinds after the residential one, as tables of cases
// against the recording page: templates by use, items that a use skips, mark lists, data formats,
// special rows, totals by page and the page-1 title labels.
#include "SurveyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Row = SurveyCase::Row;

// A row's first number names its entry, with 0 standing for every entry: entry 1 fills column 1
// and the compared lands follow from entry 2. A page pair has room for two lands, so 3 lands need
// a second pair, with A3 in column 2 and column 3 unwritten. Marks end in the column number, but
// differences and rates count the lands: entry 2 has its mark in _2 and its difference in _1. In
// the expected texts nullptr stands for a field not written, "" for one written blank.
TEST(SurveyKobetsuKinds, Villa)
{
    // A rank outside an item's word list costs only the mark: for 眺望の良否 entry 3's やや優る shows none,
    // yet its difference -1.0 prints in F_KAKUSA4_2. Data words must match exactly too, so 有 and
    // 可能 mark 上水道 while 有り does not. The slope is rounded to a whole number, 12.4 to 12, and is
    // left out for an entry classed 平坦地. Rates restart at 1 on page 2, so 環境条件 is F_TOTALKAKUSA1_1
    // there and not number 3 on page 1.
    RunSurveyCases({
        {.name = "two entries print both pages once, whatever the use", .chiiki = false, .kind = 2, .use = "別荘", .compared = 1,
         .templates = {"Rpt_06-05_KobetsuBessou1", "Rpt_06-05_KobetsuBessou2"},
         .texts = {{1, "F_FUGOU_2", "対象地  －  A1"}, {1, "F_FUGOU_3", nullptr}, {2, "F_FUGOU_2", "対象地  －  A1"}}},
        {.name = "four entries print a second pair with column 3 empty", .chiiki = false, .kind = 2, .use = "別荘地域", .compared = 3,
         .templates = {"Rpt_06-05_KobetsuBessou1", "Rpt_06-05_KobetsuBessou2", "Rpt_06-05_KobetsuBessou1", "Rpt_06-05_KobetsuBessou2"},
         .texts = {{3, "F_FUGOU_2", "対象地  －  A3"}, {3, "F_FUGOU_3", nullptr}, {4, "F_FUGOU_2", "対象地  －  A3"}}},
        {.name = "marks, data boxes and texts", .chiiki = false, .kind = 2, .use = "別荘地域", .compared = 2,
         .rows = {{1, kKankyo, "眺望の良否", "", "普通"}, {2, kKankyo, "眺望の良否", "", "優る", "-2.0"},
                  {3, kKankyo, "眺望の良否", "", "やや優る", "-1.0"},
                  {1, kKankyo, "上水道", "有", "普通"}, {2, kKankyo, "上水道", "可能", "普通"}, {3, kKankyo, "上水道", "有り", "普通"},
                  {1, kKankyo, "危険施設・処理施設への接近の程度", "無", "普通"},
                  {0, kKankyo, "危険施設・処理施設への接近の程度-有", "ごみ処理場"},
                  {1, kKakuchi, "傾斜の程度", "12.4", "普通"}, {1, kKakuchi, "傾斜の程度-平坦区分", "傾斜地"},
                  {2, kKakuchi, "傾斜の程度", "3", "普通"}, {2, kKakuchi, "傾斜の程度-平坦区分", "平坦地"},
                  {0, kKakuchi, "地積", "165.5", "普通"}, {3, kKakuchi, "地積-過大・過小区分", "過小"},
                  {1, kGyosei, "自然公園法等による規制の程度", "", "普通"}, {2, kGyosei, "自然公園法等による規制の程度", "", "強い"},
                  {3, kGyosei, "自然公園法等による規制の程度", "", "劣る"}},
         .texts = {{1, "F_KAKUSA4_1", "-2.0"}, {1, "F_KAKUSA4_2", "-1.0"}, {1, "F_DATA8_2_2", nullptr},
                   {2, "F_DATA2_2_1", "ごみ処理場"}, {2, "F_DATA2_2_2", "ごみ処理場"},
                   {2, "F_DATA5_3_1", "12"}, {2, "F_DATA5_3_2", nullptr}, {2, "F_DATA6_1_1", "165.50"}},
         .marks = {{1, "F_CIR4_", {"F_CIR4_3_1", "F_CIR4_2_2"}},
                   {1, "F_DATA8_", {"F_DATA8_1_1", "F_DATA8_2_2"}},
                   {2, "F_DATA2_", {"F_DATA2_3_1"}},
                   {2, "F_DATA5_", {"F_DATA5_1_1", "F_DATA5_2_2"}},
                   {2, "F_DATA6_", {"F_DATA6_3_3"}},
                   {2, "F_CIR9_", {"F_CIR9_2_1", "F_CIR9_3_2"}}}},
        {.name = "the rate of 環境条件 and the overall rate stand on page 2", .chiiki = false, .kind = 2, .use = "別荘地域", .compared = 2,
         .rows = {{2, kGairo, nullptr, "101.0"}, {2, kKotsu, nullptr, "102.0"}, {2, kKankyo, nullptr, "97.0"},
                  {2, kKakuchi, nullptr, "99.0"}, {2, nullptr, nullptr, "95.5"}},
         .texts = {{1, "F_TOTALKAKUSA1_1", "101.0"}, {1, "F_TOTALKAKUSA2_1", "102.0"}, {1, "F_TOTALKAKUSA3_1", nullptr},
                   {1, "F_TOTALKAKUSA_1", nullptr}, {2, "F_TOTALKAKUSA1_1", "97.0"}, {2, "F_TOTALKAKUSA2_1", "99.0"},
                   {2, "F_TOTALKAKUSA_1", "95.5"}, {2, "F_TOTALKAKUSA_2", ""}, {2, "F_TOTALKAKUSA_0", nullptr}}},
    });
}

// Page 1 and page 2 are chosen separately: 普通商業地域 shares its first page with 近隣商業地域 but its second
// with the two 高度 uses. A change to one template can therefore affect several uses.
TEST(SurveyKobetsuKinds, CommercialTemplatesByUse)
{
    // The use has to be one of the known names in full. The bare 商業地域 is part of each of them and
    // still selects no page, which guards against matching by substring.
    const struct {
        const char* use;
        QStringList templates;
    } uses[] = {
        {"高度商業地域", {"Rpt_06-09_KobetsuShogyoKoudo1", "Rpt_06-09_KobetsuShogyo2"}},
        {"準高度商業地域", {"Rpt_06-09_KobetsuShogyoKoudo1", "Rpt_06-09_KobetsuShogyo2"}},
        {"普通商業地域", {"Rpt_06-09_KobetsuShogyoFutsu1", "Rpt_06-09_KobetsuShogyo2"}},
        {"近隣商業地域", {"Rpt_06-09_KobetsuShogyoFutsu1", "Rpt_06-09_KobetsuShogyoKinrin2"}},
        {"郊外路線商業地域", {"Rpt_06-10_KobetsuShogyoKougai1", "Rpt_06-10_KobetsuShogyoKougai2"}},
        {"商業地域", {}}, // no template: neither page
    };
    // The page count is given beside the templates because an empty template list is also what a
    // case has when it does not state its templates, as many cases below do. For 商業地域 it is the
    // count of 0 that demands that nothing prints.
    for (const auto& u : uses)
        RunSurveyCase({.name = u.use, .chiiki = false, .kind = 3, .use = u.use, .compared = 1, .templates = u.templates,
                       .pageCount = int(u.templates.size())});
}

// The uses share item names but not field numbers, skipped items or grade lists. Feeding the same
// full set of rows to two uses shows both what each one prints and what it must leave alone, since
// every skipped item does have data to print.
TEST(SurveyKobetsuKinds, Commercial)
{
    // Every item of both pages ranked by every entry.
    const QList<Row> everything = {
        {0, kGairo, "舗装", "舗装", "普通", "0.5"}, {0, kGairo, "構造", "良", "普通"}, {0, kGairo, "勾配・カーブ", "緩", "普通"},
        {0, kKotsu, "中心商業施設への接近性", "1200", "普通"}, {0, kKotsu, "商業地域の中心への接近性", "300", "普通"},
        {0, kKotsu, "最寄駅への接近性", "800", "普通"}, {0, kKakuchi, "地積過大", "999", "普通"}, {0, kKakuchi, "地積", "320", "劣る"},
        {0, kKakuchi, "面大増価", "1.1", "普通", "0.5"}, {0, kKakuchi, "地積過小", "50", "普通"}, {0, kKakuchi, "無道路地", "無", "普通"},
        {0, kKakuchi, "袋地", "袋地"}, {0, kKakuchi, "崖地等", "崖"}, {0, kKakuchi, "その他", "無", "普通"},
        {2, kKakuchi, nullptr, "96.0"}};
    // On page 2 F_DATA7_1 is 地積過大 (999.00) for 近隣商業地域 but 地積 (320.00) for 郊外路線商業地域. The grade list
    // decides a mark's number: 劣る for 地盤 is step 5 on the 高度 uses and step 3 on the others, where
    // やや優る has no step. For 袋地 and 崖地等 a zero difference is left unwritten only if entry 1 has no
    // data: 袋地 drops 0.0 but keeps -3.0, while 崖地等, with 崖 in entry 1, prints its 0.0. Column 1
    // shows the bare frontage 12.5; column 2 adds the ratio, 0.90.
    RunSurveyCases({
        {.name = "近隣商業地域 prints 舗装 and no 面大増価", .chiiki = false, .kind = 3, .use = "近隣商業地域", .compared = 1, .rows = everything,
         .texts = {{1, "F_DATA3_1", "舗装"}, {1, "F_KAKUSA3_1", "0.5"}, {2, "F_DATA8_1", nullptr}, {2, "F_KAKUSA8_1", nullptr},
                   {2, "F_DATA7_1", "999.00"}, {2, "F_DATA9_1", "50.00"}, {2, "F_DATA15_1", "無"}, {2, "F_DATA16_1", "袋地"},
                   {2, "F_DATA17_1", "崖"}, {2, "F_DATA18_1", "無"}}},
        {.name = "郊外路線商業地域 prints its own items and 地積 as item 7", .chiiki = false, .kind = 3, .use = "郊外路線商業地域", .compared = 1,
         .rows = everything, .titles = {{kStation, "バス停"}},
         .texts = {{1, "F_DATA5_1", "良"}, {1, "F_DATA6_1", "緩"}, {1, "F_DATA7_1", "1200"}, {1, "F_DATA3_1", nullptr},
                   {1, "F_DATA8_1", nullptr}, {1, "F_DATA9_1_1", nullptr}, {1, "F_KAKUSA9_1", nullptr}, {1, "Label1100", nullptr},
                   {1, "Label53", nullptr}, {2, "F_DATA7_1", "320.00"}, {2, "F_DATA8_1", nullptr}, {2, "F_DATA9_1", nullptr},
                   {2, "F_DATA15_1", nullptr}, {2, "F_DATA16_1", nullptr}, {2, "F_DATA17_1", nullptr}, {2, "F_DATA18_1", nullptr},
                   {2, "F_TOTALKAKUSA1_1", "96.0"}},
         .marks = {{2, "F_CIR7_", {"F_CIR7_3_1", "F_CIR7_3_2"}}}},
        {.name = "地盤 やや優る: five marks on 高度商業地域", .chiiki = false, .kind = 3, .use = "高度商業地域", .compared = 1,
         .rows = {{0, kKankyo, "地盤", "", "やや優る"}, {0, kKankyo, "客足の流動性", "", "普通"}},
         .marks = {{1, "F_CIR12_", {"F_CIR12_2_1", "F_CIR12_2_2"}}, {1, "F_CIR10_", {"F_CIR10_3_1", "F_CIR10_3_2"}}}},
        {.name = "地盤 やや優る: no mark on 普通商業地域", .chiiki = false, .kind = 3, .use = "普通商業地域", .compared = 1,
         .rows = {{0, kKankyo, "地盤", "", "やや優る"}}, .marks = {{1, "F_CIR12_", {}}}},
        {.name = "地盤 劣る on 高度商業地域", .chiiki = false, .kind = 3, .use = "準高度商業地域", .compared = 1,
         .rows = {{0, kKankyo, "地盤", "", "劣る"}}, .marks = {{1, "F_CIR12_", {"F_CIR12_5_1", "F_CIR12_5_2"}}}},
        {.name = "地盤 劣る on 普通商業地域", .chiiki = false, .kind = 3, .use = "普通商業地域", .compared = 1,
         .rows = {{0, kKankyo, "地盤", "", "劣る"}}, .marks = {{1, "F_CIR12_", {"F_CIR12_3_1", "F_CIR12_3_2"}}}},
        {.name = "地盤 劣る and 客足 普通 on 郊外路線商業地域", .chiiki = false, .kind = 3, .use = "郊外路線商業地域", .compared = 1,
         .rows = {{0, kKankyo, "地盤", "", "劣る"}, {0, kKankyo, "客足の流動性", "", "普通"}},
         .marks = {{1, "F_CIR12_", {"F_CIR12_3_1", "F_CIR12_3_2"}}, {1, "F_CIR10_", {"F_CIR10_2_1", "F_CIR10_2_2"}}}},
        {.name = "frontage and depth alone in column 1, with ratios in the others", .chiiki = false, .kind = 3, .use = "普通商業地域",
         .compared = 1,
         .rows = {{1, kKakuchi, "間口狭小", "1.0", "普通"}, {2, kKakuchi, "間口狭小", "0.9", "やや劣る", "-2.0"}, {1, kKakuchi, "間口", "12.5"},
                  {2, kKakuchi, "間口", "8"}, {0, kKakuchi, "奥行短小", "1.0", "普通"}, {0, kKakuchi, "奥行", "20"}},
         .texts = {{2, "F_DATA1_1", "12.5"}, {2, "F_DATA1_1_1", nullptr}, {2, "F_DATA1_2_1", nullptr}, {2, "F_DATA1_1_2", "8.0"},
                   {2, "F_DATA1_2_2", "比率( 0.90 )倍"}, {2, "F_KAKUSA1_1", "-2.0"}, {2, "F_DATA3_1", "奥行( 20.0 )ｍ"},
                   {2, "F_DATA3_1_2", "奥行( 20.0 )ｍ"}, {2, "F_DATA3_2_2", "比率( 1.00 )倍"}},
         .marks = {{2, "F_CIR1_", {"F_CIR1_1_1", "F_CIR1_2_2"}}}},
        {.name = "袋地 and 崖地等 blank a 0 beside an entry 1 without data", .chiiki = false, .kind = 3, .use = "普通商業地域", .compared = 2,
         .rows = {{1, kKakuchi, "袋地", ""}, {2, kKakuchi, "袋地", "袋地", "", "0.0"}, {3, kKakuchi, "袋地", "袋地", "", "-3.0"},
                  {1, kKakuchi, "崖地等", "崖", "", "0.0"}, {2, kKakuchi, "崖地等", "崖", "", "0.0"}},
         .texts = {{2, "F_DATA16_1", ""}, {2, "F_DATA16_2", "袋地"}, {2, "F_KAKUSA16_1", nullptr}, {2, "F_KAKUSA16_2", "-3.0"},
                   {2, "F_DATA17_1", "崖"}, {2, "F_KAKUSA17_1", "0.0"}, {2, "F_KAKUSA17_2", ""}}},
        {.name = "面大増価 marks either side by degree", .chiiki = false, .kind = 3, .use = "高度商業地域", .compared = 2,
         .rows = {{1, kKakuchi, "面大増価", "1.1", "普通"}, {2, kKakuchi, "面大増価", "", "やや劣る"}, {3, kKakuchi, "面大増価", "", "極端に劣る"}},
         .marks = {{2, "F_CIR8_", {"F_CIR8_1_1", "F_CIR8_2_2", "F_CIR8_5_3"}}}},
        {.name = "the nearest-station title", .chiiki = false, .kind = 3, .use = "普通商業地域", .compared = 1,
         .titles = {{kStation, "バス停"}},
         .texts = {{1, "Label1100", "バス停への"}, {1, "Label53", ")まで"}, {1, "Label832", ")まで"}, {1, "Label840", ")まで"},
                   {2, "Label1100", nullptr}}},
        {.name = "without the title the labels stay", .chiiki = false, .kind = 3, .use = "普通商業地域", .compared = 1,
         .texts = {{1, "Label1100", nullptr}, {1, "Label53", nullptr}}},
        {.name = "page 2 numbers its rates from 1 and ends with the overall rate", .chiiki = false, .kind = 3, .use = "普通商業地域",
         .compared = 1,
         .rows = {{2, kGairo, nullptr, "102.0"}, {2, kKakuchi, nullptr, "99.0"}, {2, kGyosei, nullptr, "100.0"}, {2, kSonota, nullptr, "101.0"},
                  {2, nullptr, nullptr, "98.0"}},
         .texts = {{1, "F_TOTALKAKUSA1_1", "102.0"}, {1, "F_TOTALKAKUSA_1", nullptr}, {2, "F_TOTALKAKUSA1_1", "99.0"},
                   {2, "F_TOTALKAKUSA2_1", "100.0"}, {2, "F_TOTALKAKUSA3_1", "101.0"}, {2, "F_TOTALKAKUSA4_1", nullptr},
                   {2, "F_TOTALKAKUSA_1", "98.0"}}},
    });
}

// The two factory uses read the same rows through different item tables, so most expectations come
// in pairs: what one use prints, the other must leave unwritten. Sheets exist for these two uses
// alone; 工業地域 prints nothing, and neither does a region without a compared land.
TEST(SurveyKobetsuKinds, Industrial)
{
    // The rows are picked so that each one separates the two uses. 有 is a grade of 工業用水 for 大工場地域
    // only and 優る for 中小工場地域 only; entry 1 holds the first and entry 2 the second, so the same
    // item marks column 1 on one sheet and column 2 on the other. For 専用岸壁 the data 有 and the rank
    // 無 differ on purpose: they mark F_DATA7_1 and F_CIR7_4, which shows that neither is taken
    // from the other.
    const QList<Row> rows = {
        {0, kKotsu, "鉄道専用引込線", "有", "有"}, {0, kKotsu, "専用岸壁", "有", "無"}, {0, kKankyo, "造成の程度", "済", "普通"},
        {1, kKakuchi, "接面道路との関係-方路", "二方路", "二方路"}, {2, kKakuchi, "接面道路との関係-方路", "角地", "角地"},
        {1, kKankyo, "工業用水", "", "有"}, {2, kKankyo, "工業用水", "", "優る"}, {0, kKankyo, "地勢・地質・地盤等", "", "やや劣る"}};
    // 二方路 is printed shortened to 二 and marks step 3, while 角地 prints whole and marks nothing. A
    // building coverage of 0 counts as not entered and prints blank, where 60 prints as it stands.
    // A rank of two spaces in entry 1 is treated as empty: it withholds the data, marks and
    // differences of that item in every column, even though entry 2 is fully ranked. The
    // condition's rate 101.0 does not depend on its items and still prints.
    RunSurveyCases({
        {.name = "the region alone prints nothing", .chiiki = false, .kind = 4, .use = "大工場地域", .compared = 0, .pageCount = 0},
        {.name = "大工場地域", .chiiki = false, .kind = 4, .use = "大工場地域", .compared = 1, .rows = rows,
         .templates = {"Rpt_06-15_KobetsuKogyoDai1", "Rpt_06-15_KobetsuKogyoDai2"},
         .texts = {{1, "F_DATA6_1", "有"}, {1, "F_DATA13_1", nullptr}, {2, "F_DATA3_1", nullptr}},
         .marks = {{1, "F_CIR6_", {"F_CIR6_1_1", "F_CIR6_1_2"}}, {1, "F_CIR7_", {"F_CIR7_4_1", "F_CIR7_4_2"}},
                   {1, "F_DATA7_", {"F_DATA7_1_1", "F_DATA7_1_2"}}, {1, "F_CIR8_", {"F_CIR8_1_1"}},
                   {1, "F_CIR12_", {"F_CIR12_4_1", "F_CIR12_4_2"}}, {1, "F_CIR13_", {}}, {2, "F_CIR3_", {}}}},
        {.name = "中小工場地域", .chiiki = false, .kind = 4, .use = "中小工場地域", .compared = 1, .rows = rows,
         .templates = {"Rpt_06-15_KobetsuKogyoChu1", "Rpt_06-15_KobetsuKogyoChu2"},
         .texts = {{1, "F_DATA6_1", nullptr}, {1, "F_DATA13_1", "済"}, {2, "F_DATA3_1", "二"}, {2, "F_DATA3_2", "角地"}},
         .marks = {{1, "F_CIR6_", {}}, {1, "F_CIR7_", {}}, {1, "F_DATA7_", {}}, {1, "F_CIR8_", {"F_CIR8_1_2"}}, {1, "F_CIR12_", {}},
                   {2, "F_CIR3_", {"F_CIR3_3_1"}}}},
        {.name = "formats", .chiiki = false, .kind = 4, .use = "中小工場地域", .compared = 1,
         .rows = {{0, kGyosei, "用途地域等の地域・地区等", "工業地域", "普通"}, {1, kGyosei, "用途地域等の地域・地区等-建ぺい率", "0"},
                  {2, kGyosei, "用途地域等の地域・地区等-建ぺい率", "60"}, {0, kKakuchi, "地積", "1234.5", "普通"},
                  {1, kKakuchi, "地積-阻害区分", "無"}, {0, kGairo, "幅員", "8", "普通"}},
         .texts = {{2, "F_DATA4_1_1", "工業地域"}, {2, "F_DATA4_2_1", ""}, {2, "F_DATA4_2_2", "60"}, {2, "F_DATA1_3_1", "1234.50"},
                   {1, "F_DATA2_1", "8.0"}},
         .marks = {{2, "F_DATA1_", {"F_DATA1_2_1"}}, {2, "F_CIR1_", {"F_CIR1_1_1", "F_CIR1_1_2"}}}},
        {.name = "a blank entry-1 rank blanks the item and keeps the rate", .chiiki = false, .kind = 4, .use = "大工場地域", .compared = 1,
         .rows = {{1, kGairo, "系統及び連続性", "普", "  "}, {2, kGairo, "系統及び連続性", "良", "優る", "1.0"}, {2, kGairo, nullptr, "101.0"}},
         .texts = {{1, "F_DATA1_1", nullptr}, {1, "F_DATA1_2", nullptr}, {1, "F_KAKUSA1_1", nullptr}, {1, "F_TOTALKAKUSA1_1", "101.0"}},
         .marks = {{1, "F_CIR1_", {}}}},
        {.name = "another use prints nothing", .chiiki = false, .kind = 4, .use = "工業地域", .compared = 1, .pageCount = 0},
    });
}

// This kind has a single page per pair of lands, so 3 lands give two pages and page 2 already
// belongs to the second pair. Rates of all conditions and the overall rate share that page and
// need no restart of their numbers.
TEST(SurveyKobetsuKinds, Prospective)
{
    // Only the plain item name is held here. The rows for its class and frontage spell out the
    // whole name with its suffix, because a pointer cannot be joined to a string literal the way
    // two adjacent literals can.
    constexpr const char* road = "道路の位置・規模・系統等";
    // The class in each column picks one of two texts: 接面 prints 市道 and marks step 3, 非接面 prints
    // 幅員6m and marks step 4, and entry 3, which has no class, prints neither although it has both
    // texts. The 高圧線下地 rows need no rank. Their data 0 prints blank and counts as no data in entry
    // 1, so the difference 0.00 is dropped from F_KAKUSA3a_1 but -2.00 stays; with 30 in entry 1
    // the 0.00 of F_KAKUSA3_1 does print. The height 1500 gets a thousands separator, 1,500.0.
    RunSurveyCases({
        {.name = "one page per pair", .chiiki = false, .kind = 5, .use = "大中規模開発地域", .compared = 3,
         .templates = {"Rpt_06-19_KobetsuMikomDaichu1", "Rpt_06-19_KobetsuMikomDaichu1"},
         .texts = {{2, "F_FUGOU_2", "対象地  －  A3"}, {2, "F_FUGOU_3", nullptr}, {2, "F_CHIIKI", "同一状況地域 "}}},
        {.name = "three grades for 大中規模開発地域", .chiiki = false, .kind = 5, .use = "大中規模開発地域", .compared = 1,
         .rows = {{0, kKakuchi, road, "", "やや優る", "1.0"}}, .texts = {{1, "F_KAKUSA1_1", "1.0"}}, .marks = {{1, "F_CIR1_", {}}}},
        {.name = "five grades for 小規模開発地域", .chiiki = false, .kind = 5, .use = "小規模開発地域", .compared = 1,
         .rows = {{0, kKakuchi, road, "", "やや優る"}}, .templates = {"Rpt_06-19_KobetsuMikomSho1"},
         .marks = {{1, "F_CIR1_", {"F_CIR1_2_1", "F_CIR1_2_2"}}}},
        {.name = "the road class chooses what prints", .chiiki = false, .kind = 5, .use = "大中規模開発地域", .compared = 2,
         .rows = {{0, kKakuchi, road, "幅員6m", "普通"}, {0, kKakuchi, "道路の位置・規模・系統等-接面のとき", "市道"},
                  {1, kKakuchi, "道路の位置・規模・系統等-区分", "接面"}, {2, kKakuchi, "道路の位置・規模・系統等-区分", "非接面"}},
         .texts = {{1, "F_DATA1_1_1", "市道"}, {1, "F_DATA1_2_1", nullptr}, {1, "F_DATA1_2_2", "幅員6m"}, {1, "F_DATA1_1_2", nullptr},
                   {1, "F_DATA1_1_3", nullptr}, {1, "F_DATA1_2_3", nullptr}},
         .marks = {{1, "F_DATA1_", {"F_DATA1_3_1", "F_DATA1_4_2"}}}},
        {.name = "the high-voltage rows print without a rank", .chiiki = false, .kind = 5, .use = "小規模開発地域", .compared = 2,
         .rows = {{1, kKakuchi, "高圧線下地-電圧", "0"}, {2, kKakuchi, "高圧線下地-電圧", "66kV"}, {1, kKakuchi, "高圧線下地", "0"},
                  {2, kKakuchi, "高圧線下地", "0.8", "", "0.00"}, {3, kKakuchi, "高圧線下地", "", "", "-2.00"},
                  {1, kKakuchi, "高圧線下地-総面積に対し", "30"}, {2, kKakuchi, "高圧線下地-総面積に対し", "", "", "0.00"}},
         .texts = {{1, "F_DATA3_1_1", ""}, {1, "F_DATA3_1_2", "66kV"}, {1, "F_DATA3_2_1", ""}, {1, "F_DATA3_2_2", "0.8"},
                   {1, "F_KAKUSA3a_1", nullptr}, {1, "F_KAKUSA3a_2", "-2.00"}, {1, "F_DATA3_3_1", "30"}, {1, "F_DATA3_3_2", ""},
                   {1, "F_KAKUSA3_1", "0.00"}, {1, "F_KAKUSA3_2", ""}}},
        {.name = "formats, a blank item and its rate", .chiiki = false, .kind = 5, .use = "小規模開発地域", .compared = 1,
         .rows = {{0, kSonota, "地盤の高低等", "1500", "普通"}, {0, kGyosei, "用途地域等の地域・地区等", "市街化調整区域", "普通"},
                  {0, kGyosei, "用途地域等の地域・地区等-建ぺい率", "0"}, {1, kSonota, "その他", "x", ""},
                  {2, kSonota, "その他", "y", "優る", "1.0"}, {2, kSonota, nullptr, "103.0"}, {2, nullptr, nullptr, "99.0"}},
         .texts = {{1, "F_DATA5_1", "1,500.0"}, {1, "F_DATA4_2_1", ""}, {1, "F_DATA6_1", nullptr}, {1, "F_KAKUSA6_1", nullptr},
                   {1, "F_TOTALKAKUSA3_1", "103.0"}, {1, "F_TOTALKAKUSA_1", "99.0"}}},
        {.name = "another use prints nothing", .chiiki = false, .kind = 5, .use = "宅地見込地地域", .compared = 1, .pageCount = 0},
    });
}

// The use does not matter for this kind: both names tried here lead to the same two templates.
// Title overrides touch page 1 only, and without a title the labels are not written at all, so the
// template's own wording shows.
TEST(SurveyKobetsuKinds, Forest)
{
    // Orientation is stored under one item name per tree species, and the species found becomes
    // printed text. Entry 2 has rows for both マツ and スギ; マツ is the one used, so 9.9 must not
    // appear. 広葉樹 prints its data and difference with a blank species name. 西 and 南 share step 3.
    // If entry 1 has no orientation row, the other entries print none either. A distance that is
    // empty stays blank, but an entered 0 prints 0.0, unlike the coverage ratios above. 自然 items
    // stand on page 1 while their rate opens page 2.
    RunSurveyCases({
        {.name = "two pages per pair, any use", .chiiki = false, .kind = 6, .use = "用材林地域", .compared = 3,
         .templates = {"Rpt_06-23_KobetsuRinchi1", "Rpt_06-23_KobetsuRinchi2", "Rpt_06-23_KobetsuRinchi1", "Rpt_06-23_KobetsuRinchi2"}},
        {.name = "the nearest-station title on page 1", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1,
         .titles = {{kStation, "バス停"}},
         .texts = {{1, "Label1253", "バス停への"}, {1, "Label53", ")まで"}, {1, "Label1123", ")まで"}, {1, "Label1162", ")まで"},
                   {2, "Label1253", nullptr}}},
        {.name = "no title", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1, .texts = {{1, "Label1253", nullptr}}},
        {.name = "snow marks its data", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{1, kShizen, "積雪", "無", "普通"}, {2, kShizen, "積雪", "やや多い", "普通"}},
         .texts = {{1, "F_DATA6_1", nullptr}, {1, "F_DATA6_2", nullptr}}, .marks = {{1, "F_DATA6_", {"F_DATA6_4_1"}}}},
        {.name = "orientation by tree species", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 2,
         .rows = {{1, kShizen, "方位-ヒノキ", "北向き", "西"}, {2, kShizen, "方位-マツ", "南向き", "南", "-1.0"},
                  {2, kShizen, "方位-スギ", "東向き", "", "9.9"}, {3, kShizen, "方位-広葉樹", "東向き", "", "-3.0"}},
         .texts = {{1, "F_DATA9_1_1", "ヒノキ"}, {1, "F_DATA9_2_1", "北向き"}, {1, "F_DATA9_1_2", "マツ"}, {1, "F_DATA9_2_2", "南向き"},
                   {1, "F_KAKUSA9_1", "-1.0"}, {1, "F_DATA9_1_3", ""}, {1, "F_DATA9_2_3", "東向き"}, {1, "F_KAKUSA9_2", "-3.0"}},
         .marks = {{1, "F_CIR9_", {"F_CIR9_3_1", "F_CIR9_3_2"}}}},
        {.name = "no orientation without entry 1's", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{2, kShizen, "方位-スギ", "北向き", "北", "1.0"}},
         .texts = {{1, "F_DATA9_1_2", nullptr}, {1, "F_KAKUSA9_1", nullptr}}, .marks = {{1, "F_CIR9_", {}}}},
        {.name = "distances and rates by page", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{0, kKotsu, "搬出地点までの距離", "2.5", "普通"}, {0, kKotsu, "最寄駅への接近性", "12", "普通"},
                  {0, kKotsu, "最寄駅への接近性-場所", "山中"}, {2, kKotsu, nullptr, "101.0"}, {2, kShizen, nullptr, "98.0"}},
         .texts = {{1, "F_DATA4_2_1", "2.50"}, {1, "F_DATA1_2_1", "12.0"}, {1, "F_DATA1_1_2", "山中"}, {1, "F_TOTALKAKUSA1_1", "101.0"},
                   {1, "F_TOTALKAKUSA2_1", nullptr}, {2, "F_TOTALKAKUSA1_1", "98.0"}}},
        {.name = "distances not entered print blank", .chiiki = false, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{1, kKotsu, "最寄駅への接近性", "", "普通"}, {2, kKotsu, "最寄駅への接近性", "0", "普通"},
                  {1, kKotsu, "搬出地点までの距離", "", "普通"}},
         .texts = {{1, "F_DATA1_2_1", ""}, {1, "F_DATA1_2_2", "0.0"}, {1, "F_DATA4_2_1", ""}}},
    });
}

// 田地地域 and 水田 both print, which shows that the kind alone selects the sheets. Most of the cases
// check items whose data, mark and difference come from different rows or follow different rules.
TEST(SurveyKobetsuKinds, Paddy)
{
    // やや優る is no step of the list for 礫の多少, so its difference prints without a mark; やや劣る is step
    // 2 for 価格水準が中位の地域, whose list runs downwards from 普通. 保水の良否 rounds 7.46 to 7.5 and leaves
    // empty data blank. For 形状 both shapes print as text but only 長方形 also has a mark. 高圧線下地減価 has
    // no rank in entry 1 and prints all the same, so the rule that an empty rank blanks an item
    // does not hold for it.
    RunSurveyCases({
        {.name = "two entries", .chiiki = false, .kind = 7, .use = "田地地域", .compared = 1,
         .templates = {"Rpt_06-27_KobetsuTachi1", "Rpt_06-27_KobetsuTachi2"}, .texts = {{1, "F_FUGOU_3", nullptr}}},
        {.name = "four entries", .chiiki = false, .kind = 7, .use = "水田", .compared = 3, .pageCount = 4},
        {.name = "items of page 1", .chiiki = false, .kind = 7, .use = "田地地域", .compared = 1,
         .rows = {{0, kShizen, "礫の多少", "多い", "やや優る", "-1.0"}, {1, kShizen, "保水の良否", "", "普通"},
                  {2, kShizen, "保水の良否", "7.46", "普通"}, {0, kShizen, "水害の危険性", "河川", "普通"},
                  {1, kShizen, "水害の危険性-区分", "有"}},
         .texts = {{1, "F_DATA6_1", "多い"}, {1, "F_KAKUSA6_1", "-1.0"}, {1, "F_DATA5_1", ""}, {1, "F_DATA5_2", "7.5"},
                   {1, "F_DATA9_2_1", "河川"}},
         .marks = {{1, "F_CIR6_", {}}, {1, "F_DATA9_", {"F_DATA9_1_1"}}}},
        {.name = "items of page 2 out of row order", .chiiki = false, .kind = 7, .use = "田地地域", .compared = 1,
         .rows = {{0, kKakuchi, "地積", "12.5", "普通"}, {1, kKakuchi, "形状", "台形", "普通"}, {2, kKakuchi, "形状", "長方形", "普通"},
                  {0, kKakuchi, "高圧線下地減価", "-5%", "", "-5.0"}, {0, kKakuchi, "価格水準が中位の地域", "中", "やや劣る", "-2.0"},
                  {2, kKakuchi, nullptr, "95.0"}},
         .texts = {{2, "F_DATA1_1", "12.50"}, {2, "F_DATA2_1", "台形"}, {2, "F_DATA2_2", "長方形"}, {2, "F_DATA4_1", "-5%"},
                   {2, "F_KAKUSA4_1", "-5.0"}, {2, "F_DATA12_1", "中"}, {2, "F_KAKUSA12_1", "-2.0"}, {2, "F_TOTALKAKUSA1_1", "95.0"}},
         .marks = {{2, "F_DATA2_", {"F_DATA2_1_2"}}, {2, "F_CIR12_", {"F_CIR12_2_1", "F_CIR12_2_2"}}, {2, "F_CIR4_", {}}}},
    });
}

// Five entries are one base and four lands, which fill both pairs completely: A4 lands in column 3
// of the third page. This is the full counterpart to the sheets above that leave the last column
// empty.
TEST(SurveyKobetsuKinds, Upland)
{
    // An empty 傾斜の角度 prints 0 and not a blank, the opposite of the empty distances on the forest
    // sheets. Direction and 構造 have rows of their own without a rank and print beside the ranked
    // angle and 幅員. 地積 belongs to 画地条件 and prints on page 1, yet the rate of that condition stands
    // on page 2 as number 3, with 行政的条件 as number 1 there; the number in the field therefore
    // follows the sheet's layout and not the order in which items appear.
    RunSurveyCases({
        {.name = "five entries print four pages", .chiiki = false, .kind = 8, .use = "畑地地域", .compared = 4,
         .templates = {"Rpt_06-31_KobetsuHatakechi1", "Rpt_06-31_KobetsuHatakechi2", "Rpt_06-31_KobetsuHatakechi1",
                       "Rpt_06-31_KobetsuHatakechi2"},
         .texts = {{3, "F_FUGOU_3", "対象地  －  A4"}}},
        {.name = "three grades and downward grades", .chiiki = false, .kind = 8, .use = "畑地地域", .compared = 1,
         .rows = {{0, kShizen, "排水の良否", "", "やや劣る", "-1.0"}, {0, kKakuchi, "価格水準が低い地域", "", "やや劣る"}},
         .texts = {{1, "F_KAKUSA7_1", "-1.0"}}, .marks = {{1, "F_CIR7_", {}}, {2, "F_CIR4_", {"F_CIR4_2_1", "F_CIR4_2_2"}}}},
        {.name = "data of page 1", .chiiki = false, .kind = 8, .use = "畑地地域", .compared = 1,
         .rows = {{0, kKakuchi, "傾斜の角度", "", "普通"}, {0, kKakuchi, "傾斜の方向", "南"}, {0, kKakuchi, "地積", "12.5", "普通"},
                  {0, kKotsu, "幅員", "4.0", "普通"}, {0, kKotsu, "構造", "砂利"}},
         .texts = {{1, "F_DATA10_1_1", "0"}, {1, "F_DATA10_2_1", "南"}, {1, "F_DATA9_1", "12.50"}, {1, "F_DATA2_1_1", "砂利"},
                   {1, "F_DATA2_2_1", "4.0"}}},
        {.name = "the rate of 画地条件 on page 2 only", .chiiki = false, .kind = 8, .use = "畑地地域", .compared = 1,
         .rows = {{0, kKakuchi, "地積", "100", "普通"}, {2, kKakuchi, nullptr, "97.0"}, {2, kGyosei, nullptr, "100.0"}},
         .texts = {{1, "F_TOTALKAKUSA3_1", nullptr}, {2, "F_TOTALKAKUSA3_1", "97.0"}, {2, "F_TOTALKAKUSA1_1", "100.0"}}},
    });
}

} // namespace
