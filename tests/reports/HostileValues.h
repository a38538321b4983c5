#pragma once
// Values a number column may hold that no page can print as a number: as a page computes with
// them, and as the database stores them (an SQL literal). The field writers' test and the whole
// report's test take the same table.
#include <limits>

struct HostileValue {
    const char* what;
    double value;
    const char* stored;
    const char* reason; // why the field writers print it blank
};

inline constexpr char kOutsideRange[] = "範囲外の数値です";
inline constexpr char kNoNumber[] = "数値ではありません";

inline const HostileValue kHostileValues[] = {
    {"past the money range", 922337203685478.0 * 2, "1844674407370956.0", kOutsideRange},
    {"nineteen digits", 9999999999999999999.0, "9999999999999999999", kOutsideRange},
    {"minus nineteen digits", -9999999999999999999.0, "-9999999999999999999", kOutsideRange},
    {"the smallest 64-bit whole number", -9223372036854775808.0, "-9223372036854775808", kOutsideRange},
    {"1e308", 1e308, "1e308", kOutsideRange},
    {"a subnormal", 4.94065645841247e-324, "4.94065645841247e-324", kOutsideRange},
    // a number past the double range is an infinity, past every range
    {"infinity", -std::numeric_limits<double>::infinity(), "-9e999", kOutsideRange},
    // SQLite keeps no NaN: it stays a text in the number column.
    {"no number", std::numeric_limits<double>::quiet_NaN(), "'NaN'", kNoNumber},
};
