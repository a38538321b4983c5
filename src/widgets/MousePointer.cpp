#include "widgets/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace MousePointer {

bool isHourglass()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace MousePointer

BusyCursor::BusyCursor() : m_owner(!MousePointer::isHourglass())
{
    if (m_owner)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    // One setting for the whole program: every override cursor goes.
    if (m_owner)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}
