#pragma once
#include "records/NeighbourhoodRecord.h"

// The saved rows of the time-correction sheets (T_JITENSHUSEICALC), card database.
class ClsTTRJitenShuseiCalc : public NeighbourhoodRecord {
public:
    ClsTTRJitenShuseiCalc() : NeighbourhoodRecord(QStringLiteral("T_JITENSHUSEICALC")) {}
    using RecordBase::ReadPrimary;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;

    // The row's period by its first and last day, as the period tables write a day ("YYYYMMDD");
    // "" for a stored text that names no day, which matches no period.
    QString From() const { return dayOf(QStringLiteral("F_FROM")); }
    QString To() const { return dayOf(QStringLiteral("F_TO")); }

private:
    QString dayOf(const QString& column) const;
};
