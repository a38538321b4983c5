/*
 * Defines the cost-approach price sheet by handing its settings, its calculator and its print step
 * to the shared grid sheet, which does the rest. What is special here is the adoption: the chosen
 * option number is stored, and the price itself comes back from the calculator.
 */
#include "sheets/income/FrmSekisan.h"

#include "income_cost/CalcSekisan.h"
#include "reports/runs/ClsRpt_CoRpt.h"

// Designated initialisers have to keep the order in which the struct declares its members, so a
// new setting goes in at its declared place and not at the end.
FrmSekisan::FrmSekisan()
    : IncomeGridSheet({.formName = QStringLiteral("FrmSekisan"),
                       .title = QStringLiteral("積算価格算出表"),
                       .listTitle = QStringLiteral(" 近隣地域符号編集"),
                       .multiSelect = true,
                       .bottomPane = true,
                       .savesBeforePrint = false},
                      {.grids = QStringLiteral("Sekisan"),
                       .cards = {{{"宅地地域内の土地", "『宅地地域内の土地』へｼﾞｬﾝﾌﾟします"},
                                  {"最近造成された一団地の宅地", "『最近造成された一団地の宅地』へｼﾞｬﾝﾌﾟします"},
                                  {"宅地見込地地域内の土地", "『宅地見込地地域内の土地』へｼﾞｬﾝﾌﾟします"}}},
                       .noteCard = 2,
                       .noteUnderGrid = true,
                       .note = {QStringLiteral("※投下資本収益率は (1＋nc)で求められます。"),
                                QStringLiteral("※前価係数は (1＋n'c)で求められます。"),
                                QStringLiteral("※熟成度修正は (1＋r÷100)<sup>m</sup>で求められます（rは％）。")},
                       .frame = QStringLiteral("積算価格及び採用理由"),
                       .priceLabel = QStringLiteral("積算価格"),
                       .priceField = QStringLiteral("F_SEKISAN"),
                       .phraseCategory = 14,
                       .adoptionSources = {QStringLiteral("F_TAKU1_SEKISAN"), QStringLiteral("F_DAN_SEKISAN"),
                                           QStringLiteral("F_MIKOM_SEKISAN")}},
                      std::make_unique<CalcSekisan>(),
                      // A neighbourhood gone from the card ends the run.
                      {.member = &ClsRpt_CoRpt::Print13, .stopAtMissing = true})
{
}

// Without a chosen option both the price and its lock stay as they are.
void FrmSekisan::ApplyAdoption()
{
    const int option = SelectedOption();
    if (option < 0)
        return;
    // Locked before the store, so the box is already closed to typing when the adopted price
    // arrives in it.
    LockPrice(true);
    // The calculator adopts the option's price into F_SEKISAN and announces it.
    Store(QStringLiteral("F_SAIYO"), Variant(qint16(option)));
}
