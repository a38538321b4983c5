#include "records/ColumnTable.h"

#include "platform/VbError.h"

#include <QFile>
#include <QMutex>

std::shared_ptr<const ColumnTable> ColumnTable::parse(const QString& tableName, const QByteArray& tsv)
{
    auto table = std::make_shared<ColumnTable>();
    table->m_tableName = tableName;
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        if (cells.size() != 6 || cells[0].toInt() != table->m_columns.size() + 1)
            throw VbError(VbError::SubscriptOutOfRange,
                          QStringLiteral("column list %1: bad line %2").arg(tableName).arg(i + 1));
        ColInfo col;
        col.fieldName = cells[1];
        col.caption = cells[2];
        col.typeName = cells[3];
        col.textLength = cells[4].toInt();
        col.dbLength = cells[5].toInt();
        table->m_columns.append(col);
        // The first column of a name wins, as the name search of the key rule does.
        if (!table->m_index.contains(col.fieldName))
            table->m_index.insert(col.fieldName, int(table->m_columns.size()));
    }
    return table;
}

std::shared_ptr<const ColumnTable> ColumnTable::of(const QString& tableName)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ColumnTable>> cache;
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(tableName); it != cache.cend())
        return *it;
    QFile file(QStringLiteral(":/columns/%1.tsv").arg(tableName));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no column list for %1").arg(tableName));
    auto table = parse(tableName, file.readAll());
    cache.insert(tableName, table);
    return table;
}
