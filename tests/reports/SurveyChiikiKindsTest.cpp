// The area-factor sheets of the seven kinds after the residential one, as tables of cases against
// the recording page: templates by use, items of a use group, mark lists, the marks of the
// similar regions in the neighbourhood's column, the price-level variant, formats, totals and the
// page-1 title labels.
#include "SurveyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Row = SurveyCase::Row;

// In the field names the last number is the column: _4 holds the neighbourhood, which is entry 1,
// and _1 to _3 hold the similar regions, entries 2 to 4. The neighbourhood is the base of the
// comparison, so its own rate is not printed: the first case gives it 1.0 on 幅員 and still expects
// F_KAKUSA1_4 unwritten.
TEST(SurveyChiikiKinds, Villa)
{
    // Field numbers start again on each page, so a text or mark means nothing without its page:
    // F_TOTALKAKUSA1_1 is 101.0 for 街路 on page 1, 97.0 on page 2 and 100.0 on page 3, and the
    // overall 99.0 stands on page 3 alone. For the hazardous facility a column gets two marks, one
    // for 有 or 無 and one for the rank. The initializers must keep the order in which SurveyCase
    // declares its members, or the table does not compile.
    RunSurveyCases({
        {.name = "the neighbourhood alone", .chiiki = true, .kind = 2, .use = "別荘地域", .compared = 0,
         .rows = {{0, kGairo, "幅員", "4", "普通", "1.0"}},
         .templates = {"Rpt_06-07_ChiikiBessou1", "Rpt_06-07_ChiikiBessou2", "Rpt_06-07_ChiikiBessou3"},
         .texts = {{1, "F_DATA1_1_4", "4.0"}, {1, "F_KAKUSA1_4", nullptr}, {1, "F_KAKUSA1_1", nullptr}, {1, "F_TOTALKAKUSA1_1", nullptr}},
         .marks = {{1, "F_CIR1_", {"F_CIR1_2_4"}}}},
        {.name = "formats", .chiiki = true, .kind = 2, .use = "別荘地域", .compared = 1,
         .rows = {{0, kGairo, "幅員", "4", "普通"}, {0, kGairo, "舗装", "簡易舗装"}, {0, kKankyo, "各画地の面積・配置の状態", "1250.5", "普通"},
                  {0, kKankyo, "傾斜等の地勢の状態", "7.6", "普通"}},
         .texts = {{1, "F_DATA1_1_1", "4.0"}, {1, "F_DATA1_2_1", "簡易舗装"}, {2, "F_DATA2_1", "1,250.50"}, {1, "F_DATA9_1", "8"}}},
        {.name = "marks", .chiiki = true, .kind = 2, .use = "別荘地域", .compared = 1,
         .rows = {{1, kKankyo, "地域の名声・知名度等", "", "優る"}, {2, kKankyo, "地域の名声・知名度等", "", "やや優る"},
                  {1, kKankyo, "温泉Ｂ", "", "無"}, {2, kKankyo, "温泉Ｂ", "", "普通"},
                  {1, kKankyo, "危険処理施設への接近の程度", "有", "劣る"}, {2, kKankyo, "危険処理施設への接近の程度", "無", "普通"},
                  {0, kKankyo, "危険処理施設への接近の程度-有", "工場"}, {0, kGyosei, "公法上規制の程度", "", "強い"}},
         .texts = {{2, "F_DATA8_4", "工場"}, {2, "F_DATA8_1", "工場"}},
         .marks = {{2, "F_CIR1_", {"F_CIR1_3_4"}}, {2, "F_CIR7_", {"F_CIR7_2_4"}},
                   {2, "F_CIR8_", {"F_CIR8_1_4", "F_CIR8_5_4", "F_CIR8_2_1", "F_CIR8_4_1"}}, {3, "F_CIR1_", {"F_CIR1_3_4", "F_CIR1_3_1"}}}},
        {.name = "totals by page", .chiiki = true, .kind = 2, .use = "別荘地域", .compared = 1,
         .rows = {{2, kGairo, nullptr, "101.0"}, {2, kKotsu, nullptr, "102.0"}, {2, kKankyo, nullptr, "97.0"}, {2, kGyosei, nullptr, "100.0"},
                  {2, kSonota, nullptr, "98.0"}, {2, nullptr, nullptr, "99.0"}},
         .texts = {{1, "F_TOTALKAKUSA1_1", "101.0"}, {1, "F_TOTALKAKUSA2_1", "102.0"}, {1, "F_TOTALKAKUSA3_1", nullptr},
                   {1, "F_TOTALKAKUSA_1", nullptr}, {2, "F_TOTALKAKUSA1_1", "97.0"}, {2, "F_TOTALKAKUSA_1", nullptr},
                   {3, "F_TOTALKAKUSA1_1", "100.0"}, {3, "F_TOTALKAKUSA2_1", "98.0"}, {3, "F_TOTALKAKUSA_1", "99.0"},
                   {3, "F_TOTALKAKUSA_4", nullptr}}},
    });
}

// The use picks both the page set and the items printed on it. The rank やや劣る on 幅員 shows this too:
// on the five-mark sheet it is the fourth mark in both columns, while the three-mark sheet has no
// place for it and shows none.
TEST(SurveyChiikiKinds, Commercial)
{
    // Two cases share these rows so that only the use differs between them: 近隣商業地域 must print the
    // three items and 高度商業地域 must leave them unwritten. A row changed here changes the input of
    // both.
    const QList<Row> groupItems = {{0, kGairo, "舗装", "舗装", "普通", "0.5"},
                                   {0, kKankyo, "その他の客等を誘引する施設の状態", "", "普通", "0.5"},
                                   {0, kKankyo, "犯罪発生等の状態", "", "普通", "0.5"}};
    // In the passengers case each similar region has a block of five marks in the neighbourhood's
    // column. R1 ranks 多い, the first of its block, giving 0 * 5 + 1 = 1; R3 ranks やや少ない, the
    // fourth, giving 2 * 5 + 4 = 14; R2 has no row and so no mark. The neighbourhood's own 普通 adds
    // none. The station labels are the title with a fixed ending, as in バス停 plus への, and which
    // labels take it depends on the group of the use.
    RunSurveyCases({
        {.name = "近隣商業地域 prints the Futsu pages with its items", .chiiki = true, .kind = 3, .use = "近隣商業地域", .compared = 1,
         .rows = groupItems,
         .templates = {"Rpt_06-12_ChiikiShogyoFutsu1", "Rpt_06-12_ChiikiShogyoFutsu2", "Rpt_06-12_ChiikiShogyoFutsu3"},
         .texts = {{1, "F_DATA2_4", "舗装"}, {1, "F_KAKUSA2_1", "0.5"}, {2, "F_KAKUSA7_1", "0.5"}, {3, "F_KAKUSA5_1", "0.5"}}},
        {.name = "高度商業地域 prints the Koudo pages without them", .chiiki = true, .kind = 3, .use = "高度商業地域", .compared = 1,
         .rows = groupItems,
         .templates = {"Rpt_06-12_ChiikiShogyoKoudo1", "Rpt_06-12_ChiikiShogyoKoudo2", "Rpt_06-12_ChiikiShogyoKoudo3"},
         .texts = {{1, "F_DATA2_4", nullptr}, {1, "F_KAKUSA2_1", nullptr}, {2, "F_KAKUSA7_1", nullptr}, {3, "F_KAKUSA5_1", nullptr}}},
        {.name = "郊外路線商業地域: five marks on 幅員", .chiiki = true, .kind = 3, .use = "郊外路線商業地域", .compared = 1,
         .rows = {{0, kGairo, "幅員", "12", "やや劣る"}},
         .templates = {"Rpt_06-13_ChiikiShogyoKougai1", "Rpt_06-13_ChiikiShogyoKougai2", "Rpt_06-13_ChiikiShogyoKougai3"},
         .marks = {{1, "F_CIR1_", {"F_CIR1_4_4", "F_CIR1_4_1"}}}},
        {.name = "普通商業地域: three marks on 幅員", .chiiki = true, .kind = 3, .use = "普通商業地域", .compared = 1,
         .rows = {{0, kGairo, "幅員", "12", "やや劣る"}}, .marks = {{1, "F_CIR1_", {}}}},
        {.name = "passengers of the similar regions in the neighbourhood's column", .chiiki = true, .kind = 3, .use = "高度商業地域",
         .compared = 3,
         .rows = {{1, kKotsu, "最寄駅の乗降客の数", "120", "普通"}, {2, kKotsu, "最寄駅の乗降客の数", "200", "多い"},
                  {4, kKotsu, "最寄駅の乗降客の数", "80", "やや少ない"}, {0, kKotsu, "最寄駅への接近性", "1200", "普通"}},
         .texts = {{1, "F_DATA9_2_4", "120"}, {1, "F_DATA9_2_3", "80"}, {1, "F_DATA9_3_4", "R1"}, {1, "F_DATA9_4_4", "R2"},
                   {1, "F_DATA9_5_4", "R3"}, {1, "F_DATA10_4", "1,200"}},
         .marks = {{1, "F_CIR9_", {"F_CIR9_1_4", "F_CIR9_14_4"}}}},
        {.name = "the station labels of groups A and B", .chiiki = true, .kind = 3, .use = "普通商業地域", .compared = 0,
         .titles = {{kStation, "バス停"}},
         .texts = {{1, "Label1100", "バス停への"}, {1, "Label1101", "バス停の"}, {1, "Label570", "バス停名(　　　　　　　　　)"},
                   {1, "Label660", "バス停名(　　　　　　　　　)"}, {1, "Label658", "バス停まで(            )ｍ"},
                   {1, "Label731", "バス停まで(            )ｍ"}, {1, "Label697", "バス停名(　　　　　　　　　)"}, {1, "Label676", nullptr},
                   {2, "Label1100", nullptr}}},
        {.name = "the station labels of group C", .chiiki = true, .kind = 3, .use = "郊外路線商業地域", .compared = 0,
         .titles = {{kStation, "バス停"}},
         .texts = {{1, "Label1100", "バス停への"}, {1, "Label1101", nullptr}, {1, "Label570", "バス停名(　　　　　　　　　)"},
                   {1, "Label708", "バス停名(　　　　　　　　　)"}, {1, "Label661", "バス停まで(　　　　　)ｍ"},
                   {1, "Label697", "バス停まで(　　　　　)ｍ"}, {1, "Label658", nullptr}}},
        {.name = "the totals of page 3 in the similar regions' columns", .chiiki = true, .kind = 3, .use = "準高度商業地域", .compared = 1,
         .rows = {{2, kKankyo, nullptr, "99.0"}, {2, kGyosei, nullptr, "100.0"}, {2, kSonota, nullptr, "101.0"}, {2, nullptr, nullptr, "98.0"}},
         .texts = {{3, "F_TOTALKAKUSA1_1", "99.0"}, {3, "F_TOTALKAKUSA2_1", "100.0"}, {3, "F_TOTALKAKUSA3_1", "101.0"},
                   {3, "F_TOTALKAKUSA_1", "98.0"}, {3, "F_TOTALKAKUSA_4", nullptr}, {3, "F_TOTALKAKUSA1_4", nullptr},
                   {3, "F_TOTALKAKUSA1_2", nullptr}, {2, "F_TOTALKAKUSA1_1", nullptr}}},
        {.name = "a use of no group prints nothing", .chiiki = true, .kind = 3, .use = "商業地域", .compared = 1, .pageCount = 0},
    });
}

// Both uses share the second page and differ in the first. The quay belongs to 大工場地域 alone, so the
// first case supplies quay rows for 中小工場地域 and expects neither the distance nor the rate.
TEST(SurveyChiikiKinds, Industrial)
{
    // The order of the interchange rows matters: the entry 0 row blanks all three entries, then
    // entries 1 and 2 get 2500 and 0, which print divided by 1000 as 2.5 and 0, and entry 3 stays
    // blank. The quay's 350 is held back only where 区分 is 無, which marks F_DATA6_2_4 instead;
    // entry 3 has no 区分 and still prints it. The drainage text is written although 不明 sets no
    // mark.
    RunSurveyCases({
        {.name = "中小工場地域 never writes 公共岸壁", .chiiki = true, .kind = 4, .use = "中小工場地域", .compared = 1,
         .rows = {{0, kKotsu, "公共岸壁", "350", "普通", "1.0"}, {0, kKotsu, "公共岸壁-区分", "有"}},
         .templates = {"Rpt_06-17_ChiikiKogyoChu1", "Rpt_06-17_ChiikiKogyo2"},
         .texts = {{1, "F_DATA6_1_4", nullptr}, {1, "F_KAKUSA6_1", nullptr}}},
        {.name = "distances, the quay and the drainage", .chiiki = true, .kind = 4, .use = "大工場地域", .compared = 2,
         .rows = {{0, kKotsu, "高速道路Ｉ．Ｃ．への接近性", "", "普通"}, {1, kKotsu, "高速道路Ｉ．Ｃ．への接近性", "2500", "普通"},
                  {2, kKotsu, "高速道路Ｉ．Ｃ．への接近性", "0", "普通"}, {0, kKotsu, "空港との接近性", "12", "普通"},
                  {0, kKotsu, "公共岸壁", "350", "普通"}, {1, kKotsu, "公共岸壁-区分", "無"}, {2, kKotsu, "公共岸壁-区分", "有"},
                  {0, kKankyo, "工業排水", "不明", "普通"}, {0, kKankyo, "工業排水-有", "排水路"}},
         .templates = {"Rpt_06-17_ChiikiKogyoDai1", "Rpt_06-17_ChiikiKogyo2"},
         .texts = {{1, "F_DATA8_4", "2.5"}, {1, "F_DATA8_1", "0"}, {1, "F_DATA8_2", ""}, {1, "F_DATA7_4", "12.0"},
                   {1, "F_DATA6_1_4", nullptr}, {1, "F_DATA6_1_1", "350"}, {1, "F_DATA6_1_2", "350"}, {1, "F_DATA13_3_4", "排水路"}},
         .marks = {{1, "F_DATA6_", {"F_DATA6_2_4"}}, {1, "F_DATA13_", {}}}},
        {.name = "a use of neither prints nothing", .chiiki = true, .kind = 4, .use = "工業地域", .compared = 0, .pageCount = 0},
    });
}

// A set here is three pages with room for three similar regions, so four regions need two sets, 6
// pages, and the fourth region stands alone on page 4 with column 2 unwritten. A zero is treated
// item by item: a bus stop distance of 0 or 0.3 prints blank, while a hospital distance of 0
// leaves its field unwritten.
TEST(SurveyChiikiKinds, Prospective)
{
    // This is the bare item name. The keys ending in -状態 and -方角 spell the same text out again,
    // because a pointer cannot be joined to a literal, so a change to the name has to be made in
    // all of them.
    constexpr const char* view = "眺望・景観・地勢・地盤等";
    // Entry 1 chooses the price level for all columns: it ranks 中位, so entry 2 prints its 中位 rate
    // -2.0 and not the 5.0 of 低. If entry 1 ranks no level, neither the rate nor the cost of 15000
    // is printed. In the side-by-side case R2's 普通 is the third of five marks, so 1 * 5 + 3 = 8,
    // and R3's ほぼ同じ also lands on 8, as the second of three: 2 * 3 + 2. The view marks stand on
    // page 1, yet the rate of 環境条件 goes to page 2.
    RunSurveyCases({
        {.name = "the neighbourhood alone, any use", .chiiki = true, .kind = 5, .use = "小規模開発地域", .compared = 0,
         .templates = {"Rpt_06-21_ChiikiMikom1", "Rpt_06-21_ChiikiMikom2", "Rpt_06-21_ChiikiMikom3"}},
        {.name = "four similar regions: two page sets", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 4,
         .texts = {{4, "F_DATA0_1_2", nullptr}}, .pageCount = 6},
        {.name = "the nearest-station title on page 1", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 0,
         .titles = {{kStation, "バス停"}},
         .texts = {{1, "Label947", "バス停への"}, {1, "Label942", "(　　　　　　　　　)  まで"}, {1, "Label1407", "(　　　　　　　　　)  まで"},
                   {1, "Label1409", "(　　　　　　　　　)  まで"}, {1, "Label1411", "(　　　　　　　　　)  まで"}, {2, "Label947", nullptr}}},
        {.name = "distances that are 0", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 2,
         .rows = {{0, kKotsu, "最寄駅への接近性-時間", "15", "普通"}, {1, kKotsu, "バス停距離", "0"}, {2, kKotsu, "バス停距離", "0.3"},
                  {3, kKotsu, "バス停距離", "1234"}, {0, kKotsu, "幼稚園・学校・病院等", "", "普通"},
                  {1, kKotsu, "幼稚園・学校・病院等-病院", "0"}, {2, kKotsu, "幼稚園・学校・病院等-病院", "2"}},
         .texts = {{1, "F_DATA1_4_4", "15.0"}, {1, "F_DATA1_5_4", ""}, {1, "F_DATA1_5_1", ""}, {1, "F_DATA1_5_2", "1,234"},
                   {1, "F_DATA6_4_4", nullptr}, {1, "F_DATA6_4_1", "2.0"}}},
        {.name = "the similar regions side by side", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 3,
         .rows = {{1, kKankyo, "人口・財政・教育施設等", "", "普通"}, {3, kKankyo, "人口・財政・教育施設等", "", "普通", "1.0"},
                  {1, kKankyo, "騒音・大気汚染等・教育施設等", "その他", "普通"}, {1, kKankyo, "騒音・大気汚染等・教育施設等-その他", "工事"},
                  {4, kKankyo, "騒音・大気汚染等・教育施設等", "騒音", "ほぼ同じ"}},
         .texts = {{2, "F_DATA4_1_4", "R1"}, {2, "F_DATA4_2_4", "R2"}, {2, "F_DATA4_3_4", "R3"}, {2, "F_KAKUSA4_2", "1.0"},
                   {2, "F_DATA7_4_4", "工事"}, {2, "F_DATA7_5_4", "R1"}, {2, "F_DATA7_7_4", "R3"}},
         .marks = {{2, "F_CIR4_", {"F_CIR4_8_4"}}, {2, "F_CIR7_", {"F_CIR7_8_4"}}, {2, "F_DATA7_", {"F_DATA7_3_4"}}}},
        {.name = "the price level that entry 1 ranks", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 1,
         .rows = {{1, kZousei, "難易及び必要の程度（価格水準中位）", "", "普通"}, {2, kZousei, "難易及び必要の程度（価格水準中位）", "", "やや難しい", "-2.0"},
                  {2, kZousei, "難易及び必要の程度（価格水準低）", "", "易しい", "5.0"}, {0, kZousei, "難易及び必要の程度-造成費", "15000"},
                  {1, kZousei, "難易及び必要の程度-区分", "盛"}, {2, kZousei, "難易及び必要の程度-区分", "段"},
                  {0, kZousei, "難易及び必要の程度-土高", "1.5"}},
         .texts = {{3, "F_KAKUSA1_1", "-2.0"}, {3, "F_DATA1_1_4", "15,000"}, {3, "F_DATA1_2_4", "1.5"}, {3, "F_DATA1_2_1", nullptr}},
         .marks = {{3, "F_CIR1_", {"F_CIR1_3_4", "F_CIR1_4_1"}}, {3, "F_DATA1_", {"F_DATA1_3_4"}}}},
        {.name = "no price level ranked by entry 1", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 1,
         .rows = {{2, kZousei, "難易及び必要の程度（価格水準低）", "", "易しい", "5.0"}, {0, kZousei, "難易及び必要の程度-造成費", "15000"}},
         .texts = {{3, "F_DATA1_1_4", nullptr}, {3, "F_KAKUSA1_1", nullptr}}, .marks = {{3, "F_CIR1_", {}}}},
        {.name = "the view marks and the rate of 環境条件", .chiiki = true, .kind = 5, .use = "大中規模開発地域", .compared = 1,
         .rows = {{0, kKankyo, view, "", "普通"}, {1, kKankyo, "眺望・景観・地勢・地盤等-状態", "丘陵地"},
                  {0, kKankyo, "眺望・景観・地勢・地盤等-方角", "南面"}, {2, kKankyo, "眺望・景観・地勢・地盤等-状態", "平坦地"},
                  {2, kKotsu, nullptr, "101.0"}, {2, kKankyo, nullptr, "97.0"}},
         .texts = {{1, "F_TOTALKAKUSA1_1", "101.0"}, {1, "F_TOTALKAKUSA2_1", nullptr}, {2, "F_TOTALKAKUSA1_1", "97.0"}},
         .marks = {{1, "F_DATA9_", {"F_DATA9_2_4", "F_DATA9_3_4", "F_DATA9_1_1"}}}},
    });
}

// Two different uses appear here because this kind prints its pages whatever the use. The station
// title belongs to page 1 only, which is why the same label is expected unwritten on page 2.
TEST(SurveyChiikiKinds, Forest)
{
    // Distances round to one decimal, 3.26 to 3.3, and heights to whole numbers, 512.6 to 513. A
    // station distance left empty prints blank but an entered 0 prints 0.0, so the two must not be
    // merged. The subsidy text is printed in both columns although only entry 1 says 有 and gets
    // the mark; entry 2 with an empty value gets the text alone.
    RunSurveyCases({
        {.name = "any use, formats and the title", .chiiki = true, .kind = 6, .use = "用材林地域", .compared = 0,
         .rows = {{0, kKotsu, "最寄駅への接近性", "3.26", "普通"}, {0, kShizen, "標高", "512.6", "普通"}, {0, kShizen, "傾斜", "", "普通"}},
         .titles = {{kStation, "バス停"}},
         .templates = {"Rpt_06-25_ChiikiRinchi1", "Rpt_06-25_ChiikiRinchi2"},
         .texts = {{1, "F_DATA1_2_4", "3.3"}, {1, "F_DATA9_4", "513"}, {1, "F_DATA10_4", ""}, {1, "Label1253", "バス停への"},
                   {2, "Label1253", nullptr}}},
        {.name = "a station distance not entered prints blank", .chiiki = true, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{1, kKotsu, "最寄駅への接近性", "", "普通"}, {2, kKotsu, "最寄駅への接近性", "0", "普通"}},
         .texts = {{1, "F_DATA1_2_4", ""}, {1, "F_DATA1_2_1", "0.0"}}},
        {.name = "help and rules", .chiiki = true, .kind = 6, .use = "林地地域", .compared = 1,
         .rows = {{1, kGyosei, "行政上の助成", "有", "普通"}, {2, kGyosei, "行政上の助成", "", "普通"}, {0, kGyosei, "行政上の助成-有", "補助金"},
                  {1, kGyosei, "その他の規制", "", "普通"}, {2, kGyosei, "その他の規制", "", "強い"}},
         .texts = {{2, "F_DATA2_3_4", "補助金"}, {2, "F_DATA2_3_1", "補助金"}},
         .marks = {{2, "F_DATA2_", {"F_DATA2_1_4"}}, {2, "F_CIR4_", {"F_CIR4_2_4", "F_CIR4_3_1"}}}},
    });
}

// One page holds the whole sheet, with room for three similar regions, so four regions take two
// pages.
TEST(SurveyChiikiKinds, Paddy)
{
    // A rank without a mark of its own does not hold back the rate: やや優る on 出荷的集荷地との接近性 shows
    // nothing under F_CIR2_, yet -1.0 is printed. On 宅地化等の影響 the rank やや有る does have a mark, the
    // second in both columns. The flood mark comes from 区分, which only entry 1 has, so column 1
    // shows none.
    RunSurveyCases({
        {.name = "the neighbourhood alone", .chiiki = true, .kind = 7, .use = "田地地域", .compared = 0,
         .rows = {{0, kKotsu, "最寄集落への接近性", "1234.4", "普通", "1.0"}},
         .templates = {"Rpt_06-29_ChiikiTachi"}, .texts = {{1, "F_DATA1_4", "1,234"}, {1, "F_KAKUSA1_4", nullptr}}},
        {.name = "four similar regions print two pages", .chiiki = true, .kind = 7, .use = "水田", .compared = 4, .pageCount = 2},
        {.name = "items, formats and the rate of 宅地化条件", .chiiki = true, .kind = 7, .use = "田地地域", .compared = 1,
         .rows = {{0, kKotsu, "出荷的集荷地との接近性", "500", "やや優る", "-1.0"}, {0, kKotsu, "幅員", "", "普通"},
                  {0, kShizen, "傾斜", "12.6", "普通"}, {0, kShizen, "水害の危険性", "河川", "普通"}, {1, kShizen, "水害の危険性-区分", "無"},
                  {0, kTakuchika, "宅地化等の影響", "", "やや有る", "2.0"}, {2, kTakuchika, nullptr, "102.0"}},
         .texts = {{1, "F_DATA2_4", "500"}, {1, "F_KAKUSA2_1", "-1.0"}, {1, "F_DATA3_1_4", ""}, {1, "F_DATA5_1", "13"},
                   {1, "F_DATA9_3_4", "河川"}, {1, "F_KAKUSA14_1", "2.0"}, {1, "F_TOTALKAKUSA5_1", "102.0"}},
         .marks = {{1, "F_CIR2_", {}}, {1, "F_DATA9_", {"F_DATA9_2_4"}}, {1, "F_CIR14_", {"F_CIR14_2_4", "F_CIR14_2_1"}}}},
    });
}

// Seven similar regions fill pages of three, three and one. The last page repeats the same
// template and leaves column 2 unwritten.
TEST(SurveyChiikiKinds, Upland)
{
    // The rate of 宅地化条件 goes to F_TOTALKAKUSA12 here, where the paddy sheet uses F_TOTALKAKUSA5,
    // so the number cannot be carried over from that sheet. Entry 3 is the second similar region,
    // hence the ending _2. The rank やや優る is marked on 傾斜の方向 in all three columns but not on 排水の良否,
    // whose rate still prints.
    RunSurveyCases({
        {.name = "seven similar regions print three pages", .chiiki = true, .kind = 8, .use = "畑地地域", .compared = 7,
         .templates = {"Rpt_06-33_ChiikiHatakechi", "Rpt_06-33_ChiikiHatakechi", "Rpt_06-33_ChiikiHatakechi"},
         .texts = {{3, "F_DATA0_1_2", nullptr}}},
        {.name = "marks and the rate of 宅地化条件", .chiiki = true, .kind = 8, .use = "畑地地域", .compared = 2,
         .rows = {{0, kShizen, "排水の良否", "", "やや優る", "-1.0"}, {0, kShizen, "傾斜の方向", "南", "やや優る"},
                  {3, kTakuchika, nullptr, "104.0"}},
         .texts = {{1, "F_KAKUSA7_1", "-1.0"}, {1, "F_DATA4_4", "南"}, {1, "F_TOTALKAKUSA12_2", "104.0"}, {1, "F_TOTALKAKUSA5_2", nullptr}},
         .marks = {{1, "F_CIR7_", {}}, {1, "F_CIR4_", {"F_CIR4_2_4", "F_CIR4_2_1", "F_CIR4_2_2"}}}},
    });
}

} // namespace
