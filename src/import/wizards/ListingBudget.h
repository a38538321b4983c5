#pragma once
// How much of the machine's memory a file's listing may take, and why a file cannot be listed:
// a line too long, or a grid the memory cannot hold. The grid keeps a listed line as a row of a
// few hundred bytes and either its cells (16 bytes each, their texts decoded) or the line's bytes
// with its item starts (a unified-format file's); the estimate errs on the high side.
#include <QString>

namespace ListingBudget {

// Half the memory the system says is available now.
qint64 machineBytes();
// How the grid keeps a listed line.
enum class Rows { Cells, KeptLines };
// The memory a listing of `lines` lines of `bytes` bytes in all, in a grid of `columns` columns,
// takes at most.
qint64 estimate(qint64 lines, qint64 bytes, qint64 columns, Rows rows);
// A file looked over before it is listed: its lines, and why it cannot be listed in `columns`
// columns within `budget` bytes (empty when it can, or cannot be opened: the listing says so
// itself). Reads the file a block at a time and stops at the first line too long.
struct Scan {
    qint64 lines = 0;
    QString refusal;
};
Scan scan(const QString& path, qint64 columns, Rows rows, qint64 budget);

} // namespace ListingBudget
