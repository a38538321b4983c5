// The difference-criteria sheets of one region: the templates and pages a kind and use print, the
// items each use prints with its layout types, the cells read one by one (as (row, column) on the
// forest sheet, as (column, row) on the villa, field and area villa sheets), the forest sheet's
// label switches, the slope grid, paving, the title captions and the headers.
#include "foundation/MduValmora.h"
#include "KijunTestSupport.h"

namespace {

using KijunSheets = KijunCard;
using KijunItems::Factor;

// Works in two passes. An explicit table pins the template names and their order for chosen kinds
// and uses, then a loop over kinds 1 to 8 pins the page counts for one use each. A template added
// to or taken from a sheet therefore needs both the table and the count arrays below changed.
TEST_F(KijunSheets, TemplatesAndPagesByKindAndUse)
{
    struct Case {
        Factor factor;
        qint32 kind;
        QString use;
        QStringList templates;
    };
    // Common name stems, so a row spells out only the ending: j + "Noushu1" is
    // Rpt_06-02_KijunKobetsuJyutakuNoushu1. The farm village use has its own first two templates
    // but shares j + "3" with the other residential uses, as the commercial uses other than the
    // suburban route share s + "Koudo2".
    const QString j = u"Rpt_06-02_KijunKobetsuJyutaku"_s, s = u"Rpt_06-11_KijunKobetsuShogyo"_s, cs = u"Rpt_06-14_KijunChiikiShogyo"_s;
    // Rows with an empty list are the refusals. An empty use falls back to a default sheet for
    // kinds 1, 7 and 8, but prints nothing for kinds 3 and 4, where the use has to pick the
    // template. A use belonging to another kind, such as 大工場地域 under kind 3, prints nothing, and
    // so do the kinds 0 and 9 outside the range.
    const QList<Case> cases{
        {Factor::Kobetsu, 1, u"優良住宅地域"_s, {j + u"1"_s, j + u"2"_s, j + u"3"_s}},
        {Factor::Kobetsu, 1, u"農家集落地域"_s, {j + u"Noushu1"_s, j + u"Noushu2"_s, j + u"3"_s}},
        {Factor::Kobetsu, 1, QString(), {j + u"1"_s, j + u"2"_s, j + u"3"_s}},
        {Factor::Kobetsu, 2, u"別荘地域"_s, {u"Rpt_06-06_KijunKobetsuBessou"_s}},
        {Factor::Kobetsu, 3, u"高度商業地域"_s, {s + u"Koudo1"_s, s + u"Koudo2"_s}},
        {Factor::Kobetsu, 3, u"準高度商業地域"_s, {s + u"Koudo1"_s, s + u"Koudo2"_s}},
        {Factor::Kobetsu, 3, u"普通商業地域"_s, {s + u"Futsu1"_s, s + u"Koudo2"_s}},
        {Factor::Kobetsu, 3, u"近隣商業地域"_s, {s + u"Kinrin1"_s, s + u"Koudo2"_s}},
        {Factor::Kobetsu, 3, u"郊外路線商業地域"_s, {s + u"Kougai1"_s, s + u"Kougai2"_s}},
        {Factor::Kobetsu, 3, QString(), {}},
        {Factor::Kobetsu, 3, u"大工場地域"_s, {}},
        {Factor::Kobetsu, 4, u"大工場地域"_s, {u"Rpt_06-16_KijunKobetsuKogyoDai"_s}},
        {Factor::Kobetsu, 4, u"中小工場地域"_s, {u"Rpt_06-16_KijunKobetsuKogyoChu"_s}},
        {Factor::Kobetsu, 4, QString(), {}},
        {Factor::Kobetsu, 5, u"大中規模開発地域"_s, {u"Rpt_06-20_KijunKobetsuMikomDaichu"_s}},
        {Factor::Kobetsu, 5, u"小規模開発地域"_s, {u"Rpt_06-20_KijunKobetsuMikomSho"_s}},
        {Factor::Kobetsu, 5, u"高度商業地域"_s, {}},
        {Factor::Kobetsu, 6, u"農村林地地域"_s,
         {u"Rpt_06-24_KijunKobetsuRinchi1"_s, u"Rpt_06-24_KijunKobetsuRinchi2"_s, u"Rpt_06-24_KijunKobetsuRinchi3"_s}},
        {Factor::Kobetsu, 7, QString(), {u"Rpt_06-28_KijunKobetsuTachi1"_s, u"Rpt_06-28_KijunKobetsuTachi2"_s}},
        {Factor::Kobetsu, 8, u"畑地地域"_s, {u"Rpt_06-32_KijunKobetsuHatake1"_s, u"Rpt_06-32_KijunKobetsuHatake2"_s}},
        {Factor::Kobetsu, 9, u"畑地地域"_s, {}},
        {Factor::Chiiki, 1, u"優良住宅地域"_s, {u"Rpt_06-04_KijunChiikiJyutakuYuryo"_s}},
        {Factor::Chiiki, 1, u"農家集落地域"_s, {u"Rpt_06-04_KijunChiikiJyutaku"_s}},
        {Factor::Chiiki, 1, QString(), {u"Rpt_06-04_KijunChiikiJyutaku"_s}},
        {Factor::Chiiki, 2, u"別荘地域"_s, {u"Rpt_06-08_KijunChiikiBessou"_s}},
        {Factor::Chiiki, 3, u"準高度商業地域"_s, {cs + u"Koudo1"_s, cs + u"Koudo2"_s}},
        {Factor::Chiiki, 3, u"近隣商業地域"_s, {cs + u"Futsu1"_s, cs + u"Futsu2"_s}},
        {Factor::Chiiki, 3, u"郊外路線商業地域"_s, {cs + u"Kougai1"_s, cs + u"Kougai2"_s}},
        {Factor::Chiiki, 3, QString(), {}},
        {Factor::Chiiki, 4, u"大工場地域"_s, {u"Rpt_06-18_KijunChiikiKogyoDai"_s, u"Rpt_06-18_KijunChiikiKogyo"_s}},
        {Factor::Chiiki, 4, u"中小工場地域"_s, {u"Rpt_06-18_KijunChiikiKogyoChu"_s, u"Rpt_06-18_KijunChiikiKogyo"_s}},
        {Factor::Chiiki, 4, u"普通商業地域"_s, {}},
        {Factor::Chiiki, 5, u"その他"_s,
         {u"Rpt_06-22_KijunChiikiMikom1"_s, u"Rpt_06-22_KijunChiikiMikom2"_s, u"Rpt_06-22_KijunChiikiMikom3"_s}},
        {Factor::Chiiki, 6, u"都市近郊林地地域"_s, {u"Rpt_06-26_KijunChiikiRinchi"_s}},
        {Factor::Chiiki, 7, u"田地地域"_s, {u"Rpt_06-30_KijunChiikiTachi"_s}},
        {Factor::Chiiki, 8, QString(), {u"Rpt_06-34_KijunChiikiHatakechi"_s}},
        {Factor::Chiiki, 0, QString(), {}},
    };
    for (const Case& c : cases) {
        RecordedPages pages = c.factor == Factor::Kobetsu ? kobetsu(c.kind, c.use) : chiiki(c.kind, c.use);
        EXPECT_EQ(pages.names(), c.templates) << int(c.factor) << " " << c.kind << " " << c.use.toStdString();
        // Counts outputs apart from names, so a template that is opened but not put out, or put
        // out twice, fails even when the name list matches. For a refused use both must be empty.
        EXPECT_EQ(pages.outputs, c.templates.size());
    }
    // Pages of a region of each kind, for a use with templates.
    const int page9[] = {3, 1, 2, 1, 1, 3, 2, 2};
    // Both arrays are indexed by kind - 1, so kind 5 reads page9[4] = 1 and page11[4] = 3.
    const int page11[] = {1, 1, 2, 2, 3, 1, 1, 1};
    for (int kind = 1; kind <= 8; ++kind) {
        // A real use name is needed here: with an empty one, kinds 3 and 4 would print no page and
        // the counts of 2 and 1 (page 9) or 2 and 2 (page 11) could not be met.
        const QString use = MduValmora::UsageName(kind, 1);
        EXPECT_EQ(kobetsu(kind, use).outputs, page9[kind - 1]) << kind;
        EXPECT_EQ(chiiki(kind, use).outputs, page11[kind - 1]) << kind;
    }
}

// The table is filled with every item of the family first, so a field missing from a page is
// missing because the use or the page leaves it out, not because its data is absent. The has and
// lacks fields then tell apart layouts that share an item number: 農家集落地域 writes F_DATA2_3_3 where
// 標準住宅地域 writes F_DATA2_3_2.
TEST_F(KijunSheets, ItemsAndLayoutTypesByUse)
{
    struct Case {
        Factor factor;
        qint32 kind;
        QString use;
        // Zero-based, as RecordedPages::page() takes it; the failure message adds 1. It matters
        // because item numbers can recur across pages: on the paddy sheet 21 to 23 are written on
        // the first page and again on the second.
        int page;
        QList<int> items;   // the items written, by number
        QStringList has;    // fields of the use's layout types
        QStringList lacks;
    };
    // Both ends are included and the exceptions dropped, so range(1, 13, {11}) gives 1 to 10, 12
    // and 13. The numbers stay ascending, which the ordered comparison with writtenPrefixes relies
    // on.
    const auto range = [](int from, int to, QList<int> without = {}) {
        QList<int> list;
        for (int n = from; n <= to; ++n)
            if (!without.contains(n))
                list << n;
        return list;
    };
    // The gaps in the number lists are the items a use does not print: 優良住宅地域 skips 10 on the area
    // sheet, 中小工場地域 skips 6. When an item is added to a sheet, the list of each use that prints it
    // has to grow, and the has and lacks fields only where its layout differs between uses.
    const QList<Case> cases{
        {Factor::Kobetsu, 1, u"農家集落地域"_s, 0, range(1, 13, {11}), {u"F_DATA2_3_3"_s}, {u"F_DATA1_2"_s, u"F_DATA2_3_2"_s}},
        {Factor::Kobetsu, 1, u"農家集落地域"_s, 1, range(21, 35, {28}), {u"F_DATA22_3"_s}, {u"F_DATA22_1_3"_s, u"F_DATA26_5"_s}},
        {Factor::Kobetsu, 1, u"標準住宅地域"_s, 0, range(1, 13), {u"F_DATA1_2"_s, u"F_DATA2_3_2"_s}, {}},
        {Factor::Kobetsu, 1, u"標準住宅地域"_s, 1, range(21, 35), {u"F_DATA22_1_3"_s, u"F_DATA26_5"_s}, {u"F_DATA22_3"_s}},
        {Factor::Kobetsu, 1, u"混在住宅地域"_s, 2, range(41, 45), {}, {}},
        {Factor::Kobetsu, 3, u"郊外路線商業地域"_s, 0, {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {u"F_DATA7_1_3"_s, u"F_DATA18_4_3"_s}, {u"F_DATA7_1_2"_s, u"F_DATA9_2"_s, u"F_DATA18_1_5"_s}},
        {Factor::Kobetsu, 3, u"郊外路線商業地域"_s, 1, {21, 22, 23, 24, 25, 28, 29}, {}, {}},
        {Factor::Kobetsu, 3, u"高度商業地域"_s, 0, range(1, 20, {3, 5, 6}), {u"F_DATA11_2"_s, u"F_DATA18_1_5"_s}, {}},
        {Factor::Kobetsu, 3, u"普通商業地域"_s, 0, range(1, 20, {5, 6}), {}, {u"F_DATA11_2"_s}},
        {Factor::Kobetsu, 3, u"近隣商業地域"_s, 0, range(1, 20, {5, 6, 19}), {}, {}},
        {Factor::Kobetsu, 3, u"近隣商業地域"_s, 1, range(21, 29), {}, {}},
        {Factor::Kobetsu, 4, u"大工場地域"_s, 0, range(1, 16, {11, 14}), {u"F_DATA6_4"_s, u"F_DATA10_2"_s}, {u"F_DATA6_5"_s}},
        {Factor::Kobetsu, 4, u"中小工場地域"_s, 0, range(1, 16), {u"F_DATA6_5"_s}, {u"F_DATA6_4"_s, u"F_DATA10_2"_s}},
        {Factor::Kobetsu, 5, u"大中規模開発地域"_s, 0, range(1, 9), {u"F_DATA1_1_3"_s, u"F_DATA4_2"_s}, {u"F_DATA1_1_4"_s}},
        {Factor::Kobetsu, 5, u"小規模開発地域"_s, 0, range(1, 9), {u"F_DATA1_1_4"_s}, {}},
        {Factor::Kobetsu, 7, u"田地地域"_s, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23}, {}, {}},
        {Factor::Kobetsu, 7, u"田地地域"_s, 1, range(21, 30), {u"F_DATA24_2"_s}, {}},
        {Factor::Kobetsu, 8, u"畑地地域"_s, 1, {9, 10, 11, 12, 13, 20, 21, 22}, {}, {}},
        {Factor::Chiiki, 1, u"優良住宅地域"_s, 0, range(1, 14, {10}), {u"F_DATA9_4"_s, u"F_DATA12_5"_s}, {}},
        {Factor::Chiiki, 1, u"農家集落地域"_s, 0, range(1, 14), {u"F_DATA9_5"_s, u"F_DATA10_5"_s}, {u"F_DATA9_4"_s}},
        {Factor::Chiiki, 3, u"高度商業地域"_s, 0, {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20}, {u"F_DATA1_3_3"_s}, {u"F_DATA1_3_2"_s}},
        {Factor::Chiiki, 3, u"高度商業地域"_s, 1, {25, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 39, 40, 43, 44}, {u"F_DATA28_2"_s}, {}},
        {Factor::Chiiki, 3, u"近隣商業地域"_s, 0, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20}, {}, {}},
        {Factor::Chiiki, 3, u"近隣商業地域"_s, 1, {24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 43, 44}, {}, {}},
        {Factor::Chiiki, 3, u"郊外路線商業地域"_s, 0, {1, 3, 4, 5, 6, 10, 14, 15, 16}, {u"F_DATA1_3_2"_s}, {}},
        {Factor::Chiiki, 3, u"郊外路線商業地域"_s, 1, {21, 22, 23, 24, 26, 28, 32, 33, 41, 42, 43, 44}, {u"F_DATA28_3"_s}, {u"F_DATA28_2"_s}},
        {Factor::Chiiki, 4, u"大工場地域"_s, 0, range(1, 15), {u"F_DATA2_2_4"_s}, {}},
        {Factor::Chiiki, 4, u"中小工場地域"_s, 0, range(1, 15, {6}), {}, {}},
        {Factor::Chiiki, 4, u"中小工場地域"_s, 1, range(41, 45), {}, {}},
        {Factor::Chiiki, 5, u"小規模開発地域"_s, 1, range(21, 29), {}, {}},
        {Factor::Chiiki, 6, u"農村林地地域"_s, 0, range(1, 17), {u"F_DATA10_3_3"_s}, {}},
        {Factor::Chiiki, 7, u"田地地域"_s, 0, range(1, 14), {u"F_DATA2_1_3"_s}, {}},
        {Factor::Chiiki, 8, u"畑地地域"_s, 0, range(1, 12), {u"F_DATA2_1_2"_s}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one table of the fixture. Without a fresh start, items stored for an
        // earlier case could be found by a later one with the same kind and use.
        reset();
        const std::string name = std::to_string(int(c.factor)) + " " + std::to_string(c.kind) + " " + c.use.toStdString() + " page " +
                                 std::to_string(c.page + 1);
        const auto* family = KijunItems::Find(c.factor, c.kind);
        // Stops the test before the null pointer would be dereferenced below. Being an ASSERT in
        // the test body, it ends the whole test, so the remaining cases do not run.
        ASSERT_TRUE(family);
        // The first number of the key separates the two sorts of table, 1 for the criteria sheets
        // and 2 for the area sheets. It must agree with the factor, or the items are stored where
        // the printed sheet does not look.
        addEveryItem(*family, {c.factor == Factor::Kobetsu ? 1 : 2, c.kind, c.use});
        RecordedPages pages = c.factor == Factor::Kobetsu ? kobetsu(c.kind, c.use) : chiiki(c.kind, c.use);
        // Guards the page() call that follows: a sheet with too few pages ends the test with the
        // case's name instead of reading past the end.
        ASSERT_GT(pages.pages.size(), size_t(c.page)) << name;
        const SurveyRecordingPage& page = pages.page(c.page);
        QStringList expected;
        for (int n : c.items)
            expected << u"F_DATA%1"_s.arg(n);
        // Compares the complete list, so an item written without being expected fails just like
        // one left out.
        EXPECT_EQ(writtenPrefixes(page), expected) << name;
        for (const QString& field : c.has)
            EXPECT_TRUE(page.has(field)) << name << " lacks " << field.toStdString();
        for (const QString& field : c.lacks)
            EXPECT_FALSE(page.has(field)) << name << " has " << field.toStdString();
    }
}

// "F_DATA6" is the private quay on the large-factory template and the industrial water on the
// other; "地質、地盤等" takes the ideographic comma.
TEST_F(KijunSheets, ItemNamesDecideWhatIsFound)
{
    // The same condition, item name and cell are stored under both uses, so only the name each
    // sheet asks for can make the results differ: the small-factory sheet prints 水 and the
    // large-factory one leaves F_DATA6_1 unwritten.
    addItem({1, 4, u"大工場地域"_s}, u"環境条件"_s, u"工業用水"_s, {{1, 1, u"水"_s}});
    addItem({1, 4, u"中小工場地域"_s}, u"環境条件"_s, u"工業用水"_s, {{1, 1, u"水"_s}});
    EXPECT_FALSE(kobetsu(4, u"大工場地域"_s).page(0).has(u"F_DATA6_1"_s));
    EXPECT_EQ(kobetsu(4, u"中小工場地域"_s).page(0).text(u"F_DATA6_1"_s), u"水"_s);

    // First only the spelling with the middle dot is stored and must not be found. The second row
    // differs in that one character and is added beside the first, so the value can only come from
    // an exact match of the name.
    addItem({2, 4, u"大工場地域"_s}, u"環境条件"_s, u"地質・地盤等"_s, {{1, 1, u"良"_s}});
    EXPECT_FALSE(chiiki(4, u"大工場地域"_s).page(0).has(u"F_DATA15_1"_s));
    addItem({2, 4, u"大工場地域"_s}, u"環境条件"_s, u"地質、地盤等"_s, {{1, 1, u"良"_s}});
    EXPECT_EQ(chiiki(4, u"大工場地域"_s).page(0).text(u"F_DATA15_1"_s), u"良"_s);
}

// An item the region's table holds no row of prints blank and is named at the foot of the page
// printing it, and only there; a table holding every item leaves every foot empty; a number cell
// that cannot print is blank and named there too.
TEST_F(KijunSheets, AnItemTheTableLacksIsNamedAtTheFootOfItsPage)
{
    const QString use = u"標準住宅地域"_s;
    // Prints the three pages of the residential criteria sheet from whatever the table holds at
    // the time of the call and returns the foot lines page by page. It reads the table anew on
    // each call, which lets the test run it once with one item and once with all of them.
    const auto feet = [&] {
        ClsTTRJyokyo row;
        neighbourhood(row, 1, use);
        RecordedPages pages;
        pages.notesOf = &run;
        KijunFrame::PrintKijunKobetsuSheet(row, 1, u"表"_s, use, 1, context(), pages);
        // A lambda that returns a value cannot use ASSERT, which returns without one. The size is
        // therefore only reported here and checked again by the caller before it indexes the
        // pages.
        EXPECT_EQ(pages.feet.size(), 3u);
        return pages.feet;
    };
    // The only item in the table, so each of the three pages lacks something, and the width item,
    // being present, must not be named on any of them.
    addItem({1, 1, use}, u"街路条件"_s, u"幅員"_s, {{1, 1, u"4"_s}});
    const std::vector<QStringList> lacking = feet();
    ASSERT_EQ(lacking.size(), 3u);
    // Each foot is one single line that gathers the missing items of its page between the 空欄
    // prefix and a reason naming the table searched, here 表.
    for (size_t p = 0; p < 3; ++p) {
        ASSERT_EQ(lacking[p].size(), 1) << p;
        EXPECT_TRUE(lacking[p][0].startsWith(u"空欄："_s) && lacking[p][0].endsWith(u"（比準表「表」に項目がありません）"_s))
            << lacking[p][0].toStdString();
        EXPECT_FALSE(lacking[p][0].contains(u"街路条件：幅員"_s));
    }
    // Paving belongs to the first page and the land area to the second. Each must be named on its
    // own page and not on the other, which would fail if notes were carried over from page to
    // page.
    EXPECT_TRUE(lacking[0][0].contains(u"街路条件：舗装"_s)) << lacking[0][0].toStdString();
    EXPECT_TRUE(lacking[1][0].contains(u"画地条件：地積"_s)) << lacking[1][0].toStdString();
    EXPECT_FALSE(lacking[1][0].contains(u"街路条件：舗装"_s) || lacking[0][0].contains(u"画地条件：地積"_s));

    // With every item stored the feet must be empty, which also shows that the lines above came
    // from the missing items and not from the printing itself.
    reset();
    addEveryItem(*KijunItems::Find(Factor::Kobetsu, 1), {1, 1, use});
    for (const QStringList& foot : feet())
        EXPECT_TRUE(foot.isEmpty()) << foot.join(u'\n').toStdString();

    // A number cell whose stored text gives a number past the range that prints is blank, named
    // at the foot of the page printing it by its own field (the area sheet's paving rate of row 1;
    // a template gives the field's label in its place).
    for (const QString& stored : {u"1e300"_s, u"-1e20"_s}) {
        SCOPED_TRACE(stored.toStdString());
        reset();
        // All items are stored before one cell is overwritten. Otherwise the missing ones would
        // add their own line and the foot could not be compared with a single expected entry.
        addEveryItem(*KijunItems::Find(Factor::Chiiki, 1), {2, 1, use});
        // Overwrites the stored text directly, for row 1, column 2 of the paving item. F_KBN = 2
        // keeps the search within the area tables. That cell is printed in F_DATA2_2_1: item 2,
        // column 2, first rank.
        hijun->execute(u"UPDATE T_JYOKEN SET F_VALUE = ? WHERE F_ROW = 1 AND F_COL = 2 AND F_PARENT_CODE = "
                       u"(SELECT F_CODE FROM T_MAIN WHERE F_KBN = 2 AND F_KOMOKU_NAME = '舗装')"_s, {Variant(stored)});
        ClsTTRJyokyo row;
        neighbourhood(row, 1, use);
        RecordedPages pages;
        pages.notesOf = &run;
        KijunFrame::PrintKijunChiikiSheet(row, context(), pages);
        ASSERT_EQ(pages.feet.size(), 1u);
        EXPECT_EQ(pages.page(0).text(u"F_DATA2_2_1"_s), QString());
        EXPECT_EQ(pages.feet[0], QStringList{u"空欄：F_DATA2_2_1（範囲外の数値です）"_s});
    }
}

// Cells read one by one: the forest sheet names them (row, column), the villa, field and area
// villa sheets (column, row); values that differ by cell show a swap.
TEST_F(KijunSheets, CellsReadOneByOne)
{
    struct Case {
        Factor factor;
        qint32 kind;
        QString use;
        int page;
        QString cond;
        QString item;
        // Given as row, column and text. A cell left out differs from one stored empty: in the
        // villa access case the absent (2, 2) leaves F_DATA2_2_3 blank, while the empty text in
        // (3, 1) prints 0 in F_DATA2_1_5.
        QList<TableCell> cells;
        // Holds the complete set of cell fields of the page. An empty text here means the field is
        // written blank, which is not the same as its not being written; a field without an entry
        // must not appear at all.
        QHash<QString, QString> expected;
    };
    // In the first case (1, 2) = 1.25 prints as 1.3, (2, 1) = 1000 as 1,000.0 and (3, 1) = 3000 as
    // 3,000.0, while the 9 in (1, 1) and the 8 in (3, 2) must not show. The width item groups no
    // thousands: 1234.56 becomes 1234.6. Number fields take the leading number of a text, so 300m
    // prints 300, and a text without one, abc, prints 0.00. The cedar aspect case checks a
    // reordering: fields 1 to 4 read rows 3, 2, 4 and 1.
    const QList<Case> cases{
        {Factor::Kobetsu, 6, QString(), 0, u"交通・接近条件"_s, u"最寄駅への接近性"_s,
         {{1, 1, u"9"_s}, {1, 2, u"1.25"_s}, {2, 1, u"1000"_s}, {2, 2, u"2000"_s}, {3, 1, u"3000"_s}, {3, 2, u"8"_s}},
         {{u"F_DATA1_1"_s, u"1.3"_s}, {u"F_DATA1_1_3"_s, u"1,000.0"_s}, {u"F_DATA1_2_3"_s, u"2,000.0"_s}, {u"F_DATA1_5"_s, u"3,000.0"_s}}},
        {Factor::Kobetsu, 6, QString(), 0, u"交通・接近条件"_s, u"幅員"_s, {{1, 1, u"4"_s}, {1, 2, u"9"_s}, {3, 2, u"1234.56"_s}},
         {{u"F_DATA3_1"_s, u"4.0"_s}, {u"F_DATA3_1_3"_s, u""_s}, {u"F_DATA3_2_3"_s, u""_s}, {u"F_DATA3_5"_s, u"1234.6"_s}}},
        {Factor::Kobetsu, 6, QString(), 0, u"交通・接近条件"_s, u"搬出地点までの距離"_s, {{1, 2, u"0"_s}},
         {{u"F_DATA4_1"_s, u"0.00"_s}, {u"F_DATA4_1_2"_s, u""_s}, {u"F_DATA4_2_2"_s, u""_s}, {u"F_DATA4_1_3"_s, u""_s},
          {u"F_DATA4_2_3"_s, u""_s}, {u"F_DATA4_1_4"_s, u""_s}, {u"F_DATA4_2_4"_s, u""_s}, {u"F_DATA4_5"_s, u""_s}}},
        {Factor::Kobetsu, 6, QString(), 1, u"自然的条件"_s, u"方位-スギ"_s, {{1, 1, u"A"_s}, {2, 1, u"B"_s}, {3, 1, u"C"_s}, {4, 1, u"D"_s}},
         {{u"F_DATA2_1"_s, u"C"_s}, {u"F_DATA2_2"_s, u"B"_s}, {u"F_DATA2_3"_s, u"D"_s}, {u"F_DATA2_4"_s, u"A"_s}}},
        {Factor::Kobetsu, 2, u"別荘地域"_s, 0, u"交通・接近条件"_s, u"交通施設への接近性"_s,
         {{1, 1, u"77"_s}, {1, 2, u"1234.5"_s}, {2, 1, u"300m"_s}, {3, 1, u""_s}, {3, 2, u"5"_s}},
         {{u"F_DATA2_1"_s, u"1,235"_s}, {u"F_DATA2_1_3"_s, u"300"_s}, {u"F_DATA2_2_3"_s, u""_s}, {u"F_DATA2_1_5"_s, u"0"_s},
          {u"F_DATA2_2_5"_s, u"5"_s}}},
        {Factor::Kobetsu, 2, u"別荘地域"_s, 0, u"画地条件"_s, u"傾斜の程度"_s, {{1, 2, u"12.346"_s}, {5, 1, u"abc"_s}, {2, 1, u"3"_s}},
         {{u"F_DATA4_1"_s, u"12.35"_s}, {u"F_DATA4_1_2"_s, u"3.00"_s}, {u"F_DATA4_2_2"_s, u""_s}, {u"F_DATA4_1_3"_s, u""_s},
          {u"F_DATA4_2_3"_s, u""_s}, {u"F_DATA4_1_4"_s, u""_s}, {u"F_DATA4_2_4"_s, u""_s}, {u"F_DATA4_5"_s, u"0.00"_s}}},
        {Factor::Kobetsu, 2, u"別荘地域"_s, 0, u"交通・接近条件"_s, u"利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性"_s, {{1, 1, u"12番"_s}, {2, 1, u""_s}},
         {{u"F_DATA3_1"_s, u"12番"_s}, {u"F_DATA3_3"_s, u""_s}, {u"F_DATA3_5"_s, u""_s}}},
        {Factor::Kobetsu, 5, u"小規模開発地域"_s, 0, u"画地条件"_s, u"高圧線下地"_s, {{1, 1, u"30"_s}, {1, 2, u"線下"_s}, {2, 1, u"9"_s}},
         {{u"F_DATA4_1"_s, u"30"_s}, {u"F_DATA4_2"_s, u"線下"_s}}},
        {Factor::Kobetsu, 8, u"畑地地域"_s, 1, u"画地条件"_s, u"高圧線下地減価"_s, {{1, 1, u"30.0"_s}, {2, 1, u"9"_s}},
         {{u"F_DATA12_1"_s, u"30.0"_s}, {u"F_DATA12_2"_s, u""_s}}},
        {Factor::Chiiki, 2, u"別荘地域"_s, 0, u"交通・接近条件"_s, u"交通施設との関係位置"_s,
         {{1, 1, u"11"_s}, {1, 2, u"1500"_s}, {2, 1, u"0"_s}, {5, 1, u"50"_s}, {5, 2, u"99"_s}},
         {{u"F_DATA2_1"_s, u"1,500"_s}, {u"F_DATA2_1_2"_s, u"0"_s}, {u"F_DATA2_2_2"_s, u""_s}, {u"F_DATA2_1_3"_s, u""_s},
          {u"F_DATA2_2_3"_s, u""_s}, {u"F_DATA2_1_4"_s, u""_s}, {u"F_DATA2_2_4"_s, u""_s}, {u"F_DATA2_5"_s, u"50"_s}}},
        {Factor::Chiiki, 2, u"別荘地域"_s, 0, u"環境条件"_s, u"各画地の面積・配置の状態"_s, {{1, 1, u"100"_s}, {2, 2, u"2区画"_s}},
         {{u"F_DATA5_1"_s, u"100"_s}, {u"F_DATA5_1_3"_s, u""_s}, {u"F_DATA5_2_3"_s, u"2区画"_s}, {u"F_DATA5_1_5"_s, u""_s}, {u"F_DATA5_2_5"_s, u""_s}}},
        // Paving: "###" on the residential area sheet (0 and no number print nothing) ...
        {Factor::Chiiki, 1, u"標準住宅地域"_s, 0, u"街路条件"_s, u"舗装"_s,
         {{1, 1, u"完全舗装"_s}, {1, 2, u"0"_s}, {2, 2, u"12.4"_s}, {3, 2, u"舗装"_s}},
         {{u"F_DATA2_1_1"_s, u"完全舗装"_s}, {u"F_DATA2_2_1"_s, u""_s}, {u"F_DATA2_1_3"_s, u""_s}, {u"F_DATA2_2_3"_s, u"12"_s},
          {u"F_DATA2_1_5"_s, u""_s}, {u"F_DATA2_2_5"_s, u""_s}}},
        // ... "##0" on the industrial one, five ranks (0 prints 0).
        {Factor::Chiiki, 4, u"中小工場地域"_s, 0, u"街路条件"_s, u"舗装"_s, {{1, 2, u"0"_s}, {2, 2, u"85.6"_s}, {5, 1, u"未舗装"_s}},
         {{u"F_DATA2_1_1"_s, u""_s}, {u"F_DATA2_2_1"_s, u"0"_s}, {u"F_DATA2_1_2"_s, u""_s}, {u"F_DATA2_2_2"_s, u"86"_s},
          {u"F_DATA2_1_3"_s, u""_s}, {u"F_DATA2_2_3"_s, u""_s}, {u"F_DATA2_1_4"_s, u""_s}, {u"F_DATA2_2_4"_s, u""_s},
          {u"F_DATA2_1_5"_s, u"未舗装"_s}, {u"F_DATA2_2_5"_s, u""_s}}},
    };
    for (const Case& c : cases) {
        reset();
        // With this item alone in the table, each F_DATA field found on the page must come from
        // it.
        addItem({c.factor == Factor::Kobetsu ? 1 : 2, c.kind, c.use}, c.cond, c.item, c.cells);
        RecordedPages pages = c.factor == Factor::Kobetsu ? kobetsu(c.kind, c.use) : chiiki(c.kind, c.use);
        // Keeps the cell fields only; the region heading and use name are on the page too and
        // would spoil the comparison of the whole set.
        QHash<QString, QString> written;
        for (auto it = pages.page(c.page).texts.cbegin(); it != pages.page(c.page).texts.cend(); ++it)
            if (it.key().startsWith(u"F_DATA"_s))
                written.insert(it.key(), it.value());
        EXPECT_EQ(written, c.expected) << c.item.toStdString();
    }
}

// The upland slope grid: the eight angle bounds print empty when none is set; the five
// directions print as stored.
TEST_F(KijunSheets, SlopeGrid)
{
    // The first entry is F_DATA10_1_1, which the cases set on its own; bounds.mid(1) below depends
    // on it staying at the front.
    const QStringList bounds{u"F_DATA10_1_1"_s, u"F_DATA10_1_2"_s, u"F_DATA10_2_2"_s, u"F_DATA10_1_3"_s,
                             u"F_DATA10_2_3"_s, u"F_DATA10_1_4"_s, u"F_DATA10_2_4"_s, u"F_DATA10_1_5"_s};
    const QStringList directions{u"F_DATA10_2_1"_s, u"F_DATA10_3_2"_s, u"F_DATA10_3_3"_s, u"F_DATA10_3_4"_s, u"F_DATA10_2_5"_s};
    // Stored (column, row) cells: bounds in columns 1 and 2, directions in column 3.
    const auto stored = [](const QString& firstBound, const QString& other) {
        // The outer ranks have one bound each, in column 2 for rank 1 and in column 1 for rank 5,
        // and the three between have two: 1 + 3 * 2 + 1 = 8. The bound of rank 1 is the one that
        // lands in F_DATA10_1_1.
        QList<TableCell> cells{{1, 2, firstBound}, {1, 3, u"南"_s}, {5, 1, other}, {5, 3, u"北"_s}};
        for (int r = 2; r <= 4; ++r)
            cells << TableCell{r, 1, other} << TableCell{r, 2, other} << TableCell{r, 3, u"東%1"_s.arg(r)};
        return cells;
    };
    struct Case {
        const char* name;
        QList<TableCell> cells;
        QString first; // F_DATA10_1_1
        QString other; // the seven other bounds
    };
    // A 0 is blank only while all eight bounds are 0. Once the first is 5, the seven others print
    // 0, so the blanking cannot be decided field by field. In the last case 1234.5 rounds to
    // 1,235.
    const QList<Case> cases{
        {"every bound 0", stored(u"0"_s, u"0"_s), u""_s, u""_s},
        {"one bound set", stored(u"5"_s, u"0"_s), u"5"_s, u"0"_s},
        {"thousands, half away from zero", stored(u"1234.5"_s, u"0"_s), u"1,235"_s, u"0"_s},
    };
    for (const Case& c : cases) {
        reset();
        addItem({1, 8, u"畑地地域"_s}, u"画地条件"_s, u"傾斜の角度"_s, c.cells);
        RecordedPages pages = kobetsu(8, u"畑地地域"_s);
        const SurveyRecordingPage& page = pages.page(0);
        EXPECT_EQ(page.text(bounds.first()), c.first) << c.name;
        for (const QString& field : bounds.mid(1))
            EXPECT_EQ(page.text(field), c.other) << c.name << " " << field.toStdString();
        // Lists the direction texts in rank order 1 to 5, matching the order of the directions
        // fields, since the two are compared index by index.
        const QStringList stored{u"南"_s, u"東2"_s, u"東3"_s, u"東4"_s, u"北"_s};
        for (qsizetype i = 0; i < directions.size(); ++i)
            EXPECT_EQ(page.text(directions[i]), stored[i]) << c.name << " " << directions[i].toStdString();
    }
    reset();
    RecordedPages pages = kobetsu(8, u"畑地地域"_s);
    for (const QString& field : bounds + directions)
        EXPECT_FALSE(pages.page(0).has(field)) << field.toStdString();
}

// The forest sheet's label switches: on, the labels are hidden and the item's fields take the
// first label's position; off, or without the item, the page is as designed.
TEST_F(KijunSheets, ForestLabelSwitches)
{
    struct Case {
        QString column;
        int page;
        QString cond;
        QString item;
        // The first label is the one whose position the fields take, so the order matters: for the
        // soil item that is Label933, not the lowest number Label932.
        QStringList labels;
        QStringList fields;
    };
    const QList<Case> cases{
        {u"F_PRINT04_SHAMEN"_s, 1, u"自然的条件"_s, u"斜面の型"_s, {u"Label931"_s, u"Label935"_s, u"Label937"_s},
         {u"F_DATA8_1"_s, u"F_DATA8_3"_s, u"F_DATA8_5"_s}},
        {u"F_PRINT04_DOJO"_s, 1, u"自然的条件"_s, u"土壌の良否"_s,
         {u"Label933"_s, u"Label932"_s, u"Label934"_s, u"Label936"_s, u"Label938"_s},
         {u"F_DATA9_1"_s, u"F_DATA9_2"_s, u"F_DATA9_3"_s, u"F_DATA9_4"_s, u"F_DATA9_5"_s}},
        {u"F_PRINT04_TAKUCHIKA"_s, 2, u"宅地化条件"_s, u"宅地化等の影響"_s,
         {u"Label942"_s, u"Label943"_s, u"Label946"_s, u"Label945"_s, u"Label947"_s},
         {u"F_DATA1_1"_s, u"F_DATA1_2"_s, u"F_DATA1_3"_s, u"F_DATA1_4"_s, u"F_DATA1_5"_s}},
    };
    for (const Case& c : cases) {
        // 1 on; 0, a missing title row ("") or a Null column off.
        for (const Variant& value : {Variant(qint32(1)), Variant(qint32(0)), Variant(QString()), Variant::null()}) {
            reset();
            title = {{c.column, value}};
            addItem({1, 6, u"農村林地地域"_s}, c.cond, c.item, {{1, 1, u"x"_s}});
            RecordedPages pages = kobetsu(6, u"農村林地地域"_s);
            const SurveyRecordingPage& page = pages.page(c.page);
            // Only a Long value of 1 counts as on. The type is tested first, so toLong is not
            // called on the text or the Null value.
            const bool on = value.type() == Variant::Type::Long && value.toLong() == 1;
            for (const QString& label : c.labels)
                EXPECT_EQ(page.hidden.contains(label), on) << label.toStdString();
            const int x = page.x(c.labels.first());
            for (const QString& field : c.fields) {
                // The recorder holds a position only for controls that were moved or asked to
                // move, so with the switch off the fields must not appear in xs, which shows the
                // layout was left alone.
                EXPECT_EQ(page.xs.contains(field), on) << field.toStdString();
                if (on) {
                    EXPECT_EQ(page.x(field), x) << field.toStdString();
                }
            }
        }
        // Without the item the switch does nothing.
        reset();
        // The switch is on but the table is empty, so there is no value to put in place of the
        // labels and they must stay visible.
        title = {{c.column, Variant(qint32(1))}};
        RecordedPages pages = kobetsu(6, u"農村林地地域"_s);
        EXPECT_TRUE(pages.page(c.page).hidden.isEmpty()) << c.column.toStdString();
    }
}

// The captions the card's title options rewrite, per sheet and use; none while the titles are empty.
TEST_F(KijunSheets, TitleOverrides)
{
    struct Case {
        Factor factor;
        qint32 kind;
        QString use;
        int page;
        QHash<QString, QString> expected; // the non-cell fields of the page
    };
    const QString st = u"駅"_s;
    // The station title 駅 is built into each caption with its own ending: 駅への, 駅の or 駅への接近性. The
    // use title 用 replaces the use name only on the residential sheets; the commercial ones go on
    // printing 高度商業地域 and the like. Later pages may carry just the heading, and the paddy sheet
    // prints no use name.
    const QList<Case> cases{
        {Factor::Kobetsu, 1, u"標準住宅地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"用"_s}, {u"Label1"_s, u"地　 ("_s}, {u"Label138"_s, u"駅への"_s}}},
        {Factor::Kobetsu, 1, u"標準住宅地域"_s, 1, {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}}},
        {Factor::Kobetsu, 3, u"高度商業地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"高度商業地域"_s}, {u"Label1100"_s, u"駅への"_s}}},
        {Factor::Kobetsu, 3, u"郊外路線商業地域"_s, 0, {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"郊外路線商業地域"_s}}},
        {Factor::Kobetsu, 6, u"農村林地地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"農村林地地域"_s}, {u"Label1253"_s, u"駅への"_s}}},
        {Factor::Kobetsu, 7, u"田地地域"_s, 0, {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}}},
        {Factor::Chiiki, 1, u"優良住宅地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"用"_s}, {u"Label1"_s, u"地　 ("_s}, {u"Label945"_s, u"駅への"_s}}},
        {Factor::Chiiki, 3, u"普通商業地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"普通商業地域"_s}, {u"Label1100"_s, u"駅の"_s}, {u"Label1101"_s, u"駅への"_s}}},
        {Factor::Chiiki, 3, u"郊外路線商業地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"郊外路線商業地域"_s}, {u"Label1100"_s, u"駅への"_s}}},
        {Factor::Chiiki, 3, u"郊外路線商業地域"_s, 1, {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"郊外路線商業地域"_s}}},
        {Factor::Chiiki, 5, u"小規模開発地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"小規模開発地域"_s}, {u"Label1067"_s, u"駅への"_s}}},
        {Factor::Chiiki, 5, u"小規模開発地域"_s, 1, {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"小規模開発地域"_s}}},
        {Factor::Chiiki, 6, u"農村林地地域"_s, 0,
         {{u"F_CHIIKI"_s, u"同一状況地域 III"_s}, {u"F_YOUTO_NAME"_s, u"農村林地地域"_s}, {u"Label750"_s, u"駅への接近性"_s},
          {u"Lbl1"_s, u"弱　　　　　い"_s}, {u"Lbl3"_s, u"普　　　　　通"_s}, {u"Lbl5"_s, u"強　　　　　い"_s}}},
    };
    for (bool titled : {true, false}) {
        // The keys are the title names the sheets look up; an empty hash stands for a card on
        // which none of them is filled in.
        printTitles = titled ? QHash<QString, QString>{{u"地域名"_s, u"地"_s}, {u"用途"_s, u"用"_s}, {u"最寄り駅名タイトル１"_s, st}}
                             : QHash<QString, QString>{};
        for (const Case& c : cases) {
            RecordedPages pages = c.factor == Factor::Kobetsu ? kobetsu(c.kind, c.use) : chiiki(c.kind, c.use);
            // Derives the untitled expectation: Label entries are dropped, since those captions
            // are then not written, and a use name of 用 becomes the use itself. The Lbl1, Lbl3 and
            // Lbl5 entries of the forest area sheet do not start with Label, so they are expected
            // in both runs.
            QHash<QString, QString> expected;
            for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
                if (titled || !it.key().startsWith(u"Label"_s))
                    expected.insert(it.key(), it.key() == u"F_YOUTO_NAME"_s && it.value() == u"用"_s && !titled ? c.use : it.value());
            QHash<QString, QString> written;
            for (auto it = pages.page(c.page).texts.cbegin(); it != pages.page(c.page).texts.cend(); ++it)
                if (!it.key().startsWith(u"F_DATA"_s))
                    written.insert(it.key(), it.value());
            EXPECT_EQ(written, expected) << titled << " " << c.kind << " " << c.use.toStdString() << " page " << c.page + 1;
        }
    }
}

// The headers: the region heading, and the key an item is looked up by (a similar region by its
// own table, symbol and F_JR_KBN 2; the area sheet by the neighbourhood's area table).
TEST_F(KijunSheets, HeadersAndLookupKeys)
{
    struct Case {
        Variant symbol;
        QString heading;
    };
    // Symbol 12 gives the numeral XII. With 0, 101 or Null there is no numeral, and the heading
    // keeps its fixed part with the trailing space.
    for (const Case& c : {Case{qint32(12), u"同一状況地域 XII"_s}, Case{qint32(0), u"同一状況地域 "_s},
                          Case{qint32(101), u"同一状況地域 "_s}, Case{Variant::null(), u"同一状況地域 "_s}}) {
        ClsTTRJyokyo row;
        neighbourhood(row, 7, u"田地地域"_s);
        // Overrides the symbol that neighbourhood() has put in the row, so this has to come after
        // that call.
        row.COLDATA(u"F_HYOJUN_FUGOU"_s, c.symbol);
        RecordedPages pages;
        KijunFrame::PrintKijunKobetsuSheet(row, 7, u"表"_s, u"田地地域"_s, 1, context(), pages);
        EXPECT_EQ(pages.page(0).text(u"F_CHIIKI"_s), c.heading);
        RecordedPages area;
        KijunFrame::PrintKijunChiikiSheet(row, context(), area);
        EXPECT_EQ(area.page(0).text(u"F_CHIIKI"_s), c.heading);
    }
    // A similar region A with its own table "類", printed with its neighbourhood's kind and use.
    Key similar{1, 7, u"田地地域"_s, u"類"_s, 2, 0, u"A"_s};
    // Stored at row 1, column 2 and expected in F_DATA1_1 below, as the first field of this item
    // reads the second column.
    addItem(similar, u"交通・接近条件"_s, u"最寄集落への接近性"_s, {{1, 2, u"100"_s}});
    // The near miss: the same table name, kind and use, but keyed as a neighbourhood instead of
    // similar region A. If the sheet searched by table name alone, F_DATA4_1 would be written.
    addItem({1, 7, u"田地地域"_s, u"類"_s}, u"自然的条件"_s, u"土壌の良否"_s, {{1, 1, u"近隣の表"_s}});
    ClsTTRRuiji ruiji;
    ruiji.Clear();
    ruiji.COLDATA(u"F_FUGOU"_s, Variant(u"A"_s));
    RecordedPages pages;
    // Kind, table and use are passed in as arguments, while the row supplies the symbol A for the
    // heading and the key. The 2 marks a similar region; the calls for neighbourhoods pass 1.
    KijunFrame::PrintKijunKobetsuSheet(ruiji, 7, u"類"_s, u"田地地域"_s, 2, context(), pages);
    EXPECT_EQ(pages.page(0).text(u"F_CHIIKI"_s), u"類似地域   A"_s);
    EXPECT_EQ(pages.page(0).text(u"F_DATA1_1"_s), u"100"_s);
    EXPECT_FALSE(pages.page(0).has(u"F_DATA4_1"_s));
    // The area sheet reads F_CHIIKI_HIJUN_NAME, not F_HYOJUN_HIJUN_NAME.
    addItem({2, 7, u"田地地域"_s, u"地"_s}, u"自然的条件"_s, u"土壌の良否"_s, {{1, 1, u"地域の表"_s}});
    // The two tables hold different items, so the result tells which one was read: 地 fills
    // F_DATA6_1, while 個 would fill F_DATA8_1.
    addItem({2, 7, u"田地地域"_s, u"個"_s}, u"自然的条件"_s, u"排水の良否"_s, {{1, 1, u"個別の表"_s}});
    ClsTTRJyokyo row;
    neighbourhood(row, 7, u"田地地域"_s);
    // Both table names are set on the same row, so the area sheet has a real choice and cannot
    // pass merely because the other name is empty.
    row.COLDATA(u"F_HYOJUN_HIJUN_NAME"_s, Variant(u"個"_s));
    row.COLDATA(u"F_CHIIKI_HIJUN_NAME"_s, Variant(u"地"_s));
    RecordedPages area;
    KijunFrame::PrintKijunChiikiSheet(row, context(), area);
    EXPECT_EQ(area.page(0).text(u"F_DATA6_1"_s), u"地域の表"_s);
    EXPECT_FALSE(area.page(0).has(u"F_DATA8_1"_s));
}

} // namespace
