#include "sheets/frame/SheetForms.h"

#include "foundation/MduMain.h"
#include "records/UnreadableNumbers.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenColumnNames.h"
#include "sheets/income/FrmSekisan.h"
#include "sheets/income/FrmShuekiChoku.h"
#include "sheets/income/FrmShuekiKan.h"
#include "sheets/jiten/FrmJitenShusei.h"
#include "sheets/kakusa/FrmKakusa.h"
#include "sheets/price/FrmBaishuKakaku.h"
#include "sheets/price/FrmChosei.h"
#include "sheets/price/FrmHijunKakaku.h"
#include "sheets/price/FrmHyojunKakaku.h"
#include "sheets/price/FrmRuijiGaiyo.h"
#include "youin/grid/YouinGrid.h"

namespace SheetForms {

void Register()
{
    MduMain::RegisterForm(QStringLiteral("FrmJitenShusei"), [] { return new FrmJitenShusei; });
    MduMain::RegisterForm(QStringLiteral("FrmHyojunKakaku"), [] { return new FrmHyojunKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmRuijiGaiyo"), [] { return new FrmRuijiGaiyo; });
    MduMain::RegisterForm(QStringLiteral("FrmBaishuKakaku"), [] { return new FrmBaishuKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmHijunKakaku"), [] { return new FrmHijunKakaku; });
    MduMain::RegisterForm(QStringLiteral("FrmChosei"), [] { return new FrmChosei; });
    MduMain::RegisterForm(QStringLiteral("FrmShuekiChoku"), [] { return new FrmShuekiChoku; });
    MduMain::RegisterForm(QStringLiteral("FrmShuekiKan"), [] { return new FrmShuekiKan; });
    MduMain::RegisterForm(QStringLiteral("FrmSekisan"), [] { return new FrmSekisan; });
    MduMain::RegisterForm(QStringLiteral("FrmKakusa"), [] { return new FrmKakusa; });
    // the stored values the sheets show, named as they show them
    RegisterUnreadableColumnNames(QStringLiteral("T_JITENSHUSEICALC"), &FrmJitenShusei::CaptionOf);
    RegisterScreenColumnNames<FrmShuekiChoku>(QStringLiteral("T_SHUEKICHOKU"), [](FrmShuekiChoku& sheet) { sheet.InitGrids(); });
    RegisterScreenColumnNames<FrmShuekiKan>(QStringLiteral("T_SHUEKIKAN"));
    RegisterScreenColumnNames<FrmSekisan>(QStringLiteral("T_SEKISAN"));
    for (const char* factors : {"T_JYOKYO_HYOJUN", "T_TAISHO_HYOJUN", "T_RUIJI_HYOJUN", "T_KOUJI_HYOJUN", "T_KIJUN_HYOJUN",
                                "T_TORIJIREI_HYOJUN", "T_SHUEKI_HYOJUN", "T_JYOKYO_CHIIKI", "T_RUIJI_CHIIKI"})
        RegisterUnreadableColumnNames(QString::fromLatin1(factors), [](const QString& column) {
            // the print switch no screen shows
            return column == QLatin1String("F_PRINT_KBN") ? UnshownColumn() : YouinGrid::CaptionOf(column);
        });
}

} // namespace SheetForms
