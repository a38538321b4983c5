/*
 * Reads a tab-separated table of quantities and looks them up by name. The first call of
 * Quantity::of parses the built-in table into a list that later calls share; parse refuses the
 * whole table at its first bad line instead of skipping it. lowest and highest turn an open bound
 * into a value a box can hold.
 */
#include "platform/Quantity.h"

#include "platform/VbError.h"

#include <QFile>
#include <QStringList>

#include <cmath>

namespace {

// A bound of the table: a number, or one led by ">"/"<" that lies outside.
bool bound(QString word, double& value, bool& open)
{
    // Either sign marks the bound open in either column: ">0" gives 0 and open.
    open = word.startsWith(u'>') || word.startsWith(u'<');
    bool ok = false;
    value = word.remove(0, open ? 1 : 0).toDouble(&ok);
    return ok;
}

} // namespace

double Quantity::lowest(int places) const
{
    // With minimum 0 open and two places this is 0.01; highest likewise turns an open 100 into
    // 99.99.
    return minimumOpen ? minimum + std::pow(10.0, -places) : minimum;
}

double Quantity::highest(int places) const
{
    return maximumOpen ? maximum - std::pow(10.0, -places) : maximum;
}

QList<Quantity> Quantity::parse(const QByteArray& tsv)
{
    QList<Quantity> quantities;
    const QStringList lines = QString::fromUtf8(tsv).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || lines[i].startsWith(u'#'))
            continue;
        const QStringList f = lines[i].split(u'\t');
        Quantity q;
        // The field count is tested first, as the later tests index f. A carriage return left at
        // the line's end makes the last field match neither word.
        bool ok = f.size() == 6 && !f[0].isEmpty() && bound(f[2], q.minimum, q.minimumOpen)
                  && bound(f[3], q.maximum, q.maximumOpen) && q.minimum < q.maximum
                  && UsualBound::parse(f[4], q.usual) && (f[5] == QLatin1String("passed") || f[5] == QLatin1String("-"));
        if (ok) {
            q.name = f[0];
            q.usual.zeroPassedOver = f[5] == QLatin1String("passed");
            // An empty field still splits into one empty word, which NumberUnits::parse refuses,
            // so a quantity has at least one unit.
            for (const QString& word : f[1].split(u',')) {
                NumberUnit unit = NumberUnit::Count;
                ok = ok && NumberUnits::parse(word, unit);
                q.units << unit;
            }
            // Names are kept unique because of() returns the first match.
            for (const Quantity& other : quantities)
                ok = ok && other.name != q.name;
        }
        // Skipped lines count in i, so the number is the line's place in the file, from 1.
        if (!ok)
            throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("Quantities.tsv: bad line %1").arg(i + 1));
        quantities << q;
    }
    return quantities;
}

const Quantity* Quantity::of(const QString& name)
{
    // The list lives until the program ends, so returned pointers stay valid. If the initializer
    // throws, the next call tries again.
    static const QList<Quantity> quantities = [] {
        QFile file(QStringLiteral(":/quantities/Quantities.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(VbError::FileNotFound, QStringLiteral("no table Quantities"));
        return parse(file.readAll());
    }();
    for (const Quantity& q : quantities) {
        if (q.name == name)
            return &q;
    }
    return nullptr;
}
