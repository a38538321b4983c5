#pragma once
// Shows a unified-format file in a grid through an engine whose layout is loaded: two hidden
// columns (the initial row number, a delete mark), then field k of the layout in column
// k + StartColNo - 1, one grid row per line of the file.
#include <QString>

class ClaSpread;
class UniFmtEngine;

namespace UniFmtSpread {

// Lays the grid out for the loaded layout; False on a failure.
bool InitSpread(const UniFmtEngine& engine, ClaSpread& sheet);
// Reads every line of the file into a new row (a line of another item count, with the values
// the engine then holds). The 2011 JIREI files are read with the comma reader. False when
// the file cannot be opened or a failure stops the transfer.
bool File2Spread(UniFmtEngine& engine, ClaSpread& sheet, const QString& path);

} // namespace UniFmtSpread
