#pragma once
// Window places in WindowPos.ini of the program folder: one section per form (its object name,
// else its class name) with the place, size and state of the window and the sizes of its panels
// and splitter panes. Places and sizes are stored in twips (15 per pixel). A missing or unwritable
// file never stops a form: every step ignores errors.
//
// The window of a form is the form itself, or the sub-window of the MDI area that holds it; the
// screen it is kept on is the available area of its screen, or the MDI area.
#include <QString>

class QWidget;

namespace MduWnd {

// Writes "FormTop", "FormLeft", for a sizable form (one without a fixed size) "FormWidth" and
// "FormHeight", then "FormState" (0 normal, 1 minimised, 2 maximised), whatever the state.
void SaveFormPos(QWidget* form);

// Restores the window: state 0 puts it at the stored place and size (a fixed-size form keeps
// its designed size), centred at its designed size when nothing is stored, at 0 on an axis and
// cut to the screen where the size is not smaller than the screen's; state 1 puts it in the top
// left corner at its present size; state 2 maximises it; any other state leaves it where it is.
// Every state but 2 ends in the normal window state.
void LoadFormPos(QWidget* form);

// Kind of the control whose size is kept: a panel (key "PanWidth:" + name), or pane `pane` of a
// QSplitter (key "SptPanesWidth:" + splitter name + ":" + pane).
enum PaneKind { Panel = 1, SplitterPane = 2 };

void SavePaneWidth(QWidget* form, QWidget* control, int kind, int pane = 0);
// Sets the stored width when there is one; a splitter takes it only along its orientation,
// from the pane after it (the last pane: the one before).
void LoadPaneWidth(QWidget* form, QWidget* control, int kind, int pane = 0);
// The same with heights ("PanHeight:", "SptPanesHeight:").
void SavePaneHeight(QWidget* form, QWidget* control, int kind, int pane = 0);
void LoadPaneHeight(QWidget* form, QWidget* control, int kind, int pane = 0);

} // namespace MduWnd
