/*
 * Binds the shared comparison-case logic to table T_KOUJI and makes newFactorRow supply
 * T_KOUJI_HYOJUN records as its factor rows.
 */
#pragma once
#include "records/ClsTKoujiHyojun.h"
#include "records/ComparisonCaseRecord.h"

// Published land prices (comparison-case database).
class ClsTKouji : public ComparisonCaseRecord {
public:
    ClsTKouji() : ComparisonCaseRecord(QStringLiteral("T_KOUJI")) {}

protected:
    std::unique_ptr<FactorRowRecord> newFactorRow() const override { return std::make_unique<ClsTKoujiHyojun>(); }
};
