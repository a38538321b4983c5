#pragma once
// VB's Val and the narrower readings of a text's leading number that some callers keep. Each
// gives 0 for a text without a number and stops at the first character that cannot continue it.
#include <QStringView>

// VB's Val: blanks, tabs and line feeds anywhere are skipped ("1 2 3" is 123); then a sign,
// digits with one decimal point and an exponent (E or D, signed), or a radix number "&H" / "&O"
// (four hex digits or fewer are a 16-bit value, so "&HFFFF" is -1; up to eight a 32-bit one;
// more raise the overflow error).
double Val(QStringView text);
// Val without radix numbers and without the D exponent; the full-width blank is skipped too.
double ValDecimal(QStringView text);
// Blanks only before the number; a sign and digits with one decimal point, no exponent.
double ValLeading(QStringView text);
// The digits at the very start, no sign and no blanks.
double ValDigits(QStringView text);
