/*
 * Prints a loaded set of regions as survey sheets, with entry 1 in column 4 of every page and the
 * remaining entries spread over columns 1 to 3. PrintChiikiAll loads one neighbourhood after
 * another into a single factor object and hands the set built over it to PrintChiikiSheet. That
 * loops over groups of three entries and, inside each group, over the page definitions of the
 * set's kind. For each page it opens the template, writes the column heads, fills the items and
 * puts the page out.
 */
#include "reports/sheets/ChiikiFrame.h"

#include "foundation/MduMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/kit/PageSink.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/SheetSet.h"
#include "widgets/report/ReportFields.h"
#include "youin/ClsYouinAll.h"

namespace ChiikiFrame {

using SurveyItemEngine::Writer;

namespace {

constexpr int kNeighbourhoodColumn = 4;

QString head(int part, int c) { return QStringLiteral("F_DATA0_%1_%2").arg(part).arg(c); }

// The printed symbol of the first filled slot of a similar region, with its kind's prefix.
QString firstSlot(const RecordBase& ruiji)
{
    // The order is the priority: five 取 slots, five 収 slots, then 公 and 基. With slots 取 2 and 収 1
    // filled, the symbol of F_TJIREI_02_FUGOU is printed behind 取-.
    QList<std::pair<QString, QString>> slotList;
    for (int n = 1; n <= 5; ++n)
        slotList.append({QStringLiteral("F_TJIREI_%1_FUGOU").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("取-")});
    for (int n = 1; n <= 5; ++n)
        slotList.append({QStringLiteral("F_SJIREI_%1_FUGOU").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("収-")});
    slotList.append({QStringLiteral("F_KOUJI_FUGOU"), QStringLiteral("公-")});
    slotList.append({QStringLiteral("F_KIJUN_FUGOU"), QStringLiteral("基-")});
    for (const auto& [column, prefix] : slotList) {
        const QString symbol = ruiji.Cell(column).Text();
        if (!symbol.isEmpty())
            return prefix + symbol;
    }
    return QString();
}

void printHeader(ReportRun& run, const SheetSet& set, ReportFields& page, qint32 entry, int c)
{
    // The heads get a writer of their own that passes over failing writes; the items go through
    // the stricter one of PrintChiikiSheet.
    Writer out(run, page, true);
    const RecordBase* rec = set.DataObj(entry);
    if (!rec)
        return;
    const StoredCell symbol = rec->Cell(QStringLiteral("F_HYOJUN_FUGOU"));
    if (c == kNeighbourhoodColumn) {
        // A symbol that gives no whole number leaves the label standing without a numeral.
        const std::optional<qint32> numeral = PrintWhole(run, symbol.Number());
        out.text(QStringLiteral("F_CHIIKI"), QStringLiteral("同一状況地域 ") + (numeral ? MduMain::RomanNumeral(*numeral, false) : QString()));
        out.text(QStringLiteral("F_YOUTO_NAME"), set.YoutoName());
        out.text(head(1, c), PrintSymbol(run, QString(), symbol));
        out.text(head(2, c), PrintSymbol(run, QStringLiteral("標-"), symbol));
        return;
    }
    out.text(head(1, c), PrintSymbol(run, QString(), symbol));
    out.text(head(2, c), firstSlot(*rec));
}

} // namespace

void PrintChiikiSheet(ReportRun& run, const SheetSet& set, const std::function<QString(const QString&)>& printTitle,
                      PageSink& pages)
{
    const SurveyItems::Family* family = SurveyItems::Find(SurveyItems::Factor::Chiiki, set.ChiikiKbn());
    if (family)
        NoteSheetSet(set, run);
    else
        NoteUnknownKind(set, run);
    const qint32 count = set.TreeCnt();
    if (!family || count == 0)
        return;
    const QString use = set.YoutoName();
    // b + 1 to b + 3 are the entries of one group. With 6 entries the first round prints 2, 3 and
    // 4, the second 5 and 6, and the test at the end stops there. A set of entry 1 alone still
    // gets one round, with only column 4 filled.
    for (qint32 b = 1;; b += 3) {
        for (qsizetype k = 0; k < family->pages.size(); ++k) {
            const SurveyItems::Page& def = family->pages[k];
            const QString name = def.templateFor(use);
            if (name.isEmpty())
                continue;
            ReportFields* page = pages.open(name);
            if (!page)
                continue;
            NoteSheetSet(set, run); // at the foot of every sheet of the set too
            Writer out(run, *page, false);
            const std::pair<qint32, int> columns[] = {{1, kNeighbourhoodColumn}, {b + 1, 1}, {b + 2, 2}, {b + 3, 3}};
            for (const auto& [entry, column] : columns) {
                // The entries ascend, so the first one past the end finishes the page and leaves
                // the later columns unwritten.
                if (entry > count)
                    break;
                if (column != kNeighbourhoodColumn) // a similar region's column by the symbol the page heads it with
                    if (const QString fugou = set.PrintFugouFromIndex(entry).remove(QLatin1Char(' ')); !fugou.isEmpty())
                        run.NameColumn(QStringLiteral("類似地域") + QChar(char16_t(u'０' + column)),
                                       QStringLiteral("類似地域－") + fugou);
                printHeader(run, set, *page, entry, column);
                SurveyItemEngine::FillItems(*family, def, set, out, entry, column);
            }
            if (k == 0)
                SurveyItemEngine::ApplyTitles(*family, def, use, printTitle, out);
            pages.output();
        }
        if (b + 3 >= count)
            break;
    }
}

void PrintChiikiAll(PageContext& ctx, std::int32_t mode)
{
    if (!ctx.HasCard())
        return;
    ClsYouinAll youin;
    ctx.PrepareFactors(youin, 2, 3);
    const YouinSheetSet set(youin);
    PageSink& pages = ctx.Pages(mode);
    // The set is built once over youin, so LoadData must run before each PrintChiikiSheet to put
    // the current neighbourhood behind it.
    ctx.ForEachNeighbourhood([&](ClsTTRJyokyo& jyokyo) {
        youin.LoadData(jyokyo);
        PrintChiikiSheet(ctx.Run(), set, ctx.PrintTitles(), pages);
    });
}

SurveyItemEngine::Names HeadNames()
{
    // These names must follow what printHeader writes: two fields of the page and two heads for
    // each of the four columns.
    SurveyItemEngine::Names names;
    names.texts << QStringLiteral("F_CHIIKI") << QStringLiteral("F_YOUTO_NAME");
    for (int c = 1; c <= kNeighbourhoodColumn; ++c)
        names.texts << head(1, c) << head(2, c);
    return names;
}

} // namespace ChiikiFrame
