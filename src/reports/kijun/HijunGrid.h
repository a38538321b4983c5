#pragma once
// The criteria grid of one comparison-table item: the condition values its table stores for each
// rank, written into the cell fields of a criteria-sheet page by a numbered layout type, or cell
// by cell with a fixed format. An item whose T_MAIN row is missing writes nothing.
#include "reports/kijun/KijunItems.h"

#include <functional>

class ClsKomokuData;
class ClsTHijunJyoken;
class ClsTHijunMain;
class ReportFields;
class ReportRun;
namespace dao {
class Database;
}

namespace HijunGrid {

// What a page's items are read from: the card's comparison tables (none: no item is found) and
// the built-in catalogue of items; and the print run told of a figure that cannot print.
struct Source {
    ReportRun& run;
    dao::Database* hijun = nullptr;
    ClsKomokuData* catalogue = nullptr;
};

// "#,##0" and, with places above 0, "." and that many "0".
QString NumFormat(int places);

// A number in a number format (blank, told to the run, when it cannot print); the empty format
// gives plain number text.
QString NumberText(ReportRun& run, double value, const QString& format);

// Reads the main row by its key; on success the condition row points at the item.
bool ReadItem(const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken);

// The item of the main row's key by a layout type (1 to 17, 20, 21; another writes nothing);
// false, nothing written, when the table holds no such item.
bool PrintHijunGrid(int type, const QString& prefix, const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken,
                    ReportFields& form, bool zero);

// The item read cell by cell with its own formats; `switchOn` tells whether a title-row switch
// of the item is on (its labels hidden and its fields moved to the first label's position);
// false, nothing written, when the table holds no such item.
bool PrintCells(const KijunItems::Item& item, const Source& source, ClsTHijunMain& main, ClsTHijunJyoken& jyoken,
                ReportFields& form, const std::function<bool(const QString&)>& switchOn);

} // namespace HijunGrid
