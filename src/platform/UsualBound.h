#pragma once
// The values a number usually takes, as a data table declares them: at most or below a bound
// ("<=1", "<0.5"), at least or above one (">=50", ">0"), or both (">=50,<=150"); and where 0 means
// the figure is passed over, 0 as well, said as such. A value past them is possible and taken;
// the input says beside itself, and the page at its foot, that it is unusual. No bound: every
// value is usual.
#include <QString>

#include <limits>

struct UsualBound {
    double low = -std::numeric_limits<double>::infinity();
    bool lowInclusive = true;
    double high = std::numeric_limits<double>::infinity();
    bool highInclusive = true;
    bool zeroPassedOver = false; // 0 is not applied (a correction of 0 counts as none)

    bool holds(double value) const;
    // What is said of a value past it: 「通常は 1 以下の値です。…」; "" for a usual one.
    QString said(double value) const;
    // The usual values in words: "50 以上 150 以下", "1 以下"; "" for no bound.
    QString bounds() const;
    // The bounds of a table's word ("-" for none); false for another word.
    static bool parse(const QString& word, UsualBound& usual);

    bool operator==(const UsualBound&) const = default;
};
