/*
 * Turns a Layout into widgets in two stages: resolve works out a plain list of menus and tools,
 * and build creates the Qt objects from it. A layout with a base starts from the base's resolved
 * bar and applies its own differences on top. Nothing is kept between calls; Reset and
 * IsMenuHeading resolve the layout again, so they need the layout that Build was given. The ids
 * serve as object names, and through these Reset finds the actions again.
 */
#include "screens/CommandBar.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace CommandBar {

namespace {

// clang-format off
// The standard set, in bar order; every menu and tool visible and enabled.
const Menu kStandard[] = {
    {"ID_FILE", "ﾌｧｲﾙ(&F)", true, {
        {"ID_FILE_HOME", "ﾒﾆｭｰへ戻る(&H)..."},
        {"ID_FILE_SAVE", "保存(&S)"},
        {"ID_FILE_PREVIEW", "印刷ﾌﾟﾚﾋﾞｭｰ(&R)..."},
        {"ID_FILE_PRINT", "印刷(&P)..."},
        {"ID_FILE_COMPACT", "修復と最適化(&R)..."},
        {"ID_FILE_EXIT", "終了(&X)"}}},
    {"ID_EDIT", "編集(&E)", true, {
        {"ID_EDIT_COPY", "ｺﾋﾟｰ(&C)"},
        {"ID_EDIT_PASTE", "貼り付け(&V)"},
        {"ID_EDIT_CUT", "削除(&D)"},
        {"ID_EDIT_RENAME", "名前の変更(&M)"},
        {"ID_EDIT_SELECT", "すべて選択(&A)"},
        {"ID_EDIT_SELECTAS", "選択の切り替え(&I)"},
        {"ID_EDIT_SELECTCLA", "選択の解除(&E)"}}},
    {"ID_VIEW", "表示(&V)", true, {}},
    {"ID_DATA", "ﾃﾞｰﾀ(&D)", true, {
        {"ID_DATA_IO", "ﾃﾞｰﾀ授受(&D)"}}},
    {"ID_TOOL", "ﾂｰﾙ(&T)", true, {
        {"ID_TOOL_BACKUP", "ﾊﾞｯｸｱｯﾌﾟ(&B)..."},
        {"ID_TOOL_RESTOR", "復元(&R)..."},
        {"ID_TOOL_OPTION", "ｵﾌﾟｼｮﾝ(&O)..."}}},
    {"ID_WINDOW", "ｳｨﾝﾄﾞｳ(&W)", true, {}},
    {"ID_HELP", "ﾍﾙﾌﾟ(&H)", true, {
        {"ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ情報(&V)..."}}},
};

// The icons of the standard tools that screens show as buttons.
const Button kStandardIcons[] = {
    {"ID_FILE_HOME", QStyle::SP_ArrowBack},
    {"ID_FILE_SAVE", QStyle::SP_DialogSaveButton},
    {"ID_FILE_PREVIEW", QStyle::SP_FileDialogContentsView, "document-print-preview"},
    {"ID_FILE_PRINT", QStyle::SP_FileDialogDetailedView, "document-print"},
    {"ID_EDIT_COPY", QStyle::SP_FileIcon},
    {"ID_EDIT_PASTE", QStyle::SP_DialogOpenButton},
    {"ID_EDIT_CUT", QStyle::SP_TrashIcon},
};
// clang-format on

// A bar as built: texts resolved, states and icons applied.
struct BarTool {
    QString id;
    QString caption;
    bool visible = true;
    bool enabled = true;
    std::optional<Button> button; // also on the toolbar, with this icon
};

struct BarMenu {
    QString id;
    QString caption;
    bool visible = true;
    QList<BarTool> tools;
};

using Bar = QList<BarMenu>;

BarMenu barMenu(const Menu& def)
{
    BarMenu menu{QString::fromUtf8(def.id), QString::fromUtf8(def.caption), def.visible, {}};
    for (const Tool& tool : def.items)
        menu.tools.append(
            {QString::fromUtf8(tool.id), QString::fromUtf8(tool.caption), tool.visible, tool.enabled, std::nullopt});
    return menu;
}

[[noreturn]] void unknownId(const char* id)
{
    throw std::invalid_argument(std::string("CommandBar: no menu or tool ") + id);
}

BarMenu& menuOf(Bar& bar, const char* id)
{
    const auto it = std::find_if(bar.begin(), bar.end(), [id](const BarMenu& m) { return m.id == QString::fromUtf8(id); });
    if (it == bar.end())
        unknownId(id);
    return *it;
}

// Applies the change to the menu or tool of that id.
template <typename OnMenu, typename OnTool>
void withId(Bar& bar, const char* id, OnMenu onMenu, OnTool onTool)
{
    // A menu is compared before its own tools and the first match ends the search, so an id that
    // occurs twice changes only its first place.
    for (BarMenu& menu : bar) {
        if (menu.id == QString::fromUtf8(id))
            return onMenu(menu);
        for (BarTool& tool : menu.tools)
            if (tool.id == QString::fromUtf8(id))
                return onTool(tool);
    }
    unknownId(id);
}

// Takes tool ids only: a menu id reaches the first callback and throws like an unknown one. When
// withId returns, found is therefore set.
BarTool& toolOf(Bar& bar, const char* id)
{
    BarTool* found = nullptr;
    withId(bar, id, [id](BarMenu&) { unknownId(id); }, [&found](BarTool& tool) { found = &tool; });
    return *found;
}

// Looks through the layout's own tools, then down the chain of bases, and reaches the standard
// icons at the layout without a base. An own tool left at SP_CustomBase has no icon here and the
// search goes on.
std::optional<Button> iconOf(const Layout& layout, const char* id)
{
    for (const ExtraTool& extra : layout.extraTools)
        if (qstrcmp(extra.tool.id, id) == 0 && extra.icon != QStyle::SP_CustomBase)
            return Button{id, extra.icon};
    if (layout.base)
        return iconOf(*layout.base, id);
    for (const Button& standard : kStandardIcons)
        if (qstrcmp(standard.id, id) == 0)
            return standard;
    return std::nullopt;
}

// The order of the steps matters: tools and menus are added first, so that the hidden, disabled,
// caption and button lists can name them too. These lists only switch visibility and enabling off,
// so a layout cannot show again what its base hid.
Bar resolve(const Layout& layout)
{
    Bar bar;
    if (layout.base) {
        bar = resolve(*layout.base);
    } else {
        for (const Menu& def : kStandard)
            bar.append(barMenu(def));
    }
    // Extra tools go in before the extra menus exist, so an extra tool can join a menu of the base
    // or the standard set, but not an extra menu of the same layout.
    for (const ExtraTool& extra : layout.extraTools) {
        BarMenu& menu = menuOf(bar, extra.menu);
        qsizetype at = menu.tools.size();
        if (extra.after) {
            const auto after = std::find_if(menu.tools.cbegin(), menu.tools.cend(),
                                            [&extra](const BarTool& t) { return t.id == QString::fromUtf8(extra.after); });
            if (after == menu.tools.cend())
                unknownId(extra.after);
            // One past the tool found: after ID_FILE_SAVE, at index 1 of the standard menu, the
            // new tool gets index 2 and ID_FILE_PREVIEW moves to 3. Of two extra tools naming the
            // same predecessor, the later one ends up in front.
            at = after - menu.tools.cbegin() + 1;
        }
        menu.tools.insert(at, {QString::fromUtf8(extra.tool.id), QString::fromUtf8(extra.tool.caption),
                               extra.tool.visible, extra.tool.enabled, std::nullopt});
    }
    for (const Menu& def : layout.extraMenus)
        bar.append(barMenu(def));
    for (const char* id : layout.hidden)
        withId(bar, id, [](BarMenu& m) { m.visible = false; }, [](BarTool& t) { t.visible = false; });
    for (const char* id : layout.disabled)
        toolOf(bar, id).enabled = false;
    for (const Caption& own : layout.captions)
        withId(bar, own.id, [&own](BarMenu& m) { m.caption = QString::fromUtf8(own.caption); },
               [&own](BarTool& t) { t.caption = QString::fromUtf8(own.caption); });
    for (const char* id : layout.buttons) {
        BarTool& tool = toolOf(bar, id);
        tool.button = iconOf(layout, id);
        if (!tool.button)
            unknownId(id);
    }
    return bar;
}

QIcon iconOf(const Button& button, const QStyle* style)
{
    const QIcon standard = style->standardIcon(button.icon);
    return button.theme ? QIcon::fromTheme(QString::fromLatin1(button.theme), standard) : standard;
}

void build(QWidget* form, const Bar& bar, const std::function<void(const QString&)>& onCommand)
{
    auto* menuBar = new QMenuBar(form);
    menuBar->setNativeMenuBar(false);
    auto* tools = new QToolBar(form);
    tools->setObjectName(QStringLiteral("TBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    for (const BarMenu& def : bar) {
        auto* menu = new QMenu(def.caption, form);
        menu->setObjectName(def.id);
        for (const BarTool& tool : def.tools) {
            QAction* action = menu->addAction(tool.caption);
            action->setObjectName(tool.id);
            action->setVisible(tool.visible);
            action->setEnabled(tool.enabled);
            // The id and the handler are copied into the connection because the bar is a temporary
            // that is gone when Build returns. The form as context ends the connection with the
            // form.
            QObject::connect(action, &QAction::triggered, form, [onCommand, id = tool.id] { onCommand(id); });
            if (tool.button) {
                action->setIcon(iconOf(*tool.button, form->style()));
                // The toolbar shares the menu's action, so a later change of its visible or
                // enabled state shows in both places.
                tools->addAction(action);
            }
        }
        menu->menuAction()->setVisible(def.visible);
        // The menu is a child of the form either way; left off the bar, it can still be found by
        // its object name.
        if (def.visible)
            menuBar->addMenu(menu);
    }
    // The form must have its layout by now; the menu bar and then the toolbar go to the end of it.
    form->layout()->addWidget(menuBar);
    form->layout()->addWidget(tools);
}

} // namespace

void Build(QWidget* form, const Layout& layout, const std::function<void(const QString&)>& onCommand)
{
    build(form, resolve(layout), onCommand);
}

void Reset(QWidget* form, const Layout& layout)
{
    for (const BarMenu& menu : resolve(layout)) {
        for (const BarTool& tool : menu.tools) {
            if (auto* action = form->findChild<QAction*>(tool.id)) {
                action->setVisible(tool.visible);
                action->setEnabled(tool.enabled);
            }
        }
    }
}

bool IsMenuHeading(const Layout& layout, const QString& id)
{
    // Hidden menus stay in the resolved list, so their ids count as headings too.
    const Bar bar = resolve(layout);
    return std::any_of(bar.begin(), bar.end(), [&id](const BarMenu& menu) { return menu.id == id; });
}

} // namespace CommandBar
