#pragma once
#include "records/ComparisonCaseRecord.h"

#include <array>
#include <optional>

struct CaseSlot; // the columns of one slot

// A region row with twelve case slots: five transaction cases, five income cases, one published
// and one base land price. Each slot names a case of the comparison-case database by its number
// and keeps the case's price brought to the region's standard land (its linked price). Storing a
// slot's key, decided difference or time-correction rate, or the decided area difference,
// recomputes the prices it feeds, but only while the object holds a comparison-case database and
// DirtyEvent is on; loading or copying a row never does. A slot's case is read once and kept until
// the slot's key changes.
class CaseSlotRecord : public RecordBase {
public:
    ~CaseSlotRecord() override;

    using RecordBase::COLDATA;
    // Stores, then recomputes what the column feeds (column 0 stores nothing and recomputes every
    // slot); never raises.
    void COLDATA(const Variant& vIndexOrString, const Variant& vData) override;
    // Recompute every slot; an error reaches the caller and stops the remaining slots.
    void CalcKingaku();
    void ReCalcKakaku();
    // Opens <folder>/Hikaku.MDB when the object holds no comparison-case database yet; a refused
    // file shows its message and raises nothing.
    void DBPath(const QString& szPath);
    // The caller's open comparison-case database; the caller keeps it open and closes it.
    void DBHikakuObj(dao::DatabasePtr obDB);
    // The case of a slot (kind 1 published, 2 base, 3 transaction, 4 income; nn 1 to 5 for the
    // last two) as the last recomputation read it; null when its key names no case.
    const ComparisonCaseRecord* SlotCase(int kind, int nn) const;
    // Reads the case a slot's key names from hikaku, as the recomputation does, without touching
    // the slot; null when the slot is empty or the case is not there.
    std::unique_ptr<ComparisonCaseRecord> ReadSlotCase(dao::Database& hikaku, int kind, int nn) const;
    // The one case that has the slot's numbers, whatever its date; null when none or several.
    std::unique_ptr<ComparisonCaseRecord> ReadSlotNumberCase(dao::Database& hikaku, int kind, int nn) const;
    // The number of the case a slot names, as printed ("T2－7"; a part that is no whole number as
    // "？"); "" for an empty slot.
    QString SlotCaseNumber(int kind, int nn) const;
    // Whether a filled slot's number parts 2 and 3 hold no whole number: it names no case.
    bool SlotNumberUnreadable(int kind, int nn) const;
    // Each such part of a filled slot's number with why it names no case (StoredCell::NamedWith).
    QStringList SlotNumberUnread(int kind, int nn) const;
    // A correction in percent as a price applies it: 0, not set, counts as 100.
    static double AppliedFactor(double percent) { return percent == 0 ? 100 : percent; }

protected:
    // Where the decided area difference enters: the published and base slots always; the
    // transaction and income slots of a similar region too.
    enum class AreaFactor { PublishedAndBaseSlots, EverySlot };
    CaseSlotRecord(const QString& tableName, AreaFactor area);
    // A clear stores every column: every slot is recomputed, as its stores would (never raises).
    void cleared() override;

private:
    struct CachedCase {
        std::unique_ptr<ComparisonCaseRecord> record;
        bool found = false; // the record holds the case of its key
    };

    void CalcSlotKakaku(qint32 lnColumn);
    void CalcJireiKakaku(int nn, int kind);
    void CalcKoujiKakaku();
    void CalcKijunKakaku();
    void recompute(const CaseSlot& slot);
    void calcLandSlot(const CaseSlot& slot);
    // Zeroes the slot's price and gives its case, read again only when the key changed; null
    // when the key names no case that could be read.
    const ComparisonCaseRecord* fetchCase(const CaseSlot& slot);
    // The case key a slot holds: F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN; nothing where a number
    // part holds no whole number.
    std::optional<std::array<Variant, 4>> slotKey(const CaseSlot& slot) const;
    // A case holding the slot's key; null for an empty slot or one whose key is no number.
    std::unique_ptr<ComparisonCaseRecord> keyCase(int kind, int nn) const;
    double number(const QString& field) const;
    void storePrice(const CaseSlot& slot, double value);

    AreaFactor m_area;
    dao::DatabasePtr m_hikaku;
    std::array<CachedCase, 12> m_cases;
};
