/*
 * Finds, lists and deletes comparison-table items by lists of columns whose values the object
 * itself holds, so the caller sets those columns first. ReadOtherKey adds two columns to the list
 * OpenTableItems uses, while the delete uses a list without F_KBN and so reaches every factor
 * kind. The delete removes each item's children by its F_CODE before the items themselves, in one
 * transaction.
 */
#include "records/ClsTHijunMain.h"
#include "records/RecordAccess.h"

#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"

namespace {

// The columns that name one comparison table.
const QStringList kTableColumns{QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_CHIIKI_KBN"),
                                QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_JR_KBN"),
                                QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")};

// The columns that name one comparison table of one factor kind, as an item's key begins.
const QStringList kItemTableColumns{QStringLiteral("F_KBN"),         QStringLiteral("F_JR_KBN"),
                                    QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU"),
                                    QStringLiteral("F_CHIIKI_KBN"),   QStringLiteral("F_HIJUN_NAME"),
                                    QStringLiteral("F_YOUTO_NAME")};

// The fresh child record only carries the key; F_PARENT_CODE must be stored before
// DeleteParentCode runs. The caller has to act on a False.
template <typename Child>
bool deleteChildren(dao::Database& db, const Variant& parentCode)
{
    Child child;
    child.COLDATA(QStringLiteral("F_PARENT_CODE"), parentCode);
    return child.DeleteParentCode(db);
}

} // namespace

bool ClsTHijunMain::ReadOtherKey(dao::Database& obDB)
{
    return guarded([&] {
        return readByColumns(obDB, kItemTableColumns + QStringList{QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")});
    });
}

dao::RecordsetPtr ClsTHijunMain::OpenTableItems(dao::Database& obDB) const
{
    return openByColumns(obDB, kItemTableColumns);
}

bool ClsTHijunMain::DeleteHijun_ChiikiKbn_Youto(dao::Database& obDB)
{
    return guarded([&] {
        dao::Transaction transaction(obDB);
        {
            // The block releases the recordset before the items it reads are deleted below.
            auto items = openByColumns(obDB, kTableColumns);
            for (; !items->eof(); items->moveNext()) {
                // Loading overwrites the object, but each row was matched on kTableColumns, so the
                // final delete by those columns still names the same table.
                RsToObj(*items);
                const Variant code = RecordAccess::Value(*this, QStringLiteral("F_CODE"));
                if (!deleteChildren<ClsTHijunMidashi>(obDB, code) || !deleteChildren<ClsTHijunKakusa>(obDB, code)
                    || !deleteChildren<ClsTHijunJyoken>(obDB, code))
                    return false; // rolled back
            }
        }
        deleteByColumns(obDB, kTableColumns);
        transaction.commit();
        return true;
    });
}
