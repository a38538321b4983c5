#include "screens/MduFileOperation.h"

#include "platform/MessageService.h"
#include "platform/database/FolderCopy.h"
#include "platform/database/FolderRecovery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>

namespace MduFileOperation {

namespace {

constexpr auto AllEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The path as it will be once it exists: its nearest existing folder resolved, links included.
QString resolved(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString rest;
    while (!info.exists() && !info.isRoot()) {
        rest = QLatin1Char('/') + info.fileName() + rest;
        info.setFile(info.absolutePath());
    }
    return QDir::cleanPath(info.canonicalFilePath() + rest);
}

// Copies one entry: a link as a link, a folder as a new folder, a file over any file there (a
// database as last committed).
bool copyEntry(const QFileInfo& from, const QString& to)
{
    if (from.isSymLink()) {
        QFile::remove(to);
        return QFile::link(from.symLinkTarget(), to);
    }
    if (from.isDir())
        return QDir().mkpath(to);
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return dao::copyFolderFile(from.filePath(), to);
}

// Makes sure the user's home trash is there. QFile::moveToTrash falls back on it when the
// drive of the file has no trash of its own; without it, Qt 6.4 moves the file into "files"
// under the current folder instead of failing.
bool hasHomeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !dataHome.isEmpty() && QDir().mkpath(dataHome + QStringLiteral("/Trash"));
}

// The box of a failed operation, unless the caller asked for none.
std::int32_t reported(std::int32_t result, std::int32_t flags, const QString& title, const QString& text)
{
    if (result != ShOk && result != ShCancelled && !(flags & FofNoErrorUi))
        MessageService::show(text, title, MessageIcon::Critical);
    return result;
}

std::int32_t copyFolder(const QString& source, const QString& target, std::int32_t flags)
{
    const QFileInfo from(source);
    if (source.isEmpty() || !from.isDir())
        return ShNotFound;
    const QString copy = flags & FofMultiDestFiles ? target : QDir(target).filePath(from.fileName());
    const QString origin = from.canonicalFilePath();
    const QString destination = resolved(copy);
    if (target.isEmpty() || destination == origin || destination.startsWith(origin + QLatin1Char('/')))
        return ShBadTarget;

    // A database file travels as last committed, without its journals.
    dao::recoverFolder(source, true);
    QStringList entries;
    for (QDirIterator it(source, AllEntries, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo entry = it.nextFileInfo();
        if (dao::travelsWithFolder(entry))
            entries.append(QDir(source).relativeFilePath(entry.filePath()));
    }

    const bool created = !QFileInfo::exists(copy);
    QProgressDialog progress(QDir::toNativeSeparators(source), QStringLiteral("ｷｬﾝｾﾙ"), 0, int(entries.size()));
    progress.setWindowModality(Qt::ApplicationModal);
    std::int32_t result = QDir().mkpath(copy) ? ShOk : ShFailed;
    for (qsizetype i = 0; result == ShOk && i < entries.size(); ++i) {
        const QString to = QDir(copy).filePath(entries[i]);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !copyEntry(QFileInfo(QDir(source).filePath(entries[i])), to))
            result = ShFailed;
        progress.setValue(int(i + 1));
        if (progress.wasCanceled())
            result = ShCancelled;
    }
    if (result != ShOk && created)
        QDir(copy).removeRecursively();
    return result;
}

std::int32_t deleteFolder(const QString& path, std::int32_t flags)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return ShNotFound;
    const bool toTrash = flags & FofAllowUndo;
    if (!(flags & FofNoConfirmation)) {
        const QString question = QStringLiteral("「") + info.fileName()
                                 + (toTrash ? QStringLiteral("」をごみ箱に移動しますか？") : QStringLiteral("」を削除しますか？"));
        if (MessageService::show(question, QStringLiteral("フォルダの削除"), MessageIcon::Question, MessageButtons::YesNo)
            != MessageAnswer::Yes)
            return ShCancelled;
    }
    if (toTrash)
        return hasHomeTrash() && QFile::moveToTrash(path) ? ShOk : ShFailed;
    return QDir(path).removeRecursively() ? ShOk : ShFailed;
}

QString quoted(const QString& path)
{
    return QStringLiteral("「") + QFileInfo(path).fileName() + QStringLiteral("」");
}

} // namespace

std::int32_t ShCopyFolder(const QString& source, const QString& target, std::int32_t flags)
{
    std::int32_t result = ShOk;
    try {
        result = copyFolder(source, target, flags);
    } catch (const dao::DaoError& refusal) {   // the source folder is refused before anything is copied
        return reported(ShFailed, flags, QStringLiteral("フォルダのコピー"), refusal.description());
    }
    const QString text = result == ShNotFound    ? quoted(source) + QStringLiteral("が見つかりません。")
                         : result == ShBadTarget ? QStringLiteral("コピー先がコピー元のフォルダと同じか、その中にあります。")
                                                 : quoted(source) + QStringLiteral("をコピーできませんでした。");
    return reported(result, flags, QStringLiteral("フォルダのコピー"), text);
}

std::int32_t ShDeleteFolder(const QString& path, std::int32_t flags)
{
    const std::int32_t result = deleteFolder(path, flags);
    const QString text = result == ShNotFound       ? quoted(path) + QStringLiteral("が見つかりません。")
                         : (flags & FofAllowUndo) ? quoted(path) + QStringLiteral("をごみ箱に移動できませんでした。")
                                                  : quoted(path) + QStringLiteral("を削除できませんでした。");
    return reported(result, flags, QStringLiteral("フォルダの削除"), text);
}

} // namespace MduFileOperation
