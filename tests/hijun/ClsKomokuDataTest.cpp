// The cursor of ClsKomokuData and the fallbacks of its members.
#include "KomokuTestSupport.h"

namespace {

// Moves the cursor of ClsKomokuData over the catalogue and checks what each getter returns where
// it lands. The cursor has two parts: a group, picked by region kind, use and factor kind, and an
// item number inside it. Seeking a group sets the first part alone, while seeking an item sets
// both, so a number can outlive the group it was found in. Group getters take an item number as
// argument; item getters read the cursor and give fixed fallbacks when it points at nothing.
// kWidth, item 2 of a 35-item group, is the usual starting point.
const ItemRef kWidth{1, "優良住宅地域", 1, "街路条件", "幅員"};

// Every item member gives its fallback.
void expectNoItem(const ClsKomokuData& data)
{
    // The group is left out on purpose: callers use this helper both with no group and with a
    // current group whose item is missing, so KomokuCnt is checked by them.
    EXPECT_EQ(data.RankCnt(), 0);
    EXPECT_EQ(data.JyokenTitleCnt(), 0);
    EXPECT_FALSE(data.GetRankEnable());
    EXPECT_FALSE(data.SearchTop());
    EXPECT_EQ(data.Rank(1), QString());
    // These two fallbacks are not zero: 2 for Keta6Kaitei and 1 for CalcKbn6Kaitei. Code reading
    // them cannot tell a fallback from a stored 2 or 1.
    EXPECT_EQ(data.Keta6Kaitei(1), 2);
    EXPECT_EQ(data.CalcKbn6Kaitei(1), 1);
    EXPECT_EQ(data.HijunKakusa6Kaitei(1, 1, 1), 0.0);
    EXPECT_EQ(data.JyokenTitleString(), QString());
    EXPECT_EQ(data.JyokenTitle(1), QString());
    EXPECT_EQ(data.DataType(1), QString());
    EXPECT_EQ(data.DataLength(1), 0);
    EXPECT_EQ(data.Places(1), 0);
    EXPECT_EQ(data.Max(1), QString());
    EXPECT_EQ(data.Min(1), QString());
    EXPECT_EQ(data.Combo(1), QString());
    EXPECT_FALSE(data.Enable(1, 1));
}

} // namespace

TEST(ClsKomokuData, ANewObjectHasNoGroupAndNoItem)
{
    ClsKomokuData data;
    EXPECT_EQ(data.KomokuCnt(), 0);
    EXPECT_EQ(data.JyokenName(1), QString());
    EXPECT_EQ(data.KomokuName(1), QString());
    EXPECT_EQ(data.RankString(1), QString());
    expectNoItem(data);
}

TEST(ClsKomokuData, SeekingAGroupMatchesKindUseAndFactorKindExactly)
{
    struct Case {
        int kind;
        const char* use;
        int youin;
        bool found;
        int count;
    };
    // The factor kind is part of the key: the same kind and use give 35 items for factor kind 1
    // and 25 for factor kind 2.
    const Case cases[] = {
        {1, "優良住宅地域", 1, true, 35},
        {1, "優良住宅地域", 2, true, 25},
        {8, "畑地地域", 2, true, 12},
        {2, "優良住宅地域", 1, false, 0},   // the use of another kind
        {1, "優良住宅地域", 3, false, 0},   // no such factor kind
        {1, "優良住宅地域 ", 1, false, 0},  // trailing blank
        {1, "優良住宅", 1, false, 0},
        {3, "高度商業地域", 1, true, 28},
        {3, "準高度商業地域", 2, true, 32},
    };
    ClsKomokuData data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        ASSERT_TRUE(data.SeekJyokenKomoku(1, QStringLiteral("混在住宅地域"), 1)); // some group current first
        EXPECT_EQ(data.SeekJyokenKomoku(c.kind, QString::fromUtf8(c.use), c.youin), c.found);
        // Since a group was current just before, a count of 0 shows that a failed seek drops the
        // old group instead of leaving it in place.
        EXPECT_EQ(data.KomokuCnt(), c.count);
        EXPECT_EQ(data.JyokenName(1).isEmpty(), !c.found);
    }
}

TEST(ClsKomokuData, SeekingAnItemMakesItCurrent)
{
    ClsKomokuData data;
    ASSERT_TRUE(kWidth.seek(data));
    EXPECT_EQ(data.KomokuCnt(), 35);
    EXPECT_EQ(data.RankCnt(), 5);
    EXPECT_EQ(data.Rank(1), QStringLiteral("優る"));
    EXPECT_EQ(data.Rank(5), QStringLiteral("劣る"));
    // Ranks count from 1, so with five ranks number 6 is the first one past the end and gives an
    // empty string.
    EXPECT_EQ(data.Rank(6), QString());
    EXPECT_EQ(data.JyokenTitleCnt(), 4);
    EXPECT_EQ(data.JyokenTitle(3), QStringLiteral("m以上"));
    EXPECT_EQ(data.JyokenTitleString(), QStringLiteral("m以上,m未満,m以上,m未満"));
    EXPECT_EQ(data.DataType(1), QStringLiteral("Double"));
    EXPECT_EQ(data.Places(1), 1);
    EXPECT_EQ(data.Max(1), QStringLiteral("9999.9"));
    EXPECT_EQ(data.Min(1), QStringLiteral("-9999.9"));
    EXPECT_EQ(data.Combo(1), QString());
    EXPECT_TRUE(data.Enable(1, 1));
    // Column 3 exists, as its title above shows, yet it is disabled at ranks 1 and 5. False
    // therefore means either a disabled cell or a missing column.
    EXPECT_FALSE(data.Enable(3, 1));
    EXPECT_FALSE(data.Enable(3, 5));
    EXPECT_FALSE(data.Enable(5, 1)); // no such column
    EXPECT_TRUE(data.GetRankEnable());
    EXPECT_TRUE(data.SearchTop());
}

TEST(ClsKomokuData, AMissingItemLeavesTheGroupCurrentWithoutAnItem)
{
    const ItemRef misses[] = {
        {1, "優良住宅地域", 1, "街路条件", "存在しない項目"},
        {1, "優良住宅地域", 1, "環境条件", "幅員"}, // right item, wrong condition
        {1, "優良住宅地域", 1, "街路条件", "幅員 "},
    };
    ClsKomokuData data;
    for (const ItemRef& miss : misses) {
        SCOPED_TRACE(miss.label());
        // Seeking the width item again on each turn puts a valid item under the cursor, so the
        // failed seek has to clear it. Without this, later turns would start with no item and
        // prove nothing.
        ASSERT_TRUE(kWidth.seek(data));
        EXPECT_FALSE(miss.seek(data));
        EXPECT_EQ(data.KomokuCnt(), 35);
        EXPECT_EQ(data.KomokuName(2), QStringLiteral("幅員"));
        expectNoItem(data);
    }
}

TEST(ClsKomokuData, AMissingGroupLeavesNoGroupAndKeepsTheItemNumber)
{
    ClsKomokuData data;
    ASSERT_TRUE(kWidth.seek(data)); // item 2
    // Region kind 2 lacks this use, so the seek already fails at the group. Unlike a missing item
    // in an existing group, this leaves the item number at 2.
    EXPECT_FALSE(data.SeekYouinData(2, QStringLiteral("優良住宅地域"), 1, QStringLiteral("街路条件"),
                                    QStringLiteral("幅員")));
    EXPECT_EQ(data.KomokuCnt(), 0);
    expectNoItem(data);
    // Item 2 again once a group is current: "幅員" of the commercial group as well.
    ASSERT_TRUE(data.SeekJyokenKomoku(3, QStringLiteral("高度商業地域"), 1));
    EXPECT_EQ(data.RankCnt(), 5);
    EXPECT_EQ(data.JyokenTitleString(), QStringLiteral("m以上,m未満,m以上,m未満"));
}

TEST(ClsKomokuData, SeekingAGroupKeepsTheItemNumber)
{
    ClsKomokuData data;
    ASSERT_TRUE(data.SeekYouinData(1, QStringLiteral("優良住宅地域"), 1, QStringLiteral("画地条件"),
                                   QStringLiteral("三角地"))); // item 20 here
    // The count is read to show that the item was really found, before the group is changed under
    // its number.
    EXPECT_EQ(data.RankCnt(), 5);

    // Item 20 of the farm-village group is "高低" ...
    ASSERT_TRUE(data.SeekJyokenKomoku(1, QStringLiteral("農家集落地域"), 1));
    EXPECT_EQ(data.RankCnt(), 5);
    EXPECT_EQ(data.JyokenTitleString(), QStringLiteral("文言"));
    EXPECT_EQ(data.Rank(1), QStringLiteral("優る"));
    // ... the prospective-land group has no item 20 ...
    ASSERT_TRUE(data.SeekJyokenKomoku(5, QStringLiteral("小規模開発地域"), 1));
    // Nine items are fewer than 20, so the kept number points past the end and the item getters
    // fall back.
    EXPECT_EQ(data.KomokuCnt(), 9);
    expectNoItem(data);
    // ... and the paddy-field group's item 20 is "補助金・融資金等の助成の程度".
    ASSERT_TRUE(data.SeekJyokenKomoku(7, QStringLiteral("田地地域"), 1));
    EXPECT_EQ(data.Rank(1), QStringLiteral("優る"));
    // The number 20 has survived a group too short for it: only the group was sought since, and
    // the item getters work again.
    EXPECT_EQ(data.RankCnt(), 3);
}

TEST(ClsKomokuData, GroupMembersTakeAnItemNumberWithinTheGroup)
{
    ClsKomokuData data;
    ASSERT_TRUE(data.SeekJyokenKomoku(1, QStringLiteral("優良住宅地域"), 1));
    EXPECT_EQ(data.KomokuName(0), QString());
    EXPECT_EQ(data.JyokenName(0), QString());
    // With 35 items the valid numbers are 1 to 35; 0 and 36 are the nearest ones outside and give
    // empty strings.
    EXPECT_EQ(data.KomokuName(36), QString());
    EXPECT_EQ(data.JyokenName(36), QString());
    EXPECT_EQ(data.RankString(36), QString());
    EXPECT_EQ(data.KomokuName(35), QStringLiteral("その他"));
    EXPECT_EQ(data.JyokenName(35), QStringLiteral("その他条件"));
    EXPECT_EQ(data.RankString(2), QStringLiteral("優る,やや優る,普通,やや劣る,劣る"));
    // They ignore the item cursor, which stays unset.
    expectNoItem(data);
}

TEST(ClsKomokuData, AnItemWithoutRanksOrColumnsGivesFallbacks)
{
    ClsKomokuData data;
    ASSERT_TRUE(data.SeekYouinData(1, QStringLiteral("優良住宅地域"), 1, QStringLiteral("画地条件"),
                                   QStringLiteral("袋地")));
    // This item is number 29 of its group. It exists but has no ranks, so a rank count of 0 does
    // not by itself mean that no item is current.
    EXPECT_EQ(data.RankCnt(), 0);
    EXPECT_EQ(data.RankString(29), QString());
    EXPECT_EQ(data.KomokuName(29), QStringLiteral("袋地"));
    EXPECT_EQ(data.JyokenTitleCnt(), 0);
    EXPECT_EQ(data.JyokenTitleString(), QString());
    EXPECT_EQ(data.DataType(1), QString());
    EXPECT_FALSE(data.Enable(1, 1));
    EXPECT_FALSE(data.GetRankEnable());
    // Among the values checked here this is the one that differs from expectNoItem, so it tells an
    // item without ranks from no item at all.
    EXPECT_TRUE(data.SearchTop());
    for (int use = 1; use <= 4; ++use) {
        EXPECT_EQ(data.Keta6Kaitei(use), 2);
        EXPECT_EQ(data.CalcKbn6Kaitei(use), 1);
    }
}

TEST(ClsKomokuData, DefaultsArePerUseNumberOfTheRegionKind)
{
    ClsKomokuData data;
    ASSERT_TRUE(data.SeekYouinData(3, QStringLiteral("高度商業地域"), 2, QStringLiteral("交通・接近条件"),
                                   QStringLiteral("最寄駅の乗降客の数")));
    // Region kind 3 has five uses, and each must give 7. The sixth number then falls back to 1,
    // which shows the 7 is not a constant answer.
    for (int use = 1; use <= 5; ++use)
        EXPECT_EQ(data.CalcKbn6Kaitei(use), 7) << use;
    EXPECT_EQ(data.CalcKbn6Kaitei(6), 1); // past the five uses
    EXPECT_TRUE(data.Enable(1, 1));
    EXPECT_FALSE(data.Enable(1, 3));

    ASSERT_TRUE(data.SeekYouinData(6, QStringLiteral("山村奥地林地地域"), 1, QStringLiteral("交通・接近条件"),
                                   QStringLiteral("搬出地点までの距離")));
    // Here the four uses hold 3, so the 2 for number 5 is recognisable as the fallback.
    for (int use = 1; use <= 4; ++use)
        EXPECT_EQ(data.Keta6Kaitei(use), 3) << use;
    EXPECT_EQ(data.Keta6Kaitei(5), 2);
    EXPECT_EQ(data.CalcKbn6Kaitei(1), 1);
}

TEST(ClsKomokuData, AListColumnBeginsWithItsEmptyEntry)
{
    ClsKomokuData data;
    ASSERT_TRUE(data.SeekYouinData(1, QStringLiteral("優良住宅地域"), 1, QStringLiteral("街路条件"),
                                   QStringLiteral("舗装")));
    EXPECT_EQ(data.DataType(1), QStringLiteral("Combo"));
    EXPECT_EQ(data.DataLength(1), 20);
    // Entries are separated by tabs, and the leading tab makes the first one empty. Splitting
    // gives six entries: the empty one and five pavings.
    EXPECT_EQ(data.Combo(1), QStringLiteral("\t完全舗装\tアスファルト舗装\t簡易舗装\tコンクリート舗装\t未舗装"));
}

TEST(ClsKomokuData, EveryObjectHasItsOwnCursor)
{
    ClsKomokuData a;
    ClsKomokuData b;
    ASSERT_TRUE(kWidth.seek(a));
    ASSERT_TRUE(b.SeekYouinData(8, QStringLiteral("畑地地域"), 2, QStringLiteral("その他条件"),
                                QStringLiteral("その他")));
    // Read after b has moved to another group, so a cursor shared between objects would show 12
    // here instead of 35.
    EXPECT_EQ(a.KomokuCnt(), 35);
    EXPECT_EQ(a.RankCnt(), 5);
    EXPECT_EQ(b.KomokuCnt(), 12);
    EXPECT_EQ(b.RankCnt(), 3);
    ClsKomokuData c = a; // a copy carries the cursor and then goes its own way
    ASSERT_TRUE(c.SeekJyokenKomoku(2, QStringLiteral("別荘地域"), 1));
    EXPECT_EQ(c.KomokuCnt(), 20);
    // The source still has its 35 items after the copy moved to a group of 20.
    EXPECT_EQ(a.KomokuCnt(), 35);
}
