/*
 * Builds and runs a SELECT DISTINCT over the comparison-table items for whichever columns a caller
 * names. The filter becomes a parameterised WHERE clause, and the rows come back as lists of
 * cells. Names is the one-column case, reduced to text.
 */
#include "hijun/HijunTableList.h"

#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

namespace HijunTableList {

namespace {

// The WHERE clause of a filter with its parameters; "" when it lets everything through.
QString whereOf(const Filter& filter, QList<Variant>& params)
{
    QStringList where;
    // Adds a condition and its parameter together, so the nth "?" matches the nth value. A kbn of
    // 1 with the name "A" gives two conditions joined by AND and the parameters 1, "A". Only an
    // unset member is skipped; 0 or an empty string still filters.
    const auto restrict = [&](const char* column, const auto& value) {
        if (!value)
            return;
        where << dao::quoteIdent(QString::fromLatin1(column)) + QStringLiteral(" = ?");
        params << Variant(*value);
    };
    restrict("F_KBN", filter.kbn);
    restrict("F_HIJUN_NAME", filter.hijunName);
    restrict("F_CHIIKI_KBN", filter.chiikiKbn);
    restrict("F_YOUTO_NAME", filter.youtoName);
    restrict("F_JR_KBN", filter.jrKbn);
    restrict("F_JYOKYO_FUGOU", filter.jyokyoFugou);
    restrict("F_RUIJI_FUGOU", filter.ruijiFugou);
    return where.join(QStringLiteral(" AND "));
}

} // namespace

QList<QList<StoredCell>> Distinct(dao::Database& db, const QStringList& columns, const Filter& filter)
{
    QList<Variant> params;
    const QString where = whereOf(filter, params);

    QStringList quoted;
    for (const QString& column : columns)
        quoted << dao::quoteIdent(column);
    // The same list selects and sorts, so the first column named is the main sort key. At least
    // one column is needed for valid SQL.
    const QString list = quoted.join(QStringLiteral(", "));
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(list, dao::quoteIdent(ClsTHijunMain().TableName()));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + list;

    QList<QList<StoredCell>> rows;
    dao::RecordsetPtr rs = db.openSnapshot(sql, params);
    for (const StoredRows cells(*rs, {ClsTHijunMain().TableName()}); !rs->eof(); rs->moveNext()) {
        QList<StoredCell> row;
        // Cells keep the order of `columns`, which lets callers pick them by position.
        for (const QString& column : columns)
            row << cells.Cell(column);
        rows << row;
    }
    MduDBCom::CloseObj(rs);
    return rows;
}

QStringList Names(dao::Database& db, const Filter& filter)
{
    QStringList names;
    for (const QList<StoredCell>& row : Distinct(db, {QStringLiteral("F_HIJUN_NAME")}, filter))
        names << row[0].Text();
    return names;
}

} // namespace HijunTableList
