// The calculation settings of a settings group: default conditions, stored settings and the totals.
#include "../records/RecordsTestSupport.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsHijunSettei.h"
#include "records/ClsTHijunSettei.h"

using namespace Qt::StringLiterals;

namespace {

// A group of region kind 1, individual factors: 街路, 交通・接近, 環境, 画地 (積), 行政的, その他.
void openDefaults(ClsHijunSettei& settei, qint32 chiiki = 1, qint32 youin = 1)
{
    settei.ChiikiKbn(chiiki);
    settei.YouinKbn(youin);
    settei.SetDataForJyokenName();
}

QString names(const ClsHijunSettei& settei)
{
    QStringList out;
    for (qint32 n = 1; n <= settei.JyokenCnt(); ++n)
        out << settei.JyokenNameFromIndex(n) + (settei.WaSekiKbnFromIndex(n) == 2 ? u"(積)"_s : QString());
    return out.join(u',');
}

// TotalKeta, TotalCalcType, TotalWaSekiKbn, TotalCalcKijun.
QList<qint32> totalSettings(const ClsHijunSettei& settei)
{
    return {settei.TotalKeta(), settei.TotalCalcType(), settei.TotalWaSekiKbn(), settei.TotalCalcKijun()};
}

} // namespace

TEST(ClsHijunSettei, DefaultConditionsPerRegionKindAndFactorKind)
{
    const QString kobetsu14 = u"街路条件,交通・接近条件,環境条件,画地条件(積),行政的条件,その他条件"_s;
    const QString chiiki14 = u"街路条件,交通・接近条件,環境条件,行政的条件,その他条件"_s;
    const QString rinchi = u"交通・接近条件,自然的条件,宅地化条件,行政的条件,その他条件"_s;
    const QString nouchi = u"交通・接近条件,自然的条件,画地条件(積),行政的条件,その他条件"_s;
    const struct {
        qint32 chiiki;
        qint32 youin;
        QString expected;
    } cases[] = {
        {1, 1, kobetsu14}, {2, 1, kobetsu14}, {3, 1, kobetsu14}, {4, 1, kobetsu14},
        {1, 2, chiiki14},  {2, 2, chiiki14},  {3, 2, chiiki14},  {4, 2, chiiki14},
        {5, 1, u"画地条件(積),行政的条件,その他条件"_s},
        {5, 2, u"交通・接近条件,環境条件,宅地造成条件(積),行政的条件,その他条件"_s},
        {6, 1, rinchi},    {6, 2, rinchi},    {7, 1, nouchi},    {8, 1, nouchi},
        {7, 2, rinchi},    {8, 2, rinchi},
        {0, 1, {}},        {9, 1, {}},        {1, 0, {}},        {1, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chiiki << ' ' << c.youin);
        ClsHijunSettei settei;
        openDefaults(settei, c.chiiki, c.youin);
        EXPECT_EQ(names(settei), c.expected);
        // Defaults of the totals for a listed group; an unlisted one keeps the new object's zeros.
        const QList<qint32> totals = c.expected.isEmpty() ? QList<qint32>{0, 0, 0, 0} : QList<qint32>{3, 1, 2, 0};
        EXPECT_EQ(totalSettings(settei), totals);
        for (qint32 n = 1; n <= settei.JyokenCnt(); ++n) {
            EXPECT_EQ(settei.CalcTypeFromIndex(n), 1);
            EXPECT_EQ(settei.CalcKijunFromIndex(n), 0);
            EXPECT_EQ(settei.KetaFromIndex(n), 3);
        }
        EXPECT_EQ(settei.JyokenNameFromIndex(0), QString());
        EXPECT_EQ(settei.JyokenNameFromIndex(settei.JyokenCnt() + 1), QString());
    }

    // An unlisted group empties the list and leaves the totals as they were.
    ClsHijunSettei settei;
    openDefaults(settei);
    settei.TotalKeta(5);
    openDefaults(settei, 9, 1);
    EXPECT_EQ(settei.JyokenCnt(), 0);
    EXPECT_EQ(settei.TotalKeta(), 5);
}

// Totals of each combination, rounding base, digit setting and rounding kind. The examples of
// kind 1 are the documented ones; the values of kinds 2, 6 and 7 were computed apart from this
// code by a decimal model (double products, then exact rounding of the fixed-point amount).
TEST(ClsHijunSettei, RecalcTotalsTable)
{
    const struct {
        qint32 waSeki;
        qint32 kijun;
        qint32 keta;
        qint32 calcType;
        QList<double> diffs;
        double expected;
    } cases[] = {
        {1, 0, 2, 1, {-5, 3, 0}, -2.0},
        {1, 1, 2, 1, {-5, 3, 0}, -2.0},          // a sum ignores the rounding base
        {1, 7, 2, 1, {-5, 3, 0}, -2.0},
        {2, 0, 2, 1, {-5, 3}, -2.2},             // conditions of combination 和 still multiply
        {2, 1, 2, 1, {-5, 3}, -2.1},
        {2, 0, 1, 1, {-2.5}, -3},
        {2, 1, 1, 1, {-2.5}, -2},
        {2, 0, 3, 1, {0, 0}, 0},
        {2, 1, 3, 1, {0, 0}, 0},
        {2, 0, 2, 2, {-5, 3}, -2.1},
        {2, 1, 2, 2, {-5, 3}, -2.2},
        {1, 0, 3, 2, {1.234, 2.345}, 3.57},
        {1, 0, 1, 2, {-0.5, -1.26}, -1},
        {2, 0, 4, 2, {-3.33, 7.77, 1.5}, 5.744},
        {2, 0, 2, 6, {-5, 3}, -2.2},
        {2, 1, 2, 6, {-5, 3}, -2.1},
        {1, 0, 1, 6, {12.05}, 12},
        {1, 0, 1, 6, {12.1}, 13},
        {2, 1, 3, 6, {2.5, -1.25, 0.4}, 1.63},
        {1, 0, 2, 7, {12.3}, 12.0},
        {1, 0, 2, 7, {12.4}, 12.5},
        {1, 0, 2, 7, {-12.4, -0.3}, -13.0},
        {2, 0, 2, 7, {-0.37}, 0},
        {2, 1, 2, 7, {-0.37}, -0.5},
        {2, 0, 1, 7, {3, 4}, 10},
        {2, 1, 3, 7, {-6, 3, 1.1}, -2.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "combination " << c.waSeki << " base " << c.kijun << " keta " << c.keta
                                        << " kind " << c.calcType << " first " << c.diffs.first());
        // The computed column by position, the decided column by name: each total follows its own.
        ClsHijunSettei calc, shusei;
        for (ClsHijunSettei* settei : {&calc, &shusei}) {
            openDefaults(*settei);
            settei->TotalWaSekiKbn(c.waSeki);
            settei->TotalCalcKijun(c.kijun);
            settei->TotalKeta(c.keta);
            settei->TotalCalcType(c.calcType);
        }
        for (qint32 i = 0; i < c.diffs.size(); ++i) {
            calc.CalcKakusaFromIndex(i + 1, c.diffs[i]);
            shusei.ShuseiKakusa(shusei.JyokenNameFromIndex(i + 1), c.diffs[i]);
        }
        EXPECT_EQ(calc.TotalCalcKakusa(), c.expected);
        EXPECT_EQ(calc.TotalShuseiKakusa(), 0.0);
        EXPECT_EQ(shusei.TotalShuseiKakusa(), c.expected);
        EXPECT_EQ(shusei.TotalCalcKakusa(), 0.0);
    }
}

TEST(ClsHijunSettei, SettersRecomputeUnlessTheSettingIsUnknown)
{
    ClsHijunSettei settei;
    openDefaults(settei);
    settei.TotalKeta(2);
    settei.CalcKakusa(u"街路条件"_s, -5);
    settei.CalcKakusaFromIndex(2, 3);
    ASSERT_EQ(settei.TotalCalcKakusa(), -2.2);

    // Another combination or base stops the computation: the totals keep their values.
    settei.TotalCalcKijun(2);
    settei.CalcKakusaFromIndex(1, 10);
    EXPECT_EQ(settei.TotalCalcKakusa(), -2.2);
    settei.TotalWaSekiKbn(1); // a sum does not look at the base
    EXPECT_EQ(settei.TotalCalcKakusa(), 13.0);
    settei.TotalWaSekiKbn(0);
    settei.CalcKakusaFromIndex(1, 0);
    EXPECT_EQ(settei.TotalCalcKakusa(), 13.0);
    settei.TotalWaSekiKbn(1);
    EXPECT_EQ(settei.TotalCalcKakusa(), 3.0);

    // Unknown names and positions read 0 or "" and their setters neither store nor recompute.
    settei.TotalCalcKakusa(99);
    settei.TotalShuseiKakusa(98);
    const QString none = u"街路"_s;
    for (qint32 n : {0, 7}) {
        settei.KetaFromIndex(n, 4);
        settei.CalcTypeFromIndex(n, 2);
        settei.CalcKijunFromIndex(n, 1);
        settei.WaSekiKbnFromIndex(n, 2);
        settei.CalcTypeNameFromIndex(n, u"切り捨て"_s);
        settei.WaSekiKbnNameFromIndex(n, u"積"_s);
        settei.CalcKijunNameFromIndex(n, MduValmora::RoundTargetName(1));
        settei.ShuseiKakusaFromIndex(n, 1);
        settei.CalcKakusaFromIndex(n, 1);
        EXPECT_EQ(settei.KetaFromIndex(n), 0);
        EXPECT_EQ(settei.CalcTypeFromIndex(n), 0);
        EXPECT_EQ(settei.CalcTypeNameFromIndex(n), QString());
        EXPECT_EQ(settei.WaSekiKbnNameFromIndex(n), QString());
        EXPECT_EQ(settei.CalcKijunNameFromIndex(n), QString());
        EXPECT_EQ(settei.CalcKakusaFromIndex(n), 0.0);
    }
    settei.Keta(none, 4);
    settei.CalcType(none, 2);
    settei.WaSekiKbn(none, 2);
    settei.CalcTypeName(none, u"切り捨て"_s);
    settei.CalcKijunName(none, MduValmora::RoundTargetName(1));
    settei.WaSekiKbnName(none, u"積"_s);
    settei.ShuseiKakusa(none, 1);
    settei.CalcKakusa(none, 1);
    EXPECT_EQ(settei.Keta(none), 0);
    EXPECT_EQ(settei.CalcType(none), 0);
    EXPECT_EQ(settei.WaSekiKbn(none), 0);
    EXPECT_EQ(settei.CalcKijunName(none), QString());
    EXPECT_EQ(settei.ShuseiKakusa(none), 0.0);
    EXPECT_EQ(settei.TotalKeta(), 2);
    EXPECT_EQ(settei.TotalCalcKakusa(), 99.0);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 98.0);

    // A known condition recomputes; Keta by name sets the group's digit setting.
    settei.Keta(u"環境条件"_s, 1);
    EXPECT_EQ(settei.TotalKeta(), 1);
    EXPECT_EQ(settei.Keta(u"街路条件"_s), 1);
    EXPECT_EQ(settei.TotalCalcKakusa(), 3.0);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 0.0);
}

TEST(ClsHijunSettei, SettingsAsTextAndGridChoices)
{
    ClsHijunSettei settei;
    openDefaults(settei);
    const QString gairo = u"街路条件"_s;
    EXPECT_EQ(settei.CalcTypeName(gairo), u"四捨五入"_s);
    EXPECT_EQ(settei.WaSekiKbnName(gairo), u"和"_s);
    EXPECT_EQ(settei.WaSekiKbnName(u"画地条件"_s), u"積"_s);
    EXPECT_EQ(settei.CalcKijunName(gairo), u"格差(+,-)に対しての丸め計算を実行"_s);

    settei.CalcTypeName(gairo, u"丸め計算"_s);
    settei.WaSekiKbnName(gairo, u"積"_s);
    settei.CalcKijunName(gairo, u"格差(100基準)に対しての丸め計算を実行"_s);
    EXPECT_EQ(settei.CalcType(gairo), 7);
    EXPECT_EQ(settei.WaSekiKbn(gairo), 2);
    EXPECT_EQ(settei.CalcKijunFromIndex(1), 1);
    settei.CalcTypeNameFromIndex(1, u"切り上げ"_s);
    EXPECT_EQ(settei.CalcTypeFromIndex(1), 6);
    settei.CalcTypeNameFromIndex(1, u"なし"_s); // an unknown text becomes code 0
    EXPECT_EQ(settei.CalcTypeFromIndex(1), 0);

    EXPECT_EQ(settei.CalcTypeSpdData(), u"四捨五入\t切り捨て\t切り上げ\t丸め計算"_s);
    EXPECT_EQ(settei.WaSekiKbnSpdData(), u"和\t積"_s);
    EXPECT_EQ(settei.CalcKijunSpdData(),
              u"格差(+,-)に対しての丸め計算を実行\t格差(100基準)に対しての丸め計算を実行"_s);
}

TEST(ClsHijunSettei, GetKakusaTruncatesAtTheGroupDigitSetting)
{
    ClsHijunSettei settei;
    openDefaults(settei);
    const struct {
        qint32 keta;
        double value;
        double expected;
    } cases[] = {
        {2, 2.56, 2.5}, {2, -2.56, -2.5}, {3, 2.569, 2.56}, {1, -0.99, 0}, {3, -3.456, -3.45}, {5, 1.23456, 1.2346},
    };
    for (const auto& c : cases) {
        settei.TotalKeta(c.keta);
        EXPECT_EQ(settei.GetKakusa(c.value), c.expected) << c.keta << ' ' << c.value;
    }
}

namespace {

struct SetteiDb : RecordsDb {
    void SetUp() override { createTableOf(*db, ClsTHijunSettei()); }

    qint32 next = 1;
    void addSetting(qint32 kbn, qint32 chiiki, const QString& youto, const QString& jyoken, qint32 keta, qint32 waSeki,
                    qint32 hasu, qint32 kijun)
    {
        addRow(*db, "T_HIJUNSETTEI",
               {{"F_CODE", next++}, {"F_KBN", kbn}, {"F_CHIIKI_KBN", chiiki}, {"F_YOUTO_NAME", youto},
                {"F_JYOKEN_NAME", jyoken}, {"F_KETA", keta}, {"F_WASEKI_KBN", waSeki}, {"F_HASU", hasu},
                {"F_CALC_KIJUN", kijun}});
    }

    void open(ClsHijunSettei& settei, const QString& youto)
    {
        settei.DBObj(db);
        settei.YouinKbn(1);
        settei.ChiikiKbn(1);
        settei.YoutoName(youto);
        settei.SetData();
    }
};

} // namespace

TEST_F(SetteiDb, SetDataReadsTheGroupsStoredRowsOverTheDefaults)
{
    const QString use = u"優良'住宅地域"_s;
    addSetting(1, 1, use, u"街路条件"_s, 5, 2, 7, 1);
    addSetting(1, 1, use, QString(), 2, 1, 6, 1);
    addSetting(1, 1, use, u"古い条件"_s, 2, 2, 2, 1); // not in the list: passed over
    addSetting(1, 1, use, u"環境条件"_s, 2, 2, 6, 0);
    addSetting(1, 1, use, u"街路条件"_s, 2, 2, 2, 1); // the later row wins
    addSetting(2, 1, use, u"行政的条件"_s, 2, 2, 2, 1); // other groups
    addSetting(1, 2, use, u"行政的条件"_s, 2, 2, 2, 1);
    addSetting(1, 1, u"優良住宅地域"_s, u"行政的条件"_s, 2, 2, 2, 1);

    ClsHijunSettei settei;
    settei.ChiikiKbn(1);
    settei.YouinKbn(1);
    settei.SetDataForJyokenName();
    settei.CalcKakusaFromIndex(1, 4);
    open(settei, use);

    EXPECT_EQ(totalSettings(settei), (QList<qint32>{2, 6, 1, 1}));
    EXPECT_EQ(settei.JyokenCnt(), 6);
    EXPECT_EQ(settei.Keta(u"街路条件"_s), 2); // the group's, not the stored 5 of the first row
    EXPECT_EQ(settei.CalcType(u"街路条件"_s), 2);
    EXPECT_EQ(settei.WaSekiKbn(u"街路条件"_s), 2);
    EXPECT_EQ(settei.CalcKijunFromIndex(1), 1);
    EXPECT_EQ(settei.CalcType(u"環境条件"_s), 6);
    EXPECT_EQ(settei.WaSekiKbn(u"環境条件"_s), 2);
    EXPECT_EQ(settei.CalcType(u"行政的条件"_s), 1);
    EXPECT_EQ(settei.WaSekiKbn(u"行政的条件"_s), 1);
    // The differences start again at 0 and the totals are not computed.
    EXPECT_EQ(settei.CalcKakusaFromIndex(1), 0.0);
    EXPECT_EQ(settei.TotalCalcKakusa(), 0.0);

    ClsHijunSettei bare;
    open(bare, u"標準住宅地域"_s);
    EXPECT_EQ(totalSettings(bare), (QList<qint32>{3, 1, 2, 0}));
    EXPECT_EQ(names(bare), u"街路条件,交通・接近条件,環境条件,画地条件(積),行政的条件,その他条件"_s);

    ClsHijunSettei unset;
    unset.ChiikiKbn(1);
    unset.YouinKbn(1);
    EXPECT_EQ(errorOf([&] { unset.SetData(); }), 91);
}

// A stored setting outside its set, of the totals or of a condition, reads as its default and is
// named once, with the condition, the value as stored and what is used instead; the group's other
// settings read as stored.
TEST_F(SetteiDb, StoredSettingOutsideItsSetReadsAsItsDefaultNamed)
{
    const struct {
        const char* column;
        const char* jyoken; // "" the totals row
        Variant stored;
        qint32 read;
        const char16_t* note;
    } cases[] = {
        {"F_KETA", "", Variant(qint32(0)), 2,
         u"比準計算設定の格差小数点設定が読めません（0：範囲外の値です）。小数点以下1桁で計算しています。"},
        {"F_HASU", "", Variant(qint32(9)), 1, u"比準計算設定の端数計算方法（格差計算設定）が読めません（9：範囲外の値です）。四捨五入で計算しています。"},
        {"F_HASU", "街路条件", Variant(u"abc"_s), 1,
         u"比準計算設定の端数計算方法（街路条件）が読めません（abc：数値ではありません）。四捨五入で計算しています。"},
        // the combination's default is the row's: the totals' product, a condition's sum unless the
        // catalogue marks it a product
        {"F_WASEKI_KBN", "", Variant::null(), 2, // a code left NULL is loaded as none
         u"比準計算設定の和・積区分（格差計算設定）が読めません（値がありません）。積で計算しています。"},
        {"F_WASEKI_KBN", "", Variant(u"abc"_s), 2,
         u"比準計算設定の和・積区分（格差計算設定）が読めません（abc：数値ではありません）。積で計算しています。"},
        {"F_WASEKI_KBN", "", Variant(qint32(0)), 2,
         u"比準計算設定の和・積区分（格差計算設定）が読めません（0：範囲外の値です）。積で計算しています。"},
        {"F_WASEKI_KBN", "街路条件", Variant(qint32(3)), 1,
         u"比準計算設定の和・積区分（街路条件）が読めません（3：範囲外の値です）。和で計算しています。"},
        {"F_WASEKI_KBN", "画地条件", Variant(u"1e999"_s), 2,
         u"比準計算設定の和・積区分（画地条件）が読めません（範囲外の数値です）。積で計算しています。"},
        {"F_CALC_KIJUN", "", Variant(u"1e999"_s), 0, // the column keeps it as infinity, which has no text
         u"比準計算設定の格差計算方法（格差計算設定）が読めません（範囲外の数値です）。格差(+,-)に対しての丸め計算で計算しています。"},
        {"F_CALC_KIJUN", "街路条件", Variant(qint32(-1)), 0,
         u"比準計算設定の格差計算方法（街路条件）が読めません（-1：範囲外の値です）。格差(+,-)に対しての丸め計算で計算しています。"},
    };
    qint32 group = 0;
    for (const auto& c : cases) {
        const QString use = u"用途%1"_s.arg(++group);
        const QString jyoken = QString::fromUtf8(c.jyoken);
        for (const QString& row : {QString(), u"街路条件"_s, u"画地条件"_s}) {
            QList<std::pair<QString, Variant>> values{{"F_CODE", next++},     {"F_KBN", 1},       {"F_CHIIKI_KBN", 1},
                                                      {"F_YOUTO_NAME", use},   {"F_JYOKEN_NAME", row}, {"F_KETA", 3},
                                                      {"F_WASEKI_KBN", 2},     {"F_HASU", 6},      {"F_CALC_KIJUN", 1}};
            if (row == jyoken)
                for (auto& [field, value] : values)
                    if (field == QLatin1String(c.column))
                        value = c.stored;
            addRow(*db, "T_HIJUNSETTEI", values);
        }
        ClsHijunSettei settei;
        open(settei, use);
        const QString column = QString::fromLatin1(c.column);
        const QList<std::pair<QString, qint32>> read =
            jyoken.isEmpty()
                ? QList<std::pair<QString, qint32>>{{"F_KETA", settei.TotalKeta()}, {"F_HASU", settei.TotalCalcType()},
                                                    {"F_WASEKI_KBN", settei.TotalWaSekiKbn()},
                                                    {"F_CALC_KIJUN", settei.TotalCalcKijun()}}
                : QList<std::pair<QString, qint32>>{{"F_HASU", settei.CalcType(jyoken)}, {"F_WASEKI_KBN", settei.WaSekiKbn(jyoken)},
                                                    {"F_CALC_KIJUN", settei.CalcKijunFromIndex(settei.JyokenIndex(jyoken))}};
        const QHash<QString, qint32> stored{{"F_KETA", 3}, {"F_HASU", 6}, {"F_WASEKI_KBN", 2}, {"F_CALC_KIJUN", 1}};
        for (const auto& [field, value] : read)
            EXPECT_EQ(value, field == column ? c.read : stored[field]) << c.column << ' ' << c.jyoken << ' ' << field.toStdString();
        EXPECT_EQ(settei.SettingsNotes(), QStringList{QString::fromUtf16(c.note)}) << c.column << ' ' << c.jyoken;
    }
}
