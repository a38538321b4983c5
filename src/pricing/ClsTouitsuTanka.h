#pragma once
// The unified unit price table of one neighbourhood: for each subject land (all of them, or
// those of one land category) the purchase price at its own unit price and at one unified unit
// price, with the totals, the area-weighted average of the own unit prices and the ratio of the
// two totals. Reads T_TAISHO, writes nothing.
//
// Every computation announces each land's two prices, then the totals (ChangeData with the
// value's name and the land's position, 0 for totals).
#include "records/StoredCell.h"
#include "platform/Variant.h"
#include "platform/database/Dao.h"

#include <QObject>

#include <memory>
#include <vector>

#include <optional>

class ClsTTRJyokyo;
class ClsTTRTaisho;

class ClsTouitsuTanka : public QObject {
    Q_OBJECT
public:
    ClsTouitsuTanka();
    ~ClsTouitsuTanka() override;

    // Loads the lands of the neighbourhood (szChimoku "" for every category) in F_GYO order and
    // computes with the unified price held now. A failing read reaches the caller.
    void SetData(ClsTTRJyokyo& obTFmtJyokyo, const QString& szChimoku);
    // Drops the neighbourhood and its lands; the totals and the unified price stay.
    void Clear();
    void DBObj(dao::DatabasePtr obDB) { m_db = std::move(obDB); }

    // Writing always computes, also with the value held.
    void TouitsuTanka(qint32 lnTouitsuTanka);
    qint32 TouitsuTanka() const { return m_touitsuTanka; }

    qint32 TaishoCnt() const { return static_cast<qint32>(m_lands.size()); }
    double TotalChiseki() const { return m_totalChiseki; }
    double TotalMaeKakaku() const { return m_totalMae; }
    double TotalAtoKakaku() const { return m_totalAto; }
    double AveTanka() const { return m_aveTanka; }
    double Wariai() const { return m_wariai; }

    // A column of land lnIndex (1-based) as a cell of its kind; none for a position outside the lands.
    std::optional<StoredCell> COLDATA(qint32 lnIndex, const QString& szFieldName) const;
    // A column of the neighbourhood copy; none while none is loaded.
    std::optional<StoredCell> JyokyoColData(const QString& szFieldName) const;
    // The before and after price of land lnIndex; 0 outside the lands.
    double MaeKakaku(qint32 lnIndex) const;
    double AtoKakaku(qint32 lnIndex) const;

signals:
    // "F_MAEKAKAKU", "F_ATOKAKAKU" with the land's position; "F_TOTAL_MAEKAKAKU",
    // "F_TOTAL_ATOKAKAKU", "F_TOTAL_CHISEKI", "F_AVE_KAKAKU", "F_WARIAI" with 0.
    void ChangeData(const QString& szFieldName, qint32 lnIndex);

private:
    struct Land {
        std::unique_ptr<ClsTTRTaisho> record;
        double mae = 0;
        double ato = 0;
    };

    void CalcKakaku();
    const Land* land(qint32 lnIndex) const;

    dao::DatabasePtr m_db;
    std::unique_ptr<ClsTTRJyokyo> m_jyokyo;
    std::vector<Land> m_lands;
    qint32 m_touitsuTanka = 0;
    double m_totalChiseki = 0;
    double m_totalMae = 0;
    double m_totalAto = 0;
    double m_aveTanka = 0;
    double m_wariai = 0;
};
