/*
 * Copies data values from individual factors to the matching area factors of one entry, following
 * the catalogue's pairs for the region kind.
 */
#include "youin/ClsYouinAll.h"

#include "youin/YouinItemCatalogue.h"

// The final 1 picks the individual rows whatever factor kind is current. A missing entry, a
// missing row and blank data all return empty.
QString ClsYouinAll::GetKobetsuData(qint32 lnTBLIndex, const QString& szJyokenName, const QString& szKomokuName) const
{
    YouinTbl* t = tbl(lnTBLIndex);
    const qint32 n = t ? FindRow(szJyokenName, szKomokuName, 1) : 0;
    return n ? t->KobetsuRows[n - 1].DataValue : QString();
}

// Returns just the pairs written, in catalogue order.
QList<ClsYouinAll::CopiedData> ClsYouinAll::CopyKobetsuToChiiki(qint32 lnTBLIndex)
{
    QList<CopiedData> copied;
    for (const YouinCopyPair& pair : YouinItemCatalogue::copyPairs(m_chiikiKbn)) {
        const QString data = GetKobetsuData(lnTBLIndex, pair.kobetsuJyoken, pair.kobetsuKomoku);
        if (data.isEmpty())
            continue; // an empty individual value never clears an area value
        DataValue(lnTBLIndex, pair.chiikiJyoken, pair.chiikiKomoku, data);
        copied << CopiedData{pair.chiikiJyoken, pair.chiikiKomoku, data};
    }
    return copied;
}
