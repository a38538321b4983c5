/*
 * Builds one query that joins condition cells to their parent items, narrows it by the parts of
 * the item key, and collects the cell texts into a list. Column names and bound values travel as
 * pairs, so the placeholders and the parameters are always in the same order.
 */
#include "youin/YouinValueList.h"

#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

QStringList YouinValueList::Read(dao::Database& obDB, const HijunItemKey& key, bool ofTable)
{
    const QString value = dao::quoteIdent(QStringLiteral("F_VALUE"));
    // The comparison with '' also drops null values, as SQL does not count them as unequal.
    QString sql = QStringLiteral("SELECT j.%1 FROM %2 AS j INNER JOIN %3 AS m ON m.%4 = j.%5 WHERE j.%1 <> ''")
                      .arg(value, dao::quoteIdent(ClsTHijunJyoken().TableName()),
                           dao::quoteIdent(ClsTHijunMain().TableName()), dao::quoteIdent(QStringLiteral("F_CODE")),
                           dao::quoteIdent(QStringLiteral("F_PARENT_CODE")));
    QList<std::pair<QString, Variant>> columns{{QStringLiteral("F_KBN"), key.kbn},
                                               {QStringLiteral("F_CHIIKI_KBN"), key.chiikiKbn},
                                               {QStringLiteral("F_YOUTO_NAME"), key.youtoName},
                                               {QStringLiteral("F_JYOKEN_NAME"), key.jyokenName},
                                               {QStringLiteral("F_KOMOKU_NAME"), key.komokuName}};
    // Five key columns always apply; these four raise the count to nine and limit the result to
    // one comparison table.
    if (ofTable)
        columns << std::pair{QStringLiteral("F_HIJUN_NAME"), Variant(key.hijunName)}
                << std::pair{QStringLiteral("F_JR_KBN"), Variant(key.jrKbn)}
                << std::pair{QStringLiteral("F_JYOKYO_FUGOU"), Variant(key.jyokyoFugou)}
                << std::pair{QStringLiteral("F_RUIJI_FUGOU"), Variant(key.ruijiFugou)};
    QList<Variant> params;
    for (const auto& [column, bound] : columns) {
        sql += QStringLiteral(" AND m.%1 = ?").arg(dao::quoteIdent(column));
        params << bound;
    }
    // F_ROW and F_COL can repeat across the matched items, so F_CODE settles the order of equal
    // positions.
    sql += QStringLiteral(" ORDER BY j.%1, j.%2, j.%3")
               .arg(dao::quoteIdent(QStringLiteral("F_ROW")), dao::quoteIdent(QStringLiteral("F_COL")),
                    dao::quoteIdent(QStringLiteral("F_CODE")));

    QStringList values;
    dao::RecordsetPtr rs = obDB.openSnapshot(sql, params);
    const StoredRows rows(*rs, {ClsTHijunJyoken().TableName()});
    for (; !rs->eof(); rs->moveNext()) {
        QString text = rows.Cell(QStringLiteral("F_VALUE")).Text();
        qsizetype end = text.size();
        // Strips only the ordinary space; a full-width space at the end stays part of the value.
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        text.truncate(end);
        // A text made only of spaces is empty after the trim and is left out here.
        if (!text.isEmpty())
            values << text;
    }
    MduDBCom::CloseObj(rs);
    return values;
}
