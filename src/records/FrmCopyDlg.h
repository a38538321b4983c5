#pragma once
// The question an import asks when a record it brings exists already in the target database:
// shows which record it is and answers 1 overwrite, 2 overwrite all, 3 skip, 4 skip all or
// 5 cancel.
#include "platform/Dao.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class FrmCopyDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopyDlg(QWidget* parent = nullptr);

    // Reads the record of F_CODE szCode from the table of the import mode (1 comparison-table
    // item, 3 published land price, 4 base land price, 5 transaction case, 6 income case) and
    // asks, centred on the screen; the answer of the button pressed. A record that is not there
    // is reported and gives 5, as does an unexpected error (after its box).
    int Disp(dao::Database& obDB, const QString& szCode, qint16 eImportMode);

private:
    void answer(int n);

    QPlainTextEdit* imTxt;
    QPushButton* CsCmdOK;
    QPushButton* CsCmdOverWriteAll;
    QPushButton* CsCmdNonOverWrite;
    QPushButton* CsCmdNonOverWriteAll;
    QPushButton* CsCmdCancel;
    int m_answer = 5;
};
