#pragma once
// The indirect income-approach sheet (収益価格算出表(間接)) of one neighbourhood: residential
// cases, farmland and forest, and the adopted price. Options 0 and 1 leave the price to the
// user; option 2 adopts the forest price and locks the box.
#include "sheets/income/IncomeGridSheet.h"

class FrmShuekiKan : public IncomeGridSheet {
    Q_OBJECT
public:
    FrmShuekiKan();

protected:
    void ApplyAdoption() override;
};
