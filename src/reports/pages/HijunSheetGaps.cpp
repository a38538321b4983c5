/*
 * Gathers the factors that have no difference for one neighbourhood and answers per case row from
 * the result. FindHijunSheetGaps runs one lambda over two factor sets of the neighbourhood and one
 * set per similar-region row; the lambda appends the lines and returns whether the set has a gap.
 * The two member functions then work from the filled struct without reading the card again.
 */
#include "reports/pages/HijunSheetGaps.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "pricing/HijunCaseRows.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/TableRows.h"
#include "reports/kit/PageContext.h"
#include "youin/ClsYouinAll.h"

bool HijunSheetGaps::standardisationOf(const HijunCaseRow& row) const { return standardisation.contains(row.region); }

// One flag serves the similar regions together, so row.similar keeps it off the remaining rows.
bool HijunSheetGaps::areaOf(const HijunCaseRow& row) const { return row.similar && area; }

HijunSheetGaps FindHijunSheetGaps(const PageContext& ctx, const ClsTTRJyokyo& jyokyo)
{
    HijunSheetGaps gaps;
    // Whether the factor set of the row (kinds as the factor screens load them) has a factor
    // without a difference, each named in the lines; a set whose tables cannot be read counts so.
    const auto lacks = [&](qint32 youinKbn, qint32 santeiKbn, RecordBase& row) {
        const QString kind = MduValmora::YouinKindName(youinKbn);
        try {
            ClsYouinAll set;
            ctx.PrepareFactors(set, youinKbn, santeiKbn);
            set.LoadData(row);
            // A set without factors gives neither a line nor a mark.
            if (set.TreeCnt() == 0)
                return false;
            const QList<ClsYouinAll::HijunGap> found = set.HijunGaps();
            for (const ClsYouinAll::HijunGap& gap : found)
                gaps.lines << set.HijunGapReason() + QStringLiteral("：") + kind + QStringLiteral(" ") + gap.Name();
            return !found.isEmpty();
        } catch (const std::exception& error) {
            gaps.lines << MduValmora::RegionSideName(santeiKbn == 2 ? 2 : 1) + row.COLDATA(QStringLiteral("F_FUGOU")).toString()
                              + QStringLiteral("の比準表を読めません：") + kind + QStringLiteral("（")
                              + MduMain::ErrorOf(error).description() + QStringLiteral("）");
            return true;
        }
    };
    // The sets load from a copy because lacks takes a non-const record while jyokyo is const.
    ClsTTRJyokyo own;
    own.CopyData(jyokyo);
    if (lacks(1, 4, own))
        gaps.standardisation.insert(QString());
    gaps.area = lacks(2, 3, own);
    ClsTTRRuiji ruiji;
    forEachRow(ctx.CardDb(), ruiji, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(QStringLiteral("F_CODE"))}},
               {QStringLiteral("F_GYO")}, [&] {
                   if (lacks(1, 2, ruiji))
                       gaps.standardisation.insert(ruiji.COLDATA(QStringLiteral("F_FUGOU")).toString());
               });
    // Several sets can produce the same text; the first occurrence stays, so the order of the
    // lines holds.
    gaps.lines.removeDuplicates();
    return gaps;
}
