#pragma once
// Reading and writing the cases of the comparison-case screen: the search of its list, the key
// change that the case slots of a card follow, the deletion that empties them, and the save of a
// case with its factor rows.
// Statements are built here, identifiers quoted, values bound.
#include "records/ComparisonCaseRecord.h"

#include <functional>

class ClsYouinAll;

namespace CaseStore {

// The number and date that name a case; a stored number part that is none (StoredCell::CaseNumber)
// reads as 0, a date that names no day (StoredCell::Date) as "", and the key names no case.
struct CaseKey {
    QString number1;
    qint32 number2 = 0;
    qint32 number3 = 0;
    QString jiten;
    bool namesCase = true;

    static CaseKey of(const RecordBase& kase);
};

// Loads into the record each case of its table whose first number part holds the search text
// (a Jet Like pattern, matched anywhere in the part), every case for an empty text, ordered by
// the three number parts, and calls `each` after each one.
void Search(dao::Database& db, ComparisonCaseRecord& kase, const QString& text, const std::function<void()>& each);

// Writes the case (holding its new key) over its row and, with a card database, gives every case
// slot of the card's neighbourhoods and similar regions that named the old key the new one
// (hikakuKbn: 1 published, 2 base, 3 transaction, 4 income). One transaction over both files,
// committed as one: an error, or a crash at any point, leaves both files as they were or both
// changed. False, nothing written, when the case row is gone.
bool Rename(dao::Database& hikaku, dao::Database* card, ComparisonCaseRecord& kase, int hikakuKbn, const CaseKey& old);

// The regions of the card whose case slots name the case (hikakuKbn as for Rename), neighbourhoods
// by symbol, then similar regions, each with the symbol its slot gives the case:
// "近隣地域1（符号 取-a）", "類似地域A（近隣地域1）（符号 取-b）". A region whose slots name the case
// twice is named for each slot. Used before a case is deleted, so the question names them: they
// are the slots Delete empties.
QStringList Users(dao::Database& card, int hikakuKbn, const RecordBase& kase);

// Deletes the case of the code with its factor rows and, with a card database, empties every case
// slot of the card that names it (hikakuKbn as for Rename): its key, symbol, adoption flag,
// differences, rate and price take the values of a new region row, so that a later case of the
// same number enters no slot. One transaction over both files, committed as one: an error, or a
// crash at any point, leaves both files as they were or both changed. False, nothing written,
// when the case row is gone or could not be deleted.
bool Delete(dao::Database& hikaku, dao::Database* card, int hikakuKbn, qint32 code);

// Saves the open case of the factor data (single-case mode): its factor rows, then `fill` writes
// the card into the freshly read row, which is written back. One transaction: an error is raised
// and leaves the case and its factor rows as they were. False, nothing written, when the case row
// is gone.
bool Save(dao::Database& hikaku, ClsYouinAll& youin, ComparisonCaseRecord& kase, qint32 code,
          const std::function<void()>& fill);

} // namespace CaseStore
