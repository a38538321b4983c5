#pragma once
// The one way the system shows a message box. The program installs the dialog boxes of the
// widgets library (DialogMessages); a test installs its own service to answer and record the
// boxes. With none installed (a program without windows) a message goes to the log and the
// default button answers.
#include <QList>
#include <QString>

#include <optional>

enum class MessageIcon { None, Warning, Question, Information, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString text; // lines may be separated by CR LF
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    std::optional<MessageAnswer> defaultButton; // the first button when unset
};

class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows the box through the installed service and returns the button chosen.
    static MessageAnswer show(const MessageRequest& request);
    static MessageAnswer show(const QString& text, const QString& title, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok,
                              std::optional<MessageAnswer> defaultButton = std::nullopt);

    // Installs a service for its lifetime; the one installed before comes back afterwards.
    class Override {
    public:
        explicit Override(MessageService& service);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        MessageService* m_previous;
    };

protected:
    virtual MessageAnswer present(const MessageRequest& request) = 0;
};

// The answers a box with these buttons offers, in the order of its buttons.
QList<MessageAnswer> answersOf(MessageButtons buttons);
// Whether a box with these buttons offers the answer.
bool offersAnswer(MessageButtons buttons, MessageAnswer answer);
