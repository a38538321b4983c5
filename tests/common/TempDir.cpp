#include "TempDir.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

TempDir::TempDir() : m_dir(QDir::tempPath() + "/valmora-XXXXXX") {}

QString TempDir::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray TempDir::read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
