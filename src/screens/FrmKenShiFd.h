#pragma once
// Chooses the folder on a floppy disk or CD from which the municipality list of a prefecture is
// imported; remembers the folder last used.
#include <QDialog>

class QLabel;
class QPushButton;
class TextInput;

class FrmKenShiFd : public QDialog {
    Q_OBJECT
public:
    explicit FrmKenShiFd(QWidget* parent = nullptr);
    ~FrmKenShiFd() override;

    // Titles the dialog with the prefecture's name, fills in the folder last used and shows the
    // dialog modally: 1 after OK (the path stored as the folder last used, whatever it holds),
    // 2 when closed.
    int Disp(const QString& szKenName);
    // The path in the path box.
    QString FDCDPath() const;

private:
    void CsCmdRefer_Click();
    void CmdOK_Click();

    QLabel* PanTitle;
    TextInput* ImTxtPath;
    QPushButton* CsCmdRefer;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
