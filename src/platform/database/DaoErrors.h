#pragma once
// Turning SQLite's failures into the engine's errors (raising one: dao::error in Dao.h).
#include "platform/database/Dao.h"

#include <SQLiteCpp/Exception.h>

namespace dao::detail {

// The engine error for a failure of SQLite on the database file `path`.
DaoError fromSqlite(const SQLite::Exception& e, const QString& path);

// Runs f, raising every SQLite failure inside it as the engine error.
template <typename F>
decltype(auto) mapped(const QString& path, F&& f)
{
    try {
        return f();
    } catch (const SQLite::Exception& e) {
        throw fromSqlite(e, path);
    }
}

} // namespace dao::detail
