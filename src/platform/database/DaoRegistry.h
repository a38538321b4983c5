#pragma once
// The databases open in this process, by file, in the order they were opened. Databases
// are used from one thread (the user-interface thread).
#include "platform/database/Dao.h"

namespace dao::detail {

struct SharedFile;

class Registry {
public:
    static Registry& instance();

    // Refuses to open `file` (a canonical path) while an open database forbids it:
    // OpenedExclusively when one holds it exclusively, FileInUse when `exclusive` is asked
    // and one has it open.
    void admit(const QString& file, bool exclusive) const;
    // The connection a shared open of `file` joins: that of an open database on the file with
    // the same read-only setting; nullptr when there is none.
    std::shared_ptr<SharedFile> connectionOf(const QString& file, bool readOnly) const;
    // Whether a database on `file` (a canonical path) is open.
    bool holds(const QString& file) const;
    void add(const DatabasePtr& db);
    void remove(const Database* db);
    QList<DatabasePtr> live() const;

private:
    struct Entry {
        const Database* db;
        std::weak_ptr<Database> ptr;
        QString file;
        bool exclusive;
    };
    QList<Entry> m_entries;
};

} // namespace dao::detail
