#include "platform/FolderStaging.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

const QString FolderStaging::LeftoverPrefix = QStringLiteral(".~copy-");

namespace {

constexpr qint64 kBlock = 1 << 20;

bool copyWhole(QFile& from, QTemporaryFile& to)
{
    while (!from.atEnd()) {
        const QByteArray block = from.read(kBlock);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return to.flush() && ::fsync(to.handle()) == 0;
}

} // namespace

FolderStaging::~FolderStaging()
{
    for (const Staged& staged : std::as_const(m_staged))
        QFile::remove(staged.temporary);
}

bool FolderStaging::add(const QString& from, const QString& name)
{
    QFile source;
    if (!CardFile::open(source, from, QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy(m_folder + u'/' + LeftoverPrefix + QStringLiteral("XXXXXX"));
    copy.setAutoRemove(false);
    if (!copy.open())
        return false;
    m_staged.append({copy.fileName(), name});
    return copyWhole(source, copy) && copy.setPermissions(QFile::permissions(from));
}

bool FolderStaging::commit()
{
    while (!m_staged.isEmpty()) {
        const Staged& staged = m_staged.constFirst();
        const QString target = m_folder + QLatin1Char('/') + staged.name;
        if (::rename(QFile::encodeName(staged.temporary).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_staged.removeFirst();
    }
    const FileDescriptor folder(::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.get() >= 0 && ::fsync(folder.get()) == 0;
}
