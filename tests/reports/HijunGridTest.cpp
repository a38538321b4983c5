// The criteria grid of one item: each layout type's cells, the first and last ranks' columns from
// the catalogue, the number format, the zero-value flag, the blanking of an item with no value
// other than 0, and an item without its row left untouched.
#include "hijun/ClsKomokuData.h"
#include "reports/kit/ReportRun.h"
#include "KijunTestSupport.h"
#include "reports/kijun/HijunGrid.h"

namespace {

struct GridCase {
    const char* name;
    qint32 kbn;
    QString use;
    QString cond;
    QString item;
    int type;
    bool zero;
    QList<TableCell> cells;
    QHash<QString, QString> expected; // every field written, suffix → text
    bool stored = true;               // false: the item has no T_MAIN row
};

using HijunGridCells = KijunCard;

TEST_F(HijunGridCells, LayoutTypesWriteTheirCells)
{
    const QString std = u"標準住宅地域"_s;
    const QList<TableCell> type7{{1, 1, u"5"_s},  {1, 2, u"99"_s}, {2, 1, u"5"_s},  {2, 2, u"10"_s}, {3, 1, u"10"_s},
                                  {3, 2, u"20"_s}, {4, 1, u"20"_s}, {4, 2, u"30"_s}, {5, 1, u"88"_s}, {5, 2, u"30"_s}};
    const QHash<QString, QString> pairs7{{u"_1_2"_s, u"5"_s},  {u"_2_2"_s, u"10"_s}, {u"_1_3"_s, u"10"_s},
                                         {u"_2_3"_s, u"20"_s}, {u"_1_4"_s, u"20"_s}, {u"_2_4"_s, u"30"_s}};
    const auto with = [](QHash<QString, QString> base, const QHash<QString, QString>& more) {
        base.insert(more);
        return base;
    };
    const QList<GridCase> cases{
        // 土地の利用度 takes rank 1 in column 1: rank 1 from column 1, rank 5 from column 2.
        {"type 7, first rank in column 1", 2, std, u"環境条件"_s, u"土地の利用度"_s, 7, true, type7,
         with(pairs7, {{u"_1"_s, u"5"_s}, {u"_5"_s, u"30"_s}})},
        // 最寄駅への接近性 does not: rank 1 from column 2, rank 5 from column 1.
        {"type 7, first rank not in column 1", 2, std, u"交通・接近条件"_s, u"最寄駅への接近性"_s, 7, true, type7,
         with(pairs7, {{u"_1"_s, u"99"_s}, {u"_5"_s, u"88"_s}})},
        {"type 7, every value 0 or empty", 2, std, u"交通・接近条件"_s, u"都心への接近性"_s, 7, true,
         {{1, 2, u"0"_s}, {2, 1, u""_s}, {2, 2, u"0"_s}, {5, 1, u"0"_s}},
         {{u"_1"_s, u""_s}, {u"_1_2"_s, u""_s}, {u"_2_2"_s, u""_s}, {u"_1_3"_s, u""_s}, {u"_2_3"_s, u""_s},
          {u"_1_4"_s, u""_s}, {u"_2_4"_s, u""_s}, {u"_5"_s, u""_s}}},
        // Not in the catalogue: plain number text; the pair of columns 3 and 4 (both 0) is not written.
        {"type 8, zero-value flag off", 1, std, u"街路条件"_s, u"試験項目"_s, 8, false,
         {{3, 1, u"0"_s}, {3, 2, u"12"_s}, {3, 3, u"0"_s}, {3, 4, u"0"_s}}, {{u"_1_3"_s, u""_s}, {u"_2_3"_s, u"12"_s}}},
        {"type 8, zero-value flag on", 1, std, u"街路条件"_s, u"試験項目"_s, 8, true,
         {{3, 1, u"0"_s}, {3, 2, u"12"_s}, {3, 3, u"0"_s}, {3, 4, u"0"_s}}, {{u"_1_3"_s, u"0"_s}, {u"_2_3"_s, u"12"_s}}},
        {"type 9, rank 3 crosses its columns", 1, std, u"街路条件"_s, u"試験項目"_s, 9, true,
         {{1, 1, u"1"_s}, {2, 1, u"21"_s}, {2, 2, u"22"_s}, {3, 2, u"32"_s}, {3, 3, u"33"_s}, {4, 3, u"43"_s},
          {4, 4, u"44"_s}, {5, 4, u"54"_s}},
         {{u"_1"_s, u"1"_s}, {u"_1_2"_s, u"21"_s}, {u"_2_2"_s, u"22"_s}, {u"_2_3"_s, u"32"_s}, {u"_1_3"_s, u"33"_s},
          {u"_2_4"_s, u"43"_s}, {u"_1_4"_s, u"44"_s}, {u"_5"_s, u"54"_s}}},
        // Single values of 0 blank; the middle pair prints its 0 whatever the flag.
        {"type 12", 1, std, u"街路条件"_s, u"試験項目"_s, 12, false, {{1, 2, u"0"_s}, {2, 1, u"0"_s}, {2, 2, u"15"_s}, {3, 1, u"40"_s}},
         {{u"_1"_s, u""_s}, {u"_1_3"_s, u"0"_s}, {u"_2_3"_s, u"15"_s}, {u"_5"_s, u"40"_s}}},
        {"type 20 reverses five ranks", 1, std, u"街路条件"_s, u"試験項目"_s, 20, true, {{1, 1, u"A"_s}, {5, 1, u"E"_s}, {2, 2, u"x"_s}},
         {{u"_5"_s, u"A"_s}, {u"_4"_s, u""_s}, {u"_3"_s, u""_s}, {u"_2"_s, u""_s}, {u"_1"_s, u"E"_s}}},
        {"type 21 reverses three ranks", 1, std, u"街路条件"_s, u"試験項目"_s, 21, true,
         {{1, 1, u"上"_s}, {2, 1, u"中"_s}, {3, 1, u"下"_s}}, {{u"_5"_s, u"上"_s}, {u"_3"_s, u"中"_s}, {u"_1"_s, u"下"_s}}},
        // 間口狭小 of the high-grade use: two places, rank 1 in column 1.
        {"places 2", 1, u"優良住宅地域"_s, u"画地条件"_s, u"間口狭小"_s, 7, true, {{1, 1, u"1234.4"_s}},
         {{u"_1"_s, u"1,234.40"_s}, {u"_5"_s, u""_s}}},
        // Places 0, half away from zero.
        {"places 0", 2, std, u"交通・接近条件"_s, u"最寄商業施設への接近性-距離"_s, 7, true,
         {{1, 2, u"1234.4"_s}, {5, 1, u"2.5"_s}}, {{u"_1"_s, u"1,234"_s}, {u"_5"_s, u"3"_s}}},
        {"no main row", 1, std, u"街路条件"_s, u"試験項目"_s, 7, true, {{1, 1, u"5"_s}}, {}, false},
    };
    ClsKomokuData catalogue;
    ReportRun run;
    int n = 0;
    for (const GridCase& c : cases) {
        // each case its own table, so that items of the same name do not meet
        const Key key{c.kbn, 1, c.use, QString::number(++n)};
        if (c.stored)
            addItem(key, c.cond, c.item, c.cells);
        ClsTHijunMain main;
        for (const auto& [field, value] :
             CaseDb::Values{{"F_KBN", key.kbn}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", 1}, {"F_JYOKYO_FUGOU", 1}, {"F_RUIJI_FUGOU", QString()},
                            {"F_HIJUN_NAME", key.hijunName}, {"F_YOUTO_NAME", c.use}, {"F_JYOKEN_NAME", c.cond}, {"F_KOMOKU_NAME", c.item}})
            main.COLDATA(field, value);
        ClsTHijunJyoken jyoken;
        SurveyRecordingPage page;
        HijunGrid::PrintHijunGrid(c.type, u"F_DATA7"_s, {run, hijun.get(), &catalogue}, main, jyoken, page, c.zero);
        QHash<QString, QString> expected;
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            expected.insert(u"F_DATA7"_s + it.key(), it.value());
        EXPECT_EQ(page.texts, expected) << c.name;
    }
}

TEST(HijunGrid, NumFormat)
{
    const std::pair<int, const char*> cases[] = {{-1, "#,##0"}, {0, "#,##0"}, {1, "#,##0.0"}, {2, "#,##0.00"}, {3, "#,##0.000"}};
    for (const auto& [places, format] : cases)
        EXPECT_EQ(HijunGrid::NumFormat(places), QString::fromLatin1(format)) << places;
}

} // namespace
