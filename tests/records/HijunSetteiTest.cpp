/*
 * Checks that settings rows are read and deleted as groups, a group being the rows that share
 * F_KBN, F_CHIIKI_KBN and F_YOUTO_NAME. The tests set these three columns on a record and call the
 * group operation, which leaves the condition name out of account. One more test runs without the
 * table to see the error arrive.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTHijunSettei.h"

using namespace Qt::StringLiterals;

namespace {

struct SetteiDb : RecordsDb {
    void SetUp() override { createTableOf(*db, ClsTHijunSettei()); }

    // Hides the global function of the same name, hence the :: in the call below.
    void addRow(qint32 code, qint32 kbn, qint32 chiiki, const QString& youto, const QString& jyoken)
    {
        ::addRow(*db, "T_HIJUNSETTEI", {{"F_CODE", code}, {"F_KBN", kbn}, {"F_CHIIKI_KBN", chiiki},
                                        {"F_YOUTO_NAME", youto}, {"F_JYOKEN_NAME", jyoken}, {"F_KETA", code}});
    }

    static void setGroup(ClsTHijunSettei& obj, qint32 kbn, qint32 chiiki, const QString& youto)
    {
        obj.COLDATA("F_KBN", kbn);
        obj.COLDATA("F_CHIIKI_KBN", chiiki);
        obj.COLDATA("F_YOUTO_NAME", youto);
    }
};

} // namespace

TEST_F(SetteiDb, GroupDeleteRemovesOnlyThatGroupQuotesIncluded)
{
    const QString use = u"住宅'地"_s;
    addRow(1, 1, 1, use, QString());
    addRow(2, 1, 1, use, u"街路条件"_s);
    addRow(3, 2, 1, use, QString()); // another factor kind
    addRow(4, 1, 2, use, QString()); // another region kind
    addRow(5, 1, 1, u"住宅地"_s, QString()); // another use
    addRow(6, 1, 1, use, u"環境条件"_s);

    ClsTHijunSettei group;
    setGroup(group, 1, 1, use);
    EXPECT_TRUE(group.DeleteYouin_ChiikiKbn_Youto(*db));
    // Rows 1, 2 and 6 agree in all three group columns and go whatever their condition name; 3, 4
    // and 5 differ in one column each and stay.
    EXPECT_EQ(numbers(*db, "SELECT F_CODE FROM T_HIJUNSETTEI ORDER BY 1"), (QList<qint32>{3, 4, 5}));

    EXPECT_TRUE(group.DeleteYouin_ChiikiKbn_Youto(*db)); // a group without rows
    EXPECT_EQ(countRows(*db, "T_HIJUNSETTEI"), 3);
}

TEST_F(SetteiDb, GroupIsReadFromAnyOfItsRowsEvenTheTotalsAlone)
{
    addRow(1, 2, 3, u"商業地"_s, QString());
    ClsTHijunSettei group;
    setGroup(group, 2, 3, u"商業地"_s);
    ASSERT_TRUE(group.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(group, "F_CODE"), Variant(1));
    EXPECT_EQ(RecordAccess::Value(group, "F_JYOKEN_NAME"), Variant(QString()));

    ClsTHijunSettei other;
    setGroup(other, 1, 3, u"商業地"_s);
    other.COLDATA("F_KETA", 9);
    // The stored row has F_KBN 2, so 1 misses it and the caller's F_KETA survives.
    EXPECT_FALSE(other.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(other, "F_KETA"), Variant(9));
}

TEST_F(RecordsDb, GroupDeleteLetsAnEngineErrorReachTheCaller)
{
    ClsTHijunSettei group; // no table in this database
    group.COLDATA("F_KBN", 1);
    group.COLDATA("F_CHIIKI_KBN", 1);
    group.COLDATA("F_YOUTO_NAME", u"住宅地"_s);
    // A group without rows returns true, but a missing table raises an error, so the two can be
    // told apart.
    EXPECT_NE(errorOf([&] { group.DeleteYouin_ChiikiKbn_Youto(*db); }), 0);
}
