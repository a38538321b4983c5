#include "shell/StagedSet.h"

#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"
#include "shell/BackupSet.h"
#include "shell/KeptPieces.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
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

QString lockFile(const QString& folder, const QString& setName)
{
    return readyFolder(folder, setName) + QStringLiteral(".lock");
}

bool statOf(const QString& path, struct stat& status)
{
    return ::lstat(NativeName::encode(path).constData(), &status) == 0;
}

QStringList filesOf(const QString& folder)
{
    return dao::FolderScan(folder, dao::FolderScan::Headers::Skip).names(dao::FolderScan::Kind::File);
}

// The names a ready folder of the set lists (none once they went in); none at all when it is not one
// this program made: no folder of its mark, an entry besides the mark, the list and the set's files,
// or a list that names anything else.
std::optional<QStringList> ownNames(const QString& folder, const QString& setName)
{
    if (!BackupSet::holdsOwnSetFiles(folder, setName, kManifest))
        return std::nullopt;
    const QRegularExpression setFile = BackupSet::setFileNames(setName);
    const QString manifestPath = folder + u'/' + kManifest;
    struct stat status {};
    if (!statOf(manifestPath, status))
        return QStringList();
    QFile manifest;
    if (!CardFile::open(manifest, manifestPath, QIODevice::ReadOnly))
        return std::nullopt;
    QStringList names;
    for (const QByteArray& line : manifest.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        names << NativeName::decode(line);
        if (!setFile.match(names.back()).hasMatch())
            return std::nullopt;
    }
    return names;
}

// The refusal of a backup that names what lies at `path`, which this program did not make.
QString notOurs(const QString& path)
{
    struct stat status {};
    statOf(path, status);
    const QString kind = S_ISLNK(status.st_mode)    ? QStringLiteral("ﾘﾝｸ")
                       : S_ISFIFO(status.st_mode) ? QStringLiteral("FIFO（名前付きﾊﾟｲﾌﾟ）")
                       : S_ISREG(status.st_mode)  ? QStringLiteral("ﾌｧｲﾙ")
                       : S_ISDIR(status.st_mode)  ? QStringLiteral("ﾌｫﾙﾀﾞ")
                                                  : QStringLiteral("特殊ﾌｧｲﾙ");
    return QStringLiteral("「") + NativeName::shown(QDir::toNativeSeparators(path)) + QStringLiteral("」はこのﾌﾟﾛｸﾞﾗﾑのものではない")
         + kind + QStringLiteral("のため、バックアップできません。") + Conventions::CrLf
         + QStringLiteral("移動または削除してから、もう一度実行してください。");
}

// The refusal of a backup into a folder another one writes into.
QString othersWrite(const QString& folder)
{
    return QStringLiteral("「") + NativeName::shown(QDir::toNativeSeparators(folder))
         + QStringLiteral("」には別のバックアップが書き込み中のため、バックアップできません。") + Conventions::CrLf
         + QStringLiteral("しばらくしてから、もう一度実行してください。");
}

} // namespace

StagedSet::StagedSet(const QString& folder, const QString& setName)
    : m_folder(BackupSet::withoutSep(folder)), m_setName(setName), m_staging(stagingFolder(m_folder, setName))
{
}

StagedSet::~StagedSet()
{
    // What this run staged on the disk in the drive goes, unless it went live.
    const bool away = std::any_of(m_away.begin(), m_away.end(), [this](const Disk& disk) { return holds(disk); });
    const bool ours = !m_ready && ((m_staged && (m_fd >= 0 || holds(m_disk))) || away);
    release();
    if (ours)
        FolderStaging::removeUnheld(m_staging);
    unlock();
}

bool StagedSet::lock()
{
    if (m_lock >= 0)
        return true;
    const QString path = lockFile(m_folder, m_setName);
    for (int tries = 0; tries < 10; ++tries) {
        const int fd = CardFile::open(path, O_RDONLY | O_CREAT);
        if (fd < 0) {
            m_why = errno == ELOOP || errno == ENXIO ? notOurs(path) : QString();
            return false;
        }
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            m_why = errno == EWOULDBLOCK ? othersWrite(m_folder) : QString();
            ::close(fd);
            return false;
        }
        // Taken, unless the one who let it go removed it meanwhile: then it is made anew.
        if (::fstat(fd, &held) == 0 && statOf(path, named) && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            m_lock = fd;
            return true;
        }
        ::close(fd);
    }
    m_why = othersWrite(m_folder);   // taken from under it each time
    return false;
}

void StagedSet::unlock()
{
    if (m_lock < 0)
        return;
    ::unlink(NativeName::encode(lockFile(m_folder, m_setName)).constData());   // while held
    ::close(m_lock);
    m_lock = -1;
}

bool StagedSet::open()
{
    m_why.clear();
    if (m_fd >= 0)
        return true;
    if (!lock() || !stage())
        return false;
    readLive();
    return true;
}

void StagedSet::readLive()
{
    const QString list = AppPaths::findFile(m_folder, m_setName + QStringLiteral(".LST"));
    struct stat status {};
    m_live = statOf(list, status) ? std::optional(BackupSet::listedDigests(list, m_setName)) : std::nullopt;
}

bool StagedSet::stage()
{
    m_ready = false;
    m_staged = false;
    if (!placeReady())
        return false;
    struct stat status {};   // a staging folder is only removed: it is ours by its mark
    if (statOf(m_staging, status) && !FolderStaging::isOwnFolder(m_staging)) {
        m_why = notOurs(m_staging);
        return false;
    }
    FolderStaging::removeUnheld(m_staging);   // what a killed run left, unless another run writes it
    if (!FolderStaging::makeFolders(m_staging))
        return false;
    m_staged = true;
    m_fd = FolderStaging::hold(m_staging);
    if (m_fd < 0) {   // another backup writes its pieces there
        m_staged = false;
        m_why = othersWrite(m_folder);
        return false;
    }
    return FolderStaging::mark(m_staging);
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
    const QByteArray names = NativeName::encode(filesOf(m_staging).filter(BackupSet::setFileNames(m_setName)).join(u'\n'));
    SavedFile manifest(path(kManifest));
    if (!manifest.open() || manifest.file().write(names) < 0 || !manifest.commit())
        return false;
    release();
    if (!BackupSet::FileSystem::current().replace(m_staging, readyFolder(m_folder, m_setName)))
        return false;
    m_ready = true;
    return SavedFile::flushFolder(NativeName::encode(m_folder));
}

bool StagedSet::placeReady()
{
    const QString ready = readyFolder(m_folder, m_setName);
    struct stat status {};
    if (!statOf(ready, status))
        return true;
    const std::optional<QStringList> names = ownNames(ready, m_setName);
    if (!names) {
        m_why = notOurs(ready);
        return false;
    }
    // Without a list the set went in and only its folder is left. With one, the pieces of the set
    // before that the new one does not replace go first, then its files, the list last: the set as
    // read (readPath) is the new one throughout.
    const QDir into(m_folder);
    if (!names->isEmpty()) {
        const QRegularExpression setFile = BackupSet::setFileNames(m_setName);
        for (const QString& name : filesOf(m_folder)) {
            if (setFile.match(name).hasMatch() && !names->contains(name))
                ::unlink(NativeName::encode(into.filePath(name)).constData());
        }
    }
    QStringList inOrder = *names;
    std::stable_partition(inOrder.begin(), inOrder.end(), [](const QString& name) { return !name.endsWith(QStringLiteral(".LST")); });
    for (const QString& name : std::as_const(inOrder)) {
        const QString file = ready + u'/' + name;
        if (NativeName::exists(file) && !BackupSet::FileSystem::current().replace(file, into.filePath(name)))
            return false;
    }
    if (!SavedFile::flushFolder(NativeName::encode(m_folder)))
        return false;
    ::unlink(NativeName::encode(ready + u'/' + kManifest).constData());
    FolderStaging::removeUnheld(ready);
    return SavedFile::flushFolder(NativeName::encode(m_folder));
}

bool StagedSet::commit()
{
    m_why.clear();
    if (m_disk.number > 1) {   // a later disk: the first one goes live last
        if (!m_disk.placed && !placeDisk())
            return false;
        unlock();
        return true;
    }
    if (!makeReady() || !placeReady())
        return false;
    unlock();
    return true;
}

bool StagedSet::holds(const Disk& disk) const
{
    const QByteArray wanted = m_digests.value(disk.lastPiece);
    if (wanted.isEmpty())
        return false;
    for (const QString& folder : {m_staging, readyFolder(m_folder, m_setName), m_folder}) {
        struct stat status {};
        const QString piece = folder + u'/' + disk.lastPiece;
        if (statOf(piece, status) && S_ISREG(status.st_mode) && KeptPieces::digestOf(piece) == wanted)
            return true;
    }
    return false;
}

bool StagedSet::keptStep(KeptPieces::Outcome outcome)
{
    if (outcome == KeptPieces::Outcome::NotOurs)
        m_why = notOurs(KeptPieces(m_folder, m_setName).path());
    return outcome == KeptPieces::Outcome::Done;
}

bool StagedSet::placeDisk()
{
    QStringList names = filesOf(m_staging).filter(BackupSet::setFileNames(m_setName));
    std::sort(names.begin(), names.end());
    release();
    if (!keptStep(KeptPieces(m_folder, m_setName).place(m_staging, names, m_live)))
        return false;
    FolderStaging::removeUnheld(m_staging);
    m_staged = false;
    m_disk.placed = true;
    return true;
}

bool StagedSet::suspend()
{
    m_why.clear();
    if (!BackupSet::FileSystem::current().isVolumeRoot(m_folder))
        return true;
    if (!m_suspended && m_disk.number > 1 && !m_disk.placed && !placeDisk())
        return false;
    release();
    unlock();
    m_suspended = true;
    return true;
}

bool StagedSet::resume(int disk)
{
    m_why.clear();
    if (!m_suspended)
        return m_fd >= 0 || open();
    if (!lock())
        return false;
    if (holds(m_disk)) {   // the same disk: its next pieces are staged there
        m_suspended = false;
        if (m_disk.placed) {
            m_disk.placed = false;
            return stage();
        }
        m_fd = FolderStaging::hold(m_staging);
        if (m_fd < 0)
            m_why = othersWrite(m_folder);
        m_suspended = m_fd < 0;
        return !m_suspended;
    }
    if (const int held = heldDisk(); held != 0) {
        m_why = heldText(m_folder, held);
        return false;
    }
    (m_disk.number == 1 ? m_away : m_done).append(m_disk);   // the first disk's files wait there, not ready
    m_disk = Disk{disk};
    m_suspended = false;
    return stage();
}

QString StagedSet::heldText(const QString& folder, int held)
{
    return QStringLiteral("「%1」のディスクは、このバックアップの%2枚目のディスクです。")
        .arg(NativeName::shown(QDir::toNativeSeparators(BackupSet::withoutSep(folder))))
        .arg(held);
}

QList<int> StagedSet::disksAway() const
{
    QList<int> numbers;
    for (const Disk& disk : m_away)
        numbers << disk.number;
    return numbers;
}

int StagedSet::heldDisk() const
{
    if (holds(m_disk))
        return m_disk.number;
    for (const QList<Disk>* disks : {&m_away, &m_done}) {
        const auto held = std::find_if(disks->begin(), disks->end(), [this](const Disk& disk) { return holds(disk); });
        if (held != disks->end())
            return held->number;
    }
    return 0;
}

bool StagedSet::holdsDisk(int n) const
{
    return heldDisk() == n;
}

bool StagedSet::commitDisk(int n)
{
    m_why.clear();
    if (!lock() || !holdsDisk(n))
        return false;
    if (m_disk.number != n) {
        m_disk = *std::find_if(m_away.begin(), m_away.end(), [n](const Disk& disk) { return disk.number == n; });
        m_ready = false;
        m_staged = true;
    }
    if (!m_ready && m_fd < 0 && (m_fd = FolderStaging::hold(m_staging)) < 0) {
        m_why = othersWrite(m_folder);
        return false;
    }
    if (!makeReady() || !placeReady())
        return false;
    m_away.removeIf([n](const Disk& disk) { return disk.number == n; });
    unlock();
    return true;
}

QString StagedSet::readPath(const QString& folder, const QString& setName, const QString& name,
                            const QMap<QString, QByteArray>& digests)
{
    const QString from = BackupSet::withoutSep(folder), ready = readyFolder(from, setName);
    const std::optional<QStringList> names = ownNames(ready, setName);
    if (names && names->contains(name) && NativeName::exists(ready + u'/' + name)
        && (digests.isEmpty() || KeptPieces::digestOf(ready + u'/' + name) == digests.value(name)))
        return ready + u'/' + name;
    if (!digests.isEmpty())   // the piece of those bytes, wherever it lies
        return KeptPieces::readPath(from, setName, name, digests);
    // A whole set lying ready is the set as read: a piece it does not list is none of it, though
    // the set before left one of that name in place.
    if (names && names->contains(setName + QStringLiteral(".LST")) && !names->contains(name))
        return ready + u'/' + name;
    return KeptPieces::readPath(from, setName, name, digests);
}
