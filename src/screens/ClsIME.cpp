/*
 * Switches input-method hints on a window's focus widget; SetContext must come before SetIMEMode,
 * and again after ReleaseContext.
 */
#include "screens/ClsIME.h"

namespace {

constexpr Qt::InputMethodHints ClosedHints = Qt::ImhLatinOnly | Qt::ImhPreferLatin;

} // namespace

ClsIME::~ClsIME()
{
    ReleaseContext();
}

bool ClsIME::SetContext(QWidget* window)
{
    if (!window)
        return false;
    m_window = window;
    m_released = false;
    return true;
}

bool ClsIME::SetIMEMode(bool bStatus)
{
    if (m_released || !m_window)
        return false;
    // Without a focus widget the hints go to the window itself. m_window is a QPointer, null once
    // the window is destroyed.
    QWidget* target = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
    const Qt::InputMethodHints hints = target->inputMethodHints();
    // The input method hears of the change when the target has the focus.
    target->setInputMethodHints(bStatus ? hints & ~ClosedHints : hints | ClosedHints);
    return true;
}

bool ClsIME::ReleaseContext()
{
    m_window.clear();
    m_released = true;
    return true;
}
