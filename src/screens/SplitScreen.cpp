/*
 * Puts a screen together from a bar layout and two pane builders, which run once each, after the
 * bar is built.
 */
#include "screens/SplitScreen.h"

#include "platform/Conventions.h"
#include "widgets/ScreenFont.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace SplitScreen {

QSplitter* Build(QWidget* screen, const CommandBar::Layout& bar, const std::function<void(const QString&)>& onCommand,
                 const std::function<QWidget*()>& buildLeft, const std::function<QWidget*()>& buildRight,
                 const QList<int>& sizes)
{
    screen->setFont(Conventions::ScreenFont(9));
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(screen, bar, onCommand);

    auto* splitter = new QSplitter(Qt::Horizontal, screen);
    splitter->setObjectName(QStringLiteral("Spt"));
    // The left builder has finished before the right one starts, so the right pane may use what
    // the left one made.
    splitter->addWidget(buildLeft());
    splitter->addWidget(buildRight());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes(sizes);
    layout->addWidget(splitter, 1);
    // The screen owns the splitter as its Qt parent; the caller must not delete it.
    return splitter;
}

} // namespace SplitScreen
