/*
 * Checks how the sheet records travel between memory and a DAO database, and whether their rule
 * tables fit their columns. sheets() wraps four classes in one shape, so the same steps run on
 * each: create the table, store inputs, insert, read by neighbourhood, update. A read has to bring
 * back stored results without running the calculator; a store afterwards runs it again. Null in a
 * result column survives the trip, Null in an input column turns into 0 or empty text. The last
 * tests need no database and check names, column facts and the reasons given for blank results.
 */
#include "../records/RecordTestSupport.h"
#include "records/RecordAccess.h"
#include "income_cost/CalcSekisan.h"
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/CalcShuekiKan.h"
#include "income_cost/ClsTTRZanchi.h"
#include "income_cost/DependencyTable.h"
#include "records/ColumnTable.h"
#include "IncomeCostTestSupport.h"

#include <QRegularExpression>
#include <functional>
#include <memory>

namespace {

struct SheetTables : ::testing::Test {
    TempDir dir;
    // Declared after dir, so this handle is let go before the directory object is destroyed.
    dao::DatabasePtr db = dao::Database::create(dir.file("Terrion.MDB"));
};

// The ORDER BY lets callers compare with a fixed list, such as {1, 2}, whatever order the rows
// were written in.
QList<qint32> codes(dao::Database& db, const QString& table)
{
    QList<qint32> out;
    for (auto rs = db.openSnapshot("SELECT F_CODE FROM " + table + " ORDER BY F_CODE"); !rs->eof(); rs->moveNext())
        out << RecordAccess::Field(*rs, "F_CODE").toLong();
    return out;
}

// The table members a sheet class offers, called the same way for each class.
struct Sheet {
    const char* table;
    const char* derived; // a computed column
    const char* input;   // an input of it
    const char* rules;   // its rule table
    std::function<std::unique_ptr<RecordBase>()> make;
    std::function<bool(RecordBase&, dao::Database&)> insert, readOtherKey, update;
};

// InsertRec, ReadOtherKey and UpdateRec are reached through T, not through RecordBase, hence the
// casts. static_cast checks nothing at run time: a row passed here must come from make of the same
// entry, or the behaviour is undefined.
template <typename T>
Sheet sheetOf(const char* table, const char* derived, const char* input, const char* rules)
{
    return {table,
            derived,
            input,
            rules,
            [] { return std::make_unique<T>(); },
            [](RecordBase& r, dao::Database& db) { return static_cast<T&>(r).InsertRec(db); },
            [](RecordBase& r, dao::Database& db) { return static_cast<T&>(r).ReadOtherKey(db); },
            [](RecordBase& r, dao::Database& db) { return static_cast<T&>(r).UpdateRec(db); }};
}

// The four sheet classes, each with a computed column and an input of it.
QList<Sheet> sheets()
{
    return {
        sheetOf<CalcShuekiChoku>("T_SHUEKICHOKU", "F_NEN_SHIHARAI", "F_SHIHARAI_8", "ShuekiChoku"),
        sheetOf<CalcShuekiKan>("T_SHUEKIKAN", "F_NOU_JUNSHUNYU", "F_NOU_SOSHUNYU", "ShuekiKan"),
        sheetOf<CalcSekisan>("T_SEKISAN", "F_DAN_TOTAL", "F_DAN_SOCHI", "Sekisan"),
        sheetOf<ClsTTRZanchi>("T_ZANCHI", "F_ZANCHI_MENSEKI", "F_SHUTOKUMAE_CHISEKI", "Zanchi"),
    };
}

} // namespace

TEST_F(SheetTables, RowsRoundTripWithoutRecomputing)
{
    for (const Sheet& s : sheets()) {
        SCOPED_TRACE(s.table);
        auto row = s.make();
        createTableOf(*db, *row);
        row->Clear();
        row->COLDATA("F_JYOKYO_CODE", 7);
        // The calculator turns this into a figure for the derived column, which the 5 below
        // overwrites. The order matters, since an input stored later would compute the 5 away.
        row->COLDATA(s.input, 1000);
        if (auto* zanchi = dynamic_cast<ClsTTRZanchi*>(row.get()))
            zanchi->CalcEnable(false); // its every store recomputes every result
        row->COLDATA(s.derived, 5); // disagreeing with its input, as a saved row may
        ASSERT_TRUE(s.insert(*row, *db));
        // The insert numbered the row itself, 1 in an empty table, and wrote the number back into
        // the record.
        EXPECT_EQ(RecordAccess::Value(*row, "F_CODE").toLong(), 1);
        EXPECT_EQ(codes(*db, s.table), QList<qint32>{1});

        auto other = s.make();
        Events events(dynamic_cast<CalcRecord&>(*other));
        other->COLDATA("F_JYOKYO_CODE", 8);
        EXPECT_FALSE(s.readOtherKey(*other, *db));
        EXPECT_EQ(RecordAccess::Value(*other, "F_CODE"), Variant());
        other->COLDATA("F_JYOKYO_CODE", 7);
        // Drops what the key stores raised, so that the check after the read sees the read alone.
        events.take();
        ASSERT_TRUE(s.readOtherKey(*other, *db));
        // 5 and not a figure made from 1000, and no event: loading puts the columns in place
        // without running the rules.
        EXPECT_EQ(RecordAccess::Value(*other, s.derived).toDouble(), 5);
        EXPECT_EQ(events.take(), QStringList());

        other->COLDATA(s.input, 2000);
        // An edit after the load does compute: with F_DAN_SOCHI at 2000 the plot's total becomes
        // 2000.
        EXPECT_NE(RecordAccess::Value(*other, s.derived).toDouble(), 5);
        ASSERT_TRUE(s.update(*other, *db));
        // Read into the first record, which still holds neighbourhood 7, to prove that the update
        // reached the table.
        ASSERT_TRUE(s.readOtherKey(*row, *db));
        EXPECT_EQ(RecordAccess::Value(*row, s.input).toDouble(), 2000);
    }
}

TEST_F(SheetTables, AWriteGoesToItsNeighbourhoodsRowWhateverF_CODEItHolds)
{
    for (const Sheet& s : sheets()) {
        if (QLatin1String(s.table) == "T_ZANCHI")
            continue; // no sheet of a neighbourhood's screen
        SCOPED_TRACE(s.table);
        auto a = s.make();
        auto b = s.make();
        createTableOf(*db, *a);
        // The member belongs to CalcRecord, so the reference cast throws std::bad_cast for a row
        // that is no calculator sheet.
        const auto write = [this](RecordBase& row, qint32 jyokyo) {
            return dynamic_cast<CalcRecord&>(row).WriteNeighbourhood(*db, jyokyo);
        };
        // Reads the table directly, past the record classes, so a wrong write cannot be hidden by
        // a record's own copy.
        const auto storedInput = [&](qint32 jyokyo) {
            return RecordAccess::Field(
                       *db->openSnapshot(QString("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ?").arg(s.table), {jyokyo}),
                       QString::fromLatin1(s.input))
                .toDouble();
        };
        a->Clear();
        a->COLDATA(s.input, 1);
        ASSERT_TRUE(write(*a, 10)); // a new row
        b->Clear();
        b->COLDATA(s.input, 2);
        ASSERT_TRUE(write(*b, 20));
        ASSERT_EQ(codes(*db, s.table), (QList<qint32>{1, 2}));
        // b holds the F_CODE of neighbourhood 20's row: written as 10's sheet, it replaces 10's row.
        b->COLDATA(s.input, 3);
        ASSERT_TRUE(write(*b, 10));
        // b came with F_CODE 2 and leaves with 1, the code of the row it replaced; neighbourhood
        // 20 keeps its stored 2.
        EXPECT_EQ(RecordAccess::Value(*b, "F_CODE").toLong(), 1);
        EXPECT_EQ(codes(*db, s.table), (QList<qint32>{1, 2}));
        EXPECT_EQ(storedInput(10), 3);
        EXPECT_EQ(storedInput(20), 2);
        // The drop forces a database error inside the write, which has to come back as false and
        // not as an exception.
        db->execute(QString("DROP TABLE %1").arg(s.table));
        EXPECT_FALSE(write(*a, 10)); // any error answers False
    }
}

TEST_F(SheetTables, NullColumnsReadAsEmptyTextAndZero)
{
    CalcShuekiChoku sheet;
    createTableOf(*db, sheet);
    db->execute("INSERT INTO T_SHUEKICHOKU (F_CODE, F_JYOKYO_CODE, F_MEMO, F_R) VALUES (3, 9, NULL, NULL)");
    Events events(sheet);
    sheet.COLDATA("F_JYOKYO_CODE", 9);
    events.take();
    ASSERT_TRUE(sheet.ReadOtherKey(*db));
    EXPECT_EQ(RecordAccess::Value(sheet, "F_MEMO"), Variant(QString()));
    // F_R is an input, so its NULL becomes a real 0 and isNull is false; computed columns keep
    // Null, as the next test shows.
    EXPECT_EQ(RecordAccess::Value(sheet, "F_R").toDouble(), 0);
    EXPECT_FALSE(RecordAccess::Value(sheet, "F_R").isNull());
    EXPECT_EQ(events.take(), QStringList());
}

// One mechanism keeps a result without a figure from the calculator to the database and back:
// the computed columns, and they alone among the numbers, are figure columns of their table, so
// the one save stores Null as NULL and a read gives Null again; an input stored NULL reads as 0.
TEST_F(SheetTables, EveryComputedColumnKeepsNoFigureThroughOneSave)
{
    for (const Sheet& s : sheets()) {
        SCOPED_TRACE(s.table);
        const auto table = DependencyTable::of(QString::fromLatin1(s.rules));
        auto row = s.make();
        createTableOf(*db, *row);
        QString input; // a typed number
        // Two jobs in one loop: compare the figure mark of each column with the rule table, and
        // pick the first numeric input. Code columns are passed over, since the keys are set
        // separately.
        for (const ColInfo& col : ColumnTable::of(s.table)->columns()) {
            EXPECT_EQ(col.figure, table->computes(col.fieldName)) << col.fieldName.toStdString();
            if (input.isEmpty() && !col.figure && !col.text && col.fieldName.startsWith("F_") && !col.fieldName.endsWith("CODE"))
                input = col.fieldName;
        }
        row->Clear();
        row->COLDATA("F_JYOKYO_CODE", 7);
        // Stored before the Nulls, because it runs the rules and would overwrite them.
        row->COLDATA(input, 1000);
        // The qualified call skips the sheet's own COLDATA override, so no rule runs and the Nulls
        // stay.
        for (const QString& field : table->computed())
            row->RecordBase::COLDATA(field, Variant::null()); // as the calculator leaves a result it cannot compute
        ASSERT_TRUE(s.insert(*row, *db));
        const auto stored = db->openSnapshot(QString("SELECT * FROM %1 WHERE F_JYOKYO_CODE = 7").arg(s.table));
        auto back = s.make();
        back->COLDATA("F_JYOKYO_CODE", 7);
        ASSERT_TRUE(s.readOtherKey(*back, *db));
        for (const QString& field : table->computed()) {
            // First the stored column itself, then what a read made of it, so that a loss in the
            // save and a loss in the read can be told apart.
            EXPECT_TRUE(RecordAccess::Field(*stored, field).isNull()) << field.toStdString();
            EXPECT_TRUE(RecordAccess::Value(*back, field).isNull()) << field.toStdString();
        }
        EXPECT_EQ(RecordAccess::Value(*back, input).toDouble(), 1000) << input.toStdString();
        db->execute(QString("UPDATE %1 SET %2 = NULL").arg(s.table, input));
        ASSERT_TRUE(s.readOtherKey(*back, *db));
        // The input's NULL reads as a 16-bit integer 0, unlike the computed columns above.
        EXPECT_EQ(RecordAccess::Value(*back, input), Variant(std::int16_t(0))) << input.toStdString();
    }
}

TEST_F(SheetTables, DeletesTakeTheirRowsOnly)
{
    CalcSekisan sekisan;
    ClsTTRZanchi zanchi;
    for (RecordBase* r : std::initializer_list<RecordBase*>{&sekisan, &zanchi}) {
        createTableOf(*db, *r);
        // Rows 1 and 3 share neighbourhood 5, which tells the two deletes apart: by neighbourhood
        // 5 leaves row 2, by F_CODE 3 leaves rows 1 and 2.
        for (const auto& [code, jyokyo] : {std::pair{1, 5}, {2, 6}, {3, 5}})
            db->execute(QString("INSERT INTO %1 (F_CODE, F_JYOKYO_CODE) VALUES (%2, %3)").arg(r->TableName()).arg(code).arg(jyokyo));
    }
    sekisan.COLDATA("F_JYOKYO_CODE", 5);
    EXPECT_TRUE(sekisan.DeleteParentCode(*db));
    EXPECT_EQ(codes(*db, "T_SEKISAN"), QList<qint32>{2});

    zanchi.COLDATA("F_CODE", 3);
    EXPECT_TRUE(zanchi.DeletePrimary(*db));
    EXPECT_EQ(codes(*db, "T_ZANCHI"), (QList<qint32>{1, 2}));
    db->execute("DROP TABLE T_ZANCHI");
    EXPECT_FALSE(zanchi.DeletePrimary(*db)); // any error answers False
}

TEST(SheetRules, EveryTableLoadsAndNamesColumnsOfItsClass)
{
    CalcShuekiChoku choku;
    CalcShuekiKan kan;
    CalcSekisan sekisan;
    ClsTTRZanchi zanchi;
    const std::pair<const char*, const RecordBase*> tables[] = {
        {"ShuekiChoku", &choku}, {"ShuekiKan", &kan}, {"Sekisan", &sekisan}, {"Zanchi", &zanchi}};
    for (const auto& [name, row] : tables) {
        SCOPED_TRACE(name);
        const auto table = DependencyTable::of(name);
        for (const DependencyRule& rule : table->rules()) {
            // Operands and triggers are not always plain column names: a leading minus is
            // stripped, and * and numbers are skipped. A rule may also have no result column.
            QStringList fields = rule.operands + rule.triggers;
            if (!rule.result.isEmpty())
                fields << rule.result;
            for (QString field : fields) {
                field.remove(QRegularExpression("^-"));
                if (field != "*" && !field.front().isDigit()) {
                    EXPECT_TRUE(row->CheckIndex(field)) << field.toStdString();
                }
            }
        }
        for (const auto& [field, value] : table->clearValues())
            EXPECT_TRUE(row->CheckIndex(field)) << field.toStdString();
    }
    EXPECT_EQ(zanchi.ItemCount(), 31);
    EXPECT_EQ(zanchi.ColTitle("F_JYOKYO_CODE"), "同一状況符号ｺｰﾄﾞ");
    EXPECT_EQ(zanchi.ColTypeDB("F_HOSHOGAKU"), dao::FieldType::Long);
    EXPECT_EQ(zanchi.FieldDBLength("F_BAIKYAKU_BUN"), 255);
}

// A field an action or the sheet's adoption fills without a figure says why from what it is
// computed from: the floor total past the money range, though each floor row holds a figure; the
// adopted forest price divided by a reduction rate of 0; the cost price of the option taken, not of
// another option without a figure.
TEST(SheetRules, AFieldAnActionFillsIsBlankForTheReasonOfWhatItRestsOn)
{
    using Values = QList<std::pair<const char*, Variant>>;
    // One floor gives about 8500000 ㎡ × 99999999, near 8.5 × 10^14, and 999 floors pass the range.
    // The two cost price cases share their inputs: the plot divides 100 by 0, the prospective land
    // overflows at 1.999 ^ 99.9, and F_SAIYO 1 or 2 decides whose reason is given.
    const struct {
        const char* what;
        std::function<std::unique_ptr<CalcRecord>()> make;
        Values typed;
        const char* field;
        const char* reason;
    } cases[] = {
        {"floor total of 999 floors", [] { return std::make_unique<CalcShuekiChoku>(); },
         {{"F_SHITA1", 1}, {"F_UE1", 999}, {"F_YUKAM2_1", 9999999.99}, {"F_YUKOU1", 85.0}, {"F_SHIHARAIM2_1", 99999999.0}},
         "F_SHIHARAI_8", "桁があふれるため計算できません"},
        {"adopted forest price", [] { return std::make_unique<CalcShuekiKan>(); },
         {{"F_TAKU1_SOUSHUEKI", 1000000000.0}, {"F_TAKU1_SHIKICHI", 0.01}, {"F_TAKU1_RIMAWARI", 0.01},
          {"F_RIN_BATSUSHUNYU", 10000.0}, {"F_RIN_KANGEN_R", 0.0}, {"F_RIN_KANGEN_U", 10.0}, {"F_SAIYO", 2}},
         "F_SHUEKI", "0で割るため計算できません"},
        {"cost price of the prospective land", [] { return std::make_unique<CalcSekisan>(); },
         {{"F_DAN_SOCHI", 100.0}, {"F_DAN_YUKOUM2", 0.0}, {"F_MIKOM_SARACHI", 30000.0}, {"F_MIKOM_SOCHI", 65.0},
          {"F_MIKOM_JUKU_R", 99.9}, {"F_MIKOM_JUKU_M", 99.9}, {"F_SAIYO", 2}},
         "F_SEKISAN", "桁があふれるため計算できません"},
        {"cost price of the developed plot", [] { return std::make_unique<CalcSekisan>(); },
         {{"F_DAN_SOCHI", 100.0}, {"F_DAN_YUKOUM2", 0.0}, {"F_MIKOM_SARACHI", 30000.0}, {"F_MIKOM_SOCHI", 65.0},
          {"F_MIKOM_JUKU_R", 99.9}, {"F_MIKOM_JUKU_M", 99.9}, {"F_SAIYO", 1}},
         "F_SEKISAN", "0で割るため計算できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto calc = c.make();
        calc->Record().Clear();
        for (const auto& [field, value] : c.typed)
            calc->Record().COLDATA(QString::fromLatin1(field), value);
        const QString field = QString::fromLatin1(c.field);
        // This field is filled by a copy, so it receives a bare Null; the reason has to be found
        // through F_RIN_SHUEKI, whose reduction rate is 0.
        if (field == QLatin1String("F_SHUEKI")) // the screen's adoption of the forest price
            calc->Record().COLDATA(field, RecordAccess::Value(calc->Record(), QStringLiteral("F_RIN_SHUEKI")));
        ASSERT_TRUE(RecordAccess::Value(calc->Record(), field).isNull());
        EXPECT_EQ(calc->WhyUncomputed(field), QString::fromUtf8(c.reason));
    }
}
