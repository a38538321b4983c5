#pragma once
// The rows of a query that runs its own SELECT, read as cells: each field's kind is its column's
// in the tables the query reads (the first of them that has a column of that name), or, for an
// expression such as COUNT(*), the kind the caller declares.
#include "platform/database/Dao.h"
#include "records/ColumnTable.h"
#include "records/StoredCell.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// The caller keeps the recordset and moves it; the cells are those of its current row.
class StoredRows {
public:
    StoredRows(const dao::Recordset& rs, const QStringList& tables);

    // The field of the current row as a cell of its column; a name no table has raises.
    StoredCell Cell(const QString& field) const;
    // A field named otherwise (an alias, an expression), read as the column declared for it.
    StoredCell Cell(const QString& field, const ColInfo& declared) const;
    // The column of that name of one of the tables, for a field read under another name.
    const ColInfo& Column(const QString& table, const QString& column) const;

    // Each named field of the current row as stored, to be written into a file's items (the
    // unified format's record): into(i, value) for the i-th name the row has; a name it lacks
    // is passed over.
    static void CopyOut(const dao::Recordset& rs, const QStringList& names,
                        const std::function<void(qsizetype, const Variant&)>& into);

    // A whole-number expression such as COUNT(*) or MAX(…): a figure kept as it is.
    static const ColInfo& Count();

private:
    const dao::Recordset& m_rs;
    QList<std::shared_ptr<const ColumnTable>> m_tables;
};
