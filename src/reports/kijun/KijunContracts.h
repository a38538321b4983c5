#pragma once
// What the criteria-sheet code writes into each template its item tables name: the header, the
// cells of every item a use of the template prints (by that use's layout type), the fixed
// captions and the title captions; the switch labels it only hides.
#include "reports/kijun/KijunItems.h"
#include "reports/kit/ReportContract.h"

#include <QList>

namespace KijunContracts {

QList<ReportContract> All();
// The templates of the individual criteria sheets (page 9) or the area criteria sheets (page 11).
QList<ReportContract> Of(KijunItems::Factor factor);

// The cell fields of an item for a use.
QStringList ItemFields(const KijunItems::Item& item, const QString& use);

} // namespace KijunContracts
