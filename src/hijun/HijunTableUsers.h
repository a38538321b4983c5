#pragma once
// Which regions of a card lose their comparison table with some groups. A region adopts the group
// of the table it takes for individual or area factors (HijunAdoption), its region kind and use,
// its side and its symbol; a region whose table holds no group of its own loses it when the groups
// are all of that table.
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"

#include <QList>
#include <QStringList>

namespace HijunTableUsers {

// The regions of the card in the folder (its Terrion.MDB, tables of its Hijun.MDB) that adopt one of
// the groups (their factor kind, condition and item are not read), neighbourhoods in symbol order,
// then similar regions: "近隣地域1", "類似地域A（近隣地域1）". None for a folder without a card
// database or comparison tables (no table there to adopt).
QStringList Of(const QString& folder, const QList<HijunItemKey>& groups);

} // namespace HijunTableUsers
