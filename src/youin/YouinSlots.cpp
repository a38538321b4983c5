/*
 * Keeps one constant table that maps each slot to its column names, and uses it to build a case
 * record from a region record or to check that the two name the same case. The table is built on
 * first use, and the lookups hand out pointers into it that stay valid while the program runs.
 * caseOf and holds both take number parts 2 and 3 from MduValmora::SlotNumbers, so where it gives
 * nothing, one answers null and the other false.
 */
#include "youin/YouinSlots.h"

#include "platform/database/Dao.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/MduValmoraCase.h"
#include "records/StoredValue.h"

namespace YouinSlots {

namespace {

const std::array<Slot, 12>& slotTable()
{
    static const std::array<Slot, 12> table = [] {
        std::array<Slot, 12> a;
        for (qint32 n = 1; n <= 5; ++n) {
            // Pads to two digits: n = 3 gives "03" and so the key F_TJIREI_03.
            const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            for (const bool income : {false, true}) {
                const QString key = (income ? QStringLiteral("F_SJIREI_") : QStringLiteral("F_TJIREI_")) + nn;
                const QString row = (income ? QStringLiteral("F_SJ") : QStringLiteral("F_TJ")) + nn;
                // The array position must be the slot number less 1, because slot() indexes by it:
                // n = 2 lands at 1 as slot 2 for a transaction and at 8 as slot 9 for income. The
                // empty braces leave no2 blank, which casePrice and columns rely on. Adding n to
                // U+FF10 gives the full-width digit of the caption.
                a[income ? n + 6 : n - 1] = {income ? n + 7 : n, income ? 7 : 5, key + "_NO1", {}, key + "_NO2",
                                             key + "_JITEN", key + "_FUGOU", row + "_KAKAKU",
                                             row + "_SHUSEI_KAKUSA", row + "_CALC_KAKUSA", row + "_JITENRITSU",
                                             (income ? QStringLiteral("F_SSAIYO") : QStringLiteral("F_TSAIYO")) + nn,
                                             (income ? QStringLiteral("収益還元地－") : QStringLiteral("取引事例－"))
                                                 + QChar(0xFF10 + n)};
            }
        }
        for (const bool base : {false, true}) {
            const QString p = base ? QStringLiteral("F_KIJUN") : QStringLiteral("F_KOUJI");
            a[base ? 6 : 5] = {base ? 7 : 6, base ? 4 : 3, p + "_NO1", p + "_NO2", p + "_NO3", p + "_JITEN",
                               p + "_FUGOU", p + "_KAKAKU", p + "_SHUSEI_KAKUSA", p + "_CALC_KAKUSA",
                               p + "_JITENRITSU", {}, base ? QStringLiteral("基準地") : QStringLiteral("公示地")};
        }
        return a;
    }();
    return table;
}

} // namespace

const Slot* slot(qint32 number)
{
    return number >= 1 && number <= 12 ? &slotTable()[number - 1] : nullptr;
}

const Slot* slotOfNumberColumn(const QString& no1)
{
    // Iterates by reference, so the returned pointer is to the static table and not to a loop
    // copy.
    for (const Slot& s : slotTable())
        if (s.no1 == no1)
            return &s;
    return nullptr;
}

QStringList columns(const Slot& slot)
{
    QStringList all;
    for (const QString& column : {slot.no1, slot.no2, slot.no3, slot.jiten, slot.fugou, slot.adopted, slot.shusei,
                                  slot.calc, slot.rate, slot.kakaku}) {
        // Blank names are columns the slot does not have: no2 for the transaction and income
        // slots, the adoption flag for the land slots. Either way nine names remain.
        if (!column.isEmpty())
            all << column;
    }
    return all;
}

// Entry kinds 3, 4 and 5 become 1, 2 and 3; kind 7 would give 5 by the same subtraction, so it is
// set to 4 apart.
qint32 caseKind(const Slot& slot) { return slot.dataKbn == 7 ? 4 : slot.dataKbn - 2; }

QString casePrice(const Slot& slot)
{
    // land slots: three number parts
    return slot.no2.isEmpty() ? QStringLiteral("F_JIREI_KAKAKU") : QStringLiteral("F_KOUKI_KAKAKU");
}

std::unique_ptr<ComparisonCaseRecord> newCase(qint32 dataKbn)
{
    std::unique_ptr<ComparisonCaseRecord> kase;
    switch (dataKbn) {
    case 3: kase = std::make_unique<ClsTKouji>(); break;
    case 4: kase = std::make_unique<ClsTKijun>(); break;
    case 5: kase = std::make_unique<ClsTToriJirei>(); break;
    case 7: kase = std::make_unique<ClsTShueki>(); break;
    default: return nullptr;
    }
    kase->Clear();
    return kase;
}

std::unique_ptr<ComparisonCaseRecord> caseOf(const Slot& slot, const RecordBase& region)
{
    const auto numbers = MduValmora::SlotNumbers(region, slot.no2, slot.no3);
    if (!numbers)
        return nullptr;
    // The result is used without a null test because the table holds only kinds 3, 4, 5 and 7. A
    // new kind in the table needs its own branch in newCase.
    std::unique_ptr<ComparisonCaseRecord> kase = newCase(slot.dataKbn);
    kase->COLDATA(QStringLiteral("F_NUMBER1"), region.Cell(slot.no1).Copy());
    kase->COLDATA(QStringLiteral("F_NUMBER2"), Variant(numbers->first));
    kase->COLDATA(QStringLiteral("F_NUMBER3"), Variant(numbers->second));
    kase->COLDATA(QStringLiteral("F_JITEN"), region.Cell(slot.jiten).Copy());
    return kase;
}

bool holds(const Slot& slot, const RecordBase& region, const RecordBase& kase)
{
    const auto number = [&](const QString& column) { return kase.Cell(column).CaseNumber().value; };
    const auto numbers = MduValmora::SlotNumbers(region, slot.no2, slot.no3);
    const StoredCell date = region.Cell(slot.jiten);
    // The test of numbers has to come first, since the comparisons after it dereference it.
    return numbers && region.Cell(slot.no1).Text() == kase.Cell(QStringLiteral("F_NUMBER1")).Text()
        && numbers->first == number(QStringLiteral("F_NUMBER2")) && numbers->second == number(QStringLiteral("F_NUMBER3"))
        && (date.SameAs(kase.Cell(QStringLiteral("F_JITEN")))
            || dao::holdsUnreadableText(date.Named())); // the case of the numbers (ReadSlotNo)
}

QString symbol(const RecordBase& region, const QString& column)
{
    return region.Cell(column).Symbol().value.value_or(QString());
}

} // namespace YouinSlots
