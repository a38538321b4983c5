#include "shell/MduMainRestore.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/LzhArchive.h"
#include "platform/MessageService.h"
#include "shell/BackupSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace MduMain {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNotFirstDisk = QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！");

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

void fail(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Critical);
}

// The disk count of line 4 of the list file; 0 when the file has no such line.
int diskCount(const QString& listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QStringList lines = Cp932::decode(file.readAll()).split(kCrLf);
    if (lines.size() < 4)
        return 0;
    const qsizetype equals = lines[3].indexOf(QLatin1Char('='));
    if (equals < 0)
        return 0;
    bool ok = false;
    const double value = lines[3].mid(equals + 1).trimmed().toDouble(&ok);
    return ok ? int(std::lround(value)) : 0;
}

// Deletes the files lying directly in folder, then moves the extracted tree into it.
bool replaceFiles(const QString& extracted, const QString& folder)
{
    DeleteFile(AddPathSep(folder) + QStringLiteral("*"));
    QDirIterator it(extracted, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir from(extracted);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = AddPathSep(folder) + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!BackupSet::copyStep(file, target))
            return false;
    }
    return true;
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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    for (int k = 0;; ++k) {
        QFile piece(base + QStringLiteral(".%1").arg(k, 3, 10, QLatin1Char('0')));
        if (!piece.open(QIODevice::ReadOnly))
            break;
        while (!piece.atEnd()) {
            const QByteArray block = piece.read(1 << 16);
            if (block.isEmpty() || out.write(block) != block.size())
                return -1;
        }
    }
    return out.commit() ? 0 : -1;
}

bool RestoreBackup(const QString& source, const QString& destination, const QString& setName)
{
    const QString listPath = AppPaths::findFile(BackupSet::withoutSep(source), setName + QStringLiteral(".LST"));
    if (!IsFile(listPath)) {
        warn(listPath + kNotFirstDisk);
        return false;
    }
    const int count = diskCount(listPath);
    if (count < 1) {
        warn(source + kCrLf + kNotFirstDisk);
        return false;
    }
    if (!IsFolder(destination) && !QDir().mkpath(destination)) {
        fail(QStringLiteral("復元に失敗しました。"));
        return false;
    }
    if (!BackupSet::runStep([]() -> std::optional<VbError> {
            if (!BackupSet::prepareWorkFolder())
                return VbError(VbError::PathNotFound);
            return std::nullopt;
        }))
        return false;
    const QString work = AddPathSep(BackupSet::workFolder());
    QDir extracted(work + QStringLiteral("Extract"));
    extracted.removeRecursively();

    const QDir from(source);
    for (const QFileInfo& file : from.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!BackupSet::copyStep(file.filePath(), work + file.fileName()))
            return false;
    }
    for (int n = 1; n <= count; ++n) {
        if (n > 1) {
            const QString text = source + QStringLiteral("に %1枚目のディスクをセットして[OK]をクリックして下さい。").arg(n);
            if (MessageService::show(text, AppPaths::programName(), MessageIcon::Information,
                                     MessageButtons::OkCancel) != MessageAnswer::Ok) {
                fail(QStringLiteral("復元に失敗しました。"));
                return false;
            }
        }
        const QString piece = BackupSet::pieceName(setName, n - 1);
        if (!BackupSet::copyStep(AppPaths::findFile(from.path(), piece), work + piece))
            return false;
    }

    // The set is joined and extracted inside the work folder; the destination is touched only after.
    const QString archivePath = work + setName + QStringLiteral(".lzh");
    if (JoinFiles(archivePath, work + BackupSet::pieceName(setName, 0)) != 0) {
        fail(QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
        return false;
    }
    const bool whole = QDir().mkpath(extracted.path()) && LzhArchive(archivePath).extractAll(extracted.path());
    if (!whole) {
        extracted.removeRecursively();
        fail(QStringLiteral("復元に失敗しました。"));
        return false;
    }
    const bool replaced = replaceFiles(extracted.path(), destination)
                       && BackupSet::copyStep(archivePath, AddPathSep(destination) + setName + QStringLiteral(".lzh"));
    extracted.removeRecursively();
    return replaced;
}

} // namespace MduMain
