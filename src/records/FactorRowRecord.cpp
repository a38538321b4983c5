/*
 * Finds a factor row by entry, condition and item, and declares the index over the same three
 * columns, so lookup and index share one list.
 */
#include "records/FactorRowRecord.h"

namespace {
const QStringList kEntryItem = {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_JYOKEN_NAME"),
                                QStringLiteral("F_KOMOKU_NAME")};
}

bool FactorRowRecord::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, kEntryItem); });
}

QList<dao::IndexDef> FactorRowRecord::indexes() const
{
    dao::IndexDef entryItem;
    entryItem.name = QStringLiteral("EntryItem");
    entryItem.fields = kEntryItem;
    return {entryItem};
}
