/*
 * Looks a row up by neighbourhood and land category together; the delete takes the primary-key
 * path.
 */
#include "records/ClsTTROpt02.h"

bool ClsTTROpt02::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_CHIMOKU")}); });
}

bool ClsTTROpt02::DeletePrimary(dao::Database& obDB)
{
    return guarded([&] { return RecordBase::DeletePrimary(obDB); });
}
