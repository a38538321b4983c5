/*
 * Checks how ClsJitenShusei corrects case prices for the time between the case date and the price
 * date. The fixture builds small databases in a temporary folder, load() reads them into a fresh
 * model, and the tests compare periods, rates, formula texts, events and saved columns. A caller
 * names a neighbourhood by passing a record with its F_CODE. Stored rows have to be changed before
 * load(), since the model works on what it has read. What a save wrote is read back from the
 * database, not from the model.
 */
#include "../records/RecordTestSupport.h"
#include "records/RecordAccess.h"
#include "ErrorOf.h"
#include "platform/AppPaths.h"
#include "pricing/ClsJitenShusei.h"
#include "Printers.h"
#include "records/ClsTEra.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduTBL.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Values = QList<std::pair<QString, Variant>>;

// Builds a parameterised INSERT. Names, marks and parameters grow in step, so the n-th value lands
// in the n-th column. The values are bound and keep their kinds; columns not given are left to the
// table.
void insert(dao::Database& db, const QString& table, const Values& values)
{
    QStringList names, marks;
    QList<Variant> params;
    for (const auto& [name, value] : values) {
        names << dao::quoteIdent(name);
        marks << QStringLiteral("?");
        params << value;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(dao::quoteIdent(table), names.join(','), marks.join(',')),
               params);
}

// Gives a new database its version table and row. SetUp calls it right after creating each
// database, before the other tables are made.
void stampVersion(dao::Database& db)
{
    createTableOf(db, ClsTVer());
    db.execute("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')");
}

// Reads one column straight from the database, so a test sees what was really written and not what
// the model holds in memory. Table and column are spliced into the statement and must be plain
// names; only the code is bound.
Variant col(dao::Database& db, const char* table, qint32 code, const char* column)
{
    auto rs = db.openSnapshot(QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(column, table), {code});
    return RecordAccess::Field(*rs, column);
}

// A card priced on 令和5年9月15日 (2023-09-15). Neighbourhood 10 adopts the published rates and
// holds transaction case T1 (令和3年5月10日) in slots 01 and 03 and published land P
// (2023-01-01); its similar region 20 holds income case S1 on the price date and a transaction
// slot naming a missing case. Neighbourhood 11 has no cases. The stored published rows give the
// rates 0, 1.50 and 2.00.
struct JitenCard : ::testing::Test {
    // The folders are declared before the databases and so are destroyed after them: the files are
    // let go before their folder disappears.
    TempDir program, card;
    dao::DatabasePtr terrion, hikaku;

    void SetUp() override
    {
        // A process-wide setting that outlives the fixture, which is why TearDown puts it back to
        // an empty path.
        AppPaths::setProgramFolder(program.path());
        {
            auto mst = dao::Database::create(card.file("Mst.MDB"));
            stampVersion(*mst);
            createTableOf(*mst, ClsTEra());
            createTableOf(*mst, ClsTYoutoChiiki());
            createTableOf(*mst, ClsTTochiYouto());
            // Each date is the day before the era's first day: 平成 began on 1989-01-08 and 令和 on
            // 2019-05-01.
            mst->execute("INSERT INTO T_ERA VALUES (1, 19890107, '平成'), (2, 20190430, '令和')");
            mst->close();
            // The code tables are read while the file is open and serve from memory afterwards, so
            // the file can be closed and removed before the model is loaded. The order of open,
            // load, close and remove matters.
            MduTBL::OpenMstDB(card.path());
            MduTBL::LoadCodeTables();
            MduTBL::CloseMstDB();
            QFile::remove(card.file("Mst.MDB"));
        }
        hikaku = dao::Database::create(card.file("Hikaku.MDB"));
        stampVersion(*hikaku);
        // The records serve only as descriptions of their tables; each is deleted as soon as its
        // table exists.
        for (const RecordBase* c : std::initializer_list<const RecordBase*>{new ClsTToriJirei, new ClsTShueki,
                                                                            new ClsTKouji, new ClsTKijun}) {
            createTableOf(*hikaku, *c);
            delete c;
        }
        // Columns common to both case rows. With a price of 100000, a saved price shows its rate
        // directly: 104.39 gives 104390.
        const Values wareki = {{"F_JIREI_JIJYO_HOSEI", 100}, {"F_JIREI_TATE_KBN", 1}, {"F_JIREI_KAKAKU", 100000}};
        // F_JITEN is empty, so the date has to come from the era columns: 令和 3 is 2018 + 3 = 2021.
        insert(*hikaku, "T_TORIJIREI", Values{{"F_CODE", 1}, {"F_NUMBER1", "T1"}, {"F_NUMBER2", 0}, {"F_NUMBER3", 3},
                                              {"F_JITEN", ""}, {"F_JIREI_JITEN_ERA", "令和"}, {"F_JIREI_JITEN_YY", 3},
                                              {"F_JIREI_JITEN_MM", 5}, {"F_JIREI_JITEN_DD", 10}} + wareki);
        insert(*hikaku, "T_SHUEKI", Values{{"F_CODE", 1}, {"F_NUMBER1", "S1"}, {"F_NUMBER2", 0}, {"F_NUMBER3", 1},
                                           {"F_JITEN", ""}, {"F_JIREI_JITEN_ERA", "令和"}, {"F_JIREI_JITEN_YY", 5},
                                           {"F_JIREI_JITEN_MM", 9}, {"F_JIREI_JITEN_DD", 15}} + wareki);
        insert(*hikaku, "T_KOUJI", {{"F_CODE", 1}, {"F_NUMBER1", "P"}, {"F_NUMBER2", 5}, {"F_NUMBER3", 7},
                                    {"F_JITEN", "20230101"}, {"F_KOUKI_KAKAKU", 300000}});

        terrion = dao::Database::create(card.file("Terrion.MDB"));
        stampVersion(*terrion);
        createTableOf(*terrion, ClsTTRTitle());
        createTableOf(*terrion, ClsTTRJyokyo());
        createTableOf(*terrion, ClsTTRRuiji());
        createTableOf(*terrion, ClsTTRJitenShuseiCalc());
        insert(*terrion, "T_TITLE", {{"F_CODE", 1}, {"F_JITEN_ERA", "令和"}, {"F_JITEN_YEAR", 5}, {"F_JITEN_MONTH", 9},
                                     {"F_JITEN_DAY", 15}});
        // Stored ahead of neighbourhood 10 although its code is higher, and without any case slot.
        insert(*terrion, "T_JYOKYO", {{"F_CODE", 11}, {"F_FUGOU", 2}});
        // A slot names its case by number: NO2 is 3 like the F_NUMBER3 of T1, whose F_NUMBER2 is
        // 0. The old price of 1 in F_TJ01_KAKAKU is there to be overwritten, so that a save which
        // skips it shows.
        insert(*terrion, "T_JYOKYO",
               {{"F_CODE", 10}, {"F_FUGOU", 1}, {"F_SAIYO", 1}, {"F_TJIREI_01_NO1", "T1"}, {"F_TJIREI_01_NO2", 3},
                {"F_TJIREI_01_JITEN", ""}, {"F_TJIREI_03_NO1", "T1"}, {"F_TJIREI_03_NO2", 3}, {"F_TJIREI_03_JITEN", ""},
                {"F_KOUJI_NO1", "P"}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 7}, {"F_KOUJI_JITEN", "20230101"},
                {"F_TJ01_KAKAKU", 1}});
        // Slot 05 names a case found in no table. Its stored rate of 77 must still be there after
        // a save.
        insert(*terrion, "T_RUIJI",
               {{"F_CODE", 20}, {"F_JYOKYO_CODE", 10}, {"F_GYO", 1}, {"F_SJIREI_02_NO1", "S1"}, {"F_SJIREI_02_NO2", 1},
                {"F_SJIREI_02_JITEN", ""}, {"F_TJIREI_05_NO1", "ZZ"}, {"F_TJIREI_05_NO2", 1},
                {"F_TJIREI_05_JITEN", ""}, {"F_TJ05_JITENRITSU", 77}});
        // The rates follow from the prices: 101500 / 100000 is +1.5 % and 103530 / 101500 is +2.0
        // %. The first row has no price before it and so has rate 0.
        const std::tuple<int, const char*, double, double> rows[] = {
            {1, "20210101", 100000, 0}, {2, "20220101", 101500, 1.5}, {3, "20230101", 103530, 2.0}};
        for (const auto& [code, from, price, rate] : rows)
            insert(*terrion, "T_JITENSHUSEICALC", {{"F_CODE", code}, {"F_JYOKYO_CODE", 10}, {"F_KBN", 0},
                                                   {"F_FROM", from}, {"F_HENDO", price}, {"F_HENDO2", rate}});
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Each call reads the databases anew as they stand, so a loop can change a row and load again.
    // The path has to be set before LoadData.
    std::unique_ptr<ClsJitenShusei> load()
    {
        auto model = std::make_unique<ClsJitenShusei>();
        model->DBPath(card.path());
        model->LoadData();
        return model;
    }

    // A caller's neighbourhood record with the key and the settings of a new one.
    ClsTTRJyokyo& region(qint32 code)
    {
        // Each record sits on the heap, so a reference handed out stays valid when the vector
        // grows. Two calls with one code give two separate records; the model matches them by
        // F_CODE.
        auto& r = *regions.emplace_back(std::make_unique<ClsTTRJyokyo>());
        MduClsTSub::ClearCols(r);
        r.COLDATA("F_CODE", code);
        return r;
    }
    // Keeps the records alive until the test ends, because callers hold plain references to them.
    std::vector<std::unique_ptr<ClsTTRJyokyo>> regions;
};

// The names of the events a model raises, in order.
struct EventLog {
    // Connects one small lambda to each signal, which appends the signal's name. The lambdas keep
    // the log's address, so the log must stay where it is while the model can still raise events.
    QStringList names;
    explicit EventLog(ClsJitenShusei& m)
    {
        auto on = [&](auto signal, const char* name) {
            QObject::connect(&m, signal, &m, [this, name](const ClsTTRJyokyo&) { names << name; });
        };
        on(&ClsJitenShusei::ChangeJitenKbn, "JitenKbn");
        on(&ClsJitenShusei::ChangeKoujiHendo, "KoujiHendo");
        on(&ClsJitenShusei::ChangeKijunHendo, "KijunHendo");
        on(&ClsJitenShusei::ChangeKanteishiHendo, "KanteishiHendo");
        on(&ClsJitenShusei::ChangeKoujiTotalHendo, "KoujiTotalHendo");
        on(&ClsJitenShusei::ChangeKijunTotalHendo, "KijunTotalHendo");
    }
    // Hands over the names and empties the list, so that the next step sees only its own events.
    QStringList take() { return std::exchange(names, {}); }
};

} // namespace

TEST_F(JitenCard, LoadsRegionsCasesPeriodsAndStoredRows)
{
    auto m = load();
    EXPECT_EQ(m->KakakuJiten(), "20230915");
    const ClsTTRJyokyo& n10 = region(10);
    // Slots 01 and 03 both name T1 and are counted one by one; with the published land P that
    // makes 3. The transaction cases come first, with kind 5, then the published land with kind 3.
    EXPECT_EQ(m->KinrinHikakuCnt(n10), 3); // the case of two slots is listed twice
    EXPECT_EQ((QList<qint32>{m->KinrinDataKbn(n10, 1), m->KinrinDataKbn(n10, 2), m->KinrinDataKbn(n10, 3)}),
              (QList<qint32>{5, 5, 3}));
    EXPECT_EQ(m->RuijiTreeCnt(n10), 1);
    EXPECT_EQ(m->HikakuCnt(n10, 1), 1); // the missing case is left out
    EXPECT_EQ(m->DataKbn(n10, 1, 1), 7);
    EXPECT_EQ(RecordAccess::Value(m->HikakuDataObj(n10, 1, 1), "F_NUMBER1").toString(), "S1");
    // oldest case 2021-05-10
    EXPECT_EQ(m->KoujiCnt(n10), 3);
    // The three tables start their periods differently for the same oldest case of 2021-05-10:
    // published prices on 1 January of its year, base prices on the 1 July before it, and the
    // appraiser's on the day itself.
    EXPECT_EQ(m->StartYYMMKouji(n10, 1), "20210101");
    EXPECT_EQ(m->EndYYMMKouji(n10, 3), "20230915");
    EXPECT_EQ(m->StartYYMMKijun(n10, 1), "20200701");
    EXPECT_EQ(m->StartYYMMKanteishi(n10, 1), "20210510");
    // Positions count from 1. For the appraiser's start date a position outside the periods gives
    // an empty text, whereas StartYYMMKouji raises an error for position 0.
    EXPECT_EQ(m->StartYYMMKanteishi(n10, 0), "");
    EXPECT_EQ(m->StartYYMMKanteishi(n10, 4), "");
    EXPECT_EQ(m->KoujiKakaku(n10, "20220101"), 101500);
    EXPECT_EQ(m->KoujiHendo(n10, "20230101"), 2.0);
    // A rate is found only by the exact start date of its period; a day later there is none and
    // the result is 0.
    EXPECT_EQ(m->KoujiHendo(n10, "20230102"), 0);
    EXPECT_NEAR(m->KoujiTotalHendo(n10), 4.90, 1e-9);
    // no cases: no periods, totals untouched
    EXPECT_EQ(m->KoujiCnt(region(11)), 0);
    EXPECT_EQ(m->KijunBun(region(11)), "");
}

// A stored row is filed by its kind as the screen files it: Null is the published table's (0), a
// kind that is no whole number or of no table files it nowhere.
TEST_F(JitenCard, AStoredRowIsFiledByItsKindAsTheScreenFilesIt)
{
    const struct {
        const char* kind;
        double price; // the published price on 2022-01-01
    } cases[] = {{"0", 101500}, {"NULL", 101500}, {"1", 0}, {"'abc'", 0}, {"7", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind is spliced in as SQL, not bound, so that NULL and a quoted text can be stored
        // as such. Row 2 carries the price of 2022-01-01; where it is filed nowhere, that price
        // reads 0.
        terrion->execute(QStringLiteral("UPDATE T_JITENSHUSEICALC SET F_KBN = %1 WHERE F_CODE = 2").arg(QLatin1String(c.kind)));
        EXPECT_EQ(load()->KoujiKakaku(region(10), "20220101"), c.price);
    }
}

TEST_F(JitenCard, CaseRatesAndTheirTexts)
{
    auto m = load();
    // Each year is corrected by the rate of the next published price. 2021 counts 8 of 12 months
    // at 1.5 %, and 2022 counts in full at 2.0 %. 2023 has no later price and takes the last rate,
    // 2.0 %, for its 8 months.
    EXPECT_EQ(m->GetJitenShuseiBunsho("20210510", region(10)), "(1+0.0150X8/12) X (1+0.0200) X (1+0.0200 X 8/12)");
    // A case dated after the price date has nothing to correct and gets an empty text.
    EXPECT_EQ(m->GetJitenShuseiBunsho("20240101", region(10)), "");
    // The getters below take a position but no neighbourhood, so they answer for the one worked on
    // before; the count is asked for first. They return dates as whole numbers, not as texts.
    EXPECT_EQ(m->GetJitenShuseiHendoArrayCnt(region(10)), 3);
    EXPECT_EQ(m->GetJitenShuseiHendoStartDate(3), 20230101);
    EXPECT_EQ(m->GetJitenShuseiHendoEndDate(3), 20230915);
    EXPECT_DOUBLE_EQ(m->GetJitenShuseiHendoRitsu(1), 1.5);
    // Error 9 is out of range: there are three entries, counted from 1.
    EXPECT_EQ(errorOf([&] { m->GetJitenShuseiHendoRitsu(4); }), 9);
}

TEST_F(JitenCard, SaveWritesEveryRegionAndLinkedPricesFollow)
{
    {
        auto m = load();
        // With false, the rates are worked out into the model's records only.
        ASSERT_TRUE(m->SaveData(false));
        // the model's records carry the rates; the database is untouched
        EXPECT_DOUBLE_EQ(RecordAccess::Value(m->RuijiObj(region(10), 1), "F_SJ02_JITENRITSU").toDouble(), 100.00);
        EXPECT_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_JITENRITSU").toDouble(), 0);
        EXPECT_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_KAKAKU").toDouble(), 1);
        EXPECT_EQ(col(*terrion, "T_RUIJI", 20, "F_SJ02_JITENRITSU").toDouble(), 0);

        // a column the caller stored just before survives the re-read
        terrion->execute("UPDATE T_JYOKYO SET F_SAIYO = 1, F_JITEN_KBN = 1 WHERE F_CODE = 10");
        ASSERT_TRUE(m->SaveData(true));
    }
    // T1: (1 + 0.015 x 8/12) x 1.02 x (1 + 0.02 x 8/12) = 1.043936, so 104.39 and, from 100000,
    // 104390. P: 1 + 0.02 x 8/12 = 1.01333, so 101.33 and, from 300000, 303990. S1 lies on the
    // price date and keeps 100.00.
    struct Expect {
        const char* table;
        qint32 code;
        const char* column;
        double value;
    } expected[] = {
        {"T_JYOKYO", 10, "F_TJ01_JITENRITSU", 104.39}, {"T_JYOKYO", 10, "F_TJ03_JITENRITSU", 104.39},
        {"T_JYOKYO", 10, "F_TJ01_KAKAKU", 104390},     {"T_JYOKYO", 10, "F_TJ03_KAKAKU", 104390},
        {"T_JYOKYO", 10, "F_KOUJI_JITENRITSU", 101.33}, {"T_JYOKYO", 10, "F_KOUJI_KAKAKU", 303990},
        {"T_JYOKYO", 10, "F_JITEN_KBN", 1},             {"T_RUIJI", 20, "F_SJ02_JITENRITSU", 100.00},
        {"T_RUIJI", 20, "F_SJ02_KAKAKU", 100000},       {"T_RUIJI", 20, "F_TJ05_JITENRITSU", 77},
    };
    for (const Expect& e : expected)
        EXPECT_DOUBLE_EQ(col(*terrion, e.table, e.code, e.column).toDouble(), e.value) << e.column;
}

TEST_F(JitenCard, AFailedWriteRollsTheWholeSaveBack)
{
    // The trigger lets the other rows pass and refuses only neighbourhood 11, so the save fails
    // with part of its work possibly done.
    terrion->execute("CREATE TRIGGER refuse BEFORE UPDATE ON T_JYOKYO WHEN NEW.F_CODE = 11"
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto m = load();
    EXPECT_FALSE(m->SaveData(true));
    // Neither the similar region nor neighbourhood 10 may keep a new rate, whichever row was
    // written before the refusal.
    EXPECT_EQ(col(*terrion, "T_RUIJI", 20, "F_SJ02_JITENRITSU").toDouble(), 0);
    EXPECT_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_JITENRITSU").toDouble(), 0);
    // the card stays usable: a later save goes through
    terrion->execute("DROP TRIGGER refuse");
    // Uses the same model again: the failed save must have left no transaction open and no state
    // that blocks a second try.
    EXPECT_TRUE(m->SaveData(true));
    EXPECT_DOUBLE_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_JITENRITSU").toDouble(), 104.39);
}

TEST_F(JitenCard, SettersRecomputeAndRaiseTheirEventsInOrder)
{
    auto m = load();
    EventLog log(*m);
    ClsTTRJyokyo& n = region(10);
    n.COLDATA("F_SAIYO", 1);
    // The steps run in order on one model, and each builds on what the earlier ones left behind. A
    // price raises the event of its table and then that of the total, since it changes both; a
    // typed rate changes the total alone. Choosing the adopted method raises none.
    struct Step {
        const char* name;
        std::function<void()> call;
        QStringList events;
    } steps[] = {
        {"published price", [&] { m->KoujiKakaku(n, "20230101", 104545); }, {"KoujiHendo", "KoujiTotalHendo"}},
        {"published rate", [&] { m->KoujiHendo(n, "20230101", 2.0); }, {"KoujiTotalHendo"}},
        {"base price", [&] { m->KijunKakaku(n, "20210701", 1); }, {"KijunHendo", "KijunTotalHendo"}},
        {"base rate", [&] { m->KijunHendo(n, "20210701", 1); }, {"KijunTotalHendo"}},
        {"appraiser rate", [&] { m->KanteishiHendoRitsu(n, "20220101", 3); }, {"KanteishiHendo"}},
        {"interval", [&] { m->JitenKbn(n); }, {"JitenKbn", "KanteishiHendo"}},
        {"first row", [&] { m->FirstRowKbn(n); }, {"JitenKbn", "KanteishiHendo"}},
        {"last row", [&] { m->LastRowKbn(n); }, {"KanteishiHendo"}},
        {"adopted method", [&] { m->SaiyoKbn(n); }, {}},
    };
    for (const Step& s : steps) {
        s.call();
        // Taking the log also empties it, so an extra event of one step cannot be counted for the
        // next.
        EXPECT_EQ(log.take(), s.events) << s.name;
    }
    // a price derives the rates again, over the rate typed before: 101500 to 104545 is +3.00 %
    m->KoujiKakaku(n, "20230101", 104545);
    EXPECT_DOUBLE_EQ(m->KoujiHendo(n, "20230101"), 3.0);

    // the interval rebuilds the appraiser rows with every rate 0
    m->KanteishiHendoRitsu(n, "20220101", 3);
    // The setting is written into the caller's record first; JitenKbn then reads it from there and
    // rebuilds the periods.
    n.COLDATA("F_JITEN_KBN", 1);
    m->JitenKbn(n);
    // Half-year periods cut at 30 June and 31 December: two for 2021 from 10 May on, two for 2022
    // and two for 2023 up to 15 September make six.
    EXPECT_EQ(m->KanteishiCnt(n), 6);
    EXPECT_EQ(m->EndYYMMKanteishi(n, 1), "20210630");
    // A period starting on 2022-01-01 exists under the new interval too, so the 0 means that the
    // typed 3 was dropped, not that the date was not found.
    EXPECT_EQ(m->KanteishiHendoRitsu(n, "20220101"), 0);
    EXPECT_EQ(m->KanteishiTotalHendo(n), 0);
}

TEST_F(JitenCard, AnUnknownNeighbourhoodOrPositionRaisesOutOfRangeWithoutABox)
{
    // Set up before the model so that it catches any message box raised from the load onwards.
    ScriptedMessages boxes;
    auto m = load();
    const ClsTTRJyokyo& unknown = region(99);
    // The first calls pass a code that is in no table. The others use neighbourhood 10 with a
    // position just outside its range: it has one similar region, three cases and three periods,
    // counted from 1.
    const std::function<void()> calls[] = {
        [&] { m->KoujiCnt(unknown); },
        [&] { m->KoujiKakaku(unknown, "20230101", 1); },
        [&] { m->JitenKbn(unknown); },
        [&] { m->GetJitenShuseiBunsho("20230101", unknown); },
        [&] { m->GetJitenShuseiHendoArrayCnt(unknown); },
        [&] { m->RuijiObj(region(10), 2); },
        [&] { m->KinrinHikakuDataObj(region(10), 4); },
        [&] { m->StartYYMMKouji(region(10), 0); },
        [&] { m->EndYYMMKanteishi(region(10), 4); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(errorOf(call), 9);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Neighbourhood 10's adopted method and its published rates typed by hand, as stored: every value
// but 0 types the rates by hand, and any value other than 1, 2 and 3 adopts no method; a value
// other than those named is named (a price written, the rates follow from the prices unless typed
// by hand, where the stored rate of 2023 is 9.00).
TEST_F(JitenCard, AnAdoptedMethodOrHandEntryOutsideItsSetIsReadByItsMeaningAndNamed)
{
    // The two texts differ only in the rate from 2023-01-01, which also serves for the last
    // period: 2.00 when derived from the prices, 9.00 when the stored rate is kept.
    const QString adopted = u"(1+0.0150X8/12) X (1+0.0200) X (1+0.0200 X 8/12)"_s;
    const QString typed = u"(1+0.0150X8/12) X (1+0.0900) X (1+0.0900 X 8/12)"_s;
    const QString method = u"採用する変動率が読めません（%1）。採用なしで計算しています。"_s;
    const QString byHand = u"近隣地域又は類似地域内の公示価格（変動率を手入力する）が読めません（%1）。手入力ありで計算しています。"_s;
    const struct {
        const char* column;
        Variant stored;
        QString text;  // the case's correction formula
        double rate;   // the published rate from 2023-01-01
        QString note;
    } cases[] = {
        {"F_SAIYO", 1, adopted, 2.0, {}},
        {"F_SAIYO", 0, {}, 2.0, {}},
        {"F_SAIYO", 7, {}, 2.0, method.arg(u"7：範囲外の値です"_s)},
        {"F_SAIYO", "abc", {}, 2.0, method.arg(u"abc：数値ではありません"_s)},
        {"F_SAIYO", Variant(), {}, 2.0, method.arg(u"値がありません"_s)},
        {"F_HENDO_CHK_KOUJI", 0, adopted, 2.0, {}},
        {"F_HENDO_CHK_KOUJI", 1, typed, 9.0, {}},
        {"F_HENDO_CHK_KOUJI", 2, typed, 9.0, byHand.arg(u"2：範囲外の値です"_s)},
        {"F_HENDO_CHK_KOUJI", "abc", typed, 9.0, byHand.arg(u"abc：数値ではありません"_s)},
        {"F_HENDO_CHK_KOUJI", "1e999", typed, 9.0, byHand.arg(u"範囲外の数値です"_s)},
        {"F_HENDO_CHK_KOUJI", Variant(), typed, 9.0, byHand.arg(u"値がありません"_s)},
    };
    // The stored rate now disagrees with the stored prices, which give 103530 / 101500 = +2.0 %.
    // The result therefore tells which of the two was used.
    terrion->execute(u"UPDATE T_JITENSHUSEICALC SET F_HENDO2 = 9 WHERE F_FROM = '20230101'"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
        // Puts both columns back first, so that each case differs from the normal state in one
        // column only.
        terrion->execute(u"UPDATE T_JYOKYO SET F_SAIYO = 1, F_HENDO_CHK_KOUJI = 0"_s);
        // The value is bound with its own kind, so a text or an empty value reaches the column
        // unconverted.
        terrion->execute(u"UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = 10"_s.arg(QLatin1String(c.column)), {c.stored});
        auto m = load();
        // The model's own record carries the stored settings under test; the one from region(10)
        // is a new record with default settings.
        const ClsTTRJyokyo& own = m->JyokyoObj(region(10));
        m->KoujiKakaku(own, u"20230101"_s, 103530); // a price written: the rates follow unless typed by hand
        EXPECT_EQ(m->KoujiHendo(own, u"20230101"_s), c.rate);
        EXPECT_EQ(m->GetJitenShuseiBunsho(u"20210510"_s, own), c.text);
        EXPECT_EQ(ClsJitenShusei::SettingNotes(own), c.note.isEmpty() ? QStringList() : QStringList{c.note});
    }
}

// The last appraiser period counts in full only when F_LASTROW_KBN is 1; every other value (0, 2,
// NULL, a text) prorates it up to the price date. Neighbourhood 10 adopts the appraiser's yearly
// rates 2.00, 1.00 and 3.00 for 2021-05-10 to 2021-12-31, 2022 and 2023-01-01 to 2023-09-15;
// worked by hand: case T1 (2021-05-10) lies in the first period with m = 8 months.
//   1:    mk = 8  -> 1.02 x 1.01 x 1.03       = 1.061106 -> 106.11; total (1.02 x 1.01 x 1.03) - 1 -> 6.11
//   else: mk = 12 -> (1 + 0.02 x 8/12) x 1.01 x (1 + 0.03 x 8/12) = 1.043936 -> 104.39;
//         total 1.02 x 1.01 x 1.02 - 1 = 0.050804 -> 5.08
TEST_F(JitenCard, TheLastAppraiserPeriodCountsInFullOnlyWhenItsKindIs1)
{
    // In the full form no factor is prorated, not even the first one, although the case lies
    // within that period.
    const QString full = u"(1+0.0200) X (1+0.0100) X (1+0.0300)"_s;
    const QString prorated = u"(1+0.0200X8/12) X (1+0.0100) X (1+0.0300X8/12)"_s;
    const struct {
        Variant stored;
        QString text;
        double rate, total, price;
    } cases[] = {
        {1, full, 106.11, 6.11, 106110},           {0, prorated, 104.39, 5.08, 104390},
        {2, prorated, 104.39, 5.08, 104390},       {Variant(), prorated, 104.39, 5.08, 104390},
        {"abc", prorated, 104.39, 5.08, 104390},
    };
    // Kind 2 files the rows as the appraiser's, and interval 0 is the yearly one. Their dates
    // match the periods the model builds from the oldest case, so each rate finds its row.
    const std::tuple<int, const char*, const char*, double> periods[] = {
        {31, "20210510", "20211231", 2.0}, {32, "20220101", "20221231", 1.0}, {33, "20230101", "20230915", 3.0}};
    for (const auto& [code, from, to, rate] : periods)
        insert(*terrion, "T_JITENSHUSEICALC", {{"F_CODE", code}, {"F_JYOKYO_CODE", 10}, {"F_KBN", 2}, {"F_JITEN_KBN", 0},
                                               {"F_FROM", from}, {"F_TO", to}, {"F_HENDO", rate}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.isNull() ? std::string("NULL") : c.stored.toString().toStdString());
        // Adopted method 3 selects the appraiser's rates. The saved rate goes back to 0 because
        // four of the cases expect the same 104.39; a value left from the case before would hide a
        // save that wrote nothing.
        terrion->execute(u"UPDATE T_JYOKYO SET F_SAIYO = 3, F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_LASTROW_KBN = ?, "
                         "F_TJ01_JITENRITSU = 0 WHERE F_CODE = 10"_s,
                         {c.stored});
        auto m = load();
        const ClsTTRJyokyo& own = m->JyokyoObj(region(10));
        // Stops here if the periods differ, since the rates and formulas below assume exactly
        // these three.
        ASSERT_EQ(m->KanteishiCnt(own), 3);
        EXPECT_EQ(m->GetJitenShuseiBunsho(u"20210510"_s, own), c.text);
        EXPECT_DOUBLE_EQ(m->KanteishiTotalHendo(own), c.total);
        ASSERT_TRUE(m->SaveData(true));
        EXPECT_DOUBLE_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_JITENRITSU").toDouble(), c.rate);
        EXPECT_DOUBLE_EQ(col(*terrion, "T_JYOKYO", 10, "F_TJ01_KAKAKU").toDouble(), c.price);
    }
}

// The appraiser periods' settings of neighbourhood 10 (oldest case 2021-05-10) as stored: one
// outside 0 and 1 builds the periods as its default does and is named; a stored appraiser row of
// an interval outside them is passed over.
TEST_F(JitenCard, PeriodSettingOutsideItsSetIsItsDefaultAndNamed)
{
    // Interval 1 gives six half-year periods and the default three yearly ones. First-row kind 1
    // moves the start from the oldest case to 1 January of its year. The last-row kind changes
    // neither, so there only the note tells a bad value from a good one.
    const struct {
        const char* column;
        Variant stored;
        qint32 periods;
        const char* start;
        const char* note; // "" none
    } cases[] = {
        {"F_JITEN_KBN", 1, 6, "20210510", ""},
        {"F_JITEN_KBN", 5, 3, "20210510", "時点修正の期間が読めません（5：範囲外の値です）。１年間隔で計算しています。"},
        {"F_JITEN_KBN", "abc", 3, "20210510", "時点修正の期間が読めません（abc：数値ではありません）。１年間隔で計算しています。"},
        {"F_FIRSTROW_KBN", 1, 3, "20210101", ""},
        {"F_FIRSTROW_KBN", -1, 3, "20210510",
         "開始行変動率が読めません（-1：範囲外の値です）。開始行は最古時点からの変動率で計算しています。"},
        {"F_LASTROW_KBN", 2, 3, "20210510", "最終行変動率が読めません（2：範囲外の値です）。最終行も年間変動率で計算しています。"},
        {"F_LASTROW_KBN", "1e999", 3, "20210510", "最終行変動率が読めません（範囲外の数値です）。最終行も年間変動率で計算しています。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
        // Restores the normal settings first, so that only the column under test can cause a note.
        terrion->execute(QStringLiteral("UPDATE T_JYOKYO SET F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_LASTROW_KBN = 1"));
        terrion->execute(QStringLiteral("UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = 10").arg(QLatin1String(c.column)), {c.stored});
        auto m = load();
        const ClsTTRJyokyo& own = m->JyokyoObj(region(10));
        EXPECT_EQ(m->KanteishiCnt(own), c.periods);
        EXPECT_EQ(m->StartYYMMKanteishi(own, 1), QLatin1String(c.start));
        const QString note = QString::fromUtf8(c.note);
        // SettingNotes is static and reads the record alone. Comparing the whole list also proves
        // that no second setting was named.
        EXPECT_EQ(ClsJitenShusei::SettingNotes(own), note.isEmpty() ? QStringList() : QStringList{note});
    }
    // The last case left an unreadable last-row setting behind, so the normal ones are stored
    // again.
    terrion->execute(QStringLiteral("UPDATE T_JYOKYO SET F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_LASTROW_KBN = 1"));
    for (const Variant& interval : {Variant(0), Variant(7), Variant("abc")}) {
        SCOPED_TRACE(interval.toString().toStdString());
        // Clears the row of the round before, which used the same code and would otherwise still
        // be there.
        terrion->execute(QStringLiteral("DELETE FROM T_JITENSHUSEICALC WHERE F_KBN = 2"));
        insert(*terrion, "T_JITENSHUSEICALC", {{"F_CODE", 9}, {"F_JYOKYO_CODE", 10}, {"F_KBN", 2}, {"F_JITEN_KBN", interval},
                                               {"F_FROM", "20210510"}, {"F_TO", "20211231"}, {"F_HENDO", 3}});
        auto m = load();
        // The text is tested first because toLong would raise a type mismatch on "abc". Only the
        // row of interval 0 is taken over with its rate of 3; for the other two the period keeps
        // 0.
        EXPECT_EQ(m->KanteishiHendoRitsu(region(10), "20210510"), interval.isString() || interval.toLong() != 0 ? 0 : 3);
    }
}
