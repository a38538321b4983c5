#pragma once
// The three kinds of recordset: snapshot (read-only rows of any SELECT), dynaset (chosen rows
// of one table) and table (every row of a table, with seek on an index).
#include "platform/database/DaoSchema.h"

namespace dao::detail {

// A SELECT prepared with its parameters bound, not yet stepped; NotSupported for any other statement.
Statement query(Connection& connection, const QString& sql, std::span<const Variant> params);
// Binds the values marked to ?1..?n, in column order; answers n.
int bindMarked(Statement& statement, const Variant* values, std::span<const bool> marked);
// Inserts a row of the table holding the values marked (the others get the table's defaults);
// answers its rowid.
std::int64_t insertRow(Connection& connection, const TableInfo& table, const Variant* values, std::span<const bool> marked);

// What every recordset shares: fields by name, and the pending row of addNew and edit.
class RecordsetBase : public Recordset {
public:
    QStringList fieldNames() const override;
    bool hasField(const QString& name) const override;
    FieldType fieldType(const QString& name) const override;
    Variant field(const QString& name, RawRead) const override;
    void setField(const QString& name, const Variant& value) override;
    quint64 fieldShape() const override;
    int fieldIndex(const QString& name) const override;
    Variant fieldAt(int index, RawRead) const override;
    void setFieldAt(int index, const Variant& value) override;
    const Variant* fieldValues(RawRead) const override;
    void cancelUpdate() override;
    void setIndex(const QString& name) override;
    void seek(const QString& comparison, const Variant& key) override;
    bool noMatch() const override;
    void close() override;

protected:
    explicit RecordsetBase(DatabasePtr db) : m_db(std::move(db)) {}

    virtual const ColumnSet& columns() const = 0;
    // The values of the current row, one a column; nullptr when there is none.
    virtual const Variant* currentRow() const = 0;

    // ObjectClosed when the recordset or its database was closed.
    void checkOpen() const;
    Connection& connection() const;
    int column(const QString& name) const;   // ItemNotFound when there is no such field
    void checkPlace(int index) const;        // ObjectClosed, or ItemNotFound out of range

    enum class Pending { None, Adding, Editing };
    // Starts a pending row: the defaults for addNew, the current row for edit.
    void beginPending(Pending mode);
    void endPending() { m_pending = Pending::None; }

    DatabasePtr m_db;
    Pending m_pending = Pending::None;
    QList<Variant> m_values;    // the pending row
    QList<bool> m_changed;      // the fields setField stored into

private:
    bool m_closed = false;
};

class Snapshot : public RecordsetBase {
public:
    Snapshot(DatabasePtr db, const QString& sql, const QList<Variant>& params);

    bool eof() const override;
    bool bof() const override;
    void moveFirst() override;
    void moveNext() override;
    int recordCount() const override;
    void addNew() override;
    void edit() override;
    void update() override;
    void deleteCurrent() override;

protected:
    const ColumnSet& columns() const override { return m_columns; }
    const Variant* currentRow() const override;

private:
    ColumnSet m_columns;
    QList<Variant> m_cells;   // the rows one after another, a value a column
    int m_rows = 0;
    int m_position = 0;
};

// Rows of one table, addressed by rowid: what dynasets and table recordsets share.
class TableRows : public RecordsetBase {
public:
    bool eof() const override;
    bool bof() const override;
    void addNew() override;
    void edit() override;
    void update() override;
    void deleteCurrent() override;

protected:
    TableRows(DatabasePtr db, std::shared_ptr<const TableInfo> table);

    const ColumnSet& columns() const override { return m_table->columns; }
    const Variant* currentRow() const override;

    // Settles where the current row is before it is read; a table recordset looks for its
    // first row only then, as most are opened to add a row or to seek.
    virtual void position() const {}
    // Makes the first row of the statement's result (rowid, then every column) current;
    // false, changing nothing, when there is none.
    bool load(Statement& statement) const;
    bool fetch(std::int64_t rowid) const;
    // Moves past the last row; `first` when that happened looking for the first one.
    void setEnd(bool first) const;
    void requireRow() const;   // NoCurrentRecord unless a row is current

    // After update() added a row, and after deleteCurrent().
    virtual void inserted(std::int64_t rowid);
    virtual void deleted();

    std::shared_ptr<const TableInfo> m_table;
    // The position; mutable so that position() can settle it late.
    enum class At { Row, Deleted, End };
    mutable At m_at = At::End;
    mutable bool m_bof = false;
    mutable std::int64_t m_rowid = 0;
    mutable QList<Variant> m_row;      // the current (or just deleted) row
};

class Dynaset : public TableRows {
public:
    Dynaset(DatabasePtr db, std::shared_ptr<const TableInfo> table, const QString& where,
            const QList<Variant>& params, const QString& orderBy);

    void moveFirst() override;
    void moveNext() override;
    int recordCount() const override;

protected:
    void inserted(std::int64_t rowid) override;
    void deleted() override;

private:
    void settle(bool first);   // makes m_keys[m_position] current, dropping rows deleted meanwhile
    QList<std::int64_t> m_keys;
    int m_position = 0;
};

class TableRecordset : public TableRows {
public:
    TableRecordset(DatabasePtr db, std::shared_ptr<const TableInfo> table);

    void moveFirst() override;
    void moveNext() override;
    int recordCount() const override;
    void setIndex(const QString& name) override;
    void seek(const QString& comparison, const Variant& key) override;
    bool noMatch() const override { return m_noMatch; }

protected:
    void position() const override;

private:
    void first() const;
    // The order of the rows: the current index's fields, then rowid.
    QString order(const char* direction = "") const;

    QList<int> m_keyColumns;   // the current index's fields
    bool m_noMatch = false;
    mutable bool m_positioned = false;
};

} // namespace dao::detail
