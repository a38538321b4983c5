#pragma once
#include <cmath>
#include <limits>

// Digits of the whole part of m >= 0: the smallest n >= 1 with m < 10^n.
inline int wholeDigitCount(double m)
{
    int n = 1;
    while (n <= std::numeric_limits<double>::max_exponent10 && m >= std::pow(10.0, n))
        ++n;
    return n;
}
