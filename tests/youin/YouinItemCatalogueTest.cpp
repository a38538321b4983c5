// Factor item lists and grid layouts: list contents, kind-dependent values, layout variants by
// use name, captions and lines, and agreement with the comparison-table catalogue.
#include "../hijun/KomokuTestSupport.h"
#include "youin/YouinItemCatalogue.h"
#include "platform/Cp932.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<QString, QString>;

// The parentheses matter: u8("x") calls this helper and gives a QString, while u8"x" would be a
// plain UTF-8 literal. The bytes passed in must be UTF-8, so source and execution charset both
// have to be UTF-8 for the Japanese literals to match.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// Use names worth trying on a region kind: its own, the empty one and one of another kind.
QStringList usesToTry(int kind)
{
    return useNames(kind) << QString() << u8("別荘地域");
}

// Gives the row number counted from 1, with 0 for no match, so callers subtract 1 before indexing.
// Condition and item name must both match, because an item name alone can occur under two
// conditions.
int indexOf(const QVector<YouinItem>& items, const char* jyoken, const char* komoku)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].jyokenName == u8(jyoken) && items[i].komokuName == u8(komoku))
            return int(i) + 1;
    }
    return 0;
}

// Returns a reference into the list handed out by items(), so that list has to stay in place for
// as long as the caller uses the row.
const YouinItem& itemOf(int youin, int kind, const char* jyoken, const char* komoku)
{
    const QVector<YouinItem>& items = YouinItemCatalogue::items(youin, kind);
    const int i = indexOf(items, jyoken, komoku);
    // Throwing ends the running test with the missing key in the message; going on would index the
    // list at -1.
    if (i == 0)
        throw std::logic_error(std::string("no item ") + jyoken + ' ' + komoku);
    return items[i - 1];
}

// The rows of one condition in a layout.
QVector<YouinLayoutRow> conditionRows(int youin, int kind, const QString& use, const QString& jyoken)
{
    // Rows are copied out in layout order with their caption and line flags untouched, so a flag
    // still reflects the row's place in the whole layout, not in this extract.
    QVector<YouinLayoutRow> out;
    for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(youin, kind, use)) {
        if (row.jyokenName == jyoken)
            out << row;
    }
    return out;
}

} // namespace

// Checks the lists by position: the condition blocks must follow one another with exactly the
// given lengths, and the region kind may change values in a row but not which item stands there.
TEST(YouinItemCatalogue, ListsHoldTheirConditionsInOrderForEveryRegionKind)
{
    struct Shape {
        int youin;
        int total;
        std::vector<std::pair<const char*, int>> conditions;
    };
    // The counts of each shape add up to its total: 9+29+30+23+1+60+13+4 = 169 and
    // 13+52+72+18+1+9+22+4 = 191. A row added to a list needs both its block count and the total
    // changed.
    const Shape shapes[] = {
        {1, 169, {{"街路条件", 9}, {"交通・接近条件", 29}, {"環境条件", 30}, {"自然的条件", 23},
                  {"宅地化条件", 1}, {"画地条件", 60}, {"行政的条件", 13}, {"その他条件", 4}}},
        {2, 191, {{"街路条件", 13}, {"交通・接近条件", 52}, {"環境条件", 72}, {"自然的条件", 18},
                  {"宅地化条件", 1}, {"宅地造成条件", 9}, {"行政的条件", 22}, {"その他条件", 4}}},
    };
    for (const Shape& s : shapes) {
        // Every region kind, none and one past the last build the same rows.
        for (int kind = 0; kind <= 9; ++kind) {
            SCOPED_TRACE(std::to_string(s.youin) + " kind " + std::to_string(kind));
            const QVector<YouinItem>& items = YouinItemCatalogue::items(s.youin, kind);
            // Has to stop the test on a wrong size, since the loops below index up to the expected
            // total.
            ASSERT_EQ(items.size(), s.total);
            int i = 0;
            // The row index runs on across the blocks and is not reset. In the first shape the
            // street block takes indexes 0 to 8, so the access block starts at index 9, which is
            // row 10.
            for (const auto& [jyoken, count] : s.conditions) {
                for (int n = 0; n < count; ++n, ++i)
                    ASSERT_EQ(items[i].jyokenName, u8(jyoken)) << "row " << i + 1;
            }
            // Both lists are in use at once, so fetching the one for kind 0 must leave the one
            // fetched before it intact.
            const QVector<YouinItem>& none = YouinItemCatalogue::items(s.youin, 0);
            for (int r = 0; r < s.total; ++r)
                EXPECT_EQ(items[r].komokuName, none[r].komokuName) << "row " << r + 1;
        }
    }
    // An unknown factor kind gives an empty list, unlike an unknown region kind, which the loop
    // above expects to give the full one.
    EXPECT_TRUE(YouinItemCatalogue::items(0, 1).isEmpty());
    EXPECT_TRUE(YouinItemCatalogue::items(3, 1).isEmpty());
}

// Shows why a row is looked up by condition and item name together: the pair is unique within a
// list, the item name is not.
TEST(YouinItemCatalogue, KeysAreUniqueAndItemNamesRepeatOnlyUnderTheirTwoConditions)
{
    // Item names expected under two conditions, by factor kind. The comparison below works both
    // ways, so a new repetition fails as well as one that has gone.
    const std::map<int, std::set<QString>> repeated = {
        {1, {u8("幅員"), u8("構造"), u8("その他"), u8("その他１"), u8("その他２")}},
        {2, {u8("幅員"), u8("舗装"), u8("構造"), u8("その他")}},
    };
    for (const auto& [youin, names] : repeated) {
        const QVector<YouinItem>& items = YouinItemCatalogue::items(youin, 1);
        QSet<QString> keys;
        std::map<QString, int> perName;
        for (const YouinItem& item : items) {
            keys.insert(item.jyokenName + QLatin1Char('/') + item.komokuName);
            ++perName[item.komokuName];
        }
        // A set drops duplicates, so equal sizes mean that no pair of condition and item name
        // occurs twice.
        EXPECT_EQ(keys.size(), items.size()) << youin;
        std::set<QString> found;
        for (const auto& [name, count] : perName) {
            if (count > 1) {
                EXPECT_EQ(count, 2) << name.toStdString();
                found.insert(name);
            }
        }
        EXPECT_EQ(found, names) << youin;
    }
    // Both halves of the key count.
    const QVector<YouinItem>& kobetsu = YouinItemCatalogue::items(1, 1);
    // Row numbers count from 1 through the whole list. Row 33 lies in the access block, which
    // covers rows 10 to 38 after the 9 street rows.
    EXPECT_EQ(indexOf(kobetsu, "街路条件", "幅員"), 2);
    EXPECT_EQ(indexOf(kobetsu, "交通・接近条件", "幅員"), 33);
    const QVector<YouinItem>& chiiki = YouinItemCatalogue::items(2, 1);
    EXPECT_EQ(indexOf(chiiki, "街路条件", "舗装"), 5);
    EXPECT_EQ(indexOf(chiiki, "交通・接近条件", "舗装"), 56);
    // Row 187 is the last of the administrative block (13+52+72+18+1+9+22 = 187) and row 191 the
    // last of the list, so the same item name closes two neighbouring blocks.
    EXPECT_EQ(indexOf(chiiki, "行政的条件", "その他"), 187);
    EXPECT_EQ(indexOf(chiiki, "その他条件", "その他"), 191);
    EXPECT_EQ(indexOf(chiiki, "環境条件", "交通量"), 85);
    EXPECT_EQ(indexOf(kobetsu, "その他条件", "その他２"), 169);
    EXPECT_EQ(indexOf(kobetsu, "街路条件", "系統及び連続性"), 1);
}

// Pins label and unit for chosen rows, mostly in pairs of a region kind with its own value and one
// without, then counts the differing rows so that a change elsewhere in the list is noticed too.
TEST(YouinItemCatalogue, LabelsAndUnitsFollowTheRegionKind)
{
    struct Case {
        int youin;
        int kind;
        const char* jyoken;
        const char* komoku;
        const char* hojyo;
        const char* unit;
    };
    // An empty string is an expected value here, not a gap: the wind row has a label for kind 6
    // and must have none for kind 7.
    const Case cases[] = {
        {1, 6, "交通・接近条件", "最寄駅への接近性", "", "km"},
        {1, 1, "交通・接近条件", "最寄駅への接近性", "", "ｍ"},
        {1, 6, "交通・接近条件", "最寄集落への接近性", "集落まで", "km"},
        {1, 7, "交通・接近条件", "幅員", "幅員", "ｍ"},
        {1, 6, "交通・接近条件", "幅員", "", "ｍ"},
        {1, 6, "自然的条件", "風", "風当り", ""},
        {1, 7, "自然的条件", "風", "", ""},
        {1, 8, "自然的条件", "日照の良否", "日照時間が", "時間"},
        {1, 6, "自然的条件", "日照の良否", "", ""},
        {1, 7, "画地条件", "地積", "面積", "アール"},
        {1, 0, "画地条件", "地積", "", "㎡"},
        {1, 3, "画地条件", "四方路", "他道路幅員方位", ""},
        {1, 1, "画地条件", "四方路", "", ""},
        {2, 5, "交通・接近条件", "最寄商業施設への接近性", "", "km"},
        {2, 6, "交通・接近条件", "最寄商業施設への接近性", "", "ｍ"},
        {2, 6, "交通・接近条件", "最寄集落への接近性", "", "km"},
        {2, 8, "交通・接近条件", "出荷的集荷地との接近性", "出荷地まで", "ｍ"},
        {2, 9, "交通・接近条件", "出荷的集荷地との接近性", "", ""},
        {2, 6, "行政的条件", "その他の規制", "区分", ""},
        {2, 7, "行政的条件", "その他の規制", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.youin) + " kind " + std::to_string(c.kind) + ' ' + c.komoku);
        const YouinItem& item = itemOf(c.youin, c.kind, c.jyoken, c.komoku);
        EXPECT_EQ(item.hojyoText, u8(c.hojyo));
        EXPECT_EQ(item.unitText, u8(c.unit));
    }

    // Only these rows differ from the values of no particular kind.
    const std::map<std::pair<int, int>, int> differing = {
        {{1, 3}, 3}, {{1, 6}, 4}, {{1, 7}, 3}, {{1, 8}, 3}, {{2, 5}, 1}, {{2, 6}, 3}, {{2, 7}, 1}, {{2, 8}, 1},
    };
    for (int youin = 1; youin <= 2; ++youin) {
        const QVector<YouinItem>& none = YouinItemCatalogue::items(youin, 0);
        for (int kind = 1; kind <= 8; ++kind) {
            const QVector<YouinItem>& items = YouinItemCatalogue::items(youin, kind);
            int n = 0;
            // Each row adds at most 1, even when label and unit both differ: the land area row of
            // kind 7 has 面積 and アール against an empty label and ㎡ for kind 0, and counts once.
            // Indexing both lists with i relies on their equal length, which the first test
            // checks.
            for (qsizetype i = 0; i < items.size(); ++i)
                n += items[i].hojyoText != none[i].hojyoText || items[i].unitText != none[i].unitText;
            const auto it = differing.find({youin, kind});
            EXPECT_EQ(n, it == differing.end() ? 0 : it->second) << youin << " kind " << kind;
        }
    }
}

// Width variants look nearly alike in an editor but are different characters, and the item names
// are matched exactly. The escapes spell out which form is meant; retyping them as visible text
// could change it unnoticed.
TEST(YouinItemCatalogue, TextsKeepTheirFullAndHalfWidthForms)
{
    // Full-width m, ASCII "Km", the square-metre sign, half-width katakana and middle dot.
    EXPECT_EQ(itemOf(1, 1, "街路条件", "幅員").unitText, QString(QChar(0xFF4D)));
    // Capital K here, while the station distance of the other list has "km" for region kind 6. The
    // two spellings are separate values and must not be unified.
    EXPECT_EQ(itemOf(2, 1, "交通・接近条件", "最寄駅への接近性-距離").unitText, QStringLiteral("Km"));
    EXPECT_EQ(itemOf(2, 1, "宅地造成条件", "難易及び必要の程度-造成費").unitText, QString::fromUtf16(u"円/\u33A1"));
    EXPECT_EQ(itemOf(2, 1, "交通・接近条件", "バス停距離").hojyoText, QString::fromUtf16(u"\uFF8A\uFF9E\uFF7D停まで約"));
    EXPECT_EQ(indexOf(YouinItemCatalogue::items(1, 2), "交通・接近条件",
                      "利便施設・\uFF9A\uFF78\uFF98\uFF6A\uFF70\uFF7C\uFF6E\uFF9D施設への接近性"),
              25);
    EXPECT_EQ(indexOf(YouinItemCatalogue::items(2, 4), "交通・接近条件", "高速道路\uFF29\uFF0E\uFF23\uFF0Eへの接近性"), 62);
    EXPECT_EQ(indexOf(YouinItemCatalogue::items(2, 5), "宅地造成条件", "難易及び必要の程度\uFF08価格水準低\uFF09"), 157);
    EXPECT_EQ(indexOf(YouinItemCatalogue::items(1, 1), "その他条件", "その他\uFF11"), 168);

    const QVector<YouinLayoutRow> shogyo = YouinItemCatalogue::layoutRows(2, 3, u8("高度商業地域"));
    const QVector<YouinLayoutRow> mikom = YouinItemCatalogue::layoutRows(2, 5, QString());
    std::set<QString> labels;
    // Labels go into a set, so the counts of 1 below say that a label is present, not that it
    // stands in one row only.
    for (const YouinLayoutRow& row : shogyo + mikom)
        labels.insert(row.label);
    EXPECT_EQ(labels.count(QString::fromUtf16(u"その他の地域\uFF65地区等による規制")), 1u);
    EXPECT_EQ(labels.count(u8("人口・財政・教育施設等(近隣地域と比較)")), 1u);

    // Every text survives the CP932 round trip.
    for (int youin = 1; youin <= 2; ++youin) {
        // Kind 0 adds only list texts, since it has no layout. The max() keeps useNames() from
        // being asked for a kind 0.
        for (int kind = 0; kind <= 8; ++kind) {
            QStringList texts;
            for (const YouinItem& item : YouinItemCatalogue::items(youin, kind))
                texts << item.jyokenName << item.komokuName << item.hojyoText << item.unitText;
            for (const QString& use : usesToTry(std::max(kind, 1))) {
                for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(youin, kind, use))
                    texts << row.caption << row.label;
            }
            // A character that CP932 cannot hold would not come back the same, so this fails for a
            // new text that uses one.
            for (const QString& text : texts)
                EXPECT_EQ(Cp932::decode(Cp932::encode(text)), text) << text.toStdString();
        }
    }
}

// Only the number of rows is fixed here; which rows make the difference between two uses is
// checked in the next test.
TEST(YouinItemCatalogue, LayoutRowCountsFollowTheUseName)
{
    struct Case {
        int youin;
        int kind;
        const char* use;
        int rows;
    };
    // A name that is no use of the kind gets the layout size of the empty name: 商業地域 and "" both
    // give 34 rows for kind 3, while 普通商業地域 gives 36. The empty name need not match a named use:
    // for kind 4 it gives 18 rows, against 20 for both factory uses.
    const Case cases[] = {
        {1, 1, "優良住宅地域", 54}, {1, 1, "標準住宅地域", 54}, {1, 1, "混在住宅地域", 54},
        {1, 1, "農家集落地域", 52}, {1, 1, "", 54},             {1, 2, "別荘地域", 28},
        {1, 2, "", 28},             {1, 3, "高度商業地域", 35}, {1, 3, "準高度商業地域", 35},
        {1, 3, "普通商業地域", 36}, {1, 3, "近隣商業地域", 35}, {1, 3, "郊外路線商業地域", 29},
        {1, 3, "", 34},             {1, 3, "商業地域", 34},     {1, 4, "大工場地域", 20},
        {1, 4, "中小工場地域", 20}, {1, 4, "", 18},             {1, 5, "", 16},
        {1, 6, "農村林地地域", 27}, {1, 7, "", 30},             {1, 8, "", 26},
        {2, 1, "優良住宅地域", 36}, {2, 1, "標準住宅地域", 37}, {2, 1, "混在住宅地域", 37},
        {2, 1, "農家集落地域", 37}, {2, 1, "", 37},             {2, 2, "", 30},
        {2, 3, "高度商業地域", 36}, {2, 3, "準高度商業地域", 36}, {2, 3, "普通商業地域", 39},
        {2, 3, "近隣商業地域", 39}, {2, 3, "郊外路線商業地域", 25}, {2, 3, "", 36},
        {2, 4, "大工場地域", 28},   {2, 4, "中小工場地域", 26}, {2, 4, "", 26},
        {2, 5, "小規模開発地域", 49}, {2, 6, "", 25},           {2, 7, "", 19},
        {2, 8, "畑地地域", 16},
        // No layout: no region kind, past the last one, no factor kind.
        {1, 0, "", 0},              {2, 9, "", 0},              {0, 1, "", 0},
        {3, 1, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(YouinItemCatalogue::layoutRows(c.youin, c.kind, u8(c.use)).size(), c.rows)
            << c.youin << " kind " << c.kind << ' ' << c.use;
    }
}

TEST(YouinItemCatalogue, UseVariantsShowTheirOwnRows)
{
    struct Case {
        int youin;
        int kind;
        const char* use;
        const char* jyoken;
        const char* komoku;
        bool shown;
    };
    // Many cases come in opposite pairs, so that a row is seen to appear under one use and to be
    // absent under another. The key must match in full: 公共岸壁 and 公共岸壁-区分 are different items.
    const Case cases[] = {
        {1, 1, "農家集落地域", "環境条件", "下水道", false},
        {1, 1, "農家集落地域", "画地条件", "方位", false},
        {1, 1, "", "画地条件", "方位", true},
        {1, 3, "近隣商業地域", "画地条件", "面大増価", false},
        {1, 3, "近隣商業地域", "街路条件", "舗装", true},
        {1, 3, "", "街路条件", "舗装", false},
        {1, 3, "郊外路線商業地域", "交通・接近条件", "中心商業施設への接近性", true},
        {1, 3, "郊外路線商業地域", "交通・接近条件", "商業地域の中心への接近性", false},
        {1, 3, "", "交通・接近条件", "商業地域の中心への接近性", true},
        {1, 4, "大工場地域", "交通・接近条件", "専用岸壁", true},
        {1, 4, "大工場地域", "環境条件", "造成の程度", false},
        {1, 4, "中小工場地域", "画地条件", "接面道路との関係-方路", true},
        {2, 1, "農家集落地域", "環境条件", "居住者の増減・家族の構成等", true},
        {2, 1, "優良住宅地域", "環境条件", "土地の利用度", false},
        {2, 3, "郊外路線商業地域", "環境条件", "その他の客等を誘引する施設の状態", true},
        {2, 3, "高度商業地域", "環境条件", "犯罪発生等の状態", false},
        {2, 4, "", "交通・接近条件", "公共岸壁", false},
        {2, 4, "大工場地域", "交通・接近条件", "公共岸壁-区分", true},
    };
    for (const Case& c : cases) {
        // Counting instead of stopping at the first match makes a row that stands twice in a
        // layout fail as well, with 2 against the expected 1.
        int found = 0;
        for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(c.youin, c.kind, u8(c.use)))
            found += row.jyokenName == u8(c.jyoken) && row.komokuName == u8(c.komoku);
        EXPECT_EQ(found, c.shown ? 1 : 0) << c.youin << " kind " << c.kind << ' ' << c.use << ' ' << c.komoku;
    }

    // The same key stands in two forms, one per group of uses, with its own label.
    const auto labelOf = [](const char* use, const char* komoku) {
        for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(2, 3, u8(use))) {
            if (row.komokuName == u8(komoku))
                return row.label;
        }
        return QStringLiteral("(none)");
    };
    // In the first form both rows carry a label of their own. In the roadside form the place row
    // takes the label of the factor and the distance row stays blank.
    EXPECT_EQ(labelOf("高度商業地域", "最寄駅への接近性-場所"), u8("最寄駅の乗降客の数"));
    EXPECT_EQ(labelOf("高度商業地域", "最寄駅への接近性"), u8("最寄駅への接近性"));
    EXPECT_EQ(labelOf("郊外路線商業地域", "最寄駅への接近性-場所"), u8("最寄駅への接近性"));
    EXPECT_EQ(labelOf("郊外路線商業地域", "最寄駅への接近性"), QString());
}

// Ties layouts and lists together: a layout may only name rows of its list, may name each at most
// once, and every list row outside the set below must turn up in some layout.
TEST(YouinItemCatalogue, EveryLayoutRowIsAListItemAndOnlyTheseItemsAreNeverShown)
{
    // List items that no tried layout shows. Once a layout takes one of them up, it has to be
    // removed here, and a new list item without a layout row has to be added.
    const std::map<int, std::set<Key>> hidden = {
        {1,
         {{u8("街路条件"), u8("街区の整然性")},
          {u8("街路条件"), u8("街区の施設の状態")},
          {u8("交通・接近条件"), u8("バス停-距離")},
          {u8("環境条件"), u8("洪水・地すべり等災害の危険性")},
          {u8("環境条件"), u8("隣接不動産等周囲の状態")},
          {u8("環境条件"), u8("地盤等")}}},
        {2, {{u8("交通・接近条件"), u8("小学校・公園・病院・官公署等")}}},
    };
    for (int youin = 1; youin <= 2; ++youin) {
        const QVector<YouinItem>& items = YouinItemCatalogue::items(youin, 0);
        std::set<Key> listed;
        for (const YouinItem& item : items)
            listed.insert({item.jyokenName, item.komokuName});
        std::set<Key> shown;
        for (int kind = 1; kind <= 8; ++kind) {
            for (const QString& use : usesToTry(kind)) {
                // Fresh for each layout, because the same key may well appear under several uses
                // but not twice under one. The shown set, in contrast, gathers over all kinds and
                // uses.
                std::set<Key> keys;
                for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(youin, kind, use)) {
                    const Key key{row.jyokenName, row.komokuName};
                    EXPECT_TRUE(listed.count(key)) << youin << " kind " << kind << ' ' << row.komokuName.toStdString();
                    EXPECT_TRUE(keys.insert(key).second) << "twice: " << row.komokuName.toStdString();
                    shown.insert(key);
                }
            }
        }
        // What remains of the list after taking away everything shown. Comparing it whole catches
        // an item that drops out of its last layout.
        std::set<Key> never;
        for (const Key& key : listed) {
            if (!shown.count(key))
                never.insert(key);
        }
        EXPECT_EQ(never, hidden.at(youin)) << youin;
    }
}

TEST(YouinItemCatalogue, CatalogueRowsAreTheComparisonTableItemsOfTheUse)
{
    // The rows marked as catalogue items are exactly the items of the catalogue group of the use.
    for (const KomokuGroup& group : KomokuCatalogue::groups()) {
        SCOPED_TRACE(group.youtoName.toStdString() + ' ' + std::to_string(group.youinKbn));
        // Sets compare membership only, so the order of rows may differ between the two catalogues
        // without failing.
        std::set<Key> expected;
        for (const KomokuItem& item : group.items)
            expected.insert({item.jyokenName, item.komokuName});
        std::set<Key> marked;
        for (const YouinLayoutRow& row : YouinItemCatalogue::layoutRows(group.youinKbn, group.chiikiKbn, group.youtoName)) {
            // Rows without the mark are left out on purpose: a layout also holds rows that the
            // comparison table lacks, such as the station's name row.
            if (row.catalogueItem)
                marked.insert({row.jyokenName, row.komokuName});
        }
        EXPECT_EQ(marked, expected);
    }
}

// The forest's road item is named in the factor grid as the comparison table and the survey
// sheet name it, its structure below it.
TEST(YouinItemCatalogue, TheForestRoadRowIsNamedAsItsComparisonTableItem)
{
    const QVector<YouinLayoutRow> rows = conditionRows(1, 6, QString(), u8("交通・接近条件"));
    const auto at = std::find_if(rows.begin(), rows.end(), [](const YouinLayoutRow& r) { return r.komokuName == u8("幅員"); });
    // Stops before the iterator is dereferenced if the row is missing; the check on the next
    // position does the same for the row after it.
    ASSERT_NE(at, rows.end());
    EXPECT_TRUE(at->catalogueItem);
    EXPECT_EQ(at->label, u8("幅員"));
    ASSERT_NE(at + 1, rows.end());
    EXPECT_EQ((at + 1)->komokuName, u8("構造"));
}

// Compares the caption of every row of a condition, including the empty ones, so the number of
// rows in that condition is fixed as well.
TEST(YouinItemCatalogue, CaptionsGoDownTheFirstRowsOfEachCondition)
{
    struct Case {
        int youin;
        int kind;
        const char* use;
        const char* jyoken;
        std::vector<const char*> captions; // one per row of the condition
    };
    // The pieces cannot be worked out from the condition name or the row count, so they are
    // written out. One row may hold the whole name (宅地化条件), only its start (交通) or nothing, nine
    // rows may stop after 自然 and 的, and 条件 may come twice in one condition.
    const Case cases[] = {
        {1, 1, "", "街路条件", {"街路", "条件", ""}},
        {1, 3, "高度商業地域", "街路条件", {"街路", "条件", ""}},
        {1, 3, "郊外路線商業地域", "交通・接近条件", {"交通"}},
        {1, 3, "", "交通・接近条件", {"交通", "接近", "条件"}},
        {1, 5, "", "その他条件", {"その", "他", "", ""}},
        {1, 6, "", "宅地化条件", {"宅地化条件"}},
        {1, 7, "", "その他条件", {"その他", "", ""}},
        {2, 2, "", "行政的条件", {""}},
        {2, 3, "郊外路線商業地域", "行政的条件", {"行政", "条件"}},
        {2, 3, "普通商業地域", "行政的条件", {"行政", "的", "条件", "", ""}},
        {2, 3, "", "その他条件", {"", ""}},
        {2, 6, "", "行政的条件", {"行政", "的", "条件", "", "条件", ""}},
        {2, 6, "", "その他条件", {""}},
        {2, 7, "", "自然的条件", {"自然", "的", "", "", "", "", "", "", ""}},
        {2, 8, "", "自然的条件", {"自然", "的", "", "", "", ""}},
        {2, 6, "", "自然的条件", {"自然", "的", "条件", "", "", "", "", "", ""}},
        {2, 5, "", "宅地造成条件", {"宅地", "造成", "条件", "", "", "", "", "", ""}},
        {2, 1, "", "その他条件", {"その他", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.youin) + " kind " + std::to_string(c.kind) + ' ' + c.use + ' ' + c.jyoken);
        const QVector<YouinLayoutRow> rows = conditionRows(c.youin, c.kind, u8(c.use), u8(c.jyoken));
        // Must hold before the loop, which uses the row index to read the expected captions too.
        ASSERT_EQ(rows.size(), qsizetype(c.captions.size()));
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].caption, u8(c.captions[i])) << "row " << i + 1;
    }
}

TEST(YouinItemCatalogue, ConditionsComeInListOrderWithALineUnderEachButTheLast)
{
    for (int youin = 1; youin <= 2; ++youin) {
        // Condition order of the list.
        QStringList order;
        // Each condition is noted at its first appearance, which gives its rank. The list for kind
        // 0 serves for every region kind, since the conditions stand in the same order in all of
        // them.
        for (const YouinItem& item : YouinItemCatalogue::items(youin, 0)) {
            if (!order.contains(item.jyokenName))
                order << item.jyokenName;
        }
        for (int kind = 1; kind <= 8; ++kind) {
            for (const QString& use : usesToTry(kind)) {
                SCOPED_TRACE(std::to_string(youin) + " kind " + std::to_string(kind) + ' ' + use.toStdString());
                const QVector<YouinLayoutRow> rows = YouinItemCatalogue::layoutRows(youin, kind, use);
                // Also covers names that are no use of the kind: they too must give a layout. The
                // call to last() further down needs at least one row.
                ASSERT_FALSE(rows.isEmpty());
                qsizetype previous = -1;
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    const qsizetype at = order.indexOf(rows[i].jyokenName);
                    // Equal ranks are allowed because the rows of one condition follow each other,
                    // and ranks may be skipped where a layout leaves a condition out. A smaller
                    // rank would mean that a condition comes back after another one has begun.
                    ASSERT_GE(at, previous) << "row " << i + 1;
                    previous = at;
                    // The size test comes first so that the next row is not read past the end.
                    const bool last = i + 1 == rows.size() || rows[i + 1].jyokenName != rows[i].jyokenName;
                    // The line belongs to the last row of a condition unless that row ends the
                    // grid. With three street rows at the top, rows 1 and 2 have none and row 3
                    // has one, because row 4 opens the access condition.
                    EXPECT_EQ(rows[i].lineBelow, last && i + 1 < rows.size()) << "row " << i + 1;
                }
                EXPECT_EQ(rows.last().jyokenName, u8("その他条件"));
            }
        }
    }
    // The single access row of the suburban roadside use is followed by a line at once.
    const QVector<YouinLayoutRow> rows = conditionRows(1, 3, u8("郊外路線商業地域"), u8("交通・接近条件"));
    // Stops on any other count, as the next check reads the first row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].lineBelow);
}

TEST(YouinItemCatalogue, RowsGiveTheTextsOfGridColumnsOneToSix)
{
    const QVector<YouinLayoutRow> rows = YouinItemCatalogue::layoutRows(1, 1, QString());
    // The checks below index up to rows[4], so at least five rows are needed.
    ASSERT_GE(rows.size(), 5);
    // Row 4: the station's name row of the station factor, labelled with the factor.
    const QStringList expected = {"1", "1", u8("交通・接近条件"), u8("最寄駅への接近性-場所"), u8("交通"),
                                  u8("最寄駅への接近性")};
    // Columns count from 1 and the expected texts from 0, hence the shift by one.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(rows[3].cellText(c), expected[c - 1]) << "column " << c;
    // A column outside 1 to 6 gives an empty text instead of an error, on both sides of the range.
    EXPECT_EQ(rows[3].cellText(0), QString());
    EXPECT_EQ(rows[3].cellText(7), QString());
    EXPECT_FALSE(rows[3].catalogueItem);
    // Row 5: the distance, a catalogue item with the next caption piece and an empty label.
    EXPECT_EQ(rows[4].komokuName, u8("最寄駅への接近性"));
    EXPECT_EQ(rows[4].cellText(5), u8("接近"));
    EXPECT_EQ(rows[4].cellText(6), QString());
    EXPECT_TRUE(rows[4].catalogueItem);
    // Row 3 is the last of the three street rows, so the line falls between it and the station
    // rows checked above.
    EXPECT_TRUE(rows[2].lineBelow);
}
