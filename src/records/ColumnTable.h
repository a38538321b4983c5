#pragma once
#include "platform/Variant.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

// The record of one column: its value and what the schema says of it.
struct ColInfo {
    Variant value;
    QString caption;
    QString typeName;
    qint32 textLength = 0;
    QString fieldName;
    qint32 dbLength = 0;
};

// The column list of one table, read once from its data file (data/columns/<table>.tsv)
// and shared by every record object of that table.
class ColumnTable {
public:
    // The table's column list; raises VbError when the program carries no list of that name.
    static std::shared_ptr<const ColumnTable> of(const QString& tableName);

    QString tableName() const { return m_tableName; }
    const QVector<ColInfo>& columns() const { return m_columns; }
    // 1-based column number of a field name (exact, case counts); 0 when absent.
    int indexOf(const QString& fieldName) const { return m_index.value(fieldName, 0); }

private:
    static std::shared_ptr<const ColumnTable> parse(const QString& tableName, const QByteArray& tsv);

    QString m_tableName;
    QVector<ColInfo> m_columns;
    QHash<QString, int> m_index;
};
