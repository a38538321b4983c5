#pragma once
// What the comparison tables of a Hijun.MDB hold, as the screens list it: the distinct values of
// some T_MAIN columns among the items that pass a filter.
#include "platform/database/Dao.h"
#include "records/StoredCell.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace HijunTableList {

// The items a listing reads; an unset member lets every value through.
struct Filter {
    std::optional<qint32> kbn;
    std::optional<QString> hijunName;
    std::optional<qint32> chiikiKbn;
    std::optional<QString> youtoName;
    // The region the items are for: its side and symbol.
    std::optional<qint32> jrKbn;
    std::optional<qint32> jyokyoFugou;
    std::optional<QString> ruijiFugou;
};

// Each distinct combination of the columns, ordered by them, as cells of their columns.
QList<QList<StoredCell>> Distinct(dao::Database& db, const QStringList& columns, const Filter& filter = {});
// The distinct table names, in order.
QStringList Names(dao::Database& db, const Filter& filter = {});

} // namespace HijunTableList
