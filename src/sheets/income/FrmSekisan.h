#pragma once
// The cost-approach sheet (積算価格算出表) of one neighbourhood: residential cases, a recently
// developed plot and prospective residential land, and the adopted price. Every option adopts
// the price of its computation: the price box stays locked.
#include "sheets/income/IncomeGridSheet.h"

class FrmSekisan : public IncomeGridSheet {
    Q_OBJECT
public:
    FrmSekisan();

protected:
    void ApplyAdoption() override;
};
