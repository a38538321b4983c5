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

} // namespace MduMain
