/*
 * Checks the row classes for T_RUIJI and T_JYOKYO in three ways: their column layouts against
 * hand-written samples, the values Clear leaves, and a round trip through a database table. The
 * layout and Clear tests work on objects alone, except that clearing a ClsTTRJyokyo also takes a
 * company name from TsSystem.ini, so that test points the program folder at a temporary one. The
 * database test creates its table from the object's own columns, then adds, updates and reads a
 * row found by F_CODE. Values are read back through RecordAccess::Value.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"

#include <QMap>

namespace {

// One expected column. The number counts from 1, and the length is 250 for the String columns
// listed here and 0 for the other types, Memo included.
struct Column {
    qint32 no;
    const char* field;
    const char* caption;
    const char* type;
    qint32 textLength;
};

// Looks the number up by name, then the caption, type and length by number, so both directions of
// the lookup must agree.
void expectColumns(const RecordBase& r, std::initializer_list<Column> columns)
{
    for (const Column& c : columns) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(r.ColIndex(c.field), c.no);
        EXPECT_EQ(r.ColTitle(c.no), QString::fromUtf8(c.caption));
        EXPECT_EQ(r.ColType(c.no), c.type);
        EXPECT_EQ(r.FieldLength(c.no), c.textLength);
    }
}

// After Clear: every column zero by its type, except the listed defaults.
void expectCleared(const RecordBase& r, const QMap<QString, Variant>& defaults)
{
    for (qint32 i = 1; i <= r.ItemCount(); ++i) {
        const QString field = r.ColName(i);
        const QString type = r.ColType(i);
        // Long and Double columns are compared with the same 16-bit 0 as Integer ones; only String
        // and Memo expect an empty text.
        const Variant zero = type == "String" || type == "Memo" ? Variant(QString()) : Variant(std::int16_t(0));
        EXPECT_EQ(RecordAccess::Value(r, i), defaults.value(field, zero)) << field.toStdString();
    }
}

struct ProgramFolder : ::testing::Test {
    TempDir program;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    // The folder is set for the whole process, so it is reset here before a later test can look in
    // this fixture's folder.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

} // namespace

TEST(RegionColumns, SimilarRegionAndNeighbourhoodLayouts)
{
    ClsTTRRuiji ruiji;
    EXPECT_EQ(ruiji.ItemCount(), 127);
    EXPECT_EQ(ruiji.TableName(), "T_RUIJI");
    // An unknown name gives one more than the column count, 127 + 1 = 128, so callers must test
    // for that and not for 0 or -1.
    EXPECT_EQ(ruiji.ColIndex("F_NO_SUCH"), 128);
    expectColumns(ruiji, {{12, "F_GYO", "行", "Long", 0},
                          {13, "F_TJIREI_01_NO1", "取引事例番号01_1", "String", 250},
                          {52, "F_SJIREI_05_FUGOU", "収益還元地番号05_符号", "String", 250},
                          {55, "F_KOUJI_NO3", "公示地番号_3", "Long", 0},
                          {72, "F_SSAIYO05", "収益還元地採用ﾌﾗｸﾞ05", "Integer", 0},
                          {74, "F_CHIIKI_HIJUN_NAME", "比準表名-標準", "String", 250},
                          {99, "F_CHIIKI_SHUSEI_KAKUSA", "地域-修正格差(決定格差)", "Double", 0},
                          {113, "F_TJ01_KAKAKU", "計算価格-事例01", "Double", 0},
                          {124, "F_KIJUN_KAKAKU", "計算価格-基準", "Double", 0},
                          {127, "F_SHOYU_ADDR", "所有者住所", "String", 250}});

    ClsTTRJyokyo jyokyo;
    EXPECT_EQ(jyokyo.ItemCount(), 178);
    EXPECT_EQ(jyokyo.TableName(), "T_JYOKYO");
    // The column is spelled with a hyphen, as number 173 below; the underscore spelling is unknown
    // and gives 178 + 1 = 179.
    EXPECT_EQ(jyokyo.ColIndex("F_JITENSHUSEI_PRINT07_1"), 179);
    expectColumns(jyokyo, {{53, "F_SAIYO", "採用変動率", "Long", 0},
                           {54, "F_TJIREI_01_NO1", "取引事例番号01_1", "String", 250},
                           {103, "F_KIJUN_FUGOU", "基準地番号_符号", "String", 250},
                           {138, "F_CHIIKI_SHUSEI_KAKUSA", "地域-修正格差(決定格差)", "Double", 0},
                           {163, "F_KIJUN_KAKAKU", "計算価格-基準", "Double", 0},
                           {173, "F_JITENSHUSEI_PRINT07-1", "時点修正-印刷ﾌﾗｸﾞ07-不動産業者最後行", "Integer", 0},
                           {174, "F_CHOSEI_RIYU", "調整理由", "Memo", 0},
                           {178, "F_HENDO_CHK_KIJUN", "変動率手入力-基準地", "Integer", 0}});
}

TEST(RegionClear, NewSimilarRegionHasNoBuildingCorrection)
{
    ClsTTRRuiji ruiji;
    // A price is set first, so a Clear that skipped the column would leave 5 where 0 is expected.
    ruiji.COLDATA("F_TJ01_KAKAKU", 5);
    ruiji.Clear();
    expectCleared(ruiji, {{"F_TATE_KBN", Variant(std::int16_t(1))}, {"F_TATE_HOSEI", Variant(std::int16_t(0))}});
}

TEST_F(ProgramFolder, NewNeighbourhoodTakesTheCompanyNameAndSheetDefaults)
{
    QMap<QString, Variant> defaults{{"F_KANTEI_A", Variant(QString())},
                                    {"F_KANTEI_B", Variant("B")},
                                    {"F_FIRSTROW_KBN", Variant(std::int32_t(0))},
                                    {"F_LASTROW_KBN", Variant(std::int32_t(1))}};
    // Covers the flags 01 to 08. F_JITENSHUSEI_PRINT07-1 is not among them and must clear to 0.
    for (int n = 1; n <= 8; ++n)
        defaults.insert(QStringLiteral("F_JITENSHUSEI_PRINT0%1").arg(n), Variant(std::int16_t(1)));

    ClsTTRJyokyo jyokyo;
    jyokyo.Clear(); // no settings file: no company
    expectCleared(jyokyo, defaults);

    // The file is written in code page 932, so the name comes back intact only if the reader
    // decodes it as such.
    program.write("TsSystem.ini", Cp932::encode(QStringLiteral("[Company]\r\nPath=(株)ﾃｽﾊﾞﾙ鑑定\r\n")));
    // The same object is cleared again: "X" must return to "B", the flag to 0, and the company
    // name must now come from the new file.
    jyokyo.COLDATA("F_KANTEI_B", "X");
    jyokyo.COLDATA("F_JITENSHUSEI_PRINT07-1", 1);
    jyokyo.Clear();
    defaults["F_KANTEI_A"] = QStringLiteral("(株)ﾃｽﾊﾞﾙ鑑定");
    expectCleared(jyokyo, defaults);
}

TEST_F(RecordsDb, RegionRowsReadAndUpdateByCode)
{
    ClsTTRJyokyo jyokyo;
    createTableOf(*db, jyokyo);
    jyokyo.Clear();
    jyokyo.COLDATA("F_CODE", 4);
    // 300 characters are more than the 250 of a String column, so this shows that the Memo column
    // does not cut its text.
    jyokyo.COLDATA("F_CHOSEI_RIYU", QString(300, QChar(u'理')));
    EXPECT_FALSE(jyokyo.UpdateRec(*db)); // no row yet
    {
        // UpdateRec does not stand in for an insert, so the row is added through a recordset,
        // which ObjToRs fills between addNew and update.
        auto rs = db->openTable("T_JYOKYO");
        rs->addNew();
        jyokyo.ObjToRs(*rs);
        rs->update();
    }
    // A bare hyphen in SQL is a minus sign, so this column shows that the update and the read cope
    // with such a name.
    jyokyo.COLDATA("F_JITENSHUSEI_PRINT07-1", 1);
    EXPECT_TRUE(jyokyo.UpdateRec(*db));

    ClsTTRJyokyo read;
    // No row has code 5: the read returns false and leaves the object's other values alone. The
    // read of code 4 then replaces "kept" with the stored empty text.
    read.COLDATA("F_CODE", 5);
    read.COLDATA("F_YOUTO_NAME", "kept");
    EXPECT_FALSE(read.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(read, "F_YOUTO_NAME"), Variant("kept"));
    read.COLDATA("F_CODE", 4);
    ASSERT_TRUE(read.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(read, "F_JITENSHUSEI_PRINT07-1").toLong(), 1);
    EXPECT_EQ(RecordAccess::Value(read, "F_CHOSEI_RIYU").toString().size(), 300);
    EXPECT_EQ(RecordAccess::Value(read, "F_YOUTO_NAME"), Variant(""));
}
