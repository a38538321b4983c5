#pragma once
// The seven ways a region's record stores the names of its comparison tables (individual factors
// F_HYOJUN_HIJUN_NAME, area factors F_CHIIKI_HIJUN_NAME), on a card whose tables 表A and 表B both
// hold the region's items of both factor kinds; and the table the region adopts for each kind: the
// name stored for the kind (area factors take the individual one while theirs is empty or Null),
// else 表A, the first by name holding its items. Every place that names a region's table is tested
// over this one table.
#include "platform/Variant.h"

#include <QString>

#include <array>

namespace AdoptionStates {

inline const QString kFirst = QStringLiteral("表A");
inline const QString kSecond = QStringLiteral("表B");

struct State {
    const char* label;
    Variant hyojun, chiiki;   // as stored
    QString kobetsu, area;    // the tables adopted
    // The table adopted for the factor kind (1 individual, 2 area).
    const QString& adopted(qint32 kbn) const { return kbn == 2 ? area : kobetsu; }
    bool adopts(const QString& table) const { return kobetsu == table || area == table; }
};

inline const std::array<State, 7>& All()
{
    static const std::array<State, 7> states{{
        {"both named", kSecond, kSecond, kSecond, kSecond},
        {"both empty", QStringLiteral(""), QStringLiteral(""), kFirst, kFirst},
        {"both Null", Variant::null(), Variant::null(), kFirst, kFirst},
        {"individual only", kSecond, QStringLiteral(""), kSecond, kSecond},
        {"area only", Variant::null(), kSecond, kFirst, kSecond},
        {"each its own", kFirst, kSecond, kFirst, kSecond},
        {"each its own, the other way", kSecond, kFirst, kSecond, kFirst},
    }};
    return states;
}

} // namespace AdoptionStates
