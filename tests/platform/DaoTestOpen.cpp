// Creating, opening and closing databases; the registry of open databases; exclusive use.
#include "DaoTestSupport.h"
#include "records/RecordAccess.h"
#include "platform/database/JointTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <random>
#include <sqlite3.h>

using namespace daotest;
using namespace Qt::StringLiterals;

namespace {
QByteArray randomBytes(int size)
{
    // The fixed seed gives the same bytes in each run, so the cases built on them do not vary.
    std::mt19937 gen(42);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(gen());
    return bytes;
}

// A connection of "another program": raw SQLite, holding the file's lock for its life.
struct ForeignLock {
    // BEGIN EXCLUSIVE takes the lock. In the exclusive locking mode SQLite keeps it past the
    // COMMIT, until the destructor closes the connection.
    explicit ForeignLock(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &handle);
        sqlite3_exec(handle, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    }
    ~ForeignLock() { sqlite3_close(handle); }
    sqlite3* handle = nullptr;
};

// Whether a raw connection can read the file's schema.
bool readableByOthers(const QString& path)
{
    // Opening alone does not read the file; the query does, and so meets a lock. No busy timeout
    // is set, so a locked file answers at once instead of waiting.
    sqlite3* handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    const int rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return rc == SQLITE_OK;
}
}

TEST(DaoOpen, CreateThenReopenKeepsTablesAndName)
{
    TempDir dir;
    const QString path = dir.file("Mst.MDB");
    {
        auto db = Database::create(path);
        db->createTable("T_KEN", {field("F_CODE", FieldType::Long, 0, "0")}, {primaryKey()});
        EXPECT_EQ(db->name(), path);
    }
    auto db = Database::open(path);
    EXPECT_EQ(db->tableNames(), QStringList{"T_KEN"});
    EXPECT_TRUE(db->isOpen());
    db->close();
    EXPECT_FALSE(db->isOpen());
    // A second close is allowed, while a statement on the closed handle is an error.
    EXPECT_NO_THROW(db->close());
    EXPECT_EQ(errorOf([&] { db->execute("SELECT 1"); }), DaoError::ObjectClosed);
}

TEST(DaoOpen, RefusesMissingExistingAndForeignFiles)
{
    TempDir dir;
    const QString db = dir.file("Good.MDB");
    // The handle is a temporary: it is released at the end of the statement, so the file is closed
    // before its bytes are read below.
    Database::create(db)->createTable("T", {field("F_CODE", FieldType::Long)});
    QByteArray damaged = TempDir::read(db);
    // The first 100 bytes are the SQLite header and stay whole. The file still passes as a
    // database and fails later, on its schema, which is why CannotOpen is expected and not
    // UnrecognisedFormat.
    damaged.replace(100, 200, randomBytes(200));   // the schema page after the header

    struct Case {
        const char* what;
        std::function<void()> open;
        int expected;
    };
    // The damaged file is also asked for its tables, so the case holds whether the open itself or
    // the first read of the schema fails.
    const Case cases[] = {
        {"missing file", [&] { Database::open(dir.file("None.MDB")); }, DaoError::FileNotFound},
        {"create over a file", [&] { Database::create(db); }, DaoError::DatabaseExists},
        {"random bytes", [&] { Database::open(dir.write("Random.MDB", randomBytes(8192))); },
         DaoError::UnrecognisedFormat},
        {"a text file", [&] { Database::open(dir.write("Text.MDB", QByteArray(5000, 'x'))); },
         DaoError::UnrecognisedFormat},
        {"damaged schema", [&] { Database::open(dir.write("Damaged.MDB", damaged))->tableNames(); },
         DaoError::CannotOpen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.open), c.expected) << c.what;
    // A failed open or create must leave no entry in the registry.
    EXPECT_TRUE(Database::openDatabases().isEmpty());
}

TEST(DaoOpen, ReadOnlyOpenRefusesWrites)
{
    TempDir dir;
    const QString path = dir.file("Read.MDB");
    Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long)});
    // The second argument asks for exclusive use, the third for reading only.
    auto db = Database::open(path, false, true);
    EXPECT_EQ(db->openTable("T")->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO T VALUES (1)"); }), DaoError::ReadOnly);
    auto rs = db->openTable("T");
    rs->addNew();
    rs->setField("F_CODE", 1);
    // addNew and setField only prepare the row, so the refusal comes with update, which would
    // write it.
    EXPECT_EQ(errorOf([&] { rs->update(); }), DaoError::ReadOnly);
}

// A folder another process edits: every open there reads only, an exclusive one included, and
// none of them holds the file from that process's writes.
TEST(DaoOpen, AReadOnlyFolderIsReadOnlyForEveryOpenAndBlocksNoWriter)
{
    TempDir dir;
    const QString path = dir.file("Card.MDB");
    Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long)});
    // Marked with a trailing slash and queried without one: both spellings must mean the same
    // folder.
    Database::setFolderReadOnly(dir.path() + "/", true);
    ASSERT_TRUE(Database::isFolderReadOnly(dir.path()));
    for (const bool exclusive : {false, true}) {
        auto db = Database::open(path, exclusive);
        EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO T VALUES (1)"); }), DaoError::FolderReadOnly) << exclusive;
        // The raw writer below adds a row at the end of each round, so the first round counts 0
        // rows and the second 1.
        EXPECT_EQ(db->openTable("T")->recordCount(), exclusive ? 1 : 0);
        sqlite3* writer = nullptr;
        // db is still open here, in the second round even with exclusive use requested, and must
        // hold no lock that stops this writer.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &writer), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK) << exclusive;
        sqlite3_close(writer);
    }
    EXPECT_EQ(errorOf([&] { Database::create(dir.file("New.MDB")); }), DaoError::FolderReadOnly);
    EXPECT_EQ(errorOf([&] { Database::compactInPlace(path, dir.file("Card.000")); }), DaoError::FolderReadOnly);
    // The refusal has to come before the compaction creates any file beside the database.
    EXPECT_FALSE(QFile::exists(path + "-compacting"));
    Database::setFolderReadOnly(dir.path(), false);
    // The raw writer's two rows, one from each round; the refused inserts added none.
    EXPECT_EQ(Database::open(path)->execute("DELETE FROM T"), 2);
}

// Databases opened before their folder became read-only write no more from then on, whatever
// handle or transaction writes; the refusal carries its own number and the folder's reason; once
// the folder is writable again, so are they.
TEST(DaoOpen, DatabasesOpenBeforeTheirFolderBecameReadOnlyWriteNoMore)
{
    TempDir card, other;
    const QString path = card.file("Terrion.MDB"), partner = card.file("Hikaku.MDB"), outside = other.file("Mst.MDB");
    Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long)});
    Database::create(partner)->createTable("H", {field("F_CODE", FieldType::Long)});
    Database::create(outside)->createTable("M", {field("F_CODE", FieldType::Long)});
    // These handles and the recordset are opened while the folder is still writable, so the mark
    // has to reach objects that exist already.
    auto db = Database::open(path);
    auto exclusive = Database::open(partner, true);
    auto master = Database::open(outside);
    auto rs = db->openTable("T");
    const QString reason = u"このﾃﾞｰﾀは次の利用者が編集中です。"_s;
    Database::setFolderReadOnly(card.path(), true, reason);

    // Each case takes another route to the same folder. The joint transaction starts from a
    // database outside it and is refused for its second file alone, before any statement runs.
    const struct {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a statement", [&] { db->execute("INSERT INTO T VALUES (1)"); }},
        {"a recordset opened before",
         [&] {
             rs->addNew();
             rs->setField("F_CODE", 2);
             rs->update();
         }},
        {"a transaction",
         [&] {
             // The case leaves open which of the three steps refuses; the number and the reason
             // must be the same either way.
             Transaction tx(*db);
             db->execute("INSERT INTO T VALUES (3)");
             tx.commit();
         }},
        {"an exclusive open", [&] { exclusive->execute("INSERT INTO H VALUES (4)"); }},
        {"a handle opened since", [&] { Database::open(path)->execute("INSERT INTO T VALUES (5)"); }},
        {"a joint transaction from outside", [&] { JointTransaction joint(*master, db.get()); }},
    };
    for (const auto& c : cases) {
        try {
            c.write();
            // Reached only when the write went through without an error.
            ADD_FAILURE() << c.what << ": written";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), DaoError::FolderReadOnly) << c.what;
            EXPECT_EQ(e.description(), reason) << c.what;
        }
    }
    // Reading still works under the mark, and the count shows that no refused write left a row
    // behind.
    EXPECT_EQ(db->openTable("T")->recordCount(), 0);
    EXPECT_EQ(master->execute("INSERT INTO M VALUES (6)"), 1) << "another folder writes";

    Database::setFolderReadOnly(card.path(), false);
    EXPECT_EQ(db->execute("INSERT INTO T VALUES (7)"), 1);
    EXPECT_EQ(exclusive->execute("INSERT INTO H VALUES (8)"), 1);
    // The same pairing that was refused above; the handles did not have to be opened again.
    JointTransaction joint(*master, db.get());
    db->execute("INSERT INTO T VALUES (9)");
    joint.commit();
    // Rows 7 and 9, the two written since the mark was lifted.
    EXPECT_EQ(db->openTable("T")->recordCount(), 2);
}

TEST(DaoOpen, ErrorsCarryJapaneseMessages)
{
    TempDir dir;
    const QString path = dir.file("Msg.MDB");
    // F_TEXT takes 3 characters, so the 4 of "abcd" are refused at setField already, before any
    // update.
    Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long), field("F_TEXT", FieldType::Text, 3)},
                                        {primaryKey()});
    const QString heldPath = dir.file("Held.MDB");
    Database::create(heldPath)->close();
    // Has to live until the end of the test: the case "held exclusively" fails only while this
    // handle is open.
    auto held = Database::open(heldPath, true);
    auto db = Database::open(path);
    // This row is what the duplicate key case collides with.
    db->execute("INSERT INTO T (F_CODE) VALUES (1)");
    auto readOnly = Database::open(path, false, true);

    struct Case {
        const char* what;
        std::function<void()> fail;
        int number;
        // Only a part of the message, looked for with contains(); the number is compared exactly.
        QString text;
    };
    const Case cases[] = {
        {"read-only update", [&] { readOnly->execute("UPDATE T SET F_CODE = 2"); }, DaoError::ReadOnly,
         u"データベースまたはオブジェクトは読み取り専用のため、更新できません。"_s},
        {"duplicate key", [&] { db->execute("INSERT INTO T (F_CODE) VALUES (1)"); }, DaoError::DuplicateKey,
         u"重複する値"_s},
        {"text too long",
         [&] {
             auto rs = db->openTable("T");
             rs->addNew();
             rs->setField("F_TEXT", "abcd");
         },
         DaoError::FieldTooSmall, u"フィールド 'F_TEXT' のサイズが小さすぎるため"_s},
        {"unknown field", [&] { RecordAccess::Field(*(db->openTable("T")), "F_NONE"); }, DaoError::ItemNotFound,
         u"項目 'F_NONE' が見つかりません。"_s},
        {"held exclusively", [&] { Database::open(heldPath); }, DaoError::OpenedExclusively,
         u"既に排他的に使用されているため、開けません。"_s},
        {"no database", [&] { Database::open(dir.write("Text.MDB", QByteArray(5000, 'x'))); },
         DaoError::UnrecognisedFormat, u"形式を認識できません"_s},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            EXPECT_TRUE(e.description().contains(c.text)) << c.what << ": " << e.description().toStdString();
        }
    }
}

TEST(DaoOpen, RegistryListsLiveDatabasesInOpenOrder)
{
    TempDir dir;
    auto a = Database::create(dir.file("A.MDB"));
    auto b = Database::create(dir.file("B.MDB"));
    // A second handle on A.MDB has an entry of its own; the registry lists handles, not files.
    auto c = Database::open(dir.file("A.MDB"));
    // The list shares ownership of its databases. Here it is a temporary that goes at the end of
    // the statement; a list kept in a variable would stop a.reset() below from closing the
    // database.
    EXPECT_EQ(Database::openDatabases(), (QList<DatabasePtr>{a, b, c}));
    b->close();
    EXPECT_EQ(Database::openDatabases(), (QList<DatabasePtr>{a, c}));
    a.reset();   // the last owner lets go: the database closes
    EXPECT_EQ(Database::openDatabases(), QList<DatabasePtr>{c});
}

TEST(DaoOpen, ExclusiveOpenRefusesAndIsRefusedBothWays)
{
    TempDir dir;
    const QString path = dir.file("Terrion.MDB");
    Database::create(path)->close();
    const QString samePath = dir.path() + "/./Terrion.MDB";   // the registry compares files, not texts

    {
        auto held = Database::open(path, true);
        // The error number tells who is in the way: an exclusive holder gives OpenedExclusively to
        // every newcomer, while a shared holder gives FileInUse to one that wants exclusive use.
        EXPECT_EQ(errorOf([&] { Database::open(samePath); }), DaoError::OpenedExclusively);
        EXPECT_EQ(errorOf([&] { Database::open(samePath, true); }), DaoError::OpenedExclusively);
        EXPECT_FALSE(readableByOthers(path)) << "the file lock is held for the connection's life";
    }
    {
        // The exclusive handle went with its block, so a shared open succeeds again.
        auto shared = Database::open(path);
        EXPECT_EQ(errorOf([&] { Database::open(samePath, true); }), DaoError::FileInUse);
        EXPECT_NO_THROW(Database::open(samePath));
        EXPECT_TRUE(readableByOthers(path));
    }
    // Works only if neither block left a lock or a registry entry behind.
    EXPECT_NO_THROW(Database::open(path, true));
}

TEST(DaoOpen, FileLockedByAnotherProgramIsOpenedExclusively)
{
    TempDir dir;
    const QString path = dir.file("Hikaku.MDB");
    Database::create(path)->close();
    // The registry knows nothing of this raw connection, so the refusals below can come only from
    // the lock on the file itself.
    ForeignLock lock(path);
    EXPECT_EQ(errorOf([&] { Database::open(path); }), DaoError::OpenedExclusively);
    EXPECT_EQ(errorOf([&] { Database::open(path, true); }), DaoError::OpenedExclusively);
    EXPECT_TRUE(Database::openDatabases().isEmpty());
}

TEST(DaoOpen, JournalModeIsDeleteEvenForAWalFile)
{
    TempDir dir;
    const QString path = dir.file("Wal.MDB");
    sqlite3* handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    // WAL mode is stored in the database file and outlasts this connection, so the open below
    // meets a file that asks for it.
    sqlite3_exec(handle, "PRAGMA journal_mode = WAL; CREATE TABLE T (A INT)", nullptr, nullptr, nullptr);
    sqlite3_close(handle);

    auto db = Database::open(path);
    auto rs = db->openSnapshot("PRAGMA journal_mode");
    EXPECT_EQ(RecordAccess::Field(*rs, "journal_mode"), Variant("delete"));
    db->execute("INSERT INTO T VALUES (1)");
    // A write in WAL mode would have created this file; checking after the insert, with db still
    // open, shows that the mode really is off.
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
}

TEST(DaoOpen, RecordsetsKeepTheirDatabaseButNotPastClose)
{
    TempDir dir;
    auto db = Database::create(dir.file("Keep.MDB"));
    db->createTable("T", {field("F_CODE", FieldType::Long)});
    db->execute("INSERT INTO T VALUES (7)");
    auto rs = db->openTable("T");
    auto snapshot = db->openSnapshot("SELECT F_CODE FROM T");
    // Watches the database without owning it, so the check below sees only the ownership of the
    // recordsets.
    std::weak_ptr<Database> weak = db;
    db.reset();
    // db was the last handle in the test, so what keeps the database alive now are rs and
    // snapshot.
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(RecordAccess::Field(*rs, "F_CODE"), Variant(7));

    // An explicit close takes effect although owners remain; from then on the recordsets answer
    // ObjectClosed instead of reading.
    weak.lock()->close();
    EXPECT_EQ(errorOf([&] { RecordAccess::Field(*rs, "F_CODE"); }), DaoError::ObjectClosed);
    EXPECT_EQ(errorOf([&] { snapshot->eof(); }), DaoError::ObjectClosed);
}

// A transaction open in a folder when it is to become read-only would commit after the mark: the
// mark is refused while one is open (a plain one, or a joint one whose second file lies there),
// and nothing is marked; once the transaction ended, the folder is marked.
TEST(DaoOpen, AFolderIsNotMarkedReadOnlyWhileATransactionIsOpenInIt)
{
    TempDir card, other;
    const QString path = card.file("Terrion.MDB"), outside = other.file("Mst.MDB");
    Database::create(path)->createTable("T", {field("F_CODE", FieldType::Long)});
    Database::create(outside)->createTable("M", {field("F_CODE", FieldType::Long)});
    auto db = Database::open(path);
    auto master = Database::open(outside);
    const struct {
        const char* what;
        // The commit is handed back as a function that owns the transaction, so the transaction
        // stays open after begin has returned.
        std::function<std::function<void()>()> begin;   // begins; answers the commit
    } cases[] = {
        {"a transaction",
         [&]() -> std::function<void()> {
             // std::function needs a callable that can be copied, hence a shared pointer in the
             // capture.
             auto tx = std::make_shared<Transaction>(*db);
             db->execute("INSERT INTO T VALUES (1)");
             return [tx] { tx->commit(); };
         }},
        {"a joint transaction from outside",
         [&]() -> std::function<void()> {
             auto joint = std::make_shared<JointTransaction>(*master, db.get());
             db->execute("INSERT INTO T VALUES (1)");
             return [joint] { joint->commit(); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds the transaction object until the end of the round. The mark after commit()
        // therefore succeeds because the transaction was committed, not because its object was
        // destroyed.
        const auto commit = c.begin();
        // The joint case has its main database outside the folder; the open transaction must be
        // found through its second file.
        EXPECT_EQ(errorOf([&] { Database::setFolderReadOnly(card.path(), true, u"他のｳｨﾝﾄﾞｳ"_s); }), DaoError::Locked);
        EXPECT_FALSE(Database::isFolderReadOnly(card.path()));
        commit();
        Database::setFolderReadOnly(card.path(), true, u"他のｳｨﾝﾄﾞｳ"_s);
        EXPECT_TRUE(Database::isFolderReadOnly(card.path()));
        EXPECT_EQ(errorOf([&] { db->execute("INSERT INTO T VALUES (2)"); }), DaoError::FolderReadOnly);
        // The next round begins by writing to the same folder, so the mark has to go first.
        Database::setFolderReadOnly(card.path(), false);
    }
    EXPECT_EQ(db->openTable("T")->recordCount(), 2) << "each committed once, nothing after the mark";
}
