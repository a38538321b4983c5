#pragma once
// The lines of the list of a card's regions.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct RegionListEntry {
    std::optional<qint32> code; // none: a code that is no number, a line that opens nothing
    QString fugou;
    QString hyojunFugou;
    std::optional<qint32> chiikiKbn; // of the region's neighbourhood; none where it cannot be read
    QString youtoName;               // of the region's neighbourhood
    // The values the line shows blank, each as 「<caption>（<stored>：<why>）」.
    QStringList unread;

    // The name of the region kind; "" for none, for 0 (none chosen) and for a kind that has no name.
    QString kindName() const;
    // The item data a list keeps for the line: "K<code>", "" where the code cannot be read.
    QString itemKey() const;
};

// The neighbourhoods ordered by symbol, or the similar regions ordered by symbol (byStandardLand:
// by standard-land symbol) and row, each with the region kind and use of its neighbourhood (empty
// when that is gone).
QList<RegionListEntry> ReadRegionList(dao::Database& db, bool neighbourhoods, bool byStandardLand = false);

// What a list screen says once it showed lines with values blank: 「次の値は表示できないため、空欄にしました。」
// and a line per value, 「<label> <symbol>：<caption>（<stored>：<why>）」; "" when every value showed.
QString RegionListNote(const QList<RegionListEntry>& entries, const QString& label);
