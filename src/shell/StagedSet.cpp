#include "shell/StagedSet.h"

#include "platform/CardFile.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"
#include "shell/BackupSet.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kManifest = QStringLiteral(".~names");

QString readyFolder(const QString& folder, const QString& setName)
{
    return folder + QStringLiteral("/.~set-") + setName;
}

QString stagingFolder(const QString& folder, const QString& setName)
{
    return readyFolder(folder, setName) + QStringLiteral(".new");
}

bool statOf(const QString& path, struct stat& status)
{
    return ::lstat(NativeName::encode(path).constData(), &status) == 0;
}

bool isRealFolder(const QString& path)
{
    struct stat status {};
    return statOf(path, status) && S_ISDIR(status.st_mode);
}

// A folder that is the root of its volume (another disk may be set there), or of the system.
bool isVolumeRoot(const QString& folder)
{
    struct stat self {}, parent {};
    return statOf(folder, self) && statOf(folder + QStringLiteral("/.."), parent)
        && (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

QStringList filesOf(const QString& folder)
{
    return dao::FolderScan(folder, dao::FolderScan::Headers::Skip).names(dao::FolderScan::Kind::File);
}

} // namespace

StagedSet::StagedSet(const QString& folder, const QString& setName)
    : m_folder(BackupSet::withoutSep(folder)), m_setName(setName), m_staging(stagingFolder(m_folder, setName))
{
}

StagedSet::~StagedSet()
{
    release();
    if (!m_ready)
        FolderStaging::removeUnheld(m_staging);
}

bool StagedSet::open()
{
    if (m_fd >= 0)
        return true;
    m_ready = false;
    placeReady(m_folder, m_setName);
    FolderStaging::removeUnheld(m_staging);   // unless another run writes it
    if (!FolderStaging::makeFolders(m_staging))
        return false;
    m_fd = FolderStaging::hold(m_staging);
    return m_fd >= 0;
}

QString StagedSet::path(const QString& name) const
{
    return m_staging + u'/' + name;
}

void StagedSet::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool StagedSet::makeReady()
{
    if (m_ready)
        return true;
    if (m_fd < 0)
        return false;
    // Each file is on the disk as it was written (SavedFile); the names it holds, then the folder.
    const QByteArray names = NativeName::encode(filesOf(m_staging).join(u'\n'));
    SavedFile manifest(path(kManifest));
    if (!manifest.open() || manifest.file().write(names) < 0 || !manifest.commit())
        return false;
    release();
    const QString ready = readyFolder(m_folder, m_setName);
    if (!BackupSet::FileSystem::current().replace(m_staging, ready) || !SavedFile::flushFolder(NativeName::encode(m_folder)))
        return false;
    m_ready = true;
    return true;
}

bool StagedSet::commit()
{
    return makeReady() && placeReady(m_folder, m_setName);
}

bool StagedSet::suspend()
{
    if (!isVolumeRoot(m_folder))
        return true;
    struct stat status {};
    if (!makeReady() || !statOf(readyFolder(m_folder, m_setName), status))
        return false;
    m_suspended = true;
    m_device = status.st_dev;
    m_inode = status.st_ino;
    return true;
}

bool StagedSet::resume()
{
    if (!m_suspended)
        return true;
    m_suspended = false;
    const QString ready = readyFolder(m_folder, m_setName);
    struct stat status {};
    if (statOf(ready, status) && status.st_dev == m_device && status.st_ino == m_inode
        && BackupSet::FileSystem::current().replace(ready, m_staging)) {
        ::unlink(NativeName::encode(path(kManifest)).constData());
        m_ready = false;
        m_fd = FolderStaging::hold(m_staging);
        return m_fd >= 0;
    }
    m_ready = false;   // on the disk taken out: it goes live with the next run there
    return open();
}

bool StagedSet::placeReady(const QString& folder, const QString& setName)
{
    const QString ready = readyFolder(BackupSet::withoutSep(folder), setName);
    if (!isRealFolder(ready))
        return true;
    // The names the set holds; without them the set went in and only its folder is left.
    const QString manifestPath = ready + u'/' + kManifest;
    QFile manifest;
    QSet<QString> names;
    if (CardFile::open(manifest, manifestPath, QIODevice::ReadOnly)) {
        for (const QByteArray& line : manifest.readAll().split('\n'))
            if (!line.isEmpty())
                names.insert(NativeName::decode(line));
        const QDir into(BackupSet::withoutSep(folder));
        for (const QString& name : std::as_const(names)) {
            const QString file = ready + u'/' + name;
            if (NativeName::exists(file) && !BackupSet::FileSystem::current().replace(file, into.filePath(name)))
                return false;
        }
        if (!SavedFile::flushFolder(NativeName::encode(into.path())))
            return false;
        // The pieces of the set before that the new one does not replace.
        const QRegularExpression setFile(u'^' + QRegularExpression::escape(setName) + QStringLiteral("\\.(LST|[0-9]{3})$"));
        for (const QString& name : filesOf(into.path())) {
            if (setFile.match(name).hasMatch() && !names.contains(name))
                ::unlink(NativeName::encode(into.filePath(name)).constData());
        }
        ::unlink(NativeName::encode(manifestPath).constData());
    }
    FolderStaging::removeUnheld(ready);
    return SavedFile::flushFolder(NativeName::encode(BackupSet::withoutSep(folder)));
}
