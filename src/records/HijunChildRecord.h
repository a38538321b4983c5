#pragma once
#include "records/MduDBCom.h"
#include "records/RecordBase.h"

// The child rows of a comparison-table item (ranks, matrix cells, condition cells): each points
// at its item through F_PARENT_CODE and is found within it by the key columns of its table.
class HijunChildRecord : public RecordBase {
public:
    // Loads the first row of the object's key; False when there is none or on any error.
    bool ReadOtherKey(dao::Database& obDB);
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    // Deletes every row of the object's F_PARENT_CODE; False on any error.
    bool DeleteParentCode(dao::Database& obDB);

    // Calls take with a record holding each child row of the parent, ordered by the columns,
    // then by F_CODE (so that rows of equal order come the same way on every read). Engine
    // errors reach the caller.
    template <typename Record, typename Take>
    static void ForEachOfParent(dao::Database& db, const Variant& parentCode, const QStringList& orderBy, Take take)
    {
        ForEachOfParents<Record>(db, {parentCode}, orderBy, take);
    }
    // The same for the child rows of several parents in one read, a parent's rows together.
    template <typename Record, typename Take>
    static void ForEachOfParents(dao::Database& db, const QList<Variant>& parentCodes, const QStringList& orderBy, Take take)
    {
        Record record;
        db.readRows(selectOfParents(record, parentCodes.size(), orderBy), parentCodes,
                    [&](const dao::FieldPlaces& fields, const Variant* row) {
                        record.RowToObj(fields, row);
                        take(static_cast<const Record&>(record));
                    });
    }

protected:
    HijunChildRecord(const QString& tableName, QStringList keyColumns)
        : RecordBase(tableName), m_keyColumns(std::move(keyColumns))
    {
    }

private:
    static QString selectOfParents(const RecordBase& record, qsizetype parents, const QStringList& orderBy);

    const QStringList m_keyColumns;
};
