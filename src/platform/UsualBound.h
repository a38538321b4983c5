#pragma once
// The values a number usually takes, as a data table declares them: at most a bound ("<=1") or
// below it ("<0.5"). A value past it is possible and taken; the input says beside itself that it is
// unusual. No bound: every value is usual.
#include <QString>

#include <limits>

struct UsualBound {
    double bound = std::numeric_limits<double>::infinity();
    bool inclusive = true;

    bool holds(double value) const { return inclusive ? value <= bound : value < bound; }
    // What the input says of a value past it: 「通常は 1 以下の値です。…」.
    QString said() const;
    // The bound of a table's word "<=1" or "<0.5", or none for "-". False for another word.
    static bool parse(const QString& word, UsualBound& usual);

    bool operator==(const UsualBound&) const = default;
};
