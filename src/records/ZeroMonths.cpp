/*
 * Decides whether a case's date lets its time correction count months, and words the reason when
 * it does not. OfParts and OfLand each reduce their kind of stored date to whether anything is
 * stored and which day it names; factOf then ranks that against the price date. Note and Marked
 * both build on the reason Why gives.
 */
#include "records/ZeroMonths.h"

#include "foundation/MduMain.h"
#include "records/StoredCell.h"

namespace {

ZeroMonths::Fact factOf(bool dated, const std::optional<QDate>& day, const QString& priceDate)
{
    if (!dated)
        return ZeroMonths::Undated;
    if (!day)
        return ZeroMonths::Partial;
    // The case's day must be strictly later: the price date itself gives None.
    const std::optional<QDate> price = MduMain::StoredDay(priceDate);
    return price && *day > *price ? ZeroMonths::Later : ZeroMonths::None;
}

} // namespace

ZeroMonths ZeroMonths::OfParts(const StoredValue::Reading<StoredValue::EraDay>& date, const QString& priceDate)
{
    // A reading without a value counts as dated, so it ends as Partial rather than Undated; so
    // does an era without a valid day.
    const bool day = date.value && date.value->date.isValid();
    // a date is stored unless every part is left empty
    const bool dated = !date.value || day || !date.value->era.isEmpty();
    return {factOf(dated, day ? std::optional(date.value->date) : std::nullopt, priceDate), Transaction};
}

ZeroMonths ZeroMonths::OfLand(DateOf land, const StoredCell& date, const QString& priceDate)
{
    const StoredValue::Reading<QDate> day = date.Date();
    return {factOf(day.value || !day.read(), day.value, priceDate), land};
}

QString ZeroMonths::Why() const
{
    const QString time = of == Transaction ? QStringLiteral("取引時点")
                         : of == Published ? QStringLiteral("公示地の価格時点")
                                           : QStringLiteral("基準地の価格時点");
    switch (fact) {
    case Partial: return time + QStringLiteral("が不完全なため");
    case Undated: return time + QStringLiteral("がないため");
    case Later: return time + (of == Transaction ? QStringLiteral("が価格時点より後のため") : QStringLiteral("が本件の価格時点より後のため"));
    case None: break;
    }
    return QString();
}

QString ZeroMonths::Note() const
{
    return QStringLiteral("%1：%2、時点修正は0か月として計算しています").arg(kZeroMonthsMark, Why());
}

QString ZeroMonths::Marked(const QString& date) const
{
    return fact == None ? date : QStringLiteral("%1%2（%3）").arg(kZeroMonthsMark, date, Why());
}
