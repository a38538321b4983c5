#pragma once
// The database layer in place of the Jet engine and its object layer: databases are
// SQLite files; this layer keeps the classic column types, recordsets and error numbers.
// Values bind and store as fields keep them: Boolean -1/0, Date as its serial day number,
// Currency as an integer count of ten-thousandths (so SQL that compares or sums a Currency
// column works in ten-thousandths: bind Currency values rather than writing literals).
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <span>

class RecordAccess; // the record layer's raw reads

namespace dao {

// The classic field type codes; the code of a column is kept in its declared SQLite type.
enum class FieldType : int {
    None = 0,      // an expression column, or a column of no classic type
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12,
};

// Engine errors carry the classic engine numbers, so that handlers can test them.
class DaoError : public VbError {
public:
    enum Code {
        InvalidArgument = 3001,       // a seek comparison other than = < <= > >=
        TableExists = 3010,
        DiskFullOnCreate = 3015,      // a creation that found no room (tested by handlers)
        NoCurrentIndex = 3019,        // seek before setIndex
        UpdateWithoutEdit = 3020,
        NoCurrentRecord = 3021,
        DuplicateKey = 3022,
        FileNotFound = 3024,
        DiskFull = 3026,
        ReadOnly = 3027,              // a snapshot, or a database opened read-only
        NoTransaction = 3034,         // commit or rollback without beginTrans
        InvalidPath = 3044,           // a path whose folder is missing
        FileInUse = 3045,             // exclusive open refused: the file is open elsewhere
        CannotOpen = 3049,            // damaged file
        NotAFile = 3055,              // a card folder's entry named as a journal is no regular file
        NoWriteAccess = 3051,         // a folder that takes no new file
        TooFewParameters = 3061,      // parameters do not match the statement's placeholders
        SyntaxError = 3075,
        TableNotFound = 3078,
        Other = 3146,
        FieldTooSmall = 3163,         // text longer than the field
        DatabaseExists = 3204,
        Locked = 3218,                // another connection holds the lock
        InvalidFileName = 3244,
        NotSupported = 3251,          // seek or setIndex on a recordset that is not a table
        ItemNotFound = 3265,          // no such field or table
        NullInRequired = 3314,        // Null into a required field
        UnrecognisedFormat = 3343,    // not a database
        OpenedExclusively = 3356,     // another holder has the file exclusively
        ObjectClosed = 3420,          // the database or recordset was closed
        TypeConversion = 3421,        // the value does not fit the field's type
        NotAnIndex = 3800,            // setIndex with a name the table has no index of
        FolderReadOnly = 3990,        // a write in a folder this process may only read (a number of
                                      // our own: the engine knew no such folders)
    };
    DaoError(Code code, const QString& description) : VbError(code, description) {}
    Code code() const { return Code(number()); }
};

// The engine error of that number with its classic (Japanese) text; `item` fills the text's name
// slot. Code above the engine raises it where it answers for the engine, as a failed record write.
DaoError error(DaoError::Code code, const QString& item = {});
// The refusal of a write to the database file `path`: FolderReadOnly with the reason given for its
// folder when this process may only read there, else ReadOnly with the engine's text.
DaoError readOnlyRefusal(const QString& path);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                  // characters of a Text field; 0 otherwise
    bool allowZeroLength = false;  // Text and Memo
    bool required = false;
    QString defaultValue;          // as text, "" for none
};

struct IndexDef {
    QString name;                  // "PrimaryKey" for the key of every system table; the index of
                                   // that name is the primary one (SQLite keeps no other mark)
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool required = false;         // the fields get NOT NULL when the index comes with its table
};

class Recordset;
class DatabaseImpl;
namespace detail {
struct TableInfo;
}

// Fields found by place, for a caller that moves many rows of one shape: fieldIndex is the place
// of a name as Recordset::field finds it (-1 when none); fieldShape is equal for holders whose
// fields have the same names in the same places.
class FieldPlaces {
public:
    virtual quint64 fieldShape() const = 0;
    virtual int fieldIndex(const QString& name) const = 0;

protected:
    ~FieldPlaces() = default;
};

// One open database file. Shared ownership: recordsets keep their database alive.
class Database : public std::enable_shared_from_this<Database> {
public:
    ~Database();

    // Creates a new, empty database; DatabaseExists when the file is there already.
    static std::shared_ptr<Database> create(const QString& path);
    // Opens a database. Exclusive: no other open of the file is allowed while this one
    // lives (OpenedExclusively for the other side; FileInUse when it is already open); the
    // file's lock is held too, so another program gets OpenedExclusively as well.
    // A missing file gives FileNotFound, a damaged one CannotOpen, a file that is no
    // database UnrecognisedFormat. Journal mode is DELETE, never WAL. The first open of a file in
    // the process recovers its folder first (recoverFolder).
    // Shared opens of one file share one connection (read-only ones another): a transaction
    // begun through any of them covers the writes of all, and none waits on another's lock.
    static std::shared_ptr<Database> open(const QString& path, bool exclusive = false, bool readOnly = false);
    // Every database open in this process, in the order they were opened.
    static QList<std::shared_ptr<Database>> openDatabases();
    // Folders whose databases this process may only read (another process edits them): every
    // open of a file there is read-only whatever is asked (an exclusive one keeps its refusals
    // within the process but takes no file lock), the databases open there already write no
    // more (until the folder is writable again), a joint transaction takes no file there, and
    // creating or compacting a file there is refused. Each such refusal is FolderReadOnly, with
    // `reason` (who edits the folder) as its description. Marking a folder in which a transaction is
    // open (one that would commit after the mark) is refused: Locked, nothing marked.
    static void setFolderReadOnly(const QString& folder, bool readOnly, const QString& reason = {});
    static bool isFolderReadOnly(const QString& folder);
    // The reason given for a read-only folder; empty for any other.
    static QString readOnlyReason(const QString& folder);
    // Writes a compacted copy of a closed database to a new file (VACUUM INTO): FileInUse or
    // OpenedExclusively while the source is open, DatabaseExists when the destination is there.
    static void compact(const QString& source, const QString& destination);
    // Compacts a closed database in place: a compacted copy in `temporary` (a new file), flushed
    // to disk, renamed over the source, the folder flushed. While it runs, "<source>-compacting"
    // names the temporary and is held (an advisory lock): a compaction killed midway leaves it
    // unheld, and the next compaction of the source first removes that temporary and its
    // journal. FileInUse while another process compacts the source, DatabaseExists when
    // `temporary` is there, and the refusals of compact; the source stays as it was on failure.
    static void compactInPlace(const QString& source, const QString& temporary);

    QString name() const;          // the path as it was opened
    bool isOpen() const;
    void close();                  // closes; later calls raise ObjectClosed; closing twice is harmless
                                   // (the file's connection closes with its last handle)

    // Runs a statement with bound parameters (? placeholders); returns rows affected.
    int execute(const QString& sql, const QList<Variant>& params = {});

    // A table recordset: every row of the table, updatable; setIndex and seek.
    std::unique_ptr<Recordset> openTable(const QString& table);
    // An updatable recordset on the rows of a table that match a condition (SQLite SQL with
    // ? parameters), in the given order (rowid order when none).
    std::unique_ptr<Recordset> openDynaset(const QString& table, const QString& where = {},
                                           const QList<Variant>& params = {}, const QString& orderBy = {});
    // A read-only copy of the rows of any SELECT (SQLite SQL; NotSupported for other statements).
    std::unique_ptr<Recordset> openSnapshot(const QString& sql, const QList<Variant>& params = {});
    // Hands `read` the first row of a SELECT, its fields by place and its values as a snapshot holds
    // them (valid during the call); false, without calling it, when the SELECT gives none. For reads
    // of one row by key: the statement steps once and nothing is kept.
    bool readFirstRow(const QString& sql, std::span<const Variant> params,
                      const std::function<void(const FieldPlaces& fields, const Variant* row)>& read);
    // Hands `read` each row of a SELECT in turn, as readFirstRow hands the first, while the
    // statement steps on: for reads that take each row as it comes, nothing kept. `read` must not
    // use the same statement text. Gives the number of rows.
    int readRows(const QString& sql, std::span<const Variant> params,
                 const std::function<void(const FieldPlaces& fields, const Variant* row)>& read);

    // Schema.
    QStringList tableNames() const;     // user tables, in creation order
    bool hasTable(const QString& table) const;
    QList<FieldDef> fields(const QString& table) const;   // ItemNotFound when the table is missing
    QList<IndexDef> indexes(const QString& table) const;
    void createTable(const QString& table, const QList<FieldDef>& fields, const QList<IndexDef>& indexes = {});
    void appendField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index);

    // Transactions nest: the outermost is the SQLite transaction, inner ones are savepoints,
    // so an inner rollback undoes only its own part. NoTransaction when none is open. They
    // belong to the file's connection: commit and rollback end the innermost level, whichever
    // handle began it; close rolls back the levels begun through this handle.
    void beginTrans();
    void commitTrans();
    void rollback();

    DatabaseImpl& impl() const { return *m_impl; }

private:
    explicit Database(std::unique_ptr<DatabaseImpl> impl);
    std::unique_ptr<DatabaseImpl> m_impl;
};

using DatabasePtr = std::shared_ptr<Database>;

// A transaction level that rolls back unless committed. The guard ends the level it began, with
// whatever was left open inside it, however the guards of the file's handles interleave.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    const quint64 m_level;
    bool m_done = false;
};

// A run of reads that sees the file in one state and takes its shared lock once, not once a
// statement: a level that writes nothing, ended on every exit. Held only while reading; a debug
// build stops when a level it began on a file without one was written through.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& m_db;
    const bool m_outermost;
    const quint64 m_level;
};

// Leave to read a row's values as stored: only the record layer's raw reads (RecordAccess) and
// the recordsets themselves make one, so the rest of the program reads a field as a cell of its
// column's kind.
namespace detail {
class RecordsetBase;
}
class RawRead {
    friend class ::RecordAccess;
    friend class detail::RecordsetBase;
    RawRead() = default;
};

class Recordset : public FieldPlaces {
public:
    virtual ~Recordset() = default;

    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual int recordCount() const = 0;

    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString& name) const = 0;
    virtual FieldType fieldType(const QString& name) const = 0;
    // The current row's value (while a row is pending, the pending value), typed by the
    // field's type; Null for a database Null; ItemNotFound for an unknown field (names
    // ignore letter case), NoCurrentRecord at EOF. An expression column (fieldType None)
    // gives Long for an integer that fits, else Double, and String for text.
    virtual Variant field(const QString& name, RawRead) const = 0;
    // Stores a value into the pending row (after addNew or edit), converted to the field's
    // type (Empty as 0, "" or False); FieldTooSmall for a text longer than a Text field,
    // TypeConversion for any value the type cannot take (non-numeric text, "", out of
    // range): the row keeps its other values. UpdateWithoutEdit when no row is pending.
    virtual void setField(const QString& name, const Variant& value) = 0;
    // The same by place (FieldPlaces).
    virtual Variant fieldAt(int index, RawRead) const = 0;
    virtual void setFieldAt(int index, const Variant& value) = 0;
    // Every field of the current row by place, as fieldAt gives them one by one (the pending
    // values while a row is pending); NoCurrentRecord at EOF. Valid until the recordset moves,
    // changes a field or closes.
    virtual const Variant* fieldValues(RawRead) const = 0;

    // addNew starts a row of the field defaults; update inserts it (fields never set get
    // the table's defaults) and leaves the current row as it was. A snapshot is ReadOnly.
    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    virtual void deleteCurrent() = 0;

    // Table recordsets only: choose an index by name (the rows then go in its order), then
    // find the first row whose key (the index's first field) compares with the value so;
    // "<" and "<=" find the last such row. noMatch() tells the outcome; without a match
    // there is no current record.
    virtual void setIndex(const QString& name) = 0;
    virtual void seek(const QString& comparison, const Variant& key) = 0;
    virtual bool noMatch() const = 0;

    virtual void close() = 0;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

// One row added to a table without a recordset: what openTable, addNew, setField and update do,
// for a caller that adds many rows one at a time. TableNotFound as openTable; the places are
// those of the table's recordsets.
class NewRow final : public FieldPlaces {
public:
    NewRow(Database& db, const QString& table);
    ~NewRow();
    NewRow(const NewRow&) = delete;
    NewRow& operator=(const NewRow&) = delete;

    quint64 fieldShape() const override;
    int fieldIndex(const QString& name) const override;
    // As Recordset::setField and setFieldAt on a pending row.
    void setField(const QString& name, const Variant& value);
    void setFieldAt(int index, const Variant& value);
    // Inserts the row (fields never set get the table's defaults) and starts another empty one,
    // also when the insert fails.
    void insert();

private:
    void startAgain();   // after an insert: no field set

    Database& m_db;
    std::shared_ptr<const detail::TableInfo> m_table;
    QVarLengthArray<Variant, 32> m_values;
    QVarLengthArray<bool, 32> m_set;
    bool m_inserted = false;
};

// Double-quoted identifier for statements.
QString quoteIdent(const QString& name);

// Whether the text holds a text read from stored bytes that are not UTF-8 (each such byte read as
// U+FFFD), or lies within one: a stored U+FFFD of valid bytes is an ordinary character.
bool holdsUnreadableText(const QString& text);
// A user of those texts (a print run): they are forgotten when the last user goes, or renews its
// share alone, so that a run names only what was read since the last run ended, and a run that
// ends leaves another run's texts alone.
class UnreadableTextShare {
public:
    UnreadableTextShare();
    ~UnreadableTextShare();
    UnreadableTextShare(const UnreadableTextShare&) = delete;
    UnreadableTextShare& operator=(const UnreadableTextShare&) = delete;
    void renew();
};

} // namespace dao
