/*
 * Turns the tab-separated column list of a table, kept as a Qt resource, into a shared read-only
 * description of its columns. ColumnTable::of loads a list on first use and caches it; parse
 * builds the table line by line and has readKind interpret the last cell. A malformed line raises
 * an error instead of giving a partial table. Column numbers count from 1 throughout, and 0 means
 * there is no such column.
 */
#include "records/ColumnTable.h"

#include "platform/VbError.h"
#include "records/MduClsTSub.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The kind a column's list gives it, and whether its type may hold that kind; false for a kind
// the list does not know.
bool readKind(const QString& text, ColInfo& col)
{
    const bool number = !col.text && col.type != dao::FieldType::Boolean;
    // "code 1=A 2-4=B default 1" names the value 1 as A and 2 to 4 as B, with 1 as the default.
    static const QRegularExpression code(QStringLiteral("^code ((?:\\S+ )+)(otherwise|default) (-?\\d+|by row)$"));
    if (const QRegularExpressionMatch m = code.match(text); m.hasMatch()) {
        static const QRegularExpression value(QStringLiteral("^(-?\\d+)(?:-(-?\\d+))?=(\\S+)$"));
        col.kind = ColumnKind::Code;
        for (const QString& entry : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch v = value.match(entry);
            if (!v.hasMatch())
                return false;
            // A single value becomes a range whose two ends are equal.
            CodeValues values{v.captured(1).toInt(), v.captured(2).isEmpty() ? v.captured(1).toInt() : v.captured(2).toInt(),
                              v.captured(3)};
            if (values.low > values.high)
                return false;
            // Ranges may not share a value, or it would have two names: 2-4 and 4-6 are refused
            // because both hold 4.
            for (const CodeValues& other : col.codeValues)
                if (values.low <= other.high && other.low <= values.high)
                    return false;
            col.codeValues.append(values);
            // The first entry sets both bounds outright, so the values the fields held before do
            // not enter the minimum and maximum. For 1 and 2-4 they end as 1 and 4.
            col.codeLow = col.codeValues.size() == 1 ? values.low : std::min(col.codeLow, values.low);
            col.codeHigh = col.codeValues.size() == 1 ? values.high : std::max(col.codeHigh, values.high);
        }
        col.codeOtherwise = m.captured(2) == QLatin1String("otherwise");
        col.codeDefaultByRow = m.captured(3) == QLatin1String("by row");
        // With "by row" there is no fixed default, and the lowest code stands in its place.
        col.codeDefault = col.codeDefaultByRow ? col.codeLow : m.captured(3).toInt();
        // "by row" goes with the word "default"; "otherwise by row" matches the pattern but is
        // refused here.
        if (col.codeDefaultByRow)
            return number && !col.codeOtherwise;
        // A fixed default must itself be one of the codes that have a name.
        return number && col.codeNamed(col.codeDefault);
    }
    // The name of the quantity follows the seven characters of "figure ". An unknown name yields
    // no quantity and the column is refused. A bare "figure" lacks the blank and is matched in the
    // list below, without a quantity.
    if (text.startsWith(QLatin1String("figure "))) {
        col.kind = ColumnKind::Figure;
        col.quantity = Quantity::of(text.mid(7));
        col.neverNegative = col.quantity && col.quantity->neverNegative();
        return number && col.quantity;
    }
    static const struct {
        const char* name;
        ColumnKind kind;
    } kinds[] = {{"figure", ColumnKind::Figure}, {"date", ColumnKind::Date}, {"date parts", ColumnKind::DateParts},
                 {"key", ColumnKind::Key},       {"case", ColumnKind::CaseNumber}, {"text", ColumnKind::Text}};
    for (const auto& k : kinds) {
        if (text != QLatin1String(k.name))
            continue;
        col.kind = k.kind;
        // The kind must suit the column's type: figures, keys and case numbers need a number, a
        // date needs text, and the text kind also admits Boolean columns.
        switch (k.kind) {
        case ColumnKind::Figure:
        case ColumnKind::Key:
        case ColumnKind::CaseNumber: return number;
        case ColumnKind::Date: return col.text;
        case ColumnKind::Text: return !number;
        default: return true; // an era as text, a year, month or day as a number
        }
    }
    return false;
}

} // namespace

std::shared_ptr<const ColumnTable> ColumnTable::parse(const QString& tableName, const QByteArray& tsv)
{
    auto table = std::make_shared<ColumnTable>();
    table->m_tableName = tableName;
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        // The first cell must number the columns 1, 2, 3 without a gap, so a column's number is
        // also its place in m_columns plus one.
        if (cells.size() != 8 || cells[0].toInt() != table->m_columns.size() + 1)
            throw VbError(VbError::SubscriptOutOfRange,
                          QStringLiteral("column list %1: bad line %2").arg(tableName).arg(i + 1));
        ColInfo col;
        col.fieldName = cells[1];
        col.caption = cells[2];
        col.typeName = cells[3];
        col.textLength = cells[4].toInt();
        col.dbLength = cells[5].toInt();
        col.type = MduClsTSub::TypeCodeOf(col.typeName);
        col.text = col.type == dao::FieldType::Text || col.type == dao::FieldType::Memo;
        col.figure = cells[6] == QLatin1String("1");
        // A number says whether it is computed ("1") or entered ("0"); no other column says anything.
        const bool number = !col.text && col.type != dao::FieldType::Boolean;
        const bool marked = number ? col.figure || cells[6] == QLatin1String("0") : cells[6].isEmpty();
        // Besides an unknown type or kind, this refuses a column marked as computed whose kind is
        // not a figure.
        if (col.type == dao::FieldType::None || !marked || !readKind(cells[7], col)
            || (col.figure && col.kind != ColumnKind::Figure))
            throw VbError(VbError::SubscriptOutOfRange,
                          QStringLiteral("column list %1: bad type on line %2").arg(tableName).arg(i + 1));
        // Grows in step with m_columns, one value per column: False, an empty text or a 16-bit
        // zero.
        table->m_emptyRow.append(col.type == dao::FieldType::Boolean ? Variant(false)
                                 : col.text                          ? Variant(QString())
                                                                     : Variant(std::int16_t(0)));
        table->m_columns.append(col);
    }
    // The first column of a name wins, as the name search of the key rule does.
    for (qsizetype i = 0; i < table->m_columns.size(); ++i)
        if (const Name name{table->m_columns[i].fieldName}; !table->m_index.contains(name))
            table->m_index.insert(name, int(i + 1));
    // Stays 0 for a table without F_CODE.
    table->m_codeColumn = table->indexOf(u"F_CODE");
    return table;
}

int ColumnTable::indexOf(QStringView fieldName) const
{
    // An unknown name yields the default value 0, which no column has.
    return m_index.value(Name{fieldName});
}

const Quantity* ColumnTable::quantityOf(QStringView fieldName) const
{
    const int index = indexOf(fieldName);
    // The column number is one more than the index into m_columns, and the test keeps an unknown
    // name from reading index -1.
    return index > 0 ? m_columns[index - 1].quantity : nullptr;
}

const std::vector<int>& ColumnTable::placesIn(const dao::FieldPlaces& row) const
{
    // Rows with the same fields in the same order are expected to share a shape, so the search by
    // name runs once per shape and later rows reuse the list.
    const quint64 shape = row.fieldShape();
    QMutexLocker lock(&m_placesMutex);
    auto it = m_places.find(shape);
    if (it == m_places.end()) {
        std::vector<int> places;
        places.reserve(size_t(m_columns.size()));
        // The places stand in column order: entry 0 belongs to column 1.
        for (const ColInfo& col : m_columns)
            places.push_back(row.fieldIndex(col.fieldName));
        it = m_places.emplace(shape, std::move(places)).first;
    }
    // The reference is used after the lock is released, so an entry must not be changed or removed
    // once it is in the map.
    return it->second;
}

std::shared_ptr<const ColumnTable> ColumnTable::of(const QString& tableName)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ColumnTable>> cache;
    // Held during loading too, so two threads never parse the same list twice. The mutex is not
    // recursive: nothing called from here on may call ColumnTable::of again.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(tableName); it != cache.cend())
        return *it;
    QFile file(QStringLiteral(":/columns/%1.tsv").arg(tableName));
    // A missing or malformed list raises before the insert, so no failure is cached and the next
    // call tries again.
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no column list for %1").arg(tableName));
    auto table = parse(tableName, file.readAll());
    cache.insert(tableName, table);
    return table;
}
