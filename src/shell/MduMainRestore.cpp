#include "shell/MduMainRestore.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/Cp932.h"
#include "platform/FolderLock.h"
#include "platform/database/FolderRecovery.h"
#include "platform/lzh/LzhArchive.h"
#include "platform/MessageService.h"
#include "shell/BackupSet.h"
#include "shell/MduMainBackup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>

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

// The disk count of line 4 of the list file; 0 when the file has no such line.
int diskCount(const QString& listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly))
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

// Whether each folder's volume has room for bytes; says which has not. An unmeasurable one passes.
bool roomFor(qint64 bytes, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const qint64 free = DiskFreeSpace(folder);
        if (free >= 0 && free < bytes) {
            fail(QStringLiteral("復元先のディスクの空き容量が不足しています。") + Conventions::CrLf
                 + QStringLiteral("必要な空き容量：約%1MB　空き容量：約%2MB").arg(megabytes(bytes)).arg(megabytes(free))
                 + Conventions::CrLf + QDir::toNativeSeparators(folder));
            return false;
        }
    }
    return true;
}

// Puts an extracted set into a folder in place of the folder's own files (those lying directly
// in it) and of the files the set brings; its other sub-folders stay. The new files are first
// moved into a hidden folder inside it, then the old ones aside into another; only when every
// new file stands in place do the old ones go. A failed move puts everything back.
class Placement {
public:
    explicit Placement(const QString& folder)
        : m_folder(AddPathSep(folder)), m_staged(m_folder + QStringLiteral(".restore-XXXXXX")),
          m_replaced(m_folder + QStringLiteral(".replaced-XXXXXX"))
    {
    }

    bool put(const QString& extracted, const QString& archivePath)
    {
        if (!m_staged.isValid() || !m_replaced.isValid())
            return false;
        QStringList incoming = relativePaths(extracted, QDir::Files);
        for (const QString& file : std::as_const(incoming)) {
            if (!move(AddPathSep(extracted) + file, m_staged.filePath(file)))
                return false;
        }
        const QString archiveName = QFileInfo(archivePath).fileName();
        if (!move(archivePath, m_staged.filePath(archiveName)))
            return false;
        incoming << archiveName;

        QStringList outgoing = relativePaths(m_folder, QDir::Files, QDirIterator::NoIteratorFlags);
        outgoing.removeAll(FolderLock::FileName);   // the window that holds the folder keeps it
        for (const QString& file : std::as_const(incoming)) {
            const QFileInfo old(m_folder + file);
            if ((old.isFile() || old.isSymLink()) && !outgoing.contains(file))
                outgoing << file;
        }
        for (const QString& file : std::as_const(outgoing)) {
            if (!move(m_folder + file, m_replaced.filePath(file)))
                return rollBack();
            m_aside << file;
        }
        for (const QString& file : std::as_const(incoming)) {
            if (!makeFolders(QFileInfo(file).path()) || !move(m_staged.filePath(file), m_folder + file))
                return rollBack();
            m_placed << file;
        }
        for (const QString& folder : relativePaths(extracted, QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!makeFolders(folder))
                return rollBack();
        }
        return true;
    }

private:
    static QStringList relativePaths(const QString& root, QDir::Filters kind,
                                     QDirIterator::IteratorFlags flags = QDirIterator::Subdirectories)
    {
        QStringList paths;
        const QDir from(root);
        QDirIterator it(root, kind | QDir::Hidden | QDir::System, flags);
        while (it.hasNext())
            paths << from.relativeFilePath(it.next());
        return paths;
    }

    // Moves a file, creating the folders of its new path.
    static bool move(const QString& from, const QString& to)
    {
        return QDir().mkpath(QFileInfo(to).path()) && BackupSet::FileSystem::current().move(from, to);
    }

    // Creates the folder's missing parts inside the destination, noting each for a roll-back.
    bool makeFolders(const QString& relative)
    {
        QString path = m_folder;
        for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
            if (part == u".")
                continue;
            path += part + u'/';
            if (QFileInfo(path).isDir())
                continue;
            if (!QDir().mkdir(path))
                return false;
            m_created << path;
        }
        return true;
    }

    // Takes the new files out again and brings the old ones back; false, for the caller.
    bool rollBack()
    {
        for (const QString& file : std::as_const(m_placed))
            QFile::remove(m_folder + file);
        for (auto it = m_created.crbegin(); it != m_created.crend(); ++it)
            QDir().rmdir(*it);
        bool whole = true;
        for (const QString& file : std::as_const(m_aside))
            whole = BackupSet::FileSystem::current().move(m_replaced.filePath(file), m_folder + file) && whole;
        m_replaced.setAutoRemove(whole); // what could not go back is kept
        return false;
    }

    QString m_folder;
    QTemporaryDir m_staged;
    QTemporaryDir m_replaced;
    QStringList m_aside, m_placed, m_created;
};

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
    if (FolderLock::othersHold(destination)) {
        warn(destination + Conventions::CrLf + FolderLock::HeldElsewhereText + QStringLiteral("復元できません。"));
        return false;
    }
    const QString listPath = AppPaths::findFile(BackupSet::withoutSep(source), setName + QStringLiteral(".LST"));
    if (!IsFile(listPath)) {
        warn(listPath + kNotFirstDisk);
        return false;
    }
    const int count = diskCount(listPath);
    if (count < 1) {
        warn(source + Conventions::CrLf + kNotFirstDisk);
        return false;
    }
    if (!IsFolder(destination) && !QDir().mkpath(destination)) {
        fail(kRestoreFailed);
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
                fail(kRestoreFailed);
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
    LzhArchive archive(archivePath);
    QList<LzhEntry> entries;
    if (!archive.list(&entries)) {
        fail(kRestoreFailed);
        return false;
    }
    qint64 bytes = QFileInfo(archivePath).size() + kFreeSpaceMargin;
    for (const LzhEntry& entry : std::as_const(entries))
        bytes += entry.size;
    if (!roomFor(bytes, {work, destination}))
        return false;
    const bool whole = QDir().mkpath(extracted.path()) && archive.extractAll(extracted.path());
    if (!whole) {
        extracted.removeRecursively();
        fail(kRestoreFailed);
        return false;
    }
    try {
        dao::recoverFolder(extracted.path(), true);   // a set written by an older version may hold journals
    } catch (const dao::DaoError& refusal) {
        extracted.removeRecursively();
        ShowErrMsg(refusal);
        return false;
    }
    const bool placed = Placement(destination).put(extracted.path(), archivePath);
    extracted.removeRecursively();
    if (!placed)
        fail(kRestoreFailed);
    return placed;
}

} // namespace MduMain
