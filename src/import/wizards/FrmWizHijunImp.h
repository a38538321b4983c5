#pragma once
// The wizard that brings comparison-table items into the Hijun.MDB of a folder from the
// card-storage folder, another folder, the older edition's folder (its Jet Hijun.MDB copied
// first) or the program's Kihon folder, into one or more regions of a card or into a region
// kind and use of a shared folder; or that copies one table of the folder to another name or
// region inside it.
#include "import/HijunImportStore.h"
#include "import/wizards/ImportWizardFrame.h"

#include <functional>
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
    QWidget* PanPath;
    QComboBox* CboHijun;
    QComboBox* CboChiiki;
    QComboBox* CboYouto;
    QLabel* LblChiiki[4];            // 0 list, 1 import target, 2 copy source, 3 copy target
    QLabel* LblYouto[4];
    QRadioButton* OptKbn[6];         // list: 個別的要因のみ, 地域要因のみ, 全て; copy: the same at 3 to 5
    QPushButton* CsCmdDisp;
    QTreeWidget* LvwList;
    QWidget* PanNormalMsg;
    QRadioButton* OptHijunName[2];
    QLineEdit* ImTxtHijunName;
    QGroupBox* FraSakiCombo;
    QComboBox* CboChiikiSaki[2];     // 0 copy target, 1 import target
    QComboBox* CboYoutoSaki[2];
    QGroupBox* FraSakiGrid;
    SpreadGrid* Spd_Kinrin;
    SpreadGrid* Spd_Ruiji;
    QWidget* PanCopyMsg;
    QComboBox* CboHijunMoto;
    QComboBox* CboChiikiMoto;
    QComboBox* CboYoutoMoto;
    QLabel* LblYoutoName;
    QComboBox* CboHijunSaki;
    SpreadGrid* Spd;
    QRadioButton* OptDataKbn[3];
    QLabel* LblMsg;

protected:
    void CmdNext_Click() override;
    void CmdBack_Click() override;
    void CmdOK_Click() override;

private:
    // The combos a fill mode works on (1 list, 2 copy source, 3 copy target, 4 import target)
    // and whether its folder is shared.
    struct ModeCombos {
        QComboBox* hijun;
        QComboBox* region;
        QComboBox* use;
        bool shared;
        bool source;
    };
    ModeCombos combos(int mode) const;
    static QString trimmedRight(QString text);
    // A target grid: the tick, the region's F_CODE (hidden), its symbol and its use.
    static void InitRegionGrid(ClaSpread& sheet);

    void OptPath_Click(int index);
    // The source or target Hijun.MDB opened shared; nullptr after the box of a failure.
    dao::DatabasePtr openHijun(bool source, bool showErrors = true);
    bool FillHijunCombo(int mode);
    bool FillChiikiCombo(int mode);
    void FillYoutoCombo(int mode);
    bool FillSakiRegions();
    void ShowHijunList();
    // A row of the card target's region grids is ticked.
    bool regionTicked() const;
    bool CheckStart();
    bool ImportHijun(int nKind, const QString& szKindText, qint32 lnCode, const QString& szText);
    int filterKbn(int mode) const;
    int dataKbn() const;
    std::function<CopyAnswer(const QString&)> overwriteQuestion(dao::Database& target);

    // The copy inside the folder (FrmWizHijunImpCopy.cpp).
    QWidget* BuildCopyPanel(QWidget* parent);
    void CboChiikiMoto_Click();
    void CboYoutoMoto_Click();
    bool CopyRun();
    void CopyHijunInFolder(qint32 lnSakiCode, const QString& szSakiText);
    bool CopyChecks();
    void fillCopyTargets(const QList<HijunImportStore::CardRegion>& regions, int side);

    QString m_szPath;
    bool m_bMotoByKind = false;
    bool m_bSakiByKind = false;
    bool m_bOldSystem = false;
    bool m_bAsked = false;
    CopyAnswer m_nCopyAnswer = CopyAnswer::OverWrite;
    HijunImportStore::Source m_source;
    std::unique_ptr<ClaSpread> m_kinrin;
    std::unique_ptr<ClaSpread> m_ruiji;
    std::unique_ptr<ClaSpread> m_spd;
};
