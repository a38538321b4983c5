#include "JetImage.h"

#include "platform/Cp932.h"

#include <QtEndian>
#include <cstring>
#include <utility>

namespace JetImage {

namespace {

// Page numbers: 0 header, 1 usage maps, 2 and 3 the catalogue's definition and rows, then two
// pages per table.
constexpr int MapPage = 1, CataloguePage = 2;

void put(QByteArray& bytes, qsizetype pos, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[pos + i] = char(value >> (8 * i));
}

QByteArray le(quint64 value, int size)
{
    QByteArray bytes(size, '\0');
    put(bytes, 0, value, size);
    return bytes;
}

int fixedSize(Type type)
{
    switch (type) {
    case Integer: return 2;
    case Long: return 4;
    case Currency:
    case Double:
    case DateTime: return 8;
    default: return 0;   // a Boolean lives in the null mask; texts and memos are variable
    }
}

bool isFixed(Type type) { return type != Text && type != Ole && type != Memo; }

QByteArray text(Version version, const QString& value)
{
    if (version == Jet3)
        return Cp932::encode(value);
    QByteArray bytes;
    for (const QChar c : value)
        bytes += le(c.unicode(), 2);
    return bytes;
}

// A row: column count, fixed columns, variable columns, then (read from the end) the null mask,
// the count of variable columns and their offsets, the first of them last, after the end offset.
QByteArray row(Version version, const QList<Column>& columns, const QVariantList& values)
{
    const int wide = version == Jet4 ? 2 : 1;
    QByteArray fixed, vars, mask((columns.size() + 7) / 8, '\0');
    QList<int> offsets;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Type type = columns[i].type;
        const QVariant& value = values.value(i);
        if (type == Boolean ? value.toBool() : value.isValid())
            mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
        if (type == Integer || type == Long || type == Currency)
            fixed += le(quint64(value.toLongLong()), fixedSize(type));
        else if (type == Double || type == DateTime) {
            const double d = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            fixed += le(bits, 8);
        } else if (!isFixed(type)) {
            offsets << int(vars.size());
            QByteArray data = !value.isValid() ? QByteArray()
                              : type == Ole ? value.toByteArray() : text(version, value.toString());
            if (type == Memo && value.isValid())   // kept inside the row: length with the inline flag
                data = le(quint64(data.size()) | 0x80000000u, 4) + le(0, 8) + data;
            vars += data;
        }
    }
    const int start = wide + int(fixed.size());
    QByteArray bytes = le(quint64(columns.size()), wide) + fixed + vars + le(quint64(start + vars.size()), wide);
    for (qsizetype i = offsets.size() - 1; i >= 0; --i)
        bytes += le(quint64(start + offsets[i]), wide);
    bytes += le(quint64(offsets.size()), wide) + mask;
    Q_ASSERT(version == Jet4 || bytes.size() < 256);   // longer Jet 3 rows need a jump table
    return bytes;
}

// A data page of the table defined on `owner`: the rows stored from the page's end backwards.
QByteArray dataPage(Version version, quint32 owner, const QList<QByteArray>& rows)
{
    const int size = pageSize(version), countAt = version == Jet4 ? 12 : 8;
    QByteArray page(size, '\0');
    page[0] = 0x01;
    page[1] = 0x01;
    put(page, 4, owner, 4);
    put(page, countAt, quint64(rows.size()), 2);
    int end = size;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        end -= int(rows[i].size());
        Q_ASSERT(end >= countAt + 2 + 2 * rows.size());
        page.replace(end, rows[i].size(), rows[i]);
        put(page, countAt + 2 + 2 * i, quint64(end), 2);
    }
    put(page, 2, quint64(end - (countAt + 2 + 2 * rows.size())), 2);   // free space
    return page;
}

// A table definition: counts, the pointers to its usage maps (row `2 k` and `2 k + 1` of the
// map page), the column entries and then their names.
QByteArray definitionPage(Version version, const Table& table, int mapRow, bool system)
{
    const bool jet4 = version == Jet4;
    QByteArray page(pageSize(version), '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    if (!jet4) {
        page[2] = 'V';
        page[3] = 'C';
    }
    int vars = 0;
    for (const Column& c : table.columns)
        vars += isFixed(c.type) ? 0 : 1;
    const int cols = int(table.columns.size());
    put(page, jet4 ? 16 : 12, quint64(table.rows.size()), 4);
    page[jet4 ? 0x28 : 0x14] = system ? 'S' : 'N';
    put(page, jet4 ? 41 : 21, quint64(cols), 2);
    put(page, jet4 ? 43 : 23, quint64(vars), 2);
    put(page, jet4 ? 45 : 25, quint64(cols), 2);
    put(page, jet4 ? 55 : 35, (quint64(MapPage) << 8) | quint64(mapRow), 4);
    put(page, jet4 ? 59 : 39, (quint64(MapPage) << 8) | quint64(mapRow + 1), 4);

    const int entrySize = jet4 ? 25 : 18;
    int pos = jet4 ? 63 : 43, fixedOffset = 0, varIndex = 0;
    for (int i = 0; i < cols; ++i, pos += entrySize) {
        const Type type = table.columns[i].type;
        page[pos] = char(type);
        put(page, pos + (jet4 ? 5 : 1), quint64(i), 2);
        put(page, pos + (jet4 ? 9 : 5), quint64(i), 2);
        page[pos + (jet4 ? 15 : 13)] = char((isFixed(type) ? 0x01 : 0) | 0x02);   // fixed, may be Null
        if (isFixed(type)) {
            put(page, pos + (jet4 ? 21 : 14), quint64(fixedOffset), 2);
            fixedOffset += fixedSize(type);
        } else {
            put(page, pos + (jet4 ? 7 : 3), quint64(varIndex++), 2);
        }
        const int length = type == Text ? (jet4 ? 510 : 255) : type == Boolean ? 1 : fixedSize(type);
        put(page, pos + (jet4 ? 23 : 16), quint64(length), 2);
    }
    for (const Column& c : table.columns) {
        const QByteArray name = text(version, c.name);
        const QByteArray entry = le(quint64(name.size()), jet4 ? 2 : 1) + name;
        page.replace(pos, entry.size(), entry);
        pos += int(entry.size());
    }
    put(page, 8, quint64(pos), 4);   // length of the definition
    return page;
}

// A usage map of type 0: the first page it covers and one bit per page from there.
QByteArray usageMap(quint32 firstPage, quint8 bits) { return QByteArray(1, '\0') + le(firstPage, 4) + QByteArray(1, char(bits)); }

// The header page: the signature, the version and the header block, stored RC4-scrambled with a
// fixed key; zeros underneath (no password, no database key).
QByteArray headerPage(Version version)
{
    QByteArray page(pageSize(version), '\0');
    page[1] = 0x01;
    page.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    page[0x14] = char(version);
    const quint8 key[4] = {0xc7, 0xda, 0x39, 0x6b};
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    const int length = version == Jet4 ? 128 : 126;
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        page[0x18 + n] = char(page[0x18 + n] ^ s[(s[i] + s[j]) & 0xff]);
    }
    return page;
}

} // namespace

int pageSize(Version version) { return version == Jet4 ? 4096 : 2048; }

QByteArray build(Version version, const QList<Table>& tables)
{
    Table catalogue{QStringLiteral("MSysObjects"),
                    {{"Id", Long}, {"Name", Text}, {"Type", Integer}, {"Flags", Long}, {"LvProp", Ole}},
                    {{CataloguePage, QStringLiteral("MSysObjects"), 1, qint64(-0x7fffffff - 1), QVariant()}}};
    for (qsizetype i = 0; i < tables.size(); ++i)
        catalogue.rows.append({int(CataloguePage + 2 + 2 * i), tables[i].name, 1, 0, QVariant()});
    QList<Table> all{catalogue};
    all += tables;

    QList<QByteArray> maps;
    QByteArray pages;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const auto definition = quint32(CataloguePage + 2 * i);
        maps << usageMap(definition + 1, 0x01) << usageMap(0, 0x00);   // its data page; no free pages
        QList<QByteArray> rows;
        for (const QVariantList& values : all[i].rows)
            rows << row(version, all[i].columns, values);
        pages += definitionPage(version, all[i], int(2 * i), i == 0) + dataPage(version, definition, rows);
    }
    return headerPage(version) + dataPage(version, 0, maps) + pages;
}

} // namespace JetImage
