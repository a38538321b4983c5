#pragma once
// Which comparison table a region uses and whether that table holds the region's items: the one
// answer that the registration list, 比準表選択, the difference screen, the price screen and the
// pages take. A region comes as plain values: its factor kind, side and symbol, region kind and
// use, and the table names its record stores. A folder's own tables (the card-storage folder) are
// the region of side HijunCodes::NoTie.
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"

class RecordBase;

#include <QList>
#include <QSet>
#include <QString>

#include <utility>

namespace HijunAdoption {

// The key of a region's items, without condition and item: factor kind, side (HijunCodes::JRKbn),
// symbol (a neighbourhood's whole number or a similar region's text; none without a side), region
// kind, use and the table's name.
HijunItemKey RegionKey(qint32 kbn, qint32 jrKbn, const QString& fugou, qint32 chiikiKbn, const QString& youtoName,
                       const QString& hijunName);
// The key of one item of the region.
HijunItemKey ItemKey(const HijunItemKey& region, const QString& jyokenName, const QString& komokuName);
// The region as messages name it: "近隣地域1", "類似地域a".
QString RegionName(const HijunItemKey& region);

// The table a region record names for the factor kind: F_HYOJUN_HIJUN_NAME for individual factors,
// F_CHIIKI_HIJUN_NAME for area factors (the individual one while that is empty).
QString StoredName(qint32 kbn, const QString& hyojunHijunName, const QString& chiikiHijunName);
// The same of a region record's two columns (Null or a column the record lacks as "").
QString StoredName(qint32 kbn, const RecordBase& record);
// The table the region adopts: the one its record names for the region's factor kind
// (StoredName), else the default table of the tables in hijun (DefaultName); with no tables, or
// tables that cannot be read, the one it names. region gives the factor kind, side, symbol, region
// kind and use; its hijunName is not read. Every screen and page takes a region's table from here;
// nothing is written.
QString AdoptedName(dao::Database* hijun, const HijunItemKey& region, const RecordBase& record);
// The same of the two names a region stores (F_HYOJUN_HIJUN_NAME, F_CHIIKI_HIJUN_NAME).
QString AdoptedName(dao::Database* hijun, const HijunItemKey& region, const QString& hyojunHijunName,
                    const QString& chiikiHijunName);
// The region's key with the table it adopts.
HijunItemKey Adopted(dao::Database* hijun, HijunItemKey region, const RecordBase& record);

// How the region's table (region.hijunName) stands for the region.
enum class Holding {
    NoTable, // no table named
    Gone,    // no table of that name for the factor kind, region kind and use
    NoItems, // the table is there but holds no item for the region's side and symbol
    Held,    // the table holds items for the region
};
Holding HoldingOf(dao::Database& hijun, const HijunItemKey& region);
// A table's name as the screens show it for a region: "表A", "表A（この地域の項目なし）",
// "表A（比準表がありません）".
QString Caption(const QString& name, Holding holding);

// A table of the region's factor kind, region kind and use, and whether it holds the region's items.
struct Table {
    QString name;
    bool held = false;
};
// Those tables, the ones holding the region's items first, each group by name.
QList<Table> Tables(dao::Database& hijun, const HijunItemKey& region);
// The table a region takes while it names none: the first by name that holds its items; "" when
// none does.
QString DefaultName(dao::Database& hijun, const HijunItemKey& region);

// The items (condition, item) the region's table holds for it.
QSet<std::pair<QString, QString>> HeldItems(dao::Database& hijun, const HijunItemKey& region);

} // namespace HijunAdoption
