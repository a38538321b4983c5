/*
 * Connects the comparison-case slots of a region row with the case records they name. slotTable
 * maps each slot to its key and rate columns; LoadCases uses it to copy a filled slot's key into a
 * fresh record and read that record, and StoreRates uses it again to find the slots that take a
 * rate. LoadCases must run first, since StoreRates walks only the cases it kept. Both follow the
 * same key rule, in which published and base slots carry one number more than the others.
 */
#include "pricing/JitenRegion.h"

#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/MduValmoraCase.h"
#include "records/StoredValue.h"

#include <array>

namespace {

enum Kind { Published = 3, Base = 4, Transaction = 5, Income = 7 };

// The key columns of a slot; published and base slots have a third number.
struct Slot {
    int kind;
    QString no1, no2, no3, jiten, rate;
};

// n is padded to two digits, so transaction 3 gives F_TJIREI_03_NO1 for the key but
// F_TJ03_JITENRITSU for the rate; no3 stays empty.
Slot caseSlot(int kind, int n)
{
    const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString key = (kind == Transaction ? QStringLiteral("F_TJIREI_") : QStringLiteral("F_SJIREI_")) + nn;
    const QString rate = (kind == Transaction ? QStringLiteral("F_TJ") : QStringLiteral("F_SJ")) + nn + "_JITENRITSU";
    return {kind, key + "_NO1", key + "_NO2", {}, key + "_JITEN", rate};
}

Slot landSlot(int kind)
{
    const QString p = kind == Published ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
    return {kind, p + "_NO1", p + "_NO2", p + "_NO3", p + "_JITEN", p + "_JITENRITSU"};
}

// The order here becomes the order of m_cases, as LoadCases goes through the table from start to
// end.
const std::array<Slot, 12>& slotTable()
{
    static const std::array<Slot, 12> table{
        caseSlot(Transaction, 1), caseSlot(Transaction, 2), caseSlot(Transaction, 3), caseSlot(Transaction, 4),
        caseSlot(Transaction, 5), landSlot(Published), landSlot(Base), caseSlot(Income, 1), caseSlot(Income, 2),
        caseSlot(Income, 3), caseSlot(Income, 4), caseSlot(Income, 5)};
    return table;
}

std::unique_ptr<ComparisonCaseRecord> newCase(int kind)
{
    switch (kind) {
    case Published:
        return std::make_unique<ClsTKouji>();
    case Base:
        return std::make_unique<ClsTKijun>();
    case Transaction:
        return std::make_unique<ClsTToriJirei>();
    default:
        return std::make_unique<ClsTShueki>();
    }
}

bool isLand(int kind) { return kind == Published || kind == Base; }

const std::array<QString, 4>& caseKeyColumns()
{
    static const std::array<QString, 4> names{QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"),
                                              QStringLiteral("F_NUMBER3"), QStringLiteral("F_JITEN")};
    return names;
}

// The slot's number parts; none when a part holds no whole number (the slot names no case).
std::optional<std::pair<qint32, qint32>> slotNumbers(const RecordBase& region, const Slot& s)
{
    return MduValmora::SlotNumbers(region, isLand(s.kind) ? s.no2 : QString(), isLand(s.kind) ? s.no3 : s.no2);
}

// Tells whether a slot names the case c, by the same columns that LoadCases filled. For a
// transaction or income slot the middle number is not compared, as the slot has no column for it.
bool holds(const RecordBase& region, const Slot& s, const RecordBase& c)
{
    const std::optional<std::pair<qint32, qint32>> numbers = slotNumbers(region, s);
    if (!numbers)
        return false;
    const StoredValue::Reading<qint32> second = c.Cell(caseKeyColumns()[1]).CaseNumber();
    const StoredValue::Reading<qint32> third = c.Cell(caseKeyColumns()[2]).CaseNumber();
    return region.Cell(s.no1).Text() == c.Cell(caseKeyColumns()[0]).Text()
           && (!isLand(s.kind) || second.value == numbers->first) && third.value == numbers->second
           && region.Cell(s.jiten).SameAs(c.Cell(caseKeyColumns()[3]));
}

} // namespace

void JitenRegion::LoadCases(dao::Database& hikaku)
{
    for (const Slot& s : slotTable()) {
        if (m_record->Cell(s.no1).Text().trimmed().isEmpty() || !slotNumbers(*m_record, s))
            continue; // an empty slot, or one whose number is no number: no case
        auto c = newCase(s.kind);
        c->Clear();
        // the slot's key as it is stored; a transaction or income slot has no middle number
        const std::array<QString, 4>& key = caseKeyColumns();
        c->COLDATA(key[0], m_record->Cell(s.no1).Copy());
        if (isLand(s.kind))
            c->COLDATA(key[1], m_record->Cell(s.no2).Copy());
        else
            c->COLDATA(key[1], Variant(std::int32_t(0)));
        c->COLDATA(key[2], m_record->Cell(isLand(s.kind) ? s.no3 : s.no2).Copy());
        c->COLDATA(key[3], m_record->Cell(s.jiten).Copy());
        // A case that is not found is freed with c at the end of the pass. Found ones are added to
        // what m_cases already holds, so a second call would append them again.
        if (c->ReadNo(hikaku))
            m_cases.push_back({std::move(c), s.kind});
    }
}

void JitenRegion::StoreRates(const std::function<double(const QString&)>& rateOf)
{
    for (const JitenCase& c : m_cases) {
        const double rate = rateOf(CaseDate(c));
        // One case can stand in several slots, so a match does not end the search. The kind is
        // tested too, because a published and a base case could share the same key values.
        for (const Slot& s : slotTable()) {
            if (s.kind == c.kind && holds(*m_record, s, *c.record))
                m_record->COLDATA(s.rate, Variant(rate));
        }
    }
}

QString JitenRegion::CaseDate(const JitenCase& c)
{
    const RecordBase& r = *c.record;
    std::optional<QDate> day;
    if (isLand(c.kind)) {
        day = r.Cell(QStringLiteral("F_JITEN")).Date().value;
    } else if (const auto parts = DateOfParts(r.Cell(QStringLiteral("F_JIREI_JITEN_ERA")), r.Cell(QStringLiteral("F_JIREI_JITEN_YY")), r.Cell(QStringLiteral("F_JIREI_JITEN_MM")), r.Cell(QStringLiteral("F_JIREI_JITEN_DD")));
               parts.value && parts.value->date.isValid()) {
        day = parts.value->date;
    }
    // Without a valid date the result is "", and StoreRates still passes it to rateOf and stores
    // what comes back.
    return day ? day->toString(QStringLiteral("yyyyMMdd")) : QString();
}
