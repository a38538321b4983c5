/*
 * Fills, finds and deletes comparison cases by building on the generic column reads of RecordBase.
 * ReadSlotNo tries the full case number first and falls back to ReadNumberAlone only where the
 * date text is unreadable. Deletion takes the factor rows along through the row object that
 * newFactorRow supplies, and TateKbnOf turns the stored correction kind into a yes or no with a
 * note.
 */
#include "records/ComparisonCaseRecord.h"
#include "records/RecordAccess.h"

#include "platform/database/Dao.h"
#include "records/CascadeDelete.h"
#include "records/StoredValue.h"

void ComparisonCaseRecord::Clear()
{
    // The base clear must come first: it blanks every column by type and would wipe the three
    // starting values set after it. Kind 1 is the one TateKbnOf reads as no correction.
    RecordBase::Clear();
    COLDATA(QStringLiteral("F_JIREI_TATE_KBN"), Variant(std::int16_t(1)));
    COLDATA(QStringLiteral("F_JIREI_TATE_HOSEI"), Variant(std::int16_t(0)));
    COLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI"), Variant(std::int16_t(100)));
}

namespace {
// The order matters: ReadSlotNo takes the last name as the date, and ReadNumberAlone takes the
// first three as the numbers without it.
const QStringList kCaseNumber = {QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3"),
                                 QStringLiteral("F_JITEN")};
}

bool ComparisonCaseRecord::ReadNo(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, kCaseNumber); });
}

bool ComparisonCaseRecord::ReadSlotNo(dao::Database& obDB)
{
    if (ReadNo(obDB))
        return true;
    return dao::holdsUnreadableText(RecordAccess::Value(*this, kCaseNumber.last()).toString()) && ReadNumberAlone(obDB);
}

bool ComparisonCaseRecord::ReadNumberAlone(dao::Database& obDB)
{
    return guarded([&] {
        const auto rs = openByColumns(obDB, kCaseNumber.mid(0, 3));
        if (rs->eof())
            return false;
        // Steps on only to learn whether a second row exists; moveFirst then goes back to the row
        // to load.
        rs->moveNext();
        if (!rs->eof())
            return false; // several dates: no telling which
        rs->moveFirst();
        return RsToObj(*rs);
    });
}

QList<dao::IndexDef> ComparisonCaseRecord::indexes() const
{
    dao::IndexDef number;
    number.name = QStringLiteral("CaseNumber");
    number.fields = kCaseNumber;
    return {number};
}

bool ComparisonCaseRecord::DeletePrimary(dao::Database& obDB)
{
    return guarded([&] {
        deleteWithChildren(obDB, *this, QStringLiteral("F_CODE"), [&](const Variant& code) {
            auto factors = newFactorRow();
            factors->COLDATA(QStringLiteral("F_PARENT_CODE"), code);
            factors->DeleteParentCode(obDB);
        });
        return true;
    });
}

ComparisonCaseRecord::TateKbn ComparisonCaseRecord::TateKbnOf(const QString& caseName) const
{
    const QString column = QStringLiteral("F_JIREI_TATE_KBN");
    const StoredValue::Reading<qint32> kbn = Cell(column).Code();
    TateKbn tate;
    tate.applied = *kbn.value != 1;
    if (!kbn.read())
        tate.note = StoredValue::CodeNote(QStringLiteral("%1の建付減価補正").arg(caseName), Cell(column).Named(), kbn.blank,
                                          Column(column).codeMeaning(*kbn.value));
    return tate;
}
