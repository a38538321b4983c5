// The frames of the survey sheets against a recording page: how entries pair into page sets,
// the column heads (region, cases, survey date and person), money and date texts, the shrink
// of long locations and owners, and which failures stop an area run.
#include "../regions/CaseDbFixture.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "ReportedNames.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "SurveyTestSupport.h"
#include "TempDir.h"
#include "widgets/report/ReportFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using Values = QList<std::pair<const char*, Variant>>;

template <class Record>
std::unique_ptr<RecordBase> record(const Values& values)
{
    auto rec = std::make_unique<Record>();
    for (const auto& [column, value] : values)
        rec->COLDATA(QString::fromLatin1(column), value);
    return rec;
}

// A residential set: entry 1 the region, then `cases` entries of the kind.
TableSet kobetsuSet(int cases, qint32 kind = 6)
{
    TableSet set(1, QStringLiteral("標準住宅地域"));
    set.add(1, record<ClsTTRJyokyo>({{"F_HYOJUN_FUGOU", 12}, {"F_FUGOU", 3}}));
    for (int i = 0; i < cases; ++i)
        set.add(kind, record<ClsTTRTaisho>({{"F_FUGOU", QString::number(i + 1)}}), QStringLiteral("A%1").arg(i + 1));
    return set;
}

// Which columns of a page hold a compared entry's symbol.
QList<int> filledColumns(SurveyRecordingPage& page)
{
    QList<int> columns;
    for (int c = 1; c <= 4; ++c)
        if (page.has(QStringLiteral("F_FUGOU_%1").arg(c)) || page.has(QStringLiteral("F_DATA0_1_%1").arg(c)))
            columns << c;
    return columns;
}

TEST(SurveyFrame, KobetsuPairsEntriesTwoToAPageSet)
{
    ReportRun run; // the run the sheets write through
    const struct {
        int treeCnt;
        QList<QList<int>> sets; // filled columns of each page set
    } cases[] = {{1, {}}, {2, {{1, 2}}}, {3, {{1, 2, 3}}}, {4, {{1, 2, 3}, {1, 2}}}, {5, {{1, 2, 3}, {1, 2, 3}}}};
    for (const auto& c : cases) {
        TableSet set = kobetsuSet(c.treeCnt - 1);
        RecordedPages pages;
        KobetsuFrame::PrintKobetsuSheet(set, 1, {run, {}, {}}, pages);
        ASSERT_EQ(pages.pages.size(), size_t(c.sets.size() * 3)) << c.treeCnt;
        for (qsizetype s = 0; s < c.sets.size(); ++s)
            for (int k = 0; k < 3; ++k) {
                SurveyRecordingPage& page = pages.page(size_t(s * 3 + k));
                EXPECT_EQ(filledColumns(page), c.sets[s]) << c.treeCnt << " set " << s << " page " << k;
                EXPECT_EQ(page.text(QStringLiteral("F_FUGOU_1")), QStringLiteral("12"));
            }
        if (c.treeCnt == 4) {
            EXPECT_EQ(pages.page(3).text(QStringLiteral("F_FUGOU_2")), QStringLiteral("対象地  －  A3"));
        }
    }
    // A kind without item tables prints nothing.
    TableSet other(9, QStringLiteral("標準住宅地域"));
    other.add(1);
    other.add(6);
    RecordedPages pages;
    KobetsuFrame::PrintKobetsuSheet(other, 1, {run, {}, {}}, pages);
    EXPECT_TRUE(pages.pages.empty());
}

TEST(SurveyFrame, ChiikiGroupsSimilarRegionsThreeToAPageSetBesideTheNeighbourhood)
{
    ReportRun run; // the run the sheets write through
    const struct {
        int similar;
        QList<QList<int>> sets;
    } cases[] = {{0, {{4}}}, {1, {{1, 4}}}, {2, {{1, 2, 4}}}, {3, {{1, 2, 3, 4}}}, {4, {{1, 2, 3, 4}, {1, 4}}},
                 {6, {{1, 2, 3, 4}, {1, 2, 3, 4}}}};
    for (const auto& c : cases) {
        TableSet set(1, QStringLiteral("標準住宅地域"));
        set.add(1, record<ClsTTRJyokyo>({{"F_HYOJUN_FUGOU", 12}}));
        for (int i = 0; i < c.similar; ++i)
            set.add(2, record<ClsTTRRuiji>({{"F_HYOJUN_FUGOU", QStringLiteral("R%1").arg(i + 1)}}));
        RecordedPages pages;
        ChiikiFrame::PrintChiikiSheet(run, set, {}, pages);
        ASSERT_EQ(pages.pages.size(), size_t(c.sets.size() * 3)) << c.similar;
        for (qsizetype s = 0; s < c.sets.size(); ++s)
            for (int k = 0; k < 3; ++k) {
                SurveyRecordingPage& page = pages.page(size_t(s * 3 + k));
                EXPECT_EQ(filledColumns(page), c.sets[s]) << c.similar << " set " << s;
                EXPECT_EQ(page.text(QStringLiteral("F_CHIIKI")), QStringLiteral("同一状況地域 XII"));
                EXPECT_EQ(page.text(QStringLiteral("F_DATA0_2_4")), QStringLiteral("標-12"));
            }
        if (c.similar == 4) {
            EXPECT_EQ(pages.page(3).text(QStringLiteral("F_DATA0_1_1")), QStringLiteral("R4"));
        }
    }
    TableSet empty(1, QStringLiteral("標準住宅地域"));
    RecordedPages none;
    ChiikiFrame::PrintChiikiSheet(run, empty, {}, none);
    EXPECT_TRUE(none.pages.empty());
}

TEST(SurveyFrame, ChiikiColumnHeads)
{
    ReportRun run; // the run the sheets write through
    const struct {
        Values slotValues;
        const char* designation;
    } cases[] = {{{{"F_TJIREI_04_FUGOU", "B"}, {"F_SJIREI_01_FUGOU", "S"}}, "取-B"},
                 {{{"F_KOUJI_FUGOU", "1"}}, "公-1"},
                 {{{"F_SJIREI_02_FUGOU", "7"}, {"F_KIJUN_FUGOU", "2"}}, "収-7"},
                 {Values{}, ""}};
    for (const auto& c : cases) {
        TableSet set(1, QStringLiteral("標準住宅地域"));
        set.add(1, record<ClsTTRJyokyo>({{"F_HYOJUN_FUGOU", 101}}));
        set.add(2, record<ClsTTRRuiji>(c.slotValues));
        RecordedPages pages;
        ChiikiFrame::PrintChiikiSheet(run, set, {}, pages);
        EXPECT_EQ(pages.page(0).text(QStringLiteral("F_DATA0_2_1")), QString::fromUtf8(c.designation));
        EXPECT_EQ(pages.page(0).text(QStringLiteral("F_CHIIKI")), QStringLiteral("同一状況地域 "));
    }
}

TEST(SurveyFrame, KobetsuColumnHeads)
{
    ReportRun run; // the run the sheets write through
    TempDir folder;
    CaseDb::loadEras(folder.path());
    TableSet set(1, QStringLiteral("標準住宅地域"));
    set.add(2, record<ClsTTRRuiji>({{"F_HYOJUN_FUGOU", "2"}, {"F_FUGOU", "R2"}, {"F_SHOZAI", QString(53, QLatin1Char('x'))},
                                    {"F_SOURO", 0}, {"F_KOTEI", 1234567}, {"F_RUIKEI", "借地"}}));
    set.add(5, record<ClsTToriJirei>({{"F_JIREI_SHOYU_MAE", QString(23, QChar(0x5c71))}, // 46 bytes
                                      {"F_JIREI_SHOYU_ATO", QStringLiteral("乙")}, {"F_JIREI_HOUHOU", "その他"},
                                      {"F_JIREI_HOUHOU_ETC", "登記簿"}, {"F_JIREI_JIJYO_NAIYO", "売り急ぎ"},
                                      {"F_JIREI_JIJYO_HOSEI", 0}, {"F_JIREI_KAKAKU", 1234567}, {"F_JIREI_KAKAKU_TATE", 0},
                                      {"F_JIREI_JITEN_ERA", "令和"}, {"F_JIREI_JITEN_YY", 1}, {"F_JIREI_JITEN_MM", 4},
                                      {"F_JIREI_JITEN_DD", 9}, {"F_SHOZAI", QString(54, QLatin1Char('y'))}}),
            QStringLiteral("T1"));
    set.add(3, record<ClsTKouji>({{"F_JITEN", "20190501"}, {"F_KOUKI_RUIKEI", "更地"}, {"F_KOUKI_KAKAKU", 98000},
                                  {"F_SHOZAI", QString(62, QLatin1Char('z'))}}),
            QStringLiteral("K1"));
    set.add(4, record<ClsTKijun>({{"F_JITEN", "2019"}}), QStringLiteral("B1"));
    ClsTKobetsuSettei stored;
    stored.COLDATA(QStringLiteral("F_CHOUSA_ERA"), QStringLiteral("令和"));
    stored.COLDATA(QStringLiteral("F_CHOUSA_YY"), 5);
    stored.COLDATA(QStringLiteral("F_CHOUSA_MM"), 4);
    stored.COLDATA(QStringLiteral("F_CHOUSA_DD"), 1);
    stored.COLDATA(QStringLiteral("F_TANTOU"), QStringLiteral("鈴木"));
    stored.COLDATA(QStringLiteral("F_NAISEN"), QStringLiteral("123"));
    QList<qint32> asked;
    KobetsuFrame::Context context{run, [](const QString&) { return QString(); },
                                  [&](const SheetSet&, qint32 entry, qint32 kinrinRuiji, ClsTKobetsuSettei& row) {
                                      asked << entry;
                                      EXPECT_EQ(kinrinRuiji, 2);
                                      row.CopyData(stored);
                                  }};
    RecordedPages pages;
    KobetsuFrame::PrintKobetsuSheet(set, 2, context, pages);
    ASSERT_EQ(pages.pages.size(), 6u);
    // Only column 2 of page 1 asks for its survey row: entries 2 and 4.
    EXPECT_EQ(asked, (QList<qint32>{2, 4}));
    SurveyRecordingPage& p1 = pages.page(0);
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"F_CHIIKI", "類似地域   R2"},
        {"F_RUIJI_FUGOU", "R2"},
        {"F_SOUZOKU_1", ""},
        {"F_KOTEI_1", "1,234,567"},
        {"F_HOUHOU_ETC_2", "登記簿"},
        {"F_JIJYO_HOSEI_2", "0.00"},
        {"F_TOCHI_2", "1,234,567"},
        {"F_TATE_2", ""},
        {"F_TJITEN_YY_2", "元"},
        {"F_TJITEN_MM_2", "4"},
        {"F_FUGOU_2", "取引事例地  －  T1"},
        {"F_TJITEN_ERA_3", "令和"},
        {"F_TJITEN_YY_3", "元"},
        {"F_TJITEN_MM_3", "5"},
        {"F_TJITEN_DD_3", "1"},
        {"F_TOCHI_3", "98,000"},
        {"F_FUGOU_3", "公示地  －  K1"},
        {"F_CHOUSA_DATE", "令和 5年 4月 1日"},
        {"F_TANTOU", "鈴木"},
        {"F_NAISEN", "123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p1.text(QString::fromLatin1(c.field)), QString::fromUtf8(c.text)) << c.field;
    }
    for (const char* mark : {"F_CHIIKI_RUIJI", "F_RUIKEI3_1", "F_JIJYO_KBN2_2", "F_RUIKEI1_3"}) {
        EXPECT_TRUE(p1.shown.contains(QString::fromLatin1(mark))) << mark;
    }
    for (const char* mark : {"F_CHIIKI_KINRIN", "F_HOUHOU1_2"}) {
        EXPECT_FALSE(p1.shown.contains(QString::fromLatin1(mark))) << mark;
    }
    // Shrinks from the starting size 300: location 53 bytes by 30, 54 by 62, 62 by 94; an owner
    // of 46 bytes by 51, a short one not at all.
    EXPECT_EQ(p1.charSize(QStringLiteral("F_SHOZAI_1")), 270);
    EXPECT_EQ(p1.charSize(QStringLiteral("F_SHOZAI_2")), 238);
    EXPECT_EQ(p1.charSize(QStringLiteral("F_SHOZAI_3")), 206);
    EXPECT_EQ(p1.charSize(QStringLiteral("F_SHOYU_MAE_2")), 249);
    EXPECT_EQ(p1.charSize(QStringLiteral("F_SHOYU_ATO_2")), 300);
    // The second set: a base price whose date is no eight-character date prints no date, marked
    // as counted over 0 months.
    SurveyRecordingPage& p4 = pages.page(3);
    EXPECT_EQ(p4.text(QStringLiteral("F_TJITEN_ERA_2")), QStringLiteral("※"));
    for (const char* part : {"F_TJITEN_YY_2", "F_TJITEN_MM_2", "F_TJITEN_DD_2"})
        EXPECT_EQ(p4.text(QString::fromLatin1(part)), QString()) << part;
    EXPECT_FALSE(p4.has(QStringLiteral("F_FUGOU_3")));
    // Continuation pages: the similar region's symbol after four blanks, the entries' symbols.
    EXPECT_EQ(pages.page(1).text(QStringLiteral("F_CHIIKI")), QStringLiteral("類似地域    R2"));
    EXPECT_EQ(pages.page(2).text(QStringLiteral("F_FUGOU_2")), QStringLiteral("取引事例地  －  T1"));
    EXPECT_FALSE(pages.page(1).has(QStringLiteral("F_SHOZAI_1")));
}

// An undated case prints no date, as on every page: never "0年 0月 0日"; a date that names no day
// prints blank and is named at the page's foot, and so is a figure resting on a factor the adopted
// table cannot give, or on a decided difference stored without a figure: on the page printing it,
// not on a sheet whose cases do not rest on it.
TEST(SurveyFrame, AnUndatedCaseAndAFactorGapAreBlankAndNamedOnTheSheet)
{
    ReportRun run;
    TableSet set = kobetsuSet(0);
    set.add(7, record<ClsTShueki>({{"F_JIREI_JITEN_ERA", QString()}, {"F_JIREI_JITEN_YY", 0}, {"F_JIREI_JITEN_MM", 0}, {"F_JIREI_JITEN_DD", 0}}),
            QStringLiteral("S1"));
    set.add(4, record<ClsTKijun>({{"F_JITEN", QString()}}), QStringLiteral("B1"));
    set.add(4, record<ClsTKijun>({{"F_JITEN", "2023/1/1"}}), QStringLiteral("B2"));
    const QString street = QStringLiteral("街路条件");
    set.row(1, street, QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("普通"));
    // B1 (entry 3, the first sheet) is compared on the item; B2 (the second sheet) is not
    const QString why = QStringLiteral("比準表「表A」に近隣地域3の項目がありません：個別的要因 ");
    const QStringList lines{why + street + QStringLiteral("：幅員"), why + street + QStringLiteral("の格差率"), why + QStringLiteral("総合格差率")};
    set.gaps = lines;
    set.gap(3, street, QStringLiteral("幅員"), lines[0]);
    set.gap(3, street, QString(), lines[1]);
    set.gap(3, QString(), QString(), lines[2]);
    // S1 (entry 2, the first sheet) rests on a decided difference stored without a figure
    set.noFigure(2, street, QStringLiteral("幅員"));
    set.noFigure(2, street, QString());
    set.noFigure(2, QString(), QString());
    RecordedPages pages;
    pages.notesOf = &run;
    KobetsuFrame::PrintKobetsuSheet(set, 1, {run, {}, {}}, pages);
    ASSERT_EQ(pages.pages.size(), 6u);
    ASSERT_EQ(pages.feet.size(), 6u);
    for (const auto& [page, column] : {std::pair{0, 2}, std::pair{0, 3}, std::pair{3, 2}}) {
        SCOPED_TRACE(page * 10 + column);
        for (const char* part : {"F_TJITEN_YY_%1", "F_TJITEN_MM_%1", "F_TJITEN_DD_%1"})
            EXPECT_EQ(pages.page(size_t(page)).text(QString::fromLatin1(part).arg(column)), QString());
    }
    const auto foot = [&](size_t from) { return (pages.feet[from] + pages.feet[from + 1] + pages.feet[from + 2]).join(QLatin1Char('\n')); };
    for (const QString& line : lines) {
        EXPECT_TRUE(foot(0).contains(QStringLiteral("空欄：格差を計算していません（") + line + QStringLiteral("）"))) << foot(0).toStdString();
        EXPECT_FALSE(foot(3).contains(line)) << foot(3).toStdString();
    }
    EXPECT_TRUE(pages.feet[0].join(QString()).contains(lines[0]) && pages.feet[0].join(QString()).contains(lines[1])); // where they print
    EXPECT_TRUE(foot(3).contains(QStringLiteral("（日付になりません）"))) << foot(3).toStdString();
    EXPECT_EQ(foot(0).count(QStringLiteral("（格差に数値がありません）")), 1) << foot(0).toStdString();
    EXPECT_EQ(foot(0).count(QStringLiteral("（数値のない格差に基づくため計算できません）")), 2) << foot(0).toStdString();
    EXPECT_FALSE(foot(3).contains(QStringLiteral("数値"))) << foot(3).toStdString();
    EXPECT_FALSE((foot(0) + foot(3)).contains(QStringLiteral("0年")));
}

// A case whose time correction counts 0 months is marked ※ before its era, with one line at the
// foot in the comparison-price sheet's words: a transaction's or income case's 取引時点, a
// published or base land's own 価格時点; a date that names no day is named besides.
TEST(SurveyFrame, ACaseCountedOverZeroMonthsIsMarkedWithItsReason)
{
    TempDir folder;
    CaseDb::loadEras(folder.path());
    const Values noDate{{"F_JIREI_JITEN_ERA", QString()}, {"F_JIREI_JITEN_YY", 0}, {"F_JIREI_JITEN_MM", 0}, {"F_JIREI_JITEN_DD", 0}};
    const auto parts = [](int mm, int dd) {
        return Values{{"F_JIREI_JITEN_ERA", QStringLiteral("令和")}, {"F_JIREI_JITEN_YY", 7}, {"F_JIREI_JITEN_MM", mm}, {"F_JIREI_JITEN_DD", dd}};
    };
    const QString tail = QStringLiteral("、時点修正は0か月として計算しています。");
    const struct {
        const char* label;
        qint32 kind;
        Values values;
        const char* era;  // F_TJITEN_ERA
        const char* year; // F_TJITEN_YY
        const char* why;  // the line after 「※：」, "" for none
        bool named;       // the date is named blank
    } cases[] = {
        {"a transaction dated before the price date", 5, parts(3, 5), "令和", "7", "", false},
        {"a transaction with the day left 0", 5, parts(3, 0), "※", "", "取引時点が不完全なため", true},
        {"a transaction on 30 February", 5, parts(2, 30), "※", "", "取引時点が不完全なため", true},
        {"an undated transaction", 5, noDate, "※", "", "取引時点がないため", false},
        {"a transaction dated after the price date", 5, parts(10, 5), "※令和", "7", "取引時点が価格時点より後のため", false},
        {"an income case dated after the price date", 7, parts(10, 5), "※令和", "7", "取引時点が価格時点より後のため", false},
        {"an undated published land", 3, {{"F_JITEN", QString()}}, "※", "", "公示地の価格時点がないため", false},
        {"a published land with the day left 0", 3, {{"F_JITEN", "20250100"}}, "※", "", "公示地の価格時点が不完全なため", true},
        {"a published land dated after the price date", 3, {{"F_JITEN", "20260101"}}, "※令和", "8",
         "公示地の価格時点が本件の価格時点より後のため", false},
        {"an undated base land", 4, {{"F_JITEN", QString()}}, "※", "", "基準地の価格時点がないため", false},
        {"a base land dated after the price date", 4, {{"F_JITEN", "20250701"}}, "※令和", "7",
         "基準地の価格時点が本件の価格時点より後のため", false},
        {"a base land on the price date", 4, {{"F_JITEN", "20250601"}}, "令和", "7", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReportRun run;
        TableSet set = kobetsuSet(0);
        if (c.kind == 5)
            set.add(5, record<ClsTToriJirei>(c.values), QStringLiteral("T1"));
        else if (c.kind == 7)
            set.add(7, record<ClsTShueki>(c.values), QStringLiteral("S1"));
        else if (c.kind == 3)
            set.add(3, record<ClsTKouji>(c.values), QStringLiteral("K1"));
        else
            set.add(4, record<ClsTKijun>(c.values), QStringLiteral("B1"));
        RecordedPages pages;
        pages.notesOf = &run;
        KobetsuFrame::PrintKobetsuSheet(set, 1, {run, {}, {}, QStringLiteral("20250601")}, pages);
        ASSERT_FALSE(pages.pages.empty());
        EXPECT_EQ(pages.page(0).text(QStringLiteral("F_TJITEN_ERA_2")), QString::fromUtf8(c.era));
        EXPECT_EQ(pages.page(0).text(QStringLiteral("F_TJITEN_YY_2")), QString::fromUtf8(c.year));
        const QString foot = pages.feet[0].join(QLatin1Char('\n'));
        const QString why = QString::fromUtf8(c.why);
        EXPECT_EQ(foot.count(QStringLiteral("※：")), why.isEmpty() ? 0 : 1) << foot.toStdString();
        if (!why.isEmpty())
            EXPECT_TRUE(foot.contains(QStringLiteral("※：") + why + tail)) << foot.toStdString();
        EXPECT_EQ(foot.contains(QStringLiteral("（日付になりません）")), c.named) << foot.toStdString();
    }
}

TEST(SurveyFrame, ASurveyLookupThatFailsLeavesTheSurveyFieldsBlank)
{
    ReportRun run; // the run the sheets write through
    TableSet set = kobetsuSet(1);
    KobetsuFrame::Context context{run, nullptr, [](const SheetSet&, qint32, qint32, ClsTKobetsuSettei&) {
                                      throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("no such table: T_KOBETSUSETTEI"));
                                  }};
    RecordedPages pages;
    EXPECT_NO_THROW(KobetsuFrame::PrintKobetsuSheet(set, 1, context, pages));
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_EQ(pages.page(0).text(QStringLiteral("F_CHOUSA_DATE")), QStringLiteral("      年  月  日"));
    EXPECT_EQ(pages.page(0).text(QStringLiteral("F_TANTOU")), QString());
    EXPECT_EQ(pages.page(0).text(QStringLiteral("F_FUGOU_2")), QStringLiteral("対象地  －  A1"));
}

// The survey date is padded by bytes; parts that name no day of their era's calendar print the
// empty form, named for the field they blank; parts left 0 are no date set, unnamed.
TEST(SurveyFrame, SurveyDateIsPaddedByBytesOrBlankAndNamed)
{
    TempDir folder;
    CaseDb::loadEras(folder.path());
    const QString empty = QStringLiteral("      年  月  日");
    const struct {
        const char* what;
        const char* era;
        Variant yy, mm, dd;
        const char* text; // nullptr: the empty form, named
    } cases[] = {
        {"a day", "令和", 5, 4, 1, "令和 5年 4月 1日"},
        {"year 1", "令和", 1, 4, 1, "令和元年 4月 1日"},
        {"two digits each", "令和", 12, 11, 30, "令和12年11月30日"},
        {"29 February of a leap year", "令和", 6, 2, 29, "令和 6年 2月29日"},
        {"no date set", "", 0, 0, 0, "      年  月  日"},
        {"no date set, the era chosen", "令和", 0, 0, 0, "令和  年  月  日"},
        {"NULL parts", "", Variant::null(), Variant::null(), Variant::null(), "      年  月  日"},
        {"month 13, day 0", "令和", 5, 13, 0, nullptr},
        {"day 0", "令和", 5, 4, 0, nullptr},
        {"29 February of a common year", "令和", 7, 2, 29, nullptr},
        {"abc", "令和", "abc", 4, 1, nullptr},
        {"1e999", "令和", 5, "1e999", 1, nullptr},
        {"NaN", "令和", 5, 4, std::numeric_limits<double>::quiet_NaN(), nullptr},
        {"an era the masters lack", "R", 3, 1, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run; // the run the sheets write through
        ClsTKobetsuSettei row;
        row.COLDATA(QStringLiteral("F_CHOUSA_ERA"), QString::fromUtf8(c.era));
        row.COLDATA(QStringLiteral("F_CHOUSA_YY"), c.yy);
        row.COLDATA(QStringLiteral("F_CHOUSA_MM"), c.mm);
        row.COLDATA(QStringLiteral("F_CHOUSA_DD"), c.dd);
        const QString text = KobetsuFrame::ChousaDate(run, row);
        EXPECT_EQ(text, c.text ? QString::fromUtf8(c.text) : empty);
        run.FieldWritten(QStringLiteral("調査年月日"), text);
        EXPECT_EQ(run.TakePageNotes(), c.text ? QStringList() : QStringList{QStringLiteral("空欄：調査年月日（日付になりません）")});
    }
}

TEST(SurveyFrame, ShrinkSteps)
{
    const struct {
        int bytes, location, owner;
    } cases[] = {{39, 0, 0}, {40, 0, 25}, {45, 0, 25}, {46, 30, 51}, {53, 30, 51}, {54, 62, 51},
                 {56, 62, 91}, {61, 62, 91}, {62, 94, 91}, {66, 94, 121}};
    for (const auto& c : cases) {
        EXPECT_EQ(KobetsuFrame::LocationShrink(c.bytes), c.location) << c.bytes;
        EXPECT_EQ(KobetsuFrame::OwnerShrink(c.bytes), c.owner) << c.bytes;
    }
}

// A page with no field at all: every write fails.
class NoFieldsPage : public ReportFields {
public:
    QString text(const QString&) const override { throw VbError(VbError::SubscriptOutOfRange); }
    void setText(const QString&, const QString&) override { throw VbError(VbError::SubscriptOutOfRange); }
    void setVisible(const QString&, bool) override { throw VbError(VbError::SubscriptOutOfRange); }
    int charSize(const QString&) const override { throw VbError(VbError::SubscriptOutOfRange); }
    void setCharSize(const QString&, int) override { throw VbError(VbError::SubscriptOutOfRange); }
    int x(const QString&) const override { throw VbError(VbError::SubscriptOutOfRange); }
    void setX(const QString&, int) override { throw VbError(VbError::SubscriptOutOfRange); }
};

class NoFieldsPages : public PageSink {
public:
    ReportFields* open(const QString&) override { return &page; }
    void output() override { ++outputs; }
    NoFieldsPage page;
    int outputs = 0;
};

TEST(SurveyFrame, AMissingFieldIsPassedOverOnPage8AndStopsPage10)
{
    ReportRun run; // the run the sheets write through
    const ReportedNames skipped; // each write passed over is reported
    TableSet kobetsu = kobetsuSet(1);
    kobetsu.row(1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("普通"));
    NoFieldsPages pages8;
    EXPECT_NO_THROW(KobetsuFrame::PrintKobetsuSheet(kobetsu, 1, {run, {}, {}}, pages8));
    EXPECT_EQ(pages8.outputs, 3);

    TableSet chiiki(1, QStringLiteral("標準住宅地域"));
    chiiki.add(1, record<ClsTTRJyokyo>({}));
    chiiki.row(1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("普通"));
    NoFieldsPages pages10;
    EXPECT_THROW(ChiikiFrame::PrintChiikiSheet(run, chiiki, {}, pages10), VbError);
    EXPECT_EQ(pages10.outputs, 0);
    // A template that cannot be opened leaves its page out and the others print.
    RecordedPages missing;
    missing.missing.insert(QStringLiteral("Rpt_06-03_ChiikiJyutakuHyojun2"));
    ChiikiFrame::PrintChiikiSheet(run, chiiki, {}, missing);
    EXPECT_EQ(missing.names(), (QStringList{QStringLiteral("Rpt_06-03_ChiikiJyutakuHyojun1"), QStringLiteral("Rpt_06-03_ChiikiJyutakuHyojun3")}));
}

} // namespace
