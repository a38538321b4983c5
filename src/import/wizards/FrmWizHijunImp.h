#pragma once
// The wizard that brings comparison-table items into the Hijun.MDB of a folder from the
// card-storage folder, another folder, the older edition's folder (its Jet Hijun.MDB copied
// first) or the program's Kihon folder, into one or more regions of a card or into a region
// kind and use of a shared folder.
#include "import/wizards/HijunImportStore.h"
#include "import/wizards/ImportWizardFrame.h"

#include <memory>

class ClaSpread;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class SpreadGrid;

class FrmWizHijunImp : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit FrmWizHijunImp(QWidget* parent = nullptr);
    ~FrmWizHijunImp() override;

    // Shows the wizard modally for the target folder; returns once hidden.
    Q_INVOKABLE void Disp(const QString& szPath);
    void Prepare(const QString& szPath);

    // True when source and target pass; the messages of the checks otherwise.
    bool CheckFolders();

    QRadioButton* OptPath[5];
    QLabel* LblMotoPath;
    QLineEdit* ImTxtMotoPath;
    QLineEdit* ImTxtSakiPath;
    QPushButton* CsCmdRefer;
    QComboBox* CboHijun;
    QComboBox* CboChiiki;
    QComboBox* CboYouto;
    QLabel* LblChiiki0;
    QLabel* LblYouto0;
    QRadioButton* OptKbn[3];         // 個別的要因のみ, 地域要因のみ, 全て
    QPushButton* CsCmdDisp;
    QTreeWidget* LvwList;
    QRadioButton* OptHijunName[2];
    QLineEdit* ImTxtHijunName;
    QGroupBox* FraSakiCombo;
    QComboBox* CboChiikiSaki;
    QComboBox* CboYoutoSaki;
    QGroupBox* FraSakiGrid;
    SpreadGrid* Spd_Kinrin;
    SpreadGrid* Spd_Ruiji;
    QRadioButton* OptDataKbn[3];
    QLabel* LblMsg;

protected:
    void CmdNext_Click() override;
    void CmdBack_Click() override;
    void CmdOK_Click() override;

private:
    void OptPath_Click(int index);
    dao::DatabasePtr openSource(bool showErrors = true);
    bool FillHijunCombo();
    bool FillChiikiCombo(int mode);
    void FillYoutoCombo(int mode);
    bool FillSakiRegions();
    void ShowHijunList();
    bool CheckStart();
    bool ImportHijun(int nKind, const QString& szKindText, qint32 lnCode, const QString& szText);
    int filterKbn() const;

    QString m_szPath;
    bool m_bMotoByKind = false;
    bool m_bSakiByKind = false;
    bool m_bOldSystem = false;
    bool m_bAsked = false;
    CopyAnswer m_nCopyAnswer = CopyAnswer::OverWrite;
    HijunImportStore::Source m_source;
    std::unique_ptr<ClaSpread> m_kinrin;
    std::unique_ptr<ClaSpread> m_ruiji;
};
