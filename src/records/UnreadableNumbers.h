#pragma once
// The stored values of a card's number columns that no conversion to the column's type takes:
// a text, a number that is no number, or one past the type's range. A run a conversion ended
// names them, so that the user finds the value to mend.
#include "platform/database/Dao.h"

#include <QString>
#include <QStringList>

// One line a table, row and column: "T_JYOKYO 1：F_SAIYO 採用区分（数値ではありません）", the row
// named by its symbol or number where the table has one; at most `limit` lines.
QStringList UnreadableNumbers(dao::Database& db, qsizetype limit);
