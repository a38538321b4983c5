#include "records/HijunChildRecord.h"

bool HijunChildRecord::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, m_keyColumns); });
}

bool HijunChildRecord::DeleteParentCode(dao::Database& obDB)
{
    return guarded([&] { return RecordBase::DeleteParentCode(obDB); });
}

QString HijunChildRecord::selectOfParent(const RecordBase& record, const QStringList& orderBy)
{
    QStringList order;
    for (const QString& column : orderBy + QStringList{QStringLiteral("F_CODE")})
        order << dao::quoteIdent(column);
    return QStringLiteral("SELECT * FROM %1 WHERE \"F_PARENT_CODE\" = ? ORDER BY %2")
        .arg(dao::quoteIdent(record.TableName()), order.join(QStringLiteral(", ")));
}
