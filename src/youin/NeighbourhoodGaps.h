#pragma once
// The factor differences a neighbourhood's comparison tables cannot give, as its comparison-price
// sheet rests on them: a case's standardisation when its region's factor set against its cases has
// such a factor and compares that case on it (the neighbourhood's own set, or a similar region's),
// and a similar region's area difference when the neighbourhood's set against its similar regions
// has one and compares that region on it. The price screen marks those cells and the page those
// columns; each factor is one line, as the factor pages note it.
#include "platform/database/Dao.h"

#include <QSet>
#include <QString>
#include <QStringList>

class ClsTTRJyokyo;

struct NeighbourhoodGaps {
    // Each factor without a difference (ClsYouinAll::HijunGapLines), once.
    QStringList lines;
    // The cases whose standardisation rests on a factor without a difference (their entry is
    // compared on it): the region ("" the neighbourhood, else a similar region's symbol) and the
    // slot's first key column, as Key gives them.
    QSet<QString> standardisation;
    // The similar regions whose area difference rests on such a factor, by symbol.
    QSet<QString> area;

    static QString Key(const QString& region, const QString& slot) { return region + QChar(0x1f) + slot; }
    // Whether the case of the slot of the region is standardised on a factor without a difference.
    bool Standardisation(const QString& region, const QString& slot) const { return standardisation.contains(Key(region, slot)); }
    // Whether the area difference of a case's region rests on one: only a similar region has one.
    bool Area(const QString& region, bool similar) const { return similar && area.contains(region); }

    // The neighbourhood's gaps, from its factor sets as the card database and the card folder's
    // comparison tables and cases hold them now. A set whose tables cannot be read lacks them for
    // every case it compares.
    static NeighbourhoodGaps Of(const QString& folder, const dao::DatabasePtr& card, const ClsTTRJyokyo& jyokyo);
};
