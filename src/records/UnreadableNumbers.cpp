#include "records/UnreadableNumbers.h"
#include "records/RecordAccess.h"

#include "foundation/StoredNumber.h"
#include "platform/VbError.h"
#include "records/ColumnTable.h"
#include "records/MduValmoraCase.h"

#include <QHash>

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

namespace {

// How a table's rows are named on the screen that enters them.
enum class RowBy {
    None,       // a table of one row, or rows no screen names
    Region,     // its symbol after the region kind: "近隣地域1"
    OfRegion,   // the neighbourhood it belongs to (F_JYOKYO_CODE)
    Factor,     // a factor row: "街路条件：幅員"
    Published,  // a published or base land price's number
    Case,       // a transaction or income case's number
    Page,       // a survey page's number: "ﾍﾟｰｼﾞ 3"
};

struct Place {
    QLatin1StringView table;
    const char16_t* screen;
    RowBy row;
    const char16_t* kind = u""; // the region kind a Region row is named after
};

const Place kPlaces[] = {
    {QLatin1StringView("T_JYOKYO"), u"近隣地域登録", RowBy::Region, u"近隣地域"},
    {QLatin1StringView("T_TAISHO"), u"近隣地域登録", RowBy::Region, u"対象地"},
    {QLatin1StringView("T_RUIJI"), u"類似地域登録", RowBy::Region, u"類似地域"},
    {QLatin1StringView("T_KOUJI"), u"公示地ﾃﾞｰﾀ登録", RowBy::Published},
    {QLatin1StringView("T_KIJUN"), u"基準地ﾃﾞｰﾀ登録", RowBy::Published},
    {QLatin1StringView("T_TORIJIREI"), u"取引事例ﾃﾞｰﾀ登録", RowBy::Case},
    {QLatin1StringView("T_SHUEKI"), u"収益事例ﾃﾞｰﾀ登録", RowBy::Case},
    {QLatin1StringView("T_JYOKYO_HYOJUN"), u"近隣地域個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_TAISHO_HYOJUN"), u"近隣地域個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_RUIJI_HYOJUN"), u"類似地域等個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_KOUJI_HYOJUN"), u"類似地域等個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_KIJUN_HYOJUN"), u"類似地域等個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_TORIJIREI_HYOJUN"), u"類似地域等個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_SHUEKI_HYOJUN"), u"類似地域等個別要因算定", RowBy::Factor},
    {QLatin1StringView("T_JYOKYO_CHIIKI"), u"地域要因算定", RowBy::Factor},
    {QLatin1StringView("T_RUIJI_CHIIKI"), u"地域要因算定", RowBy::Factor},
    {QLatin1StringView("T_JITENSHUSEICALC"), u"時点修正変動率認定表", RowBy::OfRegion},
    {QLatin1StringView("T_SHUEKICHOKU"), u"収益価格算出表(直接)", RowBy::OfRegion},
    {QLatin1StringView("T_SHUEKIKAN"), u"収益価格算出表(間接)", RowBy::OfRegion},
    {QLatin1StringView("T_SEKISAN"), u"積算価格算出表", RowBy::OfRegion},
    {QLatin1StringView("T_OPTION02"), u"土地価格調整内訳表", RowBy::OfRegion},
    {QLatin1StringView("T_TITLE"), u"表紙登録", RowBy::None},
    {QLatin1StringView("T_KOBETSUSETTEI"), u"調査日等登録", RowBy::Page},
    {QLatin1StringView("T_HIJUNSETTEI"), u"比準計算設定", RowBy::None},
    {QLatin1StringView("T_KEN"), u"ﾏｽﾀ登録", RowBy::None},
    {QLatin1StringView("T_SHI"), u"ﾏｽﾀ登録", RowBy::None},
    {QLatin1StringView("T_ERA"), u"ﾏｽﾀ登録", RowBy::None},
    {QLatin1StringView("T_BUNSHO"), u"ﾏｽﾀ登録", RowBy::None},
    {QLatin1StringView("T_TOCHIYOUTO"), u"ﾏｽﾀ登録", RowBy::None},
    {QLatin1StringView("T_YOUTOCHIIKI"), u"ﾏｽﾀ登録", RowBy::None},
};

// A screen's namer of a table's columns.
struct Namer {
    QString table;
    QString screen;
    std::function<QString(const QString&)> names;
};

// The registered namers, in the order of registration.
QList<Namer>& columnNamers()
{
    static QList<Namer> namers;
    return namers;
}

// The table's screen and how its rows are named.
const Place* placeOf(const QString& table)
{
    for (const Place& place : kPlaces)
        if (place.table == table)
            return &place;
    return nullptr;
}

// The screen that shows the column and its name there: the first registered namer that names it,
// else the table's screen, unnamed.
std::pair<QString, QString> shownAt(const QString& table, const QString& column)
{
    for (const Namer& namer : columnNamers())
        if (namer.table == table)
            if (QString name = namer.names(column); !name.isEmpty())
                return {namer.screen, name};
    return {UnreadableNumberScreen(table), QString()};
}

// Why no conversion to the column's type takes the value; none when one does. A text is never
// read as a number; a money column holds what the writers hold, StoredNumber::Holds.
std::optional<QString> refused(dao::FieldType type, const Variant& value)
{
    double whole = 0;
    switch (type) {
    case dao::FieldType::Byte: whole = 255; break;
    case dao::FieldType::Integer: whole = 32767; break;
    case dao::FieldType::Long: whole = 2147483647; break;
    case dao::FieldType::Currency:
    case dao::FieldType::Single:
    case dao::FieldType::Double: break;
    default: return std::nullopt;
    }
    if (value.isNull())
        return std::nullopt;
    if (value.isString())
        return QStringLiteral("数値ではない文字列です");
    double d = 0;
    try {
        d = value.toDouble();
    } catch (const VbError&) {
        return QStringLiteral("数値ではありません");
    }
    if (std::isnan(d))
        return QStringLiteral("数値ではありません");
    if (whole > 0 ? std::abs(d) > whole : !StoredNumber::Holds(d))
        return QStringLiteral("範囲外の数値です");
    return std::nullopt;
}

QString textOf(const Variant& value)
{
    try {
        return value.isNull() ? QString() : value.toString();
    } catch (const VbError&) {
        return QString();
    }
}

} // namespace

QString UnreadableNumberScreen(const QString& table, const QString& column)
{
    if (column.isEmpty()) {
        const Place* place = placeOf(table);
        return place ? QString::fromUtf16(place->screen) : QString();
    }
    return shownAt(table, column).first;
}

void RegisterUnreadableColumnNames(const QString& table, const QString& screen,
                                   std::function<QString(const QString& column)> names)
{
    for (Namer& namer : columnNamers())
        if (namer.table == table && namer.screen == screen) {
            namer.names = std::move(names);
            return;
        }
    columnNamers().append({table, screen, std::move(names)});
}

QString UnshownColumn()
{
    return QStringLiteral("（画面に表示されない項目）");
}

QString UnreadableColumnName(const QString& table, const QString& column)
{
    return shownAt(table, column).second;
}

QList<UnreadableNumber> UnreadableNumbers(dao::Database& db, qsizetype limit)
{
    QList<UnreadableNumber> found;
    const QStringList tables = db.tableNames();
    // The neighbourhoods by code, that the rows of their sheets are named after.
    QHash<QString, QString> neighbourhoods;
    if (tables.contains(QLatin1String("T_JYOKYO")))
        for (auto rs = db.openSnapshot(QStringLiteral("SELECT F_CODE, F_FUGOU FROM T_JYOKYO"), {}); !rs->eof(); rs->moveNext())
            neighbourhoods.insert(textOf(RecordAccess::Field(*rs, QStringLiteral("F_CODE"))),
                                  QStringLiteral("近隣地域") + textOf(RecordAccess::Field(*rs, QStringLiteral("F_FUGOU"))));
    for (const QString& table : tables) {
        std::shared_ptr<const ColumnTable> columns;
        try {
            columns = ColumnTable::of(table);
        } catch (const std::exception&) {
            continue; // a table the program keeps no column list of
        }
        const Place* place = placeOf(table);
        const RowBy rowBy = place ? place->row : RowBy::None;
        auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1").arg(dao::quoteIdent(table)), {});
        const auto text = [&](const QString& column) {
            return rs->hasField(column) ? textOf(RecordAccess::Field(*rs, column)) : QString();
        };
        for (; !rs->eof(); rs->moveNext()) {
            QString row;
            switch (rowBy) {
            case RowBy::None: break;
            case RowBy::Region:
            case RowBy::OfRegion: {
                const QString owner = neighbourhoods.value(text(QStringLiteral("F_JYOKYO_CODE")));
                const QString own = rowBy == RowBy::Region ? QString::fromUtf16(place->kind) + text(QStringLiteral("F_FUGOU")) : QString();
                row = owner.isEmpty() || own.isEmpty() ? owner + own : owner + QLatin1Char(' ') + own;
                break;
            }
            case RowBy::Factor:
                row = text(QStringLiteral("F_JYOKEN_NAME")) + QStringLiteral("：") + text(QStringLiteral("F_KOMOKU_NAME"));
                break;
            case RowBy::Published:
            case RowBy::Case:
                row = MduValmora::CaseNumberText(text, rowBy == RowBy::Published ? 1 : 3);
                break;
            case RowBy::Page:
                row = QStringLiteral("ﾍﾟｰｼﾞ ") + text(QStringLiteral("F_PAGE"));
                break;
            }
            for (const ColInfo& column : columns->columns()) {
                if (!rs->hasField(column.fieldName))
                    continue;
                const std::optional<QString> reason = refused(column.type, RecordAccess::Field(*rs, column.fieldName));
                if (!reason)
                    continue;
                if (found.size() >= limit)
                    return found;
                found.append({UnreadableNumberScreen(table, column.fieldName), row, column.fieldName, column.caption, *reason, table});
            }
        }
    }
    return found;
}
