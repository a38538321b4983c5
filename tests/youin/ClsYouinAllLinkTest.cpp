// Linked items and ranks derived from data: the ratios of frontage and depth, the facility
// average, and the events that tell the screens which cells changed, in their order.
#include "YouinFixture.h"

using namespace youin;

namespace {

const QString kMaguchi = u"間口"_s;
const QString kOkuyuki = u"奥行"_s;
const QString kRatio = u"奥行/間口"_s;

// The neighbourhood row is in place before a test body runs, but obj stays null until load is
// called, so data and every store through obj must come after it.
struct Linked : CardFolder {
    qint32 jyokyo = addNeighbourhood();
    std::unique_ptr<ClsYouinAll> obj;

    // Lands are added before the region is read, so the region is entry 1 and the lands are
    // entries 2 and up. The result goes into a member because ASSERT_EQ needs a function that
    // returns void.
    void load(qint32 lands = 1)
    {
        for (qint32 i = 1; i <= lands; ++i)
            addLand(jyokyo, QString::number(i), i);
        obj = treeObject(1);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
        ASSERT_EQ(obj->TreeCnt(), lands + 1);
    }
    QString data(qint32 entry, const QString& komoku, const QString& jyoken = kKakuchi)
    {
        return obj->DataValue(entry, jyoken, komoku);
    }
    // Rank rows of a ratio item: each rank's lower bound in column 1, upper bound in column 2.
    void ratioItem(const QString& komoku, std::initializer_list<std::pair<QString, QString>> bounds)
    {
        const qint32 item = addItem(kKakuchi, komoku);
        // A pair's place in the list is its rank, counted from 1; a null bound leaves that side of
        // the range open.
        qint32 rank = 1;
        for (const auto& [lower, upper] : bounds) {
            addValue(item, 1, rank, lower);
            addValue(item, 2, rank, upper);
            ++rank;
        }
    }
};

// Entry 1 is the yardstick: frontage gives 8 / 10 = 0.8 and depth gives 30 / 20 = 1.5 for two
// items. The long-depth item divides the two proportions instead, 3.75 / 2 = 1.875, kept as 1.88.
TEST_F(Linked, FrontageAndDepthGiveTheRatiosOfEveryEntry)
{
    load();
    obj->DataValue(1, kKakuchi, kMaguchi, u"10"_s);
    obj->DataValue(1, kKakuchi, kOkuyuki, u"20"_s);
    obj->DataValue(2, kKakuchi, kMaguchi, u"8"_s);
    obj->DataValue(2, kKakuchi, kOkuyuki, u"30"_s);
    const struct {
        qint32 entry;
        QString komoku, value;
    } expected[] = {{1, kRatio, u"2"_s},          {2, kRatio, u"3.75"_s},          {2, u"間口狭小"_s, u"0.8"_s},
                    {2, u"奥行逓減"_s, u"1.5"_s}, {2, u"奥行短小"_s, u"1.5"_s}, {2, u"奥行長大"_s, u"1.88"_s}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.komoku.toStdString());
        EXPECT_EQ(data(e.entry, e.komoku), e.value);
    }
    // Entry 1's frontage of 0: every compared entry's ratio becomes 0.
    obj->DataValue(1, kKakuchi, kMaguchi, u"0"_s);
    EXPECT_EQ(data(2, u"間口狭小"_s), u"0"_s);
}

TEST_F(Linked, EventsComeInTheOrderOfTheNestedStores)
{
    ratioItem(u"間口狭小"_s, {{u"1.0"_s, {}}, {u"0.7"_s, u"1.0"_s}, {u"0.5"_s, u"0.7"_s}});
    ratioItem(u"奥行長大"_s, {{{}, u"2.0"_s}, {u"2.0"_s, u"3.0"_s}});
    load(2);
    obj->DataValue(1, kKakuchi, kMaguchi, u"10"_s);
    obj->DataValue(1, kKakuchi, kOkuyuki, u"20"_s);
    obj->DataValue(2, kKakuchi, kOkuyuki, u"30"_s);

    auto events = record(*obj);
    obj->DataValue(2, kKakuchi, kMaguchi, u"8"_s);
    // An inner store reports before the one that caused it. The proportion 30 / 8 = 3.75 first
    // gives 1.88 for the long depth, whose rank comes ahead of its data, and only then is reported
    // itself. The typed frontage raises no event.
    const QList<Event> typed{{u"R"_s, 2, kKakuchi, u"奥行長大"_s}, {u"D"_s, 2, kKakuchi, u"奥行長大"_s},
                             {u"D"_s, 2, kKakuchi, kRatio},         {u"R"_s, 2, kKakuchi, u"間口狭小"_s},
                             {u"D"_s, 2, kKakuchi, u"間口狭小"_s}};
    EXPECT_EQ(*events, typed);
    EXPECT_EQ(obj->RankValue(2, kKakuchi, u"奥行長大"_s), u"普通"_s);
    EXPECT_EQ(obj->RankValue(2, kKakuchi, u"間口狭小"_s), u"やや劣る"_s);

    // Entry 1's depth rewrites both depth ratios of every compared entry, then the long-depth ratio
    // through entry 1's new proportion; entry 1's own ratio ranks are never derived.
    events->clear();
    obj->DataValue(1, kKakuchi, kOkuyuki, u"40"_s);
    QList<Event> depth;
    for (const Event& e : *events) {
        if (e.kind == u"D"_s)
            depth << e;
    }
    // Entry 1's proportion becomes 40 / 10 = 4, and the long-depth stores nested in it come first.
    // Entry 3 has no dimensions, yet its cells are rewritten and reported too.
    const QList<Event> rewritten{{u"D"_s, 2, kKakuchi, u"奥行長大"_s}, {u"D"_s, 3, kKakuchi, u"奥行長大"_s},
                                 {u"D"_s, 1, kKakuchi, kRatio},         {u"D"_s, 2, kKakuchi, u"奥行逓減"_s},
                                 {u"D"_s, 2, kKakuchi, u"奥行短小"_s}, {u"D"_s, 3, kKakuchi, u"奥行逓減"_s},
                                 {u"D"_s, 3, kKakuchi, u"奥行短小"_s}};
    EXPECT_EQ(depth, rewritten);
    EXPECT_EQ(data(2, u"奥行逓減"_s), u"0.75"_s);
    EXPECT_EQ(data(2, u"奥行長大"_s), u"0.94"_s);
    EXPECT_EQ(obj->RankValue(1, kKakuchi, u"奥行長大"_s), QString());
}

TEST_F(Linked, FacilityAverageIgnoresEmptyAndZeroDistances)
{
    load();
    // Empty and zero distances drop out of the divisor as well as the sum: 400 and 800 give 1200 /
    // 2 = 600, not 1200 / 4 = 300. With none left the result is 0, not an empty text.
    const struct {
        QStringList distances;
        QString average;
    } cases[] = {{{u"400"_s, {}, u"800"_s, u"0"_s}, u"600"_s},
                 {{u"100"_s, u"101"_s, {}, {}}, u"101"_s}, // 100.5 half up
                 {{{}, {}, {}, {}}, u"0"_s}};
    const QStringList items{u"小中学校-距離"_s, u"病院-距離"_s, u"官公署-距離"_s, u"公園-距離"_s};
    for (const auto& c : cases) {
        // One object serves all the cases, so the four cells are stored each time, empty ones
        // included, to clear the previous distances.
        for (qsizetype i = 0; i < items.size(); ++i)
            obj->DataValue(2, kKoutsu, items[i], c.distances[i]);
        EXPECT_EQ(data(2, u"公共施設等の接近性"_s, kKoutsu), c.average);
    }
}

TEST_F(Linked, RanksFromRangesWordingAndTheFirstMatchingRank)
{
    // 最寄駅への接近性: two-column range; the first rank that matches wins.
    const qint32 eki = addItem(kKoutsu, kEki);
    // Ranks 3 and 4 overlap from 500 to 1000, so a distance of 500 shows that the lower rank
    // number wins. It also shows that an upper bound is excluded, or rank 2, ending at 500, would
    // match first.
    for (const auto& [rank, lower, upper] : {std::tuple{2, u"0"_s, u"500"_s}, std::tuple{3, u"500"_s, u"1000"_s},
                                             std::tuple{4, u"500"_s, u"2000"_s}}) {
        addValue(eki, 1, rank, lower);
        addValue(eki, 2, rank, upper);
    }
    const qint32 hosou = addItem(kGairo, u"舗装"_s);
    addValue(hosou, 1, 1, u"完全舗装"_s);
    addValue(hosou, 1, 3, u"簡易舗装"_s);
    load();
    auto events = record(*obj);
    // The rows run in order on one entry: a row marked false expects the rank left by the row
    // before it, so reordering them changes what they prove.
    const struct {
        QString jyoken, komoku, data, rank;
        bool derived;
    } cases[] = {{kKoutsu, kEki, u"500"_s, u"普通"_s, true},   // lower bound included
                 {kKoutsu, kEki, u"499"_s, u"やや優る"_s, true},
                 {kKoutsu, kEki, u"1500"_s, u"やや劣る"_s, true},
                 {kKoutsu, kEki, u"5000"_s, u"やや劣る"_s, false}, // no rank: the old one stays
                 {kGairo, u"舗装"_s, u"簡易舗装"_s, u"普通"_s, true},
                 {kGairo, u"舗装"_s, u"未舗装"_s, u"普通"_s, false},
                 {kGairo, u"舗装"_s, QString(), u"普通"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        events->clear();
        obj->DataValue(2, c.jyoken, c.komoku, c.data);
        EXPECT_EQ(obj->RankValue(2, c.jyoken, c.komoku), c.rank);
        EXPECT_EQ(events->size(), c.derived ? 1 : 0);
    }
}

} // namespace
