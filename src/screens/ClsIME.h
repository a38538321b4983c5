#pragma once
// Opens and closes the Japanese input method of one window, as far as the platform lets a
// program: the widget of the window that has the focus gets input-method hints asking for Latin
// input only (closed) or has them taken away (open). The input method may ignore the hints.
#include <QPointer>
#include <QWidget>

class ClsIME {
public:
    ClsIME() = default;
    ~ClsIME();
    ClsIME(const ClsIME&) = delete;
    ClsIME& operator=(const ClsIME&) = delete;

    // Keeps the window; False for no window.
    bool SetContext(QWidget* window);
    // Opens (true) or closes (false) the input method for the window's focus widget; False once
    // the context has been released, or without a window.
    bool SetIMEMode(bool bStatus);
    // Gives the window up; True also when it was given up already.
    bool ReleaseContext();

private:
    QPointer<QWidget> m_window;
    bool m_released = false;
};
