/*
 * Configures the indirect income-approach sheet and decides which figure becomes the adopted
 * price. The constructor only hands the shared grid sheet its captions, field names and
 * calculator; layout, loading and storing happen there. ApplyAdoption is the one step supplied
 * here, and the base calls it after a load, on a click of an option and when the forest price is
 * announced again.
 */
#include "sheets/income/FrmShuekiKan.h"

#include "income_cost/CalcShuekiKan.h"
#include "reports/runs/ClsRpt_CoRpt.h"

namespace {

const QString kForestPrice = QStringLiteral("F_RIN_SHUEKI");

} // namespace

FrmShuekiKan::FrmShuekiKan()
    : IncomeGridSheet({.formName = QStringLiteral("FrmShuekiKan"),
                       .title = QStringLiteral("収益価格算出表(間接)"),
                       .listTitle = QStringLiteral(" 近隣地域符号編集"),
                       .multiSelect = true,
                       .bottomPane = true},
                      {.grids = QStringLiteral("ShuekiKan"),
                       .cards = {{{"宅地地域内の土地", "『宅地地域内の土地』へｼﾞｬﾝﾌﾟします"},
                                  {"農地地域内の土地", "『農地地域内の土地』へｼﾞｬﾝﾌﾟします"},
                                  {"林地地域内の土地", "『林地地域内の土地』へｼﾞｬﾝﾌﾟします"}}},
                       .noteCard = 2,
                       .noteUnderGrid = false,
                       .note = {QStringLiteral("※収益還元率は (1＋r÷100)<sup>u</sup>－1で求められます（rは％）。")},
                       .frame = QStringLiteral("収益価格及び採用理由"),
                       .priceLabel = QStringLiteral("収益価格"),
                       .priceField = QStringLiteral("F_SHUEKI"),
                       .phraseCategory = 16,
                       .adoptionSources = {kForestPrice}},
                      std::make_unique<CalcShuekiKan>(), {.member = &ClsRpt_CoRpt::Print12})
{
}

void FrmShuekiKan::ApplyAdoption()
{
    // Negative while no option is checked; then the price and its lock stay as they are.
    const int option = SelectedOption();
    if (option == 2) {
        const StoredCell price = Cell(kForestPrice);
        // Locking comes before the figure is shown, because a read-only box stores nothing of its
        // own.
        LockPrice(true);
        const std::optional<double> figure = price.Figure().value;
        ShowPrice(figure ? Variant(*figure) : Variant::null());
        // The stored copy goes into the record, not the double the box shows, so a forest price
        // without a readable figure is passed on while the box is empty.
        Store(QStringLiteral("F_SHUEKI"), price.Copy());
    } else if (option >= 0) {
        LockPrice(false); // the user types the adopted price
    }
    // No selection is stored as option 0: -1 becomes 0, while 2 stays 2.
    Store(QStringLiteral("F_SAIYO"), Variant(qint16(qMax(option, 0))));
}
