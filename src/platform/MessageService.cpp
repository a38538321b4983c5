/*
 * Sends each message to one program-wide current service, at first a logger that answers without a
 * user. Both forms of show end in the same call, which makes names in a copy of the request
 * readable before presenting it; an Override swaps the current service for its lifetime.
 */
#include "platform/MessageService.h"

#include "platform/NativeName.h"

#include <QtGlobal>

namespace {

// Without windows: the message is logged and the default button answers.
class LoggedMessages : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        const QList<MessageAnswer> answers = answersOf(request.buttons);
        qWarning("%s: %s", qUtf8Printable(request.title), qUtf8Printable(request.text));
        // A default the box does not offer is passed over: YesNo with Cancel as default answers
        // Yes.
        return request.defaultButton && answers.contains(*request.defaultButton) ? *request.defaultButton
                                                                                  : answers.first();
    }
};

MessageService*& installed()
{
    // Built on first use, so a call during static initialisation also finds a service.
    static LoggedMessages logged;
    static MessageService* current = &logged;
    return current;
}

} // namespace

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

bool offersAnswer(MessageButtons buttons, MessageAnswer answer)
{
    return answersOf(buttons).contains(answer);
}

MessageAnswer MessageService::show(const MessageRequest& request)
{
    // A file's name in the text is shown as a person reads it, whatever its bytes.
    MessageRequest shown = request;
    shown.text = NativeName::shown(request.text);
    shown.title = NativeName::shown(request.title);
    return installed()->present(shown);
}

MessageAnswer MessageService::show(const QString& text, const QString& title, MessageIcon icon,
                                   MessageButtons buttons, std::optional<MessageAnswer> defaultButton)
{
    return show(MessageRequest{text, title, icon, buttons, defaultButton});
}

MessageService::Override::Override(MessageService& service) : m_previous(installed())
{
    // Only the address is kept, so the service must outlive the Override.
    installed() = &service;
}

MessageService::Override::~Override()
{
    // Overrides must end in reverse order: with A, then B installed, ending A first drops B early,
    // and ending B then reinstalls A's service.
    installed() = m_previous;
}
