// The stored numbers of a card that no conversion takes, named by table, row and column: a table of
// stored values in the neighbourhoods' columns, each alone in a card of two rows.
#include "records/ClsTTRJyokyo.h"
#include "records/UnreadableNumbers.h"
#include "RecordsTestSupport.h"

namespace {

using namespace Qt::StringLiterals;

TEST_F(RecordsDb, StoredNumbersNoConversionTakesAreNamed)
{
    createTableOf(*db, ClsTTRJyokyo());
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 1}, {u"F_FUGOU"_s, 1}});
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 2}, {u"F_FUGOU"_s, 2}});
    const QString kakaku = u"T_JYOKYO 2：F_HYOKA_KAKAKU 評価格（%1）"_s, hendo = u"T_JYOKYO 2：F_HENDO_KOUJI 変動率(%)-公示地（%1）"_s;
    const QString range = u"範囲外の数値です"_s;
    const struct {
        const char* column; // a Long column, or a Double
        const char* value;  // as SQL writes it
        QString line;       // of row 2; none for a value that converts
    } cases[] = {
        {"F_HYOKA_KAKAKU", "-9223372036854775808", kakaku.arg(range)},
        {"F_HYOKA_KAKAKU", "9223372036854775807", kakaku.arg(range)},
        {"F_HYOKA_KAKAKU", "-2147483647", QString()},
        {"F_HYOKA_KAKAKU", "2147483648", kakaku.arg(range)},
        {"F_HYOKA_KAKAKU", "-9e999", kakaku.arg(u"数値ではありません"_s)},
        {"F_HYOKA_KAKAKU", "'abc'", kakaku.arg(u"数値ではない文字列です"_s)},
        {"F_HENDO_KOUJI", "-1e300", hendo.arg(range)},
        {"F_HENDO_KOUJI", "-9223372036854775808", hendo.arg(range)},
        {"F_HENDO_KOUJI", "4.94065645841247e-324", QString()},
    };
    for (const auto& c : cases) {
        const QString column = QLatin1String(c.column);
        SCOPED_TRACE((column + u" = "_s + QLatin1String(c.value)).toStdString());
        db->execute(u"UPDATE T_JYOKYO SET %1 = %2 WHERE F_CODE = 2"_s.arg(column, QLatin1String(c.value)));
        EXPECT_EQ(UnreadableNumbers(*db, 20), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        db->execute(u"UPDATE T_JYOKYO SET %1 = 0"_s.arg(column));
    }
}

} // namespace
