// The whole catalogue: group order and sizes, and checks that hold for every item.
#include "KomokuTestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <map>
#include <set>
#include <vector>

namespace {

// The expected shape of the groups of one region kind and factor kind. The uses of a kind differ
// in their item counts, but share the first and last names.
struct GroupShape {
    int kind;
    int youin;
    std::vector<int> counts; // per use number
    const char* firstJyoken;
    const char* firstKomoku;
    const char* lastJyoken;
    const char* lastKomoku;
};

// One row for each pair of the kinds 1 to 8 and the factor kinds 1 and 2. The lengths of counts
// give the number of uses per kind, 4 + 1 + 5 + 2 + 2 + 4 + 1 + 1 = 20, hence 40 groups, and the
// counts add up to 938 items. A change to the catalogue's size has to be made here and in those
// two totals.
const GroupShape kShapes[] = {
    {1, 1, {35, 35, 35, 33}, "街路条件", "系統及び連続性", "その他条件", "その他"},
    {1, 2, {25, 26, 26, 26}, "街路条件", "幅員", "その他条件", "その他"},
    {2, 1, {20}, "街路条件", "接面道路の系統構造等の状態", "その他条件", "その他"},
    {2, 2, {24}, "街路条件", "幅員", "その他条件", "その他"},
    {3, 1, {28, 28, 29, 28, 23}, "街路条件", "系統及び連続性", "その他条件", "その他"},
    {3, 2, {32, 32, 35, 35, 22}, "街路条件", "幅員", "その他条件", "その他"},
    {4, 1, {16, 16}, "街路条件", "系統及び連続性", "その他条件", "その他"},
    {4, 2, {21, 20}, "街路条件", "幅員", "その他条件", "その他"},
    {5, 1, {9, 9}, "画地条件", "道路の位置・規模・系統等", "その他条件", "その他２"},
    {5, 2, {25, 25}, "交通・接近条件", "最寄駅への接近性-時間", "その他条件", "その他"},
    {6, 1, {20, 20, 20, 20}, "交通・接近条件", "最寄駅への接近性", "その他条件", "その他"},
    {6, 2, {18, 18, 18, 18}, "交通・接近条件", "最寄駅への接近性", "その他条件", "その他"},
    {7, 1, {23}, "交通・接近条件", "最寄集落への接近性", "その他条件", "その他２"},
    {7, 2, {14}, "交通・接近条件", "最寄集落への接近性", "その他条件", "その他"},
    {8, 1, {19}, "交通・接近条件", "最寄集落への接近性", "その他条件", "その他"},
    {8, 2, {12}, "交通・接近条件", "最寄集落への接近性", "その他条件", "その他"},
};

// Returns a reference into kShapes, which lives as long as the program. An unknown pair throws
// instead of yielding some other group's shape.
const GroupShape& shapeOf(int kind, int youin)
{
    for (const GroupShape& s : kShapes) {
        if (s.kind == kind && s.youin == youin)
            return s;
    }
    throw std::logic_error("no shape");
}

// Decimals written in a number text.
int decimalsOf(const QString& number)
{
    // For "-99.9" the point is at index 3 of 5 characters, so 5 - 3 - 1 = 1 decimal; a number
    // without a point has none.
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(number.size() - dot - 1);
}

} // namespace

TEST(KomokuCatalogue, GroupsComeByKindThenUseThenFactorKind)
{
    const QVector<KomokuGroup>& groups = KomokuCatalogue::groups();
    // An ASSERT, because the loops below index the list directly and a shorter one would be read
    // past its end.
    ASSERT_EQ(groups.size(), 40);
    // g runs through the flat list while the three loops supply the expected order. Kind 1 takes
    // indexes 0 to 7: its first use has 0 and 1 for factor kinds 1 and 2, its second use 2 and 3.
    int g = 0;
    int items = 0;
    for (int kind = 1; kind <= 8; ++kind) {
        const QStringList uses = useNames(kind);
        for (int use = 1; use <= uses.size(); ++use) {
            for (int youin = 1; youin <= 2; ++youin, ++g) {
                SCOPED_TRACE(g + 1);
                EXPECT_EQ(groups[g].chiikiKbn, kind);
                EXPECT_EQ(groups[g].youtoName, uses[use - 1]);
                EXPECT_EQ(groups[g].youinKbn, youin);
                EXPECT_EQ(groups[g].items.size(), shapeOf(kind, youin).counts[use - 1]);
                items += int(groups[g].items.size());
            }
        }
    }
    EXPECT_EQ(items, 938);
}

TEST(KomokuCatalogue, EveryGroupRunsFromItsFirstToItsLastItem)
{
    ClsKomokuData data;
    for (const GroupShape& s : kShapes) {
        const QStringList uses = useNames(s.kind);
        // Guards counts[use - 1] below against a kind that has more uses than its row lists.
        ASSERT_EQ(int(s.counts.size()), uses.size());
        for (int use = 1; use <= uses.size(); ++use) {
            SCOPED_TRACE(uses[use - 1].toStdString() + ' ' + std::to_string(s.youin));
            // The seek places data on a group, and the calls after it answer for that group. Once
            // it fails they would describe something else, so the test stops.
            ASSERT_TRUE(data.SeekJyokenKomoku(s.kind, uses[use - 1], s.youin));
            const int n = data.KomokuCnt();
            EXPECT_EQ(n, s.counts[use - 1]);
            // Items count from 1, so 1 and n are the two ends of the group.
            EXPECT_EQ(data.JyokenName(1), QString::fromUtf8(s.firstJyoken));
            EXPECT_EQ(data.KomokuName(1), QString::fromUtf8(s.firstKomoku));
            EXPECT_EQ(data.JyokenName(n), QString::fromUtf8(s.lastJyoken));
            EXPECT_EQ(data.KomokuName(n), QString::fromUtf8(s.lastKomoku));
            // Condition and item name identify an item within its group.
            QSet<QString> keys;
            // The slash keeps the two names apart, since without it "ab" + "c" and "a" + "bc"
            // would make the same key. Equal keys fold in the set, so a repeated pair shows as a
            // size below n.
            for (int i = 1; i <= n; ++i)
                keys.insert(data.JyokenName(i) + QLatin1Char('/') + data.KomokuName(i));
            EXPECT_EQ(keys.size(), n);
        }
    }
}

TEST(KomokuCatalogue, RanksAndTitlesAreTheirListsSplitAtCommas)
{
    ClsKomokuData data;
    // The callback gets the kind, the use, the factor kind and the item's index. Calls on data
    // that take no index answer for the item being visited. An ASSERT inside the callback leaves
    // only the callback, so the walk goes on with the next item.
    forEachItem(data, [&](int, const QString&, int, int index) {
        const QString rankString = data.RankString(index);
        // Splitting an empty text gives one empty entry rather than none, so an item without ranks
        // is handled apart. Otherwise its RankCnt of 0 would be compared with 1.
        const QStringList ranks = rankString.isEmpty() ? QStringList() : rankString.split(QLatin1Char(','));
        ASSERT_EQ(data.RankCnt(), ranks.size());
        for (int r = 1; r <= ranks.size(); ++r) {
            EXPECT_EQ(data.Rank(r), ranks[r - 1]);
            // Catches a doubled or trailing comma in the list, which would make a rank without a
            // name.
            EXPECT_FALSE(ranks[r - 1].isEmpty());
        }
        // Rank numbers just outside 1 to the count give an empty text, not an error.
        EXPECT_EQ(data.Rank(0), QString());
        EXPECT_EQ(data.Rank(ranks.size() + 1), QString());

        const QString titleString = data.JyokenTitleString();
        const QStringList titles = titleString.isEmpty() ? QStringList() : titleString.split(QLatin1Char(','));
        ASSERT_EQ(data.JyokenTitleCnt(), titles.size());
        for (int c = 1; c <= titles.size(); ++c)
            EXPECT_EQ(data.JyokenTitle(c), titles[c - 1]);
        EXPECT_EQ(data.JyokenTitle(titles.size() + 1), QString());
    });
}

TEST(KomokuCatalogue, EveryColumnIsANumberTextOrListColumn)
{
    ClsKomokuData data;
    forEachItem(data, [&](int, const QString&, int, int) {
        const int columns = data.JyokenTitleCnt();
        for (int c = 1; c <= columns; ++c) {
            SCOPED_TRACE(c);
            // The type decides which other properties may be filled: limits and decimals belong to
            // numbers, a length to text and list columns, and the entries to lists alone.
            const QString type = data.DataType(c);
            if (type == QLatin1String("Double")) {
                EXPECT_EQ(data.DataLength(c), 0);
                EXPECT_EQ(data.Combo(c), QString());
                // The limits are texts and have to show as many decimals as the column takes: with
                // two places, both need two digits after the point, even if these are zeros.
                EXPECT_EQ(decimalsOf(data.Max(c)), data.Places(c));
                EXPECT_EQ(decimalsOf(data.Min(c)), data.Places(c));
                // A negative minimum and a positive maximum put 0 inside the range of each number
                // column.
                EXPECT_TRUE(data.Min(c).startsWith(QLatin1Char('-')));
                EXPECT_GT(data.Max(c).toDouble(), 0.0);
            } else if (type == QLatin1String("String") || type == QLatin1String("Combo")) {
                EXPECT_GT(data.DataLength(c), 0);
                EXPECT_EQ(data.Places(c), 0);
                EXPECT_EQ(data.Max(c), QString());
                EXPECT_EQ(data.Min(c), QString());
                if (type == QLatin1String("String")) {
                    EXPECT_EQ(data.Combo(c), QString());
                } else {
                    EXPECT_TRUE(data.DataLength(c) == 4 || data.DataLength(c) == 20 || data.DataLength(c) == 40);
                    const QStringList entries = data.Combo(c).split(QLatin1Char('\t'));
                    // The entries are separated by tabs and open with an empty one, the blank
                    // choice. No other entry may be empty, and four entries mean the blank and at
                    // least three real choices.
                    EXPECT_EQ(entries.first(), QString());
                    EXPECT_EQ(entries.mid(1).count(QString()), 0);
                    EXPECT_GE(entries.size(), 4);
                }
            } else {
                ADD_FAILURE() << "type " << type.toStdString();
            }
        }
        // Nothing past the last column.
        EXPECT_EQ(data.DataType(columns + 1), QString());
        EXPECT_EQ(data.DataLength(columns + 1), 0);
        EXPECT_EQ(data.Places(columns + 1), 0);
        EXPECT_EQ(data.Max(columns + 1), QString());
        EXPECT_EQ(data.Combo(columns + 1), QString());
    });
}

TEST(KomokuCatalogue, EnabledCellsLieWithinRanksAndColumns)
{
    ClsKomokuData data;
    forEachItem(data, [&](int, const QString&, int, int) {
        const int ranks = data.RankCnt();
        const int columns = data.JyokenTitleCnt();
        // Both loops start one below and end one above the valid numbers, to probe the border.
        // With 3 ranks and 2 columns that makes 5 x 4 = 20 cells, of which the 14 outside must be
        // disabled.
        for (int r = 0; r <= ranks + 1; ++r) {
            for (int c = 0; c <= columns + 1; ++c) {
                if (r < 1 || r > ranks || c < 1 || c > columns) {
                    // Enable takes the column first and the rank second, the reverse of the loop
                    // order here.
                    EXPECT_FALSE(data.Enable(c, r)) << "rank " << r << " column " << c;
                }
            }
        }
        // Every rank takes some value, and every column is taken by some rank.
        for (int r = 1; r <= ranks && columns > 0; ++r) {
            // Looks for one enabled cell in the row. The loop condition leaves out items without
            // columns, which have no cells to find.
            bool any = false;
            for (int c = 1; c <= columns; ++c)
                any = any || data.Enable(c, r);
            EXPECT_TRUE(any) << "rank " << r;
        }
        // The same search down each column, left out for items without ranks.
        for (int c = 1; c <= columns && ranks > 0; ++c) {
            bool any = false;
            for (int r = 1; r <= ranks; ++r)
                any = any || data.Enable(c, r);
            EXPECT_TRUE(any) << "column " << c;
        }
        // A text or list column is enabled for every rank.
        for (int c = 1; c <= columns; ++c) {
            if (data.DataType(c) != QLatin1String("Double")) {
                for (int r = 1; r <= ranks; ++r)
                    EXPECT_TRUE(data.Enable(c, r)) << "rank " << r << " column " << c;
            }
        }
    });
}

TEST(KomokuCatalogue, PerUseDefaultsCoverEveryUseOfTheKind)
{
    // Every item but these has digit setting 2 and rounding kind 1 for each use number.
    struct Special {
        int kind;
        int youin;
        const char* komoku;
        int keta;
        int calc;
    };
    // These five names all differ, so the name alone is enough as the key in seen.
    const Special specials[] = {
        {3, 1, "商業地域の中心への接近性", 2, 7}, {3, 1, "中心商業施設への接近性", 2, 7},
        {3, 1, "客足の流動性", 2, 7},            {3, 2, "最寄駅の乗降客の数", 2, 7},
        {6, 1, "搬出地点までの距離", 3, 1},
    };
    ClsKomokuData data;
    std::set<std::string> seen;
    forEachItem(data, [&](int kind, const QString&, int youin, int index) {
        // Starts from the common values and replaces them if the item is in the list, so each item
        // is checked against exactly one pair.
        int keta = 2;
        int calc = 1;
        for (const Special& s : specials) {
            if (s.kind == kind && s.youin == youin && data.KomokuName(index) == QString::fromUtf8(s.komoku)) {
                keta = s.keta;
                calc = s.calc;
                seen.insert(s.komoku);
            }
        }
        // The values are asked for each use of the kind, whichever use the item is being visited
        // under, because each item answers for them all.
        const int uses = int(useNames(kind).size());
        for (int u = 1; u <= uses; ++u) {
            EXPECT_EQ(data.Keta6Kaitei(u), keta) << "use " << u;
            EXPECT_EQ(data.CalcKbn6Kaitei(u), calc) << "use " << u;
        }
        // Past the uses of the kind: the fallbacks.
        EXPECT_EQ(data.Keta6Kaitei(uses + 1), 2);
        EXPECT_EQ(data.CalcKbn6Kaitei(uses + 1), 1);
        // Use 0 falls back like a number past the end, and the fallback does not follow the item:
        // 搬出地点までの距離 has digit setting 3 for its four uses, but 2 for uses 0 and 5.
        EXPECT_EQ(data.Keta6Kaitei(0), 2);
        EXPECT_EQ(data.CalcKbn6Kaitei(0), 1);
        EXPECT_EQ(data.HijunKakusa6Kaitei(1, 1, 1), 0.0);
        EXPECT_EQ(data.HijunKakusa6Kaitei(kind, data.RankCnt(), 1), 0.0);
        EXPECT_TRUE(data.SearchTop());
    });
    // Shows that each listed exception was met. A misspelt name would match no item and otherwise
    // go unnoticed.
    EXPECT_EQ(seen.size(), std::size(specials));
}

TEST(KomokuCatalogue, RankDerivationIsOffExactlyForTheListedItems)
{
    // By region kind and factor kind: the items without rank derivation, whichever use has them.
    const std::map<std::pair<int, int>, std::set<std::string>> off = {
        {{1, 1}, {"方位", "袋地", "崖地等", "高圧線下地"}},
        {{1, 2}, {"洪水・地すべり等"}},
        {{2, 1},
         {"利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性", "眺望の良否", "日照・通風等の良否", "地質・地盤等の良否",
          "植木等自然環境の良否", "危険施設・処理施設への接近の程度", "洪水・地すべり等災害発生の危険性",
          "騒音・振動等公害発生の程度", "形状", "接面道路との関係", "自然公園法等による規制の程度",
          "その他の規制", "その他"}},
        {{2, 2},
         {"観光資源の配置の状態", "利便施設・ﾚｸﾘｪｰｼｮﾝ施設の配置の状態", "景観の良否", "日照・温度等の気象の状態",
          "樹木等自然環境の良否", "地域の名声・知名度等", "周辺の利用の状態", "上水道", "下水道", "温泉Ａ",
          "温泉Ｂ", "危険処理施設への接近の程度", "洪水・地すべり等の災害発生の危険性",
          "騒音・振動等の公害発生の程度", "公法上規制の程度", "管理体制の整備の状態", "将来の動向", "その他"}},
        {{3, 1}, {"袋地", "崖地等"}},
        {{3, 2}, {"洪水、地すべり、高潮、崖くずれ等"}},
        {{4, 1}, {"鉄道専用引込線", "工業用水"}},
        {{4, 2}, {"洪水、地すべり、高潮、崖くずれ等"}},
        {{5, 2}, {"上水道・電気等", "変電所・ガスタンク等", "洪水・地すべり", "騒音・大気汚染等・教育施設等"}},
        {{7, 1}, {"高圧線下地減価", "無道路地減価"}},
    };
    ClsKomokuData data;
    std::map<std::pair<int, int>, std::set<std::string>> found;
    // Counts visits, not names: an item that occurs in four uses counts four times. The villa kind
    // has one use, so its 13 and 18 names make the 31 in the total of 49.
    int withoutColumns = 0;
    forEachItem(data, [&](int kind, const QString&, int youin, int index) {
        const std::string name = data.KomokuName(index).toStdString();
        const auto it = off.find({kind, youin});
        // A pair missing from the table means that no item there may have the derivation off. The
        // test against end() has to come first, as there is no set to look in then.
        const bool listed = it != off.end() && it->second.count(name);
        EXPECT_EQ(data.GetRankEnable(), !listed);
        // The key is created only when an item is found, so pairs without such an item are missing
        // from found just as they are from off, and the two maps can be compared directly. The set
        // keeps a name once, however many uses have it.
        if (!data.GetRankEnable())
            found[{kind, youin}].insert(name);
        // An item without condition columns has nothing to derive its rank from.
        if (data.JyokenTitleCnt() == 0) {
            EXPECT_FALSE(data.GetRankEnable());
            ++withoutColumns;
        }
    });
    // Adds what the check per item cannot see: a name in off that no item of the catalogue bears.
    EXPECT_EQ(found, off);
    // 袋地 and 崖地等 of four residential and four commercial uses, 31 villa items, and the
    // large-factory 鉄道専用引込線 and 工業用水.
    EXPECT_EQ(withoutColumns, 8 + 31 + 8 + 2);
}

TEST(KomokuCatalogue, TextColumnsHoldNinetyCharactersButTheseColumns)
{
    struct Wide {
        int kind;
        int youin;
        const char* komoku;
        int column;
        int length;
    };
    // The widths belong to one column each; the other text columns of these items are still
    // expected to hold 90.
    const Wide wide[] = {
        {3, 1, "三方路", 1, 120},         {3, 1, "四方路", 1, 120},       {5, 1, "高圧線下地", 2, 200},
        {7, 1, "高圧線下地減価", 2, 200}, {7, 1, "無道路地減価", 2, 200}, {8, 1, "傾斜の角度", 3, 10},
        {8, 1, "高圧線下地減価", 2, 200}, {8, 1, "無道路地減価", 2, 200},
    };
    ClsKomokuData data;
    std::set<std::string> seen;
    forEachItem(data, [&](int kind, const QString&, int youin, int index) {
        for (int c = 1; c <= data.JyokenTitleCnt(); ++c) {
            // Number and list columns are passed over; the lengths of lists are checked in the
            // next test.
            if (data.DataType(c) != QLatin1String("String"))
                continue;
            int length = 90;
            for (const Wide& w : wide) {
                if (w.kind == kind && w.youin == youin && w.column == c &&
                    data.KomokuName(index) == QString::fromUtf8(w.komoku)) {
                    length = w.length;
                    // The kind is part of the key because 高圧線下地減価 and 無道路地減価 are listed for both
                    // kind 7 and kind 8. By name alone the eight entries would leave only six in
                    // the set.
                    seen.insert(std::to_string(kind) + w.komoku);
                }
            }
            EXPECT_EQ(data.DataLength(c), length) << "column " << c;
        }
    });
    // A row whose name, kind or column fits nothing would leave the set short.
    EXPECT_EQ(seen.size(), std::size(wide));
}

TEST(KomokuCatalogue, ListColumnsOfferOneOfFiveLists)
{
    // The five lists are spelled as Combo returns them, joined by tabs with the blank choice in
    // front, so that a plain comparison checks wording and order together.
    const QString paving = QStringList{"", "完全舗装", "アスファルト舗装", "簡易舗装", "コンクリート舗装", "未舗装"}.join('\t');
    const QString supply = QStringList{"", "有", "可能", "無"}.join('\t');
    const QString zoning = QStringList{"",
                                       "近隣商業地域",
                                       "商業地域",
                                       "工業専用地域",
                                       "工業地域",
                                       "準工業地域",
                                       "第１種低層住居専用地域",
                                       "第２種低層住居専用地域",
                                       "第１種中高層住居専用地域",
                                       "第２種中高層住居専用地域",
                                       "第１種住居地域",
                                       "第２種住居地域",
                                       "準住居地域",
                                       "用途地域の指定はない"}
                               .join('\t');
    const QString slope = QStringList{"", "良", "普通", "悪"}.join('\t');
    const QString shape =
        QStringList{"", "長方形", "正方形", "やや不整形", "不整形", "相当に不整形", "極端に不整形"}.join('\t');

    struct Listed {
        int kind;
        int youin;
        const char* komoku;
        // Points to one of the texts above, as many rows share a list. Those are locals of this
        // test and outlive the table.
        const QString* list;
        int width;
    };
    // The width goes with the list: 4 for the supply list, 40 for the zoning list and 20 for the
    // other three.
    const Listed listed[] = {
        {1, 1, "舗装", &paving, 20},  {1, 1, "上水道", &supply, 4},   {1, 1, "下水道", &supply, 4},
        {1, 1, "都市ガス等", &supply, 4}, {1, 1, "用途地域等の地域・地区等", &zoning, 40},
        {1, 2, "舗装", &paving, 20},  {1, 2, "上水道", &supply, 4},   {1, 2, "下水道", &supply, 4},
        {1, 2, "都市ガス等", &supply, 4}, {1, 2, "用途地域等の地域・地区等", &zoning, 40},
        {2, 1, "上水道", &supply, 4}, {2, 1, "下水道", &supply, 4},   {2, 1, "温泉", &supply, 4},
        {3, 1, "舗装", &paving, 20},  {3, 1, "用途地域等の地域・地区等", &zoning, 40},
        {3, 2, "舗装", &paving, 20},  {3, 2, "用途地域等の地域・地区等", &zoning, 40},
        {3, 2, "地域・地区の規制", &zoning, 40},
        {4, 1, "舗装", &paving, 20},  {4, 1, "用途地域等の地域・地区等", &zoning, 40},
        {4, 2, "舗装", &paving, 20},  {4, 2, "規制", &zoning, 40},
        {5, 1, "用途地域等の地域・地区等", &zoning, 40}, {5, 2, "用途地域等の地域・地区等", &zoning, 40},
        {6, 1, "斜面の型", &slope, 20}, {7, 1, "形状", &shape, 20},
    };
    ClsKomokuData data;
    std::set<std::pair<int, std::string>> seen;
    forEachItem(data, [&](int kind, const QString&, int youin, int index) {
        const QString name = data.KomokuName(index);
        // Stays null for an item that is not listed, which then may not have a list column at all.
        const Listed* expected = nullptr;
        for (const Listed& l : listed) {
            if (l.kind == kind && l.youin == youin && name == QString::fromUtf8(l.komoku))
                expected = &l;
        }
        // A list column, when there is one, is the first column.
        for (int c = 1; c <= data.JyokenTitleCnt(); ++c) {
            const bool isList = data.DataType(c) == QLatin1String("Combo");
            // Works both ways: a listed item must have its list in column 1 and in no other, and
            // an item not listed must have none.
            EXPECT_EQ(isList, expected && c == 1) << "column " << c;
            // The check above does not stop the test, so a list column on an unlisted item arrives
            // here with a null pointer and must not be followed.
            if (isList && expected) {
                EXPECT_EQ(data.Combo(c), *expected->list);
                EXPECT_EQ(data.DataLength(c), expected->width);
                // Kind and factor kind are packed into one number, 3 and 1 giving 31. As the
                // factor kind is 1 or 2, two pairs cannot give the same number, and 舗装 can be seen
                // separately in each group that has it.
                seen.insert({kind * 10 + youin, expected->komoku});
            }
        }
    });
    // The 26 rows must each have been met; a row without a matching item would leave fewer.
    EXPECT_EQ(seen.size(), std::size(listed));
}
