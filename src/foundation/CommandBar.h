#pragma once
// The menu bar and the toolbar "TBar" of a form, built from a table of menus and their tools.
// Menus and actions are children of the form named by their ids; every item hands its id to
// the form's command handler.
#include <QString>
#include <QStyle>

#include <functional>
#include <initializer_list>
#include <span>

class QWidget;

namespace CommandBar {

// A menu item with its state after set-up.
struct Tool {
    const char* id;
    const char* caption;
    bool visible;
    bool enabled;
};

struct Menu {
    const char* id;
    const char* caption;
    bool visible; // on the menu bar; a hidden menu can still pop up by its name
    std::initializer_list<Tool> items;
};

// A tool also shown on the toolbar, with its icon (a theme icon first when named).
struct Button {
    const char* id;
    QStyle::StandardPixmap icon;
    const char* theme = nullptr;
};

// Adds the menu bar and the toolbar (the buttons in menu order) to the form's layout.
void Build(QWidget* form, std::span<const Menu> menus, std::span<const Button> buttons,
           const std::function<void(const QString&)>& onCommand);

// Whether the id names a menu of the table (a heading, which has no command).
bool IsMenuHeading(std::span<const Menu> menus, const QString& id);

} // namespace CommandBar
