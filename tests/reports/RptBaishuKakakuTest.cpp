// The purchase-land price report: lands to a page, the column of each condition, the trial price,
// and the breakdown by land category.
#include "EveryBoxAnswered.h"
#include "PriceCard.h"

namespace {

struct BaishuReport : PriceCard {
    qint32 residential = 0; // six conditions, "その他条件" the sixth
    qint32 paddy = 0;       // five conditions, "その他条件" the fifth

    void SetUp() override
    {
        PriceCard::SetUp();
        residential = CaseDb::addNeighbourhood(*db, 4, 1, u"標準住宅地域"_s,
                                               {{"F_HYOJUN_FUGOU", 12}, {"F_HYOKA_KAKAKU", 100000},
                                                {"F_HYOJUN_SHOZAI", u"甲市一丁目1番"_s}});
        paddy = CaseDb::addNeighbourhood(*db, 2, 7, u"田地地域"_s, {{"F_HYOJUN_FUGOU", 3}, {"F_HYOKA_KAKAKU", 12345}});
    }
    QList<ReportPage> printReport(qint32 code, std::int32_t mode, const QString& chimoku = QString())
    {
        return print([&](ClsRpt_CoRpt& rpt) { rpt.Print04(*jyokyo(code), card.path(), mode, chimoku, MduPrint::ePreview); });
    }
};

TEST_F(BaishuReport, SeventeenLandsAPageEachPageWithItsHead)
{
    for (int i = 1; i <= 18; ++i)
        addTaisho(residential, i, {{"F_FUGOU", u"%1"_s.arg(i)}, {"F_SHOZAI", u"乙町%1番地  "_s.arg(i)}, {"F_BAISHU_KAKAKU", 90000 + i}});
    const QList<ReportPage> pages = printReport(residential, 0);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].text(u"F_FUGOU_17"_s), u"17"_s);
    EXPECT_EQ(pages[1].text(u"F_FUGOU_1"_s), u"18"_s);
    EXPECT_EQ(pages[1].text(u"F_FUGOU_2"_s), QString());
    EXPECT_EQ(pages[1].text(u"F_SHOZAI_1"_s), u"乙町18番地"_s);
    EXPECT_EQ(pages[1].text(u"F_BAISHU_KAKAKU_1"_s), u"90,018"_s);
    for (const ReportPage& page : pages) {
        EXPECT_EQ(page.text(u"F_HYOJUN_FUGOU"_s), u"標準地 12"_s);
        EXPECT_EQ(page.text(u"F_FUGOU"_s), u"12"_s);
        EXPECT_EQ(page.text(u"F_HYOJUN_SHOZAI"_s), u"甲市一丁目1番"_s);
        EXPECT_EQ(page.text(u"F_HYOJUN_KAKAKU"_s), u"100,000円／㎡"_s);
        EXPECT_EQ(page.text(u"F_JITEN_YEAR"_s), u"5"_s);
        EXPECT_EQ(page.text(u"F_JYOKEN_1"_s), u"街路条件"_s);
        for (const char* field : {"F_TITLE_HOJYO", "LblChiiki", "F_CHIIKI", "LblChimoku", "F_CHIMOKU"})
            EXPECT_FALSE(page.visible(QString::fromLatin1(field))) << field;
    }
}

// "その他条件" goes to the sixth column wherever it stands; the other conditions to their own.
TEST_F(BaishuReport, OtherConditionsAlwaysInTheSixthColumn)
{
    const qint32 a = addTaisho(residential, 1, {{"F_FUGOU", u"A"_s}});
    addDifference(a, u"街路条件"_s, u"系統及び連続性"_s, -20);
    addDifference(a, u"行政的条件"_s, u"用途地域等の地域・地区等"_s, -50);
    addDifference(a, u"その他条件"_s, u"その他"_s, 25);
    const qint32 b = addTaisho(paddy, 1, {{"F_FUGOU", u"B"_s}});
    addDifference(b, u"交通・接近条件"_s, u"最寄集落への接近性"_s, 2);
    addDifference(b, u"行政的条件"_s, u"行政上の規制の程度"_s, -3);
    addDifference(b, u"その他条件"_s, u"その他"_s, -1);

    const struct {
        qint32 region;
        QStringList labels;  // F_JYOKEN_1 to 5
        QStringList bunshi;  // F_KAKUSA1_BUNSHI_1 to F_KAKUSA6_BUNSHI_1
        QString total;
    } cases[] = {
        {residential,
         {u"街路条件"_s, u"交通・接近条件"_s, u"環境条件"_s, u"画地条件"_s, u"行政的条件"_s},
         {u"80.00"_s, u"100.00"_s, u"100.00"_s, u"100.00"_s, u"50.00"_s, u"125.00"_s},
         u"50.00"_s}, // the conditions multiply
        {paddy,
         {u"交通・接近条件"_s, u"自然的条件"_s, u"画地条件"_s, u"行政的条件"_s, u""_s},
         {u"102.00"_s, u"100.00"_s, u"100.00"_s, u"97.00"_s, u""_s, u"99.00"_s},
         u"97.95"_s},
    };
    for (const auto& c : cases) {
        const QList<ReportPage> pages = printReport(c.region, 0);
        ASSERT_EQ(pages.size(), 1);
        QStringList labels, bunshi;
        for (int m = 1; m <= 5; ++m)
            labels << pages[0].text(u"F_JYOKEN_%1"_s.arg(m));
        for (int col = 1; col <= 6; ++col)
            bunshi << pages[0].text(u"F_KAKUSA%1_BUNSHI_1"_s.arg(col));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(bunshi, c.bunshi);
        EXPECT_EQ(pages[0].text(u"F_KAKUSA_BUNSHI_1"_s), c.total);
        EXPECT_EQ(pages[0].text(u"F_KAKUSA6_BUNBO_1"_s), u"100"_s);
    }
}

// The trial price is the valuation price times the total fraction, cut to whole yen; the fraction
// has the card's total digit setting (two decimals without a setting of its own).
TEST_F(BaishuReport, TrialPriceIsTruncated)
{
    const struct {
        qint32 hyoka;
        double total;
        const char* fraction;
        const char* trial;
    } cases[] = {{100000, -3.5, "96.50", "96,500"}, {12345, -3.55, "96.45", "11,906"}, {50000, 2, "102.00", "51,000"}};
    int i = 0;
    for (const auto& c : cases) {
        update("T_JYOKYO", residential, {{"F_HYOKA_KAKAKU", c.hyoka}});
        const qint32 land = addTaisho(residential, ++i, {{"F_FUGOU", u"L%1"_s.arg(i)}});
        addDifference(land, u"その他条件"_s, u"その他"_s, c.total);
        const QList<ReportPage> pages = printReport(residential, 0);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].text(u"F_KAKUSA_BUNSHI_%1"_s.arg(i)), QString::fromLatin1(c.fraction)) << c.total;
        EXPECT_EQ(pages[0].text(u"F_SANTEI_KAKAKU_%1"_s.arg(i)), QString::fromLatin1(c.trial)) << c.total;
        db->execute(u"DELETE FROM T_TAISHO"_s);
        db->execute(u"DELETE FROM T_TAISHO_HYOJUN"_s);
        i = 0;
    }
}

// Mode 1 prints the lands of the category only, with the category and the neighbourhood on the
// page; a category with a quote is matched as it stands; one no land has prints nothing.
TEST_F(BaishuReport, ByLandCategory)
{
    addTaisho(residential, 1, {{"F_FUGOU", u"A"_s}, {"F_CHIMOKU", u"宅地"_s}});
    addTaisho(residential, 2, {{"F_FUGOU", u"B"_s}, {"F_CHIMOKU", u"雑種地'(駐車場)"_s}});
    addTaisho(residential, 3, {{"F_FUGOU", u"C"_s}, {"F_CHIMOKU", u"宅地"_s}});
    const struct {
        QString chimoku;
        QStringList lands;
    } cases[] = {{u"宅地"_s, {u"A"_s, u"C"_s}}, {u"雑種地'(駐車場)"_s, {u"B"_s}}, {u"' OR 1=1 --"_s, {}}, {u"田"_s, {}}};
    for (const auto& c : cases) {
        preview.pages.clear();
        const QList<ReportPage> pages = printReport(residential, 1, c.chimoku);
        if (c.lands.isEmpty()) {
            EXPECT_TRUE(pages.isEmpty()) << c.chimoku.toStdString();
            EXPECT_EQ(preview.pages.size(), 0);
            continue;
        }
        ASSERT_EQ(pages.size(), 1) << c.chimoku.toStdString();
        QStringList lands;
        for (int l = 1; l <= c.lands.size() + 1; ++l)
            lands << pages[0].text(u"F_FUGOU_%1"_s.arg(l));
        EXPECT_EQ(lands, c.lands + QStringList{QString()});
        EXPECT_EQ(pages[0].text(u"F_CHIMOKU"_s), c.chimoku);
        EXPECT_EQ(pages[0].text(u"F_CHIIKI"_s), u"同一状況地域 IV"_s);
        EXPECT_EQ(pages[0].text(u"F_TITLE_HOJYO"_s), u"（分類明細）"_s);
        for (const char* field : {"F_TITLE_HOJYO", "LblChiiki", "F_CHIIKI", "LblChimoku", "F_CHIMOKU"})
            EXPECT_TRUE(pages[0].visible(QString::fromLatin1(field))) << field;
    }
}

TEST_F(BaishuReport, NoLandsNoPage)
{
    EXPECT_TRUE(printReport(paddy, 0).isEmpty());
    EXPECT_TRUE(preview.pages.isEmpty()) << "no page opened";
}

// A neighbourhood without a valuation price and a land without a purchase price print those
// prices, and the trial price that follows from nothing, blank: never "0円／㎡".
TEST_F(BaishuReport, PricesNobodyEnteredPrintBlank)
{
    update("T_JYOKYO", residential, {{"F_HYOKA_KAKAKU", 0}});
    addTaisho(residential, 1, {{"F_FUGOU", u"A"_s}, {"F_BAISHU_KAKAKU", 0}});
    addTaisho(paddy, 1, {{"F_FUGOU", u"B"_s}, {"F_BAISHU_KAKAKU", 11000}});
    const struct {
        qint32* region;
        QList<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {&residential,
         {{"F_HYOJUN_KAKAKU", ""}, {"F_HYOJUN_KAKAKU_1", ""}, {"F_SANTEI_KAKAKU_1", ""}, {"F_BAISHU_KAKAKU_1", ""}, {"F_FUGOU_1", "A"}}},
        {&paddy,
         {{"F_HYOJUN_KAKAKU", "12,345円／㎡"}, {"F_HYOJUN_KAKAKU_1", "12,345"}, {"F_SANTEI_KAKAKU_1", "12,345"},
          {"F_BAISHU_KAKAKU_1", "11,000"}}},
    };
    for (const auto& c : cases) {
        const QList<ReportPage> pages = printReport(*c.region, 0);
        ASSERT_EQ(pages.size(), 1);
        for (const auto& [field, text] : c.fields)
            EXPECT_EQ(pages[0].text(QString::fromLatin1(field)), QString::fromUtf8(text)) << field;
    }
}

// The digit setting of the totals outside its set (1 to 5) reads as a new item's, one decimal,
// named at the page's foot: never "nan", never a difference dropped, never a stopped run.
TEST_F(BaishuReport, DigitSettingOutsideItsSetReadsAsOneDecimalNamed)
{
    const qint32 land = addTaisho(residential, 1, {{"F_FUGOU", u"A"_s}});
    addDifference(land, u"その他条件"_s, u"その他"_s, 3);
    const struct {
        const char* what;
        Variant keta;
        const char* fraction;
        const char* named; // in the note: the value as stored and why it was not read
    } cases[] = {
        {"2, as stored", Variant(qint32(2)), "103.0", nullptr},
        {"3, as stored", Variant(qint32(3)), "103.00", nullptr},
        {"0", Variant(qint32(0)), "103.0", "（0：範囲外の値です）"},
        {"9", Variant(qint32(9)), "103.0", "（9：範囲外の値です）"},
        {"NULL", Variant::null(), "103.0", "（値がありません）"},
        {"abc", Variant(u"abc"_s), "103.0", "（abc：数値ではありません）"},
        {"1e999, kept as infinity", Variant(u"1e999"_s), "103.0", "（範囲外の数値です）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto hijun = dao::Database::open(card.path() + u"/Hijun.MDB"_s);
            hijun->execute(u"DELETE FROM T_HIJUNSETTEI"_s);
            addRow(*hijun, u"T_HIJUNSETTEI"_s,
                   {{"F_CODE", 1}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", u"標準住宅地域"_s}, {"F_JYOKEN_NAME", QString()},
                    {"F_KETA", c.keta}, {"F_WASEKI_KBN", 2}, {"F_HASU", 1}, {"F_CALC_KIJUN", 0}});
            hijun->close();
        }
        const QList<ReportPage> pages = printReport(residential, 0);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].text(u"F_KAKUSA_BUNSHI_1"_s), QString::fromLatin1(c.fraction));
        EXPECT_EQ(pages[0].text(u"F_SANTEI_KAKAKU_1"_s), u"103,000"_s);
        const QString notes = pages[0].text(u"F_CHUKI"_s);
        if (c.named) {
            EXPECT_TRUE(notes.contains(u"格差小数点設定"_s)) << notes.toStdString();
            EXPECT_TRUE(notes.contains(QString::fromUtf8(c.named))) << notes.toStdString();
            EXPECT_TRUE(notes.contains(u"小数点以下1桁で計算しています"_s)) << notes.toStdString();
        } else {
            EXPECT_FALSE(notes.contains(u"格差小数点設定"_s)) << notes.toStdString();
        }
    }
}

} // namespace

// The differences rest on the region kind's conditions: a neighbourhood whose kind names none
// prints no difference and no trial price of its lands, and its foot says why (and the kind as
// stored), where a kind of the list prints them.
TEST_F(BaishuReport, AKindThatNamesNoneLeavesTheDifferencesAndTrialPriceBlankNamed)
{
    const qint32 a = addTaisho(residential, 1, {{"F_FUGOU", u"A"_s}, {"F_BAISHU_KAKAKU", 95000}});
    addDifference(a, u"街路条件"_s, u"系統及び連続性"_s, -20);
    const struct {
        const char* stored;
        const char16_t* why;   // "" for a kind of the list
        const char16_t* named; // the kind as stored and why it names none; "" for none
    } cases[] = {{"1", u"", u""},
                 {"99", u"地域名が読めないため", u"空欄：地域名（99：該当する地域名がありません）"},
                 {"'abc'", u"地域名が読めないため", u"空欄：地域名（abc：数値ではありません）"},
                 {"NULL", u"地域名が選ばれていないため", u""},
                 {"0", u"地域名が選ばれていないため", u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        db->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = %1 WHERE F_CODE = ?"_s.arg(QLatin1String(c.stored)), {residential});
        EveryBoxAnswered boxes;
        const QList<ReportPage> pages = printReport(residential, 0);
        ASSERT_EQ(pages.size(), 1);
        const ReportPage& page = pages[0];
        const bool read = !*c.why;
        EXPECT_EQ(page.text(u"F_KAKUSA_BUNSHI_1"_s), read ? u"80.00"_s : QString());
        EXPECT_EQ(page.text(u"F_KAKUSA1_BUNSHI_1"_s), read ? u"80.00"_s : QString());
        EXPECT_EQ(page.text(u"F_SANTEI_KAKAKU_1"_s), read ? u"80,000"_s : QString());
        EXPECT_EQ(page.text(u"F_BAISHU_KAKAKU_1"_s), u"95,000"_s) << "what the land holds itself prints";
        const QString foot = page.text(kPageNotesField);
        EXPECT_EQ(foot.contains(u"空欄：格差・算定価格（%1）"_s.arg(QString::fromUtf16(c.why))), !read) << foot.toStdString();
        if (*c.named) {
            EXPECT_TRUE(foot.contains(QString::fromUtf16(c.named))) << foot.toStdString();
        }
        EXPECT_EQ(boxes.shown.size(), read ? 0 : 1) << "the run's box names the blanks";
    }
}
