#pragma once
// The phrase editor "文章登録": one phrase typed or changed in a text box of several lines. The
// dialog only hides itself; the caller reads Bunsho and unloads it.
#include <QDialog>

class TextInput;

class FrmBunshoToroku : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Bunsho READ Bunsho)
public:
    explicit FrmBunshoToroku(QWidget* parent = nullptr);
    ~FrmBunshoToroku() override;

    // Shows szValue for editing, modally; 1 for OK, 2 when the dialog was closed.
    Q_INVOKABLE int Disp(const QString& szValue);
    // The text without its trailing blanks.
    QString Bunsho() const;

    TextInput* TxtBunsho() const { return m_text; }

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();

private:
    int m_result = 2;
    TextInput* m_text = nullptr;
};
