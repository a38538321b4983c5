#pragma once
// Number texts as users type and paste them and as the program writes them, with what the one
// number rule reads in each where the number is a count: commas are taken only between groups of
// three digits, full-width forms as their ASCII ones; any other text (a unit's sign included) is
// refused whole. Every path a number enters by runs
// through this table.
#include <QString>

#include <optional>

namespace number_texts {

struct Case {
    QString text;
    std::optional<double> value; // none: refused whole
};

inline const Case kCases[] = {
    {QStringLiteral("1,000"), 1000},
    {QStringLiteral("１，０００．５"), 1000.5},
    {QStringLiteral("1,234,567.25"), 1234567.25},
    {QStringLiteral("¥1,234"), std::nullopt}, // in a count: no unit's sign
    {QStringLiteral("12%"), std::nullopt},
    {QStringLiteral("41000円"), std::nullopt}, // a unit's word: no count's
    {QStringLiteral("41 000"), std::nullopt},
    {QStringLiteral("%"), std::nullopt},
    {QStringLiteral(" 42 "), 42},
    {QStringLiteral("1000"), 1000},
    {QStringLiteral("12,3.4"), std::nullopt},
    {QStringLiteral("1,2,3"), std::nullopt},
    {QStringLiteral(",5"), std::nullopt},
    {QStringLiteral("１，２"), std::nullopt},
    {QStringLiteral("1,,000"), std::nullopt},
    {QStringLiteral("1,000,"), std::nullopt},
    {QStringLiteral("1,0000"), std::nullopt},
    {QStringLiteral("0,123"), std::nullopt},
    {QStringLiteral("1e3"), std::nullopt},
    {QStringLiteral("１．５ａ"), std::nullopt},
};

} // namespace number_texts
