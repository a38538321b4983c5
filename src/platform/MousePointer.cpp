/*
 * Shows the wait cursor through Qt's stack of override cursors; of nested BusyCursors, only one
 * that found no override clears it.
 */
#include "platform/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace MousePointer {

void hourglass()
{
    if (!QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void normal()
{
    // Empties the whole stack, cursors pushed elsewhere included.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool isHourglass()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace MousePointer

BusyCursor::BusyCursor() : m_owner(!MousePointer::isHourglass())
{
    MousePointer::hourglass();
}

BusyCursor::~BusyCursor()
{
    if (m_owner)
        MousePointer::normal();
}
