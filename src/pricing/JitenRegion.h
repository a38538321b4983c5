#pragma once
// A region row held by the time-correction model with copies of the comparison cases its filled
// slots name, in slot order: transaction 01 to 05, published, base, income 01 to 05.
#include "records/CaseSlotRecord.h"

#include <functional>
#include <memory>
#include <vector>

struct JitenCase {
    std::unique_ptr<ComparisonCaseRecord> record;
    int kind; // DataKbn: 5 transaction, 3 published, 4 base, 7 income
};

class JitenRegion {
public:
    explicit JitenRegion(std::unique_ptr<CaseSlotRecord> record) : m_record(std::move(record)) {}

    CaseSlotRecord& record() const { return *m_record; }
    const std::vector<JitenCase>& cases() const { return m_cases; }

    // Reads the case of every filled slot from the comparison-case database; a case that is not
    // there is left out.
    void LoadCases(dao::Database& hikaku);
    // Stores the rate of each case into every slot of the row that names it.
    void StoreRates(const std::function<double(const QString& caseDate)>& rateOf);

    // Of a published or base case its F_JITEN, of a transaction or income case its transaction
    // date as "YYYYMMDD"; "" when it has none.
    static QString CaseDate(const JitenCase& c);

private:
    std::unique_ptr<CaseSlotRecord> m_record;
    std::vector<JitenCase> m_cases;
};
