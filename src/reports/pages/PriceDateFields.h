#pragma once
// The price date as the report pages print it: the era as stored, year 1 as "元", month and day
// as plain numbers.
#include <QStringList>

class ClsTTRTitle;
class ReportFields;
class ReportRun;

namespace PriceDateFields {

QStringList Names();
// Sets the four fields through the run, each statement skipped on failure; parts that name no
// day of their era (StoredValue::DateParts) print blank, told to the run.
void Set(ReportRun& run, ReportFields* page, const ClsTTRTitle& title);

} // namespace PriceDateFields
