#pragma once
// The notice of a newer version: the maker's message, the choice not to see it at start-up, and
// the download page.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class FrmVerCheck : public QDialog {
    Q_OBJECT
public:
    explicit FrmVerCheck(QWidget* parent = nullptr);

    // nMode 0: the start-up texts ("Msg", "DownloadUrl"); any other: the on-request texts.
    // Shows modally; closing stores the check box as "ExeOpen".
    void Disp(int nMode);

    QPlainTextEdit* imTxt() const { return m_text; }
    QCheckBox* Chk() const { return m_chk; }
    // 0 home page, 1 close, 2 download.
    QPushButton* Cmd(int index) const { return m_cmd[index]; }

    void done(int result) override;

    // The stored choice not to see the notice at start-up ("ExeOpen" reads as 1).
    static bool ExeOpen();

private:
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_chk = nullptr;
    QPushButton* m_cmd[3] = {};
    QString m_downloadUrl;
};
