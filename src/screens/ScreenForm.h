#pragma once
// A working screen: a child window of the main window that another form, its opener, opens for
// one card folder. The opener stays hidden while the screen lives. When the screen closes it
// saves (a failed save keeps it open), lets go of its data, shows the opener again, asks it to
// re-read its card when the screen changes what the opener shows (the opener's invokable
// LoadData), and unloads itself. On a card folder that is read-only for this process (another
// window edits it) the title says so, a notice under the toolbar says why, and closing saves
// nothing.
#include <QPointer>
#include <QString>
#include <QWidget>

class ScreenForm : public QWidget {
    Q_OBJECT

public:
    // The opener's side: hides the opener, creates the screen by its form name, closes the
    // databases open in the folder (unless bCloseDBs is off) and calls the screen's Disp. When
    // no screen comes of it (the creation showed its box, or Disp failed, shown as an
    // unexpected error) the opener shows again and the result is null.
    static ScreenForm* Open(QWidget* obFrm, const QString& formName, const QString& szPath, qint32 mode = 0,
                            bool bCloseDBs = true);

    // Keeps the opener, the folder (without a trailing separator) and the mode (0 for a screen
    // without modes), opens the screen's data and shows the screen; returns once it is shown.
    virtual void Disp(QWidget* obFrm, const QString& szPath, qint32 mode) = 0;

    // What a window's title adds while its card folder is read-only.
    static const QString ReadOnlyMark;
    // The object name of the notice a screen shows then.
    static const QString ReadOnlyNoticeName;

    // The message for a toolbar command that a form does not handle.
    static void ShowUnhandledCommand(const QString& id);

    QWidget* Opener() const { return m_obFrm; }
    const QString& Folder() const { return m_szPath; }

protected:
    explicit ScreenForm(QWidget* parent = nullptr);

    // The first step of every Disp.
    void KeepOpener(QWidget* obFrm, const QString& szPath);
    // The window title of a screen that names its folder: `head` (its title and what parts it from
    // the folder), then the folder as a person reads it, in 【】.
    void SetFolderTitle(const QString& head);
    // The last step of every Disp: the screen maximised in the workspace (its title marked and
    // the read-only notice shown when the folder is read-only).
    void ShowScreen();
    // The commands every screen's toolbar shares: "ID_FILE_HOME" closes the screen, "ID_FILE_EXIT"
    // closes the main window without asking. False for any other id.
    bool HandleProtocolCommand(const QString& id);

    // Closing steps of the screen: saving (False keeps the screen open), then letting go of its
    // databases and objects (errors there are ignored).
    virtual bool SaveOnClose() { return true; }
    virtual void ReleaseOnClose() {}
    // Whether the opener re-reads its card (its LoadData) after this screen.
    virtual bool ReloadsOpener() const { return false; }

    void closeEvent(QCloseEvent* event) override;

private:
    // A line under the toolbar saying that the card is read-only and why.
    void showReadOnlyNotice();

    QPointer<QWidget> m_obFrm;
    QString m_szPath;
};
