#pragma once
// The comparison-table items the comparison-table wizard lists and copies: look-ups on a
// Hijun.MDB, the copy of one item with its child rows, and the older edition's source.
#include "platform/WorkFolder.h"
#include "records/ClsTHijunMain.h"
#include "records/CopyAnswer.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace HijunImportStore {

qint32 ItemCount(dao::Database& db);
// Distinct table names, ascending.
QStringList TableNames(dao::Database& db);
// Distinct region kinds of a table's items (of factor kind kbn unless 0), ascending.
QList<qint32> RegionKinds(dao::Database& db, const QString& name, qint32 kbn);
// Distinct (region kind, use) of a table's items, of kbn unless 0 and of kind unless 0.
QList<std::pair<qint32, QString>> Uses(dao::Database& db, const QString& name, qint32 kbn, qint32 kind);

// Which items a list shows: the table, the factor kind (0 all), and the region: for a shared
// folder the kind (0 all) and use ("" all); for a card folder the side and symbol, and the kind
// and use too when they are given.
struct ItemFilter {
    QString Name;
    qint32 Kbn = 0;
    bool Card = false;
    qint32 Kind = 0;
    QString Use;
    qint32 Side = 0;
    QString Fugou;
};
// The number of the filter's items.
qint32 ItemCount(dao::Database& db, const ItemFilter& filter);
// The items of the filter ordered by F_KBN, F_SEQ, each loaded into the callback's record.
void ForEachItem(dao::Database& db, const ItemFilter& filter, const std::function<void(const ClsTHijunMain&)>& take);

// A region of a card: a neighbourhood (side 1) or a similar region (side 2) with the kind and use
// of its neighbourhood and the tables it uses.
struct CardRegion {
    qint32 Code = 0;
    QString Fugou;
    QString JyokyoFugou;    // of a similar region's neighbourhood; empty when that is gone
    QString HyojunFugou;
    qint32 ChiikiKbn = 0;
    QString YoutoName;
    QString HyojunHijunName;
    QString ChiikiHijunName;
};
// Neighbourhoods by symbol, or similar regions by neighbourhood and row, of a card database.
QList<CardRegion> CardRegions(dao::Database& terrion, int side);
// The table the card region of the side adopts for the factor kind, of the tables in hijun
// (HijunAdoption::AdoptedName).
QString AdoptedName(dao::Database* hijun, const CardRegion& region, int side, qint32 kbn);
// The region of that side and F_CODE; nullopt when the card has none.
std::optional<CardRegion> FindCardRegion(dao::Database& terrion, int side, qint32 code);

// The terms an item takes in its target: the table name (kept when empty), the region kind
// (kept when 0) and use (kept when empty), and the side with its symbols.
struct ItemTarget {
    QString Name;
    qint32 Kind = 0;
    QString Use;
    qint32 Side = 0;
    qint32 JyokyoFugou = 0;
    QString RuijiFugou;
};
// The target's terms of a card region: a neighbourhood (side 1) or a similar region (side 2).
ItemTarget CardTarget(const CardRegion& region, int side);
// tSaki as a copy of tMoto in the target's terms.
void ToTarget(const ClsTHijunMain& tMoto, ClsTHijunMain& tSaki, const ItemTarget& target);
// True when the two items have the same key (the nine columns an item is found by).
bool SameKey(const ClsTHijunMain& a, const ClsTHijunMain& b);

// Writes tSaki into the target: inserted when its key is new, else overwritten (keeping the
// target's F_CODE) as the remembered answer or `ask` (the target F_CODE as text) says. True
// when written; bCancel on Cancel. tSaki holds the target F_CODE afterwards.
bool CopyHijunMain(dao::Database& obDBSaki, ClsTHijunMain& tSaki, CopyAnswer& nCopyAnswer, bool& bCancel,
                   const std::function<CopyAnswer(const QString&)>& ask);
// Replaces the target item's ranks always, its difference cells unless nDataKbn is 2 and its
// condition cells unless nDataKbn is 1, by copies of the source item's.
void CopyChildren(dao::Database& obDBMoto, dao::Database& obDBSaki, qint32 motoCode, const StoredCopy& sakiCode,
                  int nDataKbn);
// CopyHijunMain and, when the item was written, CopyChildren: the item with its child rows or
// nothing. True when written.
bool CopyItem(dao::Database& obDBMoto, dao::Database& obDBSaki, const ClsTHijunMain& tMoto, ClsTHijunMain& tSaki,
              CopyAnswer& nCopyAnswer, bool& bCancel, const std::function<CopyAnswer(const QString&)>& ask, int nDataKbn);

// The current wording of an item name of the older edition.
QString ConvertOldKomokuName(qint32 nKbn, const QString& szYoutoName, const QString& szKomokuName);

// The Hijun.MDB of a source folder as the wizard reads it: for the older edition a Jet file is
// first copied (CP932) into a SQLite database in a folder of its own, held while the object lives.
class Source {
public:
    // The path to open; empty when the copy failed (its box shown: a damaged file is named as such).
    QString Path(const QString& folder, bool bOldSystem);

private:
    std::unique_ptr<WorkFolder> m_copy;
    QString m_copiedFrom;
};

} // namespace HijunImportStore
