// A transaction held by a guard ends with it: a step that throws half-way leaves none of the
// guard's writes, and the connection works on as before. And the rules the statements' speed
// rests on stop a debug build when broken.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"
#include "platform/database/DaoConnection.h"
#include "platform/database/DaoDatabase.h"
#include "platform/database/JointTransaction.h"
#include "platform/database/OwnConnection.h"

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <thread>

using namespace daotest;

namespace {

struct Broken : std::runtime_error {
    Broken() : std::runtime_error("a step failed") {}
};

// Card.MDB with T_A and Cases.MDB with T_B, each of F_CODE.
struct DaoGuards : ::testing::Test {
    DaoGuards()
    {
        Database::create(cardPath)->createTable("T_A", {field("F_CODE", FieldType::Long)}, {primaryKey()});
        Database::create(casePath)->createTable("T_B", {field("F_CODE", FieldType::Long)}, {primaryKey()});
    }

    // The codes another program sees: committed rows only.
    static QList<int> committed(const QString& path, const char* table = "T_A")
    {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, QByteArray("SELECT F_CODE FROM ").append(table).append(" ORDER BY F_CODE").constData(), -1,
                           &st, nullptr);
        QList<int> codes;
        while (sqlite3_step(st) == SQLITE_ROW)
            codes.append(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(handle);
        return codes;
    }
    static QList<int> seen(Database& db, const QString& table = QStringLiteral("T_A"))
    {
        QList<int> codes;
        for (auto rs = db.openSnapshot("SELECT F_CODE FROM " + table + " ORDER BY F_CODE"); !rs->eof(); rs->moveNext())
            codes.append(RecordAccess::Field(*rs, "F_CODE").toLong());
        return codes;
    }
    static void add(Database& db, int code)
    {
        auto rs = db.openTable("T_A");
        rs->addNew();
        rs->setField("F_CODE", code);
        rs->update();
    }

    TempDir dir;
    QString cardPath = dir.file("Card.MDB");
    QString casePath = dir.file("Cases.MDB");
};

} // namespace

TEST_F(DaoGuards, AStepThatThrowsLeavesNothingOfTheGuardsWritesAndTheConnectionWorksOn)
{
    DatabasePtr card = Database::open(cardPath);
    DatabasePtr cases = Database::open(casePath);
    // Each guard writes 1 and 2 through a recordset and a statement, then a step throws.
    struct Case {
        const char* name;
        std::function<void()> throwing;
    };
    const std::vector<Case> cases_{
        {"Transaction",
         [&] {
             Transaction t(*card);
             add(*card, 1);
             card->execute("INSERT INTO T_A VALUES (2)");
             throw Broken();
         }},
        {"JointTransaction",
         [&] {
             JointTransaction t(*card, cases.get());
             add(*card, 1);
             cases->execute("INSERT INTO T_B VALUES (2)");
             throw Broken();
         }},
        {"Transaction within one that commits",
         [&] {
             Transaction outer(*card);
             add(*card, 7);
             try {
                 Transaction inner(*card);
                 add(*card, 1);
                 card->execute("INSERT INTO T_A VALUES (2)");
                 throw Broken();
             } catch (const Broken&) {
             }
             card->execute("DELETE FROM T_A WHERE F_CODE = 7");
             outer.commit();
         }},
    };
    for (const Case& c : cases_) {
        SCOPED_TRACE(c.name);
        try {
            c.throwing();
        } catch (const Broken&) {
        }
        EXPECT_EQ(seen(*card), QList<int>());
        EXPECT_EQ(seen(*cases, "T_B"), QList<int>());
        EXPECT_EQ(committed(cardPath), QList<int>());
        EXPECT_EQ(committed(casePath, "T_B"), QList<int>());
        // The connections work on: a new guard's commit is the other programs' at once.
        {
            JointTransaction t(*card, cases.get());
            add(*card, 5);
            cases->execute("INSERT INTO T_B VALUES (6)");
            t.commit();
        }
        EXPECT_EQ(committed(cardPath), QList<int>{5});
        EXPECT_EQ(committed(casePath, "T_B"), QList<int>{6});
        card->execute("DELETE FROM T_A");
        cases->execute("DELETE FROM T_B");
    }
}

TEST_F(DaoGuards, AnOwnConnectionsStepThatThrowsLeavesNothingAndTheConnectionWorksOn)
{
    dao::detail::OwnConnection own(cardPath, SQLITE_OPEN_READWRITE);
    try {
        dao::detail::OwnTransaction t(own, "BEGIN IMMEDIATE");
        ASSERT_EQ(t.result(), SQLITE_OK);
        ASSERT_EQ(own.run("INSERT INTO T_A VALUES (1); INSERT INTO T_A VALUES (2)"), SQLITE_OK);
        throw Broken();
    } catch (const Broken&) {
    }
    EXPECT_TRUE(sqlite3_get_autocommit(own.handle()));
    EXPECT_EQ(committed(cardPath), QList<int>());
    // The lock is let go and the connection writes on.
    EXPECT_EQ(own.run("INSERT INTO T_A VALUES (5)"), SQLITE_OK);
    EXPECT_EQ(committed(cardPath), QList<int>{5});
    DatabasePtr card = Database::open(cardPath);
    add(*card, 6);
    EXPECT_EQ(committed(cardPath), (QList<int>{5, 6}));
}

// A read transaction holds the file in one state for a run of reads without the write lock: another
// program may begin a write but not commit it until the reads end, on every exit. Inside a writing
// level it ends only its own level: the writer's rows stay the writer's to commit or roll back.
TEST_F(DaoGuards, AReadTransactionHoldsOneStateWithoutTheWriteLockAndEndsOnEveryExit)
{
    DatabasePtr card = Database::open(cardPath);
    add(*card, 1);
    sqlite3* other = nullptr; // another program, waiting for no lock
    sqlite3_open_v2(cardPath.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    const auto run = [&](const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr); };
    try {
        dao::ReadTransaction reading(*card);
        EXPECT_EQ(seen(*card), QList<int>{1});
        ASSERT_EQ(run("BEGIN IMMEDIATE; INSERT INTO T_A VALUES (2)"), SQLITE_OK) << "the reads took the write lock";
        EXPECT_EQ(run("COMMIT"), SQLITE_BUSY) << "the reads did not hold the file";
        EXPECT_EQ(run("ROLLBACK"), SQLITE_OK);
        throw Broken();
    } catch (const Broken&) {
    }
    EXPECT_FALSE(card->impl().connection().inTransaction());
    EXPECT_EQ(run("INSERT INTO T_A VALUES (3)"), SQLITE_OK);
    EXPECT_EQ(seen(*card), (QList<int>{1, 3}));
    sqlite3_close(other);

    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "the writer commits" : "the writer rolls back");
        dao::Transaction writing(*card);
        add(*card, 4);
        {
            dao::ReadTransaction reading(*card);
            EXPECT_EQ(seen(*card), (QList<int>{1, 3, 4}));
        }
        EXPECT_TRUE(card->impl().connection().inTransaction());
        add(*card, 5);
        if (commit)
            writing.commit();
    }
    EXPECT_EQ(committed(cardPath), (QList<int>{1, 3, 4, 5}));
}

#ifndef QT_NO_DEBUG
// Connections are opened without the engine's own locks, and one prepared statement serves every
// use of its text: another thread's use, or a second lease of a statement still leased, stops a
// debug build before it can corrupt either; so does a write through a read transaction, which could
// not wait for the lock it would need.
TEST_F(DaoGuards, BreakingAStatementRuleStopsADebugBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            DatabasePtr card = Database::open(cardPath);
            std::thread([&] { card->execute("INSERT INTO T_A VALUES (1)"); }).join();
        },
        "used by another thread");
    EXPECT_DEATH(
        {
            dao::detail::Connection connection(cardPath, SQLITE_OPEN_READWRITE);
            dao::detail::Statement first = connection.prepare("SELECT F_CODE FROM T_A");
            std::thread([&] { first.step(); }).join();
        },
        "used by another thread");
    EXPECT_DEATH(
        {
            dao::detail::Connection connection(cardPath, SQLITE_OPEN_READWRITE);
            const QString sql = QStringLiteral("SELECT F_CODE FROM T_A");
            dao::detail::Statement first = connection.prepare(sql);
            dao::detail::Statement second = connection.prepare(sql);
        },
        "leased again before its lease ended");
    EXPECT_DEATH(
        {
            DatabasePtr card = Database::open(cardPath);
            dao::ReadTransaction reading(*card);
            add(*card, 9);
        },
        "a read transaction was written through");
    // Kept, the rules stop nothing: one lease after another, and each thread with its own connection.
    dao::detail::Connection connection(cardPath, SQLITE_OPEN_READWRITE);
    for (int i = 0; i < 2; ++i) {
        dao::detail::Statement st = connection.prepare("INSERT INTO T_A VALUES (?1)");
        st.bindInteger(1, i);
        st.run();
    }
    std::thread([&] {
        dao::detail::Connection own(cardPath, SQLITE_OPEN_READONLY);
        dao::detail::Statement st = own.prepare("SELECT count(*) FROM T_A");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.integer(0), 2);
    }).join();
}
#endif
