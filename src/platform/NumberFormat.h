#pragma once
// Numbers shown by a format pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "," thousands separators, "." the decimal point followed by the decimals shown.
// "###" shows nothing for 0; a negative value that shows a digit other than 0 keeps its minus.
#include <QString>

QString FormatNumber(double value, const QString& pattern);
// The value with every digit it holds, its whole part grouped by thousands: "95.22", "-1,234.5".
QString EveryDigit(double value);
