#pragma once
// The undo and redo keys as desktop users know them, whatever key scheme the platform follows:
// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
class QKeyEvent;
class QWidget;

namespace EditKeys {

bool isUndo(const QKeyEvent& event);
bool isRedo(const QKeyEvent& event);

// A redo key pressed in a line or text editor (an editable combo box's too) redoes there; false
// when the key is no redo key or the widget no editor.
bool redoIn(QWidget* editor, const QKeyEvent& event);

} // namespace EditKeys
