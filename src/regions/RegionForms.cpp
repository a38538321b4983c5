#include "regions/RegionForms.h"

#include "foundation/MduMain.h"
#include "regions/cases/FrmHikaku.h"
#include "regions/FrmChoise.h"
#include "regions/FrmDlgFugou.h"
#include "regions/FrmHikakuNumber.h"
#include "regions/FrmHikakuSelect.h"
#include "regions/FrmJyokyo.h"
#include "regions/FrmRuiji.h"
#include "screens/MduMainForms.h"

namespace RegionForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmJyokyo"), [] { return new FrmJyokyo; });
    MduMain::RegisterForm(QStringLiteral("FrmHikakuSelect"), [] { return new FrmHikakuSelect; });
    MduMain::RegisterForm(QStringLiteral("FrmDlgFugou"), [] { return new FrmDlgFugou; });
    MduMain::RegisterForm(QStringLiteral("FrmHikakuNumber"), [] { return new FrmHikakuNumber; });
    MduMain::RegisterForm(QStringLiteral("FrmRuiji"), [] { return new FrmRuiji; });
    MduMain::RegisterForm(QStringLiteral("FrmChoise"), [] { return new FrmChoise; });
    MduMain::RegisterForm(QStringLiteral("FrmHikaku"), [] { return new FrmHikaku; });
}

} // namespace RegionForms
