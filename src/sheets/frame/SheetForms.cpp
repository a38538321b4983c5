#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "sheets/kakusa/FrmKakusa.h"

namespace SheetForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmKakusa"), [] { return new FrmKakusa; });
}

} // namespace SheetForms
