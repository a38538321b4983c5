#pragma once
#include <QString>
#include <QStringList>

// A fixed setting of a factor-grid data cell, which replaces the catalogue's type for its item.
struct YouinCellSetting {
    enum class Kind {
        Number, // "Double" with limits and places
        Text,   // "String" with a length; the comparison tables may offer values
        Edit,   // "String" with a length, a plain edit cell
        List,   // "Combo" with fixed entries
        Zoning, // "Combo" with the names of the cached zoning districts
    };
    Kind kind = Kind::Text;
    QString max;
    QString min;
    qint16 places = 0;
    qint16 length = 0;
    QStringList entries;
};

// The fixed settings, read once from the embedded data file youin/cell-settings.tsv.
namespace YouinCellSettings {

// The setting of an item for a region kind and factor kind; nullptr when none applies. Raises
// VbError when the data file is missing or malformed.
const YouinCellSetting* Find(int chiikiKbn, int youinKbn, const QString& szJyokenName, const QString& szKomokuName);

} // namespace YouinCellSettings
