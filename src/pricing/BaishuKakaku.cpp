/*
 * Works out how far purchase prices lie from trial prices and rounds a price by a method chosen by
 * its index. The order of kMethods is the contract: Methods() lists the names in it and Transfer()
 * takes an index into it, so moving an entry changes what an index kept elsewhere means.
 */
#include "pricing/BaishuKakaku.h"

#include <cmath>

namespace BaishuKakaku {

namespace {

enum class Rule { Keep, Down, Up, HalfUp };

struct Method {
    const char* name;
    Rule rule;
    double unit;
};

// clang-format off
const Method kMethods[] = {
    {"そのまま転送",         Rule::Keep,   1},
    {"10円未満切り捨て",     Rule::Down,   10},
    {"100円未満切り捨て",    Rule::Down,   100},
    {"1000円未満切り捨て",   Rule::Down,   1000},
    {"10円未満切り上げ",     Rule::Up,     10},
    {"100円未満切り上げ",    Rule::Up,     100},
    {"1000円未満切り上げ",   Rule::Up,     1000},
    {"10円未満四捨五入",     Rule::HalfUp, 10},
    {"100円未満四捨五入",    Rule::HalfUp, 100},
    {"1000円未満四捨五入",   Rule::HalfUp, 1000},
};
// clang-format on

} // namespace

double Sagaku(double baishu, double shisan)
{
    return baishu - shisan;
}

Totals Total(const QList<Row>& rows)
{
    Totals t;
    for (const Row& row : rows) {
        t.baishu += row.baishu;
        t.shisan += row.shisan;
    }
    t.sagaku = Sagaku(t.baishu, t.shisan);
    return t;
}

const QStringList& Methods()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Method& m : kMethods)
            list << QString::fromUtf8(m.name);
        return list;
    }();
    return names;
}

QString DefaultMethod()
{
    // Index 1 is the cut below 10 yen, and holds only while kMethods keeps its order.
    return Methods().at(1);
}

double Transfer(int method, double value)
{
    if (method < 0 || method >= static_cast<int>(std::size(kMethods)))
        return value;
    const Method& m = kMethods[method];
    switch (m.rule) {
    case Rule::Keep:
        return value;
    case Rule::Down:
        // Floor goes toward minus infinity, so with unit 10 a value of -15 gives -20.
        return std::floor(value / m.unit) * m.unit;
    case Rule::Up:
        return std::ceil(value / m.unit) * m.unit;
    case Rule::HalfUp:
        // With unit 100, 1249 gives floor(12.99) * 100 = 1200 and 1250 gives floor(13.0) * 100 =
        // 1300.
        return std::floor(value / m.unit + 0.5) * m.unit;
    }
    return value;
}

} // namespace BaishuKakaku
