/*
 * Binds the shared comparison-case logic to table T_KIJUN and makes newFactorRow supply
 * T_KIJUN_HYOJUN records as its factor rows.
 */
#pragma once
#include "records/ClsTKijunHyojun.h"
#include "records/ComparisonCaseRecord.h"

// Base land prices (comparison-case database).
class ClsTKijun : public ComparisonCaseRecord {
public:
    ClsTKijun() : ComparisonCaseRecord(QStringLiteral("T_KIJUN")) {}

protected:
    std::unique_ptr<FactorRowRecord> newFactorRow() const override { return std::make_unique<ClsTKijunHyojun>(); }
};
