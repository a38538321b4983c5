/*
 * Builds the boxes, frames and grids that the price sheets have in common, and puts them into
 * layouts the caller supplies. The functions keep nothing between calls, and Qt's parent and child
 * ownership frees the widgets. Two small classes do hold state: BlankFigures gathers names and
 * remarks while a grid is filled and turns them into one text at the end, and RedrawOff keeps a
 * grid from drawing for the length of a scope.
 */
#include "sheets/price/PriceSheetParts.h"

#include "foundation/StoredNumber.h"
#include "platform/Quantity.h"
#include "pricing/TaishoChimoku.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace PriceSheetParts {

NumberInput* YenBox(QWidget* parent, const QString& name, bool computed, NumberUnit unit)
{
    auto* box = new NumberInput(unit, parent);
    box->setObjectName(name);
    box->setDecimals(0);
    // an entered price in the range every price box takes (a sum of yen in an amount's); a shown
    // figure keeps its sign
    const Quantity* quantity = Quantity::of(computed                   ? QStringLiteral("balance")
                                            : unit == NumberUnit::Yen ? QStringLiteral("amount")
                                                                      : QStringLiteral("price"));
    // The computed flag outranks the unit: a computed yen box takes the balance range, reaching as
    // far below zero as that quantity's maximum, while an entered one starts at its quantity's
    // lowest value.
    box->setRange(computed ? -quantity->maximum : quantity->lowest(0), quantity->highest(0));
    box->setDisplayFormat(QStringLiteral("##,###,###,##0"));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(120);
    return box;
}

// A row can fill three cells: at column 0 they are 0, 1 and 2, so a second group beside it should
// start at 3. A control that is not a number box leaves the third cell empty.
void AddRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control)
{
    grid->addWidget(new QLabel(caption), row, column);
    grid->addWidget(control, row, column + 1);
    if (auto* number = qobject_cast<NumberInput*>(control)) {
        if (QLabel* unit = number->unitLabel())
            grid->addWidget(unit, row, column + 2);
    }
}

// The returned frame has no layout yet; the caller installs one on it. The stretch below the frame
// takes the spare height, so the frame stays at the top.
QGroupBox* ScrollingFrame(QBoxLayout* layout, const QString& viewportName, const QString& caption)
{
    auto* viewport = new QScrollArea;
    viewport->setObjectName(viewportName);
    viewport->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    auto* frame = new QGroupBox(caption, content);
    v->addWidget(frame);
    v->addStretch(1);
    viewport->setWidget(content);
    layout->addWidget(viewport, 1);
    return frame;
}

QGroupBox* BottomFrame(QWidget* pane, const QString& caption)
{
    // The pane must not have a layout already, since Qt does not replace an existing one.
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* frame = ScrollingFrame(layout, QStringLiteral("VsVP"), caption);
    frame->setObjectName(QStringLiteral("FraJiten"));
    return frame;
}

SpreadGrid* SheetGrid(QBoxLayout* layout, ClaSpread& spd)
{
    auto* grid = new SpreadGrid;
    grid->setObjectName(QStringLiteral("Spd"));
    // Binds the wrapper to this grid, which later calls on spd, such as those in ReadOnlyGrid,
    // rely on.
    spd.StartObject(grid);
    layout->addWidget(grid, 1);
    return grid;
}

QWidget* ChimokuPanel(QBoxLayout* layout, QComboBox*& combo)
{
    auto* frame = new QGroupBox(QStringLiteral("地目選択"));
    frame->setObjectName(QStringLiteral("PanChimoku"));
    auto* h = new QHBoxLayout(frame);
    h->addWidget(new QLabel(QStringLiteral("地目選択"), frame));
    // The caller's pointer is set here to a child of the frame, so it is valid only as long as the
    // panel lives. The list stays empty until FillChimoku.
    combo = new QComboBox(frame);
    combo->setObjectName(QStringLiteral("CboChimoku"));
    combo->setMinimumWidth(200);
    h->addWidget(combo);
    h->addStretch(1);
    layout->addWidget(frame);
    return frame;
}

void FillChimoku(QComboBox* combo, dao::Database& db, qint32 jyokyoCode)
{
    combo->clear();
    combo->addItems(CollectChimoku(db, jyokyoCode));
    // Must follow addItems: Qt selects the first item when an empty list is filled.
    combo->setCurrentIndex(-1);
}

// Columns count from 1 and the spans from 0. Widths needs at least as many entries as headers.
void ReadOnlyGrid(ClaSpread& spd, SpreadGrid* grid, std::span<const char* const> headers, std::span<const int> widths,
                  int frozen)
{
    double headerHeight = 47; // as tall as the most wrapped caption needs
    for (int c = 1; c <= static_cast<int>(headers.size()); ++c) {
        spd.HeadColumn(c, QString::fromUtf8(headers[c - 1]));
        spd.ColWidth(c, widths[c - 1]);
        // Measured after the width is set, because the width decides how a caption wraps. Heights
        // of 30, 60 and 52 give a header of 60; if none exceeds 47, it stays 47.
        headerHeight = qMax(headerHeight, grid->captionHeight(c));
    }
    grid->setRowHeight(0, headerHeight);
    spd.CellLock(-1, -1, true);
    grid->setForeColor(SpreadBlock(-1, -1), QColor(0, 0, 255));
    grid->setFrozenCols(frozen);
}

RedrawOff::RedrawOff(SpreadGrid* grid) : m_grid(grid)
{
    m_grid->setRedraw(false);
}

RedrawOff::~RedrawOff()
{
    // Runs on an early return or an exception too, so the grid must outlive this object.
    m_grid->setRedraw(true);
}

bool BlankFigures::Named(const Variant& value, const QString& name)
{
    if (!value.isNumber() || StoredNumber::Holds(value.toDouble()))
        return false;
    Name(name);
    return true;
}

void BlankFigures::Name(const QString& name)
{
    if (!m_names.contains(name))
        m_names << name;
}

void BlankFigures::Note(const QString& line)
{
    if (!m_notes.contains(line))
        m_notes << line;
}

QString BlankFigures::Line() const
{
    QStringList lines = m_notes;
    // The names go first, on one line in the order they were met, then each remark on its own.
    // Names a and b with one remark give two lines; with nothing gathered the result is empty.
    if (!m_names.isEmpty())
        lines.prepend(QStringLiteral("計算できないため空欄の値があります：") + m_names.join(QStringLiteral("、")));
    return lines.join(QLatin1Char('\n'));
}

} // namespace PriceSheetParts
