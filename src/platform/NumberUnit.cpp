/*
 * Translates between units and their words by searching one table, kUnits, in both directions.
 * Unit to word goes through named; word to unit compares exactly in ofShown and parse, but in
 * compatibility forms in ofWritten. A word without a match gives Count, except in parse, which
 * reports it by its result.
 */
#include "platform/NumberUnit.h"

#include <QList>

#include <array>
#include <utility>

namespace NumberUnits {

namespace {

struct Named {
    NumberUnit unit;
    const char* word;
    const char16_t* name;
    const char16_t* shown;
};

// The size must equal the number of rows: a spare element would hold null pointers, which ofShown
// dereferences. A unit without a row gets empty names.
constexpr std::array<Named, 14> kUnits{{
    {NumberUnit::Count, "count", u"", u""},
    {NumberUnit::Yen, "yen", u"円", u"円"},
    {NumberUnit::YenPerSquareMetre, "yen/m2", u"円/㎡", u"円/㎡"},
    {NumberUnit::YenPerAre, "yen/a", u"円/ａ", u"円/ａ"},
    {NumberUnit::SquareMetre, "m2", u"㎡", u"㎡"},
    {NumberUnit::Metre, "m", u"ｍ", u"ｍ"},
    {NumberUnit::Millimetre, "mm", u"㎜", u"㎜"},
    {NumberUnit::Kilometre, "km", u"km", u"km"},
    {NumberUnit::Percent, "percent", u"％", u"％"},
    {NumberUnit::Fraction, "fraction", u"割合（5% は 0.05）", u"割合"},
    {NumberUnit::Years, "years", u"年", u"年"},
    {NumberUnit::Months, "months", u"か月", u"月数"},
    {NumberUnit::Minutes, "minutes", u"分", u"分"},
    {NumberUnit::Megabytes, "MB", u"MB", u"MB"},
}};

const Named* named(NumberUnit unit)
{
    for (const Named& n : kUnits) {
        if (n.unit == unit)
            return &n;
    }
    return nullptr;
}

} // namespace

QString name(NumberUnit unit)
{
    const Named* n = named(unit);
    return n ? QString::fromUtf16(n->name) : QString();
}

QString shown(NumberUnit unit)
{
    const Named* n = named(unit);
    return n ? QString::fromUtf16(n->shown) : QString();
}

NumberUnit ofShown(const QString& word)
{
    for (const Named& n : kUnits) {
        // No folding here: the full-width "ｍ" matches, a plain "m" does not.
        if (*n.shown && word == QString::fromUtf16(n.shown))
            return n.unit;
    }
    return NumberUnit::Count;
}

NumberUnit ofWritten(const QString& word)
{
    // Built once, on the first call, so that the table's words are not normalized again for each
    // look-up.
    static const QList<std::pair<QString, NumberUnit>> spellings = [] {
        QList<std::pair<QString, NumberUnit>> all;
        for (const Named& n : kUnits) {
            // Leaving out the percent units makes "％", which folds to "%", come back as Count.
            if (n.unit == NumberUnit::Count || takesPercent(n.unit))
                continue;
            // Both spellings count, as they can differ: "か月" and "月数" each give Months. Where they
            // are equal the second entry is merely never reached.
            for (const char16_t* spelt : {n.name, n.shown})
                all.append({QString::fromUtf16(spelt).normalized(QString::NormalizationForm_KC), n.unit});
        }
        return all;
    }();
    // The same folding as the list's: "㎡" and "m2" both become "m2", "円/ａ" becomes "円/a". The
    // whole word must match, so "mm" is not taken for "m".
    const QString folded = word.normalized(QString::NormalizationForm_KC);
    for (const auto& [spelt, unit] : spellings) {
        if (folded == spelt)
            return unit;
    }
    return NumberUnit::Count;
}

bool isYen(NumberUnit unit)
{
    return unit == NumberUnit::Yen || unit == NumberUnit::YenPerSquareMetre || unit == NumberUnit::YenPerAre;
}

bool takesPercent(NumberUnit unit)
{
    return unit == NumberUnit::Percent || unit == NumberUnit::Fraction;
}

bool parse(const QString& word, NumberUnit& unit)
{
    // The match is case-sensitive, and `unit` is left untouched when the result is false.
    for (const Named& n : kUnits) {
        if (word == QLatin1String(n.word)) {
            unit = n.unit;
            return true;
        }
    }
    return false;
}

} // namespace NumberUnits
