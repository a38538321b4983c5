// Report pages 8 and 10 printed to PDF on the shipped templates: a residential card (two
// neighbourhoods, the first with two subject lands and two similar regions, four cases in slots),
// and a card of every other region kind (one neighbourhood, two similar regions, three cases).
// The text of the pages shows what was filled where; VALMORA_PDF_DIR keeps the files for a look.
#include "../youin/YouinFixture.h"
#include "platform/AppPaths.h"
#include "PrintTestSupport.h"
#include "records/ClsTKobetsuSettei.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/sheets/KobetsuSettei.h"
#include "reports/sheets/SurveyItems.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace youin;

// The program folder with its templates and the card's survey-date table.
void stageCard(const TempDir& program, const TempDir& dir, dao::Database& card)
{
    AppPaths::setProgramFolder(program.path());
    stageTemplates(program.path());
    CaseDb::loadEras(dir.path());
    createTableOf(card, ClsTKobetsuSettei());
}

// The similar regions of a neighbourhood: R1 (standard land 5) with the slots of the
// transaction cases T1 and T2 and of the published price `kouji` 5-3, and R2 (6) without cases.
std::pair<qint32, qint32> addSimilarRegions(dao::Database& card, qint32 neighbourhood, const QString& place, const QString& kouji)
{
    const qint32 r1 = CaseDb::addSimilar(card, neighbourhood, u"R1"_s, 1,
                                         {{"F_HYOJUN_FUGOU", u"5"_s}, {"F_SHOZAI", place},
                                          {"F_TJIREI_01_NO1", u"T1"_s}, {"F_TJIREI_01_NO2", 1}, {"F_TJIREI_01_JITEN", u"20240101"_s},
                                          {"F_TJIREI_01_FUGOU", u"A"_s}, {"F_TJIREI_02_NO1", u"T2"_s}, {"F_TJIREI_02_NO2", 2},
                                          {"F_TJIREI_02_JITEN", u"20240201"_s}, {"F_TJIREI_02_FUGOU", u"B"_s},
                                          {"F_KOUJI_NO1", kouji}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 3},
                                          {"F_KOUJI_JITEN", u"20240101"_s}, {"F_KOUJI_FUGOU", u"1"_s}});
    const qint32 r2 = CaseDb::addSimilar(card, neighbourhood, u"R2"_s, 2, {{"F_HYOJUN_FUGOU", u"6"_s}});
    return {r1, r2};
}

struct SurveySheetsPdf : CardFolder {
    TempDir program;
    qint32 n1 = 0, n2 = 0;

    void SetUp() override
    {
        stageCard(program, dir, *card);
        n1 = addNeighbourhood(1, 120000,
                              {{"F_HYOJUN_FUGOU", 3}, {"F_HYOJUN_SHOZAI", u"横浜市中区本町一丁目１番"_s},
                               {"F_HYOJUN_SHOYU", u"山田太郎"_s}, {"F_HYOJUN_SHOYU_ADDR", u"横浜市中区本町一丁目"_s},
                               {"F_RUIKEI", u"更地"_s}, {"F_SOZOKU", 98000}, {"F_KOTEI", 76000}});
        n2 = addNeighbourhood(2, 90000, {{"F_HYOJUN_FUGOU", 4}, {"F_TJIREI_01_NO1", u"T4"_s}, {"F_TJIREI_01_NO2", 4},
                                         {"F_TJIREI_01_JITEN", u"20240301"_s}, {"F_TJIREI_01_FUGOU", u"D"_s}});
        const qint32 landA = addLand(n1, u"A"_s, 1);
        const qint32 landB = addLand(n1, u"B"_s, 2);
        const auto [r1, r2] = addSimilarRegions(*card, n1, u"横浜市西区一丁目"_s, u"中"_s);
        const qint32 t1 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, u"20240101"_s,
                                          {{"F_SHOZAI", u"横浜市西区二丁目３番"_s}, {"F_JIREI_SHOYU_MAE", u"甲野一郎"_s},
                                           {"F_JIREI_SHOYU_ATO", u"乙川花子"_s}, {"F_JIREI_HOUHOU", u"仲介者"_s},
                                           {"F_JIREI_JIJYO_NAIYO", u"正常"_s}, {"F_JIREI_KAKAKU", 210000},
                                           {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 6},
                                           {"F_JIREI_JITEN_MM", 1}, {"F_JIREI_JITEN_DD", 15}, {"F_JIREI_RUIKEI", u"更地"_s}});
        const qint32 t2 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T2"_s, 0, 2, u"20240201"_s,
                                          {{"F_SHOZAI", u"横浜市西区三丁目"_s}, {"F_JIREI_HOUHOU", u"その他"_s},
                                           {"F_JIREI_HOUHOU_ETC", u"登記簿"_s}, {"F_JIREI_JIJYO_NAIYO", u"売り急ぎ"_s},
                                           {"F_JIREI_JIJYO_HOSEI", 5}, {"F_JIREI_KAKAKU", 185000}});
        const qint32 k1 = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"中"_s, 5, 3, u"20240101"_s,
                                          {{"F_SHOZAI", u"横浜市西区四丁目"_s}, {"F_KOUKI_KAKAKU", 230000}, {"F_KOUKI_RUIKEI", u"建付地"_s}});
        const qint32 t4 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T4"_s, 0, 4, u"20240301"_s, {{"F_SHOZAI", u"川崎市"_s}});

        // Individual factors: entry 1's ranks decide which items print.
        const auto kobetsu = [&](const QString& table, qint32 parent, dao::Database& db, const QString& rank, double kakusa) {
            addFactor(db, table, parent, kGairo, kFukuin, u"6"_s, rank, kakusa);
            addFactor(db, table, parent, kGairo, u"舗装"_s, u"完全舗装"_s, rank, 0);
            addFactor(db, table, parent, kKoutsu, kEki, u"800"_s, rank, kakusa);
            addFactor(db, table, parent, kKoutsu, u"最寄駅への接近性-場所"_s, u"関内"_s, {}, 0);
            addFactor(db, table, parent, u"環境条件"_s, u"上水道"_s, u"有"_s, u"普通"_s, 0);
            addFactor(db, table, parent, kKakuchi, u"地積"_s, u"165.5"_s, u"普通"_s, 0);
            addFactor(db, table, parent, kKakuchi, u"間口狭小"_s, u"0.97"_s, rank, kakusa);
            addFactor(db, table, parent, kKakuchi, u"間口"_s, u"8.5"_s, {}, 0);
            addFactor(db, table, parent, kKakuchi, u"方位"_s, {}, u"南"_s, 0);
            addFactor(db, table, parent, u"行政的条件"_s, u"用途地域等の地域・地区等"_s, u"一低専"_s, u"普通"_s, 0);
            addFactor(db, table, parent, u"行政的条件"_s, u"用途地域等の地域・地区等-容積率"_s, u"100"_s, {}, 0);
        };
        kobetsu(u"T_JYOKYO_HYOJUN"_s, n1, *card, u"普通"_s, 0);
        kobetsu(u"T_JYOKYO_HYOJUN"_s, n2, *card, u"普通"_s, 0);
        kobetsu(u"T_TAISHO_HYOJUN"_s, landA, *card, u"優る"_s, 2);
        kobetsu(u"T_TAISHO_HYOJUN"_s, landB, *card, u"劣る"_s, -3);
        kobetsu(u"T_RUIJI_HYOJUN"_s, r1, *card, u"普通"_s, 0);
        kobetsu(u"T_TORIJIREI_HYOJUN"_s, t1, *hikaku, u"やや優る"_s, 1);
        kobetsu(u"T_TORIJIREI_HYOJUN"_s, t2, *hikaku, u"やや劣る"_s, -1);
        kobetsu(u"T_KOUJI_HYOJUN"_s, k1, *hikaku, u"優る"_s, 2);
        kobetsu(u"T_TORIJIREI_HYOJUN"_s, t4, *hikaku, u"劣る"_s, -2);

        // Area factors.
        const auto chiiki = [&](const QString& table, qint32 parent, const QString& rank, double kakusa) {
            addFactor(*card, table, parent, kGairo, kFukuin, u"6"_s, rank, kakusa);
            addFactor(*card, table, parent, kGairo, u"舗装"_s, u"完全舗装"_s, rank, 0);
            addFactor(*card, table, parent, kGairo, u"舗装率"_s, u"0"_s, {}, 0);
            addFactor(*card, table, parent, u"環境条件"_s, u"社会的環境の良否"_s, {}, rank, kakusa);
            addFactor(*card, table, parent, u"環境条件"_s, u"騒音・大気汚染等"_s, u"幹線道路沿い"_s, u"やや大きい"_s, 0);
        };
        chiiki(u"T_JYOKYO_CHIIKI"_s, n1, u"普通"_s, 0);
        chiiki(u"T_JYOKYO_CHIIKI"_s, n2, u"普通"_s, 0);
        chiiki(u"T_RUIJI_CHIIKI"_s, r1, u"優る"_s, 3);
        chiiki(u"T_RUIJI_CHIIKI"_s, r2, u"劣る"_s, -4);

        // Survey rows of the pages 1 (A, B) and 2 (T1, T2).
        KobetsuSettei::Save(*card, {{u"令和"_s, 6, 4, 1, u"鈴木"_s, u"101"_s, {}}, {u"令和"_s, 6, 5, 20, u"高橋"_s, u"202"_s, {}}});
    }
    void TearDown() override
    {
        AppPaths::setProgramFolder(QString());
    }
};

TEST_F(SurveySheetsPdf, Pages8And10)
{
    ScriptedMessages boxes;
    // The card adopts no table holding its factors: the run names them; the written PDF is not
    // opened.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::No);
    const QString pdf = dir.file(u"survey.pdf"_s);
    {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBTerrion(card);
        rpt.Print08(dir.path(), MduPrint::ePdf);
        rpt.DBPath(dir.path());
        rpt.PrintChiikiAll(MduPrint::ePdf);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(u"次の要因は採用した比準表に項目がないため、格差を計算していません。"_s));
    if (qEnvironmentVariableIsSet("VALMORA_PDF_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("VALMORA_PDF_DIR") + u"/survey.pdf"_s);
    const QStringList pages = pdfPages(pdf);
    // Page 8: neighbourhood 1 with lands A and B (3 pages), neighbourhood 2 with its case (3),
    // R1 with T1, T2 and the published price in two sets (6). Page 10: two neighbourhoods (3 + 3).
    ASSERT_EQ(pages.size(), 18);
    // The text extraction keeps the order of the words, not the width of the blanks between them.
    const auto squeezed = [](QString text) { return text.remove(u' ').remove(u'\n'); };
    const auto has = [&](int page, const QString& text) {
        EXPECT_TRUE(squeezed(pages.value(page - 1)).contains(squeezed(text))) << "page " << page << " lacks " << text.toStdString();
    };
    has(1, u"個別的要因調査票及び算定表"_s);
    has(1, u"同一状況地域 III"_s);
    has(1, u"対象地  －  A"_s);
    has(1, u"横浜市中区本町一丁目１番"_s);
    has(1, u"令和 6年 4月 1日"_s);
    has(1, u"鈴木"_s);
    has(1, u"関内"_s);
    has(2, u"165.50"_s);
    has(2, u"比率( 0.97 )倍"_s);
    has(4, u"取引事例地  －  D"_s); // neighbourhood 2's own case: stored row 1
    has(4, u"鈴木"_s);
    has(7, u"取引事例地  －  A"_s);
    has(7, u"高橋"_s);
    has(7, u"甲野一郎"_s);
    has(7, u"210,000"_s);
    has(10, u"公示地  －  1"_s);
    has(13, u"地域要因調査票及び算定表"_s);
    has(13, u"標-3"_s);
    has(13, u"取-A"_s);
    // R1's street condition (100 + 3) sums differences no table gives: blank, and named with the
    // overall rate, as neighbourhood 1's individual rates are.
    EXPECT_FALSE(squeezed(pages.value(12)).contains(u"103"_s));
    EXPECT_TRUE(boxes.shown().first().text.contains(u"個別的要因 街路条件、交通・接近条件、環境条件、画地条件、行政的条件の格差率及び総合格差率"_s))
        << boxes.shown().first().text.toStdString();
    has(16, u"標-4"_s);
}

// A card of one region kind and use: neighbourhood 1 (standard-land symbol 3) with similar regions
// R1 (symbol 5; transaction cases T1, T2 and a published price in its slots) and R2 (symbol 6).
// Every item of the kind's sheets has a factor row for each entry: entry e ranks the item with
// the e-th word of its list, chooses the e-th data choice, and holds "良好" as text data and
// 1234.5 as number data (the item's own row 1234.5 where nothing prints it as text).
struct SurveyKindPdf : CardFolder, ::testing::WithParamInterface<std::tuple<int, const char*, int, const char*, const char*>> {
    TempDir program;

    void SetUp() override
    {
        stageCard(program, dir, *card);
        const auto [kind, use, kobetsuPages, kobetsuText, chiikiText] = GetParam();
        const qint32 n1 = CaseDb::addNeighbourhood(*card, 1, kind, QString::fromUtf8(use),
                                                   {{"F_HYOJUN_HIJUN_NAME", kHijun}, {"F_CHIIKI_HIJUN_NAME", kHijun},
                                                    {"F_HYOJUN_FUGOU", 3}, {"F_HYOJUN_SHOZAI", u"山梨県北杜市一丁目"_s}});
        const auto [r1, r2] = addSimilarRegions(*card, n1, u"北杜市二丁目"_s, u"北杜"_s);
        const qint32 t1 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T1"_s, 0, 1, u"20240101"_s,
                                          {{"F_SHOZAI", u"北杜市三丁目"_s}, {"F_JIREI_SHOYU_MAE", u"甲野一郎"_s},
                                           {"F_JIREI_KAKAKU", 21000}, {"F_JIREI_HOUHOU", u"仲介者"_s}});
        const qint32 t2 = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T2"_s, 0, 2, u"20240201"_s,
                                          {{"F_SHOZAI", u"北杜市四丁目"_s}, {"F_JIREI_KAKAKU", 18500}});
        const qint32 k1 = CaseDb::addCase(*hikaku, CaseDb::Kouji, u"北杜"_s, 5, 3, u"20240101"_s,
                                          {{"F_SHOZAI", u"北杜市五丁目"_s}, {"F_KOUKI_KAKAKU", 23000}});
        const struct {
            dao::Database* db;
            const char* table;
            qint32 parent;
            int entry;
        } kobetsu[] = {{card.get(), "T_JYOKYO_HYOJUN", n1, 1}, {card.get(), "T_RUIJI_HYOJUN", r1, 1},
                       {hikaku.get(), "T_TORIJIREI_HYOJUN", t1, 2}, {hikaku.get(), "T_TORIJIREI_HYOJUN", t2, 3},
                       {hikaku.get(), "T_KOUJI_HYOJUN", k1, 4}},
          chiiki[] = {{card.get(), "T_JYOKYO_CHIIKI", n1, 1}, {card.get(), "T_RUIJI_CHIIKI", r1, 2}, {card.get(), "T_RUIJI_CHIIKI", r2, 3}};
        const QString youto = QString::fromUtf8(use);
        for (const auto& e : kobetsu)
            addRows(*SurveyItems::Find(SurveyItems::Factor::Kobetsu, kind), youto, *e.db, QString::fromLatin1(e.table), e.parent, e.entry);
        for (const auto& e : chiiki)
            addRows(*SurveyItems::Find(SurveyItems::Factor::Chiiki, kind), youto, *e.db, QString::fromLatin1(e.table), e.parent, e.entry);
    }
    void TearDown() override
    {
        AppPaths::setProgramFolder(QString());
    }

    static void addRows(const SurveyItems::Family& family, const QString& use, dao::Database& db, const QString& table, qint32 parent,
                        int entry)
    {
        QSet<QString> done;
        const auto add = [&](const QString& cond, const QString& item, const QString& data, const QString& rank, double kakusa) {
            if (!done.contains(cond + u'|' + item)) {
                done.insert(cond + u'|' + item);
                addFactor(db, table, parent, cond, item, data, rank, kakusa);
            }
        };
        for (const SurveyItems::Page& page : family.pages)
            for (const SurveyItems::Item& item : page.items) {
                QStringList words = family.rankWords(item, use);
                words.removeAll(QString());
                const QString rank = words.isEmpty() ? QString() : words[entry % words.size()].section(u'|', 0, 0);
                const auto valueOf = [&](const SurveyItems::DataField& d) {
                    return !d.choices.isEmpty() ? d.choices[entry % d.choices.size()].value : d.format.isEmpty() ? u"良好"_s : u"1234.5"_s;
                };
                // The item's own row first: its data as the field that prints it, or a number.
                QString own = u"1234.5"_s;
                for (const SurveyItems::DataField& d : item.data)
                    if (d.from.isEmpty() && !d.variant) {
                        own = valueOf(d);
                        break;
                    }
                for (const SurveyItems::VariantRow& v : item.variants)
                    add(item.cond, v.item, own, rank, -1.5 * (entry - 1));
                add(item.cond, item.item, own, rank, -1.5 * (entry - 1));
                for (const SurveyItems::DataField& d : item.data) {
                    if (!d.from.isEmpty())
                        add(item.cond, d.from, valueOf(d), QString(), 0);
                    for (const SurveyItems::Choice& choice : d.choices)
                        if (!choice.from.isEmpty())
                            add(item.cond, choice.from, choice.format.isEmpty() ? u"良好"_s : u"1234.5"_s, QString(), 0);
                }
            }
    }
};

TEST_P(SurveyKindPdf, PrintsPages8And10)
{
    const auto [kind, use, kobetsuPages, kobetsuText, chiikiText] = GetParam();
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::No); // the factors no table holds; the PDF not opened
    const QString pdf = dir.file(u"survey.pdf"_s);
    {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, pdf);
        rpt.DBTerrion(card);
        rpt.Print08(dir.path(), MduPrint::ePdf);
        rpt.DBPath(dir.path());
        rpt.PrintChiikiAll(MduPrint::ePdf);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().first().text.startsWith(u"次の要因は採用した比準表に項目がないため、格差を計算していません。"_s));
    if (qEnvironmentVariableIsSet("VALMORA_PDF_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("VALMORA_PDF_DIR") + u"/survey-%1-%2.pdf"_s.arg(kind).arg(QString::fromUtf8(use)));
    QStringList pages = pdfPages(pdf);
    for (QString& page : pages)
        page.remove(u' ').remove(u'\n');
    // R1 against its three cases: two page sets of page 8; the neighbourhood beside R1 and R2:
    // one page set of page 10.
    const int chiikiPages = int(SurveyItems::Find(SurveyItems::Factor::Chiiki, kind)->pages.size());
    ASSERT_EQ(pages.size(), 2 * kobetsuPages + chiikiPages);
    const auto has = [&](int page, const QString& text) {
        EXPECT_TRUE(pages.value(page - 1).contains(text)) << "page " << page << " lacks " << text.toStdString();
    };
    has(1, u"個別的要因調査票及び算定表"_s);
    has(1, u"類似地域R1"_s); // the region's symbol, then its standard land's number
    EXPECT_FALSE(pages.value(0).contains(u"類似地域5"_s));
    has(1, u"取引事例地－A"_s);
    has(1, u"取引事例地－B"_s);
    has(1, u"甲野一郎"_s);
    has(kobetsuPages + 1, u"公示地－1"_s);
    has(2 * kobetsuPages + 1, u"地域要因調査票及び算定表"_s);
    has(2 * kobetsuPages + 1, u"同一状況地域III"_s);
    has(2 * kobetsuPages + 1, u"標-3"_s);
    has(2 * kobetsuPages + 1, u"取-A"_s);
    has(2 * kobetsuPages + 1, QString::fromUtf8(use));
    bool kobetsuFound = false, chiikiFound = false;
    for (int p = 0; p < 2 * kobetsuPages; ++p)
        kobetsuFound = kobetsuFound || pages[p].contains(QString::fromUtf8(kobetsuText));
    for (int p = 2 * kobetsuPages; p < pages.size(); ++p)
        chiikiFound = chiikiFound || pages[p].contains(QString::fromUtf8(chiikiText));
    EXPECT_TRUE(kobetsuFound) << kobetsuText;
    EXPECT_TRUE(chiikiFound) << chiikiText;
}

// Kind, use (every use with templates of its own), pages of page 8 per pair, and 1234.5 as a page
// of each sheet prints it: 地積 or a distance in "##0.00", 地盤の高低等 in "#,##0.0"; on page 10
// 各画地の面積・配置の状態 in "#,##0.00", 幅員 in "##0.0", the I.C. distance in kilometres
// "#,##0.0", the development cost and the distances to the settlement in "#,##0", 標高 in "##0".
INSTANTIATE_TEST_SUITE_P(Kinds, SurveyKindPdf,
                         ::testing::Values(std::tuple{2, "別荘地域", 2, "1234.50", "1,234.50"},
                                           std::tuple{3, "高度商業地域", 2, "1234.50", "1234.5"},
                                           std::tuple{3, "普通商業地域", 2, "1234.50", "1234.5"},
                                           std::tuple{3, "近隣商業地域", 2, "1234.50", "1234.5"},
                                           std::tuple{3, "郊外路線商業地域", 2, "1234.50", "1234.5"},
                                           std::tuple{4, "大工場地域", 2, "1234.50", "1.2"},
                                           std::tuple{4, "中小工場地域", 2, "1234.50", "1.2"},
                                           std::tuple{5, "大中規模開発地域", 1, "1,234.5", "1,235"},
                                           std::tuple{5, "小規模開発地域", 1, "1,234.5", "1,235"},
                                           std::tuple{6, "農村林地地域", 2, "1234.50", "1235"},
                                           std::tuple{7, "田地地域", 2, "1234.50", "1,235"},
                                           std::tuple{8, "畑地地域", 2, "1234.50", "1,235"}));

} // namespace
