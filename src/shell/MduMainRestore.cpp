#include "shell/MduMainRestore.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/Cp932.h"
#include "platform/FolderHold.h"
#include "platform/FolderLock.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderRecovery.h"
#include "platform/database/FolderScan.h"
#include "platform/database/FolderSnapshot.h"
#include "platform/lzh/LzhArchive.h"
#include "screens/MduFileOperation.h"
#include "platform/MessageService.h"
#include "shell/BackupSet.h"
#include "shell/StagedSet.h"
#include "shell/MduMainBackup.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <optional>
#include <sys/stat.h>

namespace MduMain {

namespace {

const QString kRestoreFailed = QStringLiteral("復元に失敗しました。");
const QString kNotFirstDisk = QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！");

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

void fail(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Critical);
}

// Why an entry at the path that is no folder takes no restored folder ("…ため、"); empty when
// nothing lies there.
QString notAFolder(const QString& path)
{
    struct stat status {};
    if (::lstat(NativeName::encode(BackupSet::withoutSep(path)).constData(), &status) != 0)
        return QString();
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("はﾌｫﾙﾀﾞではないもの（またはないもの）を指すﾘﾝｸのため、");
    return S_ISDIR(status.st_mode) ? QString() : QStringLiteral("はﾌｫﾙﾀﾞではなくﾌｧｲﾙのため、");
}

// The disk count of line 4 of the list file; 0 when the file has no such line.
int diskCount(const QString& listPath)
{
    QFile file;
    if (!CardFile::open(file, listPath, QIODevice::ReadOnly))
        return 0;
    const QStringList lines = Cp932::decode(file.readAll()).split(Conventions::CrLf);
    if (lines.size() < 4)
        return 0;
    const qsizetype equals = lines[3].indexOf(QLatin1Char('='));
    if (equals < 0)
        return 0;
    bool ok = false;
    const double value = lines[3].mid(equals + 1).trimmed().toDouble(&ok);
    return ok ? int(std::lround(value)) : 0;
}

// Bytes the set needs where it is extracted and where it is put: its files as their headers
// declare them, its archive, and room to spare for the file system's own blocks.
constexpr qint64 kFreeSpaceMargin = 16 * 1024 * 1024;

qint64 megabytes(qint64 bytes)
{
    return (bytes + 999999) / 1000000;
}

// Whether the folder's volume has room for bytes; says so when it has not. An unmeasurable one passes.
bool roomFor(qint64 bytes, const QString& folder)
{
    const qint64 free = DiskFreeSpace(folder);
    if (free >= 0 && free < bytes) {
        fail(QStringLiteral("復元先のディスクの空き容量が不足しています。") + Conventions::CrLf
             + QStringLiteral("必要な空き容量：約%1MB　空き容量：約%2MB").arg(megabytes(bytes)).arg(megabytes(free))
             + Conventions::CrLf + QDir::toNativeSeparators(folder));
        return false;
    }
    return true;
}

// Moves what `from` holds into the folder `into`: each entry in one step, a folder that cannot go
// whole (onto another disk) by its entries; false with errno saying why, when known.
bool moveEntries(const QString& from, const QString& into)
{
    const dao::FolderScan scan(from, dao::FolderScan::Headers::Skip);
    for (const dao::FolderScan::Entry& entry : scan.entries()) {
        const QString source = from + u'/' + entry.name, target = into + u'/' + entry.name;
        FolderStaging::clearMark(target);
        errno = 0;
        if (BackupSet::FileSystem::current().move(source, target))
            continue;
        if (entry.kind != dao::FolderScan::Kind::Folder || errno != EXDEV
            || ::mkdir(NativeName::encode(target).constData(), 0777) != 0 || !moveEntries(source, target))
            return false;
    }
    return true;
}

// Bytes of the files in the folder's sub-folders, which a restore keeps unless the set brings them.
qint64 subFolderBytes(const QString& folder)
{
    qint64 bytes = 0;
    bool below = false;   // the folder's own files are replaced
    dao::FolderScan::walk(folder, dao::FolderScan::Headers::Skip, [&](const dao::FolderScan& scan) {
        for (const dao::FolderScan::Entry& entry : below ? scan.entries() : QList<dao::FolderScan::Entry>()) {
            struct stat status {};
            if (::lstat(NativeName::encode(scan.path(entry.name)).constData(), &status) == 0 && S_ISREG(status.st_mode))
                bytes += status.st_size;
        }
        below = true;
        return true;
    });
    return bytes;
}

// Puts an extracted set into a folder in place of the folder's own files (those lying directly in
// it) and of the files the set brings; what else its sub-folders hold stays. The restored folder is
// built whole beside it (the set's files, the archive, then the sub-folders' other entries copied)
// and goes live in one step, with the restore's lock file. `replaces`: the folder was there when the
// restore began (else it is made new). ShOk; ShBusy or ShFailed with the folder as it was, and `why`
// the start of the refusal that says why, when known.
std::int32_t putInPlace(const QString& extracted, const QString& archivePath, const QString& folder, bool replaces,
                        QString& why)
{
    using namespace MduFileOperation;
    FolderStaging::removeSiblings(folder);
    FolderStaging staging(folder, replaces);
    const auto failed = [&](int error) {
        why = FolderStaging::whyFailed(error, folder);
        return ShFailed;
    };
    if (!staging.isValid()) {
        why = staging.whyFailed();
        return ShFailed;
    }
    const QDir restored(staging.path());
    if (!moveEntries(extracted, staging.path()))
        return failed(errno);   // a step that fails without saying why names no cause
    errno = 0;
    if (!BackupSet::FileSystem::current().move(archivePath, restored.filePath(QFileInfo(archivePath).fileName())))
        return failed(errno);
    if (const std::int32_t copied = replaces ? CopyEntriesInto(folder, staging.path(), false, &why) : ShOk; copied != ShOk)
        return copied;
    if (!staging.commit({FolderLock::FileName})) {
        why = staging.whyFailed();
        return ShFailed;
    }
    return ShOk;
}

} // namespace

int JoinFiles(const QString& target, const QString& firstPiece)
{
    if (target.endsWith(QLatin1Char('/')) || target.endsWith(QLatin1Char('\\')))
        return -1;
    DeleteFile(target);
    if (!IsFile(firstPiece))
        return -2;
    const QString fileName = GetFileNamePart(QDir::fromNativeSeparators(firstPiece));
    const QString base = GetFolderPart(QDir::fromNativeSeparators(firstPiece))
                       + fileName.left(fileName.indexOf(QLatin1Char('.')));
    SavedFile out(target);
    if (!out.open())
        return -1;
    for (int k = 0;; ++k) {
        QFile piece;
        if (!CardFile::open(piece, base + QStringLiteral(".%1").arg(k, 3, 10, QLatin1Char('0')), QIODevice::ReadOnly))
            break;
        while (!piece.atEnd()) {
            const QByteArray block = piece.read(1 << 16);
            if (block.isEmpty() || out.file().write(block) != block.size())
                return -1;
        }
    }
    return out.commit() ? 0 : -1;
}

bool RestoreBackup(const QString& source, const QString& destination, const QString& setName)
{
    // A folder reached through a link is restored where it lies, and held from here to the step that
    // puts the restored folder in its place.
    const bool exists = FolderStaging::isFolder(destination);
    if (const QString notFolder = notAFolder(destination); !exists && !notFolder.isEmpty()) {
        warn(destination + Conventions::CrLf + notFolder + QStringLiteral("復元できません。"));
        return false;
    }
    const QString folder = exists ? NativeName::realPath(destination) : destination;
    std::optional<FolderHold> hold;
    if (exists && !hold.emplace(folder).isHeld()) {
        warn(destination + Conventions::CrLf + hold->whyNotHeld() + QStringLiteral("復元できません。"));
        return false;
    }
    // The source is only read: a set a killed backup left ready there is read where it lies.
    const QString listPath = StagedSet::readPath(source, setName, setName + QStringLiteral(".LST"));
    if (!IsFile(listPath)) {
        warn(listPath + kNotFirstDisk);
        return false;
    }
    const int count = diskCount(listPath);
    if (count < 1) {
        warn(source + Conventions::CrLf + kNotFirstDisk);
        return false;
    }
    const QString parent = QFileInfo(QDir::cleanPath(QFileInfo(destination).absoluteFilePath())).path();
    if (!FolderStaging::makeFolders(parent)) {   // the restored folder is built beside the destination
        fail(kRestoreFailed);
        return false;
    }
    if (!BackupSet::runStep([]() -> std::optional<VbError> {
            if (!BackupSet::prepareWorkFolder())
                return VbError::about(VbError::PathNotFound, BackupSet::workFolder());
            return std::nullopt;
        }))
        return false;
    const QString work = AddPathSep(BackupSet::workFolder());
    const QString extracted = work + QStringLiteral("Extract");
    FolderStaging::removeUnheld(extracted);

    const QDir from(source);
    for (const QString& name : BackupSet::filesIn(from.path())) {
        if (!BackupSet::copyStep(from.filePath(name), work + name))
            return false;
    }
    // Each piece is the file its list names by digest, wherever it lies on its disk.
    const QMap<QString, QByteArray> digests = BackupSet::listedDigests(listPath, setName);
    for (int n = 1; n <= count; ++n) {
        const QString piece = BackupSet::pieceName(setName, n - 1);
        QString path;
        while (path.isEmpty()) {
            if (n > 1) {
                const QString text = source + QStringLiteral("に %1枚目のディスクをセットして[OK]をクリックして下さい。").arg(n);
                if (MessageService::show(text, AppPaths::programName(), MessageIcon::Information,
                                         MessageButtons::OkCancel) != MessageAnswer::Ok) {
                    fail(kRestoreFailed);
                    return false;
                }
            }
            path = StagedSet::readPath(source, setName, piece, digests);
            if (path.isEmpty()) {
                warn(source + QStringLiteral("のディスクには、このバックアップの%1枚目（%2）がないか、壊れています。").arg(n).arg(piece));
                if (n == 1) {   // its own list names another
                    fail(kRestoreFailed);
                    return false;
                }
            }
        }
        if (!BackupSet::copyStep(path, work + piece))
            return false;
    }

    // The set is joined and extracted inside the work folder; the destination is touched only after.
    const QString archivePath = work + setName + QStringLiteral(".lzh");
    if (JoinFiles(archivePath, work + BackupSet::pieceName(setName, 0)) != 0) {
        fail(QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
        return false;
    }
    LzhArchive archive(archivePath);
    QList<LzhEntry> entries;
    if (!archive.list(&entries)) {
        fail(kRestoreFailed);
        return false;
    }
    qint64 bytes = FileLength(archivePath) + kFreeSpaceMargin;
    for (const LzhEntry& entry : std::as_const(entries))
        bytes += entry.size;
    if (!roomFor(bytes, work) || !roomFor(bytes + subFolderBytes(folder), parent))
        return false;
    const bool whole = FolderStaging::makeFolders(extracted) && archive.extractAll(extracted);
    if (!whole) {
        FolderStaging::removeUnheld(extracted);
        fail(kRestoreFailed);
        return false;
    }
    try {
        dao::recoverFolder(extracted, true);   // a set written by an older version may hold journals
    } catch (const dao::DaoError& refusal) {
        FolderStaging::removeUnheld(extracted);
        ShowErrMsg(refusal);
        return false;
    }
    std::int32_t placed = MduFileOperation::ShFailed;
    QString why;
    try {
        placed = putInPlace(extracted, archivePath, folder, hold.has_value(), why);
    } catch (const dao::DaoError& refusal) {   // the destination holds an entry that is not what its name needs
        FolderStaging::removeUnheld(extracted);
        ShowErrMsg(refusal);
        return false;
    }
    FolderStaging::removeUnheld(extracted);
    if (placed == MduFileOperation::ShBusy)
        fail(dao::FolderSnapshot::BusyText + QStringLiteral("復元できませんでした。") + Conventions::CrLf
             + QStringLiteral("しばらくしてから、もう一度実行してください。"));
    else if (placed != MduFileOperation::ShOk)
        fail(why + kRestoreFailed);
    return placed == MduFileOperation::ShOk;
}

} // namespace MduMain
