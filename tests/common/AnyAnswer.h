#pragma once
// Answers whatever a screen asks while it is made or opens, with the box's default button, and
// lists what was asked, for its lifetime.
#include "platform/MessageService.h"

#include <QStringList>

class AnyAnswer : public MessageService {
public:
    QStringList asked;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        asked << request.text;
        return request.defaultButton.value_or(MessageAnswer::Ok);
    }

private:
    Override m_override{*this};
};
