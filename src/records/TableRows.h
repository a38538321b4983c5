#pragma once
// Reading and writing the rows of a record class's table for the screens that list and edit
// them: every statement is built here, identifiers quoted, values bound.
#include "records/RecordBase.h"

#include <QList>
#include <functional>
#include <utility>

// Columns a row must hold, every one equal to its value.
using ColumnValues = QList<std::pair<QString, Variant>>;

// Loads each row of the object's table that holds `match` (every row when empty), ordered by
// the `orderBy` columns, into the object and calls `each` with it.
void forEachRow(dao::Database& db, RecordBase& obj, const ColumnValues& match, const QStringList& orderBy,
                const std::function<void()>& each);

// Loads the first row that holds `match` into the object; False when none does.
bool readRow(dao::Database& db, RecordBase& obj, const ColumnValues& match);

// True when a row of the table holds `match` and its F_CODE is not `except` (0: any row).
bool otherRowHolds(dao::Database& db, const QString& table, const ColumnValues& match, qint32 except);

// The number of rows of the table that hold `match`.
qint64 countRows(dao::Database& db, const QString& table, const ColumnValues& match);

// The distinct non-empty texts of a column, in order.
QStringList distinctTexts(dao::Database& db, const QString& table, const QString& column);

// The greatest value of a number column, 0 when the table is empty.
qint32 largestNumber(dao::Database& db, const QString& table, const QString& column);

// Adds the object as a row.
void insertRow(dao::Database& db, RecordBase& obj);
// Gives the object a new F_CODE and adds it as a row.
void insertNewRow(dao::Database& db, RecordBase& obj);

// Writes the object over the stored row of its F_CODE; False when none is stored.
bool rewriteRow(dao::Database& db, RecordBase& obj);

// Loads the stored row of the code into the object, lets `fill` change it and writes it back;
// False (nothing written) when no such row is stored.
bool editRow(dao::Database& db, RecordBase& obj, qint32 code, const std::function<void()>& fill);

// One row of a grid that lists the rows of a parent: the F_CODE it shows (0 while not stored)
// and its place in the grid.
struct ListedRow {
    qint32 code = 0;
    qint32 gyo = 0;
};

// Writes the listed rows of the parent in one transaction: a row whose code is stored keeps the
// columns `fill` leaves, any other is added under a new F_CODE with the parent's code in
// `parentColumn`. F_GYO takes the row's place; fill(i) sets the columns of row i. On success the
// rows hold the codes written; an error leaves the table and the rows as they were.
void writeListedRows(dao::Database& db, RecordBase& obj, const QString& parentColumn, const Variant& parent,
                     QList<ListedRow>& rows, const std::function<void(qsizetype)>& fill);
