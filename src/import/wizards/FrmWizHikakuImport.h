#pragma once
// The wizard that imports comparison cases of one kind into the Hikaku.MDB of a folder: from
// the cases of another folder, or from a price list (kinds 1, 2) or a unified-format file
// (JIREI10.TXT of either form for kind 3, JIREI31.TXT for kind 4) shown in a grid first.
#include "import/wizards/ImportWizardFrame.h"
#include "platform/database/Dao.h"
#include "screens/FrmCopyDlg.h"

#include <memory>

class ClaSpread;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class SpreadGrid;

class FrmWizHikakuImport : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit FrmWizHikakuImport(QWidget* parent = nullptr);
    ~FrmWizHikakuImport() override;

    // Checks the target folder, opens its Hikaku.MDB and shows the wizard modally for the kind
    // (1 published land, 2 base land, 3 transaction cases, 4 income cases); returns once hidden.
    Q_INVOKABLE void Disp(const QString& szPath, int eHikakuKbn);
    // Disp without showing: False when an entry check refused the folder (its box shown).
    bool Prepare(const QString& szPath, int eHikakuKbn);
    // The memory a file's listing may take (by default half of what the machine has available).
    void SetListingMemory(qint64 bytes) { m_listingMemory = bytes; }

    QRadioButton* OptDataKbn[2];
    QRadioButton* OptDataNendo[2];
    QRadioButton* OptPath[2];
    QLabel* LblMotoData;
    QLineEdit* ImTxtMotoPath;
    QLineEdit* ImTxtSakiPath;
    QPushButton* CsCmdRefer;
    QGroupBox* FrameNemdo;
    QGroupBox* FraMotoSelect;
    QTreeWidget* LvwList;
    SpreadGrid* Spd;
    QLabel* PanMsg;
    QLabel* PanSetteiEndMsg;

protected:
    void CmdNext_Click() override;
    void CmdOK_Click() override;

private:
    void InitWizard();
    void OptDataKbn_Click(int index);
    void OptPath_Click(int index);
    void CsCmdRefer_Click();
    void CmdCheck_Click(int index);
    void ListData();
    void ListFile();
    void ListOtherFolder();
    void StartImport();
    void ImportFile();
    void ImportOtherFolder();
    QString importIniPath() const;
    void SaveImportPath();
    bool refusedSource(const QString& folder) const;

    QString m_szPath;
    int m_kind = 0;
    dao::DatabasePtr m_db;
    std::unique_ptr<ClaSpread> m_sheet;
    QString m_listedFolder;          // the folder whose cases the list view shows
    qint32 m_listedLineOffset = 0;   // file line of grid row 1, less one
    CopyAnswer m_answer = CopyAnswer::OverWrite;
    qint64 m_listingMemory;
};
