#include "foundation/RepeatedSum.h"

#include <cmath>

namespace RepeatedSum {

namespace {

// Whether both are of one sign and one power of two: doubles of one spacing.
bool oneBinade(double a, double b)
{
    if (a == 0 || b == 0 || std::signbit(a) != std::signbit(b))
        return false;
    int ea = 0, eb = 0;
    std::frexp(a, &ea);
    std::frexp(b, &eb);
    return ea == eb;
}

} // namespace

double Added(double sum, double value, qint64 times)
{
    double lastStep = std::nan(""); // the step of the last addition within one binade
    while (times > 0) {
        const double next = sum + value;
        --times;
        if (next == sum || !std::isfinite(next))
            return next; // every further addition gives the same
        const bool within = oneBinade(sum, next);
        const double step = within ? next - sum : std::nan(""); // exact within one binade
        const bool repeated = step == lastStep;
        lastStep = step;
        sum = next;
        if (!repeated)
            continue;
        // Two equal steps in a row: the next additions take the same step while each exact sum
        // stays inside the binade; kept clear of its bounds by twice the value and the spacing.
        int exponent = 0;
        std::frexp(sum, &exponent);
        const double low = std::ldexp(0.5, exponent);
        const double spacing = std::ldexp(1.0, exponent - 53);
        const double magnitude = std::abs(sum);
        const bool growing = std::abs(sum - step) < magnitude;
        const double room = (growing ? 2 * low - magnitude : magnitude - low) - 2 * std::abs(value) - 2 * spacing;
        if (room <= 0)
            continue;
        const qint64 run = qMin(times, qint64(room / std::abs(step)));
        sum += double(run) * step; // a multiple of the spacing inside the binade: exact
        times -= run;
    }
    return sum;
}

} // namespace RepeatedSum
