#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// One condition column of a catalogue item: the value a comparison table keeps per rank.
struct KomokuColumn {
    QString dataType;   // "Double", "String" or "Combo"
    qint16 dataLength = 0;
    qint16 places = 0;
    QString max;
    QString min;
    QString combo;      // list entries joined by tabs, the first entry empty
};

// One item of the catalogue (比準表の項目).
struct KomokuItem {
    QString jyokenName;
    QString komokuName;
    QString rankString;
    QStringList ranks;            // rankString split at ","; empty when it is blank
    QString jyokenTitleString;
    QStringList jyokenTitles;     // jyokenTitleString split at ","; empty when it is blank
    QVector<KomokuColumn> columns; // one per condition column
    QVector<bool> enable;         // ranks x columns, rank-major; empty without ranks or columns
    QVector<qint16> keta6Kaitei;  // one per use number of the region kind
    QVector<qint16> calcKbn6Kaitei;
    bool getRankEnable = false;
    bool searchTop = false;

    // Whether the cell of rank `rank` and condition column `column` (both from 1) takes a value.
    bool isEnabled(int rank, int column) const;
};

// The items of one region kind, use and factor kind, in catalogue order.
struct KomokuGroup {
    qint32 chiikiKbn = 0;
    qint32 youinKbn = 0;
    QString youtoName;
    QVector<KomokuItem> items;
};

// The built-in catalogue: 40 groups in the order region kind, use number, factor kind (1 then 2).
// Read once from the embedded data files (hijun/chiiki<kind>.json) and shared read-only.
namespace KomokuCatalogue {

// Raises VbError when a data file is missing or malformed.
const QVector<KomokuGroup>& groups();

} // namespace KomokuCatalogue
