#pragma once
// Shared by the database layer's tests: a table of every field type, and error capture.
#include "ErrorOf.h"
#include "records/RecordAccess.h"
#include "TempDir.h"
#include "platform/database/Dao.h"

#include <gtest/gtest.h>

namespace daotest {

using namespace dao;

inline FieldDef field(const QString& name, FieldType type, int size = 0, const QString& defaultValue = {})
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.allowZeroLength = type == FieldType::Text || type == FieldType::Memo;
    f.defaultValue = defaultValue;
    return f;
}

inline IndexDef primaryKey(const QString& fieldName = QStringLiteral("F_CODE"))
{
    IndexDef index;
    index.name = QStringLiteral("PrimaryKey");
    index.fields = {fieldName};
    index.primary = index.unique = index.required = true;
    return index;
}

// T_ALL: one field of each type, the way the record classes declare them.
inline QList<FieldDef> allTypes()
{
    return {
        field("F_CODE", FieldType::Long, 0, "0"),
        field("F_BOOL", FieldType::Boolean),
        field("F_BYTE", FieldType::Byte),
        field("F_INT", FieldType::Integer, 0, "0"),
        field("F_LONG", FieldType::Long, 0, "0"),
        field("F_CUR", FieldType::Currency, 0, "0"),
        field("F_SNG", FieldType::Single, 0, "0"),
        field("F_DBL", FieldType::Double, 0, "0"),
        field("F_DATE", FieldType::Date),
        field("F_TEXT", FieldType::Text, 10),
        field("F_MEMO", FieldType::Memo),
        field("F_HY-PHEN", FieldType::Text, 20, "none"),
    };
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("Test.MDB");
        db = Database::create(path);
        db->createTable("T_ALL", allTypes(), {primaryKey()});
    }

    // Adds a row through a table recordset: F_CODE and the given fields.
    void addRow(int code, const QList<std::pair<QString, Variant>>& values = {})
    {
        auto rs = db->openTable("T_ALL");
        rs->addNew();
        rs->setField("F_CODE", code);
        for (const auto& [name, value] : values)
            rs->setField(name, value);
        rs->update();
    }

    // The value of one field of the row with that code.
    Variant valueOf(int code, const QString& name)
    {
        auto rs = db->openSnapshot("SELECT * FROM T_ALL WHERE F_CODE = ?", {code});
        return rs->eof() ? Variant() : RecordAccess::Field(*rs, name);
    }

    TempDir dir;
    QString path;
    DatabasePtr db;
};

} // namespace daotest
