// Opening a database finishes what a crash left in its folder: journals that no save is writing
// go; those of a save in progress in another program stay.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"
#include "UnixSocket.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/database/FolderRecovery.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QThreadPool>
#include <QtEndian>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(RecordAccess::Field(*(cases->openSnapshot("SELECT F_CODE FROM T")), "F_CODE").toLong(), 1);
}

// The record that ends a rollback journal naming `superJournal`, as the engine writes it.
QByteArray superRecord(const QByteArray& superJournal)
{
    quint32 sum = 0;
    for (const char c : superJournal)
        sum += quint32(c);
    char numbers[8];
    qToBigEndian(quint32(superJournal.size()), numbers);
    qToBigEndian(sum, numbers + 4);
    return superJournal + QByteArray(numbers, 8) + QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

// A save of the database (F_CODE + 1) killed once it wrote the file: the file as written, and its
// hot journal, which names `superJournal` when one is given; the journal's bytes.
QByteArray killedSave(const QString& database, const QByteArray& superJournal = {})
{
    sqlite3* writer = nullptr;
    sqlite3_open_v2(database.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE T SET F_CODE = F_CODE + 1", nullptr, nullptr, nullptr);
    sqlite3_db_cacheflush(writer);   // the journal synced and counted, the file written
    const QByteArray written = TempDir::read(database);
    QByteArray journal = TempDir::read(database + "-journal");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    if (!superJournal.isEmpty())
        journal += superRecord(superJournal);
    QFile file(database);
    file.open(QIODevice::WriteOnly);
    file.write(written);
    file.close();
    QFile hot(database + "-journal");
    hot.open(QIODevice::WriteOnly);
    hot.write(journal);
    return journal;
}

// A hot journal of the database naming `superJournal`; the database keeps its rows.
QByteArray hotJournal(const QString& database, const QByteArray& superJournal)
{
    const QByteArray before = TempDir::read(database);
    const QByteArray journal = killedSave(database, superJournal);
    QFile file(database);
    file.open(QIODevice::WriteOnly);
    file.write(before);
    QFile::remove(database + "-journal");
    return journal;
}

// A two-file save of the card killed once it wrote both files: each hot journal names the
// super-journal, which lists both.
void killedTwoFileSave(const QString& card)
{
    const QString super = card + "/Terrion.MDB-mj0123456AB";
    QByteArray list;
    for (const char* database : {"Terrion.MDB", "Hikaku.MDB"}) {
        killedSave(card + "/" + database, super.toUtf8());
        list += QFile::encodeName(card + "/" + database + "-journal") + '\0';
    }
    QFile file(super);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
}

// A card folder's two databases, each with a table T holding F_CODE 1.
void makeCard(const QString& folder)
{
    QDir().mkpath(folder);
    for (const char* name : {"Terrion.MDB", "Hikaku.MDB"}) {
        auto db = Database::create(QDir(folder).filePath(name));
        db->execute("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY)");
        db->execute("INSERT INTO T VALUES (1)");
        db->close();
    }
}

// The F_CODE of the folder's database.
qint32 codeIn(const QString& folder, const char* database)
{
    auto db = Database::open(QDir(folder).filePath(database));
    return RecordAccess::Field(*(db->openSnapshot("SELECT F_CODE FROM T")), "F_CODE").toLong();
}

// What an entry is: a regular file its bytes, a link its target, anything else its kind (a FIFO
// is never opened).
QByteArray entryOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "(none)";
    if (S_ISLNK(status.st_mode))
        return "-> " + QFileInfo(path).symLinkTarget().toUtf8();
    if (S_ISREG(status.st_mode))
        return TempDir::read(path);
    return S_ISDIR(status.st_mode) ? "(folder)" : S_ISFIFO(status.st_mode) ? "(fifo)" : "(other)";
}

// Every entry of the folder, as entryOf tells it; without the journals and super-journals, which
// recovery clears, when `journals` is false.
QMap<QString, QByteArray> entries(const QString& folder, bool journals = true)
{
    QMap<QString, QByteArray> entries;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (journals || !isJournalFile(name))
            entries.insert(name, entryOf(QDir(folder).filePath(name)));
    }
    return entries;
}

// A card folder as it travels on media is outside input: recovery neither rewrites nor deletes a
// database, follows no link out of the folder, takes as a super-journal only a plain file of the
// engine's name for one that lists this folder's journals, and the engine deletes no file that a
// journal names unless it is a journal of a database open here.
TEST(DaoRecovery, ACraftedFolderLosesNothingOfItsOwnOrOutsideIt)
{
    const QByteArray super = "Terrion.MDB-mj0123456AB";
    const struct {
        const char* what;
        std::function<void(const TempDir& card, const TempDir& outside)> plant;
        const char* refusedBy = nullptr;   // the entry that refuses the folder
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
        {"a file named as the super-journal that lists files of no database here",
         [&](const TempDir& card, const TempDir&) {
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/" + super));
             card.write(super, "/etc/passwd" + QByteArray(1, '\0') + "/nowhere/T.MDB-journal" + QByteArray(1, '\0'));
         }},
        {"a database that is a link to a file outside",
         [](const TempDir& card, const TempDir& outside) {
             QFile::copy(card.file("Terrion.MDB"), outside.file("victim.MDB"));
             card.write("Terrion.MDB-journal", hotJournal(card.file("Terrion.MDB"), "/nowhere/Terrion.MDB"));
             QFile::remove(card.file("Terrion.MDB"));
             QFile::link(outside.file("victim.MDB"), card.file("Terrion.MDB"));
         },
         "Terrion.MDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir card, outside;
        makeCard(card.path());
        c.plant(card, outside);
        const auto cardBefore = entries(card.path(), false);
        const auto outsideBefore = entries(outside.path());

        try {
            recoverFolder(card.path());
            EXPECT_EQ(c.refusedBy, nullptr);
        } catch (const DaoError& e) {
            ASSERT_NE(c.refusedBy, nullptr) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("「") + QString::fromLatin1(c.refusedBy) + QStringLiteral("」"))) << e.description().toStdString();
        }
        EXPECT_EQ(entries(card.path(), false), cardBefore);
        EXPECT_EQ(entries(outside.path()), outsideBefore);
    }
}

// A journal names its super-journal by path, and the engine deletes that file once it rolled the
// journal back. Whatever journal-like name the file has, wherever it lies outside the card (in
// another folder, in the card's parent, in another card), it survives byte for byte, and the
// card recovers.
TEST(DaoRecovery, TheEngineDeletesNoFileOutsideTheCardThatAJournalNames)
{
    enum Place { OtherFolder, Parent, OtherCard };
    const struct {
        Place place;
        const char* name;
    } cases[] = {
        {OtherFolder, "app.db-wal"},         {OtherFolder, "app.db-journal"},      {OtherFolder, "Terrion.MDB-mj01234567A"},
        {Parent, "app.db-wal"},              {Parent, "Terrion.MDB-journal"},      {Parent, "Terrion.MDB-mj01234567A"},
        {OtherCard, "Terrion.MDB-journal"},  {OtherCard, "Terrion.MDB-wal"},       {OtherCard, "Terrion.MDB-mj01234567A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " " + c.name);
        TempDir root;
        const QString here = QDir(root.path()).canonicalPath();
        const QString card = here + "/card", other = here + (c.place == OtherCard ? "/card2" : "/other");
        makeCard(card);
        QString outside = (c.place == Parent ? here : other) + "/" + c.name;
        if (c.place == OtherCard) {
            makeCard(other);   // another card, its own save killed
            killedSave(other + "/Terrion.MDB", (other + "/Terrion.MDB-mj0123456AB").toUtf8());
        }
        QDir().mkpath(other);
        if (!QFileInfo::exists(outside))
            root.write(QDir(here).relativeFilePath(outside), QByteArray("committed rows of another program\0", 34));
        const QByteArray bytes = TempDir::read(outside);
        const auto otherBefore = entries(other);
        const auto parentBefore = entries(here);
        killedSave(card + "/Terrion.MDB", (c.place == Parent ? card + "/../" + c.name : outside).toUtf8());

        EXPECT_EQ(codeIn(card, "Terrion.MDB"), 1) << "rolled back";
        EXPECT_EQ(codeIn(card, "Hikaku.MDB"), 1);
        EXPECT_EQ(TempDir::read(outside), bytes);
        EXPECT_EQ(entries(other), otherBefore);
        EXPECT_EQ(entries(here), parentBefore);
        EXPECT_EQ(journals(card), QStringList());
    }
}

// What `work` answers, run in a child process. A child still at work after `seconds` is killed
// and fails the test, so that an open that blocks fails instead of hanging.
std::optional<QByteArray> withinSeconds(int seconds, const std::function<QByteArray()>& work)
{
    QThreadPool::globalInstance()->waitForDone();   // the child has this thread only
    int answer[2];
    if (pipe(answer) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        QByteArray text;
        try {
            text = work();
        } catch (const std::exception& e) {
            text = QByteArray("exception: ") + e.what();
        }
        const bool written = write(answer[1], text.constData(), size_t(text.size())) == text.size();
        _exit(written ? 0 : 1);
    }
    close(answer[1]);
    QByteArray text;
    bool ended = false;
    for (QDeadlineTimer deadline(seconds * 1000); !ended;) {
        pollfd ready{answer[0], POLLIN, 0};
        if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[4096];
        const ssize_t got = read(answer[0], buffer, sizeof buffer);
        ended = got <= 0;
        text.append(buffer, got > 0 ? got : 0);
    }
    close(answer[0]);
    if (!ended) {
        kill(child, SIGKILL);
        ADD_FAILURE() << "still at work after " << seconds << " s";
    }
    waitpid(child, nullptr, 0);
    return ended ? std::optional(text) : std::nullopt;
}

// Opens the card: "T H" as the F_CODE of its two databases, or the refusal's text.
QByteArray openCard(const QString& card)
{
    try {
        return QByteArray::number(codeIn(card, "Terrion.MDB")) + ' ' + QByteArray::number(codeIn(card, "Hikaku.MDB"));
    } catch (const DaoError& e) {
        return (e.code() == DaoError::NotAFile ? "refused: " : "error: ") + e.description().toUtf8();
    }
}

// Folders as killed saves and odd entries leave them (the test forks, so it runs with the kill
// tests). A save over both databases killed before its commit point leaves both written, their
// journals naming the super-journal that lists them; killed after it, the super-journal is gone. Opening ends within a bound, with the card whole
// (both files of one save) or refused with a message that names the entry; a refused folder is
// left as it was, a whole one holds no journal.
TEST(DaoRecovery, OddEntriesRefuseTheCardAndKilledSavesOpenWholeWithinABound)
{
    const QString super = "Terrion.MDB-mj0123456AB";
    // Both databases' saves killed: their journals name the super-journal, which lists them.
    const auto killedBoth = [&](const QString& card) {
        const QString path = QDir(card).canonicalPath() + "/" + super;
        QByteArray list;
        for (const char* database : {"Terrion.MDB", "Hikaku.MDB"}) {
            killedSave(QDir(card).filePath(database), path.toUtf8());
            list += QFile::encodeName(QDir(card).canonicalPath() + "/" + database + "-journal") + '\0';
        }
        return list;
    };
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    const struct {
        const char* what;
        std::function<void(const QString& card, const TempDir& outside)> plant;
        const char* whole;   // the codes, or null when refused
        const char* refused;   // the entry the refusal names
    } cases[] = {
        {"a save killed before its commit point",
         [&](const QString& card, const TempDir&) { write(card + "/" + super, killedBoth(card)); }, "1 1", nullptr},
        {"a save killed after its commit point",
         [&](const QString& card, const TempDir&) { killedBoth(card); }, "2 2", nullptr},
        {"a save killed while its journals were deleted",
         [&](const QString& card, const TempDir&) {
             killedBoth(card);
             QFile::remove(card + "/Terrion.MDB-journal");
         }, "2 2", nullptr},
        {"the super-journal emptied",
         [&](const QString& card, const TempDir&) {
             killedBoth(card);
             write(card + "/" + super, {});
         }, "1 1", nullptr},
        {"the super-journal listing one journal of two",
         [&](const QString& card, const TempDir&) {
             write(card + "/" + super, killedBoth(card).split('\0').at(1) + '\0');
         }, "1 1", nullptr},
        {"a super-journal of 64 MB",
         [&](const QString& card, const TempDir&) {
             write(card + "/" + super, killedBoth(card) + QByteArray(64 << 20, '\0'));
         }, "1 1", nullptr},
        {"a super-journal of 64 MB that no journal names",
         [&](const QString& card, const TempDir&) { write(card + "/" + super, QByteArray(64 << 20, 'x')); }, "1 1",
         nullptr},
        {"the super-journal a FIFO",
         [&](const QString& card, const TempDir&) {
             killedBoth(card);
             mkfifo(QFile::encodeName(card + "/" + super).constData(), 0600);
         }, nullptr, "Terrion.MDB-mj0123456AB"},
        {"a journal a FIFO",
         [&](const QString& card, const TempDir&) { mkfifo(QFile::encodeName(card + "/Terrion.MDB-journal").constData(), 0600); },
         nullptr, "Terrion.MDB-journal"},
        {"a journal a socket",
         [&](const QString& card, const TempDir&) { ASSERT_TRUE(makeSocket(card + "/Hikaku.MDB-journal")); },
         nullptr, "Hikaku.MDB-journal"},
        {"a folder named as a journal",
         [&](const QString& card, const TempDir&) { QDir().mkpath(card + "/Terrion.MDB-journal"); },
         nullptr, "Terrion.MDB-journal"},
        {"a folder named as a super-journal, the journals naming it",
         [&](const QString& card, const TempDir&) {
             killedBoth(card);
             QDir().mkpath(card + "/" + super);
         }, nullptr, "Terrion.MDB-mj0123456AB"},
        {"a write-ahead log a FIFO",
         [&](const QString& card, const TempDir&) { mkfifo(QFile::encodeName(card + "/Hikaku.MDB-wal").constData(), 0600); },
         nullptr, "Hikaku.MDB-wal"},
        {"its index a FIFO",
         [&](const QString& card, const TempDir&) { mkfifo(QFile::encodeName(card + "/Terrion.MDB-shm").constData(), 0600); },
         nullptr, "Terrion.MDB-shm"},
        {"a journal that is a link to a file outside",
         [&](const QString& card, const TempDir& outside) {
             outside.write("journal", hotJournal(card + "/Terrion.MDB", ("/nowhere/" + super).toUtf8()));
             QFile::link(outside.file("journal"), card + "/Terrion.MDB-journal");
             write(card + "/" + super, "/nowhere/Terrion.MDB-journal" + QByteArray(1, '\0'));
         }, nullptr, "Terrion.MDB-journal"},
        {"a link named as the super-journal, to a file listing a journal of the folder",
         [&](const QString& card, const TempDir& outside) {
             write(card + "/Terrion.MDB-journal", hotJournal(card + "/Terrion.MDB", ("/nowhere/" + super).toUtf8()));
             outside.write("victim", "/nowhere/Terrion.MDB-journal" + QByteArray(1, '\0'));
             QFile::link(outside.file("victim"), card + "/" + super);
         }, nullptr, "Terrion.MDB-mj0123456AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir card, outside;
        makeCard(card.path());
        c.plant(card.path(), outside);
        const auto before = entries(card.path());
        const auto outsideBefore = entries(outside.path());

        const auto opened = withinSeconds(10, [&] { return openCard(card.path()); });
        if (!opened)
            continue;   // failed: still at work
        if (c.whole) {
            EXPECT_EQ(*opened, c.whole);
            EXPECT_EQ(journals(card.path()), QStringList());
        } else {
            EXPECT_TRUE(opened->startsWith("refused: ")) << opened->toStdString();
            EXPECT_TRUE(opened->contains("「" + QByteArray(c.refused) + "」")) << opened->toStdString();
            EXPECT_EQ(entries(card.path()), before);
        }
        EXPECT_EQ(entries(outside.path()), outsideBefore);
    }
}

} // namespace

// The engine works on the card it opens only. Each row plants a crash state in a card that reaches
// another card (open in this process with a save under way) or a large file of its own. Opening the
// card takes well under a second and leaves the other card's files byte for byte as they were; the
// card itself rolls back, or, when its journal is another card's, is refused.
TEST(DaoRecovery, OpeningACardTouchesNoOtherCard)
{
    const struct {
        const char* what;
        // Plants in `card`; `other` is another card whose save is under way in this process.
        std::function<void(const QString& card, const QString& other)> plant;
        const char* opened;   // what opening answers: "1" rolled back, "error" refused
    } cases[] = {
        {"a journal naming the other card's journal as its super-journal",
         [](const QString& card, const QString& other) {
             killedSave(card + "/Terrion.MDB", QFile::encodeName(other + "/Terrion.MDB-journal"));
         },
         "1"},
        {"a journal naming a large sparse file of the card as its super-journal",
         [](const QString& card, const QString&) {
             QFile sparse(card + "/memo.bin");
             ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
             ASSERT_TRUE(sparse.resize(qint64(256) << 20));
             killedSave(card + "/Terrion.MDB", QFile::encodeName(card + "/memo.bin"));
         },
         "1"},
        {"a journal that is a hard link to the other card's journal, a super-journal here listing it",
         [](const QString& card, const QString& other) {
             ASSERT_EQ(::link(QFile::encodeName(other + "/Terrion.MDB-journal").constData(),
                              QFile::encodeName(card + "/Terrion.MDB-journal").constData()),
                       0);
             QFile copy(card + "/Terrion.MDB-mj0123456AB");
             ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
             copy.write(QFile::encodeName(other + "/Terrion.MDB-journal") + '\0');
         },
         "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const QString here = QDir(root.path()).canonicalPath();
        const QString card = here + "/card", other = here + "/other";
        makeCard(card);
        makeCard(other);
        // The other card's save under way: its journal is live and its file written.
        sqlite3* saving = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(other + "/Terrion.MDB").constData(), &saving), SQLITE_OK);
        sqlite3_exec(saving, "BEGIN IMMEDIATE; UPDATE T SET F_CODE = 7", nullptr, nullptr, nullptr);
        sqlite3_db_cacheflush(saving);
        ASSERT_TRUE(QFileInfo::exists(other + "/Terrion.MDB-journal"));
        c.plant(card, other);
        const auto otherBefore = entries(other);

        QElapsedTimer clock;
        clock.start();
        QByteArray opened;
        try {
            opened = QByteArray::number(codeIn(card, "Terrion.MDB"));
        } catch (const DaoError& refusal) {
            opened = "error";
            // A journal may be the only way back to a whole card: the box never says to delete it.
            EXPECT_FALSE(refusal.description().contains("削除するか")) << refusal.description().toStdString();
            EXPECT_TRUE(refusal.description().contains("ﾘﾝｸせずにｺﾋﾟｰ")) << refusal.description().toStdString();
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(entries(other), otherBefore);
        EXPECT_EQ(sqlite3_exec(saving, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(saving);
        EXPECT_EQ(codeIn(other, "Terrion.MDB"), 1);
    }
}

// A crash state opened through a link to the card's folder rolls back and leaves no journal, as
// opened by its real path.
TEST(DaoRecovery, ACardOpenedThroughALinkedFolderKeepsNoJournal)
{
    TempDir root;
    const QString here = QDir(root.path()).canonicalPath();
    const QString card = here + "/card", linked = here + "/linked";
    makeCard(card);
    ASSERT_TRUE(QFile::link(card, linked));
    killedTwoFileSave(card);
    EXPECT_EQ(codeIn(linked, "Terrion.MDB"), 1);
    EXPECT_EQ(codeIn(linked, "Hikaku.MDB"), 1);
    EXPECT_EQ(journals(card), QStringList());
}

// A card copied by hand while its two-file save was cut, into a folder named by another system in
// Shift_JIS, rolls both files back together even after the card it came from was opened (and its
// super-journal went): recovery finds the copy's own super-journal by the bytes of its path.
TEST(DaoRecovery, ACardCopiedMidSaveIntoAFolderNamedInShiftJisRollsBackWhole)
{
    TempDir root;
    const QString card = QDir(root.path()).canonicalPath() + "/card";
    makeCard(card);
    killedTwoFileSave(card);
    const QByteArray copy = QFile::encodeName(root.path()) + "/\x95\xDB\x8A\xC7";   // 保管
    ASSERT_EQ(::mkdir(copy.constData(), 0755), 0);
    for (const QString& name : QDir(card).entryList(QDir::Files | QDir::Hidden)) {
        const QByteArray bytes = TempDir::read(card + "/" + name);
        const int fd = ::open((copy + '/' + QFile::encodeName(name)).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    ASSERT_EQ(codeIn(card, "Terrion.MDB"), 1);

    recoverFolder(NativeName::decode(copy));
    for (const char* database : {"Terrion.MDB", "Hikaku.MDB"}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((copy + "/" + database).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* code = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT F_CODE FROM T", -1, &code, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(code), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(code, 0), 1) << database;
        sqlite3_finalize(code);
        sqlite3_close(db);
    }
    EXPECT_EQ(NativeName::namesIn(NativeName::decode(copy)).filter(QStringLiteral("-journal")), QStringList());
    FolderStaging::removeUnheld(NativeName::decode(copy));   // Qt cannot name it to remove it
}
