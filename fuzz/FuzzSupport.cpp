/*
 * Puts fuzz input into real files for code that takes a path; a failed write aborts the run, while
 * a file that cannot be opened reads as empty.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzSupport {

const QString& scratch()
{
    static QTemporaryDir dir;
    // Static, so the returned reference stays valid between calls.
    static const QString path = dir.path();
    return path;
}

QString writeFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = QDir(scratch()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        abort();
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FuzzSupport
