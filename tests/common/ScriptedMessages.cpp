/*
 * Both classes work the same way: a test queues answers in the order the boxes will open, and each
 * present() call takes the oldest. ADD_FAILURE marks the test failed without stopping it, so
 * present() must still return something on those paths.
 */
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages() = default;

ScriptedMessages::~ScriptedMessages()
{
    if (!m_answers.isEmpty())
        ADD_FAILURE() << m_answers.size() << " message box answer(s) queued but no box asked for them";
}

ScriptedMessages& ScriptedMessages::answer(MessageAnswer answer)
{
    m_answers.enqueue(answer);
    return *this;
}

MessageAnswer ScriptedMessages::present(const MessageRequest& request)
{
    // Recorded before the queue is checked, so shown() also holds a box nobody expected.
    m_shown.append(request);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected message box \"" << request.title.toStdString() << "\": "
                      << request.text.toStdString();
        return request.defaultButton.value_or(MessageAnswer::Cancel);
    }
    const MessageAnswer answer = m_answers.dequeue();
    // The answer has already left the queue, so a mismatch doesn't shift the answers of later
    // boxes.
    if (!offersAnswer(request.buttons, answer))
        ADD_FAILURE() << "queued answer is not a button of the box: " << request.text.toStdString();
    return answer;
}

ScriptedFileDialogs::ScriptedFileDialogs() = default;

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    if (!m_answers.isEmpty())
        ADD_FAILURE() << m_answers.size() << " file dialog answer(s) queued but no dialog asked for them";
}

ScriptedFileDialogs& ScriptedFileDialogs::answer(const QString& path)
{
    m_answers.enqueue(path);
    return *this;
}

QString ScriptedFileDialogs::present(const FileDialogRequest& request)
{
    m_requests.append(request);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << request.title.toStdString() << "\"";
        // Reads as a cancel to the caller.
        return QString();
    }
    return m_answers.dequeue();
}
