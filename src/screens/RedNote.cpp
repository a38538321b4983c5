/*
 * Builds a label and turns its text red through its palette, leaving the other colours alone.
 */
#include "screens/RedNote.h"

#include <QLabel>

QLabel* RedNote(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(palette);
    return note;
}
