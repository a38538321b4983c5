#pragma once
// The Tab order of a form as its layout reads: its controls in the order their layouts place
// them (a grid layout row by row, each row left to right; a box layout in its order), through
// group boxes, panels, scroll areas and splitters. A control is a widget that takes the focus by
// Tab, or that hands it to one of its own children (a grid to its cells).
#include <QList>

class QWidget;

namespace TabOrder {

QList<QWidget*> inLayoutOrder(QWidget* form);
// Sets the form's Tab order to its layout order; a scroll area holding controls no longer takes
// the focus itself.
void followLayout(QWidget* form);

} // namespace TabOrder
