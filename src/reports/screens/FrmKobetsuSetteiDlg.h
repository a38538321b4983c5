#pragma once
// The bulk input of the survey-date screen ("一括入力設定"): a survey date, person and extension
// written into every marked row; a value left blank changes nothing.
#include <QDialog>

class NumberInput;
class QComboBox;
class TextInput;

class FrmKobetsuSetteiDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmKobetsuSetteiDlg(QWidget* parent = nullptr);
    ~FrmKobetsuSetteiDlg() override;

    // Empties the inputs, shows the dialog modally; 1 OK, 2 cancel.
    int Disp();

    QString ChousaEra() const;
    qint32 ChousaYY() const;
    qint32 ChousaMM() const;
    qint32 ChousaDD() const;
    QString Tantou() const;
    QString Naisen() const;

    // Enter in an input of the order moves to the next one, from the extension back to the era.
    void EnterKey(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_result = 2;
    bool m_activated = false;
    QComboBox* m_era;
    NumberInput* m_num[3];
    TextInput* m_tantou;
    TextInput* m_naisen;
    QList<QWidget*> m_order;
};
