#pragma once
// A value added to a sum many times over, one rounded addition after another, without a step per
// addition.
#include <QtGlobal>

namespace RepeatedSum {

// sum + value + value + … (`times` additions, each rounded as a double, in order): the very result
// of a loop of `times` additions, in a few steps per power of two the sum passes through. Within one
// power of two the spacing of doubles is fixed, so every addition there moves the sum by the same
// step (after a tie has once rounded it to even): a run of such additions is one multiplication.
double Added(double sum, double value, qint64 times);

} // namespace RepeatedSum
