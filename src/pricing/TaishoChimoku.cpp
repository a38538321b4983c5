/*
 * Walks the subject lands of one neighbourhood and gathers their land categories, each once, in
 * row order.
 */
#include "pricing/TaishoChimoku.h"

#include "records/ClsTTRTaisho.h"
#include "records/TableRows.h"

QStringList CollectChimoku(dao::Database& db, qint32 jyokyoCode)
{
    QStringList list;
    ClsTTRTaisho land;
    forEachRow(db, land, {{QStringLiteral("F_JYOKYO_CODE"), jyokyoCode}}, {QStringLiteral("F_GYO")}, [&] {
        const QString chimoku = land.Cell(QStringLiteral("F_CHIMOKU")).Text();
        QString trimmed = chimoku;
        while (trimmed.endsWith(QLatin1Char(' ')))
            trimmed.chop(1);
        // Only the blank test uses trimmed; the list keeps the text with its trailing spaces.
        if (!trimmed.isEmpty() && !list.contains(chimoku))
            list << chimoku;
    });
    return list;
}
