/*
 * Checks the small master record classes through their common RecordBase interface. One test runs
 * a table of factories, so a single loop compares table name, column order, name caption and name
 * size for several types. The other sets ClsTEra against ClsTKen on keys outside their columns:
 * the first answers with empty text where the second raises VbError. Names that no column has are
 * gathered by ReportedNames and checked at the end.
 */
#include "Printers.h"
#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTYoutoChiiki.h"
#include "ReportedNames.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Column numbers run from 1 to ItemCount inclusive, so the joined result proves the order of the
// columns as well as their names.
QStringList fieldNames(const RecordBase& obj)
{
    QStringList names;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        names << obj.ColName(i);
    return names;
}
}

TEST(MasterTables, EachClassCarriesItsTablesColumns)
{
    struct Case {
        std::function<std::unique_ptr<RecordBase>()> make;
        QString table;
        QString fields;
        QString nameCaption;
    };
    const QString three = "F_CODE,F_DISPCODE,F_NAME";
    const Case cases[] = {
        {[] { return std::make_unique<ClsTEra>(); }, "T_ERA", three, "名称"},
        {[] { return std::make_unique<ClsTKen>(); }, "T_KEN", three, "県名"},
        {[] { return std::make_unique<ClsTShi>(); }, "T_SHI",
         "F_CODE,F_PARENT_CODE,F_DISPCODE,F_NAME,F_PRINT_NAME,F_HYOJUN_NAME,F_KIJUN_NAME", "市区町村名"},
        {[] { return std::make_unique<ClsTYoutoChiiki>(); }, "T_YOUTOCHIIKI", three, "名称"},
        {[] { return std::make_unique<ClsTTochiYouto>(); }, "T_TOCHIYOUTO", three, "名称"},
    };
    for (const auto& c : cases) {
        const auto obj = c.make();
        EXPECT_EQ(obj->TableName(), c.table);
        EXPECT_EQ(fieldNames(*obj).join(','), c.fields) << c.table.toStdString();
        EXPECT_EQ(obj->ColTitle("F_NAME"), c.nameCaption) << c.table.toStdString();
        EXPECT_EQ(obj->FieldDBLength("F_NAME"), 255);
    }
}

TEST(MasterTables, EraAnswersEmptyOutOfRangeWherePrefecturesRaise)
{
    // Has to exist before the first lookup of F_NONE: with no collector in place, using an unknown
    // name counts as a test failure.
    ReportedNames reported;
    ClsTEra era;
    ClsTKen ken;
    const RecordBase& eraAsRecord = era; // the difference holds through the shared type too
    EXPECT_EQ(eraAsRecord.ColName(4), "");
    EXPECT_EQ(era.ColName(0), "");
    EXPECT_THROW(ken.ColName(4), VbError);
    // 0 and 4 lie just outside the three columns, and F_NONE is a name that neither table has.
    for (const Variant& key : {Variant(0), Variant(4), Variant("F_NONE")}) {
        EXPECT_EQ(eraAsRecord.ColTitle(key), "") << key.toString().toStdString();
        EXPECT_EQ(eraAsRecord.ColType(key), "") << key.toString().toStdString();
        EXPECT_THROW(ken.ColTitle(key), VbError);
        EXPECT_THROW(ken.ColType(key), VbError);
        EXPECT_THROW(era.FieldLength(key), VbError); // only the three readers differ
    }
    EXPECT_EQ(era.ColName(2), "F_DISPCODE");
    EXPECT_EQ(era.ColTitle(1), "内部ｺｰﾄﾞ");
    EXPECT_EQ(era.ColType("F_NAME"), "String");
    EXPECT_FALSE(reported.list().isEmpty());
    // Numbers out of range must leave no entry here, so a message about anything but F_NONE fails.
    for (const QString& name : reported.list())
        EXPECT_TRUE(name.endsWith("no column \"F_NONE\"")) << name.toStdString();
}
