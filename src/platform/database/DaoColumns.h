#pragma once
// The columns of a table or of a statement's result, found by name.
#include "platform/database/Dao.h"

#include <QHash>

namespace dao::detail {

struct ColumnInfo {
    QString name;
    FieldType type = FieldType::None;         // None: an expression, or a column of no classic type
    int size = 0;                              // characters of a Text column
    bool required = false;
    QString defaultText;                       // the default as a field definition gives it; "" for none
    Variant defaultValue = Variant::null();    // the default as the field holds it
};

class ColumnSet {
public:
    void append(const ColumnInfo& column);
    int size() const { return int(m_columns.size()); }
    const ColumnInfo& operator[](int i) const { return m_columns[i]; }
    // The column of that name, letter case ignored (as SQLite does); -1 when there is none.
    int indexOf(const QString& name) const;
    QStringList names() const;

private:
    QList<ColumnInfo> m_columns;
    QHash<QString, int> m_byName;   // names as written: the usual spelling is found without a scan
};

} // namespace dao::detail
