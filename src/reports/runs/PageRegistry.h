#pragma once
// The report pages 1 to 14 in the order the report-print screen lists them: each page's number and
// name, the contracts of its templates, the builder member that prints it for the whole card,
// whether the binding order groups it by neighbourhood and whether the screen ticks it at first.
// The runs, the report-print screen and the contract test read this one table.
#include "reports/kit/ReportContract.h"

#include <QList>

#include <cstdint>
#include <span>

class ClsRpt_CoRpt;

struct ReportPageEntry {
    std::int32_t page;
    const char16_t* name;
    QList<ReportContract> (*contracts)();
    void (ClsRpt_CoRpt::*printAll)(std::int32_t mode);
    bool bound;  // pages 8 to 11: neighbourhood by neighbourhood in binding order
    bool ticked; // on when the report-print screen opens
};

namespace PageRegistry {

std::span<const ReportPageEntry> Pages();
// The entry of a page number; null for another number.
const ReportPageEntry* Find(std::int32_t page);

} // namespace PageRegistry
