#include "platform/Conventions.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

QMessageBox::StandardButton standardButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::NoButton;
}

QList<MessageAnswer> answersOf(MessageButtons buttons)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok: return {A::Ok};
    case MessageButtons::OkCancel: return {A::Ok, A::Cancel};
    case MessageButtons::YesNo: return {A::Yes, A::No};
    case MessageButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MessageButtons::RetryCancel: return {A::Retry, A::Cancel};
    }
    return {A::Ok};
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

class DialogMessages : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        const QString text = QString(request.text).replace(Conventions::CrLf, QStringLiteral("\n"));
        QMessageBox box(boxIcon(request.icon), request.title, text, QMessageBox::NoButton, QApplication::activeWindow());
        const QList<MessageAnswer> answers = answersOf(request.buttons);
        for (MessageAnswer answer : answers)
            box.addButton(standardButton(answer));
        const MessageAnswer initial =
            request.defaultButton && answers.contains(*request.defaultButton) ? *request.defaultButton
                                                                              : answers.first();
        box.setDefaultButton(standardButton(initial));
        // The box shows the normal pointer even amid a long step; the step's pointer comes back.
        const bool busy = QGuiApplication::overrideCursor() != nullptr;
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        if (busy)
            QGuiApplication::restoreOverrideCursor();
        for (MessageAnswer answer : answers) {
            if (box.clickedButton() == box.button(standardButton(answer)))
                return answer;
        }
        // Closed without a button: the way out the box offers.
        return answers.contains(MessageAnswer::Cancel) ? MessageAnswer::Cancel : answers.last();
    }
};

MessageService*& installed()
{
    static MessageService* current = &MessageService::dialogs();
    return current;
}

} // namespace

MessageService& MessageService::dialogs()
{
    static DialogMessages service;
    return service;
}

bool offersAnswer(MessageButtons buttons, MessageAnswer answer)
{
    return answersOf(buttons).contains(answer);
}

MessageAnswer MessageService::show(const MessageRequest& request)
{
    return installed()->present(request);
}

MessageAnswer MessageService::show(const QString& text, const QString& title, MessageIcon icon,
                                   MessageButtons buttons, std::optional<MessageAnswer> defaultButton)
{
    return show(MessageRequest{text, title, icon, buttons, defaultButton});
}

MessageService::Override::Override(MessageService& service) : m_previous(installed())
{
    installed() = &service;
}

MessageService::Override::~Override()
{
    installed() = m_previous;
}
