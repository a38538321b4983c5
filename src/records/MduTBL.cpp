/*
 * Reads the master rows of Mst.MDB into one cache held for the whole program, then answers
 * lookups, fills list boxes and converts era dates from memory. The loads need the database open;
 * the other functions work on the cached records and still answer after it is closed. Rows are
 * reached by two different numbers: F_CODE, which F_PARENT_CODE of a municipality points to, and
 * F_DISPCODE, which screens and stored data use. The era functions depend on the eras being cached
 * newest first.
 */
#include "records/MduTBL.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/AppPaths.h"
#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/StoredCell.h"
#include "records/MduDBCom.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace MduTBL {

namespace {
using Records = std::vector<std::unique_ptr<RecordBase>>;

struct Cache {
    dao::DatabasePtr mstDB;
    // The index is the kind less 1: kind 1, the eras, sits at index 0.
    std::array<Records, 3> codeTables; // eras, zoning districts, land-use kinds
    Records ken;
    Records shi;
};

// Built at the first call and kept until the program ends, so the loads and the lookups share the
// same records.
Cache& cache()
{
    static Cache c;
    return c;
}

const QString kCode = QStringLiteral("F_CODE");
const QString kDispCode = QStringLiteral("F_DISPCODE");
const QString kParentCode = QStringLiteral("F_PARENT_CODE");
const QString kName = QStringLiteral("F_NAME");

// A master row's code as its whole number; -1 where it holds none (a text, a figure past 32 bits),
// which matches no code and lists no entry.
qint32 longOf(const RecordBase& r, const QString& field) { return r.Cell(field).Whole().value.value_or(-1); }
QString textOf(const RecordBase& r, const QString& field) { return r.Cell(field).Text(); }

// Null for a kind outside 1 to 3; callers turn that into an empty or zero result instead of
// indexing past the array.
Records* codeTable(int kind) { return kind >= 1 && kind <= 3 ? &cache().codeTables[kind - 1] : nullptr; }
const Records& eras() { return cache().codeTables[0]; }

// The first match in cache order, or null. The pointer goes into the cache and dies with the next
// load of that table.
const RecordBase* findFirst(const Records& records, const std::function<bool(const RecordBase&)>& match)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return match(*r); });
    return it == records.end() ? nullptr : it->get();
}

// Raises when no database is open, which is how a load before OpenMstDB, or after an open that
// left none, fails.
dao::Database& mstDB()
{
    if (!cache().mstDB)
        throw dao::DaoError(dao::DaoError::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return *cache().mstDB;
}

// Replaces the records by the rows of the class's table in display-code order.
void load(Records& records, const std::function<std::unique_ptr<RecordBase>()>& make, bool newestFirst = false,
          const QString& where = {}, const QList<Variant>& params = {})
{
    // Emptied before the query runs, so a load that raises does not leave rows of an earlier
    // database behind.
    records.clear();
    // A record made just to tell its table's name.
    const QString table = make()->TableName();
    // The where text follows the table name directly, so it must begin with a space; its values go
    // through the placeholders in params.
    auto rs = mstDB().openSnapshot(QStringLiteral("SELECT * FROM %1%2 ORDER BY \"F_DISPCODE\"%3")
                                       .arg(dao::quoteIdent(table), where,
                                            newestFirst ? QStringLiteral(" DESC") : QString()),
                                   params);
    for (; !rs->eof(); rs->moveNext()) {
        auto record = make();
        record->RsToObj(*rs);
        records.push_back(std::move(record));
    }
    MduDBCom::CloseObj(rs);
}

// The year of an era's first day: the day after its stored day.
int firstYear(qint32 eraCode)
{
    // 20190430 splits into 2019, 4 and 30, and the next day is still in 2019; a stored 31 December
    // would give the following year. A code that is no date, such as -1, falls back to its leading
    // digits, here 0.
    const QDate stored(eraCode / 10000, eraCode / 100 % 100, eraCode % 100);
    return stored.isValid() ? stored.addDays(1).year() : eraCode / 10000;
}

QString padded(int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

// Goes by the display code. The record found supplies the F_CODE that municipalities name as their
// parent.
const RecordBase* kenByDispCode(qint32 kenCode)
{
    return findFirst(cache().ken, [&](const RecordBase& r) { return longOf(r, kDispCode) == kenCode; });
}

void fillShiNames(ListControl box, qint32 kenCode, const QString& nameField)
{
    box.clear();
    // Code 0 means no prefecture filter: every cached municipality with a name and a usable
    // display code is listed.
    const bool allKen = kenCode == 0;
    qint32 parent = 0;
    if (!allKen) {
        const RecordBase* ken = kenByDispCode(kenCode);
        if (!ken)
            return;
        // The caller passes a display code but municipalities hold the prefecture's F_CODE, so it
        // is translated once before the loop.
        parent = longOf(*ken, kCode);
    }
    for (const auto& shi : cache().shi) {
        if (!allKen && longOf(*shi, kParentCode) != parent)
            continue;
        const QString name = textOf(*shi, nameField);
        if (!name.isEmpty() && longOf(*shi, kDispCode) >= 0)
            box.addItem(name, longOf(*shi, kDispCode));
    }
}
} // namespace

// A database that OpenDB refuses stays open in the cache, so CloseMstDB is due after a refusal
// too.
void OpenMstDB(const QString& folder)
{
    const QString dir = MduMain::AddPathSep(folder);
    MduDBCom::OpenDB(cache().mstDB, AppPaths::findFile(dir, QStringLiteral("Mst.MDB")), false, false, true);
}

// The close is counted, so it can also compact Mst.MDB once the count has passed its limit. The
// cached records stay.
void CloseMstDB() { MduDBCom::CloseDB(cache().mstDB, true); }

void LoadCodeTables()
{
    // The three tables are emptied together first: if one load raises, the tables after it are
    // empty rather than left over from another folder.
    for (auto& table : cache().codeTables)
        table.clear();
    // Newest first is required: SeirekiToWareki takes the first era that fits, and EraDateError
    // finds the next era just before the entry.
    load(cache().codeTables[0], [] { return std::make_unique<ClsTEra>(); }, true);
    load(cache().codeTables[1], [] { return std::make_unique<ClsTYoutoChiiki>(); });
    load(cache().codeTables[2], [] { return std::make_unique<ClsTTochiYouto>(); });
}

void LoadKen() { load(cache().ken, [] { return std::make_unique<ClsTKen>(); }); }

void LoadShi()
{
    // An empty or non-numeric setting becomes 0, which loads the municipalities of all
    // prefectures. Otherwise the number is compared with F_PARENT_CODE, so it has to be a
    // prefecture's F_CODE, not its display code.
    const qint32 home = MduValmora::GetKenCode().trimmed().toInt();
    const auto make = [] { return std::make_unique<ClsTShi>(); };
    if (home > 0)
        load(cache().shi, make, false, QStringLiteral(" WHERE \"F_PARENT_CODE\" = ?"), {Variant(home)});
    else
        load(cache().shi, make);
}

QString GetCodeTableName(int kind, qint32 code)
{
    const Records* table = codeTable(kind);
    if (!table)
        return QString();
    const RecordBase* entry = findFirst(*table, [&](const RecordBase& r) { return longOf(r, kDispCode) == code; });
    return entry ? textOf(*entry, kName) : QStringLiteral("0");
}

// Counts cached rows, so n matches the position in GetCodeTableNameList. It can differ from the
// position in a box filled by SetCodeTableList, which leaves out rows with a negative code.
qint32 GetCodeTableDispCode(int kind, qint32 n)
{
    const Records* table = codeTable(kind);
    if (!table || n < 1 || n > qint32(table->size()))
        return 0;
    return longOf(*(*table)[n - 1], kDispCode);
}

// No row is left out, even one without a usable code, so that positions keep agreeing with
// GetCodeTableDispCode.
QString GetCodeTableNameList(int kind)
{
    QStringList names;
    if (const Records* table = codeTable(kind))
        for (const auto& r : *table)
            names << textOf(*r, kName);
    return names.join(QLatin1Char('\t'));
}

QString GetKenName(qint32 kenCode)
{
    const RecordBase* ken = kenByDispCode(kenCode);
    return ken ? textOf(*ken, kName) : QString();
}

// Both the display code and the parent must match. When a home prefecture is set, municipalities
// of other prefectures are not cached and give "".
QString GetShiName(qint32 kenCode, qint32 shiCode)
{
    const RecordBase* ken = kenByDispCode(kenCode);
    if (!ken)
        return QString();
    const qint32 parent = longOf(*ken, kCode);
    const RecordBase* shi = findFirst(cache().shi, [&](const RecordBase& r) {
        return longOf(r, kDispCode) == shiCode && longOf(r, kParentCode) == parent;
    });
    return shi ? textOf(*shi, kName) : QString();
}

void SetCodeTableList(int kind, ListControl box)
{
    box.clear();
    if (const Records* table = codeTable(kind))
        for (const auto& r : *table)
            if (longOf(*r, kDispCode) >= 0)
                box.addItem(textOf(*r, kName), longOf(*r, kDispCode));
}

// The item data is the F_CODE that SetShiList expects as kenKey; SetHyojunNameList and
// SetKijunNameList take the display code instead.
void SetKenList(ListControl box)
{
    box.clear();
    for (const auto& ken : cache().ken)
        if (longOf(*ken, kCode) >= 0)
            box.addItem(textOf(*ken, kName), longOf(*ken, kCode));
}

void SetShiList(ListControl box, qint32 kenKey)
{
    box.clear();
    // A key that belongs to no cached prefecture leaves the box empty.
    if (!findFirst(cache().ken, [&](const RecordBase& r) { return longOf(r, kCode) == kenKey; }))
        return;
    for (const auto& shi : cache().shi)
        if (longOf(*shi, kParentCode) == kenKey && longOf(*shi, kCode) >= 0)
            box.addItem(textOf(*shi, kName), longOf(*shi, kCode));
}

void SetHyojunNameList(ListControl box, qint32 kenCode) { fillShiNames(box, kenCode, QStringLiteral("F_HYOJUN_NAME")); }
void SetKijunNameList(ListControl box, qint32 kenCode) { fillShiNames(box, kenCode, QStringLiteral("F_KIJUN_NAME")); }

void SeirekiToWareki(EraDate& date)
{
    // EraCode is not reset: when no era is found it keeps what the caller had in it, so an empty
    // EraName is the sign to test.
    date.EraName.clear();
    int eraYear = 0;
    if (MduMain::StoredDay(date.Seireki)) {
        const qint32 day = date.Seireki.toInt();
        // With eras stored as 20190430 and 19890107, 20190501 takes the first; 20190430 is not
        // later than its own stored day and falls to the second. Codes of 0 or below are passed
        // over.
        const RecordBase* era = findFirst(eras(), [&](const RecordBase& r) { return longOf(r, kDispCode) > 0 && longOf(r, kDispCode) < day; });
        if (era) {
            date.EraCode = longOf(*era, kDispCode);
            date.EraName = textOf(*era, kName);
            // For 20190501 this is 2019 - 2019 + 1 = 1, which makes Wareki "010501".
            eraYear = date.Seireki.left(4).toInt() - firstYear(date.EraCode) + 1;
        }
    }
    date.Wareki = padded(eraYear, 2) + date.Seireki.mid(4, 4);
}

// Pure arithmetic on the era's first year: neither the calendar nor the end of the era is checked
// here. EraDateError does that for typed dates.
void WarekiToSeireki(EraDate& date)
{
    date.Seireki.clear();
    if (date.EraName.isEmpty() || date.Wareki.size() != 6)
        return;
    const RecordBase* era = findFirst(eras(), [&](const RecordBase& r) { return textOf(r, kName) == date.EraName; });
    if (!era)
        return;
    // "010501" in an era beginning in 2019 gives 2019 + 1 - 1, so "20190501"; month and day are
    // copied as they are.
    const int year = firstYear(longOf(*era, kDispCode)) + date.Wareki.left(2).toInt() - 1;
    date.Seireki = padded(year, 4) + date.Wareki.mid(2);
}

QString EraDateError(const QString& eraName, int year, int month, int day)
{
    const Records& all = eras();
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return textOf(*r, kName) == eraName; });
    // The empty name is refused on its own, since a cached row without a name would otherwise
    // match it.
    if (eraName.isEmpty() || it == all.end())
        return QStringLiteral("元号を選んでください。");
    const auto yearText = [](int y) { return y == 1 ? QStringLiteral("元") : QString::number(y); };
    const QString typed = QStringLiteral("%1%2年%3月%4日").arg(eraName, yearText(year)).arg(month).arg(day);
    const QDate date(firstYear(longOf(**it, kDispCode)) + year - 1, month, day);
    // Year 0 needs its own test, because it can give a valid calendar day in the year before the
    // era's first.
    if (year < 1 || !date.isValid())
        return typed + QStringLiteral("という日付はありません。");
    // eras are cached newest first: the next era is the one before this entry
    const auto dayOf = [](qint32 code) { return QDate(code / 10000, code / 100 % 100, code % 100); };
    const QDate first = dayOf(longOf(**it, kDispCode)).addDays(1);
    const bool newest = it == all.begin();
    // The next era's stored day is the last day of this one; the newest era has no end.
    const QDate last = newest ? QDate() : dayOf(longOf(**std::prev(it), kDispCode));
    if (date >= first && (newest || date <= last))
        return QString();
    // Both limits are counted in this era's years. With stored days 19890107 and 20190430 they
    // read 元年1月8日 and 31年4月30日, and 1 May of year 31 is refused.
    const auto eraText = [&](const QDate& d) {
        return QStringLiteral("%1年%2月%3日").arg(yearText(d.year() - first.year() + 1)).arg(d.month()).arg(d.day());
    };
    const QString range = newest ? QStringLiteral("%1からです。").arg(eraText(first))
                                 : QStringLiteral("%1から%2までです。").arg(eraText(first), eraText(last));
    return typed + QStringLiteral("はありません。") + eraName + QStringLiteral("は") + range;
}

QString DatePartsError(const QString& eraName, int year, int month, int day)
{
    if (!eraName.isEmpty() && year != 0 && month != 0 && day != 0)
        return EraDateError(eraName, year, month, day);
    // With the year possibly missing, 29 February has to pass, hence a leap year. April 31 is
    // refused against 30; without a valid month the limit is 31.
    const int lastDay = month >= 1 && month <= 12 ? QDate(2000, month, 1).daysInMonth() : 31; // a leap year
    if (year >= 0 && month >= 0 && month <= 12 && day >= 0 && day <= lastDay)
        return QString();
    // Quotes just the parts entered; the era name appears only together with a year.
    QString typed = year != 0 ? eraName + QString::number(year) + QStringLiteral("年") : QString();
    if (month != 0)
        typed += QString::number(month) + QStringLiteral("月");
    if (day != 0)
        typed += QString::number(day) + QStringLiteral("日");
    return typed + QStringLiteral("という日付はありません。");
}

QString FormatWareki(const QString& seireki)
{
    // A real day not later than the oldest era's stored day passes this test and goes on with an
    // empty era name and era year 00.
    if (!MduMain::StoredDay(seireki))
        return QString();
    EraDate date;
    date.Seireki = seireki;
    SeirekiToWareki(date);
    return date.EraName + MduMain::YMDToKanjiDate(date.Wareki, false, false);
}

QString FormatWareki(const StoredCell& date)
{
    const StoredValue::Reading<QDate> day = date.Date();
    // Two cases without a date are told apart: a stored value that cannot be read shows its
    // reason, while a date never set shows nothing.
    if (!day.read())
        return QStringLiteral("（%1）").arg(day.blank);
    return day.value ? FormatWareki(day.value->toString(QStringLiteral("yyyyMMdd"))) : QString();
}

QString SeirekiOfParts(const StoredCell& era, const StoredCell& year, const StoredCell& month, const StoredCell& day)
{
    EraDate date;
    date.EraName = era.Text();
    for (const StoredCell* cell : {&year, &month, &day}) {
        const StoredValue::Reading<qint32> part = cell->DatePart();
        if (!part.value)
            return QString();
        // Year 1, month 5 and day 1 build "010501". A part of three digits makes the text longer
        // than six characters, and WarekiToSeireki then gives "".
        date.Wareki += QStringLiteral("%1").arg(*part.value, 2, 10, QLatin1Char('0'));
    }
    WarekiToSeireki(date);
    return date.Seireki;
}

QString FormatEraParts(const QString& eraName, const Variant& year, const Variant& month, const Variant& day)
{
    QString wareki;
    for (const Variant* part : {&year, &month, &day}) {
        const std::optional<qint32> n = StoredNumber::Whole(MduMain::NullToZero(*part));
        // The range 0 to 99 keeps each part at two digits, so the text has the six characters
        // WarekiToSeireki requires.
        if (!n || *n < 0 || *n > 99)
            return QString();
        wareki += QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0'));
    }
    EraDate date;
    date.EraName = eraName;
    date.Wareki = wareki;
    WarekiToSeireki(date);
    // A part left 0 spells a month or day "00", which names no day, so the result is "".
    return MduMain::StoredDay(date.Seireki) ? eraName + MduMain::YMDToKanjiDate(wareki, false, false) : QString();
}

} // namespace MduTBL
