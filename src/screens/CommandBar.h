#pragma once
// The menu bar and the toolbar "TBar" of a form. Every screen carries one standard set of menus
// and tools (ids, captions, bar order and button icons, in CommandBar.cpp); a screen states only
// how its bar differs (a Layout): what it hides or disables, its own captions, its own tools and
// menus, and which tools show as buttons. Menus and actions are children of the form named by
// their ids; every item hands its id to the form's command handler.
#include <QString>
#include <QStyle>

#include <functional>
#include <initializer_list>

class QWidget;

namespace CommandBar {

// A menu item with its state after set-up.
struct Tool {
    const char* id;
    const char* caption;
    bool visible = true;
    bool enabled = true;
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

// A tool of the screen's own in a menu of the standard set: after the tool `after`, or last.
struct ExtraTool {
    const char* menu;
    Tool tool;
    const char* after = nullptr;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase; // for a button of it
};

// A caption of the screen's own for a standard menu or tool.
struct Caption {
    const char* id;
    const char* caption;
};

// How a screen's bar differs from the standard set, or from the bar of a base layout that the
// screens of a subsystem share (its differences apply first). Ids name menus or tools; a hidden
// menu leaves the bar and can still pop up by its name. Menus of the screen's own come after the
// standard ones (their own visible flags hold). An id the bar does not have is an error.
struct Layout {
    const Layout* base = nullptr;
    std::initializer_list<const char*> hidden = {};
    std::initializer_list<const char*> disabled = {};
    std::initializer_list<Caption> captions = {};
    std::initializer_list<ExtraTool> extraTools = {};
    std::initializer_list<Menu> extraMenus = {};
    std::initializer_list<const char*> buttons = {}; // toolbar buttons, shown in menu order
};

// Adds the standard bar with the screen's differences to the form's layout. Throws
// std::invalid_argument for an id of the layout that the bar does not have.
void Build(QWidget* form, const Layout& layout, const std::function<void(const QString&)>& onCommand);
// Puts every menu and tool back into the state Build gave it (a screen's set-up).
void Reset(QWidget* form, const Layout& layout);
// Whether the id names a menu of the bar (a heading, which has no command).
bool IsMenuHeading(const Layout& layout, const QString& id);

} // namespace CommandBar
