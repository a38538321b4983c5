#include "reports/pages/RptHijunKakaku.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "pricing/ClsJitenShusei.h"
#include "pricing/HijunCaseRows.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTitle.h"
#include "records/MduTBL.h"
#include "records/StoredValue.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/ReportRun.h"
#include "reports/pages/PageFields.h"
#include "reports/pages/PriceDateFields.h"
#include "youin/NeighbourhoodGaps.h"

#include <algorithm>

namespace RptHijunKakaku {

namespace {

using PageFields::Numbered;

constexpr int kColumns = 9;
constexpr int kPeriods = 8;
constexpr int kFormulas = 15;

// The column fields of a case, each "_" + the column.
const char* const kColumnFields[] = {
    "F_HYOJUN_FUGOU", "F_NUMBER",       "F_JITEN",         "F_KAKAKU",          "F_JIJYO_BUNSHI",
    "F_JIJYO_BUNBO",  "F_JITEN_BUNSHI", "F_JITEN_BUNBO",   "F_TATE_BUNSHI",     "F_TATE_BUNBO",
    "F_HYOJUN_BUNSHI", "F_HYOJUN_BUNBO", "F_CHIIKI_BUNSHI", "F_CHIIKI_BUNBO",   "F_SANTEI_KAKAKU"};
const char* const kPeriodFields[] = {"F_ERA_FROM", "F_YY_FROM", "F_MM_FROM", "F_DD_FROM", "F_ERA_TO",
                                     "F_YY_TO",    "F_MM_TO",   "F_DD_TO",   "F_HENDO"};

QString text(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Text();
}

double number(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Number();
}

// The case kind of a data kind (3, 4, 5, 7); 0 for any other.
int caseKind(std::int32_t dataKbn)
{
    switch (dataKbn) {
    case 3: return HijunCaseRow::Published;
    case 4: return HijunCaseRow::Base;
    case 5: return HijunCaseRow::Transaction;
    case 7: return HijunCaseRow::Income;
    default: return 0;
    }
}

// Every case in listing order, as the screen shows them; a slot whose case is missing is left
// out, told to the run.
QList<HijunCaseRow> listCases(const PageContext& ctx, ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo)
{
    QList<HijunCaseRow> entries;
    for (const HijunCaseRow& row : HijunSheetRows(js, jyokyo, ctx.Database(PageContext::Cases))) {
        if (row.found)
            entries.append(row);
        else
            ctx.NoteLeftOut(row.similar ? QStringLiteral(" 類似地域 ") + row.region : QString(), row.slot,
                            CaseLeftOutReason(row.number, row.dateUnreadable, row.numberUnread));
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

// A day "YYYYMMDD" in a known era: its era and era date; nothing, told to the run for the field
// written next, when it is no such day.
std::optional<std::pair<QString, EraDate>> eraDateOf(ReportRun& run, const QString& seireki)
{
    if (const StoredValue::Reading<QDate> day = StoredValue::Date(Variant(seireki)); !day.value) {
        run.NoteBlankValue(day.read() ? QStringLiteral("日付になりません") : day.blank);
        return std::nullopt;
    }
    MduTBL::EraDate d;
    d.Seireki = seireki;
    MduTBL::SeirekiToWareki(d);
    const bool known = !d.EraName.isEmpty() && d.Wareki.size() == 6;
    // Without a known era day -1 makes it no date.
    const std::optional<EraDate> date = PrintDate(run, known ? d.Wareki.left(2).toInt() : 0, known ? d.Wareki.mid(2, 2).toInt() : 0,
                                                  known ? d.Wareki.mid(4, 2).toInt() : -1);
    if (!date)
        return std::nullopt;
    return std::pair{d.EraName, *date};
}

// An era date into the four fields of a period row's end ("FROM" or "TO"); all four blank, the
// first named, for a day that is none.
void setDate(ReportRun& run, ReportFields* page, const QString& seireki, const char* end, int m)
{
    const auto date = eraDateOf(run, seireki);
    const QString suffix = QString::fromLatin1(end) + QLatin1Char('_') + QString::number(m);
    const auto part = [&](auto&& text) { return date ? text(date->second) : QString(); };
    PageFields::Set(run, page, QStringLiteral("F_ERA_") + suffix, [&] { return date ? date->first : QString(); });
    PageFields::Set(run, page, QStringLiteral("F_YY_") + suffix,
                    [&] { return part([](const EraDate& e) { return MduMain::FormatEraYear(e.year, QString()); }); });
    PageFields::Set(run, page, QStringLiteral("F_MM_") + suffix,
                    [&] { return part([](const EraDate& e) { return QString::number(e.month); }); });
    PageFields::Set(run, page, QStringLiteral("F_DD_") + suffix,
                    [&] { return part([](const EraDate& e) { return QString::number(e.day); }); });
}

void writeHeader(ReportRun& run, ReportFields* page, const ClsTTRTitle& title, const QList<Period>& periods)
{
    PriceDateFields::Set(run, page, title);
    for (int m = 1; m <= periods.size(); ++m) {
        const Period& p = periods[m - 1];
        if (!p.start.isEmpty())
            setDate(run, page, p.start, "FROM", m);
        if (!p.end.isEmpty())
            setDate(run, page, p.end, "TO", m);
        if (!p.start.isEmpty() && !p.end.isEmpty())
            PageFields::Set(run, page, Numbered("F_HENDO", m), [&] { return PrintNumber(run, p.rate, QStringLiteral("##0.00")); });
    }
}

// The case's date as stored, when it is a date of a known era: blank, and told, otherwise; blank
// too where the slot's date that names the case cannot be read.
QString caseDate(ReportRun& run, const HijunCaseRow& e)
{
    if (e.dateUnreadable || !e.dateBlank.isEmpty()) {
        run.NoteBlankValue(e.dateBlank.isEmpty() ? QStringLiteral("日付になりません") : e.dateBlank);
        return QString();
    }
    if (!e.dated)
        return e.jiten;
    return eraDateOf(run, e.caseDate) ? e.jiten : QString();
}

// The mark before a difference its adopted comparison table could not give in full, and before
// every figure that rests on one; the page's foot says what it means.
const QString kGapMark = QStringLiteral("＊");
const QString kGapNote = QStringLiteral("＊：採用した比準表に項目がなく格差を計算していない要因があります（その格差を含む数値にも付します）。");

// The mark before a time-correction rate counted over 0 months, not from the case's date, and
// before every price that rests on it; the page's foot says why, in the words the screen uses.
QString dateNote(const ZeroMonths& why)
{
    return why.Note() + QStringLiteral("（その時点修正率を含む数値にも付します）。");
}

// A printed figure with the marks of what it rests on; blank stays blank.
QString withMarks(const QString& figure, bool gap, bool partialDate)
{
    if (figure.isEmpty())
        return figure;
    return (gap ? kGapMark : QString()) + (partialDate ? kZeroMonthsMark : QString()) + figure;
}

// Whether the case's column prints a difference its table could not give in full.
bool gapIn(const HijunCaseRow& e, const NeighbourhoodGaps& gaps)
{
    return gaps.Standardisation(e.region, e.slot) || gaps.Area(e.region, e.similar);
}

void writeColumn(ReportRun& run, ReportFields* page, const ClsTTRJyokyo& jyokyo, const HijunCaseRow& e, const NeighbourhoodGaps& gaps, int k)
{
    auto set = [&](const char* name, auto&& value) { PageFields::Set(run, page, Numbered(name, k), value); };
    auto fraction = [&](double v) { return PrintNumber(run, v, QStringLiteral("##0.00")); };
    auto marked = [&](bool gap, double v) { return withMarks(fraction(v), gap, false); };
    // a blank of the column named by the case the column heads it with as well
    run.NameColumn(QStringLiteral("%1列目").arg(k), QStringLiteral("%1列目・%2").arg(k).arg(e.caseFugou));
    if (gapIn(e, gaps))
        run.NoteOnPage(kGapNote);
    if (e.zeroMonths)
        run.NoteOnPage(dateNote(e.zeroMonths));
    if (!e.tateNote.isEmpty())
        run.NoteOnPage(e.tateNote);
    set("F_HYOJUN_FUGOU", [&] { return PrintSymbol(run, QStringLiteral("標-"), jyokyo.Cell(QStringLiteral("F_HYOJUN_FUGOU"))); });
    set("F_NUMBER", [&] { return e.caseFugou; });
    set("F_JITEN", [&] { return PageFields::UnpaddedDate(caseDate(run, e)); });
    set("F_KAKAKU", [&] { return PrintNumber(run, e.kakaku, QStringLiteral("###,##0")); });
    auto hundred = [] { return QStringLiteral("100"); };
    // A correction that does not apply shows the screen's mark in place of its fraction.
    auto correction = [&](const char* over, const char* under, bool applies, const std::function<QString()>& top,
                          const std::function<QString()>& bottom) {
        set(over, applies ? top : [] { return QStringLiteral("－"); });
        set(under, applies ? bottom : [] { return QString(); });
    };
    correction("F_JIJYO_BUNSHI", "F_JIJYO_BUNBO", e.jijyo.has_value(), hundred, [&] { return fraction(*e.jijyo); });
    set("F_JITEN_BUNSHI", [&] { return withMarks(fraction(e.jitenRitsu), false, bool(e.zeroMonths)); });
    set("F_JITEN_BUNBO", hundred);
    correction("F_TATE_BUNSHI", "F_TATE_BUNBO", e.tate.has_value(), hundred, [&] { return fraction(*e.tate); });
    set("F_HYOJUN_BUNSHI", hundred);
    set("F_HYOJUN_BUNBO", [&] { return marked(gaps.Standardisation(e.region, e.slot), e.hyojunka); });
    correction("F_CHIIKI_BUNSHI", "F_CHIIKI_BUNBO", e.similar, [&] { return marked(gaps.Area(e.region, e.similar), e.chiiki); }, hundred);
    set("F_SANTEI_KAKAKU", [&] { return withMarks(PrintNumber(run, e.santei, QStringLiteral("###,##0")), gapIn(e, gaps), bool(e.zeroMonths)); });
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
    HijunCaseRow row;
    row.kind = caseKind(lnDataKbn);
    return row.kind != 0 && row.listingPass() == nPass;
}

void Print(PageContext& ctx, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title, std::int32_t mode)
{
    const QString name = QLatin1String(kTemplate);
    ReportRun& run = ctx.Run();
    ReportFields* page = &ctx.OpenPage(name, mode);
    ClsJitenShusei& js = ctx.JitenShusei();
    const QList<HijunCaseRow> entries = listCases(ctx, js, jyokyo);
    const NeighbourhoodGaps gaps = NeighbourhoodGaps::Of(ctx.Folder(), ctx.Database(PageContext::Card), jyokyo);
    for (const QString& line : gaps.lines)
        ctx.NoteHijunGap(line);
    const QList<Period> periods = readPeriods(js, jyokyo);
    // the periods and their rate rest on the region's time-correction settings: each page that
    // prints them names a setting read as its default
    const QStringList settings = ClsJitenShusei::SettingNotes(
        jyokyo, {QStringLiteral("F_SAIYO"), QStringLiteral("F_JITEN_KBN"), QStringLiteral("F_LASTROW_KBN")});
    const auto header = [&] {
        writeHeader(run, page, title, periods);
        for (const QString& note : settings)
            run.NoteOnPage(note);
    };

    int k = 1;
    int previous = 0;
    for (const HijunCaseRow& e : entries) {
        if (previous != 0 && e.kind != previous && k > 1)
            ++k;
        if (k > kColumns) {
            header();
            ctx.OutputPage(mode);
            page = &ctx.OpenPage(name, mode);
            k = 1;
        }
        writeColumn(run, page, jyokyo, e, gaps, k);
        previous = e.kind;
        ++k;
    }
    header();
    for (int n = 1; n <= qMin(kFormulas, int(entries.size())); ++n) {
        const HijunCaseRow& e = entries[n - 1];
        // The formulas print on the last page, their cases' columns perhaps on an earlier one.
        PageFields::Set(run, page, Numbered("F_CALC", n), [&] {
            const QString rate = withMarks(PrintNumber(run, e.jitenRitsu / 100, QStringLiteral("0.0000")), false, bool(e.zeroMonths));
            if (e.zeroMonths && !rate.isEmpty())
                run.NoteOnPage(dateNote(e.zeroMonths));
            return e.caseFugou + QLatin1Char(' ') + PageFields::FormulaText(js.GetJitenShuseiBunsho(e.caseDate, jyokyo)) + QStringLiteral(" = ") + rate;
        });
    }
    // The adopted price rests on the prices of the cases: marked when one of them is.
    const bool gap = std::any_of(entries.cbegin(), entries.cend(), [&](const HijunCaseRow& e) { return gapIn(e, gaps); });
    const bool partialDate = std::any_of(entries.cbegin(), entries.cend(), [](const HijunCaseRow& e) { return bool(e.zeroMonths); });
    PageFields::Set(run, page, QStringLiteral("F_HIJUN_KAKAKU"), [&] {
        const QString price = PageFields::UnlessZero(run, number(jyokyo, QStringLiteral("F_HIJUN_KAKAKU")), QStringLiteral("#,##0"));
        if (gap && !price.isEmpty())
            run.NoteOnPage(kGapNote);
        for (const HijunCaseRow& e : entries)
            if (e.zeroMonths && !price.isEmpty())
                run.NoteOnPage(dateNote(e.zeroMonths));
        return withMarks(price, gap, partialDate);
    });
    PageFields::Set(run, page, QStringLiteral("F_HIJUN_RIYU"), [&] { return text(jyokyo, QStringLiteral("F_HIJUN_RIYU")); });
    ctx.OutputPage(mode);
}

} // namespace RptHijunKakaku
