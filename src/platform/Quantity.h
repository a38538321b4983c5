#pragma once
// What a figure is (a price, a correction, a yield …), and so the sign and range its values may
// have, the values it usually takes and the units it may be held in, as data/quantities/
// Quantities.tsv declares them. A stored column names its quantity; every box and grid column
// showing it takes its range, usual values and refusals from there.
#include "platform/NumberUnit.h"
#include "platform/UsualBound.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct Quantity {
    QString name;
    QList<NumberUnit> units;
    double minimum = 0;
    double maximum = 0;
    bool minimumOpen = false; // the bound itself lies outside: a yield is above 0 …
    bool maximumOpen = false; // … and below 100
    UsualBound usual;

    // The lowest and highest value a box holding that many places takes: an open bound one step inside.
    double lowest(int places) const;
    double highest(int places) const;
    bool neverNegative() const { return minimum >= 0; }
    // Whether a stored value lies past the usual ones; 0 where the figure lies above 0 or 0 passes
    // it over is the value of a box never typed, not an unusual one.
    bool unusual(double value) const
    {
        return !usual.holds(value) && !(value == 0 && (minimumOpen || usual.zeroPassedOver));
    }
    bool holds(NumberUnit unit) const { return units.contains(unit); }

    // The quantity of that name the program carries; null for a name it does not declare.
    static const Quantity* of(const QString& name);
    // The quantities of a table's text; raises VbError for a line that is none.
    static QList<Quantity> parse(const QByteArray& tsv);
};
