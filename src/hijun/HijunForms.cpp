/*
 * Makes the comparison-table forms available by name: each name is registered with a function that
 * creates a new form when it is called, so Register itself builds no form and must run before one
 * is requested by name.
 */
#include "hijun/HijunForms.h"

#include "foundation/MduMain.h"
#include "hijun/FrmHijun.h"
#include "hijun/FrmHijunDel.h"
#include "hijun/FrmHijunNew.h"
#include "hijun/FrmHijunSel.h"
#include "hijun/FrmHijunSettei.h"

namespace HijunForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmHijun"), [] { return new FrmHijun; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunNew"), [] { return new FrmHijunNew; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunDel"), [] { return new FrmHijunDel; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunSel"), [] { return new FrmHijunSel; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunSettei"), [] { return new FrmHijunSettei; });
}

} // namespace HijunForms
