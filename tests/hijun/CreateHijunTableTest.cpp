// The empty frame of a new comparison table built from the catalogue: every item of both factor
// kinds with its rank rows, added only where missing.
#include "HijunFrameSupport.h"
#include "hijun/MduStartUpHijun.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CreateHijunTable : ::testing::Test {
    TempDir dir;
    dao::DatabasePtr db = createHijunDb(dir.file(u"Hijun.MDB"_s));

    // One call with the key, through table recordsets opened for it.
    bool build(const FrameKey& key)
    {
        ClsTHijunMain tMain;
        tMain.COLDATA("F_HIJUN_NAME", key.name);
        tMain.COLDATA("F_CHIIKI_KBN", key.chiiki);
        tMain.COLDATA("F_YOUTO_NAME", key.youto);
        tMain.COLDATA("F_JR_KBN", key.jr);
        tMain.COLDATA("F_JYOKYO_FUGOU", key.jyokyo);
        tMain.COLDATA("F_RUIJI_FUGOU", key.ruiji);
        auto rsMain = db->openTable(u"T_MAIN"_s);
        auto rsMidashi = db->openTable(u"T_MIDASHI"_s);
        auto rsKakusa = db->openTable(u"T_KAKUSA"_s);
        return MduStartUp::CreateHijunTable(tMain, *db, *rsMain, *rsMidashi, *rsKakusa, false);
    }
};

const FrameKey kStorage{u"当社'版"_s, 1, u"優良住宅地域"_s, 0, 0, u""_s};

} // namespace

TEST_F(CreateHijunTable, EveryCatalogueItemGetsItsRowAndRankRowsInCatalogueOrder)
{
    // Tables of the card-storage folder, of a neighbourhood and of a similar region, into one
    // database: each table's rows follow the ones before, keyed by all six table columns.
    const QList<FrameKey> keys = {
        kStorage,
        {u"当社'版"_s, 3, u"郊外路線商業地域"_s, 0, 0, u""_s},
        {u"当社'版"_s, 7, u"田地地域"_s, 0, 0, u""_s},
        {u"当社'版"_s, 1, u"優良住宅地域"_s, 1, 3, u""_s},
        {u"当社'版"_s, 6, u"山村奥地林地地域"_s, 2, 0, u"A\"1"_s},
    };
    Frame expected;
    for (const FrameKey& key : keys) {
        SCOPED_TRACE(key.text().toStdString());
        EXPECT_TRUE(build(key));
        expected = expected + catalogueFrame(key);
        EXPECT_FRAME_EQ(storedFrame(*db), expected);
    }
    EXPECT_EQ(catalogueFrame(kStorage).items.size(), 35 + 25);
    EXPECT_EQ(countRows(*db, u"T_KAKUSA"_s), 0);
    EXPECT_EQ(countRows(*db, u"T_JYOKEN"_s), 0);
}

TEST_F(CreateHijunTable, KeysTheCatalogueLacksAddNothing)
{
    const QList<FrameKey> keys = {
        {u"表"_s, 1, u""_s, 0, 0, u""_s},
        {u"表"_s, 2, u"優良住宅地域"_s, 0, 0, u""_s},  // a use of another region kind
        {u"表"_s, 1, u"優良住宅地域 "_s, 0, 0, u""_s}, // names are exact
        {u"表"_s, 9, u"優良住宅地域"_s, 0, 0, u""_s},
        {u"表"_s, 0, u"優良住宅地域"_s, 0, 0, u""_s},
    };
    for (const FrameKey& key : keys) {
        EXPECT_TRUE(build(key)) << key.text().toStdString();
        EXPECT_EQ(countRows(*db, u"T_MAIN"_s), 0) << key.text().toStdString();
        EXPECT_EQ(countRows(*db, u"T_MIDASHI"_s), 0) << key.text().toStdString();
    }
}

TEST_F(CreateHijunTable, AddsOnlyWhatIsMissingAndLeavesUserEditsAlone)
{
    ASSERT_TRUE(build(kStorage));
    const Frame first = storedFrame(*db);
    ASSERT_TRUE(build(kStorage));
    EXPECT_FRAME_EQ(storedFrame(*db), first);

    // The user's edits: an item's settings, a difference, a rank renamed, a rank deleted.
    const QList<qint32> itemCodes = numbers(*db, u"SELECT F_CODE FROM T_MAIN ORDER BY F_CODE"_s);
    const auto ranksOf = [&](qint32 parent) {
        return numbers(*db, u"SELECT F_CODE FROM T_MIDASHI WHERE F_PARENT_CODE = %1 ORDER BY F_ROW"_s.arg(parent));
    };
    const qint32 edited = itemCodes[0];
    ASSERT_GE(ranksOf(edited).size(), 3);
    db->execute(u"UPDATE T_MAIN SET F_KETA = 3, F_HASU = 2, F_SEQ = 9 WHERE F_CODE = ?"_s, {edited});
    db->execute(u"UPDATE T_MIDASHI SET F_KAKUSA = 4.5 WHERE F_CODE = ?"_s, {ranksOf(edited)[0]});
    db->execute(u"UPDATE T_MIDASHI SET F_ROW_TITLE = 'ユーザー' WHERE F_CODE = ?"_s, {ranksOf(edited)[1]});
    db->execute(u"DELETE FROM T_MIDASHI WHERE F_CODE = ?"_s, {ranksOf(edited)[2]});
    const Frame edits = storedFrame(*db);

    ASSERT_TRUE(build(kStorage));
    const Frame after = storedFrame(*db);
    EXPECT_EQ(after.items, edits.items);
    // Rank 2 under its catalogue title beside the renamed one, and the deleted rank 3, added last.
    const QString item = first.ranks[1].section(u'#', 0, 0);
    const QStringList added{first.ranks[1], first.ranks[2]};
    EXPECT_EQ(after.ranks, edits.ranks + added);
    EXPECT_TRUE(after.ranks[0].endsWith(u" (4.5)"_s)) << after.ranks[0].toStdString();
    EXPECT_TRUE(edits.ranks.contains(item + u"#2=ユーザー"_s));
}

TEST_F(CreateHijunTable, AnEngineErrorStopsAtItsRowAndKeepsTheRowsBefore)
{
    // Rank rows may not share a row number here: the second item with ranks fails at its rank 1.
    dao::IndexDef once;
    once.name = u"RowOnce"_s;
    once.fields = {u"F_ROW"_s};
    once.unique = true;
    db->createIndex(u"T_MIDASHI"_s, once);

    const Frame full = catalogueFrame(kStorage);
    qint32 firstRanks = 0;
    qint32 itemsDone = 0;
    for (const QString& item : full.items) {
        ++itemsDone;
        const qint32 ranks = qint32(full.ranks.filter(item.section(u'|', 0, 2) + u'|').size());
        if (ranks > 0 && firstRanks > 0)
            break;
        firstRanks += ranks;
    }
    ASSERT_LT(itemsDone, full.items.size());

    EXPECT_EQ(errorOf([&] { build(kStorage); }), dao::DaoError::DuplicateKey);
    const Frame stored = storedFrame(*db);
    EXPECT_EQ(stored.items, full.items.mid(0, itemsDone));
    EXPECT_EQ(stored.ranks, full.ranks.mid(0, firstRanks));
}
