/*
 * Supplies the file work behind a backup set: naming its pieces, writing and reading their
 * digests, recognising its folders, and copying or moving files. Steps that may fail go through
 * runStep, which asks the user and repeats them; fileStep and copyStep only turn a plain success
 * or failure into the error it expects. Calls that depend on the volume go through
 * FileSystem::current(), one shared pointer that an Override swaps for its lifetime. pieceName,
 * setFileNames and the two digest functions agree on one name form and must change together.
 */
#include "shell/BackupSet.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/FolderStaging.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/database/FolderScan.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace BackupSet {

namespace {
// Visual Basic run-time error numbers. runStep singles out 71 to say that no disk is in; others
// are shown by number.
constexpr int kDeviceNotReady = 71;
constexpr int kPathFileAccessError = 75;

// Returns the pointer itself by reference, so that Override can exchange it. The default system is
// made on first use.
FileSystem*& installed()
{
    static FileSystem system;
    static FileSystem* current = &system;
    return current;
}

std::optional<VbError> accessError(bool done)
{
    return done ? std::nullopt : std::optional(VbError(kPathFileAccessError, QStringLiteral("Path/File access error")));
}
} // namespace

QString workFolder()
{
    return MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("RestBack");
}

bool prepareWorkFolder()
{
    if (!FolderStaging::makeFolders(workFolder()))
        return false;
    MduMain::DeleteFile(workFolder() + QStringLiteral("/*"));
    return true;
}

// Piece 7 of CARD is CARD.007. From 1000 on the number has four digits, which setFileNames and
// listedDigests do not match.
QString pieceName(const QString& setName, int piece)
{
    return setName + QLatin1Char('.') + QStringLiteral("%1").arg(piece, 3, 10, QLatin1Char('0'));
}

QByteArray digestLines(const QString& setName, const QMap<QString, QByteArray>& digests)
{
    QByteArray lines;
    // The keys must be pieceName results for this same set: cutting CARD. from CARD.007 leaves
    // 007, and the line starts Piece.007. The map's order puts the pieces in ascending order.
    for (auto it = digests.begin(); it != digests.end(); ++it)
        lines += "Piece." + it.key().mid(setName.size() + 1).toLatin1() + " = " + it.value() + "\r\n";
    return lines;
}

QMap<QString, QByteArray> listedDigests(const QString& listPath, const QString& setName)
{
    QMap<QString, QByteArray> digests;
    QFile file;
    if (!CardFile::open(file, listPath, QIODevice::ReadOnly))
        return digests;
    static const QRegularExpression piece(QStringLiteral("^Piece\\.([0-9]{3}) = ([0-9a-f]{64})$"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Trimming removes the carriage return that the split leaves, without which the pattern's
        // end would not match. Lines of another form are skipped, and a piece listed twice keeps
        // its last digest. A list that cannot be opened gives the same empty map as one without
        // digests.
        const QRegularExpressionMatch match = piece.match(QString::fromLatin1(line.trimmed()));
        if (match.hasMatch())
            digests.insert(setName + u'.' + match.captured(1), match.captured(2).toLatin1());
    }
    return digests;
}

bool holdsOwnSetFiles(const QString& folder, const QString& setName, const QString& listName)
{
    if (!FolderStaging::isOwnFolder(folder))
        return false;
    const QRegularExpression setFile = setFileNames(setName);
    for (const QString& name : NativeName::namesIn(folder)) {
        // One foreign name is enough to refuse the folder; one that has the mark and is otherwise
        // empty passes.
        if (name != listName && !setFile.match(name).hasMatch() && !FolderStaging::isLeftover(folder, name))
            return false;
    }
    return true;
}

QRegularExpression setFileNames(const QString& setName)
{
    // Escaping keeps a dot or a plus in the set name literal. For CARD the pattern takes CARD.LST
    // and CARD.012, but not CARD.0123 or card.lst.
    return QRegularExpression(u'^' + QRegularExpression::escape(setName) + QStringLiteral("\\.(LST|[0-9]{3})$"));
}

QString withoutSep(const QString& path)
{
    QString result = path;
    // The length test keeps the root: "/media/disk//" becomes "/media/disk", while "/" stays as it
    // is.
    while (result.size() > 1 && (result.endsWith(QLatin1Char('/')) || result.endsWith(QLatin1Char('\\'))))
        result.chop(1);
    return result;
}

bool runStep(const Step& step, const QString& archiverText)
{
    for (;;) {
        // Every retry runs the whole step again, so a step has to cope with what its failed try
        // left behind.
        const std::optional<VbError> error = step();
        if (!error)
            return true;
        QStringList lines;
        lines << (error->number() == kDeviceNotReady
                      ? QStringLiteral("ディスクがセットされていません！")
                      : QStringLiteral("エラー番号 %1が発生しました。").arg(error->number()));
        lines << error->description();
        if (!archiverText.isEmpty())
            lines << archiverText;
        lines << QStringLiteral(" 継続しますか？");
        QApplication::beep();
        if (MessageService::show(lines.join(Conventions::CrLf), QStringLiteral("オープンエラー"), MessageIcon::Critical,
                                 MessageButtons::OkCancel) != MessageAnswer::Ok)
            return false;
    }
}

bool fileStep(const std::function<bool()>& step)
{
    return runStep([&] { return accessError(step()); });
}

QStringList filesIn(const QString& folder)
{
    using Kind = dao::FolderScan::Kind;
    QStringList names;
    const dao::FolderScan scan(folder, dao::FolderScan::Headers::Skip);
    for (const dao::FolderScan::Entry& entry : scan.entries()) {
        // The scan classes databases, journals and locks apart from plain files, so asking for
        // File alone would drop them from the list.
        if (entry.kind == Kind::File || entry.kind == Kind::Database || entry.kind == Kind::Journal || entry.kind == Kind::Lock)
            names << entry.name;
    }
    return names;
}

bool copyStep(const QString& source, const QString& target)
{
    return runStep([&]() -> std::optional<VbError> {
        // Tested inside the step, so a retry looks again, for example after the user has put the
        // disk in.
        if (!MduMain::IsFile(source))
            return VbError::about(VbError::FileNotFound, source);
        return accessError(MduMain::CopyFileSafe(source, target));
    });
}

qint64 FileSystem::freeSpace(const QString& path)
{
    struct statvfs volume {};
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4,096,000. Both are widened before the multiplication.
    return ::statvfs(NativeName::encode(path).constData(), &volume) == 0 ? qint64(volume.f_bavail) * qint64(volume.f_frsize) : -1;
}

bool FileSystem::move(const QString& from, const QString& to)
{
    // By the names' bytes; onto another disk as a copy.
    const QByteArray source = NativeName::encode(from);
    // RENAME_NOREPLACE makes an existing target a failure instead of overwriting it.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, NativeName::encode(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    struct stat status {};
    // errno is tested first, because a failing lstat would overwrite it. For a folder lstat
    // succeeds, and the caller still finds EXDEV.
    if (errno != EXDEV || (::lstat(source.constData(), &status) == 0 && S_ISDIR(status.st_mode)))
        return false;   // a folder moves within its volume only
    if (const int error = FolderStaging::copyFile(from, to); error != 0) {
        errno = error;
        return false;
    }
    // The source is removed only after copyFile has reported no error.
    return ::unlink(source.constData()) == 0;
}

bool FileSystem::replace(const QString& from, const QString& to)
{
    // Has no copy to fall back on, so it fails between volumes. A folder can take the place of an
    // empty folder only.
    return ::rename(NativeName::encode(from).constData(), NativeName::encode(to).constData()) == 0;
}

bool FileSystem::isVolumeRoot(const QString& folder)
{
    struct stat self {}, parent {};
    // A mount point lies on another device than its parent; the system's root is its own parent,
    // so the inodes are equal. If either path cannot be read, the answer is false.
    return ::lstat(NativeName::encode(folder).constData(), &self) == 0
        && ::lstat(NativeName::encode(folder + QStringLiteral("/..")).constData(), &parent) == 0
        && (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

FileSystem& FileSystem::current()
{
    return *installed();
}

// Keeps the earlier pointer before the body replaces it, so nested overrides must end in reverse
// order. The given file system is not owned and must outlive this object.
FileSystem::Override::Override(FileSystem& fileSystem) : m_previous(installed())
{
    installed() = &fileSystem;
}

FileSystem::Override::~Override()
{
    installed() = m_previous;
}

} // namespace BackupSet
