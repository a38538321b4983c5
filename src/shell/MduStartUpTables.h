#pragma once
// Database files and their tables, made from the record classes: every table has exactly the
// columns of its class, in class order, and the index "PrimaryKey" on F_CODE.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>
#include <optional>

class RecordBase;

namespace MduStartUp {

// A table definition not yet appended to its database.
struct TableDef {
    QString name;
    QList<dao::FieldDef> fields;
    QList<dao::IndexDef> indexes;
};

// Creates the empty database file and leaves db open on it. On failure shows the message of the
// engine's error and returns False; db stays unset.
bool CreateDB(dao::DatabasePtr& db, const QString& path);

// The definition of the object's table with its columns; tableDef stays untouched when the
// database has that table already. Engine errors reach the caller.
bool CreateTableFromClass(dao::Database& db, std::optional<TableDef>& tableDef, const RecordBase& recordObject);

// The table creator of a table of the four database kinds: the table of its record class with its
// primary index; T_VER gets its version row as well (a failed row leaves T_VER empty). False for a
// table that exists already (left untouched), for a name of no such table and on any error.
bool CreateTable(dao::Database& db, const QString& tableName);

// Adds to each of the tables of this program's file at path the indexes of its record class that
// it lacks (a file made before they were). A file that is missing, is another's, or takes no write
// (a card another window holds) is passed over: it works without them, more slowly.
void AddMissingIndexes(const QString& path, const QStringList& tables);

// Writes the version row of T_VER (F_CODE 1): the running version and the program's name.
bool WriteVersionRow(dao::Database& db);

} // namespace MduStartUp
