#include "platform/database/DaoColumns.h"

#include <QMutex>

#include <cstdint>
#include <cstring>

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
    // Four characters a step: names are short and every look-up by name hashes one.
    const char16_t* c = name.utf16();
    qsizetype left = name.size();
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ std::uint64_t(left);
    for (; left >= 4; left -= 4, c += 4) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof word);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 29;
    }
    for (; left > 0; --left, ++c)
        hash = (hash ^ *c) * 0x100000001B3u;
    return size_t(hash ^ (hash >> 32));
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
