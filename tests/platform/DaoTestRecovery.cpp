// Opening a database finishes what a crash left in its folder: journals that no save is writing
// go; those of a save in progress in another program stay.
#include "DaoTestSupport.h"
#include "platform/database/FolderRecovery.h"

#include <QDir>
#include <sqlite3.h>

using namespace daotest;

namespace {

QStringList journals(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& name) { return !isJournalFile(name); });
    return names;
}

TEST(DaoRecovery, LeftoversGoWhileTheJournalsOfASaveInProgressStay)
{
    TempDir dir;
    for (const char* name : {"Terrion.MDB", "Hikaku.MDB"}) {
        auto db = Database::create(dir.file(name));
        db->execute("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY)");
        db->execute("INSERT INTO T VALUES (1)");
    }
    // Left by kills: an empty journal, and a super-journal no journal names.
    dir.write("Terrion.MDB-journal", {});
    dir.write("Terrion.MDB-mj12AB3C9F0", dir.file("Terrion.MDB-journal").toUtf8() + '\0');
    // Another program is saving the case file, in a two-file commit of its own.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dir.file("Hikaku.MDB").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE T SET F_CODE = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    dir.write("Hikaku.MDB-mj0000019FF", dir.file("Hikaku.MDB-journal").toUtf8() + '\0');
    ASSERT_EQ(journals(dir.path()).size(), 4);

    auto card = Database::open(dir.file("Terrion.MDB"));
    EXPECT_EQ(journals(dir.path()), (QStringList{"Hikaku.MDB-journal", "Hikaku.MDB-mj0000019FF"}));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto cases = Database::open(dir.file("Hikaku.MDB"));
    EXPECT_EQ(journals(dir.path()), QStringList());
    EXPECT_EQ(cases->openSnapshot("SELECT F_CODE FROM T")->field("F_CODE").toLong(), 1);
}

} // namespace
