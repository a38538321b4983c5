#include "RecordsTestSupport.h"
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

namespace {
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

const QMap<QString, Variant> kCaseDefaults{{"F_JIREI_TATE_KBN", Variant(std::int16_t(1))},
                                           {"F_JIREI_TATE_HOSEI", Variant(std::int16_t(0))},
                                           {"F_JIREI_JIJYO_HOSEI", Variant(std::int16_t(100))}};
const Column kCaseLast{34, "F_KOUKI_RUIKEI", "類型", "String", 250, 255};
const Column kCaseCode{1, "F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0};
const Column kFactorData{6, "F_DATA", "要因ﾃﾞｰﾀ", "String", 250, 255};
const Column kFactorLast{9, "F_CALC_KAKUSA", "計算格差", "Double", 0, 0};
Column parent(const char* caption) { return {2, "F_PARENT_CODE", caption, "Long", 0, 0}; }

const std::vector<ClassCase>& classCases()
{
    static const std::vector<ClassCase> cases = [] {
        std::vector<ClassCase> v;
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
        for (qint32 i = 1; i <= obj->ItemCount(); ++i) {
            EXPECT_NE(obj->ColTypeDB(i), dao::FieldType::None) << i;
            EXPECT_FALSE(names.contains(obj->ColName(i))) << i;
            names.insert(obj->ColName(i));
        }
        // a figure's caption names it alone in its table: the notes name a figure without one by it
        const QVector<ColInfo>& columns = ColumnTable::of(c.table)->columns();
        for (const ColInfo& figure : columns) {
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
// or it is entered; a list where one does not say, or where a text says, is refused.
TEST(RecordClasses, EveryNumberColumnSaysWhetherItIsComputed)
{
    const QStringList lists = QDir(QStringLiteral(":/columns")).entryList({QStringLiteral("*.tsv")});
    EXPECT_GE(lists.size(), 37);
    for (const QString& list : lists)
        EXPECT_NO_THROW(ColumnTable::of(list.chopped(4))) << list.toStdString();
    const QByteArray head = "No\tField\tCaption\tType\tTextLength\tDBLength\tFigure\n";
    const struct {
        const char* line;
        bool taken;
    } cases[] = {
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t1", true},   {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t0", true},
        {"1\tF_KAKAKU\t価格\tDouble\t0\t0\t", false},   {"1\tF_KAKAKU\t価格\tDouble\t0\t0", false},
        {"1\tF_KAKAKU\t価格\tLong\t0\t0\tyes", false},  {"1\tF_NAME\t名\tString\t250\t255\t", true},
        {"1\tF_NAME\t名\tString\t250\t255\t0", false}, {"1\tF_FLAG\t可\tBoolean\t0\t0\t1", false},
    };
    for (const auto& c : cases) {
        const QByteArray text = head + QByteArray(c.line) + "\n";
        if (c.taken)
            EXPECT_NO_THROW(ColumnTable::parse(QStringLiteral("T_X"), text)) << c.line;
        else
            EXPECT_THROW(ColumnTable::parse(QStringLiteral("T_X"), text), VbError) << c.line;
    }
    EXPECT_TRUE(ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KAKAKU\t価格\tDouble\t0\t0\t1\n")->columns()[0].figure);
    EXPECT_FALSE(ColumnTable::parse(QStringLiteral("T_X"), head + "1\tF_KAKAKU\t価格\tDouble\t0\t0\t0\n")->columns()[0].figure);
}

TEST(RecordClasses, NewObjectsAreEmptyAndClearSetsEachClassDefaults)
{
    for (const auto& c : classCases()) {
        SCOPED_TRACE(c.table.toStdString());
        const auto obj = c.create();
        for (qint32 i = 1; i <= obj->ItemCount(); ++i)
            EXPECT_TRUE(obj->COLDATA(i).isEmpty()) << i;
        for (qint32 i = 1; i <= obj->ItemCount(); ++i)
            obj->COLDATA(i, "x"); // Clear must overwrite every column
        obj->Clear();
        for (qint32 i = 1; i <= obj->ItemCount(); ++i) {
            const QString name = obj->ColName(i);
            EXPECT_EQ(obj->COLDATA(i), c.defaults.value(name, zeroOf(obj->ColType(i)))) << name.toStdString();
        }
    }
}

TEST(RecordClasses, ClearThroughTheSharedShapeKeepsTheCaseDefaults)
{
    // the text reader clears through the shared shape before it fills a row
    ClsTToriJirei jirei;
    RecordBase& shared = jirei;
    shared.Clear();
    EXPECT_EQ(jirei.COLDATA("F_JIREI_JIJYO_HOSEI"), Variant(std::int16_t(100)));
    EXPECT_EQ(jirei.COLDATA("F_JIREI_TATE_KBN"), Variant(std::int16_t(1)));
}
