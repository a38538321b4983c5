/*
 * Turns the tab-separated grid table of a sheet into a layout in memory, then answers which field
 * a cell shows and which cell, box or caption belongs to a field. The first request for a name
 * loads its table, and later requests share it. The parser takes the lines in order, and a line
 * can use only what earlier lines declared: the column table, the number classes and the grids
 * come before the columns that need them. A line that breaks a rule raises an error, and nothing
 * of that table is kept.
 */
#include "income_cost/SheetGrids.h"

#include "income_cost/TsvLines.h"
#include "platform/Quantity.h"
#include "platform/VbError.h"
#include "records/ColumnTable.h"

#include <QFile>
#include <QMap>
#include <QMutex>

namespace {

// The range a number cell or box of a field takes: its figure's quantity at the places it holds,
// the unit it reads one of the quantity's; false for a field without one or a unit it lacks.
bool rangeOf(const ColumnTable& columns, const QString& field, int places, NumberUnit unit, QString& minimum,
             QString& maximum, UsualBound& usual)
{
    const Quantity* q = columns.quantityOf(field);
    if (!q || !q->holds(unit))
        return false;
    // The bounds become fixed-point text with exactly that many decimals: a bound of 99.5 at 2
    // places is held as "99.50".
    minimum = QString::number(q->lowest(places), 'f', places);
    maximum = QString::number(q->highest(places), 'f', places);
    usual = q->usual;
    return true;
}

} // namespace

const SheetGrids& SheetGrids::of(const QString& name)
{
    // The lock covers both the lookup and the load, so two threads cannot change the hash at once
    // or parse the same table twice.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const SheetGrids>> tables;
    const QMutexLocker lock(&mutex);
    // A new name gets an empty pointer here. If the load below throws, the pointer stays empty and
    // the next call tries again.
    std::shared_ptr<const SheetGrids>& table = tables[name];
    if (!table) {
        QFile file(QStringLiteral(":/income_cost/%1Grids.tsv").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(VbError::FileNotFound, QStringLiteral("no grid table %1").arg(name));
        table = parse(name, file.readAll());
    }
    // The reference stays valid when the hash grows, because the hash moves only the pointers and
    // no entry is ever removed.
    return *table;
}

std::shared_ptr<const SheetGrids> SheetGrids::parse(const QString& name, const QByteArray& tsv)
{
    auto t = std::make_shared<SheetGrids>();
    QMap<QString, int> numbers; // number class: places
    for (const TsvLine& line : TsvLines(tsv)) {
        const QStringList& f = line.fields;
        bool ok = true;
        const auto number = [&ok](const QString& text) {
            bool good = false;
            const int n = text.toInt(&good);
            // Text that is no integer reads as 0 and clears the flag, which a later good number
            // cannot set again. A line may therefore read several numbers before it is judged once
            // at the end of the loop.
            ok = ok && good;
            return n;
        };
        // A second "table" line fails this test and ends in the last branch as a bad line, so the
        // columns cannot change halfway through.
        if (f[0] == QLatin1String("table") && f.size() == 2 && !t->m_columns) {
            t->m_columns = ColumnTable::of(f[1]);
        } else if (f[0] == QLatin1String("number") && f.size() == 3) {
            numbers.insert(f[1], number(f[2]));
        } else if (f[0] == QLatin1String("grid") && f.size() == 5) {
            const int index = number(f[1]);
            // Grids are numbered from 0 in file order without gaps, so the number in a "col" line
            // can serve directly as the list index.
            ok = ok && index == t->m_grids.size();
            t->m_grids.append({number(f[2]), number(f[3]), number(f[4]), {}});
        } else if (f[0] == QLatin1String("box") && f.size() == 4) {
            const auto n = numbers.constFind(f[2]);
            Box b{f[1], {}, {}, 0, NumberUnit::Count, {}};
            // Parsing the unit also stores it in the box, which rangeOf needs below. A field that
            // a grid already shows is refused.
            ok = t->m_columns && n != numbers.cend() && NumberUnits::parse(f[3], b.unit) && !t->m_places.contains(b.field);
            if (ok) {
                b.places = *n;
                ok = rangeOf(*t->m_columns, b.field, b.places, b.unit, b.minimum, b.maximum, b.usual);
                t->m_boxes.append(b);
            }
        } else if (f[0] == QLatin1String("choice") && f.size() == 3) {
            // A choice needs a caption and a field that neither a grid nor an earlier choice has,
            // since caption() looks in the grids first and would hide it.
            ok = !f[2].isEmpty() && !t->m_places.contains(f[1]) && !t->m_choices.contains(f[1]);
            t->m_choices.insert(f[1], f[2]);
        } else if (f[0] == QLatin1String("col") && f.size() == 9) {
            const int g = number(f[1]);
            Column c;
            c.col = number(f[2]);
            c.header = f[3];
            if (f[4] == QLatin1String("button")) {
                c.cell = Cell::Button;
            } else if (f[4].startsWith(QLatin1String("edit:"))) {
                c.cell = Cell::Edit;
                // The length follows the five characters of the prefix: "edit:20" gives 20.
                c.length = number(f[4].mid(5));
            } else if (const auto n = numbers.constFind(f[4]); n != numbers.cend()) {
                c.cell = Cell::Number;
                c.places = *n;
            } else {
                ok = false;
            }
            c.field = f[5] == QLatin1String("-") ? QString() : f[5];
            c.locked = f[6] == QLatin1String("locked");
            ok = ok && t->m_columns && (c.locked || f[6] == QLatin1String("-"));
            c.width = number(f[7]);
            ok = ok && (c.cell == Cell::Number ? NumberUnits::parse(f[8], c.unit) : f[8] == QLatin1String("-"));
            // the range of every row alike, as the first row's figure declares it
            if (const QString first = QString(c.field).replace(QLatin1String("{n}"), QLatin1String("1"));
                ok && c.cell == Cell::Number)
                ok = rangeOf(*t->m_columns, first, c.places, c.unit, c.minimum, c.maximum, c.usual);
            // the header shows the unit its cells read numbers in, where "{unit}" stands; a column
            // of a unit carries it, and no other column does
            const QString shown = c.cell == Cell::Number ? NumberUnits::shown(c.unit) : QString();
            ok = ok && c.header.count(QLatin1String("{unit}")) == (shown.isEmpty() ? 0 : 1);
            c.header.replace(QLatin1String("{unit}"), QLatin1Char('(') + shown + QLatin1Char(')'));
            // Columns must arrive in order from 1, which lets the lookups use columns[col - 1]. A
            // button column must have no field, and a column of another type must have one.
            ok = ok && g >= 0 && g < t->m_grids.size() && c.col == t->m_grids[g].columns.size() + 1
                 && (c.cell == Cell::Button) == c.field.isEmpty();
            if (ok) {
                Grid& grid = t->m_grids[g];
                grid.columns.append(c);
                const bool perRow = c.field.contains(QLatin1String("{n}"));
                // In a grid of several rows the field must contain "{n}"; otherwise every row
                // would show the same field and it would have no single place.
                ok = perRow || grid.rows == 1 || c.field.isEmpty();
                for (int row = 1; ok && row <= grid.rows && !c.field.isEmpty(); ++row) {
                    QString field = c.field;
                    field.replace(QLatin1String("{n}"), QString::number(row));
                    // Each row's field is entered once: "X{n}" in a grid of 3 rows gives X1, X2
                    // and X3. A field already placed stops the loop and fails the line.
                    ok = !t->m_places.contains(field);
                    t->m_places.insert(field, {int(g), c.col, row});
                }
            }
        } else {
            ok = false;
        }
        if (!ok)
            throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("%1Grids.tsv: bad line %2").arg(name).arg(line.number));
    }
    return t;
}

QString SheetGrids::field(int grid, int col, int row) const
{
    // Rows and columns count from 1 but grids from 0; a position outside the table gives "" and
    // not an error.
    if (grid < 0 || grid >= m_grids.size() || row < 1 || row > m_grids[grid].rows || col < 1
        || col > m_grids[grid].columns.size())
        return {};
    QString field = m_grids[grid].columns[col - 1].field;
    return field.replace(QLatin1String("{n}"), QString::number(row));
}

const SheetGrids::Box* SheetGrids::box(const QString& field) const
{
    for (const Box& b : m_boxes)
        if (b.field == field)
            return &b;
    return nullptr;
}

SheetGrids::Place SheetGrids::placeOf(const QString& field) const
{
    // An unknown field yields a default Place, whose grid of -1 is what callers test.
    return m_places.value(field);
}

QString SheetGrids::caption(const QString& field) const
{
    const Place at = placeOf(field);
    if (at.grid < 0)
        return m_choices.value(field);
    const Grid& grid = m_grids[at.grid];
    // The header already has its unit in parentheses, because parse() replaced "{unit}" when it
    // read the column.
    const QString& header = grid.columns[at.col - 1].header;
    return grid.rows > 1 ? header + QStringLiteral("：%1行目").arg(at.row) : header;
}
