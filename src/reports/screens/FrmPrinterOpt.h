#pragma once
// The dialog "印刷設定" of a calling screen's paper and zoom, kept in TsSystem.ini [PaperSize]
// and [PaperScale] under the screen's name.
#include <QDialog>

class NumberInput;
class QComboBox;

class FrmPrinterOpt : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrinterOpt(QWidget* parent = nullptr);

    // Shows the key's paper ("A4" when none) and zoom (100 when none) modally; True after OK,
    // which stores both.
    Q_INVOKABLE bool Disp(const QString& szFormName);

    QComboBox* Combo1() const { return m_paper; }
    NumberInput* ImNumber1() const { return m_zoom; }

    void OK_Click();

private:
    QString m_key;
    QComboBox* m_paper;
    NumberInput* m_zoom;
};
