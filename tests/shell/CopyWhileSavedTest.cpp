// Copies and backups of a card folder whose database another window is saving over and over:
// each copy holds one committed state of it, never a save in part.
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>

#include <atomic>
#include <sqlite3.h>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 2000;   // a save rewrites some hundred pages

// One result row of the statement, its columns joined by '|'; empty when it fails.
QString one(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    QStringList columns;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    }
    sqlite3_finalize(statement);
    return columns.join(u'|');
}

// What a copy of the card holds: "ok" and the one version of every row, or what is wrong.
QString stateOf(const QString& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(u"Terrion.MDB"_s).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QString state = one(db, "PRAGMA integrity_check") + u'|'
                          + one(db, "SELECT count(DISTINCT F_V), count(*), min(F_V) = max(F_V) FROM T");
    sqlite3_close(db);
    return state;
}

// Another window saving the card: every row rewritten with the next version, one transaction each.
class Saver {
public:
    explicit Saver(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 20000);
        m_thread = std::thread([this] {
            for (int version = 1; !m_stop; ++version) {
                const QByteArray save = "BEGIN IMMEDIATE; UPDATE T SET F_V = " + QByteArray::number(version)
                                      + ", F_PAD = printf('%0200d', " + QByteArray::number(version) + "); COMMIT";
                if (sqlite3_exec(m_db, save.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                else
                    ++m_saves;
            }
        });
    }
    ~Saver()
    {
        m_stop = true;
        m_thread.join();
        sqlite3_close(m_db);
    }
    int saves() const { return m_saves; }

private:
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_saves = 0;
    std::thread m_thread;
};

TEST(CopyWhileSaved, CopiesAndBackupsHoldOneCommittedStateOfTheCard)
{
    TempDir program, card, copies;
    AppPaths::setProgramFolder(program.path());
    sqlite3* db = nullptr;
    sqlite3_open_v2(card.file(u"Terrion.MDB"_s).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, F_V INTEGER, F_PAD TEXT);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO T SELECT i, 0, printf('%0200d', 0) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const QString whole = u"ok|1|%1|1"_s.arg(kRows);
    ASSERT_EQ(stateOf(card.path()), whole);

    QStringList torn;
    {
        const Saver saver(card.file(u"Terrion.MDB"_s));
        ScriptedMessages messages;
        for (int n = 0; n < 12; ++n) {
            const QString copy = copies.file(u"copy-%1"_s.arg(n)), disk = copies.file(u"disk-%1"_s.arg(n)),
                          restored = copies.file(u"restored-%1"_s.arg(n));
            EXPECT_EQ(MduFileOperation::ShCopyFolder(card.path(), copy,
                                                     MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir),
                      MduFileOperation::ShOk);
            QDir().mkpath(disk);
            EXPECT_TRUE(MduMain::MakeBackup(card.path(), disk, u"Ts_Valmora_V7"_s, 0, false));
            EXPECT_TRUE(MduMain::RestoreBackup(disk, restored, u"Ts_Valmora_V7"_s));
            for (const QString& folder : {copy, restored}) {
                if (stateOf(folder) != whole)
                    torn << QDir(folder).dirName() + u": "_s + stateOf(folder);
            }
        }
        EXPECT_GT(saver.saves(), 12) << "the card was saved while it was copied";
    }
    EXPECT_EQ(torn.join(u"; "_s).toStdString(), "") << torn.size() << " of 24 copies torn";
    AppPaths::setProgramFolder(QString());
}

} // namespace
