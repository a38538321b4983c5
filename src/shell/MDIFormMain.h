#pragma once
// The program's single top-level window: a workspace in which the card browser and every screen
// run as maximised child windows, and the status bar through which they report long steps. It
// asks before the program ends, unloads every other form and keeps its place in WindowPos.ini.
#include "screens/MainFrame.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;

class MDIFormMain : public QMainWindow, public MainFrame {
    Q_OBJECT
public:
    // Loads the window, not yet shown: maximised while the program folder has no WindowPos.ini,
    // else at its stored place.
    MDIFormMain();
    ~MDIFormMain() override;

    // The loaded main window; null before it loads and after it ends.
    static MDIFormMain* Instance();

    // Opens the card browser, shows the window, then runs the start-up version check.
    void Disp();
    // "ｼｽﾃﾑを終了しますか？"; True on Yes.
    static bool CheckUnload();
    // Unloads every loaded form but this one; a form that refuses stays loaded and the walk goes
    // on past it.
    void UnloadAllForms();

    // Shows the window restored from a minimised state, raised and active.
    void BringForward();

    QMdiArea* Workspace() const { return m_area; }

protected:
    // A close that does not come from code (the close box, the system menu) asks first. The screens close first (each saves;
    // one that refuses keeps the program running), then the other forms go, the place is stored
    // and the program ends.
    void closeEvent(QCloseEvent* event) override;

    QString statusText() const override;
    void setStatusText(const QString& text) override;
    void addChild(QWidget* form) override;
    void closeFromCode() override;

private:
    void showActiveCaption();

    QMdiArea* m_area;
    QLabel* m_status;
    bool m_closingFromCode = false;
};
