// One transaction over two files: every handle on the joined file writes through it, the commit
// covers both files, and each file stands alone again once it ends.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"
#include "platform/database/JointTransaction.h"

#include "KillPoint.h"


#include <sqlite3.h>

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

// A save of version v into both files (200 rows each), as one joint transaction or as one
// transaction per file, run in a child killed at steps spread over the rows and at every step
// of the commit. Answers how many kills left the files at two versions (or a version in part);
// `rolledBack` counts the kills that left both at the version before.
int killedSaves(DaoJoint& t, bool joint, int& rolledBack)
{
    t.card->close();
    t.cases->close();
    t.cases2->close();
    const auto version = [&] {
        QList<int> found;
        for (const auto& [file, table] : {std::pair{t.cardPath, "T_A"}, std::pair{t.casePath, "T_B"}}) {
            auto db = Database::open(file);
            const auto rs = db->openSnapshot(QStringLiteral("SELECT min(F_CODE) / 1000 AS lo, max(F_CODE) / 1000 AS hi, "
                                                            "count(*) AS n FROM %1").arg(table));
            found << RecordAccess::Field(*rs, "lo").toLong() << RecordAccess::Field(*rs, "hi").toLong() << RecordAccess::Field(*rs, "n").toLong();
        }
        return found == QList<int>{found[0], found[0], 200, found[0], found[0], 200} ? found[0] : 0;
    };
    const auto save = [&](int v) -> std::function<void()> {
        return [&, v] {
            auto a = Database::open(t.cardPath);
            auto b = Database::open(t.casePath);
            const auto write = [v](Database& db, const QString& table) {
                db.execute(QStringLiteral("DELETE FROM %1").arg(table));
                for (int i = 0; i < 200; ++i)
                    db.execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table), {v * 1000 + i});
            };
            if (joint) {
                JointTransaction both(*a, b.get());
                write(*a, QStringLiteral("T_A"));
                write(*b, QStringLiteral("T_B"));
                both.commit();
            } else {
                for (const auto& [db, table] : {std::pair{a.get(), "T_A"}, std::pair{b.get(), "T_B"}}) {
                    Transaction one(*db);
                    write(*db, QString::fromLatin1(table));
                    one.commit();
                }
            }
        };
    };
    const KillPoint::Outcome outcome = KillPoint::KillSaves(save, version, 20, 20);
    rolledBack = outcome.rolledBack;
    return outcome.mixed;
}

TEST_F(DaoJoint, AWriterKilledMidCommitLeavesBothFilesAtOneVersion)
{
    int rolledBack = 0;
    EXPECT_EQ(killedSaves(*this, true, rolledBack), 0);
    EXPECT_GT(rolledBack, 20);
}

// The same kills catch a save that commits the files one after the other.
TEST_F(DaoJoint, KillsFindTwoFilesCommittedApart)
{
    int rolledBack = 0;
    EXPECT_GT(killedSaves(*this, false, rolledBack), 0);
}
