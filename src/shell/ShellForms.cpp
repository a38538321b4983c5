#include "shell/ShellForms.h"

#include "foundation/MduMain.h"
#include "shell/FrmBackupRestore.h"
#include "shell/FrmFileSelect.h"
#include "shell/FrmOption.h"
#include "shell/FrmVer.h"

namespace ShellForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmBackupRestore"), [] { return new FrmBackupRestore; });
    MduMain::RegisterForm(QStringLiteral("FrmFileSelect"), [] { return new FrmFileSelect; });
    MduMain::RegisterForm(QStringLiteral("FrmOption"), [] { return new FrmOption; });
    MduMain::RegisterForm(QStringLiteral("FrmVer"), [] { return new FrmVer; });
}

} // namespace ShellForms
