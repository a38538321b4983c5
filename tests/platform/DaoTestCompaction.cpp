// Compaction in place, and what a compaction killed midway leaves behind.
#include "DaoTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>

using namespace daotest;

namespace {
// Serves as both switch and argument: it holds the path of the database to compact, and without it
// the child test skips.
const char* const kLoopVariable = "VALMORA_COMPACT_LOOP";
constexpr int kRows = 3000;

// A database that takes a while to copy: a few megabytes of live rows.
QString filled(const TempDir& dir)
{
    const QString path = dir.file("Terrion.MDB");
    auto db = Database::create(path);
    db->createTable("T", {field("F_CODE", FieldType::Long), field("F_MEMO", FieldType::Memo)}, {primaryKey()});
    // One commit covers all rows; a commit for each of the 3000 inserts would take far longer.
    Transaction tx(*db);
    for (int code = 1; code <= kRows; ++code)
        db->execute("INSERT INTO T VALUES (?, ?)", {code, QString(1000, QChar(u'地'))});
    tx.commit();
    return path;
}

// This test program run as another process that compacts the file over and over.
class Compactor {
public:
    // The child learns only the path. It forms the name Terrion.000 itself, so the temporary
    // watched here must be that file beside the database.
    Compactor(const QString& path, const QString& temporary) : m_temporary(temporary)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kLoopVariable, path);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=DaoCompactionChild.*"});
        m_process.waitForStarted();
    }
    // The child never ends by itself; this also stops it when a failed ASSERT leaves the test
    // early.
    ~Compactor() { kill(); }

    // Stops the process while its temporary is there: a compaction in progress.
    bool stopMidway()
    {
        // The compaction may finish between the sighting and the stop, so the file is looked for
        // again afterwards; if it is gone, the child resumes and the next attempt begins. One
        // attempt waits about 5 seconds at most (10000 times 0.5 ms).
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (int wait = 0; wait < 10000 && !QFileInfo::exists(m_temporary); ++wait)
                QThread::usleep(500);
            ::kill(pid_t(m_process.processId()), SIGSTOP);
            if (QFileInfo::exists(m_temporary))
                return true;
            ::kill(pid_t(m_process.processId()), SIGCONT);
        }
        return false;
    }

    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        // Once the process has been waited for, its file locks are gone too, which the tests rely
        // on after kill().
        m_process.waitForFinished();
    }

private:
    QString m_temporary;
    QProcess m_process;
};
}

// The child of the test below; skipped in a normal run.
TEST(DaoCompactionChild, CompactsInALoop)
{
    const QString path = qEnvironmentVariable(kLoopVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of DaoCompaction";
    const QString temporary = QFileInfo(path).dir().filePath("Terrion.000");
    // Ends only when the process is killed; a round that fails with a DaoError is simply followed
    // by the next.
    for (;;) {
        try {
            Database::compactInPlace(path, temporary);
        } catch (const DaoError&) {
        }
    }
}

TEST(DaoCompaction, ATemporaryIsRemovedOnceNoCompactionHoldsIt)
{
    TempDir dir;
    const QString path = filled(dir);
    const QString temporary = dir.file("Terrion.000");
    {
        Compactor child(path, temporary);
        ASSERT_TRUE(child.stopMidway());
        // Held by a compaction in progress: left alone, and this compaction is refused.
        EXPECT_EQ(errorOf([&] { Database::compactInPlace(path, dir.file("Terrion.001")); }), DaoError::FileInUse);
        EXPECT_TRUE(QFileInfo::exists(temporary));
        child.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(temporary)) << "a killed compaction leaves its temporary";

    // Works under another temporary name, so the listing below proves that the leftover
    // Terrion.000 was removed as well.
    Database::compactInPlace(path, dir.file("Terrion.001"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Terrion.MDB"});
    auto db = Database::open(path);
    EXPECT_EQ(db->openTable("T")->recordCount(), kRows);
}

TEST(DaoCompaction, InPlaceReplacesTheFileWithItsCompactedCopy)
{
    TempDir dir;
    const QString path = filled(dir);
    // Only 10 of 3000 rows stay. The size is taken after the delete, so the shrinking measured at
    // the end comes from the compaction alone.
    Database::open(path)->execute("DELETE FROM T WHERE F_CODE > 10");
    const qint64 before = QFileInfo(path).size();
    const QString temporary = dir.file("Terrion.000");

    auto open = Database::open(path);
    EXPECT_EQ(errorOf([&] { Database::compactInPlace(path, temporary); }), DaoError::FileInUse);
    open->close();
    // A file of that name that no compaction left behind is not removed: the call is refused and
    // the content stays.
    dir.write("Terrion.000", "not ours");
    EXPECT_EQ(errorOf([&] { Database::compactInPlace(path, temporary); }), DaoError::DatabaseExists);
    EXPECT_EQ(TempDir::read(temporary), "not ours");

    Database::compactInPlace(path, dir.file("Terrion.001"));
    EXPECT_LT(QFileInfo(path).size() * 10, before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Terrion.000", "Terrion.MDB"}));
    EXPECT_EQ(Database::open(path)->openTable("T")->recordCount(), 10);
}
