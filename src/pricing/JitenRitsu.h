#pragma once
// The time-correction rate of a case: the factor that moves its price from its own date to the
// price date, by the neighbourhood's adopted method, with the formula text; and the table of one
// rate per period that the report prints.
#include "pricing/JitenKikan.h"

// The period tables and settings of one neighbourhood.
struct JitenTables {
    JitenKikanTable kouji, kijun, kanteishi;
    int saiyo = 0;      // 1 published, 2 base, 3 appraiser
    int jitenKbn = 0;   // appraiser periods: 0 yearly, 1 half-yearly
    int lastRowKbn = 0; // 1: the last appraiser rate already runs up to the price date
};

struct JitenRitsu {
    double rate = 0; // 100-based percent, truncated to two decimals; 0 for no correction
    QString text;
};

namespace JitenRitsuCalc {

// The rate of a case dated D ("YYYYMMDD"); 0 and "" when D lies in no period.
JitenRitsu CalcJitenRitsu(const QString& caseDate, const JitenTables& t, const QString& priceDate);
// One row per period (published, appraiser yearly) or calendar year (base, appraiser half-yearly)
// of the adopted method with its rate; empty for another method.
JitenKikanTable MakeHendoArray(const JitenTables& t, const QString& priceDate);

} // namespace JitenRitsuCalc
