#pragma once
// Raising the engine's errors, and turning SQLite's failures into them.
#include "platform/database/Dao.h"

#include <SQLiteCpp/Exception.h>

namespace dao::detail {

// The error of that number with its classic text; `item` fills the text's name slot.
DaoError error(DaoError::Code code, const QString& item = {});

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
