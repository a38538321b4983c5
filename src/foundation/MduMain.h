#pragma once
// Shared utilities of the foundation: paths, settings files, Null values, error boxes,
// rounding of doubles.
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QString>

namespace MduMain {

// Paths. Inside the program "/" separates; a path ending in "\" counts as ended too.
QString AddPathSep(const QString& path);
bool IsFolder(const QString& path);
bool IsFile(const QString& path);

// Null values.
Variant NullToStr(const Variant& value);
Variant NullToZero(const Variant& value);

// Settings files (full path of the file). Missing file, section or key read as "".
QString ReadIniString(const QString& section, const QString& key, const QString& file);
// Non-zero on success; the file and section are created when missing.
std::int32_t WriteIniString(const QString& section, const QString& key, const QString& file, const QString& value);
// The section's lines joined by NUL characters.
QString ReadIniSection(const QString& section, const QString& file);
// Replaces the section by the lines of the text (joined by CR LF); non-zero on success.
std::int32_t WriteIniSection(const QString& section, const QString& file, const QString& text);

// Error boxes that end the error handlers: the unexpected-error box (nothing for number 0)
// and the fatal-error box.
void ShowErrMsg(const VbError& error);
void ShowErrMsg(int number, const QString& description);
void ShowFatalErrMsg(const VbError& error);
void ShowFatalErrMsg(int number, const QString& description);

// Rounds at the unit 10^digits (digits <= 0: -digits decimals) by mode 1 half up, 2 truncate
// or 6 round up (adding 0.9 of the unit); modes 3 and 4 keep three leading digits (half up,
// truncated) and mode 5 two (half up), whatever digits says; any other mode gives 0. Symmetric
// about zero. Raises Overflow where a step leaves the fixed-point or single-precision range.
double RoundValue(double value, std::int16_t mode, std::int16_t digits);

} // namespace MduMain
