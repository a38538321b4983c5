#include "screens/MduFileOperation.h"

#include "platform/Conventions.h"
#include "platform/DesktopTrash.h"
#include "platform/FolderHold.h"
#include "platform/FolderLock.h"
#include "platform/FolderStaging.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/database/Dao.h"
#include "platform/database/FolderRecovery.h"
#include "platform/database/FolderScan.h"
#include "platform/database/FolderSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace MduFileOperation {

namespace {

// The path as it will be once it exists: its nearest existing folder resolved, links included, by
// the bytes of its names.
QString resolved(const QString& path)
{
    QString at = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path));
    QString rest;
    while (NativeName::realPath(at).isEmpty() && at != QLatin1String("/")) {
        rest = u'/' + QFileInfo(at).fileName() + rest;
        at = QFileInfo(at).path();
    }
    return QDir::cleanPath(NativeName::realPath(at) + rest);
}

// The box of a failed operation, unless the caller asked for none.
std::int32_t reported(std::int32_t result, std::int32_t flags, const QString& title, const QString& text)
{
    if (result != ShOk && result != ShCancelled && !(flags & FofNoErrorUi))
        MessageService::show(text, title, result == ShInUse ? MessageIcon::Warning : MessageIcon::Critical);
    return result;
}

// The entries of a folder to copy, by the folder they lie in (relative to the source; "." for the
// source itself), the folders in the order they are met, each as its scan classified it: links,
// files and folders travel; journals, locks, odd entries and leftovers of killed copies stay.
struct Entries {
    QStringList folders{QStringLiteral(".")};
    QHash<QString, QList<dao::FolderScan::Entry>> in;
    qsizetype count = 0;
};

Entries entriesOf(const QString& source)
{
    Entries entries;
    const QDir root(source);
    for (qsizetype i = 0; i < entries.folders.size(); ++i) {
        const dao::FolderScan scan(root.filePath(entries.folders[i]), dao::FolderScan::Headers::Skip);
        scan.requireSound();
        for (const dao::FolderScan::Entry& entry : scan.entries()) {
            if (!dao::FolderScan::travels(entry.kind))
                continue;
            if (entry.kind == dao::FolderScan::Kind::Folder)
                entries.folders << QDir::cleanPath(entries.folders[i] + u'/' + entry.name);
            else
                entries.in[entries.folders[i]] << entry;
            ++entries.count;
        }
    }
    return entries;
}

// Why a copy failed: the errno of a file written, or the start of a refusal (FolderSnapshot).
struct Failure {
    int error = 0;
    QString why;
};

// Makes a link of the same text as the link `path`.
bool copyLink(const QString& path, const QString& copy)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(NativeName::encode(path).constData(), text.data(), size_t(text.size()));
    return size > 0 && size < text.size() && ::symlink(text.left(size).constData(), NativeName::encode(copy).constData()) == 0;
}

// Copies the entries lying in one folder of `root` into the same folder of `into`: a link as a
// link, the databases as one committed state of them all. An entry already in `into` (one the
// source brought) is left as it is, unless one is a folder and the other not: that fails.
std::int32_t copyFiles(const QDir& root, const QDir& into, const QString& folder,
                       const QList<dao::FolderScan::Entry>& entries, QProgressDialog& progress, Failure& failure)
{
    const QDir source(QDir::cleanPath(root.filePath(folder)));
    const QDir target(QDir::cleanPath(into.filePath(folder)));
    // A sub-folder by its name's own bytes; its parent is there already.
    if (!FolderStaging::makeFolders(target.path())) {
        failure.error = errno;
        return ShFailed;
    }
    QSet<QString> taken;   // the entries `into` does not hold yet
    for (const dao::FolderScan::Entry& entry : entries) {
        FolderStaging::clearMark(target.filePath(entry.name));
        struct stat there {};
        if (::lstat(NativeName::encode(target.filePath(entry.name)).constData(), &there) != 0)
            taken.insert(entry.name);
        else if (S_ISDIR(there.st_mode))
            return ShFailed;   // a folder where the other side has a file
    }
    progress.setValue(progress.value() + int(entries.size() - taken.size()));
    if (taken.isEmpty())
        return progress.wasCanceled() ? ShCancelled : ShOk;
    // Only the databases the copy takes are read.
    dao::FolderSnapshot snapshot(dao::FolderScan(source.path()),
                                       [&](const QString& name) { return taken.contains(name); });
    if (!snapshot.isValid()) {
        failure.why = snapshot.whyFailed();
        return snapshot.isBusy() ? ShBusy : ShFailed;
    }
    for (const dao::FolderScan::Entry& entry : entries) {
        if (!taken.contains(entry.name))
            continue;
        const QString path = source.filePath(entry.name), copy = target.filePath(entry.name);
        if (entry.kind == dao::FolderScan::Kind::Link) {
            if (!copyLink(path, copy)) {
                failure.error = errno;
                return ShFailed;
            }
        } else if (const int error = snapshot.moveTo(path, copy); error != 0) {
            failure.error = error;
            return ShFailed;
        }
        progress.setValue(progress.value() + 1);
        if (progress.wasCanceled())
            return ShCancelled;
    }
    return ShOk;
}

// Copies every entry of the tree into `into`, as copyFiles does each folder's; a folder where the
// copy has a file fails.
std::int32_t copyTree(const QString& root, const Entries& entries, const QString& into, QProgressDialog& progress,
                      Failure& failure)
{
    std::int32_t result = ShOk;
    for (qsizetype i = 0; result == ShOk && i < entries.folders.size(); ++i) {
        const QString& folder = entries.folders[i];
        struct stat there {};
        const bool lies = ::lstat(NativeName::encode(QDir(into).filePath(folder)).constData(), &there) == 0;
        result = lies && !S_ISDIR(there.st_mode)
            ? ShFailed
            : copyFiles(QDir(root), QDir(into), folder, entries.in.value(folder), progress, failure);
        if (result == ShOk && i > 0)
            progress.setValue(progress.value() + 1);   // the folder itself
    }
    return result;
}

std::int32_t copyFolder(const QString& source, const QString& target, std::int32_t flags, QString& why)
{
    const QFileInfo from(source);
    if (source.isEmpty() || !FolderStaging::isFolder(source))
        return ShNotFound;
    // Both folders by their real paths, resolved once: a storage folder reached through a link is
    // ordinary, and the links among the card's own entries are what the scans find.
    const QString origin = NativeName::realPath(source);
    const QString copy = resolved(flags & FofMultiDestFiles ? target : QDir(target).filePath(from.fileName()));
    if (target.isEmpty() || copy == origin || copy.startsWith(origin + QLatin1Char('/')))
        return ShBadTarget;
    struct stat status {};
    const bool created = ::lstat(NativeName::encode(copy).constData(), &status) != 0;
    // The card replaced is held from here to the step that puts the copy in its place.
    std::optional<FolderHold> hold;
    if (!created && !hold.emplace(copy).isHeld()) {
        why = hold->whyNotHeld();
        return ShInUse;
    }

    FolderStaging::removeSiblings(copy);
    // A database file travels as last committed, without its journals; so do the target's own.
    dao::recoverFolder(origin, true);
    const Entries entries = entriesOf(origin);
    Entries own;
    if (!created) {
        dao::recoverFolder(copy, true);
        own = entriesOf(copy);
    }
    // The new state is built whole beside the target, the source's entries first, then those of
    // the target's own that the source does not replace, and goes live in one step.
    if (!FolderStaging::makeFolders(QFileInfo(copy).path())) {
        why = FolderStaging::whyFailed(errno, copy);
        return ShFailed;
    }
    FolderStaging staging(copy, !created);
    if (!staging.isValid()) {
        why = staging.whyFailed();
        return ShFailed;
    }
    QProgressDialog progress(QDir::toNativeSeparators(NativeName::shown(source)), QStringLiteral("ｷｬﾝｾﾙ"), 0,
                             int(entries.count + own.count));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setValue(0);
    Failure failure;
    std::int32_t result = copyTree(origin, entries, staging.path(), progress, failure);
    if (result == ShOk && !created)
        result = copyTree(copy, own, staging.path(), progress, failure);
    if (result == ShOk && !staging.commit({FolderLock::FileName})) {
        why = staging.whyFailed();
        return ShFailed;
    }
    if (result != ShOk && result != ShBusy)
        why = failure.why.isEmpty() ? FolderStaging::whyFailed(failure.error, copy) : failure.why;
    return result;
}

std::int32_t deleteFolder(const QString& path, std::int32_t flags, QString& why)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !FolderStaging::isFolder(path))
        return ShNotFound;
    const bool toTrash = flags & FofAllowUndo;
    // A card reached by a link of its own: the link goes, the card stays.
    struct stat status {};
    const bool link = ::lstat(NativeName::encode(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
    if (link && !toTrash)
        return ::unlink(NativeName::encode(path).constData()) == 0 ? ShOk : ShFailed;
    // Another disk's entry point stays: neither it nor its files can go to a trash or aside.
    struct stat parent {};
    if (!link && ::stat(NativeName::encode(path + QStringLiteral("/..")).constData(), &parent) == 0
        && parent.st_dev != status.st_dev) {
        why = QStringLiteral("は別のﾃﾞｨｽｸの接続先（ﾏｳﾝﾄﾎﾟｲﾝﾄ）のため、");
        return ShFailed;
    }
    std::optional<FolderHold> hold;
    if (!link && !hold.emplace(path).isHeld()) {
        why = hold->whyNotHeld();
        return ShInUse;
    }
    if (!(flags & FofNoConfirmation)) {
        const QString question = QStringLiteral("「") + info.fileName()
                                 + (toTrash ? QStringLiteral("」をごみ箱に移動しますか？") : QStringLiteral("」を削除しますか？"));
        if (MessageService::show(question, QStringLiteral("フォルダの削除"), MessageIcon::Question, MessageButtons::YesNo)
            != MessageAnswer::Yes)
            return ShCancelled;
    }
    FolderStaging::removeSiblings(path);
    if (toTrash) {
        const QString trashed = DesktopTrash::moveInto(path);
        if (trashed.isEmpty())
            return ShFailed;
        if (hold)
            hold->movedTo(trashed);
        return ShOk;
    }
    return FolderStaging::remove(path) ? ShOk : ShFailed;
}

QString quoted(const QString& path)
{
    return QStringLiteral("「") + QFileInfo(path).fileName() + QStringLiteral("」");
}

} // namespace

std::int32_t ShCopyFolder(const QString& source, const QString& target, std::int32_t flags)
{
    std::int32_t result = ShOk;
    QString why;   // the start of the failure's box
    try {
        result = copyFolder(source, target, flags, why);
    } catch (const dao::DaoError& refusal) {   // the source folder is refused before anything is copied
        return reported(ShFailed, flags, QStringLiteral("フォルダのコピー"), refusal.description());
    }
    const QString text = result == ShNotFound    ? quoted(source) + QStringLiteral("が見つかりません。")
                         : result == ShBadTarget ? QStringLiteral("コピー先がコピー元のフォルダと同じか、その中にあります。")
                         : result == ShInUse     ? quoted(target) + Conventions::CrLf + why
                                                       + QStringLiteral("上書きコピーできません。")
                         : result == ShBusy ? dao::FolderSnapshot::BusyText + quoted(source)
                                                  + QStringLiteral("をコピーできませんでした。") + Conventions::CrLf
                                                  + QStringLiteral("しばらくしてから、もう一度実行してください。")
                                                 : why + quoted(source) + QStringLiteral("をコピーできませんでした。");
    return reported(result, flags, QStringLiteral("フォルダのコピー"), text);
}

std::int32_t CopyEntriesInto(const QString& source, const QString& into, bool withFiles, QString* why)
{
    dao::recoverFolder(source, true);
    Entries entries = entriesOf(source);
    if (!withFiles)
        entries.count -= entries.in.take(QStringLiteral(".")).size();
    QProgressDialog progress(QDir::toNativeSeparators(NativeName::shown(source)), QStringLiteral("ｷｬﾝｾﾙ"), 0, int(entries.count));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setValue(0);
    Failure failure;
    const std::int32_t result = copyTree(source, entries, into, progress, failure);
    if (why && result != ShOk)
        *why = failure.why.isEmpty() ? FolderStaging::whyFailed(failure.error, source) : failure.why;
    return result == ShCancelled ? ShFailed : result;
}

std::int32_t ShDeleteFolder(const QString& path, std::int32_t flags)
{
    QString why;   // the start of a refusal
    const std::int32_t result = deleteFolder(path, flags, why);
    const QString text = result == ShNotFound       ? quoted(path) + QStringLiteral("が見つかりません。")
                         : result == ShInUse      ? quoted(path) + Conventions::CrLf + why
                                                        + QStringLiteral("削除できません。")
                         : !why.isEmpty()         ? quoted(path) + why
                                                + ((flags & FofAllowUndo) ? QStringLiteral("ごみ箱に移動できません。")
                                                                          : QStringLiteral("削除できません。"))
                         : (flags & FofAllowUndo) ? quoted(path) + QStringLiteral("をごみ箱に移動できませんでした。")
                                                  : quoted(path) + QStringLiteral("を削除できませんでした。");
    return reported(result, flags, QStringLiteral("フォルダの削除"), text);
}

} // namespace MduFileOperation
