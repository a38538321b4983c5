#pragma once
// The factor differences a neighbourhood's comparison tables cannot give, as its comparison-price
// sheet rests on them: a case's standardisation when its region's factor set against its cases has
// such a factor (the neighbourhood's own set, or a similar region's), and the similar regions' area
// difference when the neighbourhood's set against its similar regions has one. The price screen
// marks those cells and the page those columns; each factor is one line, as the factor pages note it.
#include "platform/database/Dao.h"

#include <QSet>
#include <QString>
#include <QStringList>

class ClsTTRJyokyo;

struct NeighbourhoodGaps {
    // Each factor without a difference (ClsYouinAll::HijunGapLines), once.
    QStringList lines;
    // The regions whose cases' standardisation lacks a factor: "" the neighbourhood, else a similar
    // region's symbol.
    QSet<QString> standardisation;
    // The similar regions' area differences lack a factor.
    bool area = false;

    // Whether a case of the region ("" the neighbourhood, else a similar region's symbol) is
    // standardised without some factor.
    bool Standardisation(const QString& region) const { return standardisation.contains(region); }
    // Whether the area difference of a case's region lacks a factor: only a similar region has one.
    bool Area(bool similar) const { return similar && area; }

    // The neighbourhood's gaps, from its factor sets as the card database and the card folder's
    // comparison tables and cases hold them now. A set whose tables cannot be read lacks them.
    static NeighbourhoodGaps Of(const QString& folder, const dao::DatabasePtr& card, const ClsTTRJyokyo& jyokyo);
};
