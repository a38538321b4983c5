// Writing a comparison-table item whole: all of it or none of it, even when the writer dies.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "hijun/HijunItemStore.h"
#include "hijun/HijunKakusaTable.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"

#include "KillPoint.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QStringList kRanks{u"優る"_s, u"普通"_s, u"劣る"_s};

// saveVersion writes under this key and storedVersions looks the item up by it, so a second save
// is expected to replace the first and leave one T_MAIN row.
const HijunItemKey kKey{1, 0, 0, QString(), 1, u"優良住宅地域"_s, u"表A"_s, u"街路条件"_s, u"幅員"_s};

dao::DatabasePtr createHijunDb(const QString& path)
{
    auto db = dao::Database::create(path);
    const ClsTHijunMain main;
    const ClsTHijunMidashi midashi;
    const ClsTHijunKakusa kakusa;
    const ClsTHijunJyoken jyoken;
    // The list holds base-class pointers, so the four records are named locals that outlive the
    // loop.
    for (const RecordBase* table : {static_cast<const RecordBase*>(&main), static_cast<const RecordBase*>(&midashi),
                                    static_cast<const RecordBase*>(&kakusa), static_cast<const RecordBase*>(&jyoken)})
        createTableOf(*db, *table);
    return db;
}

// Every difference and matrix cell of the item at `version`.
void saveVersion(dao::Database& db, qint32 version)
{
    HijunKakusaTable table(kRanks);
    // Setting 3 keeps two decimals, so the whole version numbers pass unchanged through the
    // truncation done on saving.
    table.Keta(3);
    // The version also goes into the rounding kind, which storedVersions reads back as F_HASU; the
    // T_MAIN row thus carries the same mark as the rank and matrix values.
    table.Hasu(version);
    for (qint32 r = 1; r <= kRanks.size(); ++r) {
        table.Kakusa(r, version);
        // The diagonal is filled too, so three ranks give 3 x 3 = 9 cells.
        for (qint32 c = 1; c <= kRanks.size(); ++c)
            table.HijunKakusa(c, r, version);
    }
    HijunItemStore::SaveComparison(db, kKey, table);
}

// The versions the stored item is made of: its T_MAIN row (F_HASU), each rank and each cell.
QSet<qint32> storedVersions(dao::Database& db, qint32& items, qint32& ranks, qint32& cells)
{
    QSet<qint32> versions;
    items = countRows(db, u"T_MAIN"_s);
    ClsTHijunMain item;
    item.Clear();
    kKey.IntoRecord(item);
    // Without a T_MAIN row the set stays empty and ranks and cells keep the caller's values, so
    // callers set them to 0 first.
    if (!item.ReadOtherKey(db))
        return versions;
    versions << RecordAccess::Value(item, "F_HASU").toLong();
    const Variant code = RecordAccess::Value(item, "F_CODE");
    const QList<HijunItemStore::Cell> rankCells = HijunItemStore::RankDifferences(db, code);
    const QList<HijunItemStore::Cell> matrix = HijunItemStore::Matrix(db, code);
    ranks = qint32(rankCells.size());
    cells = qint32(matrix.size());
    // The set folds equal values: an item saved whole at version 2 gives {2}, while one stale cell
    // from version 1 gives {1, 2}.
    for (const HijunItemStore::Cell& cell : rankCells + matrix)
        versions << qint32(cell.value.toDouble());
    return versions;
}

} // namespace

TEST(HijunItemStore, AFailedSaveLeavesTheStoredItemAsItWas)
{
    TempDir dir;
    auto db = createHijunDb(dir.file(u"Hijun.MDB"_s));
    saveVersion(*db, 1);
    // The trigger is created after version 1 is stored, so it can only stop the second save.
    db->execute(u"CREATE TRIGGER refuse BEFORE INSERT ON T_KAKUSA WHEN NEW.F_ROW = 3 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    EXPECT_THROW(saveVersion(*db, 2), std::exception);
    qint32 items = 0, ranks = 0, cells = 0;
    // The counts below complete this check: a save that had deleted old rows before failing would
    // still give {1} here, but with fewer ranks or cells.
    EXPECT_EQ(storedVersions(*db, items, ranks, cells), QSet<qint32>{1});
    EXPECT_EQ(items, 1);
    EXPECT_EQ(ranks, 3);
    EXPECT_EQ(cells, 9);
}

// A row the records could not write raises the engine's read-only error with its own text,
// naming the table.
TEST(HijunItemStore, ARefusedWriteRaisesTheEnginesReadOnlyError)
{
    TempDir dir;
    auto db = createHijunDb(dir.file(u"Hijun.MDB"_s));
    saveVersion(*db, 1);
    db->execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON T_MAIN BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    // A plain try block rather than EXPECT_THROW, because the number and text of the error are
    // checked as well.
    try {
        saveVersion(*db, 2);
        ADD_FAILURE() << "the save went through";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), 3027);
        EXPECT_EQ(error.description(), u"データベースまたはオブジェクトは読み取り専用のため、更新できません。(T_MAIN)"_s);
    }
}

TEST(HijunItemStore, AnItemKilledWhileSavingIsTheOldOrTheNewOneNeverAMix)
{
    TempDir dir;
    const QString path = dir.file(u"Hijun.MDB"_s);
    {
        auto db = createHijunDb(path);
        saveVersion(*db, 1);
        // Closed before the kill runs, since each save and each check opens the path for itself.
        db->close();
    }
    // Makes the job for one version. The version is captured by value because the parameter is
    // gone when the job runs; path is captured by reference and outlives KillSaves.
    const auto save = [&path](int version) -> std::function<void()> {
        return [&path, version] {
            auto db = dao::Database::open(path);
            saveVersion(*db, version);
        };
    };
    // The one version the item is made of; 0 on a mix.
    const auto stored = [&path] {
        auto db = dao::Database::open(path);
        qint32 items = 0, ranks = 0, cells = 0;
        const QSet<qint32> versions = storedVersions(*db, items, ranks, cells);
        db->close();
        EXPECT_EQ(versions.size(), 1) << "a mix of versions";
        EXPECT_EQ(items, 1);
        EXPECT_EQ(ranks, 3);
        EXPECT_EQ(cells, 9);
        // An item that was not found gives an empty set and so also returns 0.
        return versions.size() == 1 ? *versions.begin() : 0;
    };

    const KillPoint::Outcome outcome = KillPoint::KillSaves(save, stored, 10, 3);
    EXPECT_EQ(outcome.mixed, 0);
    // No mix alone would prove little if the kills landed after the commit; this makes sure that
    // enough of them interrupted a save.
    EXPECT_GT(outcome.rolledBack, 6) << "most kills come before the commit";
}
