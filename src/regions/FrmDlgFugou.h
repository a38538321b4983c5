#pragma once
// The symbol dialog: the symbol of a neighbourhood, given and not used by another neighbourhood
// of the card. Mode 2 is the layout for a similar-region symbol typed as text.
#include "platform/database/Dao.h"

#include <QDialog>
#include <QList>

class ClsTTRJyokyo;
class NumberInput;
class QGroupBox;
class QLabel;
class QPushButton;
class TextInput;

class FrmDlgFugou : public QDialog {
    Q_OBJECT
public:
    enum Mode { Hyojun = 1, Ruiji = 2 };

    explicit FrmDlgFugou(QWidget* parent = nullptr);
    // Stores the window position and closes the dialog's database (counted).
    ~FrmDlgFugou() override;

    // Shows the dialog modally over the card folder szPath with the symbol of obTFmt. 1 when OK
    // passed the check (mode 1 then stores the typed symbol into F_FUGOU), 2 otherwise; the
    // record is not touched on 2 and nothing is written to the database.
    int Disp(ClsTTRJyokyo& obTFmt, const QString& szPath, int eSanteiKbn);

    NumberInput* ImNum(int index) const { return index == 0 ? m_num : nullptr; }
    TextInput* ImTxt(int index) const { return index == 1 ? m_roman : index == 2 ? m_ruiji : nullptr; }

public slots:
    void CsCmdOK_Click();
    void CsCmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetupDialogMode();
    bool CheckFugou();
    // Whether another row of the table has the symbol; an error shows the shared box and counts as used.
    bool symbolInUse(const QString& table, const Variant& symbol);
    // Enter: the next box of the focus table, or the first from the last.
    void MoveFocus(QWidget* from);
    void focusSafe(QWidget* control);

    int m_mode = Hyojun;
    int m_result = 2;
    QString m_path;
    qint32 m_code = 0;
    dao::DatabasePtr m_db;
    QList<QWidget*> m_focusTable;
    bool m_activated = false;

    QWidget* m_panHyojun = nullptr;
    QGroupBox* m_fraHyojun = nullptr;
    NumberInput* m_num = nullptr;
    QLabel* m_lblRoman = nullptr;
    TextInput* m_roman = nullptr;
    QWidget* m_panRuiji = nullptr;
    QGroupBox* m_fraRuiji = nullptr;
    TextInput* m_ruiji = nullptr;
};
