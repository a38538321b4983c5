#pragma once
// Which regions of a card adopt a comparison-table group, and whether the table a region adopted
// is still held for it. A region adopts the group of its stored table name (individual or area),
// its region kind and use, its side and its symbol.
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"

#include <QList>
#include <QStringList>

namespace HijunTableUsers {

// The regions of the card in the folder (its Terrion.MDB) that adopt one of the groups (their
// factor kind, condition and item are not read), neighbourhoods in symbol order, then similar
// regions: "近隣地域1", "類似地域A（近隣地域1）". None for a folder without a card database.
QStringList Of(const QString& folder, const QList<HijunItemKey>& groups);

// The Hijun.MDB of the folder holds items of the region's adopted table (its factor kind, region
// kind, use, side, symbol and table name). False when it cannot be read.
bool Held(const QString& folder, const HijunItemKey& region);

} // namespace HijunTableUsers
