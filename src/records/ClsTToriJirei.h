/*
 * Binds the transaction-case table to its own kind of factor row, which the base class obtains
 * through newFactorRow.
 */
#pragma once
#include "records/ClsTToriJireiHyojun.h"
#include "records/ComparisonCaseRecord.h"

// Transaction cases (comparison-case database).
class ClsTToriJirei : public ComparisonCaseRecord {
public:
    ClsTToriJirei() : ComparisonCaseRecord(QStringLiteral("T_TORIJIREI")) {}

protected:
    std::unique_ptr<FactorRowRecord> newFactorRow() const override { return std::make_unique<ClsTToriJireiHyojun>(); }
};
