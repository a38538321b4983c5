#pragma once
// The codes of rows inserted one after another into one table, each the code
// MduDBCom::GetNewCode gives with last code 0: after each row is written the table's highest
// code is kept for the rest of the transaction, so the next code needs no look-up while
// nothing else changed the file.
#include "platform/database/Dao.h"

#include <QString>
#include <optional>

class NewCodes {
public:
    // `table` outlives the object (a record's table name).
    NewCodes(dao::Database& db, const QString& table);
    // The code of the row about to be written.
    qint32 next();
    // That row (and nothing else) was written since next().
    void written();

    // The key under which a transaction keeps a table's highest code; each key is made once
    // per thread and stays as it is for the thread's life.
    static const QString& HighestCodeKey(const QString& table);

private:
    dao::Database& m_db;
    const QString& m_table;
    const QString& m_key;
    qint32 m_code = 0;
    std::optional<qint64> m_highest;   // the table's highest code before the row
};
