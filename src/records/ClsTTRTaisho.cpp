/*
 * Deletes subject lands with their factor rows, by the land's own code or by its neighbourhood,
 * through one shared routine that takes the selecting column.
 */
#include "records/ClsTTRTaisho.h"

#include "records/CascadeDelete.h"
#include "records/ClsTTRTaishoHyojun.h"

bool ClsTTRTaisho::DeletePrimary(dao::Database& obDB)
{
    return deleteWithFactorRows(obDB, QStringLiteral("F_CODE"));
}

bool ClsTTRTaisho::DeleteParentCode(dao::Database& obDB)
{
    return deleteWithFactorRows(obDB, QStringLiteral("F_JYOKYO_CODE"));
}

bool ClsTTRTaisho::deleteWithFactorRows(dao::Database& obDB, const QString& column)
{
    return guarded([&] {
        // Subject lands have one factor table, keyed by the land's code in F_PARENT_CODE.
        deleteWithChildren(obDB, *this, column, [&](const Variant& code) {
            ClsTTRTaishoHyojun factors;
            factors.COLDATA(QStringLiteral("F_PARENT_CODE"), code);
            factors.DeleteParentCode(obDB);
        });
        return true;
    });
}
