#include "records/FactorRowRecord.h"

bool FactorRowRecord::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] {
        return readByColumns(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_JYOKEN_NAME"),
                                    QStringLiteral("F_KOMOKU_NAME")});
    });
}
