/*
 * Prints the time-correction page of one neighbourhood: the day the correction starts, the price
 * date and eight sections, each with a rate and a memo. Print takes the sections in the order of
 * kSections; the stored switch of a section decides whether it is struck out by its line mark, and
 * one left open is filled only if its source was used. Sections 1, 2 and 7 get a memo composed
 * from the period tables that ClsJitenShusei reads, the others their stored memo text. Contract
 * declares the rates, memos and marks from the same table of sections.
 */
#include "reports/pages/RptJitenShusei.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "pricing/ClsJitenShusei.h"
#include "reports/kit/ReportRun.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduTBL.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/pages/PageFields.h"
#include "reports/pages/PriceDateFields.h"

#include <functional>

namespace RptJitenShusei {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLabel = QStringLiteral("対前年変動率　");
// Full-width blanks that take the place of kLabel on lines without it; change the two together, or
// the prices and rates no longer start below the first date.
const QString kIndent = QStringLiteral("　　　　　　　");
const QString kKikan = QStringLiteral("期間対応変動率");
// Widths in Shift-JIS bytes, where a full-width character counts as two; cell() adds one blank on
// either side of the padded value, so a price or rate takes 18 bytes in its row.
constexpr int kCellBytes = 16;
constexpr int kRateBytes = 10;
constexpr int kGroup = 3;

// The sections in page order: print switch, rate and memo columns.
struct Section {
    const char* rate;
    const char* memo;
};
// Section s, counted from 1, is entry s - 1. The order also ties these columns to the numbered
// switches and line marks and to the cases 1, 2 and 7 in unused() and Print, so an entry cannot be
// moved alone.
const Section kSections[] = {{"F_HENDO_KOUJI", "F_MEMO_KOUJI"},         {"F_HENDO_KIJUN", "F_MEMO_KIJUN"},
                             {"F_HENDO_SHI", "F_MEMO_SHI"},             {"F_HENDO_KENKYU", "F_MEMO_KENKYU"},
                             {"F_HENDO_NOUGYO", "F_MEMO_NOUGYO"},       {"F_HENDO_RUIJI", "F_MEMO_RUIJI"},
                             {"F_HENDO_KANTEISHI", "F_MEMO_KANTEISHI"}, {"F_HENDO_NINTEI", "F_MEMO_NINTEI"}};
const char* const kHeadFields[] = {"F_CHIIKI", "F_ERA_FROM", "F_YY_FROM", "F_MM_FROM", "F_DD_FROM", "F_KOUJI_NO", "F_KIJUN_NO"};

QString text(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Text();
}

double number(const RecordBase& rec, const QString& column)
{
    return rec.Cell(column).Number();
}

QString switchColumn(int s)
{
    return QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(s, 2, 10, QLatin1Char('0'));
}

QString lineField(int s)
{
    return QStringLiteral("F_LINE%1").arg(s, 2, 10, QLatin1Char('0'));
}

// Blanks in front up to w Shift-JIS bytes.
QString rightAligned(const QString& value, int w)
{
    // "12,300" is 6 bytes, so a width of 16 puts 10 blanks in front; a value already wider than w
    // is kept whole, as the count of blanks stops at 0.
    return QString(qMax(0, w - MduMain::LenAnsi(value)), QLatin1Char(' ')) + value;
}

QString cell(const QString& value)
{
    return QLatin1Char(' ') + value + QLatin1Char(' ');
}

QString eraDate(const QString& seireki)
{
    return PageFields::UnpaddedDate(MduTBL::FormatWareki(seireki));
}

// The first value the function gives, "" where the model holds none.
template <typename Value>
QString orEmpty(Value&& value)
{
    try {
        return value();
    } catch (const std::exception&) {
        return QString();
    }
}

// Where the correction starts by the adopted method: the first published period, the new year
// after the first base period's start, or the first appraiser period.
QString correctionStart(const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo)
{
    switch (ClsJitenShusei::Setting(jyokyo, QStringLiteral("F_SAIYO"))) {
    case 1: return orEmpty([&] { return js.StartYYMMKouji(jyokyo, 1); });
    case 2: {
        const QString start = orEmpty([&] { return js.StartYYMMKijun(jyokyo, 1); });
        // A start of 20200701 gives 20210101. The empty start is tested first because its year
        // would read as 0 and produce the false day "10101".
        return start.isEmpty() ? QString() : QString::number(start.left(4).toInt() + 1) + QStringLiteral("0101");
    }
    case 3: return js.StartYYMMKanteishi(jyokyo, 1);
    default: return QString();
    }
}

// The closing lines of a composed memo: the heading, the formula and the entered remark. The line
// breaks stay even when the formula or the remark is blank.
QString memoTail(const ClsTTRJyokyo& jyokyo, const char* calc, const char* memo)
{
    return kKikan + kCrLf + PageFields::FormulaText(PageFields::TrimEnd(text(jyokyo, QString::fromLatin1(calc)))) + kCrLf
           + PageFields::TrimEnd(text(jyokyo, QString::fromLatin1(memo)));
}

// A source nobody used: no rate, no memo, and for the tabled sources no price or rate in any
// period and no point number. Its block prints blank rather than a rate of 0.00 and a formula of
// zeros.
bool unused(const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, int s)
{
    const Section& section = kSections[s - 1];
    // One entered rate or memo is enough to count the source as used, without looking at its
    // periods. A rate that is NaN is unequal to 0 too, so its section is still printed.
    if (number(jyokyo, QString::fromLatin1(section.rate)) != 0 || !text(jyokyo, QString::fromLatin1(section.memo)).trimmed().isEmpty())
        return false;
    // Stops at the first period with an entry; a count of 0 leaves nothing to find and gives true.
    auto nothingIn = [](qint32 count, const std::function<bool(qint32)>& entered) {
        for (qint32 i = 1; i <= count; ++i)
            if (entered(i))
                return false;
        return true;
    };
    switch (s) {
    case 1:
        return text(jyokyo, QStringLiteral("F_KOUJI_NO")).trimmed().isEmpty() && nothingIn(js.KoujiCnt(jyokyo), [&](qint32 i) {
                   const QString start = js.StartYYMMKouji(jyokyo, i);
                   return js.KoujiKakaku(jyokyo, start) != 0 || js.KoujiHendo(jyokyo, start) != 0;
               });
    case 2:
        return text(jyokyo, QStringLiteral("F_KIJUN_NO")).trimmed().isEmpty() && nothingIn(js.KijunCnt(jyokyo), [&](qint32 i) {
                   const QString start = js.StartYYMMKijun(jyokyo, i);
                   return js.KijunKakaku(jyokyo, start) != 0 || js.KijunHendo(jyokyo, start) != 0;
               });
    case 7:
        return nothingIn(js.KanteishiCnt(jyokyo),
                         [&](qint32 i) { return js.KanteishiHendoRitsu(jyokyo, js.StartYYMMKanteishi(jyokyo, i)) != 0; });
    // The remaining sources have no period table here, so the blank rate and memo tested above
    // settle it.
    default: return true;
    }
}

} // namespace

ReportContract Contract()
{
    ReportContract contract{QLatin1String(kTemplate), PriceDateFields::Names()};
    for (const char* field : kHeadFields)
        contract.fields << QString::fromLatin1(field);
    for (int s = 1; s <= 8; ++s) {
        contract.fields << QString::fromLatin1(kSections[s - 1].rate) << QString::fromLatin1(kSections[s - 1].memo);
        contract.marks << lineField(s);
    }
    return contract;
}

// Builds the memo of section 1, or of section 2 when bKijun is set, as groups of up to three
// periods side by side: a row of dates, a row of prices if wanted, and a row of rates. Prices and
// rates are looked up by the start date of the period, not by its number.
QString KoujiMemo(ReportRun& run, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, bool bKijun)
{
    const qint32 count = bKijun ? js.KijunCnt(jyokyo) : js.KoujiCnt(jyokyo);
    // A setting of 0 keeps the price row, any other value drops it.
    const bool withPrices
        = ClsJitenShusei::Setting(jyokyo, bKijun ? QStringLiteral("F_HENDO_CHK_KIJUN") : QStringLiteral("F_HENDO_CHK_KOUJI")) == 0;
    QString table = kLabel;
    // Seven periods make groups starting at 1, 4 and 7. The test for first == 1 lets the loop run
    // once even with no periods, so the label and the empty rows still stand above the formula.
    for (qint32 first = 1; first == 1 || first <= count; first += kGroup) {
        if (first > 1)
            table += kCrLf + kIndent;
        QString dates, prices = kIndent, rates = kIndent;
        for (qint32 i = first; i < first + kGroup && i <= count; ++i) {
            const QString start = bKijun ? js.StartYYMMKijun(jyokyo, i) : js.StartYYMMKouji(jyokyo, i);
            const double price = bKijun ? js.KijunKakaku(jyokyo, start) : js.KoujiKakaku(jyokyo, start);
            const double rate = bKijun ? js.KijunHendo(jyokyo, start) : js.KoujiHendo(jyokyo, start);
            dates += cell(eraDate(start));
            // A price of 0 becomes 16 blanks rather than nothing, which keeps the later cells of
            // the row in their columns.
            prices += cell(rightAligned(price == 0 ? QString() : PrintNumber(run, price, QStringLiteral("#,##0")), kCellBytes));
            rates += cell(rightAligned(i == first && rate == 0 ? QString() : PrintNumber(run, rate, QStringLiteral("#,##0.00")),
                                       kCellBytes));
        }
        table += dates + kCrLf;
        if (withPrices)
            table += prices + kCrLf;
        table += rates;
    }
    return table + kCrLf + (bKijun ? memoTail(jyokyo, "F_MEMOCALC_KIJUN", "F_MEMO_KIJUN")
                                   : memoTail(jyokyo, "F_MEMOCALC_KOUJI", "F_MEMO_KOUJI"));
}

// Builds the memo of section 7 with one line for each period: its start, its end and its rate,
// right-aligned to kRateBytes.
QString KanteishiMemo(ReportRun& run, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo)
{
    QStringList lines;
    for (qint32 i = 1; i <= js.KanteishiCnt(jyokyo); ++i) {
        const QString start = js.StartYYMMKanteishi(jyokyo, i);
        lines << eraDate(start) + QStringLiteral(" ～ ") + eraDate(js.EndYYMMKanteishi(jyokyo, i))
                     + rightAligned(PrintNumber(run, js.KanteishiHendoRitsu(jyokyo, start), QStringLiteral("#,##0.00")), kRateBytes);
    }
    // The note goes on the last period's line only; the list must be known to hold a line before
    // last() is called on it.
    if (!lines.isEmpty() && number(jyokyo, QStringLiteral("F_JITENSHUSEI_PRINT07-1")) != 0)
        lines.last() += QStringLiteral("（年間変動率）");
    // The first break ends the last period line and the second leaves an empty line before the
    // heading; without periods the memo begins at the heading.
    const QString table = lines.isEmpty() ? QString() : lines.join(kCrLf) + kCrLf + kCrLf;
    return table + memoTail(jyokyo, "F_MEMOCALC_KANTEISHI", "F_MEMO_KANTEISHI");
}

void Print(PageContext& ctx, const ClsJitenShusei& js, const ClsTTRJyokyo& jyokyo, const ClsTTRTitle& title,
           std::int32_t mode)
{
    ctx.OpenPage(QLatin1String(kTemplate), mode);
    ReportRun& run = ctx.Run();
    ReportFields* page = ctx.Page();
    auto set = [&](const QString& field, auto&& value) { PageFields::Set(run, page, field, value); };

    set(QStringLiteral("F_CHIIKI"), [&] {
        return QStringLiteral("同一状況地域 ") + MduMain::RomanNumeral(PrintWhole(run, number(jyokyo, QStringLiteral("F_FUGOU"))).value_or(0), false);
    });
    const QString start = correctionStart(js, jyokyo);
    // Without a start day the era, year, month and day fields are not written at all.
    if (!start.isEmpty()) {
        MduTBL::EraDate d;
        d.Seireki = start;
        // Fills in the era name and the era date as six digits, two each for year, month and day:
        // "030401" is read below as year 3, month 4, day 1, the leading zeros lost in toInt.
        MduTBL::SeirekiToWareki(d);
        set(QStringLiteral("F_ERA_FROM"), [&] { return d.EraName; });
        set(QStringLiteral("F_YY_FROM"), [&] { return MduMain::FormatEraYear(d.Wareki.left(2).toInt(), QString()); });
        set(QStringLiteral("F_MM_FROM"), [&] { return QString::number(d.Wareki.mid(2, 2).toInt()); });
        set(QStringLiteral("F_DD_FROM"), [&] { return QString::number(d.Wareki.mid(4, 2).toInt()); });
    }
    PriceDateFields::Set(run, page, title);
    // the start, the tables and the rates rest on the region's settings
    for (const QString& note : ClsJitenShusei::SettingNotes(jyokyo))
        run.NoteOnPage(note);

    for (int s = 1; s <= 8; ++s) {
        // A switch of 0 strikes the section out: its line mark is shown and its rate and memo are
        // left unwritten. An unused section is skipped as well, but with its line hidden.
        const bool struck = number(jyokyo, switchColumn(s)) == 0;
        PageFields::Show(page, lineField(s), struck);
        if (struck || unused(js, jyokyo, s))
            continue;
        const Section& section = kSections[s - 1];
        const QString rate = QString::fromLatin1(section.rate);
        const QString memo = QString::fromLatin1(section.memo);
        set(rate, [&] { return PrintNumber(run, number(jyokyo, rate), QStringLiteral("##0.00")); });
        // The sections with a period table compose their memo, and the first two also print their
        // point number; the rest print the stored text without its trailing blanks.
        switch (s) {
        case 1:
            set(memo, [&] { return KoujiMemo(run, js, jyokyo, false); });
            set(QStringLiteral("F_KOUJI_NO"), [&] { return text(jyokyo, QStringLiteral("F_KOUJI_NO")); });
            break;
        case 2:
            set(memo, [&] { return KoujiMemo(run, js, jyokyo, true); });
            set(QStringLiteral("F_KIJUN_NO"), [&] { return text(jyokyo, QStringLiteral("F_KIJUN_NO")); });
            break;
        case 7:
            set(memo, [&] { return KanteishiMemo(run, js, jyokyo); });
            break;
        default: set(memo, [&] { return PageFields::TrimEnd(text(jyokyo, memo)); }); break;
        }
    }
    ctx.OutputPage(mode);
}

} // namespace RptJitenShusei
