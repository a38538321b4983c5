#pragma once
#include "records/FactorRowRecord.h"

#include <memory>

// The shared layout of the four comparison-case tables. A case is found by its number
// (F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN); its individual factors live in the factor-row
// table of its kind.
class ComparisonCaseRecord : public RecordBase {
public:
    // Zeros by type, then no building-attached correction and a normal circumstance rate.
    void Clear() override;
    using RecordBase::ReadPrimary;
    // Loads the case of the object's number; False when there is none.
    bool ReadNo(dao::Database& obDB);
    // Loads the case a region's slot names by the object's number. A date read from stored bytes
    // that are not UTF-8 matches no case: the case is then the one that has the other numbers,
    // if only one has them.
    bool ReadSlotNo(dao::Database& obDB);
    // Loads the one case that has the object's numbers, whatever its date; False when none or
    // several have them.
    bool ReadNumberAlone(dao::Database& obDB);
    // The case number's index, for ReadNo.
    QList<dao::IndexDef> indexes() const override;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    // Deletes the case with its factor rows, all or nothing; False on any error.
    bool DeletePrimary(dao::Database& obDB);
    // The building-attached correction kind: whether the correction applies (a kind outside its
    // set reads as its default, none), and for such a kind the note naming it, the case called
    // `caseName` ("" when the kind is read as stored).
    struct TateKbn {
        bool applied = false;
        QString note;
    };
    TateKbn TateKbnOf(const QString& caseName) const;

protected:
    explicit ComparisonCaseRecord(const QString& tableName) : RecordBase(tableName) {}
    virtual std::unique_ptr<FactorRowRecord> newFactorRow() const = 0;
};
