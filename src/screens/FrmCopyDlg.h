#pragma once
// The question an import asks when a record it brings exists already in the target database:
// shows which record it is and answers with the button pressed.
#include "platform/database/Dao.h"
#include "records/CopyAnswer.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class FrmCopyDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopyDlg(QWidget* parent = nullptr);

    // Reads the record of F_CODE szCode from the table of the import mode (1 comparison-table
    // item, 3 published land price, 4 base land price, 5 transaction case, 6 income case) and
    // asks, centred on the screen. A record that is not there is reported and gives Cancel, as
    // does an unexpected error (after its box) or closing the dialog.
    CopyAnswer Disp(dao::Database& obDB, const QString& szCode, qint16 eImportMode);

private:
    void answer(CopyAnswer answer);

    QPlainTextEdit* imTxt;
    QPushButton* CsCmdOK;
    QPushButton* CsCmdOverWriteAll;
    QPushButton* CsCmdNonOverWrite;
    QPushButton* CsCmdNonOverWriteAll;
    QPushButton* CsCmdCancel;
    CopyAnswer m_answer = CopyAnswer::Cancel;
};
