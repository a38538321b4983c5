#pragma once
#include "platform/database/Dao.h"
#include "platform/database/DaoColumns.h"
#include "platform/Quantity.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

// What a stored column holds, and so which reader of the record layer reads it.
enum class ColumnKind {
    Figure,    // a number: entered or kept, or computed (then "figure" below)
    Date,      // a date text "YYYYMMDD"
    DateParts, // the era, year, month or day of a date kept part by part
    Code,      // a setting of known values, each with its meaning; any other value reads as one of them
    Key,       // a key or kind that picks rows of a list (StoredCell::Key: Null is 0, none for no whole number)
    CaseNumber,// a whole-number part of a case's number
    Text,
};

// Values of a code and what they mean: low to high (one value where they are equal).
struct CodeValues {
    qint32 low = 0;
    qint32 high = 0;
    QString meaning;
};

// The record of one column: its value and what the schema says of it.
struct ColInfo {
    Variant value;
    QString caption;
    QString typeName;
    qint32 textLength = 0;
    QString fieldName;
    qint32 dbLength = 0;
    dao::FieldType type = dao::FieldType::None; // of typeName
    bool text = false;                          // String or Memo
    // A number that may hold no figure (a result not computed): NULL in the database, Null here.
    bool figure = false;
    ColumnKind kind = ColumnKind::Text;
    // A code's values with their meanings (codeLow to codeHigh spans them) and the value whose
    // meaning every other one takes: by the column's own meaning ("otherwise", codeOtherwise) or,
    // where the column gives the others none, by the program's choice ("default"); where that
    // differs by row ("default by row"), none: the reader is given the row's.
    QVector<CodeValues> codeValues;
    qint32 codeLow = 0;
    qint32 codeHigh = 0;
    qint32 codeDefault = 0;
    bool codeOtherwise = false;
    bool codeDefaultByRow = false;
    // What the figure is (a price, a correction, a yield …): the range, usual values and units of
    // every box and cell that takes it; null for a figure that declares none.
    const Quantity* quantity = nullptr;
    // A figure whose quantity is never negative (a price, a rent, an area, an expense, a term, a rate
    // of return): a page names it where a computation made it negative.
    bool neverNegative = false;

    // Whether a code's value has a meaning of its own; what it means ("" for one that has none).
    bool codeNamed(qint32 value) const { return !codeMeaning(value).isEmpty(); }
    QString codeMeaning(qint32 value) const
    {
        for (const CodeValues& v : codeValues)
            if (v.low <= value && value <= v.high)
                return v.meaning;
        return {};
    }
};

// The column list of one table, read once from its data file (data/columns/<table>.tsv: number,
// field, caption, type, text length, database length and "Figure": "1" for a number the program
// computes, which may hold no figure, "0" for a number entered or kept as it is, empty for a text
// or a yes/no; a number without its mark refuses the list; and "Kind": "figure" (or "figure
// <quantity>", a quantity of data/quantities/Quantities.tsv), "date", "date parts", "key", "case",
// "text" or a code, which the column's type must fit) and shared by every record object of that
// table. A code lists its values with their meanings, "<value>=<meaning>" or "<low>-<high>=<meaning>"
// apart by spaces, and then what every other value (another number, NULL, a text) reads as:
// "otherwise <value>" where the column's meaning says so ("1 … otherwise"), "default <value>" where it
// gives them none, or "default by row".
class ColumnTable {
public:
    // The table's column list; raises VbError when the program carries no list of that name.
    static std::shared_ptr<const ColumnTable> of(const QString& tableName);

    const QString& tableName() const { return m_tableName; }
    const QVector<ColInfo>& columns() const { return m_columns; }
    // 1-based column number of a field name (exact, case counts); 0 when absent.
    int indexOf(QStringView fieldName) const;
    // The quantity of a field's figure; null for a field the table does not hold or one without.
    const Quantity* quantityOf(QStringView fieldName) const;
    // The same for F_CODE, the key of every table.
    int codeColumn() const { return m_codeColumn; }
    // The values a clear leaves: False, "" or 0 by each column's type.
    const QVector<Variant>& emptyRow() const { return m_emptyRow; }
    // For each column, the place of its field in rows of that shape (-1 where there is none),
    // worked out once per shape.
    const std::vector<int>& placesIn(const dao::FieldPlaces& row) const;

    // A column list from the text of its data file; raises VbError for a line that is not one.
    static std::shared_ptr<const ColumnTable> parse(const QString& tableName, const QByteArray& tsv);

private:

    QString m_tableName;
    QVector<ColInfo> m_columns;
    int m_codeColumn = 0;
    // A view of a column's name, with the cheap hash and a plain compare: looked up on every use by name.
    struct Name {
        QStringView text;
        bool operator==(const Name& other) const noexcept
        {
            return text.size() == other.text.size()
                   && std::memcmp(text.data(), other.text.data(), size_t(text.size()) * sizeof(QChar)) == 0;
        }
        friend size_t qHash(const Name& name, size_t seed) noexcept { return seed ^ dao::detail::nameHash(name.text); }
    };
    QHash<Name, int> m_index;
    QVector<Variant> m_emptyRow;
    mutable QMutex m_placesMutex;
    mutable std::unordered_map<quint64, std::vector<int>> m_places; // by shape; nodes stay put
};
