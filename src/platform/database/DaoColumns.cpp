#include "platform/database/DaoColumns.h"

namespace dao::detail {

void ColumnSet::append(const ColumnInfo& column)
{
    if (!m_byName.contains(column.name))   // the first of equal names wins, as in the scan
        m_byName.insert(column.name, int(m_columns.size()));
    m_columns.append(column);
}

int ColumnSet::indexOf(const QString& name) const
{
    if (const auto it = m_byName.constFind(name); it != m_byName.constEnd())
        return *it;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList ColumnSet::names() const
{
    QStringList names;
    names.reserve(m_columns.size());
    for (const ColumnInfo& c : m_columns)
        names.append(c.name);
    return names;
}

} // namespace dao::detail
