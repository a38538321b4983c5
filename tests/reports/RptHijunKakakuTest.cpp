// The comparison-price sheet: where the cases of a neighbourhood and of its similar regions stand
// on the pages, what each column prints, and what only the last page carries.
#include "PriceCard.h"
#include "records/RecordAccess.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRTitle.h"
#include "RecordingPage.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/RptHijunKakaku.h"
#include "ScriptedMessages.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

struct HijunKakakuSheet : PriceCard {
    int next = 0; // case numbers stay unique over the card

    // One filled slot: "N" the neighbourhood, "R1" and "R2" its similar regions.
    struct Slot {
        const char* region;
        int kind;
        int nn;
        const char* symbol;
    };
    qint32 neighbourhood(qint32 fugou, std::initializer_list<Slot> filled, const CaseDb::Values& values = {})
    {
        const qint32 n = CaseDb::addNeighbourhood(*db, fugou, 1, u"標準住宅地域"_s, CaseDb::Values{{"F_HYOJUN_FUGOU", 7}} + values);
        const qint32 r1 = CaseDb::addSimilar(*db, n, u"A%1"_s.arg(fugou), 1);
        const qint32 r2 = CaseDb::addSimilar(*db, n, u"B%1"_s.arg(fugou), 2);
        for (const Slot& s : filled) {
            const QString region = QString::fromLatin1(s.region);
            const char* table = region == u"N"_s ? "T_JYOKYO" : "T_RUIJI";
            const qint32 code = region == u"N"_s ? n : region == u"R1"_s ? r1 : r2;
            const QString symbol = QString::fromUtf8(s.symbol);
            if (s.kind == CaseDb::ToriJirei || s.kind == CaseDb::Shueki)
                addJirei(table, code, s.kind, s.nn, ++next, symbol);
            else
                addLand(table, code, s.kind, ++next, symbol);
        }
        return n;
    }
    // The sheet of the neighbourhood as the comparison-price screen prints it.
    QList<ReportPage> printSheet(qint32 code)
    {
        return print([&](ClsRpt_CoRpt& rpt) {
            rpt.CreateJitenShuseiObj(card.path());
            rpt.Print03(*jyokyo(code), MduPrint::ePreview);
        });
    }
    // The case symbols of a page's nine columns, "" for an empty one.
    static QStringList columns(const ReportPage& page)
    {
        QStringList symbols;
        for (int k = 1; k <= 9; ++k)
            symbols << page.text(u"F_NUMBER_%1"_s.arg(k));
        return symbols;
    }
};

enum { T = CaseDb::ToriJirei, S = CaseDb::Shueki, P = CaseDb::Kouji, B = CaseDb::Kijun };

TEST_F(HijunKakakuSheet, ColumnsByKindSimilarRegionsFirstAndAGapAtEachChange)
{
    const struct {
        const char* name;
        std::initializer_list<Slot> filled;
        QList<QStringList> pages;
    } cases[] = {
        {"kinds in pass order, a gap between published and base too",
         {{"R1", T, 1, "1"}, {"R1", P, 0, "P"}, {"R2", S, 1, "S"}, {"N", T, 1, "2"}, {"N", T, 2, "3"}, {"N", B, 0, "B"}},
         {{u"取-1"_s, u"取-2"_s, u"取-3"_s, u""_s, u"公-P"_s, u""_s, u"基-B"_s, u""_s, u"収-S"_s}}},
        {"the tenth case starts page 2 at column 1",
         {{"R1", T, 1, "1"}, {"R1", T, 2, "2"}, {"R1", T, 3, "3"}, {"R1", T, 4, "4"}, {"R1", T, 5, "5"},
          {"R2", T, 1, "6"}, {"R2", T, 2, "7"}, {"R2", T, 3, "8"}, {"R2", T, 4, "9"}, {"R2", T, 5, "10"}},
         {{u"取-1"_s, u"取-2"_s, u"取-3"_s, u"取-4"_s, u"取-5"_s, u"取-6"_s, u"取-7"_s, u"取-8"_s, u"取-9"_s},
          {u"取-10"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}}},
        {"a change of kind on column 10 takes no gap at the top of the next page",
         {{"R1", T, 1, "1"}, {"R1", T, 2, "2"}, {"R1", T, 3, "3"}, {"R1", T, 4, "4"}, {"R1", T, 5, "5"},
          {"N", T, 1, "6"}, {"N", T, 2, "7"}, {"N", T, 3, "8"}, {"N", T, 4, "9"}, {"N", P, 0, "P"}},
         {{u"取-1"_s, u"取-2"_s, u"取-3"_s, u"取-4"_s, u"取-5"_s, u"取-6"_s, u"取-7"_s, u"取-8"_s, u"取-9"_s},
          {u"公-P"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}}},
        {"a neighbourhood without cases prints one page", {}, {QStringList(9, QString())}},
    };
    qint32 fugou = 0;
    for (const auto& c : cases) {
        const QList<ReportPage> pages = printSheet(neighbourhood(++fugou, c.filled));
        ASSERT_EQ(pages.size(), c.pages.size()) << c.name;
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_EQ(columns(pages[p]), c.pages[p]) << c.name << ", page " << p + 1;
    }
}

// Sixteen cases: the formula lines of the first fifteen, numbered over the neighbourhood, and the
// adopted price stand on the last page only; every page repeats the price date.
TEST_F(HijunKakakuSheet, FormulaLinesAndTheAdoptedPriceOnTheLastPageOnly)
{
    const qint32 code = neighbourhood(1,
                                      {{"R1", T, 1, "1"}, {"R1", T, 2, "2"}, {"R1", T, 3, "3"}, {"R1", T, 4, "4"},
                                       {"R1", T, 5, "5"}, {"R2", T, 1, "6"}, {"R2", T, 2, "7"}, {"R2", T, 3, "8"},
                                       {"R2", T, 4, "9"}, {"R2", T, 5, "10"}, {"N", T, 1, "11"}, {"N", T, 2, "12"},
                                       {"N", T, 3, "13"}, {"N", T, 4, "14"}, {"N", T, 5, "15"}, {"N", P, 0, "P"}},
                                      {{"F_HIJUN_KAKAKU", 123456}, {"F_HIJUN_RIYU", u"取引事例比較法による"_s}});
    const QList<ReportPage> pages = printSheet(code);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(columns(pages[1]), (QStringList{u"取-10"_s, u"取-11"_s, u"取-12"_s, u"取-13"_s, u"取-14"_s, u"取-15"_s,
                                              u""_s, u"公-P"_s, u""_s}));
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(pages[0].text(u"F_CALC_%1"_s.arg(n)), QString()) << n;
        EXPECT_TRUE(pages[1].text(u"F_CALC_%1"_s.arg(n)).startsWith(u"取-%1 "_s.arg(n))) << n;
    }
    EXPECT_EQ(pages[0].text(u"F_HIJUN_KAKAKU"_s), QString());
    EXPECT_EQ(pages[0].text(u"F_HIJUN_RIYU"_s), QString());
    EXPECT_EQ(pages[1].text(u"F_HIJUN_KAKAKU"_s), u"123,456"_s);
    EXPECT_EQ(pages[1].text(u"F_HIJUN_RIYU"_s), u"取引事例比較法による"_s);
    for (const ReportPage& page : pages) {
        EXPECT_EQ(page.text(u"F_JITEN_ERA"_s), u"令和"_s);
        EXPECT_EQ(page.text(u"F_JITEN_YEAR"_s), u"5"_s);
    }
}

// What a column prints for each kind of case, for a similar region's case and one of the
// neighbourhood itself; a correction that does not apply shows the screen's "－" in place of its
// fraction, and dates have no leading zeros. The rates of the similar region and of the
// neighbourhood are the ones the time correction recomputes in memory, not the stale ones stored,
// which stay stored; the neighbourhood's linked price is made from its case as it is now and that
// rate (100,006 × 103.36 / 98.5), not the stale 98,765 stored, and its formula line ends in the
// rate its formula gives.
TEST_F(HijunKakakuSheet, ColumnFieldsOfEachKind)
{
    // Periods from 2022: the published prices of the neighbourhood give 2.00 % for 2023.
    const qint32 code = CaseDb::addNeighbourhood(*db, 1, 1, u"標準住宅地域"_s,
                                                 {{"F_HYOJUN_FUGOU", 7}, {"F_SAIYO", 1}, {"F_HIJUN_KAKAKU", 98000}});
    const qint32 r1 = CaseDb::addSimilar(*db, code, u"A"_s, 1, {{"F_CHIIKI_SHUSEI_KAKUSA", -2.5}});
    addJirei("T_RUIJI", r1, T, 1, 5, u"1"_s,
             {{"F_JIREI_KAKAKU", 123456}, {"F_JIREI_JIJYO_HOSEI", 98.5}, {"F_JIREI_TATE_KBN", 0}, {"F_JIREI_TATE_HOSEI", 95}});
    update("T_RUIJI", r1, {{"F_TJ01_JITENRITSU", 77}, {"F_TJ01_SHUSEI_KAKUSA", 3}});
    addJirei("T_JYOKYO", code, T, 1, 6, u"2"_s);
    update("T_JYOKYO", code, {{"F_TJ01_JITENRITSU", 102.35}, {"F_TJ01_KAKAKU", 98765}, {"F_TJ01_SHUSEI_KAKUSA", -1.5}});
    addLand("T_JYOKYO", code, P, 1, u"P"_s, {{"F_KOUKI_RUIKEI", u"建付地"_s}});
    addLand("T_JYOKYO", code, B, 2, u"B"_s, {{"F_KOUKI_RUIKEI", u"更地"_s}});
    for (const auto& [from, price] : {std::pair{"20220101", 100000}, std::pair{"20230101", 102000}})
        addRow(*db, u"T_JITENSHUSEICALC"_s,
               {{"F_CODE", price}, {"F_JYOKYO_CODE", code}, {"F_KBN", 0}, {"F_FROM", QString::fromLatin1(from)}, {"F_HENDO", price}});

    const QList<ReportPage> pages = printSheet(code);
    ASSERT_EQ(pages.size(), 1);
    const ReportPage& page = pages[0];
    // The rate the time correction gives with the neighbourhood's published prices loaded.
    ClsJitenShusei model;
    model.DBPath(card.path());
    model.LoadData();
    model.KoujiKakaku(*jyokyo(code), u"20220101"_s, 100000);
    model.KoujiKakaku(*jyokyo(code), u"20230101"_s, 102000);
    model.SaveData(false);
    const double recomputed = RecordAccess::Value(model.RuijiObj(*jyokyo(code), 1), u"F_TJ01_JITENRITSU"_s).toDouble();
    ASSERT_NE(recomputed, 77);
    const double ownRate = RecordAccess::Value(model.JyokyoObj(*jyokyo(code)), u"F_TJ01_JITENRITSU"_s).toDouble();
    ASSERT_EQ(QString::number(ownRate, 'f', 2), u"103.36"_s);

    const struct {
        const char* field;
        QString text;
    } expected[] = {
        {"F_HYOJUN_FUGOU_1", u"標-7"_s},      {"F_NUMBER_1", u"取-1"_s},          {"F_JITEN_1", u"令和 4年 1月 5日"_s},
        {"F_KAKAKU_1", u"123,456"_s},         {"F_JIJYO_BUNSHI_1", u"100"_s},     {"F_JIJYO_BUNBO_1", u"98.50"_s},
        {"F_JITEN_BUNSHI_1", QString::number(recomputed, 'f', 2)},                {"F_JITEN_BUNBO_1", u"100"_s},
        {"F_TATE_BUNBO_1", u"95.00"_s},       {"F_HYOJUN_BUNBO_1", u"103.00"_s}, {"F_CHIIKI_BUNSHI_1", u"97.50"_s},
        {"F_CHIIKI_BUNBO_1", u"100"_s},       {"F_NUMBER_2", u"取-2"_s},          {"F_JITEN_BUNSHI_2", u"103.36"_s},
        {"F_TATE_BUNSHI_2", u"－"_s},         {"F_TATE_BUNBO_2", u""_s},          {"F_HYOJUN_BUNBO_2", u"98.50"_s},
        {"F_CHIIKI_BUNSHI_2", u"－"_s},       {"F_CHIIKI_BUNBO_2", u""_s},
        {"F_SANTEI_KAKAKU_2", u"104,940"_s},  {"F_NUMBER_3", u""_s},              {"F_NUMBER_4", u"公-P"_s},
        {"F_JITEN_4", u"令和 5年 1月 1日"_s}, {"F_KAKAKU_4", u"200,001"_s},       {"F_JIJYO_BUNSHI_4", u"－"_s},
        {"F_JIJYO_BUNBO_4", u""_s},           {"F_TATE_BUNSHI_4", u"100"_s},
        {"F_TATE_BUNBO_4", u"100.00"_s},      {"F_NUMBER_5", u""_s},              {"F_NUMBER_6", u"基-B"_s},
        {"F_TATE_BUNSHI_6", u"－"_s},         {"F_TATE_BUNBO_6", u""_s},          {"F_HIJUN_KAKAKU", u"98,000"_s},
    };
    for (const auto& e : expected)
        EXPECT_EQ(page.text(QString::fromLatin1(e.field)), e.text) << e.field;
    EXPECT_TRUE(page.text(u"F_CALC_2"_s).startsWith(u"取-2 "_s));
    EXPECT_TRUE(page.text(u"F_CALC_2"_s).endsWith(u" = 1.0336"_s)) << page.text(u"F_CALC_2"_s).toStdString();
    EXPECT_EQ(page.text(u"F_CALC_5"_s), QString());
    EXPECT_EQ(CaseDb::column(*db, u"T_RUIJI"_s, r1, u"F_TJ01_JITENRITSU"_s), u"77"_s);
    EXPECT_EQ(CaseDb::column(*db, u"T_JYOKYO"_s, code, u"F_TJ01_JITENRITSU"_s), u"102.35"_s);
}

// A case without a time correction: the column prints the 100 its price applies, so that the
// printed factors multiply to the printed price.
// An income or transaction case that holds no date prints its column without one, not "0年 0月 0日".
TEST_F(HijunKakakuSheet, ACaseWithoutADatePrintsNoDate)
{
    const struct {
        const char* label;
        int kind;
        Variant era, zero;
    } cases[] = {
        {"an income case of zeros", S, Variant(QString()), Variant(0)},
        {"an income case of Nulls", S, Variant::null(), Variant::null()},
        {"a transaction case of zeros", T, Variant(QString()), Variant(0)},
    };
    qint32 fugou = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const qint32 code = neighbourhood(++fugou, {});
        addJirei("T_JYOKYO", code, c.kind, 1, ++next, u"X"_s,
                 {{"F_JIREI_JITEN_ERA", c.era}, {"F_JIREI_JITEN_YY", c.zero}, {"F_JIREI_JITEN_MM", c.zero}, {"F_JIREI_JITEN_DD", c.zero}});
        const QList<ReportPage> pages = printSheet(code);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].text(u"F_NUMBER_1"_s), c.kind == S ? u"収-X"_s : u"取-X"_s);
        EXPECT_EQ(pages[0].text(u"F_JITEN_1"_s), QString());
    }
}

TEST_F(HijunKakakuSheet, NoTimeCorrectionPrintsTheHundredThePriceApplies)
{
    const qint32 code = CaseDb::addNeighbourhood(*db, 1, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}});
    const qint32 r1 = CaseDb::addSimilar(*db, code, u"A"_s, 1, {{"F_CHIIKI_SHUSEI_KAKUSA", 2}});
    addJirei("T_RUIJI", r1, T, 1, 1, u"1"_s,
             {{"F_JIREI_KAKAKU", 120000}, {"F_JIREI_JIJYO_HOSEI", 96}, {"F_JIREI_TATE_KBN", 1}});
    update("T_RUIJI", r1, {{"F_TJ01_SHUSEI_KAKUSA", 4}});
    const QList<ReportPage> pages = printSheet(code);
    ASSERT_EQ(pages.size(), 1);
    const ReportPage& page = pages[0];
    const auto number = [&](const char* field) { return page.text(QString::fromLatin1(field)).remove(u',').toDouble(); };
    EXPECT_EQ(page.text(u"F_JITEN_BUNSHI_1"_s), u"100.00"_s);
    EXPECT_TRUE(page.text(u"F_CALC_1"_s).endsWith(u" = 1.0000"_s)) << page.text(u"F_CALC_1"_s).toStdString();
    const double product = number("F_KAKAKU_1") * number("F_JIJYO_BUNSHI_1") / number("F_JIJYO_BUNBO_1")
                           * number("F_JITEN_BUNSHI_1") / number("F_JITEN_BUNBO_1") * number("F_HYOJUN_BUNSHI_1")
                           / number("F_HYOJUN_BUNBO_1") * number("F_CHIIKI_BUNSHI_1") / number("F_CHIIKI_BUNBO_1");
    EXPECT_EQ(qint64(product), qint64(number("F_SANTEI_KAKAKU_1")));
    EXPECT_GT(number("F_SANTEI_KAKAKU_1"), 0);
}

// The sheet goes through the context's pages like every page: recorded, it opens and outputs
// each page there, starts no print job, and writes what the job prints.
TEST_F(HijunKakakuSheet, PagesGoThroughTheContext)
{
    const qint32 code = neighbourhood(1,
                                      {{"R1", T, 1, "1"}, {"R1", T, 2, "2"}, {"R1", T, 3, "3"}, {"R1", T, 4, "4"},
                                       {"R1", T, 5, "5"}, {"R2", T, 1, "6"}, {"R2", T, 2, "7"}, {"R2", T, 3, "8"},
                                       {"N", T, 1, "9"}, {"N", P, 0, "P"}},
                                      {{"F_HIJUN_KAKAKU", 123456}, {"F_HIJUN_RIYU", u"理由"_s}});
    const QList<ReportPage> printed = printSheet(code);
    ASSERT_EQ(printed.size(), 2);

    PageContext ctx;
    ctx.SetFolder(card.path()); // where the factor sets read the card's comparison tables
    ctx.Database(PageContext::Card) = db;
    ctx.Database(PageContext::Cases) = hikaku;
    ctx.KeepCallersDatabases();
    ctx.LoadJitenShusei(card.path());
    ClsTTRTitle title;
    ASSERT_TRUE(ctx.ReadTitle(title));
    RecordingPages pages(RptHijunKakaku::Contract());
    ctx.SetPages(&pages);
    RptHijunKakaku::Print(ctx, *jyokyo(code), title, MduPrint::ePreview);
    EXPECT_EQ(ctx.Run().PageCount(), 0) << "the run's job has no page: they were recorded";
    ASSERT_EQ(pages.names, QStringList(2, QLatin1String(RptHijunKakaku::kTemplate)));
    EXPECT_EQ(pages.outputs, 2);
    for (int p = 0; p < 2; ++p)
        for (const QString& field : RptHijunKakaku::Contract().fields)
            EXPECT_EQ(pages.pages[size_t(p)]->text(field), printed[p].text(field)) << p + 1 << " " << field.toStdString();
}

// A falling price gives a negative term: the formula line reads "(1-0.0200…)", never "+-". A
// comparison price nobody decided prints blank, not "0 円／㎡".
TEST_F(HijunKakakuSheet, FormulaLinesReadTheSignOfEachTermAndNoPriceIsBlank)
{
    const struct {
        int price2023;
        const char* term;
    } cases[] = {{102000, "(1+0.0200"}, {98000, "(1-0.0200"}};
    qint32 fugou = 0;
    for (const auto& c : cases) {
        const qint32 code = CaseDb::addNeighbourhood(*db, ++fugou, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}, {"F_SAIYO", 1}});
        addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
        for (const auto& [from, price] : {std::pair{"20220101", 100000}, std::pair{"20230101", c.price2023}})
            addRow(*db, u"T_JITENSHUSEICALC"_s, {{"F_CODE", fugou * 10 + price % 7}, {"F_JYOKYO_CODE", code}, {"F_KBN", 0},
                                                 {"F_FROM", QString::fromLatin1(from)}, {"F_HENDO", price}});
        const QList<ReportPage> pages = printSheet(code);
        ASSERT_EQ(pages.size(), 1);
        const QString line = pages[0].text(u"F_CALC_1"_s);
        EXPECT_TRUE(line.contains(QString::fromLatin1(c.term))) << line.toStdString();
        EXPECT_FALSE(line.contains(u"+-"_s)) << line.toStdString();
        EXPECT_EQ(pages[0].text(u"F_HIJUN_KAKAKU"_s), QString());
    }
}

// What the sheet cannot print as it is, in the user's words on the page itself: a case whose day
// was left 0 keeps the rate of 0 months, marked with every price resting on it; a price past the
// range prints blank, named at the foot; a slot or case date that is no date stops nothing and is
// named where it blanks the date or leaves the case out.
TEST_F(HijunKakakuSheet, WhatCannotPrintAsItIsIsMarkedAndNamedOnThePage)
{
    const QString dateNote = u"※：取引時点が不完全なため、時点修正は0か月として計算しています"_s;
    // a published (P) or base (B) land in slot and case dated `date`
    const auto landDated = [&](int kind, const QString& date) {
        return [&, kind, date](qint32 code) {
            const bool published = kind == P;
            addLand("T_JYOKYO", code, kind, ++next, published ? u"P"_s : u"B"_s);
            update("T_JYOKYO", code, {{published ? "F_KOUJI_JITEN" : "F_KIJUN_JITEN", date}});
            hikaku->execute(u"UPDATE %1 SET F_JITEN = ?"_s.arg(published ? u"T_KOUJI"_s : u"T_KIJUN"_s), {date});
        };
    };
    const struct {
        const char* label;
        std::function<void(qint32 code)> fill;
        QList<std::pair<const char*, const char*>> starts; // field and how its text begins ("" blank)
        QStringList notes;                                  // in the page's foot
        bool leftOut;
    } cases[] = {
        {"a whole day", [&](qint32 code) { addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s); },
         {{"F_JITEN_BUNSHI_1", "100.00"}, {"F_SANTEI_KAKAKU_1", "1"}}, {}, false},
        {"a day left 0",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s, {{"F_JIREI_JITEN_YY", 7}, {"F_JIREI_JITEN_MM", 10}, {"F_JIREI_JITEN_DD", 0}});
         },
         {{"F_JITEN_BUNSHI_1", "※100.00"}, {"F_SANTEI_KAKAKU_1", "※1"}, {"F_HIJUN_KAKAKU", "※57,000"}, {"F_JITEN_1", ""}},
         {dateNote, u"（日付になりません）"_s}, false},
        {"29 February of a common year",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s, {{"F_JIREI_JITEN_YY", 7}, {"F_JIREI_JITEN_MM", 2}, {"F_JIREI_JITEN_DD", 29}});
         },
         {{"F_JITEN_BUNSHI_1", "※100.00"}, {"F_SANTEI_KAKAKU_1", "※1"}, {"F_JITEN_1", ""}},
         {dateNote, u"空欄：取引時点・価格時点（1列目・取-1）（日付になりません）"_s}, false},
        {"a case with no date",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s,
                      {{"F_JIREI_JITEN_ERA", QString()}, {"F_JIREI_JITEN_YY", 0}, {"F_JIREI_JITEN_MM", 0}, {"F_JIREI_JITEN_DD", 0}});
         },
         {{"F_JITEN_BUNSHI_1", "※100.00"}, {"F_SANTEI_KAKAKU_1", "※1"}, {"F_HIJUN_KAKAKU", "※57,000"}, {"F_JITEN_1", ""}},
         {u"※：取引時点がないため、時点修正は0か月として計算しています"_s}, false},
        {"a case dated after the price date",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s, {{"F_JIREI_JITEN_YY", 6}, {"F_JIREI_JITEN_MM", 1}, {"F_JIREI_JITEN_DD", 5}});
         },
         {{"F_JITEN_BUNSHI_1", "※"}, {"F_SANTEI_KAKAKU_1", "※"}, {"F_JITEN_1", "令和 6年 1月 5日"}},
         {u"※：取引時点が価格時点より後のため、時点修正は0か月として計算しています"_s}, false},
        {"a price past the range",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
             hikaku->execute(u"UPDATE T_TORIJIREI SET F_JIREI_KAKAKU = 1e300 WHERE F_NUMBER3 = ?"_s, {next});
         },
         {{"F_KAKAKU_1", ""}, {"F_SANTEI_KAKAKU_1", ""}}, {u"（範囲外の数値です）"_s}, false},
        {"a land's date of another form", landDated(P, u"2023/1/1"_s), {{"F_NUMBER_1", "公-P"}, {"F_JITEN_1", ""}, {"F_JITEN_BUNSHI_1", "※"}},
         {u"（日付になりません）"_s, u"※：公示地の価格時点が不完全なため、時点修正は0か月として計算しています"_s}, false},
        // a land's date is its own price date
        {"an undated published land", landDated(P, QString()), {{"F_NUMBER_1", "公-P"}, {"F_JITEN_1", ""}, {"F_JITEN_BUNSHI_1", "※"}},
         {u"※：公示地の価格時点がないため、時点修正は0か月として計算しています"_s}, false},
        {"a published land dated after the price date", landDated(P, u"20240101"_s),
         {{"F_NUMBER_1", "公-P"}, {"F_JITEN_1", "令和 6年 1月 1日"}, {"F_JITEN_BUNSHI_1", "※"}},
         {u"※：公示地の価格時点が本件の価格時点より後のため、時点修正は0か月として計算しています"_s}, false},
        {"an undated base land", landDated(B, QString()), {{"F_NUMBER_1", "基-B"}, {"F_JITEN_1", ""}, {"F_JITEN_BUNSHI_1", "※"}},
         {u"※：基準地の価格時点がないため、時点修正は0か月として計算しています"_s}, false},
        {"a base land dated after the price date", landDated(B, u"20240701"_s),
         {{"F_NUMBER_1", "基-B"}, {"F_JITEN_1", "令和 6年 7月 1日"}, {"F_JITEN_BUNSHI_1", "※"}},
         {u"※：基準地の価格時点が本件の価格時点より後のため、時点修正は0か月として計算しています"_s}, false},
        {"a slot's date that is no date",
         [&](qint32 code) {
             addLand("T_JYOKYO", code, P, ++next, u"P"_s);
             update("T_JYOKYO", code, {{"F_KOUJI_JITEN", u"abcdef"_s}});
         },
         {{"F_NUMBER_1", ""}}, {u"の時点が読めないため印刷していません。"_s}, true},
        // a part of the number a slot names that is no whole number: the slot names no case
        {"a slot's case number kept as the text NaN",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
             update("T_JYOKYO", code, {{"F_TJIREI_01_NO2", u"NaN"_s}});
         },
         {{"F_NUMBER_1", ""}}, {u"事例（T"_s, u"－？）の番号3（"_s, u"）が読めないため印刷していません。"_s}, true},
        {"a slot's case number that is infinite",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
             update("T_JYOKYO", code, {{"F_TJIREI_01_NO2", std::numeric_limits<double>::infinity()}});
         },
         {{"F_NUMBER_1", ""}}, {u"事例（T"_s, u"－？）の番号3（"_s, u"）が読めないため印刷していません。"_s}, true},
        {"a slot's case number with a fraction",
         [&](qint32 code) {
             addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
             update("T_JYOKYO", code, {{"F_TJIREI_01_NO2", next + 0.5}});
         },
         {{"F_NUMBER_1", ""}}, {u"事例（T"_s, u"－？）の番号3（"_s, u"）が読めないため印刷していません。"_s}, true},
        {"a land slot's case number past the range",
         [&](qint32 code) {
             addLand("T_JYOKYO", code, P, ++next, u"P"_s);
             update("T_JYOKYO", code, {{"F_KOUJI_NO3", 1e300}});
         },
         {{"F_NUMBER_1", ""}}, {u"事例（P"_s, u"－5－？）の番号3（範囲外の数値です）が読めないため印刷していません。"_s}, true},
    };
    qint32 fugou = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        hikaku->execute(u"DELETE FROM T_KOUJI"_s);
        hikaku->execute(u"DELETE FROM T_KIJUN"_s);
        const qint32 code = CaseDb::addNeighbourhood(*db, ++fugou, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}, {"F_HIJUN_KAKAKU", 57000}});
        c.fill(code);
        // the run's one box, where the page has a value to name; a mark alone is told on the page
        const bool marked = std::any_of(c.notes.cbegin(), c.notes.cend(), [](const QString& note) { return note.startsWith(u"※"_s); });
        ScriptedMessages boxes;
        if (std::any_of(c.notes.cbegin(), c.notes.cend(), [](const QString& note) { return !note.startsWith(u"※"_s); }))
            boxes.answer(MessageAnswer::Ok);
        const QList<ReportPage> pages = printSheet(code);
        ASSERT_EQ(pages.size(), 1);
        const QString notes = pages[0].text(u"F_CHUKI"_s);
        for (const auto& [field, start] : c.starts) {
            const QString text = pages[0].text(QString::fromLatin1(field));
            if (*start)
                EXPECT_TRUE(text.startsWith(QString::fromUtf8(start))) << field << " " << text.toStdString();
            else
                EXPECT_EQ(text, QString()) << field;
        }
        for (const QString& note : c.notes)
            EXPECT_TRUE(notes.contains(note)) << note.toStdString() << "\n" << notes.toStdString();
        EXPECT_EQ(notes.contains(u"※"_s), marked) << notes.toStdString();
        EXPECT_FALSE(notes.contains(u"空欄：計算できません"_s)) << "a blank names its value";
        EXPECT_FALSE(notes.contains(u"inf"_s, Qt::CaseInsensitive) || notes.contains(u"nan"_s, Qt::CaseInsensitive)) << notes.toStdString();
        // the run's one box says the same
        const QString told = boxes.shown().isEmpty() ? QString() : boxes.shown().first().text;
        EXPECT_EQ(told.contains(u"印刷していません"_s), c.leftOut) << told.toStdString();
    }
}

// A case dated in a month whose day was left 0 counts 0 months in its first period: the formula
// line prints the periods' terms with 0 months, for a transaction as for a published land.
TEST_F(HijunKakakuSheet, ADayLeftZeroPrintsTheFormulaWithZeroMonths)
{
    const qint32 code = CaseDb::addNeighbourhood(*db, 1, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}, {"F_SAIYO", 1}});
    addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s, {{"F_JIREI_JITEN_YY", 4}, {"F_JIREI_JITEN_MM", 6}, {"F_JIREI_JITEN_DD", 0}});
    addJirei("T_JYOKYO", code, T, 2, ++next, u"2"_s); // a whole day, that the periods start from
    addLand("T_JYOKYO", code, P, ++next, u"P"_s);
    update("T_JYOKYO", code, {{"F_KOUJI_JITEN", u"20220600"_s}});
    hikaku->execute(u"UPDATE T_KOUJI SET F_JITEN = '20220600'"_s);
    for (const auto& [from, price] : {std::pair{"20220101", 100000}, std::pair{"20230101", 102000}})
        addRow(*db, u"T_JITENSHUSEICALC"_s, {{"F_CODE", price % 7 + 1}, {"F_JYOKYO_CODE", code}, {"F_KBN", 0},
                                             {"F_FROM", QString::fromLatin1(from)}, {"F_HENDO", price}});
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok); // the dates blank on the page
    const QList<ReportPage> pages = printSheet(code);
    ASSERT_EQ(pages.size(), 1);
    const QString transaction = pages[0].text(u"F_CALC_1"_s), land = pages[0].text(u"F_CALC_3"_s);
    ASSERT_TRUE(transaction.startsWith(u"取-1 "_s)) << transaction.toStdString();
    ASSERT_TRUE(land.startsWith(u"公-P "_s)) << land.toStdString();
    EXPECT_TRUE(transaction.contains(u"X0/12)"_s)) << transaction.toStdString();
    EXPECT_TRUE(transaction.endsWith(u" = ※1.0000"_s)) << transaction.toStdString();
    EXPECT_EQ(transaction.mid(4), land.mid(4));
}

// The periods and their rate rest on the region's time-correction settings: an adopted method
// read as its default is named at the page's foot, as page 7 names it.
TEST_F(HijunKakakuSheet, AnAdoptedMethodOutsideItsSetIsNamedAtTheFoot)
{
    const struct {
        const char* stored;
        const char16_t* named; // "" for none
    } cases[] = {{"1", u""}, {"99", u"99：範囲外の値です"}, {"'abc'", u"abc：数値ではありません"}, {"NULL", u"値がありません"}};
    qint32 fugou = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const qint32 code = CaseDb::addNeighbourhood(*db, ++fugou, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}});
        addJirei("T_JYOKYO", code, T, 1, ++next, u"1"_s);
        db->execute(u"UPDATE T_JYOKYO SET F_SAIYO = %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.stored)), {code});
        const QList<ReportPage> pages = printSheet(code);
        ASSERT_EQ(pages.size(), 1);
        const QString notes = pages[0].text(u"F_CHUKI"_s);
        EXPECT_EQ(notes.contains(u"採用する変動率が読めません"_s), *c.named != 0) << notes.toStdString();
        if (*c.named) {
            EXPECT_TRUE(notes.contains(u"採用する変動率が読めません（%1）。採用なしで計算しています。"_s.arg(QString::fromUtf16(c.named))))
                << notes.toStdString();
        }
    }
}

// A text in any slot's case number, of a neighbourhood or a similar region, transaction or
// income: the sheet prints, with the time correction computed for the other cases, and the slot
// names no case, told at the foot.
TEST_F(HijunKakakuSheet, ATextInAnySlotsCaseNumberNamesNoCase)
{
    const char* texts[] = {"abc", "NaN", "inf"};
    qint32 fugou = 100;
    for (const char* table : {"T_JYOKYO", "T_RUIJI"}) {
        for (const int kind : {T, S}) {
            for (int nn = 1; nn <= 5; ++nn) {
                const char* text = texts[nn % 3];
                SCOPED_TRACE(std::string(table) + (kind == T ? " T" : " S") + std::to_string(nn) + " " + text);
                const qint32 code = CaseDb::addNeighbourhood(*db, ++fugou, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 7}});
                const qint32 region = QLatin1String(table) == "T_JYOKYO"_L1 ? code : CaseDb::addSimilar(*db, code, u"A%1"_s.arg(fugou), 1);
                // another slot, read as stored; the slot itself names the same first part
                addJirei(table, region, kind, nn % 5 + 1, ++next, u"Y"_s);
                const QString slot = (kind == T ? u"F_TJIREI_%1"_s : u"F_SJIREI_%1"_s).arg(nn, 2, 10, QLatin1Char('0'));
                update(table, region, {{slot + u"_NO1"_s, (kind == T ? u"T"_s : u"S"_s) + QString::number(next)},
                                       {slot + u"_NO2"_s, QString::fromLatin1(text)}, {slot + u"_JITEN"_s, QString()},
                                       {slot + u"_FUGOU"_s, u"X"_s}});
                ScriptedMessages boxes;
                boxes.answer(MessageAnswer::Ok);
                const QList<ReportPage> pages = printSheet(code);
                ASSERT_EQ(pages.size(), 1);
                const QStringList symbols = columns(pages[0]);
                EXPECT_EQ(symbols.filter(u"-Y"_s).size(), 1) << symbols.join(u","_s).toStdString();
                EXPECT_TRUE(symbols.filter(u"-X"_s).isEmpty()) << symbols.join(u","_s).toStdString();
                const QString notes = pages[0].text(u"F_CHUKI"_s);
                // the part named by the case's part it stands for, with the value as stored
                const QString part = QString::fromLatin1(text) == u"abc"_s ? u"番号3（abc：数値ではありません）"_s
                                                                           : u"番号3（数値ではありません）"_s;
                EXPECT_TRUE(notes.contains(u"－？）の"_s + part + u"が読めないため印刷していません。"_s)) << notes.toStdString();
            }
        }
    }
}

TEST(HijunKakakuPasses, EachPassTakesItsKinds)
{
    const struct {
        int pass;
        std::int32_t kbn;
        bool in;
    } cases[] = {{1, 5, true}, {1, 3, false}, {2, 3, true}, {2, 4, true}, {2, 5, false},
                 {3, 7, true}, {3, 4, false}, {4, 5, false}, {0, 7, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ClsRpt_CoRpt::IsCaseOfPass(c.pass, c.kbn), c.in) << c.pass << "/" << c.kbn;
}

} // namespace
