#pragma once
// The symbol dialog: the symbol of a neighbourhood, given and not used by another neighbourhood
// of the card. Mode 2 is the layout for a similar-region symbol typed as text.
#include "regions/KeyDialog.h"

#include <QList>

class ClsTTRJyokyo;
class NumberInput;
class QGroupBox;
class QLabel;
class QPushButton;
class TextInput;

class FrmDlgFugou : public KeyDialog {
    Q_OBJECT
public:
    enum Mode { Hyojun = 1, Ruiji = 2 };

    explicit FrmDlgFugou(QWidget* parent = nullptr);
    ~FrmDlgFugou() override;

    // Shows the dialog modally over the card folder szPath with the symbol of obTFmt. 1 when OK
    // passed the check (mode 1 then stores the typed symbol into F_FUGOU), 2 otherwise; the
    // record is not touched on 2 and nothing is written to the database.
    int Disp(ClsTTRJyokyo& obTFmt, const QString& szPath, int eSanteiKbn);

    NumberInput* ImNum(int index) const { return index == 0 ? m_num : nullptr; }
    TextInput* ImTxt(int index) const { return index == 1 ? m_roman : index == 2 ? m_ruiji : nullptr; }

protected:
    bool CheckKey() override;
    QWidget* FirstFocus() const override;

private:
    void SetupDialogMode();
    // Enter: the next box of the focus table, or the first from the last.
    void MoveFocus(QWidget* from);

    int m_mode = Hyojun;
    QList<QWidget*> m_focusTable;

    QWidget* m_panHyojun = nullptr;
    QGroupBox* m_fraHyojun = nullptr;
    NumberInput* m_num = nullptr;
    QLabel* m_lblRoman = nullptr;
    TextInput* m_roman = nullptr;
    QWidget* m_panRuiji = nullptr;
    QGroupBox* m_fraRuiji = nullptr;
    TextInput* m_ruiji = nullptr;
};
