#include "shell/ShellForms.h"

#include "foundation/MduMain.h"
#include "hijun/HijunForms.h"
#include "regions/RegionForms.h"
#include "shell/FrmBackupRestore.h"
#include "shell/FrmBunsho.h"
#include "shell/FrmBunshoToroku.h"
#include "shell/FrmFileSelect.h"
#include "shell/FrmMst.h"
#include "shell/FrmOption.h"
#include "shell/FrmSettei.h"
#include "shell/FrmTitle.h"
#include "shell/FrmVer.h"

namespace ShellForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmBackupRestore"), [] { return new FrmBackupRestore; });
    MduMain::RegisterForm(QStringLiteral("FrmFileSelect"), [] { return new FrmFileSelect; });
    MduMain::RegisterForm(QStringLiteral("FrmOption"), [] { return new FrmOption; });
    MduMain::RegisterForm(QStringLiteral("FrmVer"), [] { return new FrmVer; });
    MduMain::RegisterForm(QStringLiteral("FrmTitle"), [] { return new FrmTitle; });
    MduMain::RegisterForm(QStringLiteral("FrmSettei"), [] { return new FrmSettei; });
    MduMain::RegisterForm(QStringLiteral("FrmBunsho"), [] { return new FrmBunsho; });
    MduMain::RegisterForm(QStringLiteral("FrmBunshoToroku"), [] { return new FrmBunshoToroku; });
    MduMain::RegisterForm(QStringLiteral("FrmMst"), [] { return new FrmMst; });
    HijunForms::Register();
    RegionForms::Register();
}

} // namespace ShellForms
