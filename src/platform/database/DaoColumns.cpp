#include "platform/database/DaoColumns.h"

#include <QMutex>

namespace dao::detail {

namespace {
// The shape of a set grown by one name: shapes are numbered as they are first seen.
quint64 grownShape(quint64 shape, const QString& name)
{
    static QMutex mutex;
    static QHash<std::pair<quint64, QString>, quint64> shapes;
    QMutexLocker lock(&mutex);
    const auto it = shapes.constFind({shape, name});
    if (it != shapes.constEnd())
        return *it;
    const quint64 next = quint64(shapes.size()) + 1;
    shapes.insert({shape, name}, next);
    return next;
}
}

void ColumnSet::append(const ColumnInfo& column)
{
    m_shape = grownShape(m_shape, column.name);
    if (const Name key{column.name}; !m_byName.contains(key))   // the first of equal names wins, as in the scan
        m_byName.insert(key, int(m_columns.size()));
    m_columns.append(column);
    m_defaults.append(column.defaultValue);
}

int ColumnSet::indexOf(const QString& name) const
{
    if (const auto it = m_byName.constFind({name}); it != m_byName.constEnd())
        return *it;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

size_t nameHash(QStringView name) noexcept
{
    size_t hash = 14695981039346656037u; // FNV-1a
    for (const QChar c : name)
        hash = (hash ^ c.unicode()) * 1099511628211u;
    return hash;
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
