/*
 * Sets up a grid for a loaded layout and then fills it from a text file, one row per record read.
 * InitSpread has to run first, because File2Spread changes only the row count and writes into the
 * columns and cell types already there. Both derive the column of a field from StartColNo, so the
 * two calculations must stay in step. After a failure, the rows filled so far stay in the grid.
 */
#include "import/wizards/UniFmtSpread.h"

#include "import/clsUniFmt2011.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

namespace UniFmtSpread {

bool InitSpread(const UniFmtEngine& engine, ClaSpread& sheet)
{
    try {
        const qint32 start = engine.StartColNo();
        sheet.Spd->setMaxRows(0);
        // With 10 fields and a StartColNo of 3 this gives 12 columns, the tenth field in the last.
        sheet.Spd->setMaxCols(engine.DataCnt() + start - 1);
        sheet.SetupCellTypeFloat(1, -1, 1, QStringLiteral("9999"), QStringLiteral("0"), 0, false, false);
        sheet.CellValue(1, 0, Variant(QStringLiteral("初期行番号")));
        sheet.CellHidden(1, -4, true);
        sheet.SetupCellTypeCheck(2, -1, true);
        sheet.CellValue(2, 0, Variant(QStringLiteral("削除")));
        sheet.CellHidden(2, -4, true);
        for (qint32 i = 1; i <= engine.DataCnt(); ++i) {
            const qint32 c = i + start - 1;
            const Variant key(i);
            // The text length is capped at 32767 before the cast, as a larger one does not fit 16
            // bits.
            if (engine.Field(key)->isText())
                sheet.SetupCellTypeEdit(c, -1, 0, std::int16_t(qMin(engine.Length(key), 32767)), 6, 1);
            else
                sheet.SetupCellTypeFloat(c, -1, 1, engine.MaxValue(key), engine.MinValue(key),
                                         std::int16_t(engine.SmallNum(key)), false, false);
            sheet.CellValue(c, 0, Variant(engine.Field(key)->ColCaption));
            sheet.SetupCellMaxWidth(c, 0, -1);
        }
        sheet.RowHeight(0, 30);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool File2Spread(UniFmtEngine& engine, ClaSpread& sheet, const QString& path)
{
    if (!engine.FileReadOpenText(path))
        return false;
    // The comma reader needs both the file name and the engine type to match; otherwise the
    // pointer is null and FileReadEx is used.
    auto* jirei2011 = engine.TextFileName().startsWith(QLatin1String("JIREI"), Qt::CaseInsensitive)
                          ? dynamic_cast<clsUniFmt2011*>(&engine)
                          : nullptr;
    bool ok = true;
    try {
        sheet.Spd->setMaxRows(0);
        const qint32 start = engine.StartColNo();
        for (qint32 row = 1;; ++row) {
            const std::int16_t read = jirei2011 ? jirei2011->FileReadExJIREI() : engine.FileReadEx();
            // -2 ends the loop as a success before a row is added; results other than -2 and -1
            // still give a row.
            if (read == -2)
                break;
            if (read == -1) {
                ok = false;
                break;
            }
            sheet.Spd->setMaxRows(row);
            sheet.CellValue(1, row, Variant(row));
            for (qint32 i = 1; i <= engine.DataCnt(); ++i)
                sheet.CellValue(i + start - 1, row, engine.COLDATA(Variant(i)));
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // Reached after a normal end, a failed read and a caught exception alike, so the opened file
    // is closed in each case.
    engine.FileCloseText();
    return ok;
}

} // namespace UniFmtSpread
