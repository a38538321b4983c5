#pragma once
// The backup and restore dialog: a source and a destination folder, for a backup the piece size
// and options; it checks the folders, asks, runs the backup or the restore and remembers the
// choices in TsSystem.ini [Path] after a run that succeeded.
#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QWidget;
class TextInput;

class FrmBackupRestore : public QDialog {
    Q_OBJECT
public:
    enum Kind { Backup = 1, Restore = 2 };

    explicit FrmBackupRestore(QWidget* parent = nullptr);
    ~FrmBackupRestore() override;

    // Kind 1 backs up szBRPath, kind 2 restores into it; shows the dialog modally. 1 when the run
    // succeeded, 2 when the dialog closed without one, 0 for any other kind (nothing shown).
    Q_INVOKABLE int Disp(const QString& szBRPath, int nBackupRestoreKbn);

    // 0 source, 1 destination, 2 piece size in MB.
    TextInput* Text1(int index) const { return m_text[index]; }
    QCheckBox* Check1() const { return m_divide; }
    // 0 sub-folders too, 1 clear the destination first.
    QCheckBox* ChkOpt(int index) const { return m_opt[index]; }
    QProgressBar* ProgressBar1() const { return m_progress; }

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdGetFolder_Click(int index);

private:
    void fillControls(const QString& szBRPath);
    // The folder the text in the box 0 or 1 names: a folder another system named in Shift_JIS shows
    // there as its text, as the settings hold it.
    QString folderIn(int index) const;
    // The steps of the start button; false leaves the dialog open.
    bool checkFolders();
    // With splitting on, a piece size that is no number of megabytes: refused beside its box.
    bool checkPieceSize();
    // A clearing that would delete the source's files: refused with a warning.
    bool clearsTheSource(const QString& source, const QString& destination);
    bool confirm();
    bool clearDestination();
    bool run();
    double pieceMB() const;
    void storeSettings();

    int m_kind = Backup;
    bool m_success = false;
    QLabel* m_title = nullptr;
    std::array<QLabel*, 2> m_label{};
    std::array<TextInput*, 3> m_text{};
    QString m_pieceText; // the last piece size the box took
    QWidget* m_options = nullptr;
    QCheckBox* m_divide = nullptr;
    std::array<QCheckBox*, 2> m_opt{};
    QProgressBar* m_progress = nullptr;
};
