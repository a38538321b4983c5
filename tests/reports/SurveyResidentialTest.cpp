// The residential survey sheets filled through their item tables, against a recording page:
// templates by use, data formats and marks, the three-mark lists of 農家集落地域, the entry-1
// branches, 袋地 and 崖地等, the neighbourhood-column marks of 騒音, totals and title overrides.
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "SurveyTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kGairo = QStringLiteral("街路条件");
const QString kKankyo = QStringLiteral("環境条件");
const QString kKakuchi = QStringLiteral("画地条件");

// A residential neighbourhood compared with `lands` subject lands, each with a rank on every item
// named; printed through the individual-factor frame.
struct Kobetsu {
    TableSet set;
    RecordedPages pages;
    ReportRun run; // the run the sheets write through
    // Overrides by title key. They are looked up during print(), so a test may fill them at any
    // time after construction; a key that is absent gives an empty string.
    QHash<QString, QString> titles;

    // The neighbourhood is entry 1 and the lands follow it, so with one land the rows of a test
    // belong to entries 1 and 2.
    Kobetsu(const QString& use, int lands) : set(1, use)
    {
        set.add(1, std::make_unique<ClsTTRJyokyo>());
        // Lands are numbered from 1, one less than their entry number.
        for (int i = 0; i < lands; ++i)
            set.add(6, std::make_unique<ClsTTRTaisho>(), QString::number(i + 1));
    }
    void print()
    {
        // The title lookup captures this and reads the map while the sheet prints, so the fixture
        // has to outlive the call, which it does here.
        KobetsuFrame::Context context{run, [this](const QString& key) { return titles.value(key); }, nullptr};
        KobetsuFrame::PrintKobetsuSheet(set, 1, context, pages);
    }
    // Page k (from 1) of the first page set.
    SurveyRecordingPage& page(int k) { return pages.page(size_t(k - 1)); }
};

// The counterpart for the regional sheets. Entry 1 is again the neighbourhood, but it prints in
// column 4, while the similar regions from entry 2 on take columns 1 to 3. A mark ending in _1
// thus belongs to entry 2.
struct Chiiki {
    TableSet set;
    RecordedPages pages;
    ReportRun run; // the run the sheets write through
    QHash<QString, QString> titles;

    // `similar` may be 0; the sheet is then printed for the neighbourhood alone.
    Chiiki(const QString& use, int similar) : set(1, use)
    {
        set.add(1, std::make_unique<ClsTTRJyokyo>());
        for (int i = 0; i < similar; ++i)
            set.add(2, std::make_unique<ClsTTRRuiji>());
    }
    void print()
    {
        ChiikiFrame::PrintChiikiSheet(run, set, [this](const QString& key) { return titles.value(key); }, pages);
    }
    SurveyRecordingPage& page(int k) { return pages.page(size_t(k - 1)); }
};

// Both frames are run for each use, since they choose templates independently: 優良住宅地域 has its own
// first page on the individual sheets but shares 標準's first page on the regional ones. Page 3 does
// not depend on the use.
TEST(SurveyResidential, TemplatesFollowTheUse)
{
    const struct {
        const char* use;
        QStringList kobetsu;
        QStringList chiiki;
    } cases[] = {
        {"優良住宅地域",
         {"Rpt_06-01_KobetsuJyutakuYuryo1", "Rpt_06-01_KobetsuJyutakuYuryo2", "Rpt_06-01_KobetsuJyutaku3"},
         {"Rpt_06-03_ChiikiJyutakuHyojun1", "Rpt_06-03_ChiikiJyutakuYuryo2", "Rpt_06-03_ChiikiJyutakuHyojun3"}},
        {"混在住宅地域",
         {"Rpt_06-01_KobetsuJyutakuHyojun1", "Rpt_06-01_KobetsuJyutakuHyojun2", "Rpt_06-01_KobetsuJyutaku3"},
         {"Rpt_06-03_ChiikiJyutakuHyojun1", "Rpt_06-03_ChiikiJyutakuHyojun2", "Rpt_06-03_ChiikiJyutakuHyojun3"}},
        {"農家集落地域",
         {"Rpt_06-01_KobetsuJyutakuNoushu1", "Rpt_06-01_KobetsuJyutakuNoushu2", "Rpt_06-01_KobetsuJyutaku3"},
         {"Rpt_06-03_ChiikiJyutakuNoushu1", "Rpt_06-03_ChiikiJyutakuNoushu2", "Rpt_06-03_ChiikiJyutakuHyojun3"}},
        // A use of no template prints page 3 only.
        {"住宅地", {"Rpt_06-01_KobetsuJyutaku3"}, {"Rpt_06-03_ChiikiJyutakuHyojun3"}},
    };
    // The number of outputs is compared as well as the names, so a page that is chosen but not
    // output, or output twice, is caught.
    for (const auto& c : cases) {
        Kobetsu k(QString::fromUtf8(c.use), 1);
        k.print();
        EXPECT_EQ(k.pages.names(), c.kobetsu) << c.use;
        EXPECT_EQ(k.pages.outputs, c.kobetsu.size()) << c.use;
        Chiiki a(QString::fromUtf8(c.use), 1);
        a.print();
        EXPECT_EQ(a.pages.names(), c.chiiki) << c.use;
    }
}

// A mark is named by item, step and column. The step is the rank's position in the item's word
// list, and the list can change with the use: 普通 for 系統及び連続性 is step 3 in 標準住宅地域 and step 2 in
// 農家集落地域, where three marks replace five.
TEST(SurveyResidential, RankMarksByListAndUse)
{
    const struct {
        const char* use;
        const char* jyoken;
        const char* komoku;
        const char* rank;
        int page;
        const char* shown; // "" when no mark shows
    } cases[] = {
        {"標準住宅地域", "街路条件", "系統及び連続性", "普通", 1, "F_CIR1_3_2"},
        {"農家集落地域", "街路条件", "系統及び連続性", "普通", 1, "F_CIR1_2_2"},
        {"農家集落地域", "画地条件", "不整形地", "劣る", 2, "F_CIR6_3_2"},
        {"標準住宅地域", "画地条件", "不整形地", "劣る", 2, "F_CIR6_3_2"},
        {"標準住宅地域", "画地条件", "不整形地", "極端に劣る", 2, "F_CIR6_5_2"},
        {"標準住宅地域", "環境条件", "危険施設・処理施設等の有無", "無", 1, "F_CIR13_6_2"},
        {"標準住宅地域", "画地条件", "方位", "南", 2, "F_CIR8_4_2"},
        {"農家集落地域", "画地条件", "方位", "南", 2, ""},
        {"農家集落地域", "環境条件", "下水道", "優る", 1, ""},
        {"標準住宅地域", "環境条件", "下水道", "優る", 1, "F_CIR11_1_2"},
        {"標準住宅地域", "街路条件", "幅員", "大変優る", 1, ""}, // no word of the list
        {"標準住宅地域", "行政的条件", "用途地域等の地域・地区等", "やや強い", 3, "F_CIR61_4_2"},
    };
    for (const auto& c : cases) {
        Kobetsu k(QString::fromUtf8(c.use), 1);
        // Entry 1 needs a rank as well, or the whole item would be blank. Only column 2 is
        // examined below, which is why each expected mark ends in _2.
        for (int n : {1, 2})
            k.set.row(n, QString::fromUtf8(c.jyoken), QString::fromUtf8(c.komoku), QString(), QString::fromUtf8(c.rank), QStringLiteral("-1.0"));
        k.print();
        SurveyRecordingPage& page = k.page(c.page);
        const QString shown = QString::fromUtf8(c.shown);
        QStringList marks;
        for (const QString& name : page.shown)
            if (name.startsWith(QLatin1String("F_CIR")) && name.endsWith(QLatin1String("_2")))
                marks << name;
        // The full list of column 2 marks is compared, so a second mark shown by mistake fails as
        // surely as a missing one.
        EXPECT_EQ(marks, shown.isEmpty() ? QStringList() : QStringList{shown}) << c.use << " " << c.komoku << " " << c.rank;
        // Where the item prints at all, so does its difference; where it does not, neither.
        const bool printed = !(QString::fromUtf8(c.use) == QStringLiteral("農家集落地域")
                               && (QString::fromUtf8(c.komoku) == QStringLiteral("方位") || QString::fromUtf8(c.komoku) == QStringLiteral("下水道")));
        // 大変優る shows why this is checked apart from the marks: the word is in no list, so there is
        // no mark, but the item is printed and its -1.0 with it. An item skipped for the use has
        // neither.
        EXPECT_EQ(std::any_of(page.texts.keyBegin(), page.texts.keyEnd(), [](const QString& f) { return f.startsWith(QLatin1String("F_KAKUSA")); }),
                  printed)
            << c.use << " " << c.komoku;
    }
}

TEST(SurveyResidential, KobetsuDataFormats)
{
    // entry 1 (column 1) and entry 2 (column 2): page, field, text.
    Kobetsu k(QStringLiteral("標準住宅地域"), 1);
    // Both entries are ranked 普通 so that the items print at all; the data alone is under test
    // here.
    auto both = [&](const QString& j, const QString& i, const QString& d1, const QString& d2) {
        k.set.row(1, j, i, d1, QStringLiteral("普通"));
        k.set.row(2, j, i, d2, QStringLiteral("普通"), QStringLiteral("0.0"));
    };
    both(kGairo, QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("4.25m"));
    both(kGairo, QStringLiteral("舗装"), QStringLiteral("完全舗装"), QString());
    both(kKakuchi, QStringLiteral("間口狭小"), QStringLiteral("1.0"), QStringLiteral("0.9"));
    // The measured frontage has a row of its own without a rank. It is combined with the ratio
    // held in 間口狭小: column 1 prints just 12.5, column 2 prints 8.0 and the ratio 0.90.
    k.set.row(1, kKakuchi, QStringLiteral("間口"), QStringLiteral("12.5"));
    k.set.row(2, kKakuchi, QStringLiteral("間口"), QStringLiteral("8"));
    both(kKakuchi, QStringLiteral("奥行長大"), QStringLiteral("1.0"), QStringLiteral("0.95"));
    k.set.row(1, kKakuchi, QStringLiteral("奥行/間口"), QStringLiteral("2.5"));
    k.set.row(2, kKakuchi, QStringLiteral("奥行/間口"), QStringLiteral("3"));
    both(kKakuchi, QStringLiteral("高圧線下地"), QStringLiteral("0"), QStringLiteral("0.5"));
    k.set.row(2, kKakuchi, QStringLiteral("高圧線下地-総面積に対し"), QStringLiteral("0"));
    both(kKankyo, QStringLiteral("上水道"), QStringLiteral("有"), QStringLiteral("公営"));
    both(QStringLiteral("交通・接近条件"), QStringLiteral("公共施設等の接近性"), QStringLiteral("500"), QString());
    k.set.row(2, QStringLiteral("交通・接近条件"), QStringLiteral("病院-距離"), QStringLiteral("1200"));
    k.print();
    // 4.25m must become 4.3: the unit is dropped and the half is rounded up. Since 4.25 is exact
    // in binary, a formatter that rounds halves to even would give 4.2. An empty distance prints
    // blank, and the two-decimal field of 高圧線下地 does the same for 0.
    const struct {
        int page;
        const char* field;
        const char* text; // nullptr: not written
    } cases[] = {
        {1, "F_DATA2_1", "6.0"},
        {1, "F_DATA2_2", "4.3"},
        {1, "F_DATA3_1", "完全舗装"},
        {1, "F_DATA3_2", ""},
        {1, "F_DATA6_5_1", "500"},
        {1, "F_DATA6_5_2", ""},   // "###" prints nothing for 0
        {1, "F_DATA6_2_2", "1200"},
        {2, "F_DATA2_1", "12.5"}, // entry 1: the frontage alone
        {2, "F_DATA2_2_1", nullptr},
        {2, "F_DATA2_1_2", "8.0"},
        {2, "F_DATA2_2_2", "比率( 0.90 )倍"},
        {2, "F_DATA5_1", "奥行／間口=( 2.50 )"},
        {2, "F_DATA5_1_2", "奥行／間口=( 3.00 )"},
        {2, "F_DATA5_2_2", "比率( 0.95 )倍"},
        {2, "F_DATA18_1_1", ""},  // 0 prints nothing, not 0.00
        {2, "F_DATA18_1_2", "0.50"},
        {2, "F_DATA18_2_2", ""},
    };
    for (const auto& c : cases) {
        SurveyRecordingPage& page = k.page(c.page);
        const QString field = QString::fromLatin1(c.field);
        // A null text means the field must not be written at all, which differs from an empty
        // text, where the sheet has to write a blank.
        if (!c.text) {
            EXPECT_FALSE(page.has(field)) << c.field;
            continue;
        }
        // Presence is checked before the text, so that a blank result cannot hide a field that was
        // never written.
        EXPECT_TRUE(page.has(field)) << c.field;
        EXPECT_EQ(page.text(field), QString::fromUtf8(c.text)) << c.field;
    }
    // Data that selects a mark: "有" shows its field, a text of none of the words shows none.
    EXPECT_TRUE(k.page(1).shown.contains(QStringLiteral("F_DATA10_1_1")));
    // 公営 is not a choice of 上水道, so all three choice fields of column 2 have to stay hidden,
    // although the rank itself is valid.
    for (const char* f : {"F_DATA10_1_2", "F_DATA10_2_2", "F_DATA10_3_2"}) {
        EXPECT_FALSE(k.page(1).shown.contains(QString::fromLatin1(f))) << f;
    }
}

// Entry 1's rank decides for the whole item. Two lands with complete rows are used to show that
// their own ranks do not bring it back, in either column.
TEST(SurveyResidential, EmptyEntryOneRankBlanksTheItemButKeepsTheTotal)
{
    Kobetsu k(QStringLiteral("標準住宅地域"), 2);
    for (int n : {2, 3})
        k.set.row(n, kGairo, QStringLiteral("系統及び連続性"), QStringLiteral("良"), QStringLiteral("優る"), QStringLiteral("2.0"));
    // Two spaces, not an empty string, so the rank has to be trimmed before the test for
    // emptiness. The data 普 does not rescue the item.
    k.set.row(1, kGairo, QStringLiteral("系統及び連続性"), QStringLiteral("普"), QStringLiteral("  "));
    // Rates are set on the entry itself and not through an item row, which is why blanking the
    // item leaves them alone.
    k.set.entry(2).jyoken[kGairo] = QStringLiteral("102.0");
    k.set.entry(3).jyoken[kGairo] = QStringLiteral("101.0");
    k.set.entry(2).total = QStringLiteral("98.50");
    k.print();
    SurveyRecordingPage& p1 = k.page(1);
    for (const char* f : {"F_DATA1_1", "F_DATA1_2", "F_DATA1_3", "F_KAKUSA1_1", "F_KAKUSA1_2"}) {
        EXPECT_FALSE(p1.has(QString::fromLatin1(f))) << f;
    }
    // 系統及び連続性 is the only item with rows, so no mark or choice field may show anywhere on page 1.
    for (const QString& name : p1.shown) {
        EXPECT_FALSE(name.startsWith(QLatin1String("F_CIR")) || name.startsWith(QLatin1String("F_DATA"))) << name.toStdString();
    }
    EXPECT_EQ(p1.text(QStringLiteral("F_TOTALKAKUSA1_1")), QStringLiteral("102.0"));
    EXPECT_EQ(p1.text(QStringLiteral("F_TOTALKAKUSA1_2")), QStringLiteral("101.0"));
    // The overall rate only on page 3, never for column 1.
    for (int page : {1, 2}) {
        EXPECT_FALSE(k.page(page).has(QStringLiteral("F_TOTALKAKUSA_1"))) << page;
    }
    // The total prints as it was entered, 98.50 with both decimals. Entry 3 has no total, but its
    // field is still written.
    EXPECT_EQ(k.page(3).text(QStringLiteral("F_TOTALKAKUSA_1")), QStringLiteral("98.50"));
    EXPECT_TRUE(k.page(3).has(QStringLiteral("F_TOTALKAKUSA_2")));
    EXPECT_FALSE(k.page(3).has(QStringLiteral("F_TOTALKAKUSA_0")));
}

// Two items that depart from the rule about entry 1's rank. For 袋地 the data of entry 1 matters
// only when the difference is zero; for 崖地等 it decides whether the difference prints.
TEST(SurveyResidential, FukurojiAndGakechi)
{
    const struct {
        const char* fukurojiData1;
        const char* kakusa;
        const char* printed; // nullptr: left blank
    } cases[] = {{"", "0.0", nullptr}, {"  ", "-0.00", nullptr}, {"有", "0.0", "0.0"}, {"", "-5.0", "-5.0"}};
    // A difference is withheld when entry 1's data is blank and the value is zero. Spaces count as
    // blank and -0.00 as zero, so the second case prints nothing; 有 keeps the 0.0, and -5.0 prints
    // even beside blank data.
    for (const auto& c : cases) {
        Kobetsu k(QStringLiteral("標準住宅地域"), 1);
        // No rank at all: 袋地 has no existence test and prints its data in every column.
        k.set.row(1, kKakuchi, QStringLiteral("袋地"), QString::fromUtf8(c.fukurojiData1));
        k.set.row(2, kKakuchi, QStringLiteral("袋地"), QStringLiteral("袋地"), QString(), QString::fromUtf8(c.kakusa));
        k.print();
        SurveyRecordingPage& p2 = k.page(2);
        EXPECT_EQ(p2.text(QStringLiteral("F_DATA16_2")), QStringLiteral("袋地"));
        EXPECT_TRUE(p2.has(QStringLiteral("F_DATA16_1")));
        // Only the difference may disappear. The data field of column 1 was required just above,
        // even when it is blank.
        EXPECT_EQ(p2.has(QStringLiteral("F_KAKUSA16_1")), c.printed != nullptr) << c.fukurojiData1 << "/" << c.kakusa;
        if (c.printed) {
            EXPECT_EQ(p2.text(QStringLiteral("F_KAKUSA16_1")), QString::fromUtf8(c.printed));
        }
    }
    for (const char* data1 : {"", "有"}) {
        Kobetsu k(QStringLiteral("標準住宅地域"), 1);
        // 崖地等 is tested on entry 1's data, whatever its rank.
        k.set.row(1, kKakuchi, QStringLiteral("崖地等"), QString::fromUtf8(data1), QStringLiteral("普通"));
        k.set.row(2, kKakuchi, QStringLiteral("崖地等"), QStringLiteral("有"), QString(), QStringLiteral("-3.0"));
        k.print();
        // *data1 reads the first byte, so it is zero exactly for the empty string. Entry 1 is
        // ranked 普通 in both rounds, and still the difference -3.0 is withheld when its data is
        // empty.
        EXPECT_EQ(k.page(2).has(QStringLiteral("F_KAKUSA17_1")), *data1 != 0) << data1;
        EXPECT_TRUE(k.page(2).shown.isEmpty());
    }
}

// Each title is joined with fixed text: 住居地 gains a wide space, a space and an opening bracket,
// and the station title gains への. The use title replaces the printed name only; the templates
// still follow the real use.
TEST(SurveyResidential, KobetsuTitleOverrides)
{
    Kobetsu k(QStringLiteral("標準住宅地域"), 1);
    k.titles = {{QStringLiteral("地域名"), QStringLiteral("住居地")},
                {QStringLiteral("用途"), QStringLiteral("一般住宅")},
                {QStringLiteral("最寄り駅名タイトル１"), QStringLiteral("最寄バス停")}};
    k.print();
    SurveyRecordingPage& p1 = k.page(1);
    EXPECT_EQ(p1.text(QStringLiteral("Label1")), QStringLiteral("住居地　 ("));
    EXPECT_EQ(p1.text(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("一般住宅"));
    EXPECT_EQ(p1.text(QStringLiteral("Label138")), QStringLiteral("最寄バス停への"));
    // These three labels get a bracketed blank in place of the template's wording once a station
    // title is set. The text is compared exactly, spaces included.
    for (const char* f : {"Label140", "Label503", "Label667"}) {
        EXPECT_EQ(p1.text(QString::fromLatin1(f)), QStringLiteral("(　　　　　　　　　　)  ")) << f;
    }
    EXPECT_FALSE(k.page(2).has(QStringLiteral("Label1")));
    // Without titles the labels keep the template's text.
    Kobetsu plain(QStringLiteral("標準住宅地域"), 1);
    plain.print();
    EXPECT_FALSE(plain.page(1).has(QStringLiteral("Label1")));
    // Unlike the labels, the name of the use is written even without a title and then shows the
    // use itself.
    EXPECT_EQ(plain.page(1).text(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
}

// Entries 1 and 2 get identical rows, so each expected mark appears twice, in column 4 for the
// neighbourhood and in column 1 for the similar region. 普通 for 社会的環境の良否 shows how the use shifts
// the steps: 5 in 優良住宅地域, 2 in 標準住宅地域.
TEST(SurveyResidential, ChiikiItems)
{
    // 津波 is none of the choice words for 洪水・地すべり等, so only its rank 小 gives marks, at step 1. その他
    // selects choice 3 and 洪水 choice 1.
    const struct {
        const char* use;
        const char* jyoken;
        const char* komoku;
        const char* data;
        const char* rank;
        int page;
        QStringList shown;                              // marks and choice fields of column 1 and 4
        QList<std::pair<const char*, const char*>> texts; // field → text
    } cases[] = {
        {"優良住宅地域", "環境条件", "社会的環境の良否", "", "普通", 2, {"F_CIR4_5_1", "F_CIR4_5_4"}, {}},
        {"標準住宅地域", "環境条件", "社会的環境の良否", "", "普通", 2, {"F_CIR4_2_1", "F_CIR4_2_4"}, {}},
        {"標準住宅地域", "環境条件", "画地の標準的面積", "165.5", "優る", 2, {"F_CIR5_1_1", "F_CIR5_1_4"}, {{"F_DATA5_1", "165.50"}}},
        {"標準住宅地域", "街路条件", "幅員", "6", "劣る", 1, {"F_CIR1_3_1", "F_CIR1_3_4"}, {{"F_DATA1_4", "6.0"}, {"F_KAKUSA1_1", "-1.0"}}},
        {"標準住宅地域", "環境条件", "洪水・地すべり等", "その他", "やや大きい", 3, {"F_DATA3_3_1", "F_DATA3_3_4", "F_CIR3_3_1", "F_CIR3_3_4"},
         {{"F_DATA3_4_1", "がけ崩れ"}}},
        {"標準住宅地域", "環境条件", "洪水・地すべり等", "洪水", "無", 3, {"F_DATA3_1_1", "F_DATA3_1_4", "F_CIR3_5_1", "F_CIR3_5_4"},
         {{"F_DATA3_4_1", ""}}},
        {"標準住宅地域", "環境条件", "洪水・地すべり等", "津波", "小", 3, {"F_CIR3_1_1", "F_CIR3_1_4"}, {}},
        {"農家集落地域", "環境条件", "居住者の増減・家族の構成等", "", "優る", 2, {"F_CIR3_1_1", "F_CIR3_1_4"}, {}},
        {"標準住宅地域", "環境条件", "居住者の増減・家族の構成等", "", "優る", 2, {}, {}},
        {"農家集落地域", "環境条件", "下水道", "", "有", 2, {}, {}},
        {"標準住宅地域", "環境条件", "下水道", "", "有", 2, {"F_CIR10_1_1", "F_CIR10_1_4"}, {}},
    };
    for (const auto& c : cases) {
        Chiiki a(QString::fromUtf8(c.use), 1);
        for (int n : {1, 2})
            a.set.row(n, QString::fromUtf8(c.jyoken), QString::fromUtf8(c.komoku), QString::fromUtf8(c.data), QString::fromUtf8(c.rank),
                      QStringLiteral("-1.0"));
        // This row is added in every case, but its text prints only when the item's data is その他.
        // With 洪水 the same field is written blank, which is what the sixth case expects.
        a.set.row(2, QString::fromUtf8(c.jyoken), QStringLiteral("洪水・地すべり等-その他"), QStringLiteral("がけ崩れ"));
        a.print();
        SurveyRecordingPage& page = a.page(c.page);
        // The set of shown fields has no fixed order, so both lists are sorted. All of the page is
        // compared, and a stray mark on another item fails the case.
        QStringList shown = page.shown.values();
        shown.sort();
        QStringList expected = c.shown;
        expected.sort();
        EXPECT_EQ(shown, expected) << c.use << " " << c.komoku << " " << c.data;
        for (const auto& [field, text] : c.texts) {
            EXPECT_EQ(page.text(QString::fromLatin1(field)), QString::fromUtf8(text)) << c.komoku << " " << field;
        }
        // Column 4, the neighbourhood, never gets a difference or total.
        for (const QString& name : page.texts.keys())
            if (name.startsWith(QLatin1String("F_KAKUSA")) || name.startsWith(QLatin1String("F_TOTALKAKUSA"))) {
                EXPECT_FALSE(name.endsWith(QLatin1String("_4"))) << name.toStdString();
            }
    }
}

// All marks of this item share column 4, with a block of five steps per similar region: the number
// is (region - 1) * 5 + step. Region 2 at step 4 gives 5 + 4 = 9, and region 3 at step 3 gives 10
// + 3 = 13.
TEST(SurveyResidential, NoiseMarksStandInTheNeighbourhoodColumn)
{
    Chiiki a(QStringLiteral("標準住宅地域"), 3);
    const QString item = QStringLiteral("騒音・大気汚染等");
    // Entry 1 is the neighbourhood itself; its やや大 yields no mark, so three marks are left from
    // four ranks.
    const char* ranks[] = {"やや大", "小", "やや大きい", "同じ"};
    for (int n = 1; n <= 4; ++n)
        a.set.row(n, kKankyo, item, QStringLiteral("幹線道路"), QString::fromUtf8(ranks[n - 1]), QStringLiteral("0.0"));
    // Entry 3 is the second similar region, so its noise text goes to column 2.
    a.set.row(3, kKankyo, QStringLiteral("騒音・大気汚染等-騒音"), QStringLiteral("小"));
    a.print();
    SurveyRecordingPage& p3 = a.page(3);
    QStringList marks;
    for (const QString& name : p3.shown)
        if (name.startsWith(QLatin1String("F_CIR4_")))
            marks << name;
    marks.sort();
    // Similar region 1 "小" step 1, 2 "やや大きい" step 4 in its second row, 3 "同じ" step 3 in its third.
    EXPECT_EQ(marks, (QStringList{QStringLiteral("F_CIR4_13_4"), QStringLiteral("F_CIR4_1_4"), QStringLiteral("F_CIR4_9_4")}));
    EXPECT_EQ(p3.text(QStringLiteral("F_DATA4_4")), QStringLiteral("幹線道路"));
    // The neighbourhood has one field for its data, F_DATA4_4, where a similar region has two, one
    // for the noise and one for the source.
    EXPECT_FALSE(p3.has(QStringLiteral("F_DATA4_1_4")));
    EXPECT_EQ(p3.text(QStringLiteral("F_DATA4_1_2")), QStringLiteral("小"));
    EXPECT_EQ(p3.text(QStringLiteral("F_DATA4_2_2")), QStringLiteral("幹線道路"));
}

// Run without any similar region, which shows that the first page and its labels do not depend on
// one.
TEST(SurveyResidential, ChiikiTitleOverrides)
{
    Chiiki a(QStringLiteral("標準住宅地域"), 0);
    a.titles = {{QStringLiteral("地域名"), QStringLiteral("地区名")}, {QStringLiteral("最寄り駅名タイトル１"), QStringLiteral("最寄停留所")}};
    a.print();
    SurveyRecordingPage& p1 = a.page(1);
    EXPECT_EQ(p1.text(QStringLiteral("Label1")), QStringLiteral("地区名　 ("));
    EXPECT_EQ(p1.text(QStringLiteral("Label954")), QStringLiteral("最寄停留所への"));
    // The regional sheets use a bracketed blank of their own, with other spacing than the
    // individual ones and まで after it, so the two texts cannot be shared.
    for (const char* f : {"Label964", "Label1019", "Label1061", "Label1103"}) {
        EXPECT_EQ(p1.text(QString::fromLatin1(f)), QStringLiteral("(　　 　　　　      )まで")) << f;
    }
    EXPECT_EQ(p1.text(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
}

} // namespace
