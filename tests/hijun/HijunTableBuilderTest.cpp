// New comparison tables built whole: every frame of a request or none of them, also when the
// builder fails or is killed while it writes.
#include "foundation/MduValmora.h"
#include "records/RecordAccess.h"
#include "hijun/HijunTableBuilder.h"
#include "HijunFrameSupport.h"

#include "KillPoint.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The residential and commercial kinds with every use: the folder's table of a new name.
HijunTableBuilder::Target twoKinds()
{
    HijunTableBuilder::Target target;
    target.chiikiKbns = {1, 3};
    target.allUses = true;
    return target;
}

// The residential kind alone: the table the kill loop builds again and again.
HijunTableBuilder::Target oneKind()
{
    HijunTableBuilder::Target target = twoKinds();
    target.chiikiKbns = {1};
    return target;
}

// Joins the catalogue's frame for each use of each kind in the target, in the order of chiikiKbns.
// A kind whose first use number is below 1 adds nothing.
Frame expectedFrames(const QString& name, const HijunTableBuilder::Target& target = twoKinds())
{
    Frame frame;
    for (qint32 kind : target.chiikiKbns) {
        for (int use = MduValmora::UsageFirst(kind); use >= 1 && use <= MduValmora::UsageCount(kind); ++use)
            frame = frame + catalogueFrame({name, kind, MduValmora::UsageName(kind, use), 0, 0, QString()});
    }
    return frame;
}

// T_MIDASHI rows are found through the F_CODE of their T_MAIN item, as the name is looked up
// there. A table name other than T_MAIN takes the T_MIDASHI query.
qint32 rowsNamed(dao::Database& db, const QString& table, const QString& name)
{
    const QString sql = table == u"T_MAIN"_s
                            ? u"SELECT COUNT(*) AS N FROM T_MAIN WHERE F_HIJUN_NAME = ?"_s
                            : u"SELECT COUNT(*) AS N FROM T_MIDASHI WHERE F_PARENT_CODE IN"
                              u" (SELECT F_CODE FROM T_MAIN WHERE F_HIJUN_NAME = ?)"_s;
    // COUNT(*) yields one row even when nothing matches, so the field can be read without a check
    // for an empty result.
    return RecordAccess::Field(*(db.openSnapshot(sql, {Variant(name)})), u"N"_s).toLong();
}

} // namespace

TEST(HijunTableBuilder, BuildsEveryFrameOfEveryKindAndUseWithProgressPerKind)
{
    TempDir dir;
    createHijunDb(dir.file(u"Hijun.MDB"_s))->close();
    QList<std::pair<int, int>> steps;
    {
        // The inner block destroys the builder before the test opens the file itself.
        HijunTableBuilder builder;
        ASSERT_TRUE(builder.OpenHijun(dir.file(u"Hijun.MDB"_s)));
        builder.Create(u"新表"_s, twoKinds(), [&](int done, int total) { steps.append({done, total}); });
    }
    // Progress is reported once per finished kind, not per use: two kinds give (1, 2) and (2, 2).
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    auto db = dao::Database::open(dir.file(u"Hijun.MDB"_s));
    EXPECT_FRAME_EQ(storedFrame(*db), expectedFrames(u"新表"_s));
}

TEST(HijunTableBuilder, AFailureWritesNothingAndClosesTheDatabase)
{
    TempDir dir;
    const QString path = dir.file(u"Hijun.MDB"_s);
    {
        // Rank rows may not share a row number: the second item with ranks fails.
        auto db = createHijunDb(path);
        // The first item with ranks is accepted, so the failure comes when part of the request is
        // already written and has to be undone.
        dao::IndexDef once;
        once.name = u"RowOnce"_s;
        once.fields = {u"F_ROW"_s};
        once.unique = true;
        db->createIndex(u"T_MIDASHI"_s, once);
        db->close();
    }
    {
        HijunTableBuilder builder;
        ASSERT_TRUE(builder.OpenHijun(path));
        EXPECT_THROW(builder.Create(u"新表"_s, twoKinds(), {}), VbError);
    }
    // Asked before the test opens the file again, as its own connection would otherwise be in the
    // list.
    EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
    auto db = dao::Database::open(path, true); // nothing holds the file
    EXPECT_EQ(rowsNamed(*db, u"T_MAIN"_s, u"新表"_s), 0);
    EXPECT_EQ(rowsNamed(*db, u"T_MIDASHI"_s, u"新表"_s), 0);
}

TEST(HijunTableBuilder, ATableKilledWhileBuildingIsWholeOrAbsent)
{
    TempDir dir;
    const QString path = dir.file(u"Hijun.MDB"_s);
    createHijunDb(path)->close();
    // Only the sizes of this frame are used, so the name in it does not matter.
    const Frame full = expectedFrames(u"x"_s, oneKind());
    const qint32 items = qint32(full.items.size()), ranks = qint32(full.ranks.size());
    // With no items expected, an absent table and a whole one would look the same in the loop
    // below.
    ASSERT_GT(items, 0);
    // Each run builds a table under its own number, so what an earlier run left behind is not
    // counted for a later one.
    const auto build = [&path](int n) {
        return [&path, n] {
            HijunTableBuilder b;
            // Thrown so that a build which never started does not pass for one that ran to its
            // end.
            if (!b.OpenHijun(path))
                throw std::runtime_error("not opened");
            b.Create(u"表%1"_s.arg(n), oneKind(), {});
        };
    };
    const auto rows = [&path](int n, const char* table) {
        auto db = dao::Database::open(path);
        const qint32 count = rowsNamed(*db, QString::fromLatin1(table), u"表%1"_s.arg(n));
        // Closed before returning, because the next run opens the same file.
        db->close();
        return count;
    };

    // Counts the steps by letting one build run to its end. That also leaves table 0 in the file,
    // which is checked again after the kills.
    const int steps = KillPoint::Steps(build(0));
    ASSERT_GT(steps, 1);
    const int runs = 12;
    int absent = 0;
    for (int run = 1; run <= runs; ++run) {
        // Spreads the twelve kills over the steps of a build; Spread takes the run counted from 0.
        const int k = KillPoint::Spread(run - 1, runs, steps);
        SCOPED_TRACE(k);
        // A build that finished before its kill would say nothing about an interrupted one, so the
        // test stops there.
        ASSERT_EQ(KillPoint::KilledAt(k, build(run)), KillPoint::End::Killed);
        const qint32 stored = rows(run, "T_MAIN");
        ASSERT_TRUE(stored == 0 || stored == items) << "a table in part: " << stored;
        // The rank rows must agree with the items: both present in full or both missing.
        EXPECT_EQ(rows(run, "T_MIDASHI"), stored ? ranks : 0);
        absent += stored == 0;
    }
    EXPECT_GT(absent, runs / 2) << "most kills come before the commit";
    // After the killed runs a further build must still go through on the same file.
    ASSERT_GT(KillPoint::Steps(build(runs + 1)), 0) << "the last save failed";
    // Table 0 was built before the kills and the last one after them; both must be whole, so the
    // kills harmed neither earlier nor later work.
    for (const int n : {0, runs + 1}) {
        EXPECT_EQ(rows(n, "T_MAIN"), items) << n;
        EXPECT_EQ(rows(n, "T_MIDASHI"), ranks) << n;
    }
}
