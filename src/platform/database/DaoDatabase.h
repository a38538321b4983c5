#pragma once
// The inside of an open database: the connection to its file, which every shared open of that
// file in this process uses, and what it knows of the schema and of open transactions.
#include "platform/RecentByText.h"
#include "platform/database/DaoSchema.h"

#include <optional>
#include <unordered_map>

namespace dao {

class DatabaseImpl;

namespace detail {

// What every handle on one file shares: the connection, the schema read through it, and the
// open transaction levels, the outermost first.
struct SharedFile : std::enable_shared_from_this<SharedFile> {
    enum class Mode { Create, Shared, Exclusive };
    // Opens (or creates) the file and reads its schema, so that a file that is no database
    // fails here; an exclusive open takes the file's lock and keeps it until close.
    SharedFile(const QString& path, Mode mode, bool readOnly);
    ~SharedFile();   // lets a joined file go

    Connection connection;
    Schema schema;
    const bool readOnly;
    // Opened for writing in a folder this process may only read since, or joined to a file there:
    // its writes are refused (the engine's query-only mode).
    bool refusesWrites = false;
    bool writable() const { return !readOnly && !refusesWrites; }
    // Refuses writes while its folder, or that of its guest, is read-only (Database::setFolderReadOnly).
    void followFolders();
    // An open level: the handle that began it and its serial, never reused on the file.
    struct Level {
        const DatabaseImpl* owner;
        quint64 serial;
    };
    QList<Level> levels;
    quint64 levelsBegun = 0;
    // A joint transaction: the file attached to this one's connection (the guest), which then
    // runs the guest's statements and holds its levels, so one commit covers both files (SQLite
    // commits attached files as one). On the guest: the host, and its own schema there.
    std::shared_ptr<SharedFile> guest;
    std::weak_ptr<SharedFile> host;
    std::unique_ptr<Schema> hostedSchema;

    // Attaches `other`; tables both files hold cannot be used until unjoin (a statement naming one
    // is refused), as a bare name would reach only this file. Neither file may have a level open.
    // A recordset opened on the guest while joined is done with before unjoin.
    void join(const std::shared_ptr<SharedFile>& other);
    void unjoin() noexcept;   // ends the join, if any

    // Values kept for the current transaction, each with where the file stood when it was kept.
    struct Kept {
        Connection::Stamp at;
        qint64 value = 0;
    };
    // The value under a key, added (unstamped) when `add`; nullptr when absent.
    Kept* keptUnder(const QString& key, bool add);

private:
    std::unordered_map<QString, Kept> m_kept;   // nodes stay put
    RecentByText<Kept*> m_last;                 // mostly one key (table) row after row
};

} // namespace detail

class DatabaseImpl {
public:
    using Mode = detail::SharedFile::Mode;
    // Opens the file on a connection of its own, or joins `shared`, the one another handle
    // on the file opened.
    DatabaseImpl(const QString& path, Mode mode, bool readOnly, std::shared_ptr<detail::SharedFile> shared = {});

    const QString& path() const { return m_path; }
    const QString& file() const { return m_file; }   // the canonical path
    bool exclusive() const { return m_exclusive; }
    bool isOpen() const { return m_shared != nullptr; }
    // Rolls back the transaction levels this handle began (and every level inside them);
    // the connection closes with its last handle.
    void close();

    // ObjectClosed once the database is closed.
    detail::Connection& connection() const { return active().connection; }
    detail::Schema& schema() const { return shared().host.expired() ? shared().schema : *shared().hostedSchema; }
    // The connection a new shared open of the same file joins; nullptr once closed.
    std::shared_ptr<detail::SharedFile> connectionToShare() const { return m_shared; }

    // Levels belong to the connection: a transaction begun through any handle covers the
    // writes of every handle on the file, and any handle may end the innermost level.
    // beginTrans answers the new level's serial. A reading level begun on a file without one
    // takes no write lock (BEGIN, not BEGIN IMMEDIATE): its reads share one shared lock.
    quint64 beginTrans(bool reading = false);
    // Whether the connection holds a write transaction.
    bool writing() const;
    void commitTrans();
    void rollback();
    // End the level of that serial with every level inside it (a guard ends its own level,
    // whatever was left open inside it). Committing a level that has ended is NoTransaction;
    // rolling it back does nothing.
    void commitLevel(quint64 serial);
    void rollbackLevel(quint64 serial);

    // Joins the file of `other` to this file's connection (SharedFile::join); answers this file's
    // shared state, whose unjoin ends it.
    std::shared_ptr<detail::SharedFile> join(DatabaseImpl& other);
    // Whether `other` is this file, or a file joined to it.
    bool covers(const DatabaseImpl& other) const;
    // See TransactionValues.
    void keep(const QString& key, qint64 value);
    std::optional<qint64> kept(const QString& key) const;

private:
    detail::SharedFile& shared() const;
    detail::SharedFile& active() const;         // the file whose connection serves this handle
    qsizetype levelOf(quint64 serial) const;   // -1 once it has ended
    void commitTo(qsizetype level);             // ends that level and every one inside it
    void rollbackTo(qsizetype level);

    QString m_path;
    QString m_file;
    bool m_exclusive;
    std::shared_ptr<detail::SharedFile> m_shared;
};

} // namespace dao
