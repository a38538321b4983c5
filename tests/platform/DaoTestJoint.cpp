// One transaction over two files: every handle on the joined file writes through it, the commit
// covers both files, and each file stands alone again once it ends.
#include "DaoTestSupport.h"
#include "platform/database/JointTransaction.h"

#include <QDir>

#include <chrono>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace daotest;

namespace {
// Card.MDB holds T_A, Cases.MDB holds T_B; both hold T_VER.
struct DaoJoint : ::testing::Test {
    DaoJoint()
    {
        for (const auto& [file, table] : {std::pair{cardPath, "T_A"}, std::pair{casePath, "T_B"}}) {
            auto db = Database::create(file);
            db->createTable(table, {field("F_CODE", FieldType::Long)}, {primaryKey()});
            db->createTable("T_VER", {field("F_CODE", FieldType::Long)});
        }
        card = Database::open(cardPath);
        cases = Database::open(casePath);
        cases2 = Database::open(casePath);
    }

    // What another program sees: committed rows only.
    static int committedRows(const QString& path, const char* table)
    {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, QByteArray("SELECT count(*) FROM ").append(table).constData(), -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(handle);
        return n;
    }
    QList<int> committed() { return {committedRows(cardPath, "T_A"), committedRows(casePath, "T_B")}; }

    // One row into each file: through a recordset of the card, a recordset and a statement of
    // the two case handles.
    void writeBoth(int code)
    {
        auto rs = card->openTable("T_A");
        rs->addNew();
        rs->setField("F_CODE", code);
        rs->update();
        auto cs = cases->openTable("T_B");
        cs->addNew();
        cs->setField("F_CODE", code);
        cs->update();
        cases2->execute("INSERT INTO T_B VALUES (?)", {code + 1000});
    }

    TempDir dir;
    QString cardPath = dir.file("Card.MDB");
    QString casePath = dir.file("Cases.MDB");
    DatabasePtr card, cases, cases2;
};
}

TEST_F(DaoJoint, BothFilesCommitTogetherOrNotAtAll)
{
    {
        JointTransaction both(*card, cases.get());
        writeBoth(1);
        EXPECT_EQ(committed(), (QList<int>{0, 0}));
        EXPECT_EQ(cases->openTable("T_B")->recordCount(), 2) << "the handles read their own writes";
        both.commit();
    }
    EXPECT_EQ(committed(), (QList<int>{1, 2}));
    {
        JointTransaction both(*card, cases.get());
        writeBoth(2);
        // An inner level of either file nests in the joint transaction and ends with it.
        Transaction inner(*cases2);
        cases2->execute("DELETE FROM T_B");
        inner.commit();
    }
    EXPECT_EQ(committed(), (QList<int>{1, 2}));
    EXPECT_EQ(cases->openTable("T_B")->recordCount(), 2);
}

TEST_F(DaoJoint, TablesOfBothFilesAreRefusedWhileJoinedAndEachFileStandsAloneAfter)
{
    {
        JointTransaction both(*card, cases.get());
        EXPECT_THROW(cases->execute("INSERT INTO T_VER VALUES (1)"), DaoError);
        EXPECT_THROW(card->openSnapshot("SELECT * FROM T_VER"), DaoError);
        EXPECT_FALSE(card->hasTable("T_B"));
        EXPECT_TRUE(cases->hasTable("T_B"));
        EXPECT_EQ(cases->tableNames(), (QStringList{"T_B", "T_VER"}));
        both.commit();
    }
    cases->execute("INSERT INTO T_VER VALUES (1)");
    card->execute("INSERT INTO T_VER VALUES (2)");
    EXPECT_EQ(committedRows(casePath, "T_VER"), 1);
    EXPECT_EQ(committedRows(cardPath, "T_VER"), 1);
    EXPECT_THROW(card->execute("INSERT INTO T_B VALUES (5)"), DaoError) << "detached again";
    // Each file commits on its own again, and can be joined anew.
    cases->beginTrans();
    cases->execute("INSERT INTO T_B VALUES (7)");
    EXPECT_THROW({ JointTransaction joint(*card, cases.get()); }, DaoError) << "a file in a transaction cannot be joined";
    cases->commitTrans();
    EXPECT_EQ(committedRows(casePath, "T_B"), 1);
    JointTransaction again(*cases, card.get());
    writeBoth(3);
    again.commit();
    EXPECT_EQ(committed(), (QList<int>{1, 3}));
}

// A writer killed at random moments while it saves version after version into both files: each
// kill leaves both files at one version. Versions are many rows each, so most kills land mid-write.
TEST_F(DaoJoint, AWriterKilledMidCommitLeavesBothFilesAtOneVersion)
{
    card->close();
    cases->close();
    cases2->close();
    const auto versions = [&] {
        QList<int> found;
        for (const auto& [file, table] : {std::pair{cardPath, "T_A"}, std::pair{casePath, "T_B"}}) {
            auto db = Database::open(file);
            const auto rs = db->openSnapshot(QStringLiteral("SELECT min(F_CODE) / 1000 AS lo, max(F_CODE) / 1000 AS hi, "
                                                            "count(*) AS n FROM %1").arg(table));
            found << rs->field("lo").toLong() << rs->field("hi").toLong() << rs->field("n").toLong();
        }
        return found;
    };
    std::mt19937 random(20250101);
    int last = 0, midWrite = 0, runs = 0;
    for (; runs < 200 && midWrite < 30; ++runs) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(ready[0]);
            auto a = Database::open(cardPath);
            auto b = Database::open(casePath);
            for (int version = last + 1;; ++version) {
                JointTransaction both(*a, b.get());
                for (Database* db : {a.get(), b.get()}) {
                    const QString table = db == a.get() ? QStringLiteral("T_A") : QStringLiteral("T_B");
                    db->execute(QStringLiteral("DELETE FROM %1").arg(table));
                    for (int i = 0; i < 200; ++i)
                        db->execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table), {version * 1000 + i});
                }
                both.commit();
                if (version == last + 1 && write(ready[1], "s", 1) != 1)
                    _exit(1);
            }
        }
        close(ready[1]);
        char started = 0;
        const bool saving = read(ready[0], &started, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        ASSERT_TRUE(saving) << "the writer saved once before it was killed";
        midWrite += !QDir(dir.path()).entryList({"*-journal", "*-mj*"}, QDir::Files).isEmpty();
        const QList<int> v = versions();
        ASSERT_EQ(v, (QList<int>{v[0], v[0], 200, v[0], v[0], 200})) << "run " << runs;
        ASSERT_GT(v[0], last);
        last = v[0];
    }
    RecordProperty("midWriteKills", midWrite);
    RecordProperty("runs", runs);
    EXPECT_GE(midWrite, 30);
}
