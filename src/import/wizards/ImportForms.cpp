/*
 * Gives the program the three import wizards, each built afresh by its factory when its form name
 * is asked for.
 */
#include "import/wizards/ImportForms.h"

#include "foundation/MduMain.h"
#include "import/wizards/FrmWizHijunImp.h"
#include "import/wizards/FrmWizHikakuImport.h"
#include "import/wizards/FrmWizMst.h"
#include "screens/MduMainForms.h"

namespace ImportForms {

void Register(std::function<void(const QString&)> upgradeFolder)
{
    // The hook is static in the frame, so this one call serves all three wizards.
    ImportWizardFrame::SetFolderUpgrade(std::move(upgradeFolder));
    MduMain::RegisterForm(QStringLiteral("FrmWizHikakuImport"), [] { return new FrmWizHikakuImport; });
    MduMain::RegisterForm(QStringLiteral("FrmWizMst"), [] { return new FrmWizMst; });
    MduMain::RegisterForm(QStringLiteral("FrmWizHijunImp"), [] { return new FrmWizHijunImp; });
}

} // namespace ImportForms
