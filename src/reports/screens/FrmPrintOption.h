#pragma once
// The print-option dialog: whether the similar-region outline breaks the page per neighbourhood,
// kept in Option.ini [印刷設定] of the card folder, with the program folder's Option.ini as the
// default it offers and that it can register.
#include <QDialog>

class QCheckBox;
class QGroupBox;

class FrmPrintOption : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrintOption(QWidget* parent = nullptr);
    ~FrmPrintOption() override; // stores the window's place

    // Kind 1, the similar-region outline, is the only kind. Modal until OK, cancel or close.
    Q_INVOKABLE void Disp(const QString& szPath, qint32 eShoriKbn);

    QCheckBox* ChkRuiji() const { return m_ruiji; }

    void CsCmdOK_Click(int index); // 0 the card's option, 1 the default

private:
    QString m_path;
    qint32 m_kind = 0;
    QGroupBox* m_panel;
    QCheckBox* m_ruiji;
};
