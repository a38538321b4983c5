#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// One row of a factor-row list: its key (condition, item), the auxiliary label shown before the
// data and the unit shown after it.
struct YouinItem {
    QString jyokenName;
    QString komokuName;
    QString hojyoText;
    QString unitText;
};

// One item row of a factor-grid layout, as the layout writes it into grid columns 1 to 6.
struct YouinLayoutRow {
    QString jyokenName;     // column 3
    QString komokuName;     // column 4
    QString caption;        // column 5: one piece of the condition's vertical caption, or empty
    QString label;          // column 6: the grid label, or empty
    bool catalogueItem = false; // the region kind's catalogue holds the item; else a data row
    bool lineBelow = false;     // last row of its condition, and a condition follows

    // The text of grid column 1 to 6: "1", "1", the two keys, caption, label; empty elsewhere.
    QString cellText(int column) const;
};

// A pair that copies the data of an individual factor into an area factor of the same entry.
struct YouinCopyPair {
    QString chiikiJyoken;
    QString chiikiKomoku;
    QString kobetsuJyoken;
    QString kobetsuKomoku;
};

// The fixed item lists and grid layouts of the factor rows, for individual factors (YouinKbn 1)
// and area factors (YouinKbn 2). Read once from the embedded data files (youin/*.tsv) and
// shared read-only.
namespace YouinItemCatalogue {

// The lines of the embedded data file youin/<name> below its header, each split at tabs into
// exactly as many fields as the header has. Raises VbError when the file is missing or its
// header or a line does not fit.
QVector<QStringList> dataTable(const QString& name, const QStringList& header);

// The item list of a factor kind, in list order, with the labels and units of the region kind
// (ChiikiKbn); a region kind outside 1 to 8 gets the values of no particular kind. Empty for a
// factor kind other than 1 and 2. Raises VbError when a data file is missing or malformed.
const QVector<YouinItem>& items(int youinKbn, int chiikiKbn);

// The grid layout of a factor kind and region kind for the use name of entry 1: the rows the
// use admits, in grid order, with their caption pieces and lines. Empty for a region kind
// outside 1 to 8 or a factor kind other than 1 and 2. Raises VbError as items() does.
QVector<YouinLayoutRow> layoutRows(int youinKbn, int chiikiKbn, const QString& youtoName);

// The pairs of a region kind in copy order; empty for a kind outside 1 to 8. Raises VbError as
// items() does.
const QVector<YouinCopyPair>& copyPairs(int chiikiKbn);

} // namespace YouinItemCatalogue
