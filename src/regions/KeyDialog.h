#pragma once
// A modal dialog that asks the key of one row of a database in a card folder: OK closes it only
// when the key passes the dialog's check, which refuses a key another row of the table holds.
// The window keeps its position; the database closes (counted) with the dialog.
#include "platform/database/Dao.h"
#include "records/TableRows.h"

#include <QDialog>

class QHBoxLayout;

class KeyDialog : public QDialog {
    Q_OBJECT
public:
    ~KeyDialog() override;

public slots:
    void CsCmdOK_Click();
    void CsCmdCancel_Click();

protected:
    explicit KeyDialog(QWidget* parent);

    // The dialog's checks of the typed key, with their messages; True lets OK close it.
    virtual bool CheckKey() = 0;
    // The control that takes the focus when the dialog first shows.
    virtual QWidget* FirstFocus() const = 0;

    // The OK and cancel buttons at the foot. Enter presses OK only where it is the default button.
    enum class EnterKey { Walks, PressesOk };
    QHBoxLayout* ButtonFoot(EnterKey enter = EnterKey::Walks);
    // Opens the database file of the folder for the row of the code; the answer is 2 until OK.
    void OpenFor(const QString& szPath, const QString& fileName, qint32 code);
    // Shows the dialog modally: 1 when OK passed the check, 2 otherwise.
    int Run();
    // Whether another row of the table holds the key, after its message; an error shows the shared
    // box and counts as held.
    bool KeyInUse(const QString& table, const ColumnValues& key);
    // A hidden or disabled control cannot take the focus: it stays where it was.
    void focusSafe(QWidget* control);
    // The open database; null when it did not open.
    dao::Database* database() const { return m_db.get(); }

    void showEvent(QShowEvent* event) override;

private:
    int m_result = 2;
    qint32 m_code = 0;
    dao::DatabasePtr m_db;
    bool m_activated = false;
};
