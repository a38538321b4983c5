/*
 * Turns message and file requests into modal dialogs and their outcome back into an answer or a
 * path. Both present() methods run their dialog through execWithNormalPointer(), which blocks
 * until it closes, and both fall back to the active window as parent.
 */
#include "widgets/DialogServices.h"

#include "platform/Conventions.h"
#include "widgets/FileChooser.h"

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
    // Reached only by a value outside the enumerators, as each of them returns above.
    return QMessageBox::NoButton;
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

// A box or chooser shows the normal pointer even amid a long step; the step's pointer comes back.
int execWithNormalPointer(QDialog& dialog)
{
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow is pushed over the busy pointer and popped
    // afterwards. The state is remembered from before exec(), so push and pop stay paired.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace

MessageAnswer DialogMessages::present(const MessageRequest& request)
{
    const QString text = QString(request.text).replace(Conventions::CrLf, QStringLiteral("\n"));
    QMessageBox box(boxIcon(request.icon), request.title, text, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<MessageAnswer> answers = answersOf(request.buttons);
    for (MessageAnswer answer : answers)
        box.addButton(standardButton(answer));
    // A requested default counts only if its button is offered: No requested for a box with just
    // Ok and Cancel falls back to the first answer. first() needs a list that is not empty.
    const MessageAnswer initial =
        request.defaultButton && answers.contains(*request.defaultButton) ? *request.defaultButton
                                                                          : answers.first();
    box.setDefaultButton(standardButton(initial));
    execWithNormalPointer(box);
    // The clicked button is matched by pointer against the button added for each answer, which
    // leads back to the MessageAnswer without a reverse table.
    for (MessageAnswer answer : answers) {
        if (box.clickedButton() == box.button(standardButton(answer)))
            return answer;
    }
    // Closed without a button: the way out the box offers.
    return answers.contains(MessageAnswer::Cancel) ? MessageAnswer::Cancel : answers.last();
}

QString FileDialogs::present(const FileDialogRequest& request)
{
    FileChooser chooser(request, request.owner ? request.owner : QApplication::activeWindow());
    // An empty string means cancelled. The path is copied out before the chooser is destroyed.
    return execWithNormalPointer(chooser) == QDialog::Accepted ? chooser.chosen() : QString();
}
