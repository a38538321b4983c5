#include "income_cost/NonNegativeRule.h"

#include <QRegularExpression>

namespace NonNegativeRule {

bool Applies(const QString& field)
{
    static const QRegularExpression never(QStringLiteral(
        // expenses and costs
        "^(F_TAKU\\d_SOUHIYOU|F_NOU_KEIEIHI|F_RIN_ZORIN|F_RIN_SHIHON|F_SOU_HIYOU|F_SOU_HIYOUM2|F_SHUZEN|F_IJIKANRI"
        "|F_KOUSO_TOCHI|F_KOUSO_TATE|F_SONGAI|F_JUNBI|F_KUSHITSU|F_TORIKOWASHI|F_ETC_HIYOU|F_TOUSHI|F_TOUSHI_M2"
        "|F_TAKU\\d_ZOSEI|F_DAN_SOCHI|F_DAN_ZOSEI|F_MIKOM_ZOSEI"
        // the cost prices typed for the residential cases
        "|F_TAKU\\d_SEKISAN"
        // gross incomes
        "|F_TAKU\\d_SOUSHUEKI|F_NOU_SOSHUNYU|F_RIN_BATSUSHUNYU|F_RIN_KANBATSU|F_SOU_SHUEKI|F_SOU_SHUEKI_M2|F_ETC_SHUNYU"
        // the months of a deposit or key money, terms in years, shares of a whole
        "|F_HOSHO_MONTH\\d|F_KENRI_MONTH\\d|F_RIN_KANGEN_U|F_MIKOM_TOUKA_N|F_MIKOM_ZENKA_ND|F_MIKOM_JUKU_M"
        "|F_MIKOM_FUTAI|F_MIKOM_SOCHI|F_YUKOU\\d?"
        // the rates of return: on the capital invested, of the land and of the farmland
        "|F_MIKOM_TOUKA_C|F_TAKU\\d_RIMAWARI|F_NOU_RIMAWARI"
        // rents
        "|F_SHIHARAIM2_\\d|F_SHIHARAI_\\d|F_JISSHITSU\\d|F_SHIHARAI\\d|F_NEN_SHIHARAI|F_KIJUN_JISSHITSU|F_KIJUN_SHIHARAI"
        // areas
        "|F_CHISEKI|F_CHIKUM2_GEN|F_NOBEM2_GEN|F_CHIKUM2_YUKO|F_NOBEM2_YUKO|F_YUKAM2_\\d|F_YUKOUM2_\\d"
        "|F_TAKU\\d_SHIKICHI|F_DAN_YUKOUM2)$"));
    return never.match(field).hasMatch();
}

double Minimum(const QString& field, double declared)
{
    return Applies(field) && declared < 0 ? 0 : declared;
}

} // namespace NonNegativeRule
