#pragma once
// The layout of the list-and-record screens: in the screen font, the screen's bar over a
// horizontal splitter "Spt" of the list pane and the right pane, the right pane taking the width
// the window gains.
#include "screens/CommandBar.h"

#include <QList>

#include <functional>

class QSplitter;
class QWidget;

namespace SplitScreen {

// Builds the bar, then the panes (the left one first) and returns the splitter at the sizes.
QSplitter* Build(QWidget* screen, const CommandBar::Layout& bar, const std::function<void(const QString&)>& onCommand,
                 const std::function<QWidget*()>& buildLeft, const std::function<QWidget*()>& buildRight,
                 const QList<int>& sizes);

} // namespace SplitScreen
