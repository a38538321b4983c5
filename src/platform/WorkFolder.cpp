/*
 * Makes a hidden folder with a unique name and empties and removes it on destruction; the path's
 * bytes are stored only on success and so tell whether it exists.
 */
#include "platform/WorkFolder.h"

#include "platform/NativeName.h"

#include <cstdlib>
#include <unistd.h>

WorkFolder::WorkFolder(const QString& in, const QString& name)
{
    QByteArray folder = NativeName::encode(in + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
    // mkdtemp writes the unique name over the X's in the buffer itself.
    if (::mkdtemp(folder.data()))
        m_bytes = folder;
}

WorkFolder::~WorkFolder()
{
    if (m_bytes.isEmpty())
        return;
    for (const QString& name : NativeName::namesIn(path()))
        ::unlink((m_bytes + '/' + NativeName::encode(name)).constData());
    ::rmdir(m_bytes.constData());
}

QString WorkFolder::path() const
{
    return NativeName::decode(m_bytes);
}

QString WorkFolder::filePath(const QString& name) const
{
    return path() + u'/' + name;
}
