#pragma once
// The main window as the forms of every subsystem reach it: the workspace that holds the screens
// and the status bar through which they report long steps. The shell's main window installs
// itself for its lifetime; while none is installed (tests of single forms) forms show as windows
// of their own and the status text is only kept.
#include <QString>

class QWidget;

class MainFrame {
public:
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // The text of the status bar's first panel; the write paints the bar at once.
    static QString SBarMsg();
    static void SBarMsg(const QString& text);
    static void SBarClear();

    // The status text for the lifetime of the guard: every way out of the scope (return,
    // exception) clears the bar. set() changes the text within the scope.
    //     MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    class StatusMessage {
    public:
        explicit StatusMessage(const QString& text);
        ~StatusMessage();
        StatusMessage(const StatusMessage&) = delete;
        StatusMessage& operator=(const StatusMessage&) = delete;
        void set(const QString& text);
    };

    // Shows the form maximised as a child window of the workspace.
    static void ShowChild(QWidget* form);
    // Hides and shows a form together with its child window.
    static void HideForm(QWidget* form);
    static void ShowForm(QWidget* form);

    // Closes the main window from code: no question is asked; the program ends unless a screen
    // refuses to close.
    static void UnloadMain();

protected:
    MainFrame();
    virtual ~MainFrame();

    virtual QString statusText() const = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void addChild(QWidget* form) = 0;
    virtual void closeFromCode() = 0;
};
