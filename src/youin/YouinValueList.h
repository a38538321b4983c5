#pragma once
#include "hijun/HijunItemKey.h"
#include "platform/database/Dao.h"

#include <QStringList>

// The condition values that a card's comparison tables hold for one item: the values a text
// cell of the factor grid offers.
namespace YouinValueList {

// The non-blank F_VALUE texts, right-trimmed, of every condition cell (T_JYOKEN) of the items
// (T_MAIN) of the key's kind, region kind, use and item, and with `ofTable` of its comparison
// table too, in row order; a value that occurs twice is listed twice. Engine errors reach the caller.
QStringList Read(dao::Database& obDB, const HijunItemKey& key, bool ofTable);

} // namespace YouinValueList
