/*
 * Carries one neighbourhood's row between storage, the calculator's record and the screen, and
 * words the red note about values that are missing, hidden or out of the ordinary. The
 * calculator's ChangeData signal leads to ShowNote, which rebuilds the whole text from the record
 * and from the lists the setters keep. ShowNote also queues ShowTypedTotals for the next turn of
 * the event loop, and that one calls ShowNote back when its own line has changed. A load sets the
 * open code only after LoadSheet has run through.
 */
#include "sheets/income/IncomeSheet.h"

#include "income_cost/CalcRecord.h"
#include "income_cost/DependencyTable.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "records/ClsTTRJyokyo.h"
#include "reports/kit/ReportRun.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/ClaSpread.h"
#include "screens/MainFrame.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/InputNote.h"
#include "widgets/MousePointer.h"

#include <QHash>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kSubject = QStringLiteral("番号");

// A stored figure or case number part; none where it holds none.
std::optional<double> numberOf(const StoredCell& cell)
{
    // A case number is read as a whole number and widened to double, so callers compare and print
    // both kinds alike.
    if (cell.Column().kind != ColumnKind::CaseNumber)
        return cell.Figure().value;
    const std::optional<qint32> number = cell.CaseNumber().value;
    return number ? std::optional<double>(*number) : std::nullopt;
}

} // namespace

// The note goes into BodyLayout here, before a derived constructor runs, so widgets a sheet
// appends later come below it.
IncomeSheet::IncomeSheet(const Setup& setup, std::unique_ptr<CalcRecord> record, Printing printing)
    : SheetScreen(setup), m_calc(std::move(record)), m_printing(printing)
{
    m_note = new QLabel(PanRightBody);
    m_note->setObjectName(QStringLiteral("LblUncomputed"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: red;"));
    // Room for two lines kept while empty; a longer note takes the lines it needs.
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 2 + 4);
    m_note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    BodyLayout->addWidget(m_note);
    connect(m_calc.get(), &CalcRecord::ChangeData, this, [this] { ShowNote(); });
}

void IncomeSheet::SetNamed(QStringList& named, const QString& field, bool on)
{
    // Where the list already agrees there is nothing to do: a field is not listed twice, and a
    // repeated report does not rebuild the note.
    if (on == named.contains(field))
        return;
    if (on)
        named << field;
    else
        named.removeAll(field);
    ShowNote();
}

void IncomeSheet::SetTooLarge(const QString& field, bool tooLarge)
{
    SetNamed(m_tooLarge, field, tooLarge);
}

void IncomeSheet::SetRestsOnUnshown(const QString& field, bool rests)
{
    SetNamed(m_restsOnUnshown, field, rests);
}

void IncomeSheet::SetUnshown(const QString& field, const QString& unshown)
{
    // A field without an entry reads as an empty string, so clearing one that was not listed ends
    // here.
    if (m_unshown.value(field) == unshown)
        return;
    if (unshown.isEmpty())
        m_unshown.remove(field);
    else
        m_unshown.insert(field, unshown);
    ShowNote();
}

QStringList IncomeSheet::UnusualValues() const
{
    const RecordBase& row = m_calc->Record();
    QStringList unusual;
    for (qint32 i = 1; i <= row.ItemCount(); ++i) {
        const ColInfo& column = row.Column(i);
        const std::optional<double> value = column.quantity ? numberOf(row.Cell(i)) : std::nullopt;
        // Without a quantity the value stays empty, so the first test also guards the use of
        // column.quantity in the second.
        if (!value || !column.quantity->unusual(*value))
            continue;
        if (const QString caption = Caption(column.fieldName); !caption.isEmpty())
            unusual << QStringLiteral("%1 %2（通常は %3）")
                           .arg(caption, EveryDigit(*value), column.quantity->usual.bounds());
    }
    return unusual;
}

void IncomeSheet::ShowNote()
{
    RecordBase& row = m_calc->Record();
    // one line for each reason, in the order the fields come; each field once, with its reason
    QStringList reasons;
    // The hash keeps no order; reasons holds the sequence of the lines, and the hash the names
    // that belong to each.
    QHash<QString, QStringList> uncomputed;
    const auto add = [&](const QString& why, const QString& name) {
        if (!reasons.contains(why))
            reasons << why;
        uncomputed[why] << name;
    };
    const QStringList blank = m_calc->Uncomputed();
    for (const QString& field : blank)
        add(m_calc->WhyUncomputed(field), Caption(field));
    // These names share one fixed reason; should the calculator give the same wording for a field,
    // both end up on one line.
    for (const QString& name : ShownWithoutFigure())
        add(QStringLiteral("計算できない値に基づくため計算できません"), name);
    const QStringList negatives = m_calc->NegativePrices();
    QStringList tooLarge; // a value below 0 is named as such, not as too large for its cell
    for (const QString& field : m_tooLarge) {
        // A listed field is passed over while it has no value, or while another line already names
        // it as blank or negative.
        if (const std::optional<double> value = numberOf(row.Cell(field)); value && !negatives.contains(field) && !blank.contains(field))
            tooLarge << Caption(field) + QLatin1Char(' ') + EveryDigit(*value);
    }
    QStringList negative, negativeCosts;
    for (const QString& field : negatives)
        (m_calc->IsPrice(field) ? negative : negativeCosts)
            << Caption(field) + QLatin1Char(' ') + FormatNumber(row.Cell(field).Number(), QStringLiteral("#,##0"));
    QStringList lines;
    // The end of a reason is turned into the head of a list: 「…に基づくため計算できません」 becomes
    // 「…に基づくため計算できない値があります：」 and the captions follow. A reason without that phrase keeps its
    // wording.
    for (const QString& why : reasons)
        lines << QString(why).replace(QStringLiteral("計算できません"), QStringLiteral("計算できない値があります："))
                     + uncomputed.value(why).join(QStringLiteral("、"));
    if (!tooLarge.isEmpty())
        lines << QStringLiteral("入力できる範囲の外のため表示していない値があります：") + tooLarge.join(QStringLiteral("、"));
    QStringList resting;
    for (const QString& field : m_restsOnUnshown)
        resting << Caption(field);
    if (!resting.isEmpty())
        lines << QStringLiteral("表示していない値に基づくため表示していない値があります：") + resting.join(QStringLiteral("、"));
    if (!negative.isEmpty())
        lines << QStringLiteral("価格が負の値です：") + negative.join(QStringLiteral("、"));
    if (!negativeCosts.isEmpty())
        lines << QStringLiteral("費用・面積が負の値です：") + negativeCosts.join(QStringLiteral("、"));
    if (!m_unshown.isEmpty())
        lines << UnshownNote(m_unshown.values());
    if (!m_typedLine.isEmpty())
        lines << m_typedLine;
    if (const QStringList unusual = UnusualValues(); !unusual.isEmpty())
        lines << QStringLiteral("通常の範囲の外の値があります（入力した値で計算しています）：") + unusual.join(QStringLiteral("、"));
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setToolTip(m_note->text());
    // the totals typed over their parts, once a recalculation has run through
    if (!std::exchange(m_typedPending, true))
        QTimer::singleShot(0, this, [this] { ShowTypedTotals(); });
}

void IncomeSheet::ShowTypedTotals()
{
    // Reset first, so that a change arriving after this look queues the next one.
    m_typedPending = false;
    const RecordBase& row = m_calc->Record();
    QStringList typed, replaced;
    QHash<QString, double> typedNow;
    for (const DependencyTable::TypedTotal& total : m_calc->TypedTotals()) {
        typed << QStringLiteral("%1 %2（計算式による値 %3）").arg(Caption(total.field), EveryDigit(total.typed), EveryDigit(total.parts));
        typedNow.insert(total.field, total.typed);
    }
    // a change of a part that replaced a typed total says so
    for (auto it = m_typedTotals.cbegin(); it != m_typedTotals.cend(); ++it) {
        // A total typed earlier that is no longer reported as typed was replaced if its value now
        // differs. Typed 500 and now 620 gives a message with both figures; an equal value, or
        // none, gives no message.
        const std::optional<double> now = numberOf(row.Cell(it.key()));
        if (!typedNow.contains(it.key()) && now && *now != it.value())
            replaced << QStringLiteral("入力した %1 %2 を、計算式による値 %3 に置き換えました。")
                            .arg(Caption(it.key()), EveryDigit(it.value()), EveryDigit(*now));
    }
    // Taken over after the comparison above, which needs the totals of the look before.
    m_typedTotals = typedNow;
    if (!replaced.isEmpty())
        InputNote::show(m_note, replaced.join(QLatin1Char('\n')));
    const QString line = typed.isEmpty() ? QString() : QStringLiteral("計算式によらず入力した値があります：") + typed.join(QStringLiteral("、"));
    // The exchange stores the new line before ShowNote reads it. The look that ShowNote queues
    // from here finds the same line again and stops, so the two do not call each other without
    // end.
    if (line != std::exchange(m_typedLine, line)) {
        ShowNote();
        m_typedPending = false; // the note shows what was just found
    }
}

QString IncomeSheet::Caption(const QString& field) const
{
    return m_calc->Record().ColTitle(field);
}

IncomeSheet::~IncomeSheet() = default;

void IncomeSheet::LoadRegion(qint32 code)
{
    const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    const BusyCursor busy;
    PanGuide->clear();
    ClsTTRJyokyo jyokyo;
    bool found = false;
    try {
        found = ReadJyokyo(code, jyokyo);
    } catch (const std::exception&) {
    }
    if (!found) {
        WarnMissing(kSubject);
        return;
    }
    PanGuide->setText(JyokyoGuide(jyokyo));
    try {
        const QList<SpreadGrid*> grids = Grids();
        for (SpreadGrid* grid : grids)
            grid->setRedraw(false);
        // The guard turns drawing on again when LoadSheet throws as well, and does so before the
        // handler below runs. It refers to the list, which is declared before it and so outlives
        // it.
        const auto redraw = qScopeGuard([&grids] {
            for (SpreadGrid* grid : grids)
                grid->setRedraw(true);
        });
        LoadSheet(code);
    } catch (const std::exception&) {
        // The record may hold part of this neighbourhood's row: nothing stays open, so no save
        // can write it under the neighbourhood shown before.
        {
            // Clearing the record must not announce changes to a sheet that is being closed; the
            // block ends before ShowNoRecord.
            const QSignalBlocker quiet(m_calc.get());
            m_calc->Record().Clear();
        }
        ShowNoRecord();
        WarnMissing(kSubject);
        return;
    }
    ShowNote(); // the row as read: what it holds without a value
    SetOpenCode(code);
    // Reset after LoadSheet, so an Edited() call made while the sheet was being filled leaves no
    // mark.
    m_unsaved = false;
}

bool IncomeSheet::WriteRegion(qint32 code)
{
    const MainFrame::StatusMessage status(QStringLiteral("保存中です・・・"));
    ClsTTRJyokyo jyokyo;
    if (!ReadJyokyo(code, jyokyo))
        return true; // the neighbourhood is gone: nothing to write
    // After a failed write the unsaved mark stays, and a later print still reports the sheet as
    // unsaved.
    if (m_calc->WriteNeighbourhood(cardDb(), code))
        m_unsaved = false;
    else
        Warn(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。") + Conventions::CrLf);
    return true; // a failed write still lets the screen go on
}

Variant IncomeSheet::CellInput(const ClaSpread& spd, int col, int row)
{
    const Variant value = spd.CellValue(col, row);
    // In a number cell a value of "" or blanks becomes 0.0; the same text in a text cell is
    // returned as it is.
    return isNumericKind(SpreadCellKind(spd.CellType(col, row))) && value.isString() && value.toString().trimmed().isEmpty()
               ? Variant(0.0)
               : value;
}

void IncomeSheet::FitNumberColumns(ClaSpread& spd)
{
    SpreadGrid& grid = *spd.Spd;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        // Starting from the present width means a column can grow but not shrink. The bounds come
        // from the cell styles, so the cell types have to be set up before this is called.
        qint32 widest = spd.ColWidth(col);
        for (int row = 1; row <= grid.maxRows(); ++row) {
            const SpreadCellStyle& cell = grid.cellStyle(col, row);
            if (!isNumericKind(cell.kind))
                continue;
            // Both bounds are measured because the sign can make the lower one wider, as with
            // -99999999.99 against 99999999.99. Rounding up keeps a fraction of a unit from
            // cutting off the last digit.
            for (const double bound : {cell.minimum, cell.maximum})
                widest = std::max(widest, qint32(std::ceil(grid.widthFor(SpreadText::display(cell, SpreadText::stored(cell, bound))))));
        }
        spd.ColWidth(col, widest);
    }
}

bool IncomeSheet::AskClearRow(int row)
{
    return MessageService::show(QString::number(row) + QStringLiteral("行目のデータをクリアします。よろしいですか？"),
                                AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                                MessageAnswer::No)
           == MessageAnswer::Yes;
}

void IncomeSheet::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    ClsTTRJyokyo jyokyo;
    // Set before the loop, so the mark is in place when the first page is built.
    if (m_unsaved) // a sheet that prints what is stored says so where the screen holds more
        rpt.Context().Run().SetUnsavedSheet(OpenCode());
    for (const qint32 code : SelectedCodes()) {
        if (ReadJyokyo(code, jyokyo))
            (rpt.*m_printing.member)(jyokyo, ePrintMode);
        else if (m_printing.stopAtMissing)
            break;
    }
}
