#include "reports/pages/RptHijunKakaku.h"

#include "foundation/MduMain.h"
#include "platform/NumberFormat.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduTBL.h"
#include "reports/engine/ClsRpt_CoRpt.h"
#include "reports/pages/PageFields.h"
#include "reports/pages/PriceDateFields.h"

namespace RptHijunKakaku {

namespace {

using PageFields::Numbered;

constexpr int kColumns = 9;
constexpr int kPeriods = 8;
constexpr int kFormulas = 15;

enum Kind { Published = 1, Base = 2, Transaction = 3, Income = 4 };

// The column fields of a case, each "_" + the column.
const char* const kColumnFields[] = {
    "F_HYOJUN_FUGOU", "F_NUMBER",       "F_JITEN",         "F_KAKAKU",          "F_JIJYO_BUNSHI",
    "F_JIJYO_BUNBO",  "F_JITEN_BUNSHI", "F_JITEN_BUNBO",   "F_TATE_BUNSHI",     "F_TATE_BUNBO",
    "F_HYOJUN_BUNSHI", "F_HYOJUN_BUNBO", "F_CHIIKI_BUNSHI", "F_CHIIKI_BUNBO",   "F_SANTEI_KAKAKU"};
const char* const kPeriodFields[] = {"F_ERA_FROM", "F_YY_FROM", "F_MM_FROM", "F_DD_FROM", "F_ERA_TO",
                                     "F_YY_TO",    "F_MM_TO",   "F_DD_TO",   "F_HENDO"};

QString text(const RecordBase& rec, const QString& column)
{
    return MduMain::NullToStr(rec.COLDATA(column)).toString();
}

double number(const RecordBase& rec, const QString& column)
{
    return MduMain::NullToZero(rec.COLDATA(column)).toDouble();
}

QString twoDigits(const RecordBase& rec, const char* column)
{
    return QStringLiteral("%1").arg(static_cast<int>(number(rec, QString::fromLatin1(column))), 2, 10, QLatin1Char('0'));
}

// One listed case.
struct Entry {
    const ComparisonCaseRecord* kase;
    const RecordBase* region; // the similar region, or the neighbourhood for its own cases
    bool similar;
    int kind;
    QString slot;   // the slot's price columns: "F_TJ03", "F_SJ01", "F_KOUJI", "F_KIJUN"; "" when no slot names the case
    QString symbol; // "取-" + the slot's symbol ...
    QString date;   // the case's date, YYYYMMDD
    double rate = 0;
};

int kindOf(std::int32_t dataKbn)
{
    switch (dataKbn) {
    case 3: return Published;
    case 4: return Base;
    case 5: return Transaction;
    default: return Income;
    }
}

// The entry of a case of a region: its slot, symbol, date and rate.
Entry entryOf(const ComparisonCaseRecord& kase, const RecordBase& region, bool similar, std::int32_t dataKbn)
{
    Entry e{&kase, &region, similar, kindOf(dataKbn), {}, {}, {}, 0};
    if (e.kind == Published || e.kind == Base) {
        const QString key = e.kind == Published ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
        e.slot = key;
        e.symbol = (e.kind == Published ? QStringLiteral("公-") : QStringLiteral("基-")) + text(region, key + QStringLiteral("_FUGOU"));
        e.date = text(region, key + QStringLiteral("_JITEN"));
    } else {
        const bool transaction = e.kind == Transaction;
        const QString mark = transaction ? QStringLiteral("取-") : QStringLiteral("収-");
        e.symbol = mark;
        for (int n = 1; n <= 5; ++n) {
            const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const QString key = (transaction ? QStringLiteral("F_TJIREI_") : QStringLiteral("F_SJIREI_")) + nn;
            if (text(region, key + QStringLiteral("_NO1")) == text(kase, QStringLiteral("F_NUMBER1"))
                && number(kase, QStringLiteral("F_NUMBER2")) == 0
                && number(region, key + QStringLiteral("_NO2")) == number(kase, QStringLiteral("F_NUMBER3"))
                && text(region, key + QStringLiteral("_JITEN")) == text(kase, QStringLiteral("F_JITEN"))) {
                e.slot = (transaction ? QStringLiteral("F_TJ") : QStringLiteral("F_SJ")) + nn;
                e.symbol = mark + text(region, key + QStringLiteral("_FUGOU"));
                break;
            }
        }
        MduTBL::EraDate d;
        d.EraName = text(kase, QStringLiteral("F_JIREI_JITEN_ERA"));
        d.Wareki = twoDigits(kase, "F_JIREI_JITEN_YY") + twoDigits(kase, "F_JIREI_JITEN_MM") + twoDigits(kase, "F_JIREI_JITEN_DD");
        MduTBL::WarekiToSeireki(d);
        e.date = d.Seireki;
    }
    if (!e.slot.isEmpty())
        e.rate = number(region, e.slot + QStringLiteral("_JITENRITSU"));
    return e;
}

// Every case in listing order: per pass the similar regions' cases, then the neighbourhood's own.
QList<Entry> listCases(const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo)
{
    QList<Entry> entries;
    for (int pass = 1; pass <= 3; ++pass) {
        for (qint32 r = 1; r <= js.RuijiTreeCnt(jyokyo); ++r) {
            for (qint32 c = 1; c <= js.HikakuCnt(jyokyo, r); ++c) {
                const qint32 kbn = js.DataKbn(jyokyo, r, c);
                if (IsCaseOfPass(pass, kbn))
                    entries.append(entryOf(js.HikakuDataObj(jyokyo, r, c), js.RuijiObj(jyokyo, r), true, kbn));
            }
        }
        for (qint32 c = 1; c <= js.KinrinHikakuCnt(jyokyo); ++c) {
            const qint32 kbn = js.KinrinDataKbn(jyokyo, c);
            if (IsCaseOfPass(pass, kbn))
                entries.append(entryOf(js.KinrinHikakuDataObj(jyokyo, c), jyokyo, false, kbn));
        }
    }
    return entries;
}

struct Period {
    QString start;
    QString end;
    double rate;
};

// A date of the period table; "" where the table holds none.
template <typename Date>
QString periodDate(Date&& date)
{
    try {
        return QString::number(date());
    } catch (const std::exception&) {
        return QString();
    }
}

QList<Period> readPeriods(ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo)
{
    QList<Period> periods;
    const qint32 count = js.GetJitenShuseiHendoArrayCnt(jyokyo);
    for (qint32 i = 1; i <= qMin(count, kPeriods); ++i)
        periods.append({periodDate([&] { return js.GetJitenShuseiHendoStartDate(i); }),
                        periodDate([&] { return js.GetJitenShuseiHendoEndDate(i); }), js.GetJitenShuseiHendoRitsu(i)});
    return periods;
}

// An era date into the four fields of a period row's end ("FROM" or "TO").
void setDate(ReportPage* page, const QString& seireki, const char* end, int m)
{
    MduTBL::EraDate d;
    d.Seireki = seireki;
    MduTBL::SeirekiToWareki(d);
    const QString suffix = QString::fromLatin1(end) + QLatin1Char('_') + QString::number(m);
    PageFields::Set(page, QStringLiteral("F_ERA_") + suffix, [&] { return d.EraName; });
    PageFields::Set(page, QStringLiteral("F_YY_") + suffix, [&] { return MduMain::FormatEraYear(d.Wareki.left(2).toInt(), QString()); });
    PageFields::Set(page, QStringLiteral("F_MM_") + suffix, [&] { return QString::number(d.Wareki.mid(2, 2).toInt()); });
    PageFields::Set(page, QStringLiteral("F_DD_") + suffix, [&] { return QString::number(d.Wareki.mid(4, 2).toInt()); });
}

void writeHeader(ReportPage* page, const ClsTTRTitle& title, const QList<Period>& periods)
{
    PriceDateFields::Set(page, title);
    for (int m = 1; m <= periods.size(); ++m) {
        const Period& p = periods[m - 1];
        if (!p.start.isEmpty())
            setDate(page, p.start, "FROM", m);
        if (!p.end.isEmpty())
            setDate(page, p.end, "TO", m);
        if (!p.start.isEmpty() && !p.end.isEmpty())
            PageFields::Set(page, Numbered("F_HENDO", m), [&] { return FormatNumber(p.rate, QStringLiteral("##0.00")); });
    }
}

void writeColumn(ReportPage* page, const Entry& e, const ClsTTRJyokyo& jyokyo, int k)
{
    const bool land = e.kind == Published || e.kind == Base;
    const RecordBase& kase = *e.kase;
    auto set = [&](const char* name, auto&& value) { PageFields::Set(page, Numbered(name, k), value); };
    auto fraction = [](double v) { return FormatNumber(v, QStringLiteral("##0.00")); };
    auto slotNumber = [&](const char* column) {
        if (e.slot.isEmpty())
            throw std::runtime_error("no slot");
        return number(*e.region, e.slot + QString::fromLatin1(column));
    };
    set("F_HYOJUN_FUGOU", [&] { return QStringLiteral("標-") + text(jyokyo, QStringLiteral("F_HYOJUN_FUGOU")); });
    set("F_NUMBER", [&] { return e.symbol; });
    set("F_JITEN", [&] {
        if (land)
            return MduTBL::FormatWareki(text(kase, QStringLiteral("F_JITEN")));
        return text(kase, QStringLiteral("F_JIREI_JITEN_ERA"))
               + MduMain::YMDToKanjiDate(twoDigits(kase, "F_JIREI_JITEN_YY") + twoDigits(kase, "F_JIREI_JITEN_MM")
                                             + twoDigits(kase, "F_JIREI_JITEN_DD"),
                                         false, false);
    });
    set("F_KAKAKU", [&] {
        return FormatNumber(number(kase, land ? QStringLiteral("F_KOUKI_KAKAKU") : QStringLiteral("F_JIREI_KAKAKU")),
                            QStringLiteral("###,##0"));
    });
    set("F_JIJYO_BUNSHI", [] { return QStringLiteral("100"); });
    set("F_JIJYO_BUNBO", [&] { return land ? QStringLiteral("/") : fraction(number(kase, QStringLiteral("F_JIREI_JIJYO_HOSEI"))); });
    set("F_JITEN_BUNSHI", [&] { return fraction(slotNumber("_JITENRITSU")); });
    set("F_JITEN_BUNBO", [] { return QStringLiteral("100"); });
    set("F_TATE_BUNSHI", [] { return QStringLiteral("100"); });
    set("F_TATE_BUNBO", [&] {
        if (land)
            return text(kase, QStringLiteral("F_KOUKI_RUIKEI")) == QStringLiteral("建付地") ? QStringLiteral("100.00") : QStringLiteral("/");
        return number(kase, QStringLiteral("F_JIREI_TATE_KBN")) == 1 ? QStringLiteral("/")
                                                                      : fraction(number(kase, QStringLiteral("F_JIREI_TATE_HOSEI")));
    });
    set("F_HYOJUN_BUNSHI", [] { return QStringLiteral("100"); });
    set("F_HYOJUN_BUNBO", [&] { return fraction(100 + slotNumber("_SHUSEI_KAKUSA")); });
    set("F_CHIIKI_BUNSHI", [&] {
        return e.similar ? fraction(100 + number(*e.region, QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"))) : QStringLiteral("/");
    });
    set("F_CHIIKI_BUNBO", [] { return QStringLiteral("100"); });
    set("F_SANTEI_KAKAKU", [&] { return FormatNumber(slotNumber("_KAKAKU"), QStringLiteral("###,##0")); });
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), PriceDateFields::Names()};
    for (int k = 1; k <= kColumns; ++k)
        for (const char* field : kColumnFields)
            contract.fields << Numbered(field, k);
    for (int m = 1; m <= kPeriods; ++m)
        for (const char* field : kPeriodFields)
            contract.fields << Numbered(field, m);
    for (int n = 1; n <= kFormulas; ++n)
        contract.fields << Numbered("F_CALC", n);
    contract.fields << QStringLiteral("F_HIJUN_KAKAKU") << QStringLiteral("F_HIJUN_RIYU");
    return contract;
}

bool IsCaseOfPass(int nPass, std::int32_t lnDataKbn)
{
    switch (nPass) {
    case 1: return lnDataKbn == 5;
    case 2: return lnDataKbn == 3 || lnDataKbn == 4;
    case 3: return lnDataKbn == 7;
    default: return false;
    }
}

void Fill(ClsRpt_CoRpt& rpt, std::unique_ptr<ReportPage>& page, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title,
          std::int32_t mode)
{
    ClsJitenShusei& js = rpt.JitenShusei();
    js.SaveData(false);
    const QList<Entry> entries = listCases(js, jyokyo);
    const QList<Period> periods = readPeriods(js, jyokyo);

    int k = 1;
    int previous = 0;
    for (const Entry& e : entries) {
        if (previous != 0 && e.kind != previous && k > 1)
            ++k;
        if (k > kColumns) {
            writeHeader(page.get(), title, periods);
            MduPrint::PrintRptPage(page.get(), mode);
            MduPrint::OpenRptPage(page, MduPrint::TemplatePath(QLatin1String(kTemplate)), mode);
            k = 1;
        }
        writeColumn(page.get(), e, jyokyo, k);
        previous = e.kind;
        ++k;
    }
    ReportPage* last = page.get();
    writeHeader(last, title, periods);
    for (int n = 1; n <= qMin(kFormulas, int(entries.size())); ++n) {
        const Entry& e = entries[n - 1];
        PageFields::Set(last, Numbered("F_CALC", n), [&] {
            return e.symbol + QLatin1Char(' ') + js.GetJitenShuseiBunsho(e.date, jyokyo) + QStringLiteral(" = ")
                   + FormatNumber(e.rate / 100, QStringLiteral("0.0000"));
        });
    }
    PageFields::Set(last, QStringLiteral("F_HIJUN_KAKAKU"),
                    [&] { return FormatNumber(number(jyokyo, QStringLiteral("F_HIJUN_KAKAKU")), QStringLiteral("#,##0")); });
    PageFields::Set(last, QStringLiteral("F_HIJUN_RIYU"), [&] { return text(jyokyo, QStringLiteral("F_HIJUN_RIYU")); });
}

} // namespace RptHijunKakaku
