/*
 * Fills a comparison table from the catalogue by adding the rows it lacks. CreateHijunTable takes
 * the two factor kinds in turn, finds or adds the row of each catalogue item, then does the same
 * for the item's ranks, which point to it through F_PARENT_CODE. Lookups and new codes go through
 * db while rows go in through the open recordsets, so both must reach the same tables. Rows are
 * added only after a failed lookup, so a run that stopped halfway can be repeated.
 */
#include "hijun/MduStartUpHijun.h"

#include "hijun/ClsKomokuData.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/MduDBCom.h"

namespace MduStartUp {

namespace {

const QStringList kTableColumns{QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME"),
                                QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_JR_KBN"),
                                QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")};

// A fresh key each time: the code after the table's highest.
qint32 newCode(dao::Database& db, const QString& table)
{
    qint32 last = 0;
    return MduDBCom::GetNewCode(db, table, last);
}

void addRow(RecordBase& record, dao::Database& db, dao::Recordset& rs)
{
    // The code is worked out anew for each row, so the row before must already be written by
    // update(). It stays in the caller's record, where the rank rows pick it up.
    record.COLDATA(QStringLiteral("F_CODE"), newCode(db, record.TableName()));
    rs.addNew();
    record.ObjToRs(rs);
    rs.update();
}

} // namespace

bool CreateHijunTable(const ClsTHijunMain& tMain, dao::Database& db, dao::Recordset& rsMain,
                      dao::Recordset& rsMidashi, dao::Recordset&, bool)
{
    const qint32 chiikiKbn = tMain.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1);
    const QString youtoName = tMain.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
    ClsKomokuData catalogue;
    ClsTHijunMain item;
    ClsTHijunMidashi rank;
    for (qint32 youinKbn = 1; youinKbn <= 2; ++youinKbn) {
        if (!catalogue.SeekJyokenKomoku(chiikiKbn, youtoName, youinKbn))
            continue;
        const qint32 count = catalogue.KomokuCnt();
        for (qint32 n = 1; n <= count; ++n) {
            const QString jyoken = catalogue.JyokenName(n);
            const QString komoku = catalogue.KomokuName(n);
            item.Clear();
            item.COLDATA(QStringLiteral("F_KBN"), youinKbn);
            for (const QString& column : kTableColumns)
                item.COLDATA(column, tMain.Cell(column).Copy());
            item.COLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
            item.COLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
            if (!item.ReadOtherKey(db)) {
                // F_SEQ is the place in the catalogue, not a count of added rows: when only item 2
                // is missing, it gets 2.
                item.COLDATA(QStringLiteral("F_SEQ"), n);
                item.COLDATA(QStringLiteral("F_HASU"), 1);
                item.COLDATA(QStringLiteral("F_KETA"), 2);
                addRow(item, db, rsMain);
            }
            if (!catalogue.SeekYouinData(chiikiKbn, youtoName, youinKbn, jyoken, komoku))
                continue;
            for (qint32 r = 1; r <= catalogue.RankCnt(); ++r) {
                rank.Clear();
                // For an item that was already stored, F_CODE has to come from the row
                // ReadOtherKey found.
                rank.COLDATA(QStringLiteral("F_PARENT_CODE"), item.Cell(QStringLiteral("F_CODE")).Copy());
                rank.COLDATA(QStringLiteral("F_ROW"), r);
                rank.COLDATA(QStringLiteral("F_ROW_TITLE"), catalogue.Rank(r));
                if (!rank.ReadOtherKey(db))
                    addRow(rank, db, rsMidashi);
            }
        }
    }
    return true;
}

} // namespace MduStartUp
