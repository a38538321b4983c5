// Every shared open of one file in the process uses one connection: transactions cover the
// writes of all handles, and no handle waits on another's lock.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"

#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <sqlite3.h>

using namespace daotest;

namespace {
// Two handles on one file with an empty table T.
struct DaoSharing : ::testing::Test {
    DaoSharing()
    {
        Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long)}, {primaryKey()});
        a = Database::open(path);
        b = Database::open(path);
    }

    int rows(Database& db) { return RecordAccess::Field(*(db.openSnapshot("SELECT count(*) AS n FROM T")), "n").toLong(); }

    // What another program sees: committed rows only.
    int committedRows()
    {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, "SELECT count(*) FROM T", -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(handle);
        return n;
    }

    static void add(Database& db, int code)
    {
        auto rs = db.openTable("T");
        rs->addNew();
        rs->setField("F_CODE", code);
        rs->update();
    }

    TempDir dir;
    QString path = dir.file("Terrion.MDB");
    DatabasePtr a;
    DatabasePtr b;
};
}

TEST_F(DaoSharing, TransactionThroughOneHandleCoversTheOthersWritesWithoutWaiting)
{
    a->beginTrans();
    QElapsedTimer timer;
    timer.start();
    add(*b, 1);                                   // a recordset of the other handle
    b->execute("INSERT INTO T VALUES (?)", {2});  // a statement of the other handle
    add(*a, 3);
    // A second connection would wait for the lock (2 s) and then fail.
    EXPECT_LT(timer.elapsed(), 150);
    EXPECT_EQ(rows(*a), 3);
    EXPECT_EQ(rows(*b), 3);
    EXPECT_EQ(committedRows(), 0);
    a->rollback();
    EXPECT_EQ(rows(*b), 0);

    b->beginTrans();
    add(*a, 4);
    b->commitTrans();
    EXPECT_EQ(committedRows(), 1);
}

TEST_F(DaoSharing, LevelsNestAcrossHandles)
{
    a->beginTrans();
    add(*a, 1);
    b->beginTrans();   // a savepoint inside a's transaction
    add(*b, 2);
    b->rollback();     // undoes only the inner level
    EXPECT_EQ(rows(*a), 1);
    b->beginTrans();
    add(*b, 3);
    a->commitTrans();  // the innermost level, whichever handle began it
    a->commitTrans();
    EXPECT_EQ(committedRows(), 2);
    EXPECT_EQ(errorOf([&] { b->commitTrans(); }), DaoError::NoTransaction);
}

// A guard ends its own level, with what was left open inside it, even when guards of the two
// handles end out of order (one held by an object that outlives the other).
TEST_F(DaoSharing, AGuardEndsTheLevelItBegan)
{
    a->beginTrans();   // a level of no guard's
    add(*a, 1);
    auto outer = std::make_unique<Transaction>(*a);
    add(*a, 2);
    auto inner = std::make_unique<Transaction>(*b);
    add(*b, 3);
    outer.reset();     // undoes its level and the inner one: rows 2 and 3
    EXPECT_EQ(rows(*b), 1);
    inner.reset();     // its level has ended: the level of no guard's stays
    EXPECT_EQ(rows(*b), 1);
    a->commitTrans();
    EXPECT_EQ(committedRows(), 1);

    {
        Transaction guard(*b);
        add(*b, 4);
        a->beginTrans();   // left open inside the guard
        add(*a, 5);
        guard.commit();    // commits the guard's level with what is inside it
        EXPECT_EQ(errorOf([&] { guard.commit(); }), DaoError::NoTransaction);
    }
    EXPECT_EQ(committedRows(), 3);
    EXPECT_EQ(errorOf([&] { a->commitTrans(); }), DaoError::NoTransaction);
}

TEST_F(DaoSharing, CloseEndsOnlyTheLevelsItsHandleBegan)
{
    // The other handle goes: the transaction goes on and commits both handles' rows.
    a->beginTrans();
    add(*b, 1);
    b->close();
    add(*a, 2);
    a->commitTrans();
    EXPECT_EQ(committedRows(), 2);

    // The handle that began it goes: its transaction is rolled back, the other handle works on.
    b = Database::open(path);
    a->beginTrans();
    add(*b, 3);
    a->close();
    EXPECT_EQ(rows(*b), 2);
    EXPECT_EQ(errorOf([&] { b->commitTrans(); }), DaoError::NoTransaction);
    add(*b, 4);
    EXPECT_EQ(committedRows(), 3);
}

TEST_F(DaoSharing, SchemaChangesAndRecordsetsAcrossHandles)
{
    auto rs = b->openTable("T");
    a->beginTrans();
    a->createTable("T_NEW", {field("F_CODE", FieldType::Long)});
    EXPECT_TRUE(b->hasTable("T_NEW"));   // within a's transaction, through b
    add(*b, 1);
    EXPECT_FALSE(rs->eof());             // b's recordset sees the row of the same connection
    a->rollback();
    EXPECT_FALSE(b->hasTable("T_NEW"));
    EXPECT_EQ(rows(*b), 0);

    a->close();   // b's recordset lives on with its own handle
    rs->moveFirst();
    EXPECT_TRUE(rs->eof());
    b->close();
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), DaoError::ObjectClosed);
}

TEST_F(DaoSharing, ExclusiveRefusalsStillHold)
{
    EXPECT_EQ(errorOf([&] { Database::open(path, true); }), DaoError::FileInUse);
    a->close();
    EXPECT_EQ(errorOf([&] { Database::open(path, true); }), DaoError::FileInUse);
    b.reset();   // the last handle goes with its connection
    auto held = Database::open(path, true);
    EXPECT_EQ(errorOf([&] { Database::open(path); }), DaoError::OpenedExclusively);
    EXPECT_EQ(errorOf([&] { Database::open(path, true); }), DaoError::OpenedExclusively);
    EXPECT_EQ(committedRows(), -1) << "the file's lock is held";
}

// Another program holds the write lock for `holdMs` from its own connection (a thread here: the
// engine's locks between connections are those between programs), then commits its row 100.
class OtherWriter {
public:
    OtherWriter(const QString& path, int holdMs)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(m_handle, "BEGIN IMMEDIATE; INSERT INTO T VALUES (100)", nullptr, nullptr, nullptr);
        m_thread = std::thread([this, holdMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~OtherWriter()
    {
        m_thread.join();
        sqlite3_close(m_handle);
    }

private:
    sqlite3* m_handle = nullptr;
    std::thread m_thread;
};

TEST_F(DaoSharing, ASaveWaitsForALockAnotherProgramHoldsForAMoment)
{
    struct Case {
        const char* save;
        std::function<void(Database&)> run;
    };
    const Case cases[] = {
        {"a statement", [](Database& db) { db.execute("INSERT INTO T VALUES (1)"); }},
        {"a transaction that reads first",
         [this](Database& db) {
             Transaction transaction(db);
             EXPECT_EQ(rows(db), 1);   // begun once the other had saved
             add(db, 1);
             transaction.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        a->execute("DELETE FROM T");
        QElapsedTimer timer;
        timer.start();
        {
            OtherWriter other(path, 700);
            EXPECT_EQ(errorOf([&] { c.run(*a); }), 0);
            EXPECT_GE(timer.elapsed(), 600) << "saved while the other held the lock";
        }
        EXPECT_EQ(committedRows(), 2);
    }
    // A lock held past the wait is refused, after the wait.
    QElapsedTimer timer;
    timer.start();
    OtherWriter other(path, 2500);
    EXPECT_EQ(errorOf([&] { a->execute("INSERT INTO T VALUES (2)"); }), DaoError::Locked);
    EXPECT_GE(timer.elapsed(), 1500);
}
