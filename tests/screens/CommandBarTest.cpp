// The standard menu bar and toolbar with a screen's differences, and the guards of the busy
// pointer and the status text.
#include "screens/CommandBar.h"
#include "screens/MainFrame.h"
#include "widgets/MousePointer.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// clang-format off
const CommandBar::Layout kLayout{
    .hidden = {"ID_FILE_EXIT", "ID_VIEW", "ID_DATA", "ID_WINDOW", "ID_HELP", "ID_EDIT_RENAME"},
    .disabled = {"ID_FILE_COMPACT", "ID_EDIT_COPY"},
    .captions = {{"ID_EDIT_CUT", "比準表削除(&D)..."}, {"ID_TOOL", "道具(&T)"}},
    .extraTools = {{"ID_FILE", {"ID_FILE_CLOSE", "戻る(&C)...", false}, "ID_FILE_HOME", QStyle::SP_ArrowBack},
                   {"ID_TOOL", {"ID_TOOL_EXTRA", "追加"}}},
    .extraMenus = {{"ID_KAIJYO", "解除", false, {{"ID_KAIJYO_JIREI1", "事例1解除"}}}},
    .buttons = {"ID_EDIT_CUT", "ID_FILE_CLOSE", "ID_FILE_SAVE"},
};
// clang-format on

// A tool's caption and state as built.
struct ToolState {
    const char* id;
    const char* caption;
    bool visible;
    bool enabled;
};

void expectTools(const QWidget& form, std::initializer_list<ToolState> tools)
{
    for (const ToolState& t : tools) {
        const QAction* a = form.findChild<QAction*>(QString::fromLatin1(t.id));
        ASSERT_NE(a, nullptr) << t.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(t.caption)) << t.id;
        EXPECT_EQ(a->isVisible(), t.visible) << t.id;
        if (t.visible) { // a hidden action reads as disabled
            EXPECT_EQ(a->isEnabled(), t.enabled) << t.id;
        }
    }
}

struct Bar : ::testing::Test {
    QWidget form;
    QStringList commands;

    void SetUp() override
    {
        new QVBoxLayout(&form);
        CommandBar::Build(&form, kLayout, [this](const QString& id) { commands << id; });
    }
    QAction* action(const char* id) const { return form.findChild<QAction*>(QString::fromLatin1(id)); }
    QStringList namesOf(const QList<QAction*>& actions) const
    {
        QStringList names;
        for (const QAction* a : actions)
            names << (a->menu() ? a->menu()->objectName() : a->objectName());
        return names;
    }
};

} // namespace

TEST_F(Bar, StandardSetWithTheScreensDifferences)
{
    // Menus on the bar in the standard order; hidden ones and the screen's hidden menu stay off.
    EXPECT_EQ(namesOf(form.findChild<QMenuBar*>()->actions()), (QStringList{u"ID_FILE"_s, u"ID_EDIT"_s, u"ID_TOOL"_s}));
    EXPECT_EQ(form.findChild<QMenu*>(u"ID_TOOL"_s)->title(), u"道具(&T)"_s);
    ASSERT_NE(form.findChild<QMenu*>(u"ID_KAIJYO"_s), nullptr); // pops up by its name

    // The screen's own tool sits after the one it names; its own menu's last.
    EXPECT_EQ(namesOf(form.findChild<QMenu*>(u"ID_FILE"_s)->actions()),
              (QStringList{u"ID_FILE_HOME"_s, u"ID_FILE_CLOSE"_s, u"ID_FILE_SAVE"_s, u"ID_FILE_PREVIEW"_s,
                           u"ID_FILE_PRINT"_s, u"ID_FILE_COMPACT"_s, u"ID_FILE_EXIT"_s}));
    EXPECT_EQ(namesOf(form.findChild<QMenu*>(u"ID_TOOL"_s)->actions()).last(), u"ID_TOOL_EXTRA"_s);

    expectTools(form, {
        {"ID_FILE_HOME", "ﾒﾆｭｰへ戻る(&H)...", true, true},   {"ID_FILE_CLOSE", "戻る(&C)...", false, true},
        {"ID_FILE_EXIT", "終了(&X)", false, true},            {"ID_FILE_COMPACT", "修復と最適化(&R)...", true, false},
        {"ID_EDIT_COPY", "ｺﾋﾟｰ(&C)", true, false},            {"ID_EDIT_CUT", "比準表削除(&D)...", true, true},
        {"ID_EDIT_RENAME", "名前の変更(&M)", false, true},    {"ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ情報(&V)...", true, true},
        {"ID_KAIJYO_JIREI1", "事例1解除", true, true},
    });

    // Buttons in menu order, whatever order the layout names them in; each with an icon.
    const QList<QAction*> buttons = form.findChild<QToolBar*>(u"TBar"_s)->actions();
    EXPECT_EQ(namesOf(buttons), (QStringList{u"ID_FILE_CLOSE"_s, u"ID_FILE_SAVE"_s, u"ID_EDIT_CUT"_s}));
    for (const QAction* b : buttons)
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();

    action("ID_EDIT_CUT")->trigger();
    action("ID_KAIJYO_JIREI1")->trigger();
    EXPECT_EQ(commands, (QStringList{u"ID_EDIT_CUT"_s, u"ID_KAIJYO_JIREI1"_s}));
    EXPECT_TRUE(CommandBar::IsMenuHeading(kLayout, u"ID_KAIJYO"_s));
    EXPECT_TRUE(CommandBar::IsMenuHeading(kLayout, u"ID_VIEW"_s));
    EXPECT_FALSE(CommandBar::IsMenuHeading(kLayout, u"ID_EDIT_CUT"_s));
}

TEST_F(Bar, ResetPutsTheSetUpStatesBack)
{
    action("ID_FILE_HOME")->setVisible(false);
    action("ID_FILE_CLOSE")->setVisible(true);
    action("ID_FILE_COMPACT")->setEnabled(true);
    CommandBar::Reset(&form, kLayout);
    EXPECT_TRUE(action("ID_FILE_HOME")->isVisible());
    EXPECT_FALSE(action("ID_FILE_CLOSE")->isVisible());
    EXPECT_FALSE(action("ID_FILE_COMPACT")->isEnabled());
}

// A screen's layout on a base layout: the base's differences first, then the screen's own.
TEST(CommandBarLayout, ALayoutChangesItsBaseFurther)
{
    static const CommandBar::Layout screen{
        .base = &kLayout,
        .hidden = {"ID_EDIT_CUT", "ID_KAIJYO_JIREI1"},
        .disabled = {"ID_FILE_SAVE"},
        .captions = {{"ID_FILE_CLOSE", "閉じる(&C)"}},
        .extraTools = {{"ID_KAIJYO", {"ID_KAIJYO_JIREI2", "事例2解除"}}},
        .buttons = {"ID_FILE_HOME"},
    };
    QWidget form;
    new QVBoxLayout(&form);
    CommandBar::Build(&form, screen, [](const QString&) {});
    const auto action = [&form](const char* id) { return form.findChild<QAction*>(QString::fromLatin1(id)); };
    expectTools(form, {
        {"ID_FILE_CLOSE", "閉じる(&C)", false, true},       // the base's own tool, the screen's caption
        {"ID_FILE_COMPACT", "修復と最適化(&R)...", true, false}, // disabled by the base
        {"ID_FILE_SAVE", "保存(&S)", true, false},          // disabled by the screen
        {"ID_EDIT_CUT", "比準表削除(&D)...", false, true},  // the base's caption, hidden by the screen
        {"ID_KAIJYO_JIREI1", "事例1解除", false, true},     // in the base's own menu
        {"ID_KAIJYO_JIREI2", "事例2解除", true, true},
    });
    QStringList buttons;
    for (const QAction* b : form.findChild<QToolBar*>(u"TBar"_s)->actions())
        buttons << b->objectName();
    EXPECT_EQ(buttons, (QStringList{u"ID_FILE_HOME"_s, u"ID_FILE_CLOSE"_s, u"ID_FILE_SAVE"_s, u"ID_EDIT_CUT"_s}));
    EXPECT_TRUE(CommandBar::IsMenuHeading(screen, u"ID_KAIJYO"_s));

    action("ID_FILE_SAVE")->setEnabled(true);
    action("ID_KAIJYO_JIREI1")->setVisible(true);
    CommandBar::Reset(&form, screen);
    EXPECT_FALSE(action("ID_FILE_SAVE")->isEnabled());
    EXPECT_FALSE(action("ID_KAIJYO_JIREI1")->isVisible());

    const CommandBar::Layout misspelt{.base = &kLayout, .hidden = {"ID_KAIJYO_JIREI9"}};
    EXPECT_THROW(CommandBar::Build(&form, misspelt, [](const QString&) {}), std::invalid_argument);
}

TEST(CommandBarLayout, AnIdTheBarDoesNotHaveIsRefused)
{
    const CommandBar::Layout misspelt[] = {
        {.hidden = {"ID_FILE_EXT"}},
        {.disabled = {"ID_EDIT"}}, // a menu has no enabled state of its own
        {.captions = {{"ID_EDIT_CUTT", "x"}}},
        {.extraTools = {{"ID_FILES", {"ID_FILE_CLOSE", "x"}}}},
        {.extraTools = {{"ID_FILE", {"ID_FILE_CLOSE", "x"}, "ID_EDIT_CUT"}}}, // after a tool of another menu
        {.buttons = {"ID_DATA_IO"}}, // a button needs an icon
    };
    for (const CommandBar::Layout& layout : misspelt) {
        QWidget form;
        new QVBoxLayout(&form);
        EXPECT_THROW(CommandBar::Build(&form, layout, [](const QString&) {}), std::invalid_argument);
    }
}

TEST(Guards, BusyCursorAndStatusMessageEndWithTheirScope)
{
    const auto busyStep = [](bool fail) {
        const BusyCursor busy;
        MainFrame::StatusMessage status(u"読み込み中です・・・"_s);
        EXPECT_TRUE(MousePointer::isHourglass());
        status.set(u"変換中です・・・"_s);
        EXPECT_EQ(MainFrame::SBarMsg(), u"変換中です・・・"_s);
        {
            const BusyCursor inner; // nested: leaves the pointer to the outer guard
        }
        EXPECT_TRUE(MousePointer::isHourglass());
        if (fail)
            throw std::runtime_error("step failed");
    };
    for (bool fail : {false, true}) {
        MainFrame::SBarMsg(u"前の表示"_s);
        try {
            busyStep(fail);
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(fail);
        }
        EXPECT_FALSE(MousePointer::isHourglass()) << fail;
        EXPECT_EQ(MainFrame::SBarMsg(), QString()) << fail;
    }
}
