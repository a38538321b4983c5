#include "shell/MduMainBackup.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/CardFile.h"
#include "platform/Cp932.h"
#include "platform/database/FolderRecovery.h"
#include "platform/database/FolderSnapshot.h"
#include "platform/lzh/LzhArchive.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/database/FolderScan.h"
#include "shell/BackupSet.h"
#include "shell/KeptPieces.h"
#include "shell/ProgramVersion.h"
#include "shell/StagedSet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <unistd.h>

namespace MduMain {

namespace {

constexpr qint64 kBlockBytes = 10000;

bool holdsFiles(const QString& folder, bool subFolders)
{
    bool holds = false;
    dao::FolderScan::walk(folder, dao::FolderScan::Headers::Skip, [&](const dao::FolderScan& scan) {
        holds = !BackupSet::filesIn(scan.folder()).isEmpty();
        return !holds && subFolders;
    });
    return holds;
}

QByteArray listFileText(int diskCount, const QString& setName, const QMap<QString, QByteArray>& digests)
{
    const ProgramVersion version = ProgramVersion::running();
    const QStringList lines{
        QStringLiteral("AppTitle = ") + AppPaths::programName(),
        QStringLiteral("AppVersion = %1.%2.%3").arg(version.Major).arg(version.Minor).arg(version.Revision),
        QStringLiteral("FileType = "),
        QStringLiteral("BackUpDiskCount = %1").arg(diskCount),
    };
    return Cp932::encode(lines.join(Conventions::CrLf) + Conventions::CrLf) + BackupSet::digestLines(setName, digests);
}

bool writeListFile(const QString& path, int diskCount, const QString& setName, const QMap<QString, QByteArray>& digests)
{
    return BackupSet::fileStep([&] {
        SavedFile file(path);
        return file.open() && file.file().write(listFileText(diskCount, setName, digests)) >= 0 && file.commit();
    });
}

// Waits until the destination has room for the piece; false when the user gives up.
bool awaitFreeSpace(const QString& destination, qint64 bytes)
{
    for (;;) {
        const qint64 free = DiskFreeSpace(destination);
        if (free < 0 || free >= bytes)
            return true;
        const QString text = destination + QStringLiteral("ドライブの空き容量が足りません。") + Conventions::CrLf
                           + QStringLiteral("別のディスクを挿入して[OK]ボタンをクリックして下さい。");
        if (MessageService::show(text, AppPaths::programName(), MessageIcon::Warning, MessageButtons::OkCancel)
            != MessageAnswer::Ok)
            return false;
    }
}

// Asks for disk n; false (after saying the set is incomplete) when the user cancels.
bool askForDisk(const QString& destination, int n)
{
    const QString text = destination + QStringLiteral("に %1枚目のディスクをセットして[OK]をクリックして下さい。").arg(n);
    if (MessageService::show(text, AppPaths::programName(), MessageIcon::Information, MessageButtons::OkCancel)
        == MessageAnswer::Ok)
        return true;
    MessageService::show(QStringLiteral("バックアップファイルは正しく作成されませんでした。"), AppPaths::programName(),
                         MessageIcon::None);
    return false;
}

// Asks for disk n until the destination holds a disk `fits` takes (by the number of the run's disk it
// is, 0 for none); another one is named. False when the user cancels.
bool askForDiskUntil(const QString& destination, int n, const StagedSet& staged, const std::function<bool(int)>& fits)
{
    for (;;) {
        if (!askForDisk(destination, n))
            return false;
        const int found = staged.heldDisk();
        if (fits(found))
            return true;
        MessageService::show(found != 0 ? StagedSet::heldText(destination, found) + Conventions::CrLf
                                              + QStringLiteral("%1枚目のディスクをセットして下さい。").arg(n)
                                        : QStringLiteral("「%1」のディスクは、このバックアップの%2枚目のディスクではありません。")
                                              .arg(QDir::toNativeSeparators(destination))
                                              .arg(n),
                             AppPaths::programName(), MessageIcon::Warning);
    }
}

// Removes the files of a set lying in the folder, so that the archive never holds a set: the list,
// the pieces and the archive a restore leaves, by the exact names a set's files have; a file of the
// user's that only begins so stays.
void removeSetFiles(const QString& folder, const QString& setName)
{
    const QRegularExpression setFile(u'^' + QRegularExpression::escape(setName) + QStringLiteral("\\.(LST|lzh|[0-9]{3})$"));
    const dao::FolderScan scan(folder, dao::FolderScan::Headers::Skip);
    for (const QString& name : scan.names(dao::FolderScan::Kind::File)) {
        if (setFile.match(name).hasMatch())
            ::unlink(NativeName::encode(scan.path(name)).constData());
    }
}

// Runs a step of the staged set until it succeeds; a refusal that says why ends the backup with its
// box, another failure gets the box that lets the user retry.
bool stagedStep(const StagedSet& staged, const std::function<bool()>& step)
{
    bool refused = false;
    const bool done = BackupSet::fileStep([&] { return step() || (refused = !staged.refusal().isEmpty()); });
    if (refused)
        MessageService::show(staged.refusal(), AppPaths::programName(), MessageIcon::Warning);
    return done && !refused;
}

} // namespace

qint64 DiskFreeSpace(const QString& path)
{
    return BackupSet::FileSystem::current().freeSpace(path);
}

int SplitFile(const QString& archive, const QString& folder, qint64 pieceBytes)
{
    if (!IsFile(archive))
        return -1;
    if (!IsFolder(folder))
        return -2;
    if (pieceBytes <= 0)
        return -3;
    QFile in;
    if (!CardFile::open(in, archive, QIODevice::ReadOnly))
        return -1;
    if (in.size() < pieceBytes)
        return -4;
    const QString fileName = GetFileNamePart(QDir::fromNativeSeparators(archive));
    const QString base = AddPathSep(folder) + fileName.left(fileName.indexOf(QLatin1Char('.')));
    QByteArray block;
    for (int k = 0; !in.atEnd(); ++k) {
        const QString piecePath = base + QStringLiteral(".%1").arg(k, 3, 10, QLatin1Char('0'));
        DeleteFile(piecePath);
        SavedFile out(piecePath);
        if (!out.open())
            return -2;
        for (qint64 left = pieceBytes; left > 0 && !in.atEnd(); left -= block.size()) {
            block = in.read(std::min(left, kBlockBytes));
            if (block.isEmpty() || out.file().write(block) != block.size())
                return -2;
        }
        if (!out.commit())
            return -2;
    }
    return 0;
}

bool MakeBackup(const QString& source, const QString& destination, const QString& setName, double pieceMB,
                bool bSubDir)
{
    if (source.isEmpty())
        return false;
    // The folder by its real path, resolved once: a storage folder reached through a link is ordinary.
    const QString real = NativeName::realPath(source);
    const QString from = AddPathSep(real.isEmpty() ? source : real);
    // A folder of cards holds no file of its own: it goes with its sub-folders.
    if (!holdsFiles(from, false) && !(bSubDir && holdsFiles(from, true)))
        return false;
    try {
        dao::recoverFolder(from, bSubDir);   // the set holds what was committed, and no journal
    } catch (const dao::DaoError& refusal) {
        ShowErrMsg(refusal);
        return false;
    }
    removeSetFiles(from, setName);
    if (!BackupSet::runStep([]() -> std::optional<VbError> {
            if (!BackupSet::prepareWorkFolder())
                return VbError::about(VbError::PathNotFound, BackupSet::workFolder());
            return std::nullopt;
        }))
        return false;

    const QString work = AddPathSep(BackupSet::workFolder());
    const QString archivePath = work + setName + QStringLiteral(".lzh");
    LzhArchive archive(archivePath);
    if (!archive.update(from, bSubDir)) {
        MessageService::show(archive.isBusy() ? dao::FolderSnapshot::BusyText
                                                    + QStringLiteral("バックアップできませんでした。") + Conventions::CrLf
                                                    + QStringLiteral("しばらくしてから、もう一度実行してください。")
                                              : QStringLiteral("バックアップに失敗しました。"),
                             AppPaths::programName(), MessageIcon::Critical);
        return false;
    }

    const qint64 length = FileLength(archivePath);
    const qint64 pieceBytes = pieceMB > 0 ? std::llround(pieceMB * 1000000.0) : 0;
    const bool split = pieceBytes > 0 && length >= pieceBytes;
    if (split) {
        if (!BackupSet::fileStep([&] { return SplitFile(archivePath, work, pieceBytes) == 0; }))
            return false;
    } else if (!BackupSet::copyStep(archivePath, work + BackupSet::pieceName(setName, 0))) {
        return false;
    }
    const int pieceCount = split ? int((length - 1) / pieceBytes + 1) : 1;
    QMap<QString, QByteArray> digests;   // the list names each piece by its bytes
    for (int k = 0; k < pieceCount; ++k) {
        const QString piece = BackupSet::pieceName(setName, k);
        if (!BackupSet::fileStep([&] { return !(digests[piece] = KeptPieces::digestOf(work + piece)).isEmpty(); }))
            return false;
    }

    // The set goes live whole over the one before (StagedSet).
    const QString target = BackupSet::withoutSep(destination);
    StagedSet staged(target, setName);
    staged.piecesAre(digests);
    if (!stagedStep(staged, [&] { return staged.open(); }))
        return false;
    for (int n = 1; n <= pieceCount; ++n) {
        if (n > 1) {
            const int held = staged.currentDisk();
            // A new disk, or the one written last, which takes the next piece too.
            if (!stagedStep(staged, [&] { return staged.suspend(); })
                || !askForDiskUntil(target, n, staged, [held](int found) { return found == 0 || found == held; })
                || !stagedStep(staged, [&] { return staged.resume(n); }))
                return false;
        }
        const QString piece = BackupSet::pieceName(setName, n - 1);
        if (!awaitFreeSpace(target, FileLength(work + piece)))
            return false;
        if (n == 1 && !writeListFile(staged.path(setName + QStringLiteral(".LST")), pieceCount, setName, digests))
            return false;
        if (!BackupSet::copyStep(work + piece, staged.path(piece)))
            return false;
        staged.written(piece);
    }
    if (!stagedStep(staged, [&] { return staged.commit(); }))
        return false;
    // The first disk, when taken out, gets its files last, once every other piece is in place.
    for (const int n : staged.disksAway()) {
        if (!askForDiskUntil(target, n, staged, [n](int found) { return found == n; }))
            return false;
        if (!stagedStep(staged, [&] { return staged.commitDisk(n); }))
            return false;
    }
    return true;
}

} // namespace MduMain
