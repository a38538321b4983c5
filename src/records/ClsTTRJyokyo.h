#pragma once
#include "records/CaseSlotRecord.h"

// Neighbourhood regions (T_JYOKYO), the central rows of a card. The area difference enters only
// the published and base land prices of the slots.
class ClsTTRJyokyo : public CaseSlotRecord {
public:
    ClsTTRJyokyo() : CaseSlotRecord(QStringLiteral("T_JYOKYO"), AreaFactor::PublishedAndBaseSlots) {}

    // Zeros by type, then the values of a new neighbourhood: the user's company as appraiser A,
    // "B" as appraiser B, the variation-rate rows and the print flags of the time-correction sheet.
    void Clear() override;
    using RecordBase::ReadPrimary;
    using RecordBase::UpdateRec;
    // The neighbourhood of F_CODE with every row it owns, all or nothing; False on any error.
    // The object ends holding the deleted row.
    bool DeletePrimary(dao::Database& obDB);

    // What deleting the neighbourhoods of the codes also deletes: the count of rows per kind
    // (subject lands, similar regions, factor rows, income and cost sheets, time-correction
    // rows, optional-form rows), named as the user knows them; kinds without rows are left out.
    static QList<std::pair<QString, qint64>> OwnedRowCounts(dao::Database& db, const QList<Variant>& codes);
};
