#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "sheets/jiten/FrmJitenShusei.h"

namespace SheetForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmJitenShusei"), [] { return new FrmJitenShusei; });
}

} // namespace SheetForms
