#include "platform/NumberUnit.h"

#include <array>

namespace NumberUnits {

namespace {

struct Named {
    NumberUnit unit;
    const char* word;
    const char16_t* name;
};

constexpr std::array<Named, 10> kUnits{{
    {NumberUnit::Count, "count", u""},
    {NumberUnit::Yen, "yen", u"円"},
    {NumberUnit::SquareMetre, "m2", u"㎡"},
    {NumberUnit::Metre, "m", u"ｍ"},
    {NumberUnit::Millimetre, "mm", u"㎜"},
    {NumberUnit::Percent, "percent", u"％"},
    {NumberUnit::Fraction, "fraction", u"割合（5% は 0.05）"},
    {NumberUnit::Years, "years", u"年"},
    {NumberUnit::Months, "months", u"か月"},
    {NumberUnit::Megabytes, "MB", u"MB"},
}};

} // namespace

QString name(NumberUnit unit)
{
    for (const Named& n : kUnits) {
        if (n.unit == unit)
            return QString::fromUtf16(n.name);
    }
    return {};
}

bool parse(const QString& word, NumberUnit& unit)
{
    for (const Named& n : kUnits) {
        if (word == QLatin1String(n.word)) {
            unit = n.unit;
            return true;
        }
    }
    return false;
}

} // namespace NumberUnits
