#pragma once
// Controls the price sheets share: yen boxes, captioned rows of a box with its unit, and the
// land-category choice of the per-category modes.
#include "platform/NumberUnit.h"
#include "platform/database/Dao.h"

#include <QString>
#include <QStringList>

#include <span>

class ClaSpread;
class NumberInput;
class SpreadGrid;
class QBoxLayout;
class QGroupBox;
class QComboBox;
class QGridLayout;
class QWidget;

namespace PriceSheetParts {

// A number box of whole yen (or yen per ㎡) "##,###,###,##0" named `name`, or of another unit. A
// price the user enters is never negative (a typed minus sign is refused with a note); a box that
// shows a computed figure, such as a difference, keeps its sign.
NumberInput* YenBox(QWidget* parent, const QString& name, bool computed = false, NumberUnit unit = NumberUnit::Yen);
// Adds the caption and the control as a row of the grid layout at (row, column), and after a
// number box the unit it reads numbers in.
void AddRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control);
// A frame with the caption at the top of a scrolling viewport named viewportName, which the
// layout gets with all of its stretch.
QGroupBox* ScrollingFrame(QBoxLayout* layout, const QString& viewportName, const QString& caption);
// The frame FraJiten with the caption in the scrolling viewport VsVP that fills the pane.
QGroupBox* BottomFrame(QWidget* pane, const QString& caption);
// The grid Spd, driven through spd, added to the layout with all of its stretch.
SpreadGrid* SheetGrid(QBoxLayout* layout, ClaSpread& spd);
// The panel PanChimoku added to the layout: the frame "地目選択" with its label and the
// drop-down list CboChimoku.
QWidget* ChimokuPanel(QBoxLayout* layout, QComboBox*& combo);
// The land categories of the neighbourhood in the list, none chosen.
void FillChimoku(QComboBox* combo, dao::Database& db, qint32 jyokyoCode);

// A read-only grid: the headers and widths of its columns from 1, header row height 47, every
// cell locked and blue, the first `frozen` columns kept in view.
void ReadOnlyGrid(ClaSpread& spd, SpreadGrid* grid, std::span<const char* const> headers, std::span<const int> widths,
                  int frozen);

// The values a sheet shows blank because they have no figure, and the line of the note under its
// grid that names them.
class BlankFigures {
public:
    // Names the value `name` when it is a number without a figure (StoredNumber::Holds); says
    // whether it did, so that the caller leaves the cell blank.
    bool Named(const Variant& value, const QString& name);
    // Names a value the caller knows to have no figure, once.
    void Name(const QString& name);
    // A line of its own that the note adds, once: a value read otherwise than stored, say.
    void Note(const QString& line);
    // "計算できないため空欄の値があります：a、b" and the lines noted, or empty when there is none.
    QString Line() const;

private:
    QStringList m_names;
    QStringList m_notes;
};

// Grid drawing off for its lifetime.
class RedrawOff {
public:
    explicit RedrawOff(SpreadGrid* grid);
    ~RedrawOff();
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    SpreadGrid* m_grid;
};

} // namespace PriceSheetParts
