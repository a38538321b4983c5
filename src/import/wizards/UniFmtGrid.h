#pragma once
// The grid members of the unified-format engines: a layout's grid, a file into its rows and the
// rows back into a file. They belong to the screens that show a file, so the engines need no
// widgets. Columns 1 and 2 (with bDefSpread) are the hidden row number and delete box, field i
// stands in column i + StartColNo - 1. Each gives -1, or 0 when a failure stopped the work.
#include <QString>

#include <cstdint>
#include <functional>

class ClaSpread;
class clsUniFmt2011;
class UniFmtEngine;

class UniFmtGrid {
public:
    // Told now and then while a file is read: the bytes read and the file's; false stops the
    // reading, the grid left empty.
    using Going = std::function<bool(qint64 done, qint64 total)>;

    static std::int16_t InitSpread(UniFmtEngine& engine, ClaSpread& obSpd, bool bDefSpread = true);
    // One row for every line of the file, whatever its read result.
    static std::int16_t File2Spread(UniFmtEngine& engine, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread = true,
                                    const Going& going = {});
    // The 2011 JIREI files, comma-separated.
    static std::int16_t File2SpreadJIREI(clsUniFmt2011& engine, ClaSpread& obSpd, const QString& szFullPath,
                                         bool bDefSpread = true, const Going& going = {});
    // Every row as one record of a new file, ticked delete boxes included.
    static std::int16_t Spread2File(UniFmtEngine& engine, ClaSpread& obSpd, const QString& szFullPath);
    static std::int16_t Spread2File_Jirei(clsUniFmt2011& engine, ClaSpread& obSpd, const QString& szFullPath);

private:
    static std::int16_t fileToSpread(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread,
                                     char separator, const Going& going);
    static std::int16_t spreadToFile(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, char separator);
};
