// The stored numbers of a card that no conversion takes, named by the screen that enters them, the
// row there and the field's caption: a table of stored values, each alone in a card of a
// neighbourhood with a similar region and a published land price.
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"
#include "records/UnreadableNumbers.h"
#include "RecordsTestSupport.h"

namespace {

using namespace Qt::StringLiterals;

QStringList described(dao::Database& db)
{
    QStringList lines;
    for (const UnreadableNumber& n : UnreadableNumbers(db, 20))
        lines << n.screen + u'|' + n.row + u'|' + n.caption + u'|' + n.reason;
    return lines;
}

TEST_F(RecordsDb, StoredNumbersNoConversionTakesAreNamedByScreenRowAndCaption)
{
    createTableOf(*db, ClsTTRJyokyo());
    createTableOf(*db, ClsTTRRuiji());
    createTableOf(*db, ClsTKouji());
    createTableOf(*db, ClsTTRTitle());
    createTableOf(*db, ClsTKobetsuSettei());
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 1}, {u"F_FUGOU"_s, 1}});
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 2}, {u"F_FUGOU"_s, 2}});
    addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, 7}, {u"F_FUGOU"_s, u"a"_s}, {u"F_JYOKYO_CODE"_s, 2}});
    addRow(*db, u"T_KOUJI"_s, {{u"F_CODE"_s, 1}, {u"F_NUMBER1"_s, u"桶川"_s}, {u"F_NUMBER2"_s, 5}, {u"F_NUMBER3"_s, 1}});
    addRow(*db, u"T_TITLE"_s, {{u"F_CODE"_s, 1}});
    addRow(*db, u"T_KOBETSUSETTEI"_s, {{u"F_CODE"_s, 1}, {u"F_PAGE"_s, 3}});
    // the title row's print switches as the settings screen names them; the cover's namer, asked
    // after it, names one of them too
    const QStringList switches{u"F_OPTION_PRINT01"_s, u"F_PRINT04_DOJO"_s};
    RegisterUnreadableColumnNames(u"T_TITLE"_s, u"設定"_s, [switches](const QString& column) {
        return switches.contains(column) ? column : QString();
    });
    RegisterUnreadableColumnNames(u"T_TITLE"_s, u"表紙登録"_s, [](const QString& column) {
        return column == u"F_OPTION_PRINT01"_s || column == u"F_JITEN_YEAR"_s ? column : QString();
    });
    const QString range = u"範囲外の数値です"_s, text = u"数値ではない文字列です"_s;
    const QString neighbourhood = u"近隣地域登録|近隣地域2|"_s;
    const struct {
        const char* table;
        const char* column; // a Long column, or a Double
        const char* value;  // as SQL writes it
        QString line;       // none for a value that converts
    } cases[] = {
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "-9223372036854775808", neighbourhood + u"評価格|"_s + range},
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "9223372036854775807", neighbourhood + u"評価格|"_s + range},
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "-2147483647", QString()},
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "2147483648", neighbourhood + u"評価格|"_s + range},
        // a number past the double range is an infinity, past every range
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "-9e999", neighbourhood + u"評価格|"_s + range},
        {"T_JYOKYO", "F_HENDO_KOUJI", "'1e999'", neighbourhood + u"変動率(%)-公示地|"_s + range},
        {"T_JYOKYO", "F_HYOKA_KAKAKU", "'abc'", neighbourhood + u"評価格|"_s + text},
        {"T_JYOKYO", "F_HENDO_KOUJI", "-1e300", neighbourhood + u"変動率(%)-公示地|"_s + range},
        {"T_JYOKYO", "F_HENDO_KOUJI", "-9223372036854775808", neighbourhood + u"変動率(%)-公示地|"_s + range},
        // a subnormal is no figure, as no page prints one
        {"T_JYOKYO", "F_HENDO_KOUJI", "4.94065645841247e-324", neighbourhood + u"変動率(%)-公示地|"_s + range},
        // the money range exactly as the writers hold it: .5 inside, .625 (the limit's double) outside
        {"T_JYOKYO", "F_HENDO_KOUJI", "922337203685477.5", QString()},
        {"T_JYOKYO", "F_HENDO_KOUJI", "-922337203685477.5", QString()},
        {"T_JYOKYO", "F_HENDO_KOUJI", "922337203685477.625", neighbourhood + u"変動率(%)-公示地|"_s + range},
        {"T_JYOKYO", "F_HENDO_KOUJI", "-922337203685477.625", neighbourhood + u"変動率(%)-公示地|"_s + range},
        {"T_RUIJI", "F_GYO", "1e10", u"類似地域登録|近隣地域2 類似地域a|行|"_s + range},
        {"T_KOUJI", "F_JIREI_JIJYO_HOSEI", "'x'", u"公示地ﾃﾞｰﾀ登録|桶川－5－1|事情補正率|"_s + text},
        // the title row: its print switches on the settings screen that names them first, its price
        // date on the cover's
        {"T_TITLE", "F_OPTION_PRINT01", "'x'", u"設定||地目別印刷物使用可不可|"_s + text},
        {"T_TITLE", "F_PRINT04_DOJO", "'x'", u"設定||土壌の良否ラベル印字|"_s + text},
        {"T_TITLE", "F_JITEN_YEAR", "'x'", u"表紙登録||価格時点-年|"_s + text},
        // a survey page's row by its page, as the survey-date screen's own notes name it
        {"T_KOBETSUSETTEI", "F_CHOUSA_YY", "'x'", u"調査日等登録|ﾍﾟｰｼﾞ 3|調査年月日(年)|"_s + text},
    };
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table), column = QLatin1String(c.column);
        SCOPED_TRACE((table + u'.' + column + u" = "_s + QLatin1String(c.value)).toStdString());
        const QString where = table == u"T_JYOKYO"_s ? u" WHERE F_CODE = 2"_s : QString();
        db->execute(u"UPDATE %1 SET %2 = %3%4"_s.arg(table, column, QLatin1String(c.value), where));
        EXPECT_EQ(described(*db), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        db->execute(u"UPDATE %1 SET %2 = 0"_s.arg(table, column));
    }
}

// The lines stop at the limit.
TEST_F(RecordsDb, NoMoreStoredNumbersAreNamedThanAsked)
{
    createTableOf(*db, ClsTTRJyokyo());
    for (int code = 1; code <= 3; ++code)
        addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, code}, {u"F_FUGOU"_s, code}, {u"F_HYOKA_KAKAKU"_s, u"x"_s}});
    EXPECT_EQ(UnreadableNumbers(*db, 2).size(), 2);
    EXPECT_EQ(UnreadableNumbers(*db, 5).size(), 3);
}

} // namespace
