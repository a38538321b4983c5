#pragma once
// The chained variation of a period table over all its periods, in percent, with the worked
// formula that the report prints.
#include "pricing/JitenKikan.h"

#include <optional>

struct JitenTotal {
    double total = 0;
    QString text;
};

namespace JitenTotals {

// Each period's rate from its own and the previous period's price (the first period 0; 0 next to
// a zero price), truncated to two decimals.
void CalcHendoFromKakaku(JitenKikanTable& table);

// Published land prices: calendar years, the last prorated up to the price date.
JitenTotal KoujiTotal(const JitenKikanTable& table, const QString& priceDate);
// Base land prices: each calendar year takes half of two July-to-June rates.
JitenTotal KijunTotal(const JitenKikanTable& table, const QString& priceDate);
// The appraiser's annual rates by year (jitenKbn 0) or half year (1); lastRowKbn 1 counts the
// last rate in full. Another jitenKbn gives nothing (the caller keeps the old total).
std::optional<JitenTotal> KanteishiTotal(const JitenKikanTable& table, const QString& priceDate, int jitenKbn,
                                         int lastRowKbn);

} // namespace JitenTotals
