// Opening a database finishes what a crash left in its folder: journals that no save is writing
// go; those of a save in progress in another program stay.
#include "DaoTestSupport.h"
#include "platform/database/FolderRecovery.h"

#include <QDir>
#include <QDirIterator>
#include <QtEndian>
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

// A hot journal of the database, as a save killed while it wrote the file leaves it, ending
// with the record that names `superJournal` as the engine writes it.
QByteArray hotJournal(const QString& database, const QByteArray& superJournal)
{
    sqlite3* writer = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE T SET F_CODE = F_CODE + 1", nullptr, nullptr, nullptr);
    sqlite3_db_cacheflush(writer);   // the journal synced and counted, the file written
    QByteArray journal = TempDir::read(database + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    quint32 sum = 0;
    for (const char c : superJournal)
        sum += quint32(c);
    char numbers[8];
    qToBigEndian(quint32(superJournal.size()), numbers);
    qToBigEndian(sum, numbers + 4);
    return journal + superJournal + QByteArray(numbers, 8) + QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

// Every entry under the folder but the journals: a link as its target, a file as its bytes.
QMap<QString, QByteArray> entriesButJournals(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    for (QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden); it.hasNext();) {
        const QFileInfo entry = it.nextFileInfo();
        if (!entry.fileName().endsWith("-journal"))
            entries.insert(entry.fileName(), entry.isSymLink() ? "-> " + entry.symLinkTarget().toUtf8()
                                                               : TempDir::read(entry.filePath()));
    }
    return entries;
}

// A card folder as it travels on media is outside input: recovery neither rewrites nor deletes a
// database, follows no link out of the folder, takes as a super-journal only a plain file of the
// engine's name for one that lists this folder's journals, and the engine deletes no file that a
// journal names unless it is named as a journal.
TEST(DaoRecovery, ACraftedFolderLosesNothingOfItsOwnOrOutsideIt)
{
    const QByteArray super = "Terrion.MDB-mj0123456AB";
    const struct {
        const char* what;
        std::function<void(const TempDir& card, const TempDir& outside)> plant;
    } cases[] = {
        {"a journal naming a super-journal of the database's name elsewhere",
         [](const TempDir& card, const TempDir&) {
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/Terrion.MDB"));
         }},
        {"a journal naming the other database elsewhere",
         [](const TempDir& card, const TempDir&) {
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/Hikaku.MDB"));
         }},
        {"a journal naming a file outside by its path",
         [](const TempDir& card, const TempDir& outside) {
             outside.write("victim", "kept");
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), outside.file("victim").toUtf8()));
         }},
        {"a link named as the super-journal, to a file listing a journal of the folder",
         [&](const TempDir& card, const TempDir& outside) {
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/" + super));
             outside.write("victim", "/nowhere/Terrion.MDB-journal" + QByteArray(1, '\0'));
             QFile::link(outside.file("victim"), card.file(super));
         }},
        {"a file named as the super-journal that lists files of no database here",
         [&](const TempDir& card, const TempDir&) {
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/" + super));
             card.write(super, "/etc/passwd" + QByteArray(1, '\0') + "/nowhere/T.MDB-journal" + QByteArray(1, '\0'));
         }},
        {"a journal that is a link to a file outside",
         [&](const TempDir& card, const TempDir& outside) {
             outside.write("journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/" + super));
             QFile::link(outside.file("journal"), card.file("Terrion.MDB-journal"));
             card.write(super, "/nowhere/Terrion.MDB-journal" + QByteArray(1, '\0'));
         }},
        {"a database that is a link to a file outside",
         [](const TempDir& card, const TempDir& outside) {
             QFile::copy(card.file("Terrion.MDB"), outside.file("victim.MDB"));
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/Terrion.MDB"));
             QFile::remove(card.file("Terrion.MDB"));
             QFile::link(outside.file("victim.MDB"), card.file("Terrion.MDB"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir card, outside;
        for (const char* name : {"Terrion.MDB", "Hikaku.MDB"}) {
            auto db = Database::create(card.file(name));
            db->execute("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY)");
            db->execute("INSERT INTO T VALUES (1)");
            db->close();
        }
        c.plant(card, outside);
        const auto cardBefore = entriesButJournals(card.path());
        const auto outsideBefore = entriesButJournals(outside.path());

        recoverFolder(card.path());
        EXPECT_EQ(entriesButJournals(card.path()), cardBefore);
        EXPECT_EQ(entriesButJournals(outside.path()), outsideBefore);
    }
}

} // namespace
