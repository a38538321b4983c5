/*
 * Reads and deletes child rows by the key columns given at construction, and builds the query
 * behind ForEachOfParents.
 */
#include "records/HijunChildRecord.h"

bool HijunChildRecord::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, m_keyColumns); });
}

bool HijunChildRecord::DeleteParentCode(dao::Database& obDB)
{
    return guarded([&] { return RecordBase::DeleteParentCode(obDB); });
}

QString HijunChildRecord::selectOfParents(const RecordBase& record, qsizetype parents, const QStringList& orderBy)
{
    // The parent leads the order so that one parent's rows stay together when several are read.
    QStringList order{QStringLiteral("\"F_PARENT_CODE\"")};
    for (const QString& column : orderBy + QStringList{QStringLiteral("F_CODE")})
        order << dao::quoteIdent(column);
    // One mark per parent: three parents give "?,?,?".
    QStringList marks(parents, QStringLiteral("?"));
    return QStringLiteral("SELECT * FROM %1 WHERE \"F_PARENT_CODE\" IN (%2) ORDER BY %3")
        .arg(dao::quoteIdent(record.TableName()), marks.join(QLatin1Char(',')), order.join(QStringLiteral(", ")));
}
