/*
 * Forms the public face of the database layer: opening consults the process-wide registry, and the
 * other calls pass to the implementation's connection or schema. A database is registered once it
 * is constructed and taken out when it closes. Recordsets are given a shared pointer to it. The
 * transaction classes remember the level they began and end that same level, at the latest in
 * their destructors.
 */
#include "platform/database/Dao.h"

#include "platform/NativeName.h"
#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoErrors.h"
#include "platform/database/DaoRecordset.h"
#include "platform/database/DaoRegistry.h"
#include "platform/database/FolderRecovery.h"

#include <QFileInfo>

#include <limits>

namespace dao {

using detail::Registry;

// Doubles quotes inside the name, so that a"b becomes "a""b" and stays one identifier.
QString quoteIdent(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Database::Database(std::unique_ptr<DatabaseImpl> impl) : m_impl(std::move(impl)) {}

Database::~Database()
{
    // Runs after an explicit close() as well, so close() has to bear a second call.
    close();
}

DatabasePtr Database::create(const QString& path)
{
    if (NativeName::exists(path))
        throw error(DaoError::DatabaseExists, path);
    // Creating in a read-only folder is refused, whereas open() falls back to reading.
    if (isFolderReadOnly(QFileInfo(path).absolutePath()))
        throw readOnlyRefusal(path);
    DatabasePtr db(new Database(std::make_unique<DatabaseImpl>(path, DatabaseImpl::Mode::Create, false)));
    Registry::instance().add(db);
    return db;
}

DatabasePtr Database::open(const QString& path, bool exclusive, bool readOnly)
{
    // By the bytes of its path: a folder may be named by another system in Shift_JIS.
    const QFileInfo info(path);
    // The registry is asked by this resolved path throughout, while the implementation and the
    // errors get the path as given.
    const QString file = NativeName::realPath(path);
    if (file.isEmpty())
        throw error(DaoError::FileNotFound, path);
    // A read-only folder turns the open into a read-only one without an error, whatever the caller
    // asked for.
    readOnly = readOnly || isFolderReadOnly(info.absolutePath());
    Registry& registry = Registry::instance();
    registry.admit(file, exclusive);
    const auto mode = exclusive ? DatabaseImpl::Mode::Exclusive : DatabaseImpl::Mode::Shared;
    // An exclusive open takes no shared connection. The null result also leads it through the
    // recovery test below, as with a file not yet open here.
    auto shared = exclusive ? nullptr : registry.connectionOf(file, readOnly);
    // Recovery works on the folder's files, so it is skipped while this process holds the
    // database, and it comes before the implementation opens the file.
    if (!shared && !registry.holds(file))
        recoverFolder(info.absolutePath());   // the first open in this process finishes a crashed save
    DatabasePtr db(new Database(std::make_unique<DatabaseImpl>(path, mode, readOnly, std::move(shared))));
    // Registered after construction, so an open that throws leaves no entry behind.
    Registry::instance().add(db);
    return db;
}

QList<DatabasePtr> Database::openDatabases()
{
    return Registry::instance().live();
}

QString Database::name() const
{
    return m_impl->path();
}

bool Database::isOpen() const
{
    return m_impl->isOpen();
}

void Database::close()
{
    // Leaves the registry first, so that openDatabases() does not list a database already closed.
    Registry::instance().remove(this);
    m_impl->close();
}

int Database::execute(const QString& sql, const QList<Variant>& params)
{
    detail::Connection& connection = m_impl->connection();
    // The connection keeps a running total, so the statement's share is the difference: 120 before
    // and 123 after gives 3.
    const int before = connection.totalChanges();
    detail::Statement st = connection.prepare(sql);
    st.bindAll(params);
    st.run();
    return connection.totalChanges() - before;
}

RecordsetPtr Database::openTable(const QString& table)
{
    // shared_from_this needs the database to be owned by a shared pointer, as create() and open()
    // make it.
    return std::make_unique<detail::TableRecordset>(shared_from_this(), m_impl->schema().table(table));
}

RecordsetPtr Database::openDynaset(const QString& table, const QString& where, const QList<Variant>& params,
                                   const QString& orderBy)
{
    return std::make_unique<detail::Dynaset>(shared_from_this(), m_impl->schema().table(table), where, params, orderBy);
}

RecordsetPtr Database::openSnapshot(const QString& sql, const QList<Variant>& params)
{
    // No schema check: the engine prepares the statement against the schema it runs on.
    return std::make_unique<detail::Snapshot>(shared_from_this(), sql, params);
}

namespace {
// The fields of a statement's result by place.
struct ResultPlaces final : FieldPlaces {
    // Refers to the statement's columns without owning them, so it is valid only while that
    // statement lives; `read` must not keep it past the call.
    explicit ResultPlaces(const detail::ColumnSet& columns) : columns(columns) {}
    quint64 fieldShape() const override { return columns.shape(); }
    int fieldIndex(const QString& name) const override { return columns.indexOf(name); }
    const detail::ColumnSet& columns;
};


// Hands `read` at most `most` rows of the SELECT; gives how many it handed.
int readRowsOf(detail::Connection& connection, const QString& sql, std::span<const Variant> params,
               const std::function<void(const FieldPlaces& fields, const Variant* row)>& read, int most)
{
    detail::Statement st = detail::query(connection, sql, params);
    if (!st.step())
        return 0;
    const detail::ColumnSet& columns = st.columns();
    const ResultPlaces places(columns);
    // One buffer serves the rows in turn, each overwriting the last: `read` has to copy what it
    // wants to keep. Up to 32 columns need no heap allocation.
    QVarLengthArray<Variant, 32> row(columns.size());
    int rows = 0;
    do {
        st.readRow(columns, 0, row.data());
        read(places, row.constData());
    } while (++rows < most && st.step());
    return rows;
}
} // namespace

bool Database::readFirstRow(const QString& sql, std::span<const Variant> params,
                            const std::function<void(const FieldPlaces& fields, const Variant* row)>& read)
{
    return readRowsOf(m_impl->connection(), sql, params, read, 1) == 1;
}

int Database::readRows(const QString& sql, std::span<const Variant> params,
                       const std::function<void(const FieldPlaces& fields, const Variant* row)>& read)
{
    // The largest int stands for no limit.
    return readRowsOf(m_impl->connection(), sql, params, read, std::numeric_limits<int>::max());
}

QStringList Database::tableNames() const
{
    return m_impl->schema().tableNames();
}

bool Database::hasTable(const QString& table) const
{
    return m_impl->schema().find(table) != nullptr;
}

QList<FieldDef> Database::fields(const QString& table) const
{
    // An unknown table is an error here, not an empty list.
    const auto info = m_impl->schema().find(table);
    if (!info)
        throw error(DaoError::ItemNotFound, table);
    QList<FieldDef> fields;
    for (int i = 0; i < info->columns.size(); ++i) {
        const detail::ColumnInfo& c = info->columns[i];
        const bool text = c.type == FieldType::Text || c.type == FieldType::Memo;
        // The size is given for Text alone and is 0 for Memo and the other types, while the flag
        // after it is true for both Text and Memo.
        fields.append({c.name, c.type, c.type == FieldType::Text ? c.size : 0, text, c.required, c.defaultText});
    }
    return fields;
}

QList<IndexDef> Database::indexes(const QString& table) const
{
    const auto info = m_impl->schema().find(table);
    if (!info)
        throw error(DaoError::ItemNotFound, table);
    return info->indexes;
}

void Database::createTable(const QString& table, const QList<FieldDef>& fields, const QList<IndexDef>& indexes)
{
    m_impl->schema().createTable(table, fields, indexes);
}

void Database::appendField(const QString& table, const FieldDef& field)
{
    m_impl->schema().appendField(table, field);
}

void Database::createIndex(const QString& table, const IndexDef& index)
{
    m_impl->schema().createIndex(table, index);
}

void Database::beginTrans()
{
    m_impl->beginTrans();
}

void Database::commitTrans()
{
    m_impl->commitTrans();
}

void Database::rollback()
{
    m_impl->rollback();
}

// Keeps the level it began, so that commit or rollback names this transaction even when others are
// nested around it.
Transaction::Transaction(Database& db) : m_db(db), m_level(db.impl().beginTrans())
{
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // An exception leaving a destructor would end the program, so the one expected here is caught.
    try {
        m_db.impl().rollbackLevel(m_level);
    } catch (const DaoError&) {
        // The database was closed meanwhile: nothing is left to roll back.
    }
}

void Transaction::commit()
{
    // If this throws, m_done stays false and the destructor rolls the level back.
    m_db.impl().commitLevel(m_level);
    m_done = true;
}

// Whether a transaction was already running has to be asked before beginTrans starts one. Members
// are initialized in the order the class declares them, not the order of this list, so m_outermost
// must stay declared before m_level.
ReadTransaction::ReadTransaction(Database& db)
    : m_db(db), m_outermost(!db.impl().connection().inTransaction()), m_level(db.impl().beginTrans(true))
{
}

ReadTransaction::~ReadTransaction()
{
    // Inside an outer transaction the writing may be that one's own, so the check applies to the
    // outermost level alone.
    Q_ASSERT_X(!m_outermost || !m_db.impl().writing(), "dao::ReadTransaction", "a read transaction was written through");
    try {
        m_db.impl().commitLevel(m_level);
    } catch (const DaoError&) {
        // The database was closed meanwhile: its close ended the level.
    }
}

} // namespace dao
