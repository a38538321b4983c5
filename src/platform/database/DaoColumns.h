#pragma once
// The columns of a table or of a statement's result, found by name.
#include "platform/database/Dao.h"

#include <QHash>

namespace dao::detail {

// A cheap hash of a field name (QString's own hash is keyed and slow on short names).
size_t nameHash(QStringView name) noexcept;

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
    // Equal for every set of the same names in the same order (letter case counts).
    quint64 shape() const { return m_shape; }
    // Each column's defaultValue: the row addNew starts from.
    const QList<Variant>& defaults() const { return m_defaults; }

private:
    QList<ColumnInfo> m_columns;
    quint64 m_shape = 0;
    QList<Variant> m_defaults;
    // A name as written, with the cheap hash.
    struct Name {
        QString text;
        bool operator==(const Name&) const = default;
        friend size_t qHash(const Name& name, size_t seed) noexcept { return seed ^ nameHash(name.text); }
    };
    QHash<Name, int> m_byName;   // names as written: the usual spelling is found without a scan
};

} // namespace dao::detail
