#pragma once
// What the survey-sheet code writes into each template its item tables name: the column heads of
// its frame and, for every use that prints the template, the items, totals and title labels.
#include "reports/kit/ReportContract.h"
#include "reports/sheets/SurveyItems.h"

#include <QList>

namespace SurveyContracts {

QList<ReportContract> All();
// The templates of the individual-factor sheets (page 8) or the area-factor sheets (page 10).
QList<ReportContract> Of(SurveyItems::Factor factor);

} // namespace SurveyContracts
