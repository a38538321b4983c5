/*
 * Keeps the calculation settings of one group in memory, loads and stores them, and derives the
 * group's two totals from the differences of its conditions. Factor kind, region kind and use have
 * to be set before a load or save, because they pick both the fixed condition list and the stored
 * rows. SetData lays down the defaults first and then overwrites them row by row, so a condition
 * without a stored row keeps its default. Access by name becomes a 1-based position, and access by
 * position goes through one bounds check. Changing a condition leads to RecalcTotals, which rounds
 * with the group's digit setting.
 */
#include "hijun/ClsHijunSettei.h"

#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "records/ClsTHijunSettei.h"
#include "records/MduDBCom.h"
#include "records/StoredValue.h"

#include <QList>

namespace {

// Combination codes as stored in F_WASEKI_KBN. Truncate below has the same number as Product but
// belongs to the rounding kinds of F_HASU, so the two are not interchangeable.
constexpr qint32 Sum = 1;
constexpr qint32 Product = 2;
constexpr qint32 Truncate = 2; // rounding kind 切り捨て

// The stored settings by the names the settings screen shows them under.
struct NamedSetting {
    const char* column;
    const char* name;
};
// The captions are narrow literals read back as UTF-8, while the column names are plain ASCII. A
// caption changed here also changes the notes SetData writes.
constexpr NamedSetting kSettings[] = {
    {"F_KETA", "格差小数点設定"}, {"F_WASEKI_KBN", "和・積区分"}, {"F_HASU", "端数計算方法"}, {"F_CALC_KIJUN", "格差計算方法"}};

struct DefaultCondition {
    const char16_t* name;
    // The starting combination, which also stands in when the stored one cannot be read.
    qint32 waSekiKbn;
};

// The conditions of a settings group in their order; empty for a kind outside 1 to 8 or 1 to 2.
QList<DefaultCondition> defaultConditions(qint32 chiikiKbn, qint32 youinKbn)
{
    if (youinKbn != 1 && youinKbn != 2)
        return {};
    const bool kobetsu = youinKbn == 1;
    // The order of each list becomes the position numbers used by the FromIndex methods, so an
    // inserted condition shifts those after it. 画地条件 occurs only under factor kind 1 and, like
    // 宅地造成条件 of region kind 5, starts as a product; the other conditions start as sums.
    switch (chiikiKbn) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (kobetsu)
            return {{u"街路条件", Sum}, {u"交通・接近条件", Sum}, {u"環境条件", Sum},
                    {u"画地条件", Product}, {u"行政的条件", Sum}, {u"その他条件", Sum}};
        return {{u"街路条件", Sum}, {u"交通・接近条件", Sum}, {u"環境条件", Sum}, {u"行政的条件", Sum},
                {u"その他条件", Sum}};
    case 5:
        if (kobetsu)
            return {{u"画地条件", Product}, {u"行政的条件", Sum}, {u"その他条件", Sum}};
        return {{u"交通・接近条件", Sum}, {u"環境条件", Sum}, {u"宅地造成条件", Product}, {u"行政的条件", Sum},
                {u"その他条件", Sum}};
    case 7:
    case 8:
        if (kobetsu)
            return {{u"交通・接近条件", Sum}, {u"自然的条件", Sum}, {u"画地条件", Product}, {u"行政的条件", Sum},
                    {u"その他条件", Sum}};
        // Region kinds 7 and 8 with factor kind 2 share the list of region kind 6, which uses it
        // for both factor kinds.
        [[fallthrough]];
    case 6:
        return {{u"交通・接近条件", Sum}, {u"自然的条件", Sum}, {u"宅地化条件", Sum}, {u"行政的条件", Sum},
                {u"その他条件", Sum}};
    default:
        return {};
    }
}

// x as a fixed-point amount rounded at the digit setting by the rounding kind, less `less`; x
// without a figure stays as it is, so that what rests on it has none either.
double roundTotal(double x, qint32 keta, qint32 calcType, qint64 less = 0)
{
    if (!StoredNumber::Holds(x))
        return x;
    // The fixed-point conversion comes before the rounding, so that tiny binary fractions do not
    // tip it. `less` is taken off after the rounding, which lets a caller round the value based on
    // 100 and still get a difference back.
    return (MduValmora::RoundCurrency(Currency::fromDouble(x), keta, calcType, 0) - Currency::fromInt(less)).toDouble();
}

// What a page or screen that uses the settings says of a stored setting read as its default:
// the setting by the settings screen's caption, where it stands there (the condition's row, or
// the totals' frame), the value as stored and why, and what is used instead.
QString settingNote(const QString& setting, const QString& where, const QString& stored, const QString& why,
                    const QString& used)
{
    // An empty `where` drops the brackets altogether. F_HASU of 環境条件, for example, is named
    // 比準計算設定の端数計算方法（環境条件）.
    return StoredValue::CodeNote(QStringLiteral("比準計算設定の") + setting
                                     + (where.isEmpty() ? QString() : QStringLiteral("（%1）").arg(where)),
                                 stored, why, used);
}

} // namespace

// Rebuilds the list from new entries, so earlier settings and differences are gone and each
// condition starts with rounding kind 1 and rounding base 0. For a group without a list the
// conditions are emptied, but the totals and their settings stay as they were.
void ClsHijunSettei::SetDefaultData()
{
    const QList<DefaultCondition> defaults = defaultConditions(m_chiikiKbn, m_youinKbn);
    m_jyoken.clear();
    if (defaults.isEmpty())
        return;
    for (const DefaultCondition& condition : defaults) {
        JyokenSettei settei;
        settei.name = QString::fromUtf16(condition.name);
        settei.waSekiKbn = condition.waSekiKbn;
        m_jyoken.append(settei);
    }
    m_totalKeta = 3;
    m_totalCalcType = 1;
    m_totalWaSekiKbn = Product;
    m_totalCalcKijun = 0;
    m_totalShuseiKakusa = 0;
    m_totalCalcKakusa = 0;
}

void ClsHijunSettei::SetDataForJyokenName()
{
    SetDefaultData();
}

QString ClsHijunSettei::SettingName(const QString& column)
{
    for (const NamedSetting& setting : kSettings)
        if (column == QLatin1StringView(setting.column))
            return QString::fromUtf8(setting.name);
    return QString();
}

void ClsHijunSettei::SetData()
{
    SetDefaultData();
    m_settingsNotes.clear();
    // Checked after the defaults are laid down, so a call that fails here leaves the group with
    // its default settings and no notes.
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    ClsTHijunSettei row;
    dao::RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE \"F_KBN\" = ? AND \"F_CHIIKI_KBN\" = ? AND \"F_YOUTO_NAME\" = ?")
            .arg(dao::quoteIdent(row.TableName())),
        {m_youinKbn, m_chiikiKbn, m_youtoName});
    // If several rows carry the same condition name, the one read last decides.
    for (; !rs->eof(); rs->moveNext()) {
        row.RsToObj(*rs);
        const QString name = row.Cell(QStringLiteral("F_JYOKEN_NAME")).Text();
        // A blank condition name marks the totals row, so `settei` is null for it on purpose; a
        // name that is filled but not found is skipped without a note.
        JyokenSettei* const settei = name.isEmpty() ? nullptr : at(JyokenIndex(name));
        if (!name.isEmpty() && !settei)
            continue; // a condition the group's list lacks (another version of the lists)
        // Each setting through the code reader; one outside its set is its default, named with
        // what is used instead.
        QString where = name.isEmpty() ? QStringLiteral("格差計算設定") : name;
        // The value is returned whether or not the stored code was read, because a failed reading
        // carries the default. The lambda sees `where` by reference, so clearing it further down
        // changes the notes that follow.
        const auto named = [&](const StoredCell& cell, const StoredValue::Reading<qint32>& read, const QString& used) {
            if (!read.read())
                m_settingsNotes.append(settingNote(SettingName(cell.Column().fieldName), where, cell.Named(), read.blank, used));
            return *read.value;
        };
        const auto code = [&](const char* column, const QString& used) {
            const StoredCell cell = row.Cell(QString::fromLatin1(column));
            return named(cell, cell.Code(), used);
        };
        const qint32 hasu = code("F_HASU", QStringLiteral("四捨五入"));
        // the combination's default is the row's: the totals' product, a condition's own
        const qint32 waSekiDefault = settei ? settei->waSekiKbn : m_totalWaSekiKbn;
        const StoredCell waSekiCell = row.Cell(QStringLiteral("F_WASEKI_KBN"));
        // An unreadable combination of 画地条件 thus stays a product (2), while one of 環境条件 stays a
        // sum (1).
        const qint32 waSeki = named(waSekiCell, waSekiCell.Code(waSekiDefault), MduValmora::CombineMethodName(waSekiDefault));
        const qint32 kijun = code("F_CALC_KIJUN", QStringLiteral("格差(+,-)に対しての丸め計算"));
        if (settei) {
            // A condition's own F_KETA is not kept: the group's digit setting governs.
            settei->calcType = hasu;
            settei->waSekiKbn = waSeki;
            settei->calcKijun = kijun;
            continue;
        }
        const qint32 ketaDefault = row.Column(QStringLiteral("F_KETA")).codeDefault;
        where.clear(); // a frame of its own
        m_totalKeta = code("F_KETA", QStringLiteral("小数点以下%1桁").arg(MduValmora::DecimalCodeToPlaces(ketaDefault)));
        m_totalCalcType = hasu;
        m_totalWaSekiKbn = waSeki;
        m_totalCalcKijun = kijun;
    }
    MduDBCom::CloseObj(rs);
}

void ClsHijunSettei::SaveData()
{
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    dao::Database& db = *m_db;
    ClsTHijunSettei row;
    // These three columns select the rows to delete and are kept for every row added afterwards,
    // so they have to be set before both steps.
    row.COLDATA(QStringLiteral("F_YOUTO_NAME"), Variant(m_youtoName));
    row.COLDATA(QStringLiteral("F_CHIIKI_KBN"), Variant(m_chiikiKbn));
    row.COLDATA(QStringLiteral("F_KBN"), Variant(m_youinKbn));

    dao::Transaction transaction(db);
    // Deleting inside the transaction keeps the old rows if one of the inserts fails.
    row.DeleteYouin_ChiikiKbn_Youto(db);
    dao::RecordsetPtr rs = db.openTable(row.TableName());
    const auto add = [&](const QString& jyoken, qint32 waSeki, qint32 hasu, qint32 kijun) {
        qint32 last = 0;
        // A new code is requested for each row, after the update of the row before it.
        row.COLDATA(QStringLiteral("F_CODE"), Variant(MduDBCom::GetNewCode(db, row.TableName(), last)));
        row.COLDATA(QStringLiteral("F_JYOKEN_NAME"), Variant(jyoken));
        row.COLDATA(QStringLiteral("F_KETA"), Variant(m_totalKeta));
        row.COLDATA(QStringLiteral("F_WASEKI_KBN"), Variant(waSeki));
        row.COLDATA(QStringLiteral("F_HASU"), Variant(hasu));
        row.COLDATA(QStringLiteral("F_CALC_KIJUN"), Variant(kijun));
        rs->addNew();
        row.ObjToRs(*rs);
        rs->update();
    };
    // The empty name is what SetData recognises the totals row by.
    add(QString(), m_totalWaSekiKbn, m_totalCalcType, m_totalCalcKijun);
    // A sum has its rounding base stored as 0 whatever is held in memory, so a 1 set on such a
    // condition is back to 0 after the next load.
    for (const JyokenSettei& settei : m_jyoken)
        add(settei.name, settei.waSekiKbn, settei.calcType, settei.waSekiKbn != Sum ? settei.calcKijun : 0);
    MduDBCom::CloseObj(rs);
    transaction.commit();
}

// The rounding kind is fixed here; the group's own kind applies to the totals only.
double ClsHijunSettei::GetKakusa(double dKakusa) const
{
    return roundTotal(dKakusa, m_totalKeta, Truncate);
}

void ClsHijunSettei::RecalcTotals()
{
    // The rounding base plays no part in a sum. Only the finished sum is rounded, not the single
    // differences.
    if (m_totalWaSekiKbn == Sum) {
        double calc = 0;
        double shusei = 0;
        for (const JyokenSettei& settei : m_jyoken) {
            calc += settei.calcKakusa;
            shusei += settei.shuseiKakusa;
        }
        m_totalCalcKakusa = roundTotal(calc, m_totalKeta, m_totalCalcType);
        m_totalShuseiKakusa = roundTotal(shusei, m_totalKeta, m_totalCalcType);
        return;
    }
    // With an unknown combination or rounding base both totals keep their previous values.
    if (m_totalWaSekiKbn != Product || (m_totalCalcKijun != 0 && m_totalCalcKijun != 1))
        return;
    const auto total = [this](double JyokenSettei::*difference) {
        double x = 100;
        for (const JyokenSettei& settei : m_jyoken) {
            const double d = settei.*difference;
            // A difference of 0 means a factor of 1 and can be skipped. NaN compares unequal to 0,
            // so it enters the product and carries through to the total.
            if (d != 0)
                x = x * (100 + d) / 100;
        }
        // Differences of 10 and -5 give 100 * 1.10 * 0.95 = 104.5, so 4.5 is what gets rounded
        // here.
        if (m_totalCalcKijun == 0)
            return roundTotal(x - 100, m_totalKeta, m_totalCalcType);
        // The base matters below 100: cut to whole numbers, 98.5 becomes 98 and yields -2, whereas
        // rounding the difference -1.5 yields -1.
        return roundTotal(x, m_totalKeta, m_totalCalcType, 100);
    };
    m_totalCalcKakusa = total(&JyokenSettei::calcKakusa);
    m_totalShuseiKakusa = total(&JyokenSettei::shuseiKakusa);
}

// Compares names exactly. The 0 for an unknown name is a position `at` rejects, so the accessors
// by name need no check of their own.
qint32 ClsHijunSettei::JyokenIndex(const QString& szJyokenName) const
{
    for (qint32 i = 0; i < m_jyoken.size(); ++i) {
        if (m_jyoken[i].name == szJyokenName)
            return i + 1;
    }
    return 0;
}

const ClsHijunSettei::JyokenSettei* ClsHijunSettei::at(qint32 n) const
{
    return n >= 1 && n <= m_jyoken.size() ? &m_jyoken[n - 1] : nullptr;
}

ClsHijunSettei::JyokenSettei* ClsHijunSettei::at(qint32 n)
{
    return n >= 1 && n <= m_jyoken.size() ? &m_jyoken[n - 1] : nullptr;
}

QString ClsHijunSettei::JyokenNameFromIndex(qint32 n) const
{
    const JyokenSettei* settei = at(n);
    return settei ? settei->name : QString();
}

template <typename T>
T ClsHijunSettei::fieldAt(qint32 n, T JyokenSettei::*field) const
{
    const JyokenSettei* settei = at(n);
    return settei ? settei->*field : T();
}

// Recomputing here overwrites total differences that were set directly through TotalShuseiKakusa
// or TotalCalcKakusa.
template <typename T>
void ClsHijunSettei::setFieldAt(qint32 n, T JyokenSettei::*field, T value)
{
    if (JyokenSettei* settei = at(n)) {
        settei->*field = value;
        RecalcTotals();
    }
}

// By position.

qint32 ClsHijunSettei::KetaFromIndex(qint32 n) const
{
    return at(n) ? m_totalKeta : 0;
}

void ClsHijunSettei::KetaFromIndex(qint32 n, qint32 value)
{
    // The position only decides whether the call counts; the digit setting changes for the whole
    // group.
    if (at(n))
        TotalKeta(value);
}

qint32 ClsHijunSettei::CalcTypeFromIndex(qint32 n) const
{
    return fieldAt(n, &JyokenSettei::calcType);
}

void ClsHijunSettei::CalcTypeFromIndex(qint32 n, qint32 value)
{
    setFieldAt(n, &JyokenSettei::calcType, value);
}

qint32 ClsHijunSettei::CalcKijunFromIndex(qint32 n) const
{
    return fieldAt(n, &JyokenSettei::calcKijun);
}

void ClsHijunSettei::CalcKijunFromIndex(qint32 n, qint32 value)
{
    setFieldAt(n, &JyokenSettei::calcKijun, value);
}

qint32 ClsHijunSettei::WaSekiKbnFromIndex(qint32 n) const
{
    return fieldAt(n, &JyokenSettei::waSekiKbn);
}

void ClsHijunSettei::WaSekiKbnFromIndex(qint32 n, qint32 value)
{
    setFieldAt(n, &JyokenSettei::waSekiKbn, value);
}

QString ClsHijunSettei::CalcTypeNameFromIndex(qint32 n) const
{
    return at(n) ? MduValmora::RoundMethodName(CalcTypeFromIndex(n)) : QString();
}

void ClsHijunSettei::CalcTypeNameFromIndex(qint32 n, const QString& value)
{
    CalcTypeFromIndex(n, MduValmora::RoundMethodCode(value));
}

QString ClsHijunSettei::WaSekiKbnNameFromIndex(qint32 n) const
{
    return at(n) ? MduValmora::CombineMethodName(WaSekiKbnFromIndex(n)) : QString();
}

void ClsHijunSettei::WaSekiKbnNameFromIndex(qint32 n, const QString& value)
{
    WaSekiKbnFromIndex(n, MduValmora::CombineMethodCode(value));
}

QString ClsHijunSettei::CalcKijunNameFromIndex(qint32 n) const
{
    // The check is needed because a missing condition reads as 0, which is also the valid code for
    // rounding the difference and would produce a name.
    return at(n) ? MduValmora::RoundTargetName(CalcKijunFromIndex(n)) : QString();
}

void ClsHijunSettei::CalcKijunNameFromIndex(qint32 n, const QString& value)
{
    CalcKijunFromIndex(n, MduValmora::RoundTargetCode(value));
}

double ClsHijunSettei::ShuseiKakusaFromIndex(qint32 n) const
{
    return fieldAt(n, &JyokenSettei::shuseiKakusa);
}

void ClsHijunSettei::ShuseiKakusaFromIndex(qint32 n, double value)
{
    setFieldAt(n, &JyokenSettei::shuseiKakusa, value);
}

double ClsHijunSettei::CalcKakusaFromIndex(qint32 n) const
{
    return fieldAt(n, &JyokenSettei::calcKakusa);
}

void ClsHijunSettei::CalcKakusaFromIndex(qint32 n, double value)
{
    setFieldAt(n, &JyokenSettei::calcKakusa, value);
}

// Grid choices and totals.

QString ClsHijunSettei::CalcTypeSpdData() const
{
    // The codes are not consecutive, so a choice's place in the list is not its code; the name has
    // to be turned back through CalcTypeNameFromIndex.
    QStringList names;
    for (int code : {1, 2, 6, 7})
        names << MduValmora::RoundMethodName(code);
    return names.join(QLatin1Char('\t'));
}

QString ClsHijunSettei::WaSekiKbnSpdData() const
{
    return MduValmora::CombineMethodName(Sum) + QLatin1Char('\t') + MduValmora::CombineMethodName(Product);
}

QString ClsHijunSettei::CalcKijunSpdData() const
{
    return MduValmora::RoundTargetName(0) + QLatin1Char('\t') + MduValmora::RoundTargetName(1);
}

// Besides recomputing, this empties all notes of the last load, not just the one on the digit
// setting; the other setters of the totals leave the notes alone.
void ClsHijunSettei::TotalKeta(qint32 value)
{
    m_totalKeta = value;
    m_settingsNotes.clear();
    RecalcTotals();
}

void ClsHijunSettei::TotalCalcType(qint32 value)
{
    m_totalCalcType = value;
    RecalcTotals();
}

void ClsHijunSettei::TotalCalcKijun(qint32 value)
{
    m_totalCalcKijun = value;
    RecalcTotals();
}

void ClsHijunSettei::TotalWaSekiKbn(qint32 value)
{
    m_totalWaSekiKbn = value;
    RecalcTotals();
}
