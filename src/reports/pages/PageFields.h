#pragma once
// Writing the fields of a page that passes over a failing write: a field the template lacks or
// a value that does not convert loses that field only. Reads of the card are not wrapped: a
// failing read reaches the print run.
#include "reports/kit/FieldWriter.h"

#include <QRegularExpression>
#include <QString>

#include <functional>

namespace PageFields {

// Sets the field, through the run, to the text the function gives; the function runs inside the
// guard.
inline void Set(ReportRun& run, ReportFields* page, const QString& field, const std::function<QString()>& text)
{
    WriteField(run, page, field, text, OnFailure::Skip);
}

inline void Show(ReportFields* page, const QString& field, bool shown) { ShowField(page, field, shown, OnFailure::Skip); }

// A numbered field: the name, "_" and the number ("F_FUGOU_3").
inline QString Numbered(const char* name, int n)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(n);
}

// The text without its trailing blanks.
inline QString TrimEnd(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A figure in the pattern, blank for 0: a price or rate nobody entered is not read as 0.
inline QString UnlessZero(ReportRun& run, double value, const QString& pattern)
{
    return value == 0 ? QString() : PrintNumber(run, value, pattern);
}

// A formula as printed: a negative term reads "1-0.0200", not "1+-0.0200".
inline QString FormulaText(QString text)
{
    return text.replace(QLatin1String("+ -"), QLatin1String("- ")).replace(QLatin1String("+-"), QLatin1String("-"));
}

// An era date without leading zeros: "令和 6年 4月 1日" for "令和06年04月01日", as wide.
inline QString UnpaddedDate(QString text)
{
    static const QRegularExpression leadingZero(QStringLiteral("(?<![0-9])0(?=[0-9][年月日])"));
    return text.replace(leadingZero, QStringLiteral(" "));
}

} // namespace PageFields
