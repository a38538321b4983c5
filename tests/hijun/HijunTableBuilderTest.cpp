// New comparison tables built whole: every frame of a request or none of them, also when the
// builder fails or is killed while it writes.
#include "foundation/MduValmora.h"
#include "hijun/HijunTableBuilder.h"
#include "HijunFrameSupport.h"

#include <QFile>

#include <chrono>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

Frame expectedFrames(const QString& name, const HijunTableBuilder::Target& target = twoKinds())
{
    Frame frame;
    for (qint32 kind : target.chiikiKbns) {
        for (int use = MduValmora::UsageFirst(kind); use >= 1 && use <= MduValmora::UsageCount(kind); ++use)
            frame = frame + catalogueFrame({name, kind, MduValmora::UsageName(kind, use), 0, 0, QString()});
    }
    return frame;
}

qint32 rowsNamed(dao::Database& db, const QString& table, const QString& name)
{
    const QString sql = table == u"T_MAIN"_s
                            ? u"SELECT COUNT(*) AS N FROM T_MAIN WHERE F_HIJUN_NAME = ?"_s
                            : u"SELECT COUNT(*) AS N FROM T_MIDASHI WHERE F_PARENT_CODE IN"
                              u" (SELECT F_CODE FROM T_MAIN WHERE F_HIJUN_NAME = ?)"_s;
    return db.openSnapshot(sql, {Variant(name)})->field(u"N"_s).toLong();
}

} // namespace

TEST(HijunTableBuilder, BuildsEveryFrameOfEveryKindAndUseWithProgressPerKind)
{
    TempDir dir;
    createHijunDb(dir.file(u"Hijun.MDB"_s))->close();
    QList<std::pair<int, int>> steps;
    {
        HijunTableBuilder builder;
        ASSERT_TRUE(builder.OpenHijun(dir.file(u"Hijun.MDB"_s)));
        builder.Create(u"新表"_s, twoKinds(), [&](int done, int total) { steps.append({done, total}); });
    }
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
    const Frame full = expectedFrames(u"x"_s, oneKind());
    const qint32 items = qint32(full.items.size()), ranks = qint32(full.ranks.size());
    ASSERT_GT(items, 0);

    std::mt19937 random(20251214);
    int next = 1; // the name of the next table: 表1, 表2 …
    for (int run = 1; run <= 30; ++run) {
        SCOPED_TRACE(run);
        // Odd runs kill the builder as it reports a table written but not yet committed; even runs
        // kill it at a random moment of the tables after the first.
        const bool atProgress = run % 2 == 1;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t builder = fork();
        ASSERT_GE(builder, 0);
        if (builder == 0) {
            close(ready[0]);
            const auto stopHere = [&](int, int) {
                if (write(ready[1], "p", 1) != 1)
                    _exit(1);
                pause();
            };
            for (int n = next;; ++n) {
                HijunTableBuilder b;
                if (!b.OpenHijun(path))
                    _exit(1);
                if (atProgress) {
                    b.Create(u"表%1"_s.arg(n), oneKind(), stopHere);
                    _exit(2);
                }
                b.Create(u"表%1"_s.arg(n), oneKind(), {});
                if (n == next && write(ready[1], "b", 1) != 1)
                    _exit(1);
            }
        }
        close(ready[1]);
        char got = 0;
        const bool reported = read(ready[0], &got, 1) == 1;
        close(ready[0]);
        if (!atProgress)
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        kill(builder, SIGKILL);
        int status = 0;
        waitpid(builder, &status, 0);
        ASSERT_TRUE(reported) << "the builder reported nothing before it was killed";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (atProgress) {
            EXPECT_TRUE(QFile::exists(path + u"-journal"_s)) << "no transaction was open at the progress report";
        }

        auto db = dao::Database::open(path);
        for (int n = next;; ++n) {
            const QString name = u"表%1"_s.arg(n);
            const qint32 stored = rowsNamed(*db, u"T_MAIN"_s, name);
            if (stored == 0) {
                EXPECT_EQ(rowsNamed(*db, u"T_MIDASHI"_s, name), 0) << name.toStdString();
                if (atProgress) {
                    EXPECT_EQ(n, next) << "a table killed before its commit was kept";
                } else {
                    EXPECT_GT(n, next) << "the first table was complete";
                }
                next = n;
                break;
            }
            ASSERT_EQ(stored, items) << name.toStdString() << ": a table in part";
            ASSERT_EQ(rowsNamed(*db, u"T_MIDASHI"_s, name), ranks) << name.toStdString();
        }
        db->close();
    }
}
