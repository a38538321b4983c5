#pragma once
// What a long import needs of its target tables: rows appended through one open table with the
// codes counted on from the highest, and the indexes that find a case by its number and the
// factor rows by their case.
#include "records/RecordBase.h"

#include <optional>

namespace ImportTables {

// Appends records of one table inside the caller's transaction: each takes the next F_CODE
// (above the table's highest when the inserter was made), as InsertRec gives it.
class Inserter {
public:
    Inserter(dao::Database& db, const QString& table);
    // Writes every column of the record with a new F_CODE, stored into the record too.
    void Insert(RecordBase& record);

private:
    dao::Database& m_db;
    QString m_table;
    std::optional<dao::NewRow> m_row;
    qint32 m_next = 0;
};

// Runs f in a savepoint of the open transaction: its writes stay only when it returns.
template <typename F>
void AllOrNothing(dao::Database& db, F&& f)
{
    dao::Transaction part(db);
    f();
    part.commit();
}

} // namespace ImportTables
