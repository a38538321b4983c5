#include "records/ClsTHijunSettei.h"
#include "records/ClsTToriJirei.h"
#include "records/StoredCell.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

const Variant kNull = Variant::null();

// What a reader gives: the value (none as nullopt) and whether it was named.
template <typename T>
void expectReading(const StoredValue::Reading<T>& reading, const std::optional<T>& value, bool named, const char* what)
{
    EXPECT_EQ(reading.value, value) << what;
    EXPECT_EQ(!reading.blank.isEmpty(), named) << what;
}

// Every column of that kind, in every table, as "table.field", sorted.
QStringList columnsOfKind(ColumnKind kind)
{
    QStringList found;
    for (const QString& list : QDir(QStringLiteral(":/columns")).entryList({QStringLiteral("*.tsv")})) {
        const auto table = ColumnTable::of(list.chopped(4));
        for (const ColInfo& column : table->columns())
            if (column.kind == kind)
                found.append(table->tableName() + QLatin1Char('.') + column.fieldName);
    }
    found.sort();
    return found;
}

} // namespace

// A code outside its set reads as its default and is named; one within it as stored.
TEST(StoredValueReaders, CodeOutsideItsSetReadsAsItsDefaultNamed)
{
    ClsTHijunSettei row;
    const struct {
        const char* what;
        Variant stored;
        qint32 read;
        bool named;
    } cases[] = {
        {"1", Variant(qint32(1)), 1, false},      {"5", Variant(qint32(5)), 5, false},
        {"3 as text", Variant("3"), 3, false},    {"0", Variant(qint32(0)), 2, true},
        {"9", Variant(qint32(9)), 2, true},       {"-1", Variant(qint32(-1)), 2, true},
        {"NULL", kNull, 2, true},                 {"abc", Variant("abc"), 2, true},
        {"1e999", Variant("1e999"), 2, true},     {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), 2, true},
        {"2.5e10", Variant(2.5e10), 2, true},
    };
    for (const auto& c : cases) {
        row.COLDATA(QStringLiteral("F_KETA"), c.stored);
        expectReading(row.Cell(QStringLiteral("F_KETA")).Code(), std::optional<qint32>(c.read), c.named, c.what);
    }
    row.COLDATA(QStringLiteral("F_KETA"), Variant(qint32(9)));
    EXPECT_EQ(row.Cell(QStringLiteral("F_KETA")).Code().blank, QStringLiteral("範囲外の値です"));
    // a reader of another kind refuses the column
    EXPECT_ANY_THROW(row.Cell(QStringLiteral("F_KETA")).CaseNumber());
}

namespace {

// What each code column's values mean, written out by hand from the column descriptions: the values
// that have a meaning of their own, and what every other value (another number, NULL, a text)
// reads as. `told` is true where the description itself says ("1 … otherwise", "any other value");
// false where it gives the other values no meaning and the program chose (docs/CODES.md lists
// those). A declaration in data/columns that says otherwise fails here.
struct CodeMeaning {
    const char* column; // table.field
    std::vector<qint32> values;
    qint32 other;
    bool told;
};

const std::vector<CodeMeaning>& codeMeanings()
{
    static const std::vector<CodeMeaning> meanings = {
        // digit setting (Keta 1-5) and rounding kind (CalcType 1-7): the screen selects 2 and 1 for any other
        {"T_HIJUNSETTEI.F_KETA", {1, 2, 3, 4, 5}, 2, false},
        {"T_MAIN.F_KETA", {1, 2, 3, 4, 5}, 2, false},
        {"T_HIJUNSETTEI.F_HASU", {1, 2, 3, 4, 5, 6, 7}, 1, false},
        {"T_MAIN.F_HASU", {1, 2, 3, 4, 5, 6, 7}, 1, false},
        // 1 sum, 2 product; the other values take the row's default (checked below)
        {"T_HIJUNSETTEI.F_WASEKI_KBN", {1, 2}, 1, false},
        {"T_HIJUNSETTEI.F_CALC_KIJUN", {0, 1}, 0, false},
        // 0 yearly, 1 half-yearly; other values give the rate 0 (read as yearly here)
        {"T_JYOKYO.F_JITEN_KBN", {0, 1}, 0, false},
        {"T_JITENSHUSEICALC.F_JITEN_KBN", {0, 1}, 0, false},
        // the first row starts on 1 January when it is 1, else on the oldest date (0 and any other value)
        {"T_JYOKYO.F_FIRSTROW_KBN", {0, 1}, 0, true},
        // when it is 1 the last period counts in full; otherwise it is prorated
        {"T_JYOKYO.F_LASTROW_KBN", {0, 1}, 0, true},
        // 1 published, 2 base, 3 appraiser; other values give the rate 0 and an empty text: none adopted
        {"T_JYOKYO.F_SAIYO", {0, 1, 2, 3}, 0, true},
        // 0: the rates follow from the prices; any other value: typed by hand
        {"T_JYOKYO.F_HENDO_CHK_KOUJI", {0, 1}, 1, true},
        {"T_JYOKYO.F_HENDO_CHK_KIJUN", {0, 1}, 1, true},
        // the correction applies unless the kind is 1
        {"T_KOUJI.F_JIREI_TATE_KBN", {0, 1}, 0, true},
        {"T_KIJUN.F_JIREI_TATE_KBN", {0, 1}, 0, true},
        {"T_TORIJIREI.F_JIREI_TATE_KBN", {0, 1}, 0, true},
        {"T_SHUEKI.F_JIREI_TATE_KBN", {0, 1}, 0, true},
        // carried through and stored only: a new row's value
        {"T_RUIJI.F_TATE_KBN", {0, 1}, 1, false},
        {"T_TAISHO.F_TATE_KBN", {0, 1}, 0, false},
        // stored, never read: a new row's value
        {"T_JYOKYO_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_JYOKYO_CHIIKI.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_RUIJI_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_RUIJI_CHIIKI.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_TAISHO_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_KOUJI_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_KIJUN_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_TORIJIREI_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        {"T_SHUEKI_HYOJUN.F_PRINT_KBN", {0, 1}, 0, false},
        // the menu panel and the land-category column are hidden only at 0
        {"T_TITLE.F_OPTION_PRINT01", {0, 1}, 1, true},
        // the replacement titles print only when it is 1
        {"T_TITLE.F_OPTION_PRINT02", {0, 1}, 0, true},
        {"T_TITLE.F_OPTION_PRINT03", {0, 1}, 0, true},
        // a label switch is on when its value equals 1
        {"T_TITLE.F_PRINT04_SHAMEN", {0, 1}, 0, true},
        {"T_TITLE.F_PRINT04_DOJO", {0, 1}, 0, true},
        {"T_TITLE.F_PRINT04_TAKUCHIKA", {0, 1}, 0, true},
    };
    return meanings;
}

} // namespace

// Every code column, in every table, reads each value of its own meaning as itself, unnamed, and
// another number, NULL, a text and a number past every range as the value whose meaning it takes,
// named; each value with a meaning has its words.
TEST(StoredValueReaders, EveryCodeColumnReadsEachValueByItsMeaning)
{
    QStringList expected;
    for (const CodeMeaning& m : codeMeanings())
        expected.append(QString::fromLatin1(m.column));
    expected.sort();
    EXPECT_EQ(columnsOfKind(ColumnKind::Code), expected);

    for (const CodeMeaning& m : codeMeanings()) {
        const QStringList name = QString::fromLatin1(m.column).split(QLatin1Char('.'));
        const auto table = ColumnTable::of(name[0]);
        ASSERT_GT(table->indexOf(name[1]), 0) << m.column;
        const ColInfo& column = table->columns()[table->indexOf(name[1]) - 1];
        EXPECT_EQ(column.codeOtherwise, m.told) << m.column;
        struct Case {
            std::string what;
            Variant stored;
            std::optional<qint32> own; // a value of its own meaning
        };
        std::vector<Case> cases;
        for (const qint32 v : m.values) {
            cases.push_back({std::to_string(v), Variant(v), v});
            EXPECT_FALSE(column.codeMeaning(v).isEmpty()) << m.column << " " << v;
        }
        const qint32 another = m.values.back() + 1;
        EXPECT_TRUE(column.codeMeaning(another).isEmpty()) << m.column;
        cases.push_back({"another number", Variant(double(another)), std::nullopt});
        cases.push_back({"below", Variant(double(m.values.front()) - 1), std::nullopt});
        cases.push_back({"NULL", kNull, std::nullopt});
        cases.push_back({"abc", Variant("abc"), std::nullopt});
        cases.push_back({"1e999", Variant("1e999"), std::nullopt});
        for (const Case& c : cases) {
            const std::string what = std::string(m.column) + " " + c.what;
            const StoredCell cell(column, c.stored);
            if (column.codeDefaultByRow) {
                // the row's default is the reader's to give: each value of its own meaning is one
                for (const qint32 rowDefault : m.values)
                    expectReading(cell.Code(rowDefault), std::optional<qint32>(c.own.value_or(rowDefault)), !c.own, what.c_str());
                EXPECT_ANY_THROW(cell.Code()) << what << ": read without its row's default";
            } else {
                expectReading(cell.Code(), std::optional<qint32>(c.own.value_or(m.other)), !c.own, what.c_str());
            }
        }
    }
}

// Every column declared a key, in every table, has one reader and one answer for each value: a
// whole number as stored, NULL as 0 (as a new row files it), and a text or a number past 32 bits
// as none, named; a figure's or another kind's reader refuses it.
TEST(StoredValueReaders, EveryKeyColumnReadsAWholeNumberOrNoneNamed)
{
    const QStringList declared = {QStringLiteral("T_BUNSHO.F_DATA_KBN"),      QStringLiteral("T_HIJUNSETTEI.F_KBN"),
                                  QStringLiteral("T_HIJUNSETTEI.F_CHIIKI_KBN"), QStringLiteral("T_JITENSHUSEICALC.F_KBN"),
                                  QStringLiteral("T_JYOKYO.F_CHIIKI_KBN"),    QStringLiteral("T_KIJUN.F_CHIIKI_KBN"),
                                  QStringLiteral("T_KOUJI.F_CHIIKI_KBN"),     QStringLiteral("T_MAIN.F_KBN"),
                                  QStringLiteral("T_MAIN.F_JR_KBN"),          QStringLiteral("T_MAIN.F_CHIIKI_KBN"),
                                  QStringLiteral("T_SHUEKI.F_CHIIKI_KBN"),    QStringLiteral("T_TORIJIREI.F_CHIIKI_KBN"),
                                  QStringLiteral("T_ZANCHI.F_CHIIKI_KBN")};
    QStringList expected = declared;
    expected.sort();
    EXPECT_EQ(columnsOfKind(ColumnKind::Key), expected);

    const struct {
        const char* what;
        Variant stored;
        std::optional<qint32> read;
        const char* blank;
        const char* named; // as a note names it
    } cases[] = {
        {"3", Variant(qint32(3)), 3, "", "3"},
        {"99", Variant(qint32(99)), 99, "", "99"},
        {"-1", Variant(qint32(-1)), -1, "", "-1"},
        {"'7'", Variant("7"), 7, "", "7"},
        {"NULL", kNull, 0, "", "0"},
        {"abc", Variant("abc"), std::nullopt, "数値ではありません", "abc"},
        {"1e999", Variant("1e999"), std::nullopt, "範囲外の数値です", "1e999"},
        {"infinity", Variant(std::numeric_limits<double>::infinity()), std::nullopt, "範囲外の数値です", "範囲外の数値です"},
        {"3e9", Variant(3e9), std::nullopt, "範囲外の数値です", "3e+09"},
        {"2147483653", Variant(2147483653.0), std::nullopt, "範囲外の数値です", "2147483653"}, // every digit
    };
    for (const QString& name : declared) {
        const auto table = ColumnTable::of(name.section(u'.', 0, 0));
        const ColInfo& column = table->columns()[table->indexOf(name.section(u'.', 1)) - 1];
        for (const auto& c : cases) {
            const std::string what = name.toStdString() + " " + c.what;
            const StoredCell cell(column, c.stored);
            const auto reading = cell.Key();
            EXPECT_EQ(reading.value, c.read) << what;
            EXPECT_EQ(reading.blank, QString::fromUtf8(c.blank)) << what;
            // a note names it as read, else as stored, else says why there is none
            EXPECT_EQ(cell.KeyNamed(), QString::fromUtf8(c.named)) << what;
        }
        EXPECT_ANY_THROW(StoredCell(column, Variant(qint32(1))).Number()) << name.toStdString();
        EXPECT_ANY_THROW(StoredCell(column, Variant(qint32(1))).Code()) << name.toStdString();
    }
}

// A case number's part is a whole number or none, named: a text never reads as a number.
TEST(StoredValueReaders, CaseNumberPartIsAWholeNumberOrNoneNamed)
{
    ClsTToriJirei kase;
    const struct {
        const char* what;
        Variant stored;
        std::optional<qint32> read;
        const char* blank;
    } cases[] = {
        {"12", Variant(qint32(12)), 12, ""},
        {"NULL", kNull, 0, ""},
        {"'7'", Variant("7"), 7, ""},
        {"abc", Variant("abc"), std::nullopt, "数値ではありません"},
        {"NaN", Variant("NaN"), std::nullopt, "数値ではありません"},
        {"inf", Variant("inf"), std::nullopt, "数値ではありません"}, // a word, as every page names it
        {"1e999", Variant("1e999"), std::nullopt, "範囲外の数値です"},
        {"3e9", Variant(3e9), std::nullopt, "範囲外の数値です"},
        {"2.5", Variant(2.5), std::nullopt, "整数ではありません"},
    };
    for (const auto& c : cases) {
        kase.COLDATA(QStringLiteral("F_NUMBER3"), c.stored);
        const auto reading = kase.Cell(QStringLiteral("F_NUMBER3")).CaseNumber();
        EXPECT_EQ(reading.value, c.read) << c.what;
        EXPECT_EQ(reading.blank, QString::fromUtf8(c.blank)) << c.what;
    }
}

// A figure as a box shows it and as a whole number: the number, none unnamed for NULL (0 as a
// whole number, as an entered column reads it), none named for what holds no figure or no 32 bits.
TEST(StoredValueReaders, FigureAndWholeAreANumberOrNoneNamed)
{
    // the stored value, what the two read, and why either reads none (NULL's figure has no reason)
    struct Case {
        const char* what;
        Variant stored;
        std::optional<double> figure;
        std::optional<qint32> whole;
        const char* blank;
    };
    const Case cases[] = {
        {"12.5", Variant(12.5), 12.5, 12, ""},
        {"'7'", Variant("7"), 7, 7, ""},
        {"NULL", kNull, std::nullopt, 0, ""},
        {"abc", Variant("abc"), std::nullopt, std::nullopt, "数値ではありません"},
        {"1e999", Variant("1e999"), std::nullopt, std::nullopt, "範囲外の数値です"},
        {"1e300", Variant(1e300), std::nullopt, std::nullopt, "範囲外の数値です"},
        {"a subnormal", Variant(4.94e-324), std::nullopt, std::nullopt, "範囲外の数値です"},
        {"3e9", Variant(3e9), 3e9, std::nullopt, "範囲外の数値です"},
    };
    ClsTToriJirei kase;
    for (const Case& c : cases) {
        kase.COLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI"), c.stored);
        const StoredCell cell = kase.Cell(QStringLiteral("F_JIREI_JIJYO_HOSEI"));
        const QString blank = QString::fromUtf8(c.blank);
        EXPECT_EQ(cell.Figure().value, c.figure) << c.what;
        EXPECT_EQ(cell.Figure().blank, c.figure ? QString() : blank) << c.what;
        EXPECT_EQ(cell.Whole().value, c.whole) << c.what;
        EXPECT_EQ(cell.Whole().blank, c.whole ? QString() : blank) << c.what;
    }
}

// A date text names a day or none; an empty one is no date set, anything else that names no day
// is named, 29 February of a common year as day 0 and month 13 are.
TEST(StoredValueReaders, DateTextNamesADayOrIsNamed)
{
    ClsTToriJirei kase;
    const struct {
        const char* what;
        Variant stored;
        std::optional<QDate> read;
        bool named;
    } cases[] = {
        {"20240229", Variant("20240229"), QDate(2024, 2, 29), false},
        {"20250228", Variant("20250228"), QDate(2025, 2, 28), false},
        {"NULL", kNull, std::nullopt, false},
        {"empty", Variant(""), std::nullopt, false},
        {"20250229", Variant("20250229"), std::nullopt, true},
        {"day 0", Variant("20250100"), std::nullopt, true},
        {"month 13", Variant("20251301"), std::nullopt, true},
        {"abc", Variant("abc"), std::nullopt, true},
        {"2025/1/1", Variant("2025/1/1"), std::nullopt, true},
        {"7 characters", Variant("2025010"), std::nullopt, true},
        {"a number", Variant(20250101.0), std::nullopt, true},
    };
    for (const auto& c : cases) {
        kase.COLDATA(QStringLiteral("F_JITEN"), c.stored);
        expectReading(kase.Cell(QStringLiteral("F_JITEN")).Date(), c.read, c.named, c.what);
    }
    kase.COLDATA(QStringLiteral("F_JITEN"), Variant("20250229"));
    EXPECT_EQ(kase.Cell(QStringLiteral("F_JITEN")).NamedWith(QStringLiteral("日付になりません")),
              QStringLiteral("20250229：日付になりません"))
        << "a text is named as stored, not as the number its digits make";
}

// A symbol is a text as stored, or a figure's whole number; a figure that is none is named.
TEST(StoredValueReaders, SymbolIsATextOrAWholeNumber)
{
    const auto column = [](const char* table, const char* field) -> const ColInfo& {
        const auto columns = ColumnTable::of(QString::fromLatin1(table));
        return columns->columns()[columns->indexOf(QString::fromLatin1(field)) - 1];
    };
    const ColInfo& figure = column("T_JYOKYO", "F_HYOJUN_FUGOU");
    const ColInfo& text = column("T_RUIJI", "F_HYOJUN_FUGOU");
    const struct {
        const char* what;
        const ColInfo& column;
        Variant stored;
        std::optional<QString> read;
        bool named;
    } cases[] = {
        {"figure 12", figure, Variant(qint32(12)), QStringLiteral("12"), false},
        {"figure NULL", figure, kNull, QString(), false},
        {"figure abc", figure, Variant("abc"), std::nullopt, true},
        {"figure 1e999", figure, Variant("1e999"), std::nullopt, true},
        {"text A-1", text, Variant("A-1"), QStringLiteral("A-1"), false},
        {"text NULL", text, kNull, QString(), false},
    };
    for (const auto& c : cases)
        expectReading(StoredCell(c.column, c.stored).Symbol(), c.read, c.named, c.what);
    EXPECT_ANY_THROW(StoredCell(column("T_JYOKYO", "F_CHIIKI_KBN"), Variant(qint32(1))).Symbol());
}

// A key column matches another row's as a text: Null and "" alike, a number as written.
TEST(StoredValueReaders, SameAsComparesTheStoredTexts)
{
    ClsTToriJirei a;
    ClsTToriJirei b;
    const struct {
        const char* what;
        Variant left, right;
        bool same;
    } cases[] = {
        {"equal dates", Variant("20250101"), Variant("20250101"), true},
        {"other dates", Variant("20250101"), Variant("20250102"), false},
        {"NULL and empty", kNull, Variant(""), true},
        {"NULL and a date", kNull, Variant("20250101"), false},
        {"day 0 and day 0", Variant("20250100"), Variant("20250100"), true},
        {"day 0 and month 13", Variant("20250100"), Variant("20251301"), false},
    };
    for (const auto& c : cases) {
        a.COLDATA(QStringLiteral("F_JITEN"), c.left);
        b.COLDATA(QStringLiteral("F_JITEN"), c.right);
        EXPECT_EQ(a.Cell(QStringLiteral("F_JITEN")).SameAs(b.Cell(QStringLiteral("F_JITEN"))), c.same) << c.what;
    }
}
