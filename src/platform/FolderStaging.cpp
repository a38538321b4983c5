#include "platform/FolderStaging.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kBlock = 1 << 20;
// Up to so many files a staged folder reaches the disk file by file; past them one flush of the
// whole file system costs less than a flush a file.
constexpr qsizetype kFewFiles = 64;

const QString kPrefix = QStringLiteral(".~copy-");
// A sibling: the prefix, the target's name in eight hexadecimal digits, and six random letters or
// digits; whatever the target's name, it fits where the target's fits.
const QRegularExpression kSiblingName(QStringLiteral("^\\.~copy-[0-9a-f]{8}-[0-9A-Za-z]{6}$"));
// The mark inside a sibling, and what it holds.
const char* const kMarkBytes = ".~copy-mark";
const QString kMarkName = QLatin1String(kMarkBytes);
const QByteArray kMark = "Valmora: a folder being copied; it goes when the copy ends or after it was stopped.\n";

QByteArray bytesOf(const QString& path)
{
    return NativeName::encode(path);
}

// The siblings of a target start so: the prefix and the target's name as FNV-1a of its bytes.
QString siblingPrefix(const QString& name)
{
    quint32 hash = 2166136261u;
    for (const char c : bytesOf(name))
        hash = (hash ^ quint8(c)) * 16777619u;
    return kPrefix + QStringLiteral("%1-").arg(hash, 8, 16, QLatin1Char('0'));
}

bool writeMark(const QString& folder)
{
    const FileDescriptor fd(
        ::open(bytesOf(folder + u'/' + kMarkName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    return fd.get() >= 0 && ::write(fd.get(), kMark.constData(), size_t(kMark.size())) == kMark.size();
}

// Whether the entry is a file of its own holding the mark and nothing else.
bool isMark(const QString& path)
{
    const FileDescriptor fd(CardFile::open(path, O_RDONLY));
    char text[256];
    return fd.get() >= 0 && ::read(fd.get(), text, sizeof text) == kMark.size() && QByteArray(text, kMark.size()) == kMark;
}

// Whether the entry is a file of its own holding the start of the mark, or nothing: one stopped
// while it was written.
bool isMarkStart(const QString& path)
{
    const FileDescriptor fd(CardFile::open(path, O_RDONLY));
    char text[256];
    const ssize_t size = fd.get() >= 0 ? ::read(fd.get(), text, sizeof text) : -1;
    return size >= 0 && size < kMark.size() && kMark.startsWith(QByteArrayView(text, size));
}

// Whether the sibling holds nothing but, at most, the start of its mark: a copy killed between
// making it and marking it. Removing it loses nothing.
bool unmarked(const QString& folder)
{
    const QStringList entries = NativeName::namesIn(folder);
    return entries.isEmpty() || (entries == QStringList{kMarkName} && isMarkStart(folder + u'/' + kMarkName));
}

// Removes what the folder open as `fd` holds, following no link, and closes it: each entry by its
// name in the folder, as `rm -r` does, with no walk of its path nor look at it beforehand. The mark
// goes last, once nothing else is left, so that a removal stopped midway leaves a marked folder.
void removeEntries(int fd)
{
    DIR* const folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    bool marked = false;
    for (const dirent* entry; (entry = ::readdir(folder));) {
        const char* const name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (std::strcmp(name, kMarkBytes) == 0) {
            marked = true;
            continue;
        }
        if (entry->d_type != DT_DIR && (::unlinkat(fd, name, 0) == 0 || errno != EISDIR))
            continue;
        if (const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); sub >= 0)
            removeEntries(sub);
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    if (marked) {
        ::rewinddir(folder);
        int left = 0;
        for (const dirent* entry; (entry = ::readdir(folder));)
            left += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
        if (left == 1)
            ::unlinkat(fd, kMarkBytes, 0);
    }
    ::closedir(folder);
}

// Removes the folder and everything in it, following no link (a link in its place goes itself).
void removeTree(const QString& folder)
{
    const QByteArray path = bytesOf(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(path.constData());
        return;
    }
    removeEntries(fd);
    ::rmdir(path.constData());
}

// The folders that went out of place (the old state of a folder replaced, a folder deleted), each
// marked, removed one after another by a thread of their own while there are any: an operation ends
// once its new state is in place and on the disk, not once the old one's files, which this disk may
// take a while to let go, are gone. Every operation waits for them first (removeSiblings), and so
// does the end of the process; one killed meanwhile leaves a marked sibling, which the next
// operation removes. A child process forked meanwhile removes its own at once and leaves its
// parent's to the parent.
class Removals {
public:
    static Removals& instance()
    {
        static Removals removals;
        return removals;
    }
    ~Removals() { await(); }

    void add(const QString& folder)
    {
        if (!ours()) {
            removeTree(folder);
            return;
        }
        const std::lock_guard lock(m_mutex);
        m_folders.push_back(folder);
        if (!std::exchange(m_running, true))
            std::thread([this] { run(); }).detach();
    }
    void await()
    {
        if (!ours())
            return;
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !m_running; });
    }

private:
    bool ours() const { return ::getpid() == m_process; }
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_folders.empty()) {
            const QString folder = m_folders.front();
            lock.unlock();
            removeTree(folder);
            lock.lock();
            m_folders.pop_front();
        }
        m_running = false;
        m_done.notify_all();
    }

    const pid_t m_process = ::getpid();
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::deque<QString> m_folders;
    bool m_running = false;
};

bool isRealFolder(const QString& path, struct stat* status)
{
    return ::lstat(bytesOf(path).constData(), status) == 0 && S_ISDIR(status->st_mode);
}

// The first fresh sibling name of the target that `take` makes an entry of (failing with EEXIST for
// one taken): the sibling's path; empty when none could be, errno saying why.
QString takeSibling(const QString& target, const std::function<bool(const QByteArray&)>& take)
{
    const QString prefix = QFileInfo(target).path() + u'/' + siblingPrefix(QFileInfo(target).fileName());
    static const QString letters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (int tries = 0; tries < 100; ++tries) {
        QString path = prefix;
        for (int i = 0; i < 6; ++i)
            path += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
        if (take(bytesOf(path)))
            return path;
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

bool FolderStaging::isFolder(const QString& path)
{
    struct stat status {};
    return ::stat(bytesOf(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FolderStaging::makeFolders(const QString& folder)
{
    if (isFolder(folder))
        return true;
    return makeFolders(QFileInfo(folder).path()) && (::mkdir(bytesOf(folder).constData(), 0777) == 0 || errno == EEXIST);
}

int FolderStaging::hold(const QString& folder)
{
    const int fd = ::open(bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

void FolderStaging::removeUnheld(const QString& path)
{
    struct stat status {};
    if (!isRealFolder(path, &status)) {
        ::unlink(bytesOf(path).constData());
        return;
    }
    const FileDescriptor held(hold(path));
    if (held.get() >= 0)
        removeTree(path);
}

bool FolderStaging::isLeftover(const QString& folder, const QString& name)
{
    if (!name.startsWith(kPrefix))
        return false;
    const QString path = folder + u'/' + name;
    if (name == kMarkName)
        return isMark(path) || isMarkStart(path);
    return kSiblingName.match(name).hasMatch() && isOwnFolder(path);
}

bool FolderStaging::mark(const QString& folder)
{
    return writeMark(folder);
}

bool FolderStaging::isOwnFolder(const QString& folder)
{
    struct stat status {};
    return isRealFolder(folder, &status) && (isMark(folder + u'/' + kMarkName) || unmarked(folder));
}

void FolderStaging::clearMark(const QString& path)
{
    const QFileInfo info(path);
    if (info.fileName() == kMarkName && isMark(path))
        ::unlink(bytesOf(path).constData());
}

FolderStaging::FolderStaging(const QString& target, bool replaces, mode_t mode) : m_replaces(replaces)
{
    const QFileInfo given(QDir::cleanPath(target));
    const QString parent = NativeName::realPath(given.path());
    if (parent.isEmpty()) {
        m_error = ENOENT;
        return;
    }
    m_target = QDir(parent).filePath(given.fileName());
    struct stat status {};
    if (m_replaces && !isRealFolder(m_target, &status)) {
        m_error = ENOENT;
        return;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_path = takeSibling(m_target, [mode](const QByteArray& path) { return ::mkdir(path.constData(), mode) == 0; });
    if (m_path.isEmpty()) {
        m_error = errno;
        return;
    }
    m_fd = hold(m_path);
    if (m_fd < 0 || !writeMark(m_path)) {
        m_error = errno;
        removeTree(m_path);
        m_path.clear();
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }
}

QString FolderStaging::whyFailed() const
{
    const QString name = QStringLiteral("「") + NativeName::shown(QFileInfo(m_target).fileName()) + QStringLiteral("」");
    switch (m_error) {
    case EBUSY:
    case EXDEV: return name + QStringLiteral("は別のﾃﾞｨｽｸの接続先（ﾏｳﾝﾄﾎﾟｲﾝﾄ）で置き換えられないため、");
    case EEXIST:
    case ENOTEMPTY:
    case ESTALE: return name + QStringLiteral("を実行中にほかの操作が作成または変更したため、");
    default: return whyFailed(m_error, m_target);
    }
}

QString FolderStaging::whyFailed(int error, const QString& target)
{
    const QString folder = QStringLiteral("「") + NativeName::shown(QFileInfo(target).path()) + QStringLiteral("」");
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return folder + QStringLiteral("に書き込めないため、");
    case ENOSPC:
    case EDQUOT: return folder + QStringLiteral("のﾃﾞｨｽｸの空き容量が不足しているため、");
    default: return {};
    }
}

FolderStaging::~FolderStaging()
{
    if (!m_path.isEmpty() && !m_live && m_replaced)
        Removals::instance().add(m_path);   // marked before the exchange
    else if (!m_path.isEmpty() && !m_live)
        removeTree(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
}

int FolderStaging::copyFile(const QString& from, const QString& to)
{
    const FileDescriptor source(CardFile::open(from, O_RDONLY));
    struct stat status {};
    if (source.get() < 0 || ::fstat(source.get(), &status) != 0)
        return errno;
    const FileDescriptor copy(
        ::open(bytesOf(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, status.st_mode & 07777));
    if (copy.get() < 0)
        return errno;
    // In the kernel where it can, else through a buffer.
    for (off_t left = status.st_size; left > 0;) {
        const ssize_t n = ::copy_file_range(source.get(), nullptr, copy.get(), nullptr, size_t(std::min<off_t>(left, kBlock)), 0);
        if (n > 0) {   // each whole block begins its way to the disk at once, while the next is copied
            if (n == kBlock)
                ::sync_file_range(copy.get(), status.st_size - left, n, SYNC_FILE_RANGE_WRITE);
            left -= n;
            continue;
        }
        if (n == 0)
            break;   // the file was cut meanwhile
        if (errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;
        std::vector<char> buffer(kBlock);
        for (ssize_t got; (got = ::read(source.get(), buffer.data(), buffer.size())) != 0;) {
            if (got < 0)
                return errno;
            for (ssize_t put = 0; put < got;) {   // a short write is followed by one that says why
                const ssize_t n = ::write(copy.get(), buffer.data() + put, size_t(got - put));
                if (n < 0)
                    return errno;
                put += n;
            }
        }
        break;
    }
    return ::fchmod(copy.get(), status.st_mode & 07777) == 0 ? 0 : errno;
}

int FolderStaging::reachDisk() const
{
    QStringList files, folders;
    dao::FolderScan::walk(m_path, dao::FolderScan::Headers::Skip, [&](const dao::FolderScan& scan) {
        folders.prepend(scan.folder());   // each after those below it
        for (const dao::FolderScan::Entry& entry : scan.entries()) {
            using Kind = dao::FolderScan::Kind;
            if (entry.kind == Kind::Database || entry.kind == Kind::Journal || entry.kind == Kind::Lock || entry.kind == Kind::File)
                files << scan.path(entry.name);
        }
        return files.size() <= kFewFiles;
    });
    if (files.size() > kFewFiles)
        return ::syncfs(m_fd) == 0 ? 0 : errno;
    for (const QString& file : std::as_const(files)) {
        const FileDescriptor fd(CardFile::open(file, O_RDONLY));
        if (fd.get() < 0 || ::fdatasync(fd.get()) != 0)
            return errno;
    }
    for (const QString& folder : std::as_const(folders)) {
        const FileDescriptor fd(::open(bytesOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0 || ::fsync(fd.get()) != 0)
            return errno;
    }
    return 0;
}

bool FolderStaging::commit(const QStringList& kept)
{
    if (!isValid())
        return false;
    if (const int error = reachDisk()) {
        m_error = error;
        return false;
    }
    struct stat status {};
    if (m_replaces && (!isRealFolder(m_target, &status) || status.st_dev != m_device || status.st_ino != m_inode)) {
        m_error = ESTALE;   // the folder replaced is another now
        return false;
    }
    // The old folder, once it lies where the sibling was, is known as a leftover too.
    const bool marked = m_replaces && writeMark(m_target);
    const QByteArray from = bytesOf(m_path), to = bytesOf(m_target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), m_replaces ? RENAME_EXCHANGE : RENAME_NOREPLACE)
        != 0) {
        m_error = errno;
        if (marked)
            ::unlink(bytesOf(m_target + u'/' + kMarkName).constData());
        return false;
    }
    m_live = !m_replaces;   // after an exchange the sibling holds the old folder, which goes
    m_replaced = m_replaces;
    for (const QString& name : kept) {
        const QByteArray old = bytesOf(m_path + u'/' + name), now = bytesOf(m_target + u'/' + name);
        ::renameat2(AT_FDCWD, old.constData(), AT_FDCWD, now.constData(), RENAME_NOREPLACE);
    }
    clearMark(m_target + u'/' + kMarkName);
    SavedFile::flushFolder(bytesOf(m_target));
    SavedFile::flushFolderOf(m_target);
    return true;
}

void FolderStaging::awaitRemovals()
{
    Removals::instance().await();
}

void FolderStaging::removeSiblings(const QString& folder)
{
    awaitRemovals();
    const QFileInfo target(QDir::cleanPath(folder));
    const QString parent = NativeName::realPath(target.path());
    if (parent.isEmpty())
        return;
    const QString prefix = siblingPrefix(target.fileName());
    for (const QString& name : NativeName::namesIn(parent)) {
        if (name.startsWith(prefix) && isLeftover(parent, name))
            removeUnheld(parent + u'/' + name);
    }
}

bool FolderStaging::remove(const QString& folder)
{
    const QFileInfo given(QDir::cleanPath(folder));
    const QString parent = NativeName::realPath(given.path());
    struct stat status {};
    const QString target = QDir(parent).filePath(given.fileName());
    if (parent.isEmpty() || !isRealFolder(target, &status))
        return false;
    // Held, and marked, before it is renamed, so that it is a sibling the moment it is one.
    const FileDescriptor held(hold(target));
    const bool marked = held.get() >= 0 && writeMark(target);
    const QByteArray from = bytesOf(target);
    const QString aside = takeSibling(target, [&](const QByteArray& path) {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0;
    });
    if (aside.isEmpty()) {
        if (marked)
            ::unlink(bytesOf(target + u'/' + kMarkName).constData());
        return false;
    }
    SavedFile::flushFolder(bytesOf(parent));
    Removals::instance().add(aside);
    return true;
}
