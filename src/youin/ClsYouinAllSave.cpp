#include "youin/ClsYouinAll.h"

#include "platform/database/JointTransaction.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "records/MduDBCom.h"
#include "youin/YouinSlots.h"

#include <algorithm>
#include <limits>

namespace {

bool isCase(qint32 dataKbn)
{
    return dataKbn == 3 || dataKbn == 4 || dataKbn == 5 || dataKbn == 7;
}

// Writes the record copy back over its row; False when the row is gone (or on any error).
bool updateRecord(RecordBase& record, dao::Database& db)
{
    if (auto* r = dynamic_cast<ClsTTRJyokyo*>(&record))
        return r->UpdateRec(db);
    if (auto* r = dynamic_cast<ClsTTRRuiji*>(&record))
        return r->UpdateRec(db);
    if (auto* r = dynamic_cast<ClsTTRTaisho*>(&record))
        return r->UpdateRec(db);
    if (auto* r = dynamic_cast<ComparisonCaseRecord*>(&record))
        return r->UpdateRec(db);
    return false;
}

} // namespace

void ClsYouinAll::SaveData()
{
    const bool cases = std::any_of(m_tbls.begin(), m_tbls.end(), [](const auto& t) { return isCase(t->DataKbn); });
    const bool others = std::any_of(m_tbls.begin(), m_tbls.end(),
                                    [](const auto& t) { return t->DataKbn != 0 && !isCase(t->DataKbn); });
    if ((cases && !m_hikakuDB) || (others && !m_db))
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    if (!cases && !others)
        return;
    // One transaction over both files written, the card and the cases, committed as one: a failure
    // or a crash leaves both as they were or both saved.
    dao::Database& first = others ? *m_db : *m_hikakuDB;
    dao::JointTransaction transaction(first, others && cases ? m_hikakuDB.get() : nullptr);

    for (const auto& entry : m_tbls) {
        YouinTbl& t = *entry;
        if (t.DataKbn == 0)
            continue;
        dao::Database& db = isCase(t.DataKbn) ? *m_hikakuDB : *m_db;
        saveRows(t, db);

        RecordBase& record = *t.DataObj;
        switch (t.DataKbn) {
        case 1:
            if (m_santeiKbn == 4)
                writeSlotTotals(record);
            break;
        case 2:
            static_cast<ClsTTRRuiji&>(record).DBHikakuObj(m_hikakuDB);
            if (m_santeiKbn == 3) {
                record.COLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), t.ChiikiHijunSettei.TotalShuseiKakusa());
                record.COLDATA(QStringLiteral("F_CHIIKI_CALC_KAKUSA"), t.ChiikiHijunSettei.TotalCalcKakusa());
            } else if (m_santeiKbn == 2) {
                writeSlotTotals(record);
            }
            break;
        case 6:
            record.COLDATA(QStringLiteral("F_HYOJUN_SHUSEI_KAKUSA"), t.KobetsuHijunSettei.TotalShuseiKakusa());
            record.COLDATA(QStringLiteral("F_HYOJUN_CALC_KAKUSA"), t.KobetsuHijunSettei.TotalCalcKakusa());
            record.COLDATA(QStringLiteral("F_SHISAN_KAKAKU"), t.ShuseiKakaku);
            break;
        default:
            break;
        }
        updateRecord(record, db); // a record deleted meanwhile is not written; its rows are
    }
    transaction.commit();
}

void ClsYouinAll::saveRows(YouinTbl& t, dao::Database& db)
{
    const std::unique_ptr<FactorRowRecord> record = factorRowOf(t.DataKbn, m_youinKbn);
    const QVector<YouinRow>* list = rows(t);
    if (!record || !list)
        return;
    const QString table = record->TableName();
    record->Clear();
    record->COLDATA(QStringLiteral("F_PARENT_CODE"), t.DataObj->Cell(QStringLiteral("F_CODE")).Copy());
    record->DeleteParentCode(db);

    dao::RecordsetPtr rs = db.openTable(table);
    // The columns written, by place.
    const auto place = [&](const char* name) { return Variant(record->ColIndex(QString::fromLatin1(name))); };
    const Variant codeAt = place("F_CODE"), jyokenAt = place("F_JYOKEN_NAME"), komokuAt = place("F_KOMOKU_NAME"),
                  dataAt = place("F_DATA"), rankAt = place("F_RANK"), shuseiAt = place("F_SHUSEI_KAKUSA"),
                  calcAt = place("F_CALC_KAKUSA");
    // Each row takes the first free code above the table's highest, which after the first row is
    // the previous row's code + 1.
    qint32 code = 0;
    for (const YouinRow& row : *list) {
        qint32 last = 0;
        code = code == 0 || code == std::numeric_limits<qint32>::max() ? MduDBCom::GetNewCode(db, table, last)
                                                                       : code + 1;
        rs->addNew();
        record->COLDATA(codeAt, code);
        record->COLDATA(jyokenAt, row.JyokenName);
        record->COLDATA(komokuAt, row.KomokuName);
        record->COLDATA(dataAt, row.DataValue);
        record->COLDATA(rankAt, row.RankValue);
        record->COLDATA(shuseiAt, row.ShuseiKakusa);
        record->COLDATA(calcAt, row.CalcKakusa);
        record->ObjToRs(*rs);
        rs->update();
    }
    MduDBCom::CloseObj(rs);
}

// The totals of every case entry into the slot of the top record it was loaded from, so that a
// case standing in two slots gives each slot its own entry's totals.
void ClsYouinAll::writeSlotTotals(RecordBase& top) const
{
    for (qint32 j = 2; j <= TreeCnt(); ++j) {
        const YouinTbl& t = *tbl(j);
        const YouinSlots::Slot* slot = YouinSlots::slot(t.SlotNo);
        if (!slot)
            continue;
        top.COLDATA(slot->shusei, t.KobetsuHijunSettei.TotalShuseiKakusa());
        top.COLDATA(slot->calc, t.KobetsuHijunSettei.TotalCalcKakusa());
    }
}
