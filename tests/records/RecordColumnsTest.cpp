/*
 * Checks the column lists of the record classes and the rules for reading such lists. One table of
 * expectations, built by classCases, drives two of the tests: one compares names, captions, types
 * and lengths, the other what a new object holds and what Clear puts into it. Other tests feed
 * hand-written lines to ColumnTable::parse, load the lists in the resources through
 * ColumnTable::of, and look up the kinds of named columns. Column numbers given to a record object
 * start at 1, while the vector from columns() starts at 0, so a lookup by indexOf subtracts 1.
 */
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ColumnTable.h"

#include <QDir>
#include <QMap>

#include <algorithm>
#include <tuple>

namespace {
// One expected column. textLength is compared with FieldLength and dbLength with FieldDBLength;
// both are 0 for types without a length, such as Long, Double and Memo.
struct Column {
    qint32 no;
    QString field, caption, type;
    qint32 textLength, dbLength;
};

struct ClassCase {
    std::unique_ptr<RecordBase> (*create)();
    QString table;
    qint32 count;
    QList<Column> probes;            // columns checked in full
    QMap<QString, Variant> defaults; // values Clear sets beyond the zeros of their types
};

// Shared by the four tables with 34 columns. The values are int16, as in zeroOf, even for
// F_JIREI_JIJYO_HOSEI, whose column is a Double.
const QMap<QString, Variant> kCaseDefaults{{"F_JIREI_TATE_KBN", Variant(std::int16_t(1))},
                                           {"F_JIREI_TATE_HOSEI", Variant(std::int16_t(0))},
                                           {"F_JIREI_JIJYO_HOSEI", Variant(std::int16_t(100))}};
// Its number equals the column count of 34, so a column added or dropped before it shifts it and
// fails the probe.
const Column kCaseLast{34, "F_KOUKI_RUIKEI", "類型", "String", 250, 255};
const Column kCaseCode{1, "F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0};
const Column kFactorData{6, "F_DATA", "要因ﾃﾞｰﾀ", "String", 250, 255};
const Column kFactorLast{9, "F_CALC_KAKUSA", "計算格差", "Double", 0, 0};
Column parent(const char* caption) { return {2, "F_PARENT_CODE", caption, "Long", 0, 0}; }

const std::vector<ClassCase>& classCases()
{
    static const std::vector<ClassCase> cases = [] {
        std::vector<ClassCase> v;
        // The factor tables share one layout of nine columns and differ here only in class, table
        // name and the caption of the parent column. Clear gives them no special values, hence the
        // empty defaults.
        const auto factor = [&v](auto create, const char* table, const char* caption) {
            v.push_back({create, table, 9, {{1, "F_CODE", "ｺｰﾄﾞ", "Long", 0, 0}, parent(caption), kFactorData, kFactorLast}, {}});
        };
        factor(&make<RecordBase, ClsTTRJyokyoHyojun>, "T_JYOKYO_HYOJUN", "ﾒｼﾞｬｰ");
        factor(&make<RecordBase, ClsTTRJyokyoChiiki>, "T_JYOKYO_CHIIKI", "ﾒｼﾞｬｰ");
        factor(&make<RecordBase, ClsTTRRuijiHyojun>, "T_RUIJI_HYOJUN", "ﾒｼﾞｬｰ");
        factor(&make<RecordBase, ClsTTRRuijiChiiki>, "T_RUIJI_CHIIKI", "ﾒｼﾞｬｰ");
        factor(&make<RecordBase, ClsTTRTaishoHyojun>, "T_TAISHO_HYOJUN", "ﾒｼﾞｬｰ");
        factor(&make<RecordBase, ClsTKoujiHyojun>, "T_KOUJI_HYOJUN", "親ｺｰﾄﾞ");
        factor(&make<RecordBase, ClsTKijunHyojun>, "T_KIJUN_HYOJUN", "親ｺｰﾄﾞ");
        factor(&make<RecordBase, ClsTToriJireiHyojun>, "T_TORIJIREI_HYOJUN", "親ｺｰﾄﾞ");
        factor(&make<RecordBase, ClsTShuekiHyojun>, "T_SHUEKI_HYOJUN", "親ｺｰﾄﾞ");
        const QList<Column> caseProbes{kCaseCode, {14, "F_JIREI_HOUHOU_ETC", "調査方法(その他の時)", "String", 250, 255},
                                       {25, "F_JIREI_JIJYO_HOSEI", "事情補正率", "Double", 0, 0}, kCaseLast};
        v.push_back({&make<RecordBase, ClsTKouji>, "T_KOUJI", 34, caseProbes, kCaseDefaults});
        v.push_back({&make<RecordBase, ClsTKijun>, "T_KIJUN", 34, caseProbes, kCaseDefaults});
        v.push_back({&make<RecordBase, ClsTToriJirei>, "T_TORIJIREI", 34, caseProbes, kCaseDefaults});
        v.push_back({&make<RecordBase, ClsTShueki>, "T_SHUEKI", 34, caseProbes, kCaseDefaults});
        v.push_back({&make<RecordBase, ClsTTRTaisho>, "T_TAISHO", 18,
                     {{7, "F_CHISEKI", "買収地積(㎡)", "Double", 0, 0}, {18, "F_CHIMOKU", "地目", "String", 250, 255}}, {}});
        v.push_back({&make<RecordBase, ClsTTRJitenShuseiCalc>, "T_JITENSHUSEICALC", 9,
                     {{4, "F_JITEN_KBN", "時点修正区分", "Integer", 0, 0}, {8, "F_HENDO", "変動率(%)または金額", "Double", 0, 0}}, {}});
        v.push_back({&make<RecordBase, ClsTTROpt02>, "T_OPTION02", 6,
                     {{2, "F_JYOKYO_CODE", "同一状況地域ｺｰﾄﾞ", "Long", 0, 0}, {4, "F_CHOSEI_RIYU", "調整理由", "Memo", 0, 0}}, {}});
        v.push_back({&make<RecordBase, ClsTKobetsuSettei>, "T_KOBETSUSETTEI", 9,
                     {{4, "F_CHOUSA_ERA", "調査年月日", "String", 250, 255}, {9, "F_NAISEN", "内線番号", "String", 250, 255}}, {}});
        v.push_back({&make<RecordBase, ClsTTRShuekiChoku>, "T_SHUEKICHOKU", 229,
                     {{2, "F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0}, {41, "F_CHIIKISLASH1", "地域要因ｽﾗｯｼｭ1", "Integer", 0, 0},
                      {229, "F_MEMO", "備考", "String", 250, 255}}, {}});
        v.push_back({&make<RecordBase, ClsTTRShuekiKan>, "T_SHUEKIKAN", 75,
                     {{2, "F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0}, {75, "F_RIYU", "採用の理由", "Memo", 0, 0}}, {}});
        v.push_back({&make<RecordBase, ClsTTRSekisan>, "T_SEKISAN", 60,
                     {{2, "F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0}, {25, "F_TAKU3_JIREI_NO", "事例番号(宅地3)", "String", 250, 255},
                      {35, "F_TAKU3_SEKISAN", "積算価格(宅地3)", "Double", 0, 0}, {58, "F_SAIYO", "採用区分", "Integer", 0, 0},
                      {60, "F_RIYU", "採用の理由", "Memo", 0, 0}}, {}});
        return v;
    }();
    return cases;
}

Variant zeroOf(const QString& type)
{
    // Text types clear to an empty string and every other type to an int16 zero, so Long and
    // Double columns are compared with the same value as Integer ones.
    return type == "String" || type == "Memo" ? Variant(QString()) : Variant(std::int16_t(0));
}
}

TEST(RecordClasses, ColumnListsAsTheTablesAreDefined)
{
    for (const auto& c : classCases()) {
        SCOPED_TRACE(c.table.toStdString());
        const auto obj = c.create();
        EXPECT_EQ(obj->TableName(), c.table);
        EXPECT_EQ(obj->ItemCount(), c.count);
        // createTableOf makes column 1 the primary key of the table, so each list has to begin
        // with F_CODE.
        EXPECT_EQ(obj->ColName(1), "F_CODE");
        for (const auto& p : c.probes) {
            EXPECT_EQ(obj->ColName(p.no), p.field) << p.no;
            EXPECT_EQ(obj->ColTitle(p.no), p.caption) << p.no;
            EXPECT_EQ(obj->ColType(p.no), p.type) << p.no;
            EXPECT_EQ(obj->FieldLength(p.no), p.textLength) << p.no;
            EXPECT_EQ(obj->FieldDBLength(p.no), p.dbLength) << p.no;
        }
        // every column has one of the ten types and a unique field name
        QSet<QString> names;
        // The probes reach only some columns, so this pass goes over the whole list. A name is
        // added after its check, or each column would clash with itself.
        for (qint32 i = 1; i <= obj->ItemCount(); ++i) {
            EXPECT_NE(obj->ColTypeDB(i), dao::FieldType::None) << i;
            EXPECT_FALSE(names.contains(obj->ColName(i))) << i;
            names.insert(obj->ColName(i));
        }
        // a figure's caption names it alone in its table: the notes name a figure without one by it
        const QVector<ColInfo>& columns = ColumnTable::of(c.table)->columns();
        for (const ColInfo& figure : columns) {
            // figure is true for a 1 in the Figure cell and false for a 0, so an entered amount is
            // not held to this rule itself, yet its caption still counts against a computed one.
            // The count includes the figure's own entry, hence 1 and not 0.
            if (figure.figure) {
                EXPECT_EQ(std::count_if(columns.begin(), columns.end(),
                                        [&](const ColInfo& other) { return other.caption == figure.caption; }),
                          1)
                    << figure.fieldName.toStdString();
            }
        }
    }
}

// Every number of every table says whether the program computes it (and it may hold no figure)
// or it is entered, and every column says its kind, which its type must fit; a list where one
// does not say, or says what its type cannot hold, is refused.
TEST(RecordClasses, EveryColumnSaysItsKindAndWhetherItIsComputed)
{
    const QStringList lists = QDir(QStringLiteral(":/columns")).entryList({QStringLiteral("*.tsv")});
    // Guards the loop below, which would pass without checking anything if the folder were empty.
    EXPECT_GE(lists.size(), 37);
    // Dropping the four characters of .tsv leaves the table name: a file T_MAIN.tsv is loaded as
    // T_MAIN.
    for (const QString& list : lists)
        EXPECT_NO_THROW(ColumnTable::of(list.chopped(4))) << list.toStdString();
    // Each case line below fills these eight cells in order, separated by tabs; a line that ends
    // after the Figure cell has no kind and is refused.
    const QByteArray head = "No\tField\tCaption\tType\tTextLength\tDBLength\tFigure\tKind\n";
    // A number column must have 0 or 1 in the Figure cell, and a String column must leave it
    // empty. A date goes with String and not Long; a case number, key or code with Long and not
    // String; date parts with both.
    const struct {
        // A code cell holds the word code, then values or ranges with their meanings, then the
        // fallback. In "code 1-5=桁 default 2" the values 1 to 5 share one meaning and others read
        // as 2. A default of 7 is refused because 7 has no meaning there, 0 and 0-1 because they
        // overlap at 0, and 5-1 because it runs backwards. "by row" is taken after default but not
        // after otherwise.
        const char* line;
        bool taken;
        ColumnKind kind = ColumnKind::Text;
    } cases[] = {
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t1\tfigure", true, ColumnKind::Figure},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\tfigure", true, ColumnKind::Figure},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t\tfigure", false},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t1", false},
        {"1\tF_KAKAKU\t価格\tLong\t0\t0\tyes\tfigure", false},
        {"1\tF_NAME\t名\tString\t250\t255\t\ttext", true, ColumnKind::Text},
        {"1\tF_NAME\t名\tString\t250\t255\t0\ttext", false},
        {"1\tF_FLAG\t可\tBoolean\t0\t0\t1\ttext", false},
        // the kind fits the type
        {"1\tF_NAME\t名\tString\t250\t255\t\tfigure", false},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\ttext", false},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\t", false},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\tnumber", false},
        {"1\tF_JITEN\t時点\tString\t8\t8\t\tdate", true, ColumnKind::Date},
        {"1\tF_JITEN\t時点\tLong\t0\t0\t0\tdate", false},
        {"1\tF_ERA\t元号\tString\t4\t4\t\tdate parts", true, ColumnKind::DateParts},
        {"1\tF_YY\t年\tLong\t0\t0\t0\tdate parts", true, ColumnKind::DateParts},
        {"1\tF_NO2\t番号\tLong\t0\t0\t0\tcase", true, ColumnKind::CaseNumber},
        {"1\tF_NO1\t番号\tString\t9\t9\t\tcase", false},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tkey", true, ColumnKind::Key},
        {"1\tF_KBN\t区分\tString\t9\t9\t\tkey", false},
        {"1\tF_KETA\t桁\tLong\t0\t0\t0\tcode 1-5=桁 default 2", true, ColumnKind::Code},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 0=なし 1=あり otherwise 0", true, ColumnKind::Code},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 1=和 2=積 default by row", true, ColumnKind::Code},
        // the value every other one reads as has a meaning of its own
        {"1\tF_KETA\t桁\tLong\t0\t0\t0\tcode 1-5=桁 default 7", false},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 0=なし 1=あり otherwise 2", false},
        // a meaning for each value, none twice, and what the others read as
        {"1\tF_KETA\t桁\tLong\t0\t0\t0\tcode 1-5 default 2", false},
        {"1\tF_KETA\t桁\tLong\t0\t0\t0\tcode 1-5=桁", false},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 0=なし 0-1=あり default 0", false},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 5-1=桁 default 5", false},
        {"1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 1=和 2=積 otherwise by row", false},
        {"1\tF_KETA\t桁\tString\t9\t9\t\tcode 1-5=桁 default 2", false},
        // a computed figure is a figure
        {"1\tF_KETA\t桁\tLong\t0\t0\t1\tcode 1-5=桁 default 2", false},
    };
    for (const auto& c : cases) {
        const QByteArray text = head + QByteArray(c.line) + "\n";
        if (c.taken) {
            // Declared outside the macro so that the parsed table outlives it. After an unexpected
            // throw it stays null, and the kind check is skipped instead of crashing the run.
            std::shared_ptr<const ColumnTable> table;
            EXPECT_NO_THROW(table = ColumnTable::parse(QStringLiteral("T_X"), text)) << c.line;
            if (table) {
                EXPECT_EQ(table->columns()[0].kind, c.kind) << c.line;
            }
        } else {
            EXPECT_THROW(ColumnTable::parse(QStringLiteral("T_X"), text), VbError) << c.line;
        }
    }
    EXPECT_TRUE(ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KAKAKU\t価格\tDouble\t0\t0\t1\tfigure\n")->columns()[0].figure);
    EXPECT_FALSE(ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\tfigure\n")->columns()[0].figure);
    // Copied by value, since nothing here keeps the parsed table once the statement ends.
    const ColInfo code = ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KETA\t桁\tLong\t0\t0\t0\tcode 1-5=桁 default 2\n")->columns()[0];
    EXPECT_EQ(std::tuple(code.codeLow, code.codeHigh, code.codeDefault, code.codeOtherwise), std::tuple(1, 5, 2, false));
    const ColInfo told
        = ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KBN\t区分\tLong\t0\t0\t0\tcode 0=なし 1=あり otherwise 0\n")->columns()[0];
    // otherwise 0 fills codeDefault and also sets codeOtherwise. codeMeaning(2) is empty: a value
    // without a meaning of its own does not borrow the one of the fallback.
    EXPECT_EQ(std::tuple(told.codeDefault, told.codeOtherwise, told.codeMeaning(1), told.codeMeaning(2)),
              std::tuple(0, true, QStringLiteral("あり"), QString()));
}

// The columns the program reads as dates, date parts, codes and case numbers are declared so in
// every table that holds them: what a page or screen reads through a kind's reader is that kind.
TEST(RecordClasses, StoredColumnsHaveTheKindTheirReadersTake)
{
    // The end of a name does not decide its kind: in T_JYOKYO, F_JITEN_KBN is a code while
    // F_CHIIKI_KBN is a key, and F_TJIREI_01_NO1 is text while the NO2 of the same slot is a case
    // number. The expected kind is therefore spelled out for each column.
    const struct {
        const char* table;
        const char* field;
        ColumnKind kind;
    } cases[] = {
        {"T_HIJUNSETTEI", "F_KETA", ColumnKind::Code},        {"T_MAIN", "F_KETA", ColumnKind::Code},
        {"T_KOBETSUSETTEI", "F_CHOUSA_ERA", ColumnKind::DateParts}, {"T_KOBETSUSETTEI", "F_CHOUSA_DD", ColumnKind::DateParts},
        {"T_TITLE", "F_JITEN_YEAR", ColumnKind::DateParts},   {"T_TORIJIREI", "F_JIREI_JITEN_MM", ColumnKind::DateParts},
        {"T_SHUEKI", "F_JIREI_JITEN_ERA", ColumnKind::DateParts}, {"T_KOUJI", "F_JITEN", ColumnKind::Date},
        {"T_KIJUN", "F_CHOUSA_DATE", ColumnKind::Date},       {"T_JITENSHUSEICALC", "F_FROM", ColumnKind::Date},
        {"T_TORIJIREI", "F_NUMBER3", ColumnKind::CaseNumber}, {"T_KIJUN", "F_NUMBER2", ColumnKind::CaseNumber},
        {"T_JYOKYO", "F_KOUJI_NO3", ColumnKind::CaseNumber},  {"T_RUIJI", "F_KIJUN_NO2", ColumnKind::CaseNumber},
        {"T_JYOKYO", "F_TJIREI_01_NO1", ColumnKind::Text},    {"T_JYOKYO", "F_HYOKA_KAKAKU", ColumnKind::Figure},
        {"T_MAIN", "F_KBN", ColumnKind::Key},                 {"T_MAIN", "F_JR_KBN", ColumnKind::Key},
        {"T_JYOKYO", "F_CHIIKI_KBN", ColumnKind::Key},        {"T_BUNSHO", "F_DATA_KBN", ColumnKind::Key},
        {"T_JITENSHUSEICALC", "F_KBN", ColumnKind::Key},      {"T_JYOKYO", "F_JITEN_KBN", ColumnKind::Code},
    };
    for (const auto& c : cases) {
        const auto table = ColumnTable::of(QString::fromLatin1(c.table));
        EXPECT_EQ(table->columns()[table->indexOf(QString::fromLatin1(c.field)) - 1].kind, c.kind) << c.table << "." << c.field;
    }
    // every slot of both region tables: its date a date, its number's whole part a case number
    for (const char* table : {"T_JYOKYO", "T_RUIJI"}) {
        const auto columns = ColumnTable::of(QString::fromLatin1(table));
        const auto kindOf = [&](const QString& field) { return columns->columns()[columns->indexOf(field) - 1].kind; };
        for (const char* slot : {"TJIREI", "SJIREI"}) {
            for (int n = 1; n <= 5; ++n) {
                // The slot number is padded to two digits, so TJIREI and 1 give F_TJIREI_01, and
                // the checks read F_TJIREI_01_NO2 and F_TJIREI_01_JITEN. Two slot names with five
                // numbers make ten keys for each table.
                const QString key = QStringLiteral("F_%1_%2").arg(QLatin1String(slot)).arg(n, 2, 10, QLatin1Char('0'));
                EXPECT_EQ(kindOf(key + "_NO2"), ColumnKind::CaseNumber) << table << key.toStdString();
                EXPECT_EQ(kindOf(key + "_JITEN"), ColumnKind::Date) << table << key.toStdString();
            }
        }
    }
}

TEST(RecordClasses, NewObjectsAreEmptyAndClearSetsEachClassDefaults)
{
    for (const auto& c : classCases()) {
        SCOPED_TRACE(c.table.toStdString());
        const auto obj = c.create();
        // Before Clear, isEmpty must hold for every column, numbers included; the typed zeros and
        // defaults come only with the Clear below.
        for (qint32 i = 1; i <= obj->ItemCount(); ++i)
            EXPECT_TRUE(RecordAccess::Value(*obj, i).isEmpty()) << i;
        for (qint32 i = 1; i <= obj->ItemCount(); ++i)
            obj->COLDATA(i, "x"); // Clear must overwrite every column
        obj->Clear();
        for (qint32 i = 1; i <= obj->ItemCount(); ++i) {
            const QString name = obj->ColName(i);
            // The defaults win where they name the column, and zeroOf decides otherwise:
            // F_JIREI_JIJYO_HOSEI in T_KOUJI must read 100, while in a table without defaults each
            // column must read the zero of its type.
            EXPECT_EQ(RecordAccess::Value(*obj, i), c.defaults.value(name, zeroOf(obj->ColType(i)))) << name.toStdString();
        }
    }
}

TEST(RecordClasses, ClearThroughTheSharedShapeKeepsTheCaseDefaults)
{
    // the text reader clears through the shared shape before it fills a row
    ClsTToriJirei jirei;
    // Clear is called through the base reference, so the defaults must not depend on the caller
    // knowing the derived class.
    RecordBase& shared = jirei;
    shared.Clear();
    // Both columns checked have defaults other than zero; F_JIREI_TATE_HOSEI defaults to 0 and
    // could not show a lost default.
    EXPECT_EQ(RecordAccess::Value(jirei, "F_JIREI_JIJYO_HOSEI"), Variant(std::int16_t(100)));
    EXPECT_EQ(RecordAccess::Value(jirei, "F_JIREI_TATE_KBN"), Variant(std::int16_t(1)));
}
