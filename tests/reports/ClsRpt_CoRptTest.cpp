// The report builder's frame: the print titles, the page switches, and who closes the databases.
#include "../regions/CaseDbFixture.h"
#include "platform/AppPaths.h"
#include "pricing/ClsJitenShusei.h"
#include "PrintTestSupport.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/runs/PrintRun.h"
#include "TempDir.h"

#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// Tests a report builder against a throwaway card folder. The fixture stages report templates in a
// temporary program folder and creates four databases in the card folder; each test then writes
// the rows it needs, closes its own handles and points a fresh builder at the folder by path. What
// the builder did is read from outside: from its answers, from the close counters in the card's
// ini file, from the message boxes and from the PDF written. Several tests keep the builder in an
// inner block, because what they check is only settled once it is destroyed.
struct Builder : ::testing::Test {
    TempDir program, card;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        CaseDb::createCard(card.path())->close();
        CaseDb::createHikaku(card.path())->close();
        for (const char* file : {"Mst.MDB", "Hijun.MDB"}) {
            auto db = dao::Database::create(card.file(QLatin1String(file)));
            CaseDb::addVersion(*db);
            // A plain close does not count: WhoClosesTheDatabases expects 1 after its first
            // builder, although each file has already been closed once here.
            db->close();
        }
    }
    // The program folder is a process-wide setting, so it is reset before the temporary folder it
    // points to is removed with the fixture.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // The counted closes of each database of the card folder.
    QStringList closeCounts() const
    {
        QStringList counts;
        // The order fixes the positions in the expected lists: Terrion, Hikaku, Mst, Hijun.
        for (const char* file : {"Terrion.MDB", "Hikaku.MDB", "Mst.MDB", "Hijun.MDB"})
            counts << MduMain::ReadIniString(QStringLiteral("RepairCompact"), QLatin1String(file), card.file(QStringLiteral("TsSystem.ini")));
        return counts;
    }
    void setTitle(const CaseDb::Values& values)
    {
        auto db = dao::Database::open(card.file(QStringLiteral("Terrion.MDB")));
        // One UPDATE per field with no WHERE clause, so it changes whatever row the card already
        // has and never inserts one. The column name cannot be a bound parameter and is quoted
        // instead; the value is bound.
        for (const auto& [field, value] : values)
            db->execute(QStringLiteral("UPDATE \"T_TITLE\" SET %1 = ?").arg(dao::quoteIdent(field)), {value});
        db->close();
    }
};

TEST_F(Builder, PrintTitlesAnswerOnlyWhileTheirSwitchIsOn)
{
    setTitle({{"F_PRINT02_TITLE1", QStringLiteral("墓地")}, {"F_PRINT02_TITLE2", QStringLiteral("霊園")},
              {"F_PRINT03_TITLE1", QStringLiteral("バス停")}});
    const struct {
        int option02;
        int option03;
        const char* key;
        const char* answer;
    } cases[] = {
        {1, 0, "地域名", "墓地"},  {1, 0, "用途", "霊園"},   {0, 0, "用途", ""},
        {2, 0, "地域名", ""},      {0, 1, "最寄り駅名タイトル１", "バス停"}, {1, 0, "最寄り駅名タイトル１", ""},
        {1, 1, "路線名", ""},
    };
    ClsRpt_CoRpt rpt;
    rpt.DBPath(card.path());
    for (const auto& c : cases) {
        // The switches change under one living builder, so an answer remembered from an earlier
        // case would fail here: 用途 gives 霊園 in the second case and blank in the third.
        rpt.DBTerrion()->execute(QStringLiteral("UPDATE \"T_TITLE\" SET \"F_OPTION_PRINT02\" = ?, \"F_OPTION_PRINT03\" = ?"),
                                 {c.option02, c.option03});
        EXPECT_EQ(rpt.GetPrintTitle(QString::fromUtf8(c.key)), QString::fromUtf8(c.answer)) << c.key << c.option02;
    }
    // With no title row left, the answer is an empty string, not an error.
    rpt.DBTerrion()->execute(QStringLiteral("DELETE FROM \"T_TITLE\""));
    EXPECT_EQ(rpt.GetPrintTitle(QStringLiteral("地域名")), QString());
}

TEST_F(Builder, PageSwitchesOneToFourteen)
{
    ClsRpt_CoRpt rpt;
    for (int i = 1; i <= 14; ++i)
        EXPECT_FALSE(rpt.PrintEnable(i)) << i;
    rpt.PrintEnable(14, true);
    rpt.PrintEnable(1, true);
    // Switching page 1 on and off again must leave page 14 as it was.
    rpt.PrintEnable(1, false);
    EXPECT_TRUE(rpt.PrintEnable(14));
    EXPECT_FALSE(rpt.PrintEnable(1));
    // 0 and 15 are the nearest values outside the range 1 to 14.
    for (int bad : {0, 15, -1})
        EXPECT_THROW(rpt.PrintEnable(bad, true), VbError) << bad;
}

// A builder left to itself closes the four databases with counted closes; one used through a
// single-page member closes those it opened itself the same way and leaves the caller's open.
TEST_F(Builder, WhoClosesTheDatabases)
{
    {
        ClsRpt_CoRpt rpt;
        rpt.DBPath(card.path());
        ASSERT_TRUE(rpt.DBTerrion() && rpt.DBHikaku() && rpt.DBMst() && rpt.DBHijun());
    }
    EXPECT_EQ(closeCounts(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    {
        PreviewRecorder preview;
        ClsRpt_CoRpt rpt;
        rpt.DBPath(card.path());
        rpt.Print01(MduPrint::ePreview);
        EXPECT_TRUE(rpt.DBOwnedByCaller());
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePreview, 1);
    }
    // Each count goes from 1 to 2, so the single-page route closed all four files once more.
    EXPECT_EQ(closeCounts(), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    for (const dao::DatabasePtr& db : dao::Database::openDatabases())
        EXPECT_FALSE(db->isOpen() && db->name().startsWith(card.path())) << db->name().toStdString();
    auto handed = dao::Database::open(card.file(QStringLiteral("Terrion.MDB")));
    {
        PreviewRecorder preview;
        ClsRpt_CoRpt rpt;
        // Only Terrion is handed over; the builder has to open the other three from the folder.
        rpt.DBTerrion(handed);
        rpt.DBPath(card.path());
        rpt.Print01(MduPrint::ePreview);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePreview, 1);
    }
    EXPECT_TRUE(handed->isOpen());
    // Terrion stays at 2 because the caller still holds it, while the three the builder opened go
    // from 2 to 3.
    EXPECT_EQ(closeCounts(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")}));
    handed->close();
}

// The stored appraiser rates reach the time correction by their period's start, only where the
// row's interval setting is the neighbourhood's (the model's own loading also wants the period's
// end, which these rows do not match).
TEST_F(Builder, StoredAppraiserRatesOfTheNeighbourhoodsIntervalOnly)
{
    CaseDb::loadEras(program.path());
    setTitle({{"F_JITEN_ERA", QStringLiteral("令和")}, {"F_JITEN_YEAR", 5}, {"F_JITEN_MONTH", 9}, {"F_JITEN_DAY", 15}});
    {
        auto hikaku = dao::Database::open(card.file(QStringLiteral("Hikaku.MDB")));
        CaseDb::addCase(*hikaku, CaseDb::ToriJirei, QStringLiteral("T1"), 0, 3, QString(),
                        {{"F_JIREI_JITEN_ERA", QStringLiteral("令和")}, {"F_JIREI_JITEN_YY", 3}, {"F_JIREI_JITEN_MM", 5},
                         {"F_JIREI_JITEN_DD", 10}, {"F_JIREI_KAKAKU", 100000}});
        hikaku->close();
        auto terrion = dao::Database::open(card.file(QStringLiteral("Terrion.MDB")));
        // The neighbourhood refers to the case by T1 and 3, the values stored with it above. The
        // case dates from May of Reiwa 3 and the title from September of Reiwa 5, a span that must
        // give at least two periods.
        CaseDb::addNeighbourhood(*terrion, 1, 1, QStringLiteral("標準住宅地域"),
                                 {{"F_CODE", 10}, {"F_JITEN_KBN", 0}, {"F_SAIYO", 3}, {"F_TJIREI_01_NO1", QStringLiteral("T1")},
                                  {"F_TJIREI_01_NO2", 3}, {"F_TJIREI_01_JITEN", QString()}});
        terrion->close();
    }
    ClsTTRJyokyo n;
    n.COLDATA(QStringLiteral("F_CODE"), 10);
    QStringList starts;
    {
        // The period starts are taken from a model, not written out, so the rows below carry
        // exactly the keys the lookup uses.
        ClsJitenShusei model;
        model.DBPath(card.path());
        model.LoadData();
        ASSERT_GE(model.KanteishiCnt(n), 2);
        starts = {model.StartYYMMKanteishi(n, 1), model.StartYYMMKanteishi(n, 2)};
    }
    {
        auto terrion = dao::Database::open(card.file(QStringLiteral("Terrion.MDB")));
        const struct {
            int code;
            int jitenKbn;
            const QString& from;
            // Row 1 has interval setting 0, like neighbourhood 10, so its 2.5 is found. Row 2 has
            // setting 1, so its 4.0 is passed over and the second period answers 0.
            double rate;
        } rows[] = {{1, 0, starts[0], 2.5}, {2, 1, starts[1], 4.0}};
        for (const auto& r : rows)
            addRow(*terrion, QStringLiteral("T_JITENSHUSEICALC"),
                   {{"F_CODE", r.code}, {"F_JYOKYO_CODE", 10}, {"F_KBN", 2}, {"F_JITEN_KBN", r.jitenKbn},
                    {"F_FROM", r.from}, {"F_TO", QStringLiteral("99999999")}, {"F_HENDO", r.rate}});
        terrion->close();
    }
    ClsRpt_CoRpt rpt;
    rpt.DBPath(card.path());
    rpt.CreateJitenShuseiObj(card.path());
    EXPECT_EQ(rpt.JitenShusei().KanteishiHendoRitsu(n, starts[0]), 2.5);
    EXPECT_EQ(rpt.JitenShusei().KanteishiHendoRitsu(n, starts[1]), 0);
}

// A failure while building shows the print-error box and drops the job: the next job starts afresh.
TEST_F(Builder, AFailedRunDropsItsJob)
{
    const QString partial = card.file(QStringLiteral("partial.pdf"));
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    EXPECT_FALSE(PrintRun(MduPrint::ePdf, [&](ClsRpt_CoRpt& rpt) {
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, partial);
        rpt.DBPath(card.path());
        rpt.Print01(MduPrint::ePdf);
        // Thrown after a page has been printed, so there is a started job with content to drop.
        throw VbError(VbError::TypeMismatch);
    }));
    ASSERT_EQ(messages.shown().size(), 1);
    // The box names the report page that was printed before the failure.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。\r\n\r\nRpt_01-00_Hyoshi\r\n")))
        << messages.shown()[0].text.toStdString();
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(QFile::exists(partial));

    const QString next = card.file(QStringLiteral("next.pdf"));
    messages.answer(MessageAnswer::No);
    EXPECT_TRUE(PrintRun(MduPrint::ePdf, [&](ClsRpt_CoRpt& rpt) {
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, next);
        rpt.DBPath(card.path());
        rpt.Print01(MduPrint::ePdf);
    }));
    // One page only: a page left over from the failed run would make it two.
    EXPECT_EQ(pdfPages(next).size(), 1);
}

} // namespace
