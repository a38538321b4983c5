#pragma once
#include "platform/database/Dao.h"
#include "records/MduClsTSub.h"
#include "records/RecordBase.h"
#include "TempDir.h"

// Creates the table of a record class in a database, as the start-up code does.
inline void createTableOf(dao::Database& db, const RecordBase& obj)
{
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(obj, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {obj.ColName(1)};
    key.primary = key.unique = key.required = true;
    db.createTable(obj.TableName(), fields, {key});
}
