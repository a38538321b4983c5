#pragma once
// A card for the pages of the price sheets: the shipped templates in a program folder, the eras in
// the master cache, Terrion.MDB, Hikaku.MDB and an empty Hijun.MDB, with helpers for comparison
// cases in the slots of regions, subject lands with their decided differences, and a print run
// through a builder whose output pages are recorded.
#include "../regions/CaseDbFixture.h"
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

struct PriceCard : ::testing::Test {
    TempDir program, card;
    dao::DatabasePtr db, hikaku;
    PreviewRecorder preview;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        stageTemplates(program.path());
        CaseDb::loadEras(card.path());
        db = CaseDb::createCard(card.path());
        hikaku = CaseDb::createHikaku(card.path());
        CaseDb::createHijun(card.path())->close();
        setTitle({{"F_JITEN_ERA", u"令和"_s}, {"F_JITEN_YEAR", 5}, {"F_JITEN_MONTH", 9}, {"F_JITEN_DAY", 15}});
    }
    void TearDown() override
    {
        for (const dao::DatabasePtr& open : dao::Database::openDatabases())
            open->close();
        AppPaths::setProgramFolder(QString());
    }

    void setTitle(const CaseDb::Values& values)
    {
        for (const auto& [field, value] : values)
            db->execute(u"UPDATE \"T_TITLE\" SET %1 = ? WHERE \"F_CODE\" = 1"_s.arg(dao::quoteIdent(field)), {value});
    }
    void update(const char* table, qint32 code, const CaseDb::Values& values)
    {
        for (const auto& [field, value] : values)
            db->execute(u"UPDATE %1 SET %2 = ? WHERE \"F_CODE\" = ?"_s.arg(QString::fromLatin1(table), dao::quoteIdent(field)),
                        {value, code});
    }

    // A transaction (kind 3) or income (4) case "T<n>" / "S<n>" dated 令和4年1月<n>日, filled into
    // slot nn of the region (T_JYOKYO or T_RUIJI) under its symbol.
    void addJirei(const char* table, qint32 region, int kind, int nn, int n, const QString& symbol,
                  const CaseDb::Values& values = {})
    {
        const QString number = (kind == CaseDb::ToriJirei ? u"T"_s : u"S"_s) + QString::number(n);
        CaseDb::addCase(*hikaku, kind, number, 0, n, QString(),
                        CaseDb::Values{{"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 4}, {"F_JIREI_JITEN_MM", 1},
                                       {"F_JIREI_JITEN_DD", n}, {"F_JIREI_KAKAKU", 100000 + n}, {"F_JIREI_JIJYO_HOSEI", 100},
                                       {"F_JIREI_TATE_KBN", 1}}
                            + values);
        const QString slot = (kind == CaseDb::ToriJirei ? u"F_TJIREI_%1"_s : u"F_SJIREI_%1"_s).arg(nn, 2, 10, QLatin1Char('0'));
        update(table, region, {{slot + u"_NO1"_s, number}, {slot + u"_NO2"_s, n}, {slot + u"_JITEN"_s, QString()},
                               {slot + u"_FUGOU"_s, symbol}});
    }
    // The published (kind 1) or base (2) land "P<n>" / "B<n>" of 1 January 2023 in the region's slot.
    void addLand(const char* table, qint32 region, int kind, int n, const QString& symbol, const CaseDb::Values& values = {})
    {
        const QString number = (kind == CaseDb::Kouji ? u"P"_s : u"B"_s) + QString::number(n);
        CaseDb::addCase(*hikaku, kind, number, 5, n, u"20230101"_s, CaseDb::Values{{"F_KOUKI_KAKAKU", 200000 + n}} + values);
        const QString slot = kind == CaseDb::Kouji ? u"F_KOUJI"_s : u"F_KIJUN"_s;
        update(table, region, {{slot + u"_NO1"_s, number}, {slot + u"_NO2"_s, 5}, {slot + u"_NO3"_s, n},
                               {slot + u"_JITEN"_s, u"20230101"_s}, {slot + u"_FUGOU"_s, symbol}});
    }

    // A subject land of the neighbourhood; its F_CODE.
    qint32 addTaisho(qint32 jyokyo, qint32 gyo, const CaseDb::Values& values)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(*db, u"T_TAISHO"_s, last);
        addRow(*db, u"T_TAISHO"_s, CaseDb::Values{{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyo}, {"F_GYO", gyo}} + values);
        return code;
    }
    // The land's decided difference of one item of a condition.
    void addDifference(qint32 land, const QString& jyoken, const QString& komoku, double shusei)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(*db, u"T_TAISHO_HYOJUN"_s, last);
        addRow(*db, u"T_TAISHO_HYOJUN"_s,
               {{"F_CODE", code}, {"F_PARENT_CODE", land}, {"F_JYOKEN_NAME", jyoken}, {"F_KOMOKU_NAME", komoku},
                {"F_PRINT_KBN", 0}, {"F_DATA", QString()}, {"F_RANK", u"普通"_s}, {"F_SHUSEI_KAKUSA", shusei},
                {"F_CALC_KAKUSA", 0}});
    }

    std::unique_ptr<ClsTTRJyokyo> jyokyo(qint32 code) const
    {
        auto rec = std::make_unique<ClsTTRJyokyo>();
        rec->COLDATA(u"F_CODE"_s, code);
        EXPECT_TRUE(rec->ReadPrimary(*db));
        return rec;
    }

    // Runs the members on a builder holding the card database and the card folder, as the screens
    // hand them over, and ends the preview job: the pages output, as filled.
    template <typename F>
    QList<ReportPage> print(F&& members)
    {
        PageRecorder recorder;
        ClsRpt_CoRpt rpt;
        rpt.DBTerrion(db);
        rpt.DBPath(card.path());
        members(rpt);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePreview, 1);
        return recorder.pages;
    }
};
