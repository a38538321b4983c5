#include "import/wizards/UniFmtGrid.h"

#include "foundation/EscapeMarkers.h"
#include "import/clsUniFmt2011.h"
#include "platform/Val.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

#include <span>
#include <stdexcept>

namespace {

// The lines read before the rest of the file's are foretold from them, and the most rows so
// foretold: short first lines of a long file foretell far more lines than it holds.
constexpr std::int32_t kRowsForeseen = 256;
constexpr qint64 kMostRowsForeseen = 1 << 20;
// The lines between two calls of a reading's Going.
constexpr std::int32_t kLinesBetweenWords = 256;

// What a row takes from a field the line did not reach: a number as it is, else its text.
SpreadHeld heldValue(const Variant& value)
{
    return ClaSpread::IsPlainNumber(value) ? SpreadHeld(value.toDouble()) : SpreadHeld(value.toString());
}

} // namespace

std::int16_t UniFmtGrid::InitSpread(UniFmtEngine& e, ClaSpread& obSpd, bool bDefSpread)
{
    constexpr std::int32_t kWhite = 0xFFFFFF;
    constexpr std::int32_t kCoded = 0xFDE2E1; // RGB(225, 226, 253) as a Windows colour
    try {
        if (!obSpd.Spd)
            return 0;
        obSpd.Spd->setMaxRows(0);
        obSpd.Spd->setMaxCols(int(e.m_fields.size()) + e.m_startColNo - 1);
        if (bDefSpread) {
            obSpd.SetupCellTypeFloat(1, -1, 1, QStringLiteral("9999"), QStringLiteral("0"), 0, false, false,
                                    NumberUnit::Count); // the row number
            obSpd.CellValue(1, 0, Variant(QStringLiteral("初期行番号")));
            obSpd.CellHidden(1, -4, true);
            obSpd.SetupCellTypeCheck(2, -1, true);
            obSpd.CellValue(2, 0, Variant(QStringLiteral("削除")));
            obSpd.CellHidden(2, -4, true);
        }
        for (qsizetype i = 0; i < e.m_fields.size(); ++i) {
            const UniFmtField& f = e.m_fields[i];
            const std::int32_t c = std::int32_t(i) + e.m_startColNo;
            if (f.isText())
                obSpd.SetupCellTypeEdit(c, -1, 0, std::int16_t(qMin(f.Length, 32767)), 6, 1);
            else
                obSpd.SetupCellTypeFloat(c, -1, 1, f.MaxValue, f.MinValue, std::int16_t(f.SmallNum), false, false,
                                        NumberUnit::Count); // the file's number, as it is
            obSpd.CellValue(c, 0, Variant(f.ColCaption)); // the grid draws its header cells as buttons
            obSpd.SetupCellMaxWidth(c, 0, -1);
            if (bDefSpread && e.tintsCodedColumns())
                obSpd.CellBackColor(c, -1, f.NaviNo != 0 ? kCoded : kWhite);
        }
        obSpd.RowHeight(0, 30);
        return -1;
    } catch (const std::exception&) {
        return 0;
    }
}

std::int16_t UniFmtGrid::File2Spread(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread,
                                     const Going& going)
{
    return fileToSpread(e, obSpd, szFullPath, bDefSpread, e.separator(), going);
}

std::int16_t UniFmtGrid::File2SpreadJIREI(clsUniFmt2011& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread,
                                          const Going& going)
{
    return fileToSpread(e, obSpd, szFullPath, bDefSpread, ',', going);
}

std::int16_t UniFmtGrid::Spread2File(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath)
{
    return spreadToFile(e, obSpd, szFullPath, e.separator());
}

std::int16_t UniFmtGrid::Spread2File_Jirei(clsUniFmt2011& e, ClaSpread& obSpd, const QString& szFullPath)
{
    return spreadToFile(e, obSpd, szFullPath, ',');
}

std::int16_t UniFmtGrid::fileToSpread(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread,
                                      char separator, const Going& going)
{
    if (!obSpd.Spd || !e.FileReadOpenText(szFullPath))
        return 0;
    SpreadGrid& grid = *obSpd.Spd;
    const bool redraw = grid.redraw();
    std::int32_t rows = 0; // filled
    try {
        grid.setMaxRows(0);
        grid.setRedraw(false);
        // A row keeps a copy of the items its line gives, split but not decoded, each decoded and
        // stored by its cell when it is read; the values of fields the line does not reach are
        // held beside them, one set shared by the rows that hold the same. Such a line is placed
        // into the engine only once a later line does not reach as far, and so holds values it
        // left. A line split only by decoding, or whose items go apart, is placed at once and
        // fills its row with the values the fields then hold. The grid grows by many
        // rows at a time and is cut to the rows filled at the end.
        const qsizetype fieldCount = e.m_fields.size();
        std::vector<bool> numbers;
        for (const UniFmtField& f : e.m_fields)
            numbers.push_back(!f.isText());
        const auto reading = obSpd.ItemReading(e.m_startColNo, std::move(numbers), &ValDecimal, &EscapeMarkers::DecodeItems);
        // The fields a line of items from starts[k] reaches, its first items placed straight.
        const auto reach = [fieldCount](const std::vector<qint32>& starts) { return qMin(qsizetype(starts.size()) - 1, fieldCount); };
        std::vector<qint32> starts;
        std::vector<qint32> unplacedStarts; // of the row last kept, while its line is not placed
        std::int32_t unplacedRow = 0;
        std::shared_ptr<const SpreadItemReading> holding; // of lines of `holdingReach` items
        qsizetype holdingReach = -1;
        const auto placeKept = [&] {
            if (unplacedRow) {
                e.placeUndecoded(grid.model()->keptItems(unplacedRow), unplacedStarts);
                unplacedRow = 0;
                holding.reset();
            }
        };
        auto held = std::vector<SpreadHeld>(size_t(fieldCount));
        QList<SpreadWritten> values(fieldCount);
        for (;;) {
            QByteArrayView bytes;
            const std::int16_t read = e.nextLine(bytes);
            if (read != 0) {
                placeKept(); // the engine holds what every line left in it
                grid.setMaxRows(rows);
                if (read == -2)
                    break;
                throw std::runtime_error("unified-format file not readable");
            }
            if (going && rows % kLinesBetweenWords == 0 && !going(e.m_in.bytesTaken(), e.m_in.size())) {
                rows = 0;
                throw std::runtime_error("stopped");
            }
            if (++rows == kRowsForeseen) // room past the lines these foretell, so the rows never move
                grid.model()->reserveRows(int(qMin(e.m_in.lineCountEstimate() * 9 / 8, kMostRowsForeseen)));
            if (rows > grid.maxRows())
                grid.setMaxRows(rows + qMin(rows, 4096));
            if (bDefSpread)
                obSpd.CellValue(1, rows, Variant(double(rows)));
            if (reading && EscapeMarkers::SplitUndecoded(bytes, separator, starts)) {
                const qsizetype items = qsizetype(starts.size()) - 1;
                const qsizetype reached = reach(starts);
                if (reached > 0 && e.placesStraight(items)) {
                    if (reached < fieldCount) {
                        if (unplacedRow && reach(unplacedStarts) > reached)
                            placeKept();
                        if (!holding || holdingReach != reached) {
                            auto heldValues = std::vector<std::optional<SpreadHeld>>(size_t(fieldCount));
                            for (qsizetype i = reached; i < fieldCount; ++i)
                                heldValues[size_t(i)] = heldValue(e.value(i));
                            holding = reading->holding(std::move(heldValues));
                            holdingReach = reached;
                        }
                    }
                    const auto kept = std::span(starts).first(size_t(reached) + 1); // items past the fields go
                    if (grid.model()->keepItems(e.m_startColNo, rows, bytes.first(kept.back() - 1), kept,
                                                reached < fieldCount ? holding : reading)) {
                        if (items > fieldCount) { // the row keeps no more than its fields take
                            placeKept();
                            e.placeUndecoded(bytes, starts);
                            holding.reset();
                            continue;
                        }
                        // The line unplaced before leaves nothing this one does not replace.
                        std::swap(starts, unplacedStarts);
                        unplacedRow = rows;
                        continue;
                    }
                }
            }
            placeKept();
            e.placeLine(bytes, QLatin1Char(separator));
            holding.reset();
            for (qsizetype i = 0; i < fieldCount; ++i) {
                const UniFmtEngine::Value v = e.valueAt(i);
                if (const Variant* h = v.held()) {
                    held[size_t(i)] = heldValue(*h);
                    values[i] = std::visit([](const auto& x) { return SpreadWritten(x); }, held[size_t(i)]);
                } else {
                    values[i] = v.isText() ? SpreadWritten(v.text()) : SpreadWritten(v.number());
                }
            }
            obSpd.RowValues(e.m_startColNo, rows, values);
        }
        e.FileCloseText();
        grid.setRedraw(redraw);
        return -1;
    } catch (const std::exception&) {
        if (grid.maxRows() > rows)
            grid.setMaxRows(rows);
        e.FileCloseText();
        grid.setRedraw(redraw);
        return 0;
    }
}

std::int16_t UniFmtGrid::spreadToFile(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, char separator)
{
    if (!obSpd.Spd || !e.FileWriteOpenText(szFullPath))
        return 0;
    try {
        const int rows = obSpd.Spd->maxRows();
        for (std::int32_t r = 1; r <= rows; ++r) {
            // a row at a time, each text written into its field's own (as CellValue gives it)
            ClaSpread::RowReader cells(obSpd, r);
            for (qsizetype i = 0; i < e.m_fields.size(); ++i) {
                const SpreadWritten value = cells.Value(std::int32_t(i) + e.m_startColNo);
                if (const double* number = std::get_if<double>(&value))
                    e.setValue(i, Variant(*number));
                else
                    e.COLDATAText(std::int32_t(i) + 1, std::get<QStringView>(value));
            }
            if (e.writeRecord(separator, true) != 0) {
                e.FileCloseText();
                return 0;
            }
        }
        e.FileCloseText();
        return -1;
    } catch (const std::exception&) {
        e.FileCloseText();
        return 0;
    }
}
