#pragma once
// The rows of the comparison-price sheet: one per filled case slot of a region record, in slot
// order (transaction 01 to 05, published, base, income 01 to 05), each with the case its key names
// in the comparison-case database. The screen lists them per region and the printed page per kind;
// both take them from here.
#include "platform/database/Dao.h"
#include "records/ZeroMonths.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CaseSlotRecord;
class ClsJitenShusei;
class ClsTTRJyokyo;

struct HijunCaseRow {
    enum Kind { Published = 1, Base = 2, Transaction = 3, Income = 4 };

    int kind = Transaction;
    bool similar = false; // a slot of a similar region, not of the neighbourhood itself
    QString region;       // the similar region's symbol; "" for the neighbourhood
    bool found = false;   // the slot's case is in the comparison-case database
    QString slot;         // the slot's first key column ("F_TJIREI_01_NO1")
    QString number;       // the number of the case a slot that finds none names ("T2－7")
    bool dateUnreadable = false; // the slot's date names no day, or was read from bytes that are not UTF-8
    QStringList numberUnread; // the parts of the slot's case number that are no whole number, named
    QString hyojunFugou;  // "標-" + the neighbourhood's standard-land symbol
    QString caseFugou;    // "取-", "収-", "公-" or "基-" + the slot's symbol
    QString jiten;        // the case's date in era form; "" for a missing or undated case, or a date naming no day
    QString caseDate;     // the case's date "YYYYMMDD" as its parts spell it (a day or not); "" for a missing transaction or income case
    bool dated = false;   // a date is stored (a land's day, a case's era or era date), whether or not it is one
    // The time correction counts 0 months for the case, not from its date: a date that names no
    // whole day (a day left 0), no date at all, or one after the price date; the rate and the
    // linked price rest on that count.
    ZeroMonths zeroMonths;
    QString dateBlank;    // why a stored date that names no day prints blank ("日付になりません")
    // The stored values that leave the slot's case missing or its date blank, each named as a
    // screen's note names it after the case's symbol: 「番号（1.5：整数ではありません）」,
    // 「時点（令和4年13月1日：日付になりません）」.
    QStringList unread;
    double santei = 0;    // the slot's linked price
    double jitenRitsu = 0; // as the price applies it once the case is found (0, not set, as 100)
    double hyojunka = 0;  // 100 + the slot's decided difference
    double kakaku = 0;    // the case's price
    // Circumstance and building-attached corrections as the price applies them; none for published
    // and base prices, and none where the building correction does not apply.
    std::optional<double> jijyo;
    std::optional<double> tate;
    QString tateNote;     // the case's building-attached correction kind read as its default, named
    double chiiki = 100;  // 100 + the similar region's decided area difference

    bool land() const { return kind == Published || kind == Base; }
    // The group the sheet lists the row in: transactions 1, published and base prices 2, income 3.
    int listingPass() const { return kind == Transaction ? 1 : land() ? 2 : 3; }
};

// The rows of one region record's filled slots, the slot values as the record holds them; a
// case dated after the price date "YYYYMMDD" counts 0 months.
QList<HijunCaseRow> HijunRegionRows(const CaseSlotRecord& region, bool similar, const QString& hyojunFugou,
                                    dao::Database* hikaku, const QString& priceDate);

// "標-" + the neighbourhood's standard-land symbol, as every row of its sheet shows it.

QString HijunFugou(const ClsTTRJyokyo& jyokyo);

// The rows of the neighbourhood's comparison-price sheet, as its screen shows them and its page
// prints them: the transaction cases, then the published and base prices, then the income cases;
// in each group the similar regions' slots (in F_GYO order), then the neighbourhood's own. Each
// slot's time rate is the one the time correction gives its case now, and each linked price is
// recomputed from the case as it is now and that rate (on copies: nothing is written). Errors
// reach the caller.
QList<HijunCaseRow> HijunSheetRows(ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, const dao::DatabasePtr& hikaku);
