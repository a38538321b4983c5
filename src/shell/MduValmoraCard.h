#pragma once
// What a card's databases say about the card: the state queries behind the main menu's
// preconditions, the title row and its price-date text.
#include <QString>

class RecordBase;
class ClsTTRTitle;

namespace MduValmora {

// The card-state queries of a card folder. None traps its own errors: a database that cannot be
// opened (held exclusively elsewhere, or of another program after its message) raises.
// Neighbourhood regions in Terrion.MDB; 0 when the folder or the file does not exist.
qint32 GetJyokyoCount(const QString& folder);
// Every neighbourhood region has its region kind; False when the folder or the file does not exist.
bool IsChiikiKbnSet(const QString& folder);
// Comparison-table items in Hijun.MDB; 0 when the folder or the file does not exist.
qint32 GetHijunCount(const QString& folder);
// The title row holds an era and a year, month and day that are not 0.
bool IsJitenDateSet(const QString& folder);

// Loads the first title row of a card database (full path) into the cleared title; a missing
// file, a refused database or an error leaves the title as far as it got.
void ReadTitle(const QString& dbPath, ClsTTRTitle& title);

// The price date of a title record: the era, then year, month and day of two digits each
// ("令和05年04月01日"); "" while year, month and day are all unset or name no day.
QString JitenDateText(const RecordBase& title);

} // namespace MduValmora
