#include "youin/YouinValueList.h"

#include "foundation/MduMain.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"

QStringList YouinValueList::Read(dao::Database& obDB, const ClsTHijunMain& key, const QStringList& columns)
{
    const QString value = dao::quoteIdent(QStringLiteral("F_VALUE"));
    QString sql = QStringLiteral("SELECT j.%1 FROM %2 AS j INNER JOIN %3 AS m ON m.%4 = j.%5 WHERE j.%1 <> ''")
                      .arg(value, dao::quoteIdent(ClsTHijunJyoken().TableName()),
                           dao::quoteIdent(key.TableName()), dao::quoteIdent(QStringLiteral("F_CODE")),
                           dao::quoteIdent(QStringLiteral("F_PARENT_CODE")));
    QList<Variant> params;
    for (const QString& column : columns) {
        sql += QStringLiteral(" AND m.%1 = ?").arg(dao::quoteIdent(column));
        params << key.COLDATA(column);
    }
    sql += QStringLiteral(" ORDER BY j.%1, j.%2, j.%3")
               .arg(dao::quoteIdent(QStringLiteral("F_ROW")), dao::quoteIdent(QStringLiteral("F_COL")),
                    dao::quoteIdent(QStringLiteral("F_CODE")));

    QStringList values;
    dao::RecordsetPtr rs = obDB.openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        QString text = MduMain::NullToStr(rs->field(QStringLiteral("F_VALUE"))).toString();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        text.truncate(end);
        if (!text.isEmpty())
            values << text;
    }
    MduDBCom::CloseObj(rs);
    return values;
}
