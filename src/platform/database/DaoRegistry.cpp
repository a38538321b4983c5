/*
 * Keeps the list of open databases that decides whether a file may be opened again and which
 * connection a further open can share. Entries hold the database weakly, so the list does not keep
 * it alive, along with a plain pointer for identity. A database must therefore be removed before
 * it is gone, as connectionOf() follows that pointer.
 */
#include "platform/database/DaoRegistry.h"

#include "platform/database/DaoDatabase.h"
#include "platform/database/DaoErrors.h"

#include <algorithm>

namespace dao::detail {

Registry& Registry::instance()
{
    // Never destroyed: databases held in globals still unregister at exit.
    static Registry* registry = new Registry;
    return *registry;
}

void Registry::admit(const QString& file, bool exclusive) const
{
    for (const Entry& e : m_entries) {
        if (e.file != file)
            continue;
        // Tested before the request itself, so a second exclusive open reports OpenedExclusively,
        // while an exclusive open of a shared file reports FileInUse.
        if (e.exclusive)
            throw error(DaoError::OpenedExclusively, file);
        if (exclusive)
            throw error(DaoError::FileInUse, file);
    }
}

std::shared_ptr<SharedFile> Registry::connectionOf(const QString& file, bool readOnly) const
{
    for (const Entry& e : m_entries) {
        if (e.file != file || e.exclusive)
            continue;
        auto shared = e.db->impl().connectionToShare();
        if (shared && shared->readOnly == readOnly)
            return shared;
    }
    return nullptr;
}

bool Registry::holds(const QString& file) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry& e) { return e.file == file; });
}

void Registry::add(const DatabasePtr& db)
{
    m_entries.append({db.get(), db, db->impl().file(), db->impl().exclusive()});
}

void Registry::remove(const Database* db)
{
    m_entries.removeIf([db](const Entry& e) { return e.db == db; });
}

QList<DatabasePtr> Registry::live() const
{
    // The strong references keep the databases alive while the caller loops, even if entries are
    // removed meanwhile.
    QList<DatabasePtr> list;
    for (const Entry& e : m_entries)
        if (auto db = e.ptr.lock())
            list.append(db);
    return list;
}

} // namespace dao::detail
