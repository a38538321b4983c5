#pragma once
// "比準表削除": deletes whole comparison-table groups (name, region kind, use, tie and symbols,
// both factor kinds, with their ranks, matrices and condition cells) of one Hijun.MDB.
#include "platform/database/Dao.h"

#include "hijun/HijunCodes.h"

#include <QDialog>

#include <array>

class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FrmHijunDel : public QDialog {
    Q_OBJECT
public:
    explicit FrmHijunDel(QWidget* parent = nullptr);
    ~FrmHijunDel() override;

    // Lists the groups of the database at szPath and shows the dialog modally; the database is
    // closed again when it hides. 1 after 削除開始 (whatever came of it), 2 after cancel or close.
    Q_INVOKABLE int Disp(const QString& szPath);

    // 0 checks all, 1 inverts, 2 clears.
    QPushButton* CmdCheck(int index) const { return m_check[index]; }
    QTreeWidget* Lvw() const { return m_lvw; }
    QProgressBar* PBar() const { return m_bar; }
    QPushButton* CmdOK() const { return m_ok; }
    QPushButton* CmdCancel() const { return m_cancel; }

    // Fills the list with the groups of the open database.
    void ListHijunGroups();
    // Asks, deletes the checked groups, then closes and compacts the database.
    void DeleteCheckedGroups();

public slots:
    void CmdCheck_Click(int index);
    void CmdOK_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Deletes the groups in one transaction and closes the database; false when one could not go.
    bool deleteGroups(const QList<QTreeWidgetItem*>& checked);

    QString m_path;
    dao::DatabasePtr m_db;
    bool m_cardFolder = false;
    int m_result = HijunCodes::Cancelled;
    bool m_activated = false;
    std::array<QPushButton*, 3> m_check{};
    QTreeWidget* m_lvw = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
