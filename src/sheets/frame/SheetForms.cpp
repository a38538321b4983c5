#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "sheets/income/FrmShuekiChoku.h"

namespace SheetForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmShuekiChoku"), [] { return new FrmShuekiChoku; });
}

} // namespace SheetForms
