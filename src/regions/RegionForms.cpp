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
#include "screens/ScreenColumnNames.h"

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
    // the stored values the screens show, named as they show them
    RegisterScreenColumnNames<FrmJyokyo>(QStringLiteral("T_JYOKYO"));
    RegisterScreenColumnNames<FrmJyokyo>(QStringLiteral("T_TAISHO"), &FrmJyokyo::SetupGrid, &FrmJyokyo::TaishoCaption);
    RegisterScreenColumnNames<FrmRuiji>(QStringLiteral("T_RUIJI"), &FrmRuiji::SetupGrid);
    const char* const cases[] = {"T_KOUJI", "T_KIJUN", "T_TORIJIREI", "T_SHUEKI"};
    for (qint32 kind = 1; kind <= 4; ++kind)
        RegisterScreenColumnNames<FrmHikaku>(QString::fromLatin1(cases[kind - 1]),
                                             [kind](FrmHikaku& screen) { screen.ArrangeFor(kind); });
}

} // namespace RegionForms
