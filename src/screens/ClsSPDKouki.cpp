/*
 * Shows a price list read from a text file in a grid. InitSpread shapes the grid from the reader's
 * field names and titles, and File2SpreadEx then adds one row for each record, so StartObject
 * comes first, then InitSpread, then the load. Both put field k in column k + 1, because column 1
 * holds the check boxes. They share m_reader, which InitSpread creates if there is none and each
 * load replaces.
 */
#include "screens/ClsSPDKouki.h"

#include "foundation/MduMain.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "screens/ClaSpread.h"

#include <QGuiApplication>
#include <QLocale>

namespace {

// The fields shown in number cells, with their range and decimals; every other field is text.
struct FloatCell {
    const char* field;
    const char* max;
    const char* min;
    std::int16_t places;
    NumberUnit unit;
};

// The limits carry as many decimals as places says: "999999999.99" goes with 2, "999999999.9" with
// 1. Keep them in step when adding a field.
const FloatCell kFloatCells[] = {
    {"F_KEN_CODE", "99999", "0", 0, NumberUnit::Count},
    {"F_SHI_CODE", "99999", "0", 0, NumberUnit::Count},
    {"F_NUMBER2", "99999", "0", 0, NumberUnit::Count},
    {"F_NUMBER3", "999999", "0", 0, NumberUnit::Count},
    {"F_CHISEKI", "999999999.99", "-999999999.99", 2, NumberUnit::SquareMetre},
    {"F_SHIDO", "999999999.99", "-999999999.99", 2, NumberUnit::SquareMetre},
    {"F_MAGUCHI_RITSU", "999999999.9", "-999999999.9", 1, NumberUnit::Count},
    {"F_OKUYUKI_RITSU", "999999999.9", "-999999999.9", 1, NumberUnit::Count},
    {"F_F", "999999999", "-999999999", 0, NumberUnit::Count},
    {"F_B", "999999999", "-999999999", 0, NumberUnit::Count},
    {"F_FUKUIN", "999999999.9", "-999999999.9", 1, NumberUnit::Metre},
    {"F_EKI_KYORI", "999999999", "-999999999", 0, NumberUnit::Metre},
    {"F_KENPEI", "999999999", "-999999999", 0, NumberUnit::Percent},
    {"F_SHITEI_YOUSEKI", "999999999", "-999999999", 0, NumberUnit::Percent},
    {"F_KIJUN_YOUSEKI", "999999999", "-999999999", 0, NumberUnit::Percent},
    {"F_KAKAKU", "99999999999", "-99999999999", 0, NumberUnit::Yen},
    {"F_BAS_SEKKIN", "999999999", "-999999999", 0, NumberUnit::Metre},
    {"F_SHURAKU_SEKKIN", "999999999", "-999999999", 0, NumberUnit::Metre},
    {"F_HANSHUTSU_KYORI", "999999999", "-999999999", 0, NumberUnit::Metre},
};

// Matches the whole name, case included. Null is an ordinary answer and makes InitSpread set up a
// text column.
const FloatCell* floatCellOf(const QString& field)
{
    for (const FloatCell& cell : kFloatCells)
        if (field == QLatin1String(cell.field))
            return &cell;
    return nullptr;
}

// A list field as its cell takes it, read by its column's kind: a number (blank where the list
// gives none), a text, a date text as the list gives it.
Variant listed(const StoredCell& cell)
{
    switch (cell.Column().kind) {
    case ColumnKind::Figure: {
        const std::optional<double> figure = cell.Figure().value;
        return figure ? Variant(*figure) : Variant(QString());
    }
    case ColumnKind::Date: return cell.Named();
    default: return cell.Text();
    }
}

// Closes the list when the load ends, whichever way.
struct ListCloser {
    ClsTesvarKouki& reader;
    ~ListCloser() { reader.CloseText(); }
};

} // namespace

ClsSPDKouki::ClsSPDKouki() = default;
ClsSPDKouki::~ClsSPDKouki() = default;

void ClsSPDKouki::StartObject(ClaSpread& obSh)
{
    m_sheet = &obSh;
}

ClaSpread& ClsSPDKouki::sheet() const
{
    // Spd is a QPointer, so a grid destroyed since StartObject is caught here as well as one never
    // bound.
    if (!m_sheet || !m_sheet->Spd)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_sheet;
}

bool ClsSPDKouki::InitSpread()
{
    try {
        if (!m_reader)
            m_reader = std::make_unique<ClsTesvarKouki>();
        ClaSpread& sh = sheet();
        const qint32 fields = m_reader->ItemCount();
        sh.Spd->setMaxRows(0);
        sh.Spd->setMaxCols(fields + 1);
        // The grid has no rows yet, so the formats are set for row -1, every row, and not cell by
        // cell.
        sh.SetupCellTypeCheck(1, -1, true);
        sh.CellValue(1, 0, Variant(QStringLiteral("印")));
        for (qint32 k = 1; k <= fields; ++k) {
            sh.CellValue(k + 1, 0, Variant(m_reader->ColTitle(k)));
            if (const FloatCell* cell = floatCellOf(m_reader->ColName(k)))
                sh.SetupCellTypeFloat(k + 1, -1, 1, QLatin1String(cell->max), QLatin1String(cell->min), cell->places,
                                      false, false, cell->unit);
            else {
                sh.SetupCellTypeEdit(k + 1, -1, 0, 250, 6, 1);
                sh.CellMaxBytes(k + 1, -1, m_reader->FieldDBLength(k));
            }
        }
        // Must follow the captions, since the width is measured on header row 0. Values loaded
        // later do not widen the columns.
        for (qint32 c = 1; c <= sh.Spd->maxCols(); ++c)
            sh.SetupCellMaxWidth(c, 0, -1);
        sh.RowHeight(0, 30);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ClsSPDKouki::File2SpreadEx(const QString& szPath, qint32 eHikakuKbn, const ListBudget& budget,
                                const std::function<bool(qint32 rows)>& going)
{
    // A new reader for each load keeps nothing of the previous list. It has to be in place before
    // list and closer take their references to it.
    m_reader = std::make_unique<ClsTesvarKouki>();
    ClsTesvarKouki& list = *m_reader;
    ListCloser closer{list};
    try {
        auto refuse = [](const QString& text) {
            MessageService::show(text, QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
            return false;
        };
        // The shift turns bytes into whole megabytes, rounding down: 10485760 gives 10, 1572864
        // gives 1.
        const QString overBudget = QStringLiteral("価格リストが一覧に表示できる大きさ（%1 MB、%2 件まで）を超えています。")
                                       .arg(budget.bytes >> 20)
                                       .arg(QLocale(QLocale::English).toString(budget.rows))
                                   + Conventions::CrLf + QStringLiteral("ファイルを分けて取り込んでください。");
        // Checked before the file is opened; a file of exactly budget.bytes still passes.
        if (MduMain::FileLength(szPath) > budget.bytes) {
            sheet().Spd->setMaxRows(0);
            return refuse(overBudget);
        }
        // Up to here a failed open leaves the grid's earlier rows alone. Without an error text it
        // returns false and shows no message.
        if (!list.ReadOpenText(szPath))
            return list.ReadError().isEmpty() ? false : refuse(list.ReadError());
        if (!list.ReadError().isEmpty())
            return refuse(list.ReadError());
        ClaSpread& sh = sheet();
        sh.Spd->setMaxRows(0);
        m_kakakuJiten = list.KakakuJiten();
        // Not a failure: the result is true, with the grid already emptied.
        if (m_kakakuJiten.isEmpty())
            return true;
        const QString kind = list.KoujiKijunKbn();
        QString refusal;
        // Only these two pairings are refused; any other eHikakuKbn or kind goes on to the load.
        if (eHikakuKbn == 1 && kind == QStringLiteral("基準"))
            refusal = QStringLiteral("基準地のデータです。ここで取り込みはできません。");
        else if (eHikakuKbn == 2 && kind == QStringLiteral("公示"))
            refusal = QStringLiteral("公示地のデータです。ここで取り込みはできません。");
        if (!refusal.isEmpty())
            return refuse(refusal);
        while (!list.EOFText()) {
            const qint16 read = list.FileReadEx(false);
            if (read == -2)
                break;
            // A failure without an error text keeps the rows loaded so far, while one with a text
            // empties the grid before the message.
            if (read == -1) {
                if (list.ReadError().isEmpty())
                    return false;
                sh.Spd->setMaxRows(0);
                return refuse(list.ReadError());
            }
            // The first record whose code is 0 ends the list: rows before it stay, and nothing
            // after it is read.
            if (list.Cell(QStringLiteral("F_KEN_CODE")).Number() == 0)
                break;
            // Tested before the insert, so with a budget of 100 rows the 100th record is accepted
            // and the 101st empties the grid.
            if (sh.Spd->maxRows() >= budget.rows) {
                sh.Spd->setMaxRows(0);
                return refuse(overBudget);
            }
            // Asked at 0, 256, 512 rows and so on, the first time before any row exists. A stopped
            // load also returns true, with an empty grid, so the caller has to remember that it
            // stopped it.
            if (going && sh.Spd->maxRows() % 256 == 0 && !going(sh.Spd->maxRows())) {
                sh.Spd->setMaxRows(0);
                return true;
            }
            // Mode 1 grows the row count, which makes maxRows the number of the row just appended.
            sh.InsertRow(-3, 1);
            const qint32 row = sh.Spd->maxRows();
            for (qint32 k = 1; k <= list.ItemCount(); ++k)
                sh.CellValue(k + 1, row, listed(list.Cell(k)));
            sh.MoveActiveCell(1, row);
        }
        // The loop leaves the last row active, so the active cell goes back to the top.
        if (sh.Spd->maxRows() >= 1)
            sh.MoveActiveCell(1, 1);
        return true;
    } catch (const std::exception&) {
        // Rows inserted before the exception stay in the grid; closer, declared outside the try,
        // still closes the list.
        return false;
    }
}
