#pragma once
// A form's menus and toolbar as the user meets them, for tests that pin a screen's bar: a line a
// menu, sorted, "ID_FILE ﾌｧｲﾙ(&F) [bar]: ID_FILE_HOME ﾒﾆｭｰへ戻る(&H), -ID_FILE_PRINT 印刷(&P)"
// ("[bar]" when the menu is on the menu bar, "-" before a disabled tool, hidden tools left out),
// and a last line "TBar:" with the toolbar's buttons in order.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

inline QStringList BarSnapshot(const QWidget& form)
{
    const QMenuBar* menuBar = form.findChild<QMenuBar*>();
    QStringList lines;
    for (const QMenu* menu : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        QStringList tools;
        for (const QAction* tool : menu->actions()) {
            if (tool->isVisible())
                tools << (tool->isEnabled() ? QString() : QStringLiteral("-")) + tool->objectName() + QLatin1Char(' ')
                             + tool->text();
        }
        const bool onBar = menuBar && menuBar->actions().contains(menu->menuAction());
        lines << menu->objectName() + QLatin1Char(' ') + menu->title() + (onBar ? QStringLiteral(" [bar]") : QString())
                     + QStringLiteral(": ") + tools.join(QStringLiteral(", "));
    }
    lines.sort();
    QStringList buttons;
    if (const QToolBar* bar = form.findChild<QToolBar*>(QStringLiteral("TBar"))) {
        for (const QAction* button : bar->actions())
            buttons << button->objectName();
    }
    lines << QStringLiteral("TBar: ") + buttons.join(QLatin1Char(' '));
    return lines;
}
