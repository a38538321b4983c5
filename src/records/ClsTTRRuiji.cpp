/*
 * Deletes similar regions together with the factor rows that hang on them, either one region by
 * its own code or those of a neighbourhood. Both deletes share deleteWithFactorRows and differ in
 * the column that selects the regions.
 */
#include "records/ClsTTRRuiji.h"

#include "records/CascadeDelete.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"

void ClsTTRRuiji::Clear()
{
    RecordBase::Clear();
    // Set after the base Clear, whose zeros would otherwise replace the 1 of F_TATE_KBN.
    COLDATA(QStringLiteral("F_TATE_HOSEI"), Variant(std::int16_t(0)));
    COLDATA(QStringLiteral("F_TATE_KBN"), Variant(std::int16_t(1)));
}

bool ClsTTRRuiji::DeletePrimary(dao::Database& obDB)
{
    return deleteWithFactorRows(obDB, QStringLiteral("F_CODE"));
}

bool ClsTTRRuiji::DeleteParentCode(dao::Database& obDB)
{
    return deleteWithFactorRows(obDB, QStringLiteral("F_JYOKYO_CODE"));
}

bool ClsTTRRuiji::deleteWithFactorRows(dao::Database& obDB, const QString& column)
{
    return guarded([&] {
        // The callback gets a region's code and removes its rows from both factor tables.
        deleteWithChildren(obDB, *this, column, [&](const Variant& code) {
            ClsTTRRuijiHyojun individual;
            individual.COLDATA(QStringLiteral("F_PARENT_CODE"), code);
            individual.DeleteParentCode(obDB);
            ClsTTRRuijiChiiki area;
            area.COLDATA(QStringLiteral("F_PARENT_CODE"), code);
            area.DeleteParentCode(obDB);
        });
        return true;
    });
}
