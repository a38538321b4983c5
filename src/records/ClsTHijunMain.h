#pragma once
#include "records/RecordBase.h"

// The items of the comparison tables (T_MAIN). A table is the items that share its name, region
// kind, use and tie (F_JR_KBN with its neighbourhood or similar-region symbol); an item is found
// by those six columns with its factor kind, condition and item name.
class ClsTHijunMain : public RecordBase {
public:
    ClsTHijunMain() : RecordBase(QStringLiteral("T_MAIN")) {}
    using RecordBase::ReadPrimary;
    // Loads the item of the object's nine key columns; False when there is none or on any error.
    bool ReadOtherKey(dao::Database& obDB);
    // The items of the object's table for its factor kind: the rows of its key columns but the
    // condition and item names, in the order ReadOtherKey meets them.
    dao::RecordsetPtr OpenTableItems(dao::Database& obDB) const;
    using RecordBase::InsertRec;
    using RecordBase::UpdateRec;
    // Deletes every item of the object's table, of both factor kinds, with their ranks, matrix
    // and condition cells; all or nothing, False on any error. The object is left holding the
    // last item deleted.
    bool DeleteHijun_ChiikiKbn_Youto(dao::Database& obDB);
};
