/*
 * Turns the menu table into Qt widgets in one pass. Each tool becomes a single QAction, put in its
 * menu and, when a button has the same id, on the toolbar too, so both places share its state and
 * its trigger. The form must already have a layout, as both bars go into it last.
 */
#include "foundation/CommandBar.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace CommandBar {

namespace {

QIcon iconOf(const Button& button, const QStyle* style)
{
    // Also the fallback when the icon theme lacks the named icon.
    const QIcon standard = style->standardIcon(button.icon);
    return button.theme ? QIcon::fromTheme(QString::fromLatin1(button.theme), standard) : standard;
}

} // namespace

void Build(QWidget* form, std::span<const Menu> menus, std::span<const Button> buttons,
           const std::function<void(const QString&)>& onCommand)
{
    auto* bar = new QMenuBar(form);
    bar->setNativeMenuBar(false);
    auto* tools = new QToolBar(form);
    tools->setObjectName(QStringLiteral("TBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    for (const Menu& def : menus) {
        auto* menu = new QMenu(QString::fromUtf8(def.caption), form);
        menu->setObjectName(QString::fromLatin1(def.id));
        for (const Tool& tool : def.items) {
            const QString id = QString::fromLatin1(tool.id);
            QAction* action = menu->addAction(QString::fromUtf8(tool.caption));
            action->setObjectName(id);
            action->setVisible(tool.visible);
            action->setEnabled(tool.enabled);
            // The lambda keeps its own copies of the handler and the id, since it runs after Build
            // has returned.
            QObject::connect(action, &QAction::triggered, form, [onCommand, id] { onCommand(id); });
            // A button whose id matches no tool never reaches the toolbar.
            const auto button = std::find_if(buttons.begin(), buttons.end(),
                                             [&id](const Button& b) { return id == QLatin1String(b.id); });
            if (button != buttons.end()) {
                action->setIcon(iconOf(*button, form->style()));
                tools->addAction(action);
            }
        }
        menu->menuAction()->setVisible(def.visible);
        if (def.visible)
            bar->addMenu(menu);
    }
    form->layout()->addWidget(bar);
    form->layout()->addWidget(tools);
}

// The match is exact, case included; an empty table gives false.
bool IsMenuHeading(std::span<const Menu> menus, const QString& id)
{
    return std::any_of(menus.begin(), menus.end(), [&id](const Menu& def) { return id == QLatin1String(def.id); });
}

} // namespace CommandBar
