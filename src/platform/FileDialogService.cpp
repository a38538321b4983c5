#include "platform/FileDialogService.h"

#include <QApplication>
#include <QFileDialog>

namespace {

class QtFileDialogs : public FileDialogService {
protected:
    QString present(const FileDialogRequest& request) override
    {
        QWidget* owner = request.owner ? request.owner : QApplication::activeWindow();
        if (request.kind == FileDialogRequest::Kind::Folder)
            return QFileDialog::getExistingDirectory(owner, request.title, request.folder);
        if (request.kind == FileDialogRequest::Kind::SaveFile)
            return QFileDialog::getSaveFileName(owner, request.title, request.folder, request.filter);
        return QFileDialog::getOpenFileName(owner, request.title, request.folder, request.filter);
    }
};

FileDialogService*& installed()
{
    static QtFileDialogs dialogs;
    static FileDialogService* current = &dialogs;
    return current;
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

FileDialogService::Override::Override(FileDialogService& service) : m_previous(installed())
{
    installed() = &service;
}

FileDialogService::Override::~Override()
{
    installed() = m_previous;
}
