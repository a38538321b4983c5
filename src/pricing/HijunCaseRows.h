#pragma once
// The rows of the comparison-price sheet: one per filled case slot of the neighbourhood's similar
// regions (in F_GYO order), then of the neighbourhood itself, each slot's linked price
// recomputed in memory from the comparison-case database and its case's own factors.
#include "platform/Variant.h"
#include "platform/database/Dao.h"

#include <QList>

class ClsTTRJyokyo;

struct HijunCaseRow {
    QString hyojunFugou; // "標-" + the neighbourhood's standard-land symbol
    QString caseFugou;   // "取-", "収-", "公-" or "基-" + the slot's symbol
    QString jiten;       // the case's date in era form; "" when the case is missing
    double santei = 0;   // the slot's linked price
    Variant kakaku;      // the case's price; Empty when the case is missing
    Variant jijyo;       // circumstance correction, or the text " － "; Empty when missing
    double jitenRitsu = 0;
    Variant tate;        // building-attached correction, 100 or the text " － "; Empty when missing
    double hyojunka = 0; // 100 + the slot's decided difference
    QString chiiki;      // the area difference on 100, "－" on the neighbourhood's own rows
};

// The text the rows show where a correction does not apply.
inline const QString kNoCorrection = QStringLiteral(" － ");

// Recomputes the records' linked prices in memory (nothing is written). Errors reach the caller.
QList<HijunCaseRow> ReadHijunCaseRows(dao::Database& card, const dao::DatabasePtr& hikaku, ClsTTRJyokyo& jyokyo);
