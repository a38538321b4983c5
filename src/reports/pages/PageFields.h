#pragma once
// Writing the fields of a page that passes over a failing write: a field the template lacks or
// a value that does not convert loses that field only. Reads of the card are not wrapped: a
// failing read reaches the print run.
#include "reports/kit/FieldWriter.h"

#include <QString>

#include <functional>

namespace PageFields {

// Sets the field to the text the function gives; the function runs inside the guard.
inline void Set(ReportFields* page, const QString& field, const std::function<QString()>& text)
{
    WriteField(page, field, text, OnFailure::Skip);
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

} // namespace PageFields
