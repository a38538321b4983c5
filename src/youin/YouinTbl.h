#pragma once
#include "hijun/ClsHijunSettei.h"
#include "records/RecordBase.h"

#include <QString>
#include <QVector>
#include <array>
#include <memory>

// One factor row of an entry: its key, data, rank and the two differences.
struct YouinRow {
    QString JyokenName;
    QString KomokuName;
    QString DataValue;
    QString HojyoText;
    QString RankValue;
    QString UnitText;
    double ShuseiKakusa = 0; // decided difference
    double CalcKakusa = 0;   // computed difference
    std::array<bool, 9> HijunFlg{}; // [k]: a comparison-table item for region kind k (1 to 8)
};

// One entry of the factor data: a region, subject land or comparison case with its record copy,
// its two settings groups and its two row lists.
struct YouinTbl {
    std::unique_ptr<RecordBase> DataObj;
    QString YoutoName;
    qint32 DataKbn = 0;
    qint32 HojyoCol = 0;
    qint32 DataCol = 0;
    qint32 UnitCol = 0;
    qint32 RankCol = 0;
    qint32 ShuseiKakusaCol = 0;
    qint32 CalcKakusaCol = 0;
    ClsHijunSettei KobetsuHijunSettei;
    ClsHijunSettei ChiikiHijunSettei;
    QVector<YouinRow> KobetsuRows;
    QVector<YouinRow> ChiikiRows;
    double CalcKakaku = 0;
    double ShuseiKakaku = 0;
    qint32 SlotNo = 0; // the case slot (1 to 12) of the top record the case was loaded from; 0 otherwise
};
