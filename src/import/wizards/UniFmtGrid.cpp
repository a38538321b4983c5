#include "import/wizards/UniFmtGrid.h"

#include "import/clsUniFmt2011.h"
#include "platform/Val.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

#include <stdexcept>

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
        // A row keeps a copy of its line's items as they were split, each cell stored from its
        // item when it is read. A line that leaves a field as it was, or places its items apart,
        // fills its row with the values the fields then hold, texts views of the line (or of the
        // fields' own texts) copied once, into the row. The grid grows by many rows at a time and
        // is cut to the rows filled at the end.
        std::vector<bool> numbers;
        for (const UniFmtField& f : e.m_fields)
            numbers.push_back(!f.isText());
        const auto reading = obSpd.ItemReading(e.m_startColNo, std::move(numbers), &ValDecimal);
        std::vector<qint32> starts;
        QList<SpreadWritten> values(e.m_fields.size());
        QList<QString> heldTexts(values.size()); // a field's value the line did not reach, as text
        for (;;) {
            const std::int16_t read = e.readLine(QLatin1Char(separator));
            if (read != 0 && read != -3) {
                grid.setMaxRows(rows);
                if (read == -2)
                    break;
                throw std::runtime_error("unified-format file not readable");
            }
            if (++rows > grid.maxRows())
                grid.setMaxRows(rows + qMin(rows, 4096));
            if (bDefSpread)
                obSpd.CellValue(1, rows, Variant(double(rows)));
            if (reading && e.itemStarts(starts)
                && grid.model()->keepItems(e.m_startColNo, rows, QStringView(e.m_itemText).first(starts.back()), starts,
                                           reading))
                continue;
            for (qsizetype i = 0; i < values.size(); ++i) {
                const UniFmtEngine::Value v = e.valueAt(i);
                const Variant* held = v.held();
                if (!held)
                    values[i] = v.isText() ? SpreadWritten(v.text()) : SpreadWritten(v.number());
                else if (ClaSpread::IsPlainNumber(*held))
                    values[i] = held->toDouble();
                else
                    values[i] = QStringView(heldTexts[i] = held->toString());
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
