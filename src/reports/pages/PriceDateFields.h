#pragma once
// The price date as the report pages print it: the era as stored, year 1 as "元", month and day
// as plain numbers.
#include <QStringList>

class ClsTTRTitle;
class ReportFields;

namespace PriceDateFields {

QStringList Names();
// Sets the four fields, each statement skipped on failure.
void Set(ReportFields* page, const ClsTTRTitle& title);

} // namespace PriceDateFields
