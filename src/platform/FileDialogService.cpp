#include "platform/FileDialogService.h"

#include "platform/AppPaths.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"

#include <QSettings>
#include <QStandardPaths>

#include <climits>

namespace {

// Without windows nothing can be chosen: every request is cancelled.
class NoFileDialogs : public FileDialogService {
protected:
    QString present(const FileDialogRequest&) override { return QString(); }
};

FileDialogService*& installed()
{
    static NoFileDialogs none;
    static FileDialogService* current = &none;
    return current;
}

// The name proposed as a person reads it, its stem cut by whole characters so that the name fits in a
// name's 255 bytes (a long Shift_JIS folder name grows as its text): the file can be made as proposed.
QString proposedName(const QString& name)
{
    const QString shown = NativeName::shown(name);
    const qsizetype dot = shown.lastIndexOf(u'.');
    QString stem = dot > 0 ? shown.left(dot) : shown;
    const QString extension = dot > 0 ? shown.mid(dot) : QString();
    while ((stem + extension).toUtf8().size() > NAME_MAX && stem.size() > 1)
        stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
    return stem + extension;
}

} // namespace

QString FileDialogService::chooseFolder(QWidget* owner, const QString& startFolder, const QString& title)
{
    return installed()->present({FileDialogRequest::Kind::Folder, title, startFolder, QString(), owner});
}

QString FileDialogService::chooseOpenFile(QWidget* owner, const QString& filter, const QString& folder,
                                          const QString& title)
{
    return installed()->present({FileDialogRequest::Kind::OpenFile, title, folder, filter, owner});
}

QString FileDialogService::chooseSaveFile(QWidget* owner, const QString& filter, const QString& folder,
                                          const QString& title)
{
    return installed()->present({FileDialogRequest::Kind::SaveFile, title, folder, filter, owner});
}

QString FileDialogService::chooseSaveFileOfKind(QWidget* owner, const QString& filter, const QString& kind,
                                                const QString& name, const QString& title)
{
    // The folder is kept as a settings file holds a path (a Shift_JIS name as its CP932 text)
    // and read back by its bytes.
    QSettings settings(QStringLiteral("Tesvar"), AppPaths::programName());
    const QString key = QStringLiteral("SaveFolders/") + kind;
    QString folder = NativeName::fromText(settings.value(key).toString());
    if (folder.isEmpty() || !FolderStaging::isFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !FolderStaging::isFolder(folder))
        folder = AppPaths::homeFolder();
    const QString path = chooseSaveFile(owner, filter, (folder.endsWith(u'/') ? folder : folder + u'/') + proposedName(name), title);
    if (!path.isEmpty())
        settings.setValue(key, NativeName::asText(path.left(qMax<qsizetype>(1, path.lastIndexOf(u'/')))));
    return path;
}

FileDialogService::Override::Override(FileDialogService& service) : m_previous(installed())
{
    installed() = &service;
}

FileDialogService::Override::~Override()
{
    installed() = m_previous;
}
