#pragma once
// What the survey-sheet code writes into each template its item tables name: the column heads of
// its frame and, for every use that prints the template, the items, totals and title labels.
#include "reports/engine/ReportContract.h"

#include <QList>

namespace SurveyContracts {

QList<ReportContract> All();

} // namespace SurveyContracts
