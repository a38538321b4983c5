/*
 * Turns a tab-separated rule table from the program's resources into lookups for a calculating
 * record. The first request for a name parses the text, checks it and caches the result; after
 * that the table is only read. The rules stand in one list in table order, and triggers refer to
 * them by index, so a lookup by stored field returns its rules in the order they must run. The
 * remaining queries compare a row with the table: results below zero, totals that differ from
 * their parts, and sheets with nothing entered.
 */
#include "income_cost/DependencyTable.h"

#include "platform/VbError.h"
#include "records/RecordBase.h"

#include <QFile>
#include <QMutex>

#include <cmath>

namespace {

// A column that is no text as a figure to compare with its cleared value: a case number part by
// its reader, a value it does not read as -1 (something entered).
double entered(const StoredCell& cell)
{
    if (cell.Column().kind == ColumnKind::CaseNumber)
        return cell.CaseNumber().value.value_or(-1);
    return cell.Number();
}

[[noreturn]] void malformed(const QString& name, int line)
{
    throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("rule table %1: bad line %2").arg(name).arg(line));
}

// The numbers of a range "1-7"; one pass without a number for an empty range.
QVector<int> numbersOf(const QString& range, bool& ok)
{
    ok = true;
    // The single 0 stands for no number: numbered() leaves the text as it is for 0, so a line
    // without a range passes once.
    if (range.isEmpty())
        return {0};
    const QStringList ends = range.split(QLatin1Char('-'));
    const int first = ends.value(0).toInt(&ok);
    bool okLast = false;
    const int last = ends.value(1).toInt(&okLast);
    // Both ends are required: "3-3" gives the one number 3, while "3" alone or "5-2" clears ok and
    // returns no numbers.
    ok = ok && okLast && ends.size() == 2 && first <= last;
    QVector<int> out;
    for (int n = first; ok && n <= last; ++n)
        out << n;
    return out;
}

QString numbered(QString text, int n)
{
    return n ? text.replace(QStringLiteral("{n}"), QString::number(n)) : text;
}

QStringList listOf(const QString& cell, int n)
{
    // Splitting an empty text would give a list holding one empty name, so an empty cell is
    // answered with an empty list first.
    return cell.isEmpty() ? QStringList() : numbered(cell, n).split(QLatin1Char(','));
}

} // namespace

std::shared_ptr<const DependencyTable> DependencyTable::parse(const QString& name, const QByteArray& tsv)
{
    auto table = std::make_shared<DependencyTable>();
    const QStringList lines = QString::fromUtf8(tsv).split(QLatin1Char('\n'));
    bool header = true;
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines, such as the piece after a final line break, are skipped but still counted,
        // so a reported line number matches the file.
        if (lines[i].isEmpty())
            continue;
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        bool ok = true;
        if (cells[0].startsWith(QLatin1Char('@'))) {
            const QString key = cells[0].mid(1), value = cells.value(1);
            if (key == QLatin1String("fire"))
                table->m_onChangeOnly = value == QLatin1String("changed");
            else if (key == QLatin1String("arith"))
                table->m_arith = value == QLatin1String("fixed") ? Arith::Fixed : Arith::Double;
            else if (key == QLatin1String("announce"))
                table->m_announcesStored = value == QLatin1String("stored");
            else if (key == QLatin1String("gate"))
                table->m_gatedByDirtyEvent = value == QLatin1String("dirty");
            else if (key == QLatin1String("clear")) {
                // The number is the outer loop: two fields over "1-2" are cleared as both fields
                // of 1, then both fields of 2.
                for (int n : numbersOf(cells.value(2), ok)) {
                    for (const QString& pair : listOf(value, n)) {
                        const QStringList parts = pair.split(QLatin1Char('='));
                        table->m_clear.append({parts[0], qint16(parts.value(1).toShort(&ok))});
                    }
                }
            } else if (key == QLatin1String("computes")) {
                ActionSource& source = table->m_restsOn[value];
                for (int n : numbersOf(cells.value(3), ok))
                    source.operands << listOf(cells.value(2), n);
                source.adds = cells.value(4) == QLatin1String("adds");
                // The duplicate test must come before the field is added to m_computed below, or
                // each field would find itself there and be refused.
                ok = ok && !value.isEmpty() && !source.operands.isEmpty() && !table->m_computed.contains(value)
                     && (source.adds || cells.value(4) == QLatin1String("takes"));
                table->m_computed << value;
            } else if (key == QLatin1String("prices")) {
                for (int n : numbersOf(cells.value(2), ok))
                    table->m_prices << listOf(value, n);
            } else
                ok = false;
        } else if (header) {
            header = false; // the column names
        } else {
            // The range is read from cells[5], so the cell count is checked before any cell is
            // used.
            if (cells.size() != 6)
                malformed(name, i + 1);
            // One line becomes one rule for each number: with "1-7", seven consecutive rules with
            // {n} replaced in result, operands and triggers. Formula and rounding names are taken
            // unchanged.
            for (int n : numbersOf(cells[5], ok)) {
                DependencyRule rule;
                rule.result = cells[0] == QLatin1String("-") ? QString() : numbered(cells[0], n);
                rule.formula = cells[1];
                rule.operands = listOf(cells[2], n);
                rule.rounding = cells[3];
                rule.triggers = listOf(cells[4], n);
                // An index stays right while m_rules grows; a pointer to an element could dangle
                // after a later append.
                const int index = int(table->m_rules.size());
                for (const QString& trigger : rule.triggers) {
                    if (trigger == QLatin1String("*"))
                        table->m_anyField << index;
                    else
                        table->m_byTrigger[trigger] << index;
                }
                // Several rules may share a result, and "@computes" may already have named it; the
                // field is listed once, at its first place.
                if (!rule.result.isEmpty() && !table->m_computed.contains(rule.result))
                    table->m_computed << rule.result;
                table->m_rules << rule;
            }
        }
        if (!ok)
            malformed(name, i + 1);
    }
    // rulesFor() uses m_anyField alone once it holds a rule, so rules with named triggers beside
    // it would never run.
    if (!table->m_anyField.isEmpty() && !table->m_byTrigger.isEmpty())
        malformed(name, 0); // every rule runs on every field, or each on its own fields
    // Checked after the last line because "@prices" may stand above the rules that compute its
    // fields.
    for (const QString& price : table->m_prices) {
        if (!table->m_computed.contains(price))
            malformed(name, 0); // a price is a result
    }
    return table;
}

std::shared_ptr<const DependencyTable> DependencyTable::of(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const DependencyTable>> cache;
    // The lock is held through reading and parsing, so threads asking for a new name at once parse
    // it one time. A table that raises is not cached, and the next call tries again.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(name); it != cache.cend())
        return *it;
    QFile file(QStringLiteral(":/income_cost/%1.tsv").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("no rule table %1").arg(name));
    auto table = parse(name, file.readAll());
    cache.insert(name, table);
    return table;
}

DependencyTable::ActionSource DependencyTable::restsOn(const QString& field) const
{
    return m_restsOn.value(field);
}

const DependencyRule* DependencyTable::ruleOf(const QString& result) const
{
    // The first match in table order wins. Action rules hold an empty result, so callers should
    // pass a real field name. The pointer belongs to the table and is valid as long as the table
    // lives.
    for (const DependencyRule& rule : m_rules) {
        if (rule.result == result)
            return &rule;
    }
    return nullptr;
}

QVector<const DependencyRule*> DependencyTable::rulesFor(const QString& field) const
{
    QVector<const DependencyRule*> out;
    for (int index : m_anyField.isEmpty() ? m_byTrigger.value(field) : m_anyField)
        out << &m_rules[index];
    return out;
}

QStringList DependencyTable::negativePrices(const RecordBase& row) const
{
    QStringList fields;
    for (const QString& field : m_computed) {
        // A computed field is tested if the table lists it as a price or its column is marked
        // never negative; other results may be below zero.
        if (!m_prices.contains(field) && !row.Column(field).neverNegative)
            continue;
        // a value that is no figure is named as such, not as a negative one
        if (row.Cell(field).Number() < 0)
            fields << field;
    }
    return fields;
}

QVector<DependencyTable::TypedTotal> DependencyTable::typedTotals(const RecordBase& row) const
{
    QVector<TypedTotal> totals;
    for (const DependencyRule& rule : m_rules) {
        if (rule.formula != QLatin1String("sum") || rule.result.isEmpty())
            continue;
        const StoredValue::Reading<double> total = row.Cell(rule.result).Figure();
        if (!total.value || row.Cell(rule.result).IsNull())
            continue;
        double parts = 0;
        bool read = true;
        for (const QString& operand : rule.operands) {
            const bool minus = operand.startsWith(u'-');
            const QString name = minus ? operand.mid(1) : operand;
            // a total adds columns; a rule with a number written in it (b = 100 − a) is none
            const std::optional<double> part =
                row.ColIndex(name) > row.ItemCount() ? std::nullopt : row.Cell(name).Figure().value;
            read = read && part;
            // Operands "A,-B" holding 500 and 120 give 380, so a stored total of 400 is reported
            // with parts 380. The 0 used for an unreadable part never shows, because read is then
            // false and the total is passed over.
            parts += minus ? -part.value_or(0) : part.value_or(0);
        }
        // the stored sum rounds as the parts do; a cent apart is no typed total
        if (read && std::abs(*total.value - parts) >= 0.005)
            totals.append({rule.result, *total.value, parts});
    }
    return totals;
}

bool DependencyTable::holdsNothingEntered(const RecordBase& row) const
{
    QHash<QString, double> defaults;
    for (const auto& [field, value] : m_clear)
        defaults.insert(field, value);
    for (qint32 i = 1; i <= row.ItemCount(); ++i) {
        const QString name = row.ColName(i);
        if (name == QLatin1String("F_CODE") || name == QLatin1String("F_JYOKYO_CODE"))
            continue;
        const StoredCell cell = row.Cell(i);
        if (cell.IsNull())
            continue;
        // A column cleared to 100 counts as entered when it holds 0, and one without a default
        // when it holds anything but 0. A value read as NaN differs from every default, so it
        // counts as entered too.
        if (cell.Column().text ? !cell.Named().isEmpty() : entered(cell) != defaults.value(name, 0))
            return false;
    }
    return true;
}
