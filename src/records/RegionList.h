#pragma once
// The lines of the list of a card's regions.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>

struct RegionListEntry {
    qint32 code = 0;
    QString fugou;
    QString hyojunFugou;
    qint32 chiikiKbn = 0; // of the region's neighbourhood
    QString youtoName;    // of the region's neighbourhood
};

// The neighbourhoods ordered by symbol, or the similar regions ordered by symbol (byStandardLand:
// by standard-land symbol) and row, each with the region kind and use of its neighbourhood (empty
// when that is gone).
QList<RegionListEntry> ReadRegionList(dao::Database& db, bool neighbourhoods, bool byStandardLand = false);
