#pragma once
// A value of the card read as a figure to compute with. A stored value that is none (Null, a
// text that reads as no number, a number that is not finite or past the money range) gives no
// figure, and what is computed from it has none either: never a conversion error that ends the
// work, never 0.
#include "platform/Variant.h"

#include <optional>

namespace StoredNumber {

// The value as a figure; none as above. Empty (an unset value) is 0.
std::optional<double> Figure(const Variant& value);
// The value as a whole number rounded as a conversion rounds it; none as above or past 32 bits.
std::optional<qint32> Whole(const Variant& value);
// The value for arithmetic: Null as 0; NaN where it holds no figure, so that what is computed
// from it is none too and prints blank, named.
double Read(const Variant& value);
// A switch or kind as stored; -1, none of its settings, when it holds no whole number.
inline qint32 Setting(const Variant& value) { return Whole(value).value_or(-1); }

} // namespace StoredNumber
