#pragma once
#include "platform/database/Dao.h"

#include <QStringList>

class ClsTHijunMain;

// The condition values that a card's comparison tables hold for one item: the values a text
// cell of the factor grid offers.
namespace YouinValueList {

// The non-blank F_VALUE texts, right-trimmed, of every condition cell (T_JYOKEN) of the items
// (T_MAIN) whose `columns` equal those of `key`, in row order; a value that occurs twice is
// listed twice. Engine errors reach the caller.
QStringList Read(dao::Database& obDB, const ClsTHijunMain& key, const QStringList& columns);

} // namespace YouinValueList
