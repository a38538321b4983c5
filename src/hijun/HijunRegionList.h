#pragma once
// The neighbourhoods and similar regions of a card's Terrion.MDB as the comparison-table screens
// offer them: by symbol, each with its code and caption.
#include "platform/database/Dao.h"
#include "records/StoredCell.h"

#include <QList>
#include <QString>

namespace HijunRegionList {

struct Region {
    qint32 code = 0;
    QString caption; // the symbol; a similar region adds "-近隣地域" and its neighbourhood's symbol
};

// A region's symbol as a list shows it: a neighbourhood's is a number, blank when it holds none.
QString Symbol(const StoredCell& cell);
// The neighbourhoods (T_JYOKYO) by symbol.
QList<Region> Neighbourhoods(dao::Database& db);
// The similar regions (T_RUIJI) by symbol.
QList<Region> SimilarRegions(dao::Database& db);

} // namespace HijunRegionList
