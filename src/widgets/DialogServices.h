#pragma once
// The message boxes and file choosers of a program with windows: QMessageBox and FileChooser
// behind the message and file-dialog services. The program installs them for its lifetime.
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

class DialogMessages : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override;
};

class FileDialogs : public FileDialogService {
protected:
    QString present(const FileDialogRequest& request) override;
};
