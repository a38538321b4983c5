#pragma once
// Test stand-ins for the message boxes and the file choosers. Each installs itself for its
// lifetime, answers from a queue and records every request. A box or chooser that comes with
// no answer queued, or an answer the box does not offer, fails the running test; so does an
// answer still queued when the object goes.
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QList>
#include <QQueue>

class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    ScriptedMessages& answer(MessageAnswer answer);
    const QList<MessageRequest>& shown() const { return m_shown; }

protected:
    MessageAnswer present(const MessageRequest& request) override;

private:
    QQueue<MessageAnswer> m_answers;
    QList<MessageRequest> m_shown;
    Override m_override{*this};
};

class ScriptedFileDialogs : public FileDialogService {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;

    // A chosen path; the empty text stands for cancel.
    ScriptedFileDialogs& answer(const QString& path);
    const QList<FileDialogRequest>& requests() const { return m_requests; }

protected:
    QString present(const FileDialogRequest& request) override;

private:
    QQueue<QString> m_answers;
    QList<FileDialogRequest> m_requests;
    Override m_override{*this};
};
