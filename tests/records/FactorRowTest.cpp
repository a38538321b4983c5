/*
 * Runs one set of tests over nine factor-row classes, each against its own table. The test
 * parameter is a factory, and the fixture asks the record it makes for the table name, so no test
 * names a table itself. The central path is the upsert: set the entry and item names, call
 * ReadOtherKey, then UpdateRec on a hit or InsertRec on a miss. Updates of missing rows and
 * deletes by entry or by code follow.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRTaishoHyojun.h"

namespace {
using Factory = std::unique_ptr<FactorRowRecord> (*)();

struct FactorRows : RecordsDb, ::testing::WithParamInterface<Factory> {
    // Must stay ahead of table, which asks it for the name; the parameter is already available
    // while the fixture is being constructed.
    std::unique_ptr<FactorRowRecord> row = GetParam()();
    QString table = row->TableName();

    void SetUp() override
    {
        createTableOf(*db, *row);
        seed();
    }

    void seed()
    {
        // entries 7 and 8 share their item names; codes 1 to 3 are taken
        for (const auto& [code, parent, name] : {std::tuple{1, 7, "幅員"}, {2, 7, "系統"}, {3, 8, "幅員"}})
            addRow(*db, table, {{"F_CODE", code}, {"F_PARENT_CODE", parent}, {"F_JYOKEN_NAME", "街路条件"},
                                {"F_KOMOKU_NAME", name}, {"F_RANK", "普通"}, {"F_SHUSEI_KAKUSA", 0.0}});
    }

    std::unique_ptr<FactorRowRecord> item(int parent, const QString& condition, const QString& name)
    {
        auto obj = GetParam()();
        obj->COLDATA("F_PARENT_CODE", parent);
        obj->COLDATA("F_JYOKEN_NAME", condition);
        obj->COLDATA("F_KOMOKU_NAME", name);
        return obj;
    }

    QList<qint32> codes() { return numbers(*db, "SELECT F_CODE FROM " + table + " ORDER BY F_CODE"); }
};
}

TEST_P(FactorRows, UpsertByEntryAndItem)
{
    // not there: the caller's values stay, and InsertRec stores them under a new code
    const QString quoted = "O'Hara's 幅員"; // a quote in a key is bound, not pasted
    auto obj = item(8, "街路条件", quoted);
    obj->COLDATA("F_CODE", 2); // replaced by the new code
    obj->COLDATA("F_DATA", "6.0m");
    obj->COLDATA("F_SHUSEI_KAKUSA", 1.5);
    ASSERT_FALSE(obj->ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(*obj, "F_DATA"), Variant("6.0m"));
    // A miss leaves even the code alone, so the taken 2 is still there until InsertRec replaces
    // it.
    EXPECT_EQ(RecordAccess::Value(*obj, "F_CODE"), Variant(2));
    ASSERT_TRUE(obj->InsertRec(*db));
    EXPECT_EQ(RecordAccess::Value(*obj, "F_CODE"), Variant(4));
    EXPECT_EQ(codes(), (QList<qint32>{1, 2, 3, 4}));

    auto stored = item(8, "街路条件", quoted);
    ASSERT_TRUE(stored->ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(*stored, "F_CODE").toLong(), 4);
    EXPECT_EQ(RecordAccess::Value(*stored, "F_DATA"), Variant("6.0m"));
    EXPECT_EQ(RecordAccess::Value(*stored, "F_PRINT_KBN").toLong(), 0); // never set: written as 0
    EXPECT_EQ(RecordAccess::Value(*stored, "F_RANK"), Variant(QString()));
    EXPECT_EQ(RecordAccess::Value(*stored, "F_SHUSEI_KAKUSA").toDouble(), 1.5);

    // there: the found row is changed in place
    auto found = item(7, "街路条件", "系統");
    ASSERT_TRUE(found->ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(*found, "F_CODE").toLong(), 2);
    // 255 characters outside ASCII, to show that none is lost on the way to the table and back.
    const QString longText(255, QChar(u'格'));
    found->COLDATA("F_RANK", longText);
    ASSERT_TRUE(found->UpdateRec(*db));
    // Still four codes, so the change went into row 2 and not into a new row.
    EXPECT_EQ(codes(), (QList<qint32>{1, 2, 3, 4}));
    auto again = GetParam()();
    again->COLDATA("F_CODE", 2);
    ASSERT_TRUE(again->ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(*again, "F_RANK"), Variant(longText));
    EXPECT_EQ(RecordAccess::Value(*again, "F_PARENT_CODE").toLong(), 7);

    // another entry's row of the same names is not the one found
    auto other = item(9, "街路条件", "幅員");
    // 幅員 exists under entries 7 and 8 but not 9, so the parent code has to be part of the lookup.
    EXPECT_FALSE(other->ReadOtherKey(*db));
}

TEST_P(FactorRows, UpdateOfAMissingCodeWritesNothing)
{
    auto obj = item(7, "街路条件", "幅員");
    obj->COLDATA("F_CODE", 99);
    // No row 99 exists: the update returns false instead of falling back on the item names, which
    // do match row 1.
    EXPECT_FALSE(obj->UpdateRec(*db));
    EXPECT_FALSE(obj->ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(*obj, "F_JYOKEN_NAME"), Variant("街路条件")); // unchanged
    EXPECT_EQ(codes(), (QList<qint32>{1, 2, 3}));
}

TEST_P(FactorRows, DeletesByEntryOrByCode)
{
    struct Case { const char* member; int key; QList<qint32> left; };
    // Entry 7 owns codes 1 and 2, so 3 remains, while deleting code 2 leaves 1 and 3. Key 9
    // matches nothing in either column and still counts as success.
    for (const Case& c : {Case{"DeleteParentCode", 7, {3}}, Case{"DeleteParentCode", 9, {1, 2, 3}},
                          Case{"DeletePrimary", 2, {1, 3}}, Case{"DeletePrimary", 9, {1, 2, 3}}}) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.key));
        // SetUp has already seeded, and rows of the previous round may remain; both would collide
        // with the codes seeded next.
        db->execute("DELETE FROM " + table);
        seed();
        auto obj = GetParam()();
        const bool byEntry = QString(c.member) == "DeleteParentCode";
        obj->COLDATA(byEntry ? "F_PARENT_CODE" : "F_CODE", c.key);
        EXPECT_TRUE(byEntry ? obj->DeleteParentCode(*db) : obj->DeletePrimary(*db));
        EXPECT_EQ(codes(), c.left);
    }
}

// The table name becomes the suffix of each test, so it must be unique among the nine and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllNine, FactorRows,
    ::testing::Values(&make<FactorRowRecord, ClsTTRJyokyoHyojun>, &make<FactorRowRecord, ClsTTRJyokyoChiiki>,
                      &make<FactorRowRecord, ClsTTRRuijiHyojun>, &make<FactorRowRecord, ClsTTRRuijiChiiki>,
                      &make<FactorRowRecord, ClsTTRTaishoHyojun>, &make<FactorRowRecord, ClsTKoujiHyojun>,
                      &make<FactorRowRecord, ClsTKijunHyojun>, &make<FactorRowRecord, ClsTToriJireiHyojun>,
                      &make<FactorRowRecord, ClsTShuekiHyojun>),
    [](const auto& info) { return info.param()->TableName().toStdString(); });
