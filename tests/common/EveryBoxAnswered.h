#pragma once
// Answers every message box with its first button and keeps what it showed, for its lifetime.
#include "platform/MessageService.h"

#include <QList>

class EveryBoxAnswered : public MessageService {
public:
    QList<MessageRequest> shown;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        shown << request;
        return answersOf(request.buttons).first();
    }

private:
    Override m_override{*this};
};
