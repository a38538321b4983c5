/*
 * Recognises undo and redo by the platform's own bindings or by fixed Ctrl combinations, and
 * redoIn() applies a redo to the editor it is given.
 */
#include "widgets/EditKeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace EditKeys {

namespace {
bool pressed(const QKeyEvent& event, Qt::KeyboardModifiers modifiers, int key)
{
    // Modifiers must match exactly apart from the keypad flag, so Ctrl+Shift+Z does not pass as
    // Ctrl+Z.
    return (event.modifiers() & ~Qt::KeypadModifier) == modifiers && event.key() == key;
}
} // namespace

bool isUndo(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Undo) || pressed(event, Qt::ControlModifier, Qt::Key_Z);
}

bool isRedo(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Redo) || pressed(event, Qt::ControlModifier, Qt::Key_Y)
           || pressed(event, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

bool redoIn(QWidget* editor, const QKeyEvent& event)
{
    if (!isRedo(event))
        return false;
    // A combo that is not editable yields null, which both casts below pass on, ending in false.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        editor = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The key counts as handled even with nothing to redo.
        line->redo();
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        text->redo();
        return true;
    }
    return false;
}

} // namespace EditKeys
