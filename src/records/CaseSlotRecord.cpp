#include "records/CaseSlotRecord.h"
#include "records/RecordAccess.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/MduDBCom.h"
#include "records/MduValmoraCase.h"

#include <QHash>


// The columns of one slot. Transaction and income slots have no _NO3: their _NO2 is the case's
// F_NUMBER3 and their cases have F_NUMBER2 0.
struct CaseSlot {
    int cache; // its place in the case cache
    int kind;  // 1 published land, 2 base land, 3 transaction case, 4 income case
    int nn;    // 1 to 5 in transaction and income slots
    QString no1, no2, no3, jiten, diff, rate, price;
};

namespace {

enum Kind { Published = 1, Base = 2, Transaction = 3, Income = 4 };

const QString kAreaDifference = QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA");

// The slots in the order of the case cache: transaction slot n and income slot n for n = 1 to 5,
// then the published and the base slot.
const std::array<CaseSlot, 12>& caseSlots()
{
    static const std::array<CaseSlot, 12> table = [] {
        std::array<CaseSlot, 12> a;
        for (int n = 1; n <= 5; ++n) {
            const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            for (const int kind : {Transaction, Income}) {
                const QString key = (kind == Transaction ? QStringLiteral("F_TJIREI_") : QStringLiteral("F_SJIREI_")) + nn;
                const QString row = (kind == Transaction ? QStringLiteral("F_TJ") : QStringLiteral("F_SJ")) + nn;
                const int cache = 2 * (n - 1) + (kind == Income);
                a[cache] = {cache, kind, n, key + "_NO1", key + "_NO2", {}, key + "_JITEN",
                            row + "_SHUSEI_KAKUSA", row + "_JITENRITSU", row + "_KAKAKU"};
            }
        }
        for (const int kind : {Published, Base}) {
            const QString p = kind == Published ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
            const int cache = 9 + kind;
            a[cache] = {cache, kind, 0, p + "_NO1", p + "_NO2", p + "_NO3", p + "_JITEN",
                        p + "_SHUSEI_KAKUSA", p + "_JITENRITSU", p + "_KAKAKU"};
        }
        return a;
    }();
    return table;
}

// The slot whose price a stored column feeds, by field name (exact).
const QHash<QString, const CaseSlot*>& triggers()
{
    static const QHash<QString, const CaseSlot*> map = [] {
        QHash<QString, const CaseSlot*> m;
        for (const CaseSlot& slot : caseSlots()) {
            for (const QString* name : {&slot.no1, &slot.no2, &slot.no3, &slot.jiten, &slot.diff, &slot.rate}) {
                if (!name->isEmpty())
                    m.insert(*name, &slot);
            }
        }
        return m;
    }();
    return map;
}

// The order in which a change of the area difference recomputes the slots (cache places):
// transaction 1 to 5, published, base, income 1 to 5.
constexpr std::array<int, 12> kAreaOrder{0, 2, 4, 6, 8, 10, 11, 1, 3, 5, 7, 9};

const std::array<QString, 4> kKeyColumns{QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"),
                                         QStringLiteral("F_NUMBER3"), QStringLiteral("F_JITEN")};

// The cache place of a slot; -1 for no slot.
int cacheOf(int kind, int nn)
{
    if (kind == Published || kind == Base)
        return 9 + kind;
    if ((kind != Transaction && kind != Income) || nn < 1 || nn > 5)
        return -1;
    return 2 * (nn - 1) + (kind == Income);
}

// The slot of a kind and number that names a case in the record; nullptr for no slot or an empty one.
const CaseSlot* filledSlot(const RecordBase& record, int kind, int nn)
{
    const int cache = cacheOf(kind, nn);
    if (cache < 0)
        return nullptr;
    const CaseSlot& slot = caseSlots()[static_cast<size_t>(cache)];
    return RecordAccess::Value(record, slot.no1).toString().isEmpty() ? nullptr : &slot;
}

// The slot's number columns in the case's layout: a transaction or income slot stores no part 2.
std::pair<QString, QString> numberColumns(const CaseSlot& slot)
{
    const bool land = !slot.no3.isEmpty();
    return {land ? slot.no2 : QString(), land ? slot.no3 : slot.no2};
}

std::unique_ptr<ComparisonCaseRecord> newCase(int kind)
{
    switch (kind) {
    case Published: return std::make_unique<ClsTKouji>();
    case Base: return std::make_unique<ClsTKijun>();
    case Transaction: return std::make_unique<ClsTToriJirei>();
    default: return std::make_unique<ClsTShueki>();
    }
}

} // namespace

CaseSlotRecord::CaseSlotRecord(const QString& tableName, AreaFactor area) : RecordBase(tableName), m_area(area)
{
    for (const CaseSlot& slot : caseSlots())
        m_cases[static_cast<size_t>(slot.cache)].record = newCase(slot.kind);
}

CaseSlotRecord::~CaseSlotRecord() = default;

void CaseSlotRecord::COLDATA(const Variant& vIndexOrString, const Variant& vData)
{
    try {
        RecordBase::COLDATA(vIndexOrString, vData);
        CalcSlotKakaku(resolveKey(vIndexOrString));
    } catch (const std::exception&) {
        // the value stays stored; the slot's price may have been left at 0
    }
}

void CaseSlotRecord::cleared()
{
    try {
        CalcSlotKakaku(0);
    } catch (const std::exception&) {
        // as a store: the columns stay cleared
    }
}

void CaseSlotRecord::CalcKingaku() { CalcSlotKakaku(0); }
void CaseSlotRecord::ReCalcKakaku() { CalcSlotKakaku(0); }

void CaseSlotRecord::DBPath(const QString& szPath)
{
    if (szPath.isEmpty() || m_hikaku)
        return;
    try {
        MduDBCom::OpenDB(m_hikaku, MduMain::AddPathSep(szPath) + QStringLiteral("Hikaku.MDB"), false, false, true);
    } catch (const std::exception&) {
        // a file that stays unreadable after its repair leaves the object without a database
    }
}

void CaseSlotRecord::DBHikakuObj(dao::DatabasePtr obDB) { m_hikaku = std::move(obDB); }

const ComparisonCaseRecord* CaseSlotRecord::SlotCase(int kind, int nn) const
{
    const int cache = cacheOf(kind, nn);
    if (cache < 0)
        return nullptr;
    const CachedCase& cached = m_cases[static_cast<size_t>(cache)];
    return cached.found ? cached.record.get() : nullptr;
}

void CaseSlotRecord::CalcSlotKakaku(qint32 lnColumn)
{
    if (!m_hikaku || !DirtyEvent())
        return;
    const QString name = lnColumn == 0 ? kAreaDifference : ColName(lnColumn);
    if (name == kAreaDifference) {
        for (const int cache : kAreaOrder)
            recompute(caseSlots()[cache]);
    } else if (const CaseSlot* slot = triggers().value(name)) {
        recompute(*slot);
    }
}

void CaseSlotRecord::recompute(const CaseSlot& slot)
{
    switch (slot.kind) {
    case Published:
        CalcKoujiKakaku();
        break;
    case Base:
        CalcKijunKakaku();
        break;
    default:
        CalcJireiKakaku(slot.nn, slot.kind);
    }
}

void CaseSlotRecord::CalcJireiKakaku(int nn, int kind)
{
    const CaseSlot& slot = caseSlots()[2 * (nn - 1) + (kind == Income)];
    const ComparisonCaseRecord* c = fetchCase(slot);
    if (!c)
        return;
    // a value that is no figure makes the price none (StoredNumber::Read)
    const auto read = [&](const char* column) { return StoredNumber::Read(RecordAccess::Value(*c, QString::fromLatin1(column))); };
    const double p = read("F_JIREI_KAKAKU");
    const double j = AppliedFactor(read("F_JIREI_JIJYO_HOSEI"));
    const double k = AppliedFactor(c->TateKbnOf(QString()).applied ? read("F_JIREI_TATE_HOSEI") : 0);
    const double s = 100 + number(slot.diff);
    const double a = m_area == AreaFactor::EverySlot ? 100 + number(kAreaDifference) : 100;
    const double t = AppliedFactor(number(slot.rate));
    double v = p / j * 100;
    v = v * t / 100;
    v = v / k * 100;
    v = s == 0 ? 0 : v / s * 100;
    v = v * a / 100;
    storePrice(slot, v);
}

void CaseSlotRecord::CalcKoujiKakaku() { calcLandSlot(caseSlots()[10]); }
void CaseSlotRecord::CalcKijunKakaku() { calcLandSlot(caseSlots()[11]); }

// Published and base land: no circumstance or building correction; the area difference before
// the time-correction rate.
void CaseSlotRecord::calcLandSlot(const CaseSlot& slot)
{
    const ComparisonCaseRecord* c = fetchCase(slot);
    if (!c)
        return;
    const double p = StoredNumber::Read(RecordAccess::Value(*c, QStringLiteral("F_KOUKI_KAKAKU")));
    const double s = 100 + number(slot.diff);
    const double a = 100 + number(kAreaDifference);
    const double t = AppliedFactor(number(slot.rate));
    double v = s == 0 ? 0 : p / s * 100;
    v = v * a / 100;
    v = v * t / 100;
    storePrice(slot, v);
}

std::optional<std::array<Variant, 4>> CaseSlotRecord::slotKey(const CaseSlot& slot) const
{
    const auto [no2, no3] = numberColumns(slot);
    const auto numbers = MduValmora::SlotNumbers(*this, no2, no3);
    if (!numbers)
        return std::nullopt;
    return std::array<Variant, 4>{RecordAccess::Value(*this, slot.no1), Variant(numbers->first), Variant(numbers->second), RecordAccess::Value(*this, slot.jiten)};
}

const ComparisonCaseRecord* CaseSlotRecord::fetchCase(const CaseSlot& slot)
{
    RecordBase::COLDATA(slot.price, Variant(std::int16_t(0)));
    CachedCase& cached = m_cases[slot.cache];
    ComparisonCaseRecord& c = *cached.record;
    const auto key = slotKey(slot);
    if (!key) {
        // names no case; the next key is read again
        c.Clear();
        cached.found = false;
        return nullptr;
    }
    bool same = true;
    for (size_t i = 0; i < key->size(); ++i)
        same = same && !c.Cell(kKeyColumns[i]).Differs((*key)[i]);
    if (!same) {
        for (size_t i = 0; i < key->size(); ++i)
            c.COLDATA(kKeyColumns[i], (*key)[i]);
        cached.found = c.ReadSlotNo(*m_hikaku);
    }
    return cached.found ? &c : nullptr;
}

std::unique_ptr<ComparisonCaseRecord> CaseSlotRecord::keyCase(int kind, int nn) const
{
    const CaseSlot* slot = filledSlot(*this, kind, nn);
    const auto key = slot ? slotKey(*slot) : std::nullopt;
    if (!key)
        return nullptr;
    std::unique_ptr<ComparisonCaseRecord> c = newCase(kind);
    c->Clear();
    for (size_t i = 0; i < key->size(); ++i)
        c->COLDATA(kKeyColumns[i], (*key)[i]);
    return c;
}

std::unique_ptr<ComparisonCaseRecord> CaseSlotRecord::ReadSlotCase(dao::Database& hikaku, int kind, int nn) const
{
    std::unique_ptr<ComparisonCaseRecord> c = keyCase(kind, nn);
    return c && c->ReadSlotNo(hikaku) ? std::move(c) : nullptr;
}

std::unique_ptr<ComparisonCaseRecord> CaseSlotRecord::ReadSlotNumberCase(dao::Database& hikaku, int kind, int nn) const
{
    std::unique_ptr<ComparisonCaseRecord> c = keyCase(kind, nn);
    return c && c->ReadNumberAlone(hikaku) ? std::move(c) : nullptr;
}

QString CaseSlotRecord::SlotCaseNumber(int kind, int nn) const
{
    const CaseSlot* slot = filledSlot(*this, kind, nn);
    if (!slot)
        return QString();
    const auto [no2, no3] = numberColumns(*slot);
    return MduValmora::SlotNumberText(*this, slot->no1, no2, no3, kind);
}

bool CaseSlotRecord::SlotNumberUnreadable(int kind, int nn) const
{
    return !SlotNumberUnread(kind, nn).isEmpty();
}

QStringList CaseSlotRecord::SlotNumberUnread(int kind, int nn) const
{
    const CaseSlot* slot = filledSlot(*this, kind, nn);
    if (!slot)
        return {};
    const auto [no2, no3] = numberColumns(*slot);
    return MduValmora::SlotNumberUnread(*this, no2, no3);
}

double CaseSlotRecord::number(const QString& field) const { return Cell(field).Number(); }

void CaseSlotRecord::storePrice(const CaseSlot& slot, double value)
{
    // a price computed from a value that is no figure has none
    const std::optional<double> price = StoredNumber::Figure(Variant(value));
    RecordBase::COLDATA(slot.price, price ? Variant(MduMain::RoundValue(*price, 2, 0)) : Variant::null());
}
