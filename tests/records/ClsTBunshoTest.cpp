/*
 * Checks how phrase records are registered, numbered and read back, against a database file made
 * afresh for each test. The tests fill a record through COLDATA, insert it, then compare the
 * table's rows or reread one by its code. InsertRecEx skips blank and repeated phrases and picks
 * the place itself, while InsertRec stores the place it is given. The last test leaves the table
 * out to see how each call reports the error.
 */
#include "Printers.h"
#include "records/RecordAccess.h"
#include "records/ClsTBunsho.h"
#include "RecordTestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
void set(ClsTBunsho& b, qint32 category, const QString& text)
{
    b.COLDATA("F_DATA_KBN", category);
    b.COLDATA("F_BUNSHO", text);
}

class Phrases : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir because its path comes from dir; members are destroyed in reverse order,
    // so this pointer is released first.
    dao::DatabasePtr db = dao::Database::create(dir.file("Mst.MDB"));

    void SetUp() override { createTableOf(*db, ClsTBunsho()); }

    bool registerPhrase(qint32 category, const QString& text)
    {
        ClsTBunsho b;
        set(b, category, text);
        return b.InsertRecEx(*db);
    }

    // Every row as "category:place:text", in key order.
    QStringList rows() const
    {
        QStringList out;
        auto rs = db->openSnapshot("SELECT * FROM T_BUNSHO ORDER BY F_CODE");
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1:%2:%3").arg(RecordAccess::Field(*rs, "F_DATA_KBN").toString(), RecordAccess::Field(*rs, "F_SEQ").toString(),
                                                  RecordAccess::Field(*rs, "F_BUNSHO").toString());
        return out;
    }
};
}

TEST_F(Phrases, RegisterAddsAPhraseOncePerCategory)
{
    EXPECT_TRUE(registerPhrase(1, "日照良好"));
    EXPECT_TRUE(registerPhrase(1, "日照良好"));
    EXPECT_TRUE(registerPhrase(1, "日照良好  ")); // compared without trailing blanks
    EXPECT_TRUE(registerPhrase(2, "日照良好"));
    EXPECT_TRUE(registerPhrase(1, ""));
    EXPECT_TRUE(registerPhrase(1, "   "));
    EXPECT_TRUE(registerPhrase(1, "北側に'私道'あり")); // quotes are bound, not pasted into the statement
    EXPECT_TRUE(registerPhrase(1, "北側に'私道'あり"));
    EXPECT_TRUE(registerPhrase(1, "通風良好  ")); // stored as given, trailing blanks included
    // Nine calls leave four rows: repeats and blank texts return true without adding a row, and
    // category 2 counts its places from 1 again.
    EXPECT_EQ(rows(), QStringList({"1:1:日照良好", "2:1:日照良好", "1:2:北側に'私道'あり", "1:3:通風良好  "}));
}

TEST_F(Phrases, NewPhraseTakesTheCategorysHighestPlacePlusOne)
{
    // Places 1, 2 and 7 leave a gap, so the maximum (7) cannot be mistaken for a row count (3).
    for (const auto& [category, place] : {std::pair{3, 1}, {3, 2}, {3, 7}, {4, 50}}) {
        ClsTBunsho b;
        set(b, category, QStringLiteral("文%1").arg(place));
        b.COLDATA("F_SEQ", place);
        ASSERT_TRUE(b.InsertRec(*db));
    }
    ClsTBunsho probe;
    set(probe, 3, {});
    EXPECT_EQ(probe.GetMaxSEQ(*db), 7);
    set(probe, 5, {});
    EXPECT_EQ(probe.GetMaxSEQ(*db), 0);

    ClsTBunsho added;
    set(added, 3, "接面道路は北側");
    ASSERT_TRUE(added.InsertRecEx(*db));
    // Place 50 belongs to category 4 and does not count: 7 + 1 = 8.
    EXPECT_EQ(RecordAccess::Value(added, "F_SEQ"), Variant(8));
    ClsTBunsho reread;
    reread.COLDATA("F_CODE", RecordAccess::Value(added, "F_CODE"));
    ASSERT_TRUE(reread.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(reread, "F_BUNSHO"), Variant("接面道路は北側"));
    EXPECT_EQ(RecordAccess::Value(reread, "F_SEQ"), Variant(8));
}

TEST(PhrasesWithoutTable, RegisterFailsAndMaxRaises)
{
    TempDir dir;
    auto db = dao::Database::create(dir.file("Mst.MDB"));
    ClsTBunsho b;
    set(b, 1, "日照良好");
    // InsertRecEx turns the error into false, whereas GetMaxSEQ throws it, so its callers must be
    // ready to catch.
    EXPECT_FALSE(b.InsertRecEx(*db));
    EXPECT_THROW(b.GetMaxSEQ(*db), VbError);
}
