#pragma once
// A value read as a figure to compute with: the number parse behind the readers of a stored cell
// (records/StoredCell.h), which is how a stored value is read. A value that is none (Null, a text
// that reads as no number, a number that is not finite or past the money range) gives no figure,
// and what is computed from it has none either: never a conversion error that ends the work,
// never 0.
#include "platform/Variant.h"

#include <optional>

namespace StoredNumber {

// Whether a number is a figure: within the money range, and 0 or of full precision (a subnormal
// such as 4.94e-324 is too small for any page or column to hold); the one answer every reader,
// writer and page gives.
bool Holds(double value);
// The value as a figure; none as above. Empty (an unset value) is 0.
std::optional<double> Figure(const Variant& value);
// The value as a whole number rounded as a conversion rounds it; none as above or past 32 bits.
std::optional<qint32> Whole(const Variant& value);
// The value for arithmetic: Null as 0; NaN where it holds no figure, so that what is computed
// from it is none too and prints blank, named. A number past the range (an infinity, a text such
// as "1e999" written past the double range, or a subnormal) gives the NaN OutOfRange, which
// arithmetic carries, so that what rests on it is named as out of range rather than as no number.
double Read(const Variant& value);
double OutOfRange();
// Whether the value is OutOfRange or a result computed from it.
bool IsOutOfRange(double value);
// The NaN of a computed column whose result was not computed (stored as Null), carried the same
// way; IsNotComputed tells it and what is computed from it.
double NotComputed();
bool IsNotComputed(double value);

} // namespace StoredNumber
