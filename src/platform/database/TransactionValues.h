#pragma once
// Numbers kept for the rest of the current transaction on a database file: a value reads back
// only while nothing may have changed the file since it was kept (no row written, no level
// begun or ended, no schema change, through any handle on the file). Outside a transaction
// nothing is kept, as another program may write.
#include "platform/database/Dao.h"

#include <optional>

namespace dao::TransactionValues {

void keep(Database& db, const QString& key, qint64 value);
std::optional<qint64> kept(const Database& db, const QString& key);

} // namespace dao::TransactionValues
