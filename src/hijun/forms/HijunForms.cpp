/*
 * Gives MduMain one factory per form of the comparison-table part, so that a form can be made from
 * its name alone and each factory call builds a new object.
 */
#include "hijun/forms/HijunForms.h"

#include "foundation/MduMain.h"
#include "hijun/ClsHijunSettei.h"
#include "hijun/forms/FrmHijun.h"
#include "hijun/forms/FrmHijunDel.h"
#include "hijun/forms/FrmHijunNew.h"
#include "hijun/forms/FrmHijunSel.h"
#include "hijun/forms/FrmHijunSettei.h"
#include "records/UnreadableNumbers.h"
#include "screens/MduMainForms.h"

namespace HijunForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmHijun"), [] { return new FrmHijun; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunNew"), [] { return new FrmHijunNew; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunDel"), [] { return new FrmHijunDel; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunSel"), [] { return new FrmHijunSel; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunSettei"), [] { return new FrmHijunSettei; });
    // The one table name is used twice below, as the table whose columns get their names from
    // SettingName and as the argument of UnreadableNumberScreen.
    const QString settings = QStringLiteral("T_HIJUNSETTEI");
    RegisterUnreadableColumnNames(settings, UnreadableNumberScreen(settings), &ClsHijunSettei::SettingName);
}

} // namespace HijunForms
