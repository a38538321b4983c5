/*
 * Turns the filled case slots of region records into sheet rows. HijunSheetRows has the time
 * correction refresh its rates, recomputes linked prices on a copy of each region record and
 * passes the copy to HijunRegionRows. That walks the fixed slot list, reads the slot's own values,
 * then looks up the case: takeCase completes a row whose case is found, and the others collect the
 * reasons why none was. A final sort groups the rows by kind.
 */
#include "pricing/HijunCaseRows.h"

#include "foundation/MduMain.h"
#include "platform/database/Dao.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduTBL.h"
#include "records/StoredCell.h"
#include "records/StoredValue.h"

#include <algorithm>

namespace {

// What a note calls a slot's case number and a case's date.
const QString kDateWord = QStringLiteral("時点");

// The columns of one slot as the sheet reads them.
struct Slot {
    // A HijunCaseRow::Kind value, also passed to the region record's case lookups.
    int kind;
    // 1 to 5 for transaction and income slots, 0 for published and base, which have one slot each.
    int nn;
    QString prefix; // of the key and symbol columns
    QString row;    // of the price, rate and difference columns
    // Put before the slot's symbol to form the row's case symbol.
    QString mark;
};

// Transaction 1 to 5, published, base, income 1 to 5.
const QList<Slot>& sheetSlots()
{
    static const QList<Slot> list = [] {
        QList<Slot> l;
        const auto cases = [&l](int kind, const char* key, const char* row, const char* mark) {
            for (int n = 1; n <= 5; ++n) {
                const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                // Transaction 3 gets the prefix "F_TJIREI_03" and the row "F_TJ03", hence columns
                // such as "F_TJIREI_03_NO1" and "F_TJ03_KAKAKU". Published and base slots use one
                // name for both.
                l.append({kind, n, QString::fromLatin1(key) + nn, QString::fromLatin1(row) + nn, QString::fromUtf8(mark)});
            }
        };
        cases(HijunCaseRow::Transaction, "F_TJIREI_", "F_TJ", "取-");
        l.append({HijunCaseRow::Published, 0, QStringLiteral("F_KOUJI"), QStringLiteral("F_KOUJI"), QStringLiteral("公-")});
        l.append({HijunCaseRow::Base, 0, QStringLiteral("F_KIJUN"), QStringLiteral("F_KIJUN"), QStringLiteral("基-")});
        cases(HijunCaseRow::Income, "F_SJIREI_", "F_SJ", "収-");
        return l;
    }();
    return list;
}

QString text(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Text();
}

double number(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Number();
}

// The case's own columns into the row.
void takeCase(HijunCaseRow& row, const ComparisonCaseRecord& kase, const QString& priceDate)
{
    row.found = true;
    // Done only for a found case; a row without one keeps the rate as stored, 0 included.
    row.jitenRitsu = CaseSlotRecord::AppliedFactor(row.jitenRitsu);
    // Published and base rows already have their date and month count from the slot, so only the
    // price and the building correction are taken, and the circumstance correction stays empty.
    if (row.land()) {
        row.kakaku = number(kase, QStringLiteral("F_KOUKI_KAKAKU"));
        if (text(kase, QStringLiteral("F_KOUKI_RUIKEI")) == QStringLiteral("建付地"))
            row.tate = 100;
        return;
    }
    const auto cell = [&](const char* column) { return kase.Cell(QString::fromLatin1(column)); };
    const StoredValue::Reading<StoredValue::EraDay> date =
        DateOfParts(cell("F_JIREI_JITEN_ERA"), cell("F_JIREI_JITEN_YY"), cell("F_JIREI_JITEN_MM"), cell("F_JIREI_JITEN_DD"));
    // A reading can hold a value whose date is still not a valid day, so both are tested.
    const bool day = date.value && date.value->date.isValid();
    row.zeroMonths = ZeroMonths::OfParts(date, priceDate);
    row.dated = row.zeroMonths.fact != ZeroMonths::Undated;
    // the formula counts from the date the parts spell, as it does from a land's
    row.caseDate = MduTBL::SeirekiOfParts(cell("F_JIREI_JITEN_ERA"), cell("F_JIREI_JITEN_YY"), cell("F_JIREI_JITEN_MM"), cell("F_JIREI_JITEN_DD"));
    // Parts that read well but form no day get the fixed wording; parts that do not read give
    // their own reason. An undated case leaves this empty.
    row.dateBlank = row.dated && !day ? (date.read() ? QStringLiteral("日付になりません") : date.blank) : QString();
    ShownDateParts(cell("F_JIREI_JITEN_ERA"), cell("F_JIREI_JITEN_YY"), cell("F_JIREI_JITEN_MM"), cell("F_JIREI_JITEN_DD"),
                   kDateWord, row.unread);
    row.jiten = MduTBL::FormatWareki(row.caseDate);
    row.kakaku = number(kase, QStringLiteral("F_JIREI_KAKAKU"));
    row.jijyo = CaseSlotRecord::AppliedFactor(number(kase, QStringLiteral("F_JIREI_JIJYO_HOSEI")));
    // Needs row.caseFugou, so the caller must set the symbol before it calls takeCase.
    const ComparisonCaseRecord::TateKbn tate = kase.TateKbnOf(row.caseFugou);
    if (tate.applied)
        row.tate = CaseSlotRecord::AppliedFactor(number(kase, QStringLiteral("F_JIREI_TATE_HOSEI")));
    // Kept even when the correction does not apply and row.tate stays empty.
    row.tateNote = tate.note;
}

} // namespace

QString HijunFugou(const ClsTTRJyokyo& jyokyo)
{
    // A symbol that cannot be read leaves the bare "標-".
    return QStringLiteral("標-") + jyokyo.Cell(QStringLiteral("F_HYOJUN_FUGOU")).Symbol().value.value_or(QString());
}

QList<HijunCaseRow> HijunRegionRows(const CaseSlotRecord& region, bool similar, const QString& hyojunFugou,
                                    dao::Database* hikaku, const QString& priceDate)
{
    QList<HijunCaseRow> rows;
    for (const Slot& slot : sheetSlots()) {
        // An empty first key column marks the slot as unfilled, and it gets no row.
        if (text(region, slot.prefix + QStringLiteral("_NO1")).isEmpty())
            continue;
        HijunCaseRow row;
        row.kind = slot.kind;
        row.similar = similar;
        if (similar)
            row.region = text(region, QStringLiteral("F_FUGOU"));
        row.hyojunFugou = hyojunFugou;
        row.caseFugou = slot.mark + text(region, slot.prefix + QStringLiteral("_FUGOU"));
        row.santei = number(region, slot.row + QStringLiteral("_KAKAKU"));
        row.jitenRitsu = number(region, slot.row + QStringLiteral("_JITENRITSU"));
        // The stored value is a difference from 100: -3 becomes 97.
        row.hyojunka = number(region, slot.row + QStringLiteral("_SHUSEI_KAKUSA")) + 100;
        if (similar)
            row.chiiki = number(region, QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")) + 100;
        const StoredCell date = region.Cell(slot.prefix + QStringLiteral("_JITEN"));
        const StoredValue::Reading<QDate> day = date.Date();
        // Land rows take their date from the slot, whether or not a case is found. Transaction and
        // income rows get theirs from the case in takeCase, so without a case they stay undated.
        if (row.land()) {
            // a date naming no day counts 0 months from the month it spells
            row.caseDate = day.value ? day.value->toString(QStringLiteral("yyyyMMdd")) : date.DateDigits();
            row.jiten = MduTBL::FormatWareki(row.caseDate);
            row.zeroMonths = ZeroMonths::OfLand(slot.kind == HijunCaseRow::Published ? ZeroMonths::Published : ZeroMonths::Base,
                                                date, priceDate);
            row.dated = row.zeroMonths.fact != ZeroMonths::Undated;
            row.dateBlank = day.blank;
        }
        row.slot = slot.prefix + QStringLiteral("_NO1");
        row.dateUnreadable = !day.read();
        // With no comparison database the rows are still listed, all as not found.
        if (hikaku) {
            if (const auto kase = region.ReadSlotCase(*hikaku, slot.kind, slot.nn))
                takeCase(row, *kase, priceDate);
        }
        // From here on the row only explains the missing case. A bad case number is reported
        // first; the slot's date is blamed only when the number reads well.
        if (!row.found) {
            row.number = region.SlotCaseNumber(slot.kind, slot.nn);
            row.numberUnread = region.SlotNumberUnread(slot.kind, slot.nn);
            row.unread << row.numberUnread;
            if (row.numberUnread.isEmpty() && !day.read())
                row.unread << date.Unshown(kDateWord, day.blank);
            // a case of the slot's number whose own date names no day matches no slot's date
            if (row.numberUnread.isEmpty() && day.read() && hikaku) {
                // This second lookup goes by number without the slot's date, to find a case that
                // the first lookup missed because its own date is no day.
                if (const auto kase = region.ReadSlotNumberCase(*hikaku, slot.kind, slot.nn)) {
                    const StoredCell own = kase->Cell(QStringLiteral("F_JITEN"));
                    if (const StoredValue::Reading<QDate> ownDay = own.Date(); !ownDay.read())
                        row.unread << own.Unshown(kDateWord, ownDay.blank);
                }
            }
        }
        rows.append(row);
    }
    return rows;
}

namespace {

// The rows of a region record held by the time correction, its linked prices recomputed on a copy.
template <class Region>
QList<HijunCaseRow> currentRows(const Region& held, bool similar, const QString& hyojunFugou, const dao::DatabasePtr& hikaku,
                                const QString& priceDate)
{
    // The template parameter gives the copy the same record type as the held one, neighbourhood or
    // similar region.
    Region current;
    current.CopyData(held);
    // The database is handed to the copy before the recalculation, and the rows are built last so
    // that they read the new prices.
    current.DBHikakuObj(hikaku);
    current.ReCalcKakaku();
    return HijunRegionRows(current, similar, hyojunFugou, hikaku.get(), priceDate);
}

} // namespace

QList<HijunCaseRow> HijunSheetRows(ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, const dao::DatabasePtr& hikaku)
{
    // Must come first: it writes the rates into the model's records, which are copied below. It
    // also raises the out-of-range error for an unknown neighbourhood before any row is built.
    js.CalcRates(jyokyo);
    const QString hyojunFugou = HijunFugou(jyokyo);
    const QString priceDate = js.KakakuJiten();
    QList<HijunCaseRow> rows;
    for (qint32 r = 1; r <= js.RuijiTreeCnt(jyokyo); ++r)
        rows += currentRows(js.RuijiObj(jyokyo, r), true, hyojunFugou, hikaku, priceDate);
    rows += currentRows(js.JyokyoObj(jyokyo), false, hyojunFugou, hikaku, priceDate);
    // The sort must be stable: similar regions were appended first and the neighbourhood last, and
    // that order has to survive within each group. Region A's 取 and 公 rows followed by the
    // neighbourhood's 取 and 収 become A 取, own 取, A 公, own 収.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HijunCaseRow& a, const HijunCaseRow& b) { return a.listingPass() < b.listingPass(); });
    return rows;
}
