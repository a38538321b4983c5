#include "platform/database/FolderCopy.h"

#include "platform/database/OwnConnection.h"

#include <QFile>

namespace dao {

namespace {

// The engine's copy of the database, its pages as they stand in one read transaction; the
// engine's result.
int backUp(const QString& from, const QString& to)
{
    detail::OwnConnection source(from, SQLITE_OPEN_READWRITE);   // read-write: a hot journal is rolled back first
    if (source.run("BEGIN; SELECT count(*) FROM sqlite_schema") != SQLITE_OK)
        return source.result();
    detail::OwnConnection target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (target.result() != SQLITE_OK)
        return target.result();
    sqlite3_backup* backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        return sqlite3_errcode(target.handle());
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return stepped == SQLITE_DONE ? finished : stepped;
}

} // namespace

bool isDatabaseFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool copyFolderFile(const QString& from, const QString& to)
{
    if (!isDatabaseFile(from))
        return QFile::copy(from, to);
    const int result = backUp(from, to);
    if (result == SQLITE_OK)
        return QFile::setPermissions(to, QFile::permissions(from));
    QFile::remove(to);
    return (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) && QFile::copy(from, to);
}

} // namespace dao
