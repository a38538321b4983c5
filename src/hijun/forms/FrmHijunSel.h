#pragma once
// "比準表選択": chooses one comparison-table name of a folder's Hijun.MDB.
#include "hijun/HijunCodes.h"
#include "hijun/HijunItemKey.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;

class FrmHijunSel : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString HijunName READ HijunName)
public:
    explicit FrmHijunSel(QWidget* parent = nullptr);
    ~FrmHijunSel() override;

    // Lists the table names of the folder's Hijun.MDB and shows the dialog modally: 1 when a
    // name was chosen with OK, 2 otherwise.
    Q_INVOKABLE int Disp(const QString& szPath);
    // The same for one region: only the tables of its factor kind, region kind and use, those
    // holding items for its side and symbol first, the others marked; the list opens on the
    // region's adopted table (region.hijunName).
    Q_INVOKABLE int DispFor(const QString& szPath, const HijunItemKey& region);
    // The chosen name; "" after a cancel.
    QString HijunName() const { return m_hijunName; }

    QComboBox* CboHijun() const { return m_cbo; }
    QPushButton* CmdOK() const { return m_ok; }
    QPushButton* CmdCancel() const { return m_cancel; }

    // Fills the list again from the folder, keeping the selected position.
    void LoadHijunNames();

public slots:
    void CmdOK_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_path;
    std::optional<HijunItemKey> m_region; // the region whose tables are listed
    QString m_adopted;
    QString m_hijunName;
    int m_result = HijunCodes::Cancelled;
    bool m_activated = false;
    QComboBox* m_cbo = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
