// The rules that derive a rank from data: the range test, the count rule on a difference in
// persons and the kinds of condition titles.
#include "youin/YouinRankRule.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;
using namespace YouinRankRule;

TEST(YouinRankRule, RangeIncludesLowerExcludesUpperAndNeedsABound)
{
    struct Case {
        double lower, upper, value;
        bool hasLower, hasUpper, match;
    } cases[] = {
        {10, 20, 10, true, true, true},    // the lower bound matches
        {0, 10, 10, true, true, false},    // the upper bound does not
        {10, 20, 19.99, true, true, true},
        {10, 20, 9.99, true, true, false},
        {0, 0, 0, true, true, false},      // both present and both 0: never
        {0, 0, -5, true, true, false},
        {0, 0, -5, false, true, true},     // only an upper bound of 0: every negative value
        {0, 0, 0, false, true, false},
        {5, 0, 5, true, false, true},      // only a lower bound
        {5, 0, 4.9, true, false, false},
        {5, 10, 7, false, false, false},   // no bound
        {20, 10, 15, true, true, false},   // lower not below upper
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " " << c.value);
        EXPECT_EQ(CheckRange(c.lower, c.upper, c.value, c.hasLower, c.hasUpper), c.match);
    }
}

TEST(YouinRankRule, CountRuleOnTheDifferenceInPersons)
{
    // T(1,1) 1000, T(1,2) 500, T(2,2) 1000, T(2,3) 500, T(3,3) 500, T(3,4) 1000, T(4,4) 500, T(4,5) 1000.
    const std::map<std::pair<int, int>, double> table{{{1, 1}, 1000}, {{1, 2}, 500}, {{2, 2}, 1000},
                                                      {{2, 3}, 500},  {{3, 3}, 500}, {{3, 4}, 1000},
                                                      {{4, 4}, 500},  {{4, 5}, 1000}};
    const auto T = [&](int col, int rank) {
        const auto it = table.find({col, rank});
        return it == table.end() ? 0.0 : it->second;
    };
    const struct {
        double diff;
        int rank;
    } cases[] = {{1200, 1}, {1000, 1}, {700, 2}, {500, 2}, {0, 3}, {-500, 3}, {-600, 4}, {-1000, 4}, {-1001, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diff);
        EXPECT_EQ(GetCountRank(T, c.diff), c.rank);
    }
    // Ranks 2 to 4 with both bounds 0 match nothing; rank 5's bound of 0 takes every negative value.
    const auto onlyFirst = [](int c, int r) { return c == 1 && r == 1 ? 100.0 : 0.0; };
    EXPECT_EQ(GetCountRank(onlyFirst, 0), 0);
    EXPECT_EQ(GetCountRank(onlyFirst, 99), 0);
    EXPECT_EQ(GetCountRank(onlyFirst, -3), 5);
}

TEST(YouinRankRule, TitleKindsAsListedAndEverythingElseDerivesNothing)
{
    const struct {
        QString titles;
        TitleKind kind;
    } cases[] = {
        {u"文言"_s, TitleKind::Wording},
        {u"形状"_s, TitleKind::Wording},
        {u"m以上,m未満"_s, TitleKind::Range2},
        {u"m以上,m未満,文言"_s, TitleKind::Range2},
        {u"倍以上,倍未満"_s, TitleKind::Range2},
        {u"m以上,m未満,m以上,m未満"_s, TitleKind::Range4},
        {u"人以上多い,人未満多い,人未満少ない,人以上少ない"_s, TitleKind::Persons},
        {u"舗装,舗装率()%以上"_s, TitleKind::None},
        {u"m以上, m未満"_s, TitleKind::None}, // exact text only
        {QString(), TitleKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.toStdString());
        EXPECT_EQ(KindOfTitles(c.titles), c.kind);
    }
}

