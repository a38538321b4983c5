#pragma once
// The note an input shows when it refuses what the user entered: a beep, and the reason in a
// small window beside the input (at its right, at its left where the screen ends there), so that
// it is read as the refusing input's and not the next one's. It stays in sight while the focus
// moves on, until the user presses a key or a mouse button or some seconds passed; a new note
// replaces it.
#include <QRect>
#include <QString>

class QWidget;

namespace InputNote {

// Beside the whole widget.
void show(QWidget* input, const QString& text);
// Beside an area of the widget, in the widget's coordinates (a grid cell).
void show(QWidget* owner, const QRect& area, const QString& text);

// The note in sight: its text (empty when none) and its place on the screen.
QString text();
QRect geometry();
void hide();

} // namespace InputNote
