/*
 * Both methods match rows on the three kGroupColumns values held in the object, which must be set
 * first; only ReadOtherKey runs inside guarded.
 */
#include "records/ClsTHijunSettei.h"

namespace {

const QStringList kGroupColumns{QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"),
                                QStringLiteral("F_YOUTO_NAME")};

} // namespace

bool ClsTHijunSettei::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, kGroupColumns); });
}

bool ClsTHijunSettei::DeleteYouin_ChiikiKbn_Youto(dao::Database& obDB)
{
    return deleteByColumns(obDB, kGroupColumns);
}
