#include "youin/NeighbourhoodGaps.h"

#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/TableRows.h"
#include "youin/ClsYouinAll.h"

NeighbourhoodGaps NeighbourhoodGaps::Of(const QString& folder, const dao::DatabasePtr& card, const ClsTTRJyokyo& jyokyo)
{
    NeighbourhoodGaps gaps;
    ClsYouinAll::FolderDatabases opened; // the folder's databases, opened once for every set
    // Whether the factor set of the row (kinds as the factor screens load them) has a factor
    // without a difference, each named in the lines.
    const auto lacks = [&](qint32 youinKbn, qint32 santeiKbn, RecordBase& row) {
        ClsYouinAll set;
        try {
            set.Databases(opened);
            set.PrepareTree(folder, card, youinKbn, santeiKbn);
            opened = set.Databases();
            set.LoadData(row);
        } catch (const std::exception& error) {
            const qint32 side = santeiKbn == 2 ? HijunCodes::Ruiji : HijunCodes::Jyokyo;
            const HijunItemKey region = HijunAdoption::RegionKey(
                youinKbn, side, row.COLDATA(QStringLiteral("F_FUGOU")).toString(), 0, QString(), QString());
            gaps.lines << ClsYouinAll::HijunUnreadableLine(HijunAdoption::RegionName(region), youinKbn, error);
            return true;
        }
        const QStringList lines = set.HijunGapLines();
        gaps.lines << lines;
        return !lines.isEmpty();
    };
    ClsTTRJyokyo own;
    own.CopyData(jyokyo);
    if (lacks(HijunCodes::Kobetsu, 4, own))
        gaps.standardisation.insert(QString());
    gaps.area = lacks(HijunCodes::Chiiki, 3, own);
    ClsTTRRuiji ruiji;
    forEachRow(*card, ruiji, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(QStringLiteral("F_CODE"))}},
               {QStringLiteral("F_GYO")}, [&] {
                   if (lacks(HijunCodes::Kobetsu, 2, ruiji))
                       gaps.standardisation.insert(ruiji.COLDATA(QStringLiteral("F_FUGOU")).toString());
               });
    gaps.lines.removeDuplicates();
    return gaps;
}
