#include "import/wizards/UniFmtGrid.h"

#include "import/clsUniFmt2011.h"
#include "platform/Val.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

#include <stdexcept>

namespace {

// The lines read before the rest of the file's are foretold from them, and the most rows so
// foretold: short first lines of a long file foretell far more lines than it holds.
constexpr std::int32_t kRowsForeseen = 256;
constexpr qint64 kMostRowsForeseen = 1 << 20;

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

std::int16_t UniFmtGrid::File2Spread(UniFmtEngine& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread)
{
    return fileToSpread(e, obSpd, szFullPath, bDefSpread, e.separator());
}

std::int16_t UniFmtGrid::File2SpreadJIREI(clsUniFmt2011& e, ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread)
{
    return fileToSpread(e, obSpd, szFullPath, bDefSpread, ',');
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
                                      char separator)
{
    if (!obSpd.Spd || !e.FileReadOpenText(szFullPath))
        return 0;
    SpreadGrid& grid = *obSpd.Spd;
    const bool redraw = grid.redraw();
    std::int32_t rows = 0; // filled
    try {
        grid.setMaxRows(0);
        grid.setRedraw(false);
        // A row keeps a copy of the items its line gave as they were split, each cell stored from
        // its item when it is read; the values of fields the line did not reach are held beside
        // them, one set shared by the rows that hold the same. A line that places its items apart
        // fills its row with the values the fields then hold, texts copied once, into the row. The
        // grid grows by many rows at a time and is cut to the rows filled at the end.
        std::vector<bool> numbers;
        for (const UniFmtField& f : e.m_fields)
            numbers.push_back(!f.isText());
        const auto reading = obSpd.ItemReading(e.m_startColNo, std::move(numbers), &ValDecimal);
        std::vector<std::optional<SpreadHeld>> held(size_t(e.m_fields.size())); // of fields not reached
        std::uint64_t heldChanges = 0;                    // as of `held`
        std::shared_ptr<const SpreadItemReading> holding; // holding `held`, once a row needed it
        std::vector<qint32> starts;
        QStringView text;
        QList<SpreadWritten> values(e.m_fields.size());
        for (;;) {
            const std::int16_t read = e.readLine(QLatin1Char(separator));
            if (read != 0 && read != -3) {
                grid.setMaxRows(rows);
                if (read == -2)
                    break;
                throw std::runtime_error("unified-format file not readable");
            }
            if (++rows == kRowsForeseen) // room past the lines these foretell, so the rows never move
                grid.model()->reserveRows(int(qMin(e.m_in.lineCountEstimate() * 9 / 8, kMostRowsForeseen)));
            if (rows > grid.maxRows())
                grid.setMaxRows(rows + qMin(rows, 4096));
            if (bDefSpread)
                obSpd.CellValue(1, rows, Variant(double(rows)));
            bool sameReach = true;
            for (qsizetype i = 0; i < e.m_fields.size(); ++i)
                sameReach &= held[size_t(i)].has_value() != e.reached(i);
            if (!sameReach || heldChanges != e.heldChanges()) {
                for (qsizetype i = 0; i < e.m_fields.size(); ++i)
                    held[size_t(i)] = e.reached(i) ? std::nullopt : std::optional(heldValue(*e.valueAt(i).held()));
                heldChanges = e.heldChanges();
                holding.reset();
            }
            if (reading && e.lineItems(text, starts)) {
                const bool stopsShort = qsizetype(starts.size()) <= e.m_fields.size();
                if (stopsShort && !holding)
                    holding = reading->holding(held);
                if (grid.model()->keepItems(e.m_startColNo, rows, text, starts, stopsShort ? holding : reading))
                    continue;
            }
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (const std::optional<SpreadHeld>& value = held[size_t(i)]) {
                    values[i] = std::visit([](const auto& h) { return SpreadWritten(h); }, *value);
                } else {
                    const UniFmtEngine::Value v = e.valueAt(i);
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
            for (qsizetype i = 0; i < e.m_fields.size(); ++i)
                e.setValue(i, obSpd.CellValue(std::int32_t(i) + e.m_startColNo, r));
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
