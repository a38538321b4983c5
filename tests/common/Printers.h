#pragma once
// Readable values in test failure messages.
#include "platform/Variant.h"

#include <QString>
#include <ostream>

inline void PrintTo(const Variant& v, std::ostream* os) { *os << v.debugText().toStdString(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
