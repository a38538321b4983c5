#pragma once
// The wizard that copies the rows of one master table (eras, municipalities of a prefecture,
// zoning districts, land-use kinds) from the Mst.MDB of another folder into a folder's.
#include "import/wizards/ImportWizardFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class FrmWizMst : public ImportWizardFrame {
    Q_OBJECT
public:
    explicit FrmWizMst(QWidget* parent = nullptr);

    // Shows the wizard modally for the target folder, the master key ("T_ERA", "T_KEN",
    // "T_YOUTO", "T_TOCHIYOUTO") and the prefecture chosen; returns once hidden.
    Q_INVOKABLE void Disp(const QString& szPath, const QString& szMstName, const QString& szKenName);
    // Disp without showing.
    void Prepare(const QString& szPath, const QString& szMstName, const QString& szKenName);

    QRadioButton* OptPath[2];
    QLineEdit* ImTxtMotoPath;
    QLineEdit* ImTxtSakiPath;
    QPushButton* CsCmdRefer;
    QComboBox* CboMst;
    QComboBox* CboKen;
    QTreeWidget* LvwList;
    QRadioButton* OptOverwrite[2];   // 上書き, 無視

protected:
    void CmdNext_Click() override;
    void CmdOK_Click() override;

private:
    void FillPrefectureList();
    bool ListMaster();
    void ImportMaster();
    QString MasterTableName(int nIndex) const;

    QString m_szPath;
    int m_lastMaster = 0;
    QString m_lastFolder;
};
