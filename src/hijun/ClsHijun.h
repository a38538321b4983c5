#pragma once
#include "platform/database/Dao.h"
#include "records/ClsTHijunMain.h"

#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

// One item of a comparison table read from Hijun.MDB: its T_MAIN row with its ranks, its
// difference matrix and its condition values. Read-only: nothing is ever written back.
// Every getter answers 0 or "" before a load.
class ClsHijun {
public:
    // Reads the item of the key record's nine key columns. False without a database, for a key
    // missing its factor kind, region kind, table, use, condition or item name (nothing changes),
    // or when T_MAIN has no such item (the key is kept, the earlier rows too). Engine errors after
    // the item row was found reach the caller.
    bool LoadData(ClsTHijunMain& obTFmt);
    // The items of one table, each named by its condition and item names, read as LoadData reads
    // each of them but with one read of each of the four tables for them all. `table` holds the
    // seven other key columns. Each name gets its item, or nullptr where LoadData gives False.
    using Names = std::pair<QString, QString>;
    static std::map<Names, std::unique_ptr<ClsHijun>> LoadItems(const dao::DatabasePtr& db, const ClsTHijunMain& table,
                                                                const QList<Names>& names);
    // The difference of column rank szColTitle against row rank szRowTitle, matched by title:
    // 0 for equal titles, else the last matching cell in (column, row) order, 0 when none matches.
    double GetKakusa(const QString& szRowTitle, const QString& szColTitle) const;
    QString GetRank(const QString& szData) const;

    // The database read by LoadData; shared, never closed here.
    void DBObj(dao::DatabasePtr obDB) { m_db = std::move(obDB); }

    qint32 Kbn() const;
    qint32 ChiikiKbn() const;
    qint32 JRKbn() const;
    qint32 JyokyoFugou() const;
    QString RuijiFugou() const;
    QString YoutoName() const;
    QString HijunName() const;
    QString JyokenName() const;
    QString KomokuName() const;

    // Rank lnRow in the loaded order (1 = the lowest F_ROW above 0); "" and 0 outside the list.
    QString Midashi(qint32 lnRow) const;
    double Kakusa(qint32 lnRow) const;
    // The first cell / condition value with these numbers; 0 and "" when there is none.
    double HijunKakusa(qint32 lnCol, qint32 lnRow) const;
    QString JyokenTitle(qint32 lnCol, qint32 lnRow) const;

private:
    struct Rank {
        QString title;
        double kakusa = 0;
    };
    struct Cell {
        qint32 col = 0;
        qint32 row = 0;
        QString rowTitle;
        QString colTitle;
        double kakusa = 0;
    };
    struct Value {
        qint32 col = 0;
        qint32 row = 0;
        QString value;
    };

    // Reads the items' ranks, cells and condition values.
    static void readChildren(dao::Database& db, const std::vector<ClsHijun*>& items);

    ClsTHijunMain m_main;
    QVector<Rank> m_ranks;  // F_ROW > 0, by F_ROW
    QVector<Cell> m_cells;  // F_ROW > 0, by F_COL then F_ROW
    QVector<Value> m_values; // every row, by F_COL then F_ROW
    dao::DatabasePtr m_db;
};
