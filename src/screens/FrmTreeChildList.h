#pragma once
// Picks one entry of the factor data of a region, other than the one already in use.
#include "screens/TreeChildSource.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class FrmTreeChildList : public QDialog {
    Q_OBJECT
public:
    explicit FrmTreeChildList(QWidget* parent = nullptr);
    ~FrmTreeChildList() override;

    // Lists every entry but lnExistIndex and shows the dialog modally: 1 after OK, 2 when closed.
    int Disp(const TreeChildSource& obYouin, std::int32_t lnExistIndex);
    // The entry number of the selected line; 0 when none is selected.
    std::int32_t SelIndex() const;

private:
    void CmdOK_Click();

    QListWidget* LstChild;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
};
