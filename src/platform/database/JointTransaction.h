#pragma once
// One transaction over two files: every handle on the joined file works through the first file's
// connection until the guard ends, and the commit writes both files as one (SQLite commits
// attached files together), so a crash leaves both as they were or both committed.
#include "platform/database/Dao.h"

namespace dao {

namespace detail {
struct SharedFile;
}

class JointTransaction {
public:
    // `joined` may be null, or the same file as `db`, or a file joined to it already: then this
    // is a plain transaction level of `db`. Otherwise neither file may be in a transaction
    // (Other), and tables both files hold cannot be used while the guard lives.
    JointTransaction(Database& db, Database* joined);
    ~JointTransaction();   // rolls back unless committed
    void commit();
    JointTransaction(const JointTransaction&) = delete;
    JointTransaction& operator=(const JointTransaction&) = delete;

private:
    Database& m_db;
    std::shared_ptr<detail::SharedFile> m_host;   // the file this guard joined another to
    quint64 m_level = 0;
    bool m_done = false;
};

} // namespace dao
