/*
 * Binds the shared comparison-case logic to table T_SHUEKI and makes newFactorRow supply
 * T_SHUEKI_HYOJUN records as its factor rows.
 */
#pragma once
#include "records/ClsTShuekiHyojun.h"
#include "records/ComparisonCaseRecord.h"

// Income cases (comparison-case database).
class ClsTShueki : public ComparisonCaseRecord {
public:
    ClsTShueki() : ComparisonCaseRecord(QStringLiteral("T_SHUEKI")) {}

protected:
    std::unique_ptr<FactorRowRecord> newFactorRow() const override { return std::make_unique<ClsTShuekiHyojun>(); }
};
