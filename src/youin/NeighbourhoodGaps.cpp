#include "youin/NeighbourhoodGaps.h"

#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/TableRows.h"
#include "youin/ClsYouinAll.h"
#include "youin/YouinSlots.h"

#include <functional>

NeighbourhoodGaps NeighbourhoodGaps::Of(const QString& folder, const dao::DatabasePtr& card, const ClsTTRJyokyo& jyokyo)
{
    NeighbourhoodGaps gaps;
    ClsYouinAll::FolderDatabases opened; // the folder's databases, opened once for every set
    // Tells each compared entry of the row's factor set (kinds as the factor screens load them)
    // that rests on a factor without a difference, each factor named in the lines; false for a
    // set whose tables cannot be read, which rests on them for every entry.
    const auto restsOn = [&](qint32 youinKbn, qint32 santeiKbn, RecordBase& row,
                             const std::function<void(const ClsYouinAll&, qint32)>& entry) {
        ClsYouinAll set;
        try {
            set.Databases(opened);
            set.PrepareTree(folder, card, youinKbn, santeiKbn);
            opened = set.Databases();
            set.LoadData(row);
        } catch (const std::exception& error) {
            const qint32 side = santeiKbn == 2 ? HijunCodes::Ruiji : HijunCodes::Jyokyo;
            const HijunItemKey region = HijunAdoption::RegionKey(
                youinKbn, side, YouinSlots::symbol(row), 0, QString(), QString());
            gaps.lines << ClsYouinAll::HijunUnreadableLine(HijunAdoption::RegionName(region), youinKbn, error);
            return false;
        }
        gaps.lines << set.HijunGapLines();
        for (qint32 e = 2; e <= set.TreeCnt(); ++e)
            if (set.RestsOnHijunGap(e))
                entry(set, e);
        return true;
    };
    // The cases of a region's slots: those resting on a gap, or all of them.
    const auto cases = [&](const QString& region, RecordBase& row) {
        const bool read = restsOn(HijunCodes::Kobetsu, region.isEmpty() ? 4 : 2, row, [&](const ClsYouinAll& set, qint32 e) {
            if (const YouinSlots::Slot* slot = YouinSlots::slot(set.SlotNo(e)))
                gaps.standardisation.insert(Key(region, slot->no1));
        });
        for (qint32 n = 1; !read && n <= 12; ++n)
            gaps.standardisation.insert(Key(region, YouinSlots::slot(n)->no1));
    };
    ClsTTRJyokyo own;
    own.CopyData(jyokyo);
    cases(QString(), own);
    const bool areaRead = restsOn(HijunCodes::Chiiki, 3, own, [&](const ClsYouinAll& set, qint32 e) {
        if (const RecordBase* region = set.DataObj(e))
            gaps.area.insert(YouinSlots::symbol(*region));
    });
    ClsTTRRuiji ruiji;
    forEachRow(*card, ruiji, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)}},
               {QStringLiteral("F_GYO")}, [&] {
                   const QString ruijiSymbol = YouinSlots::symbol(ruiji);
                   if (!areaRead)
                       gaps.area.insert(ruijiSymbol);
                   cases(ruijiSymbol, ruiji);
               });
    gaps.lines.removeDuplicates();
    return gaps;
}
