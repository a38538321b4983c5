#pragma once
// The masters of the open folder's Mst.MDB held in memory: eras, zoning districts, land-use
// kinds, prefectures and municipalities; the lists filled from them and the era dates.
#include "platform/ListControl.h"

class Variant;

#include <QString>

class StoredCell;

namespace MduTBL {

// One date as era date and as western date.
struct EraDate {
    qint32 EraCode = 0; // the era's F_DISPCODE: the day before its first day, YYYYMMDD
    QString EraName;
    QString Wareki;     // YYMMDD: two-digit era year, month, day
    QString Seireki;    // YYYYMMDD
};

// Loading, in this order: OpenMstDB, LoadCodeTables, LoadKen, LoadShi, CloseMstDB. The open
// shows its own boxes and passes no result on; a load without an open database raises.
void OpenMstDB(const QString& folder);
void CloseMstDB();
void LoadCodeTables();
void LoadKen();
// Only the municipalities of the home prefecture (MduValmora::GetKenCode) when one is set.
void LoadShi();

// Code tables by kind: 1 eras (newest first), 2 zoning districts, 3 land-use kinds.
// The name of a display code; "0" when the table has none, "" for another kind.
QString GetCodeTableName(int kind, qint32 code);
// The display code of the n-th entry (from 1); 0 when there is none.
qint32 GetCodeTableDispCode(int kind, qint32 n);
// Every name joined by tabs (the entries of a grid's combo cell).
QString GetCodeTableNameList(int kind);
// By display codes; "" when not cached.
QString GetKenName(qint32 kenCode);
QString GetShiName(qint32 kenCode, qint32 shiCode);

// List fillers: each clears the box, then adds a name per cached row with its item data.
// Names of a code table with their display codes.
void SetCodeTableList(int kind, ListControl box);
inline void SetCodeTableList2(int kind, ListControl box) { SetCodeTableList(kind, box); }
// Prefectures with their F_CODE.
void SetKenList(ListControl box);
// Municipalities of the prefecture whose F_CODE is kenKey, with their F_CODE.
void SetShiList(ListControl box, qint32 kenKey);
// Non-empty standard-site (base-site) names of the municipalities, with their display codes:
// every cached municipality for kenCode 0, else those of the prefecture of that display code.
void SetHyojunNameList(ListControl box, qint32 kenCode);
void SetKijunNameList(ListControl box, qint32 kenCode);

// Era dates. A western date belongs to the newest era whose stored day is earlier than it;
// era year 1 is the year of the day after the stored day.
// From Seireki: EraName, Wareki and (when an era is found) EraCode. A date that names no day
// (MduMain::StoredDay: 29 February of a common year, day 0, not eight digits) or is not after the
// oldest era gives no era and era year "00".
void SeirekiToWareki(EraDate& date);
// From EraName and Wareki: Seireki; "" for an unknown era or a Wareki not six characters long.
void WarekiToSeireki(EraDate& date);
// Why an era date does not exist, as the message that says so; "" when it exists. The day must
// exist in the calendar and lie within the era: from the day after its stored day up to the
// stored day of the next era.
QString EraDateError(const QString& eraName, int year, int month, int day);
// The same for a date a screen takes part by part, 0 for a part not entered: a complete date
// (era and every part) as EraDateError; of an incomplete one, a month past 12 or a day past the
// end of its month (of any month when the month is missing).
QString DatePartsError(const QString& eraName, int year, int month, int day);
// The era name and the era date in kanji form, two-digit parts, year 1 as "元"; "" for a stored
// date that names no day (MduMain::StoredDay).
QString FormatWareki(const QString& seireki);
// A stored date as a screen shows it: as above; "" for no date set; for one that names no day,
// its reason in brackets, 「（日付になりません）」, in place of the date.
QString FormatWareki(const StoredCell& date);
// The date text "YYYYMMDD" an era and its year, month and day parts spell, as WarekiToSeireki
// makes it, whether or not it names a day (a day left 0 spells "…00"); "" for an unknown era or a
// part that is no whole number.
QString SeirekiOfParts(const StoredCell& era, const StoredCell& year, const StoredCell& month, const StoredCell& day);
// A date stored as its era and its year, month and day parts (a case's transaction date, a
// folder's price date) the same way: the era name and the era date in kanji form; "" when the
// parts name no day of the era (a part left 0, or one that is no whole number).
QString FormatEraParts(const QString& eraName, const Variant& year, const Variant& month, const Variant& day);

} // namespace MduTBL
