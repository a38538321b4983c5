/*
 * Turns the region rows of a card database into code-and-caption pairs, sorted by the stored
 * symbol. Both lists go through one query helper, which hands the current row and its code to a
 * callback. The similar regions also need a lookup of their neighbourhood for each row, made while
 * the snapshot is still open.
 */
#include "hijun/HijunRegionList.h"

#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

namespace HijunRegionList {

QString Symbol(const StoredCell& cell)
{
    if (cell.Column().kind == ColumnKind::Text)
        return cell.Text();
    // A number 7 gives "7"; null, or a value that yields no whole number, gives an empty string
    // rather than "0".
    const std::optional<qint32> n = cell.IsNull() ? std::nullopt : cell.Whole().value;
    return n ? QString::number(*n) : QString();
}

namespace {

// Calls take with the cells of each row of the table's code, symbol and `also` columns, by symbol.
template <typename Take>
void forEachBySymbol(dao::Database& db, const QString& table, const QString& also, Take take)
{
    QStringList columns{QStringLiteral("F_CODE"), QStringLiteral("F_FUGOU")};
    if (!also.isEmpty())
        columns << also;
    for (QString& column : columns)
        column = dao::quoteIdent(column);
    dao::RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"F_FUGOU\"")
                                               .arg(columns.join(QStringLiteral(", ")), dao::quoteIdent(table)));
    // The cells follow the recordset's current row, so `take` has to copy what it keeps before
    // moveNext. A code that is no whole number arrives as -1.
    for (const StoredRows cells(*rs, {table}); !rs->eof(); rs->moveNext())
        take(cells, cells.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    MduDBCom::CloseObj(rs);
}

} // namespace

QList<Region> Neighbourhoods(dao::Database& db)
{
    QList<Region> regions;
    forEachBySymbol(db, ClsTTRJyokyo().TableName(), QString(), [&](const StoredRows& cells, qint32 code) {
        regions.append({code, Symbol(cells.Cell(QStringLiteral("F_FUGOU")))});
    });
    return regions;
}

QList<Region> SimilarRegions(dao::Database& db)
{
    QList<Region> regions;
    ClsTTRJyokyo jyokyo;
    forEachBySymbol(db, ClsTTRRuiji().TableName(), QStringLiteral("F_JYOKYO_CODE"),
                    [&](const StoredRows& cells, qint32 code) {
                        QString caption = Symbol(cells.Cell(QStringLiteral("F_FUGOU")));
                        // One record serves every row, so the previous key and fields are cleared
                        // first.
                        jyokyo.Clear();
                        jyokyo.COLDATA(QStringLiteral("F_CODE"), cells.Cell(QStringLiteral("F_JYOKYO_CODE")).Copy());
                        // Without a matching neighbourhood the caption stays the bare symbol, "A"
                        // instead of "A-近隣地域1".
                        if (jyokyo.ReadPrimary(db))
                            caption += QStringLiteral("-近隣地域") + Symbol(jyokyo.Cell(QStringLiteral("F_FUGOU")));
                        regions.append({code, caption});
                    });
    return regions;
}

} // namespace HijunRegionList
