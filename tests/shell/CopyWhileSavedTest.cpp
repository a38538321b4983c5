// Copies and backups of a card whose two files another window saves over and over, both in one
// transaction: each copy holds one committed state of the card, the two files at the same save,
// and no save of the other window waits longer than a window's save waits.
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "platform/AppPaths.h"
#include "platform/database/DaoConnection.h"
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

const QStringList kFiles{u"Terrion.MDB"_s, u"Hikaku.MDB"_s};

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

// Terrion.MDB with Hikaku.MDB attached as "h".
sqlite3* openPair(const QString& folder, int flags)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(kFiles[0]).toUtf8().constData(), &db, flags, nullptr);
    const QByteArray attach = "ATTACH DATABASE '" + QDir(folder).filePath(kFiles[1]).toUtf8() + "' AS h";
    sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    return db;
}

// What a copy of the card holds: whether each file is sound, and the save each file is at ("-" when
// its rows are at different saves).
QString stateOf(const QString& folder)
{
    sqlite3* db = openPair(folder, SQLITE_OPEN_READONLY);
    const QString state = one(db, "PRAGMA main.integrity_check") + u'|' + one(db, "PRAGMA h.integrity_check") + u'|'
                          + one(db, "SELECT (SELECT iif(min(F_V) = max(F_V), min(F_V), '-') FROM main.T),"
                                    " (SELECT iif(min(F_V) = max(F_V), min(F_V), '-') FROM h.T)");
    sqlite3_close(db);
    return state;
}

// Another window saving the card: every row of both files rewritten with the next save's number,
// one transaction over both, waiting for a lock as long as a window's save waits.
class Saver {
public:
    explicit Saver(const QString& folder) : m_db(openPair(folder, SQLITE_OPEN_READWRITE))
    {
        sqlite3_busy_timeout(m_db, dao::detail::BusyTimeoutMs);
        m_thread = std::thread([this] {
            for (int save = 1; !m_stop; ++save) {
                const QByteArray set = " SET F_V = " + QByteArray::number(save) + ", F_PAD = printf('%0200d', "
                                       + QByteArray::number(save) + ");";
                const QByteArray sql = "BEGIN IMMEDIATE; UPDATE main.T" + set + " UPDATE h.T" + set + " COMMIT";
                if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                    ++m_saves;
                } else {
                    ++m_refused;
                    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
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
    int refused() const { return m_refused; }

private:
    sqlite3* m_db = nullptr;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_saves = 0, m_refused = 0;
    std::thread m_thread;
};

TEST(CopyWhileSaved, CopiesAndBackupsHoldBothFilesOfTheCardAtOneSave)
{
    TempDir program, card, copies;
    AppPaths::setProgramFolder(program.path());
    for (const QString& name : kFiles) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(card.file(name).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // 2000 rows: a save rewrites some hundred pages of each file.
        sqlite3_exec(db,
                     "CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, F_V INTEGER, F_PAD TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                     " INSERT INTO T SELECT i, 0, printf('%0200d', 0) FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_EQ(stateOf(card.path()), u"ok|ok|0|0"_s);

    QStringList mixed;
    {
        const Saver saver(card.path());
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
                const QStringList state = stateOf(folder).split(u'|');
                if (state.size() != 4 || state[0] != u"ok"_s || state[1] != u"ok"_s || state[2] == u"-"_s
                    || state[2] != state[3])
                    mixed << u"%1: Terrion at save %2, Hikaku at save %3 (%4)"_s.arg(QDir(folder).dirName(), state.value(2),
                                                                                state.value(3), state.join(u'|'));
            }
        }
        EXPECT_GT(saver.saves(), 12) << "the card was saved while it was copied";
        EXPECT_EQ(saver.refused(), 0) << "of " << saver.saves() << " saves, waiting on a copy";
    }
    EXPECT_EQ(mixed.join(u"; "_s).toStdString(), "") << mixed.size() << " of 24 copies mixed";
    AppPaths::setProgramFolder(QString());
}

} // namespace
