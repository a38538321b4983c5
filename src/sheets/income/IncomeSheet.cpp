#include "sheets/income/IncomeSheet.h"

#include "income_cost/CalcRecord.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "records/ClsTTRJyokyo.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

const QString kSubject = QStringLiteral("番号");

} // namespace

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

void IncomeSheet::SetTooLarge(const QString& field, bool tooLarge)
{
    if (tooLarge == m_tooLarge.contains(field))
        return;
    if (tooLarge)
        m_tooLarge << field;
    else
        m_tooLarge.removeAll(field);
    ShowNote();
}

void IncomeSheet::ShowNote()
{
    RecordBase& row = m_calc->Record();
    QStringList uncomputed;
    for (const QString& field : m_calc->Uncomputed())
        uncomputed << row.ColTitle(field);
    uncomputed << ShownWithoutFigure();
    const QStringList negatives = m_calc->NegativePrices();
    QStringList tooLarge; // a value below 0 is named as such, not as too large for its cell
    for (const QString& field : m_tooLarge) {
        if (const Variant value = row.COLDATA(field); value.isNumber() && !negatives.contains(field))
            tooLarge << row.ColTitle(field) + QLatin1Char(' ') + FormatNumber(value.toDouble(), QStringLiteral("#,##0"));
    }
    QStringList negative, negativeCosts;
    for (const QString& field : negatives)
        (m_calc->IsPrice(field) ? negative : negativeCosts)
            << row.ColTitle(field) + QLatin1Char(' ') + FormatNumber(row.Number(field), QStringLiteral("#,##0"));
    QStringList lines;
    if (!uncomputed.isEmpty())
        lines << QStringLiteral("桁があふれたか0で割ったため計算できない値があります：") + uncomputed.join(QStringLiteral("、"));
    if (!tooLarge.isEmpty())
        lines << QStringLiteral("枠に収まらないため表示していない値があります：") + tooLarge.join(QStringLiteral("、"));
    if (!negative.isEmpty())
        lines << QStringLiteral("価格が負の値です：") + negative.join(QStringLiteral("、"));
    if (!negativeCosts.isEmpty())
        lines << QStringLiteral("費用・面積が負の値です：") + negativeCosts.join(QStringLiteral("、"));
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setToolTip(m_note->text());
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
        const auto redraw = qScopeGuard([&grids] {
            for (SpreadGrid* grid : grids)
                grid->setRedraw(true);
        });
        LoadSheet(code);
    } catch (const std::exception&) {
        // The record may hold part of this neighbourhood's row: nothing stays open, so no save
        // can write it under the neighbourhood shown before.
        {
            const QSignalBlocker quiet(m_calc.get());
            m_calc->Record().Clear();
        }
        ShowNoRecord();
        WarnMissing(kSubject);
        return;
    }
    ShowNote(); // the row as read: what it holds without a value
    SetOpenCode(code);
}

bool IncomeSheet::WriteRegion(qint32 code)
{
    const MainFrame::StatusMessage status(QStringLiteral("保存中です・・・"));
    ClsTTRJyokyo jyokyo;
    if (!ReadJyokyo(code, jyokyo))
        return true; // the neighbourhood is gone: nothing to write
    if (!m_calc->WriteNeighbourhood(cardDb(), code))
        Warn(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。") + Conventions::CrLf);
    return true; // a failed write still lets the screen go on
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
    for (const qint32 code : SelectedCodes()) {
        if (ReadJyokyo(code, jyokyo))
            (rpt.*m_printing.member)(jyokyo, ePrintMode);
        else if (m_printing.stopAtMissing)
            break;
    }
}
