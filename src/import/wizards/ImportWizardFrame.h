#pragma once
// The frame the import wizards share: three pages laid over each other (source, listing,
// start) above a bottom bar with the progress bar and the buttons close, back, next and start.
// A wizard never unloads itself: closing hides it, and Disp's caller unloads it.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QVBoxLayout;

class ImportWizardFrame : public QDialog {
    Q_OBJECT
public:
    // The page shown: 0 source, 1 listing, 2 start; -1 when none is.
    int CurrentPage() const;
    void ShowPage(int nPage);

    // Progress: the range lnMin (0 when negative) to lnMax (at least lnMin + 1); the value
    // stays when it lies in the new range, else it is the minimum.
    void InitProgress(int lnMin, int lnMax, int lnValue);
    void StepProgress();

    // A long step (a listing, an import): while it runs, the pages and every button but
    // CmdCancel are off, CmdCancel reads "中止(&S)" and, as the close box, asks the step to
    // stop; the screen is kept alive from Running, which the step calls often (it redraws at
    // most every 100 ms) and which says whether to go on.
    void BeginLongStep();
    bool Running();
    // The step ended (or stopped): the wizard as before; true when it was asked to stop.
    bool EndLongStep();

    // The folder-source hook of the program: brings a folder's databases up to the program
    // version before a wizard reads them (set by the shell, which owns the upgrade).
    static void SetFolderUpgrade(std::function<void(const QString&)> upgrade);
    static void UpgradeFolder(const QString& folder);

    QProgressBar* PBar;
    QPushButton* CmdCancel;
    QPushButton* CmdBack;
    QPushButton* CmdNext;
    QPushButton* CmdOK;

protected:
    explicit ImportWizardFrame(const QString& objectName, const QString& cancelCaption, QWidget* parent = nullptr);

    // The page panel n (0 to 2) with its title bar; its content goes into Content(n).
    QWidget* Page(int n) const { return m_pages[n]; }
    QVBoxLayout* Content(int n) const { return m_contents[n]; }
    void SetPageTitle(int n, const QString& title);
    // The row of the listing page's mark buttons: 0 marks all, 1 flips, 2 clears.
    QWidget* CheckButtons(const std::function<void(int)>& onCheck, QWidget* parent);
    // The marks of a list view's entries: 0 marks all, 1 flips, 2 clears.
    static void CheckListItems(QTreeWidget* list, int index);
    // The frame "取込元選択" with the card-storage and the other-folder options (the latter chosen).
    QGroupBox* FolderOptions(QRadioButton* options[2], QWidget* parent);
    // The source page's boxes under the options: its label, the source box with the browse
    // button and the target box (read-only), added to page 0 in the panel returned.
    QWidget* PathBoxes(QLabel*& label, QLineEdit*& source, QPushButton*& browse, QLineEdit*& target,
                   const QString& targetCaption = QStringLiteral("取込先ﾌｫﾙﾀﾞ"));
    // A folder in a path box as a person reads it (a name another system wrote in Shift_JIS as
    // its text), and the folder the text in the box names, spaces at its end left out.
    static void ShowPath(QLineEdit* box, const QString& folder);
    static QString PathIn(const QLineEdit* box);
    // A warning box.
    static void Warn(const QString& text);
    // The text and picture of a start page: "情報の収集が完了しました。…" beside the picture.
    QWidget* StartBanner(QWidget* parent);

    // 次へ checks the page shown and shows the next one, 戻る shows the one before (off on the
    // first page, 次へ off on the last), 開始 runs the import; each wizard checks its own pages.
    virtual void CmdNext_Click() = 0;
    virtual void CmdBack_Click();
    virtual void CmdOK_Click() = 0;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* m_pages[3];
    QLabel* m_titles[3];
    QVBoxLayout* m_contents[3];
    QString m_cancelCaption;
    bool m_longStep = false;
    bool m_stopAsked = false;
    qint64 m_lastDrawn = -1; // ms since the step began, at the last redraw
    QElapsedTimer m_stepClock;
};
