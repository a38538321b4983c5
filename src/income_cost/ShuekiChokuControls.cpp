/*
 * Reads the table that ties the screen's boxes and grid cells to the fields of the sheet, and
 * answers lookups in both directions. The parser checks each line against the column table and the
 * number classes declared above it, and takes the range of a number from its field's quantity, not
 * from the class. Boxes keep only the name of their class, so their range is worked out again on
 * request, while grid columns store it. cellField() and cellOf() are inverses over the repeated
 * rows, so a change to the row arithmetic of one needs the same change in the other.
 */
#include "income_cost/ShuekiChokuControls.h"

#include "foundation/MduCode.h"
#include "income_cost/TsvLines.h"
#include "platform/Quantity.h"
#include "platform/VbError.h"
#include "records/ColumnTable.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

[[noreturn]] void malformed(int line)
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("ShuekiChokuControls.tsv: bad line %1").arg(line));
}

QString numbered(QString pattern, const char* placeholder, int n)
{
    return pattern.replace(QLatin1String(placeholder), QString::number(n));
}

// The class with the range and usual values of the quantity at its places; false for a quantity
// that does not hold the unit, or none.
bool withRange(ShuekiChokuControls::NumberClass& cls, const Quantity* quantity, NumberUnit unit)
{
    if (!quantity || !quantity->holds(unit))
        return false;
    // The places must already be set in the class, because the bounds depend on them.
    cls.minimum = quantity->lowest(cls.decimals);
    cls.maximum = quantity->highest(cls.decimals);
    cls.usual = quantity->usual;
    return true;
}

// A grid column's class and unit ("-" and "-" for a column of other cells), with the range of the
// figure of its field (in the first row that shows one); false when either is unknown or only one is given.
bool readCellClass(const QHash<QString, ShuekiChokuControls::NumberClass>& classes, const QString& cls,
                   const QString& unit, const Quantity* quantity, ShuekiChokuControls::CellClass& into)
{
    // The class name stays empty for a column of other cells, and shownMaximum() relies on that to
    // pass over it.
    if (cls == QLatin1String("-"))
        return unit == QLatin1String("-");
    into.numberClass = cls;
    into.number = classes.value(cls);
    // The order matters: the unit has to be parsed before withRange() can ask whether the quantity
    // holds it.
    return classes.contains(cls) && NumberUnits::parse(unit, into.unit) && withRange(into.number, quantity, into.unit);
}

// Fills in whichever placeholder the pattern has, so that one helper serves both grids: "X{r}" and
// "X{n}" both give X1.
QString firstRow(const QString& pattern)
{
    return numbered(numbered(pattern, "{r}", 1), "{n}", 1);
}

} // namespace

const ShuekiChokuControls& ShuekiChokuControls::get()
{
    // The table is built on the first call, once even if several threads ask. If loading throws,
    // the next call tries again.
    static const ShuekiChokuControls table = [] {
        QFile file(QStringLiteral(":/income_cost/ShuekiChokuControls.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(VbError::FileNotFound, QStringLiteral("no table ShuekiChokuControls"));
        return parse(file.readAll());
    }();
    return table;
}

ShuekiChokuControls ShuekiChokuControls::parse(const QByteArray& tsv)
{
    ShuekiChokuControls t;
    for (const TsvLine& line : TsvLines(tsv)) {
        const QStringList& f = line.fields;
        const QString& kind = f[0];
        bool ok = true;
        if (kind == QLatin1String("table") && f.size() == 2 && !t.m_columns) {
            t.m_columns = ColumnTable::of(f[1]);
        } else if (kind == QLatin1String("class") && f.size() == 4) {
            // The range stays 0 to 0 here; it is filled in on copies, since boxes of one class may
            // show different quantities.
            t.m_classes.insert(f[1], {f[2], f[3].toInt(&ok), 0, 0, {}});
        } else if (kind == QLatin1String("box") && f.size() == 7) {
            const Role role = f[4] == QLatin1String("edit")   ? Role::Edit
                              : f[4] == QLatin1String("show") ? Role::Show
                                                              : Role::Average;
            // An average belongs to no field, while an edit or show box must name one.
            ok = f[4] == QLatin1String("average") ? f[5].isEmpty() : !f[5].isEmpty();
            NumberUnit unit = NumberUnit::Count;
            // Only boxes whose name begins with "ImNum" hold numbers and need a known class and a
            // unit; the others must have "-" as unit.
            if (f[1].startsWith(QLatin1String("ImNum")))
                ok = ok && t.m_columns && t.m_classes.contains(f[2]) && NumberUnits::parse(f[3], unit);
            else
                ok = ok && f[3] == QLatin1String("-");
            t.m_boxes.append({f[1], f[2], unit, role, f[5], f[6]});
            ShuekiChokuControls::NumberClass cls = t.m_classes.value(f[2]);
            // The range is set on a copy merely to prove that the field's quantity holds the unit,
            // so that boxClass() can later ignore the result of withRange().
            ok = ok && (!f[1].startsWith(QLatin1String("ImNum")) || withRange(cls, t.quantityOf(f[5]), unit));
        } else if (kind == QLatin1String("floor") && f.size() == 5) {
            const int col = f[1].toInt(&ok);
            t.m_floor.insert(col, f[4]);
            ok = ok && t.m_columns && readCellClass(t.m_classes, f[2], f[3], t.quantityOf(firstRow(f[4])), t.m_floorClass[col]);
        } else if (kind == QLatin1String("case") && f.size() == 6) {
            const int col = f[1].toInt(&ok);
            t.m_case.insert(col, {f[4], f[5]});
            // The two lines of a case share one class. Its range comes from the upper line's
            // field, or from the lower one's where the upper is empty.
            ok = ok && t.m_columns
                 && readCellClass(t.m_classes, f[2], f[3], t.quantityOf(firstRow(f[4].isEmpty() ? f[5] : f[4])),
                                  t.m_caseClass[col]);
        } else if (kind == QLatin1String("enter") && f.size() == 2) {
            t.m_enter << f[1];
        } else {
            ok = false;
        }
        if (!ok)
            malformed(line.number);
    }
    // Without this check quantityOf() could later follow a null column table.
    if (!t.m_columns)
        malformed(0);
    return t;
}

const Quantity* ShuekiChokuControls::quantityOf(const QString& field) const
{
    // an average box shows a rent
    return field.isEmpty() ? Quantity::of(QStringLiteral("price")) : m_columns->quantityOf(field);
}

ShuekiChokuControls::NumberClass ShuekiChokuControls::boxClass(const Box& box) const
{
    NumberClass cls = m_classes.value(box.classOrList);
    withRange(cls, quantityOf(box.field), box.unit);
    return cls;
}

// Starts at infinity and lowers it with each control that shows the field: a box up to 9999 and a
// cell up to 999 give 999.
double ShuekiChokuControls::shownMaximum(const QString& field) const
{
    double maximum = std::numeric_limits<double>::infinity();
    for (const Box& box : m_boxes) {
        // The second test leaves out text and combo boxes, whose text here names no number class.
        if (box.field == field && m_classes.contains(box.classOrList))
            maximum = std::min(maximum, boxClass(box).maximum);
    }
    for (int grid : {0, 1}) {
        if (const auto [col, row] = cellOf(grid, field); col > 0) {
            if (const CellClass cell = cellClass(grid, col); !cell.numberClass.isEmpty())
                maximum = std::min(maximum, cell.number.maximum);
        }
    }
    return maximum;
}

QString ShuekiChokuControls::boxField(const QString& name) const
{
    for (const Box& box : m_boxes) {
        // Boxes that show a field without editing it also give "", so a caller cannot store
        // through them.
        if (box.name == name)
            return box.role == Role::Edit ? box.field : QString();
    }
    return {};
}

QString ShuekiChokuControls::cellField(int grid, int col, int row) const
{
    if (grid == 0) {
        if (row < 1 || row > 8)
            return {};
        // A pattern without "{r}" comes back unchanged for each row from 1 to 8.
        return numbered(m_floor.value(col), "{r}", row);
    }
    if (row < 3 || row > 8)
        return {};
    const auto& lines = m_case.value(col);
    // Each case takes two rows, the odd one for its upper line. Rows 3 and 4 give case 1, rows 5
    // and 6 case 2, rows 7 and 8 case 3, by integer division.
    return numbered(row % 2 ? lines.first : lines.second, "{n}", (row - 1) / 2);
}

std::pair<int, int> ShuekiChokuControls::cellOf(int grid, const QString& field) const
{
    // The shortest possible prefix is taken, so "X2_NO1" splits into "X", 2 and "_NO1"; a greedy
    // prefix would take the final 1 as the number.
    static const QRegularExpression trailing(QStringLiteral("^(.*?)(\\d)(_NO1)?$"));
    const QRegularExpressionMatch m = trailing.match(field);
    if (grid == 0) {
        for (auto it = m_floor.cbegin(); it != m_floor.cend(); ++it) {
            // A field that matches a pattern as it stands does not depend on the row, which row 0
            // tells the caller.
            if (it.value() == field)
                return {it.key(), 0};
            if (m.hasMatch() && m.captured(3).isEmpty() && it.value() == m.captured(1) + QLatin1String("{r}"))
                return {it.key(), m.captured(2).toInt()};
        }
        return {0, 0};
    }
    if (!m.hasMatch())
        return {0, 0};
    // The number gives way to the placeholder while the suffix stays, so "X2_NO1" is sought as
    // "X{n}_NO1".
    const QString pattern = m.captured(1) + QLatin1String("{n}") + m.captured(3);
    const int n = m.captured(2).toInt();
    if (n < 1 || n > 3)
        return {0, 0};
    for (auto it = m_case.cbegin(); it != m_case.cend(); ++it) {
        // Reverses the row arithmetic of cellField(): case 2 has its upper line in row 5 and its
        // lower line in row 6.
        if (it.value().first == pattern)
            return {it.key(), 2 * n + 1};
        if (it.value().second == pattern)
            return {it.key(), 2 * n + 2};
    }
    return {0, 0};
}

QStringList ShuekiChokuControls::listItems(const QString& list)
{
    // Text without the prefix is the list itself, its items parted by "|".
    if (!list.startsWith(QLatin1String("code:")))
        return list.split(QLatin1Char('|'));
    const int listNo = list.mid(5).toInt();
    QStringList names;
    // The names of a code list count from 1, so the last index is the count itself.
    for (int n = 1; n <= MduCode::CodeCount(listNo); ++n)
        names << MduCode::CodeNameAt(listNo, n);
    return names;
}
