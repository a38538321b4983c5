// The list-and-record layout: the bar over the splitter of the two panes, and the right pane's
// guide and body with the open record's tag.
#include "screens/GuidePane.h"
#include "screens/SplitScreen.h"

#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// One button is enough here: its id is both the object name the action is looked up by and the
// argument the command callback receives.
const CommandBar::Layout kBar{.buttons = {"ID_FILE_SAVE"}};

TEST(SplitScreen, BuildsTheBarFirstThenThePanesLeftToRight)
{
    QWidget screen;
    QStringList steps;
    // Each pane factory notes its name and whether the bar already exists under the screen when it
    // is called. A pane built before the bar would record "left" without "+bar".
    const auto pane = [&](const char* name) {
        steps << QString::fromLatin1(name) + (screen.findChild<QToolBar*>(QStringLiteral("TBar")) ? "+bar" : "");
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    QStringList commands;
    QSplitter* spt = SplitScreen::Build(
        &screen, kBar, [&](const QString& id) { commands << id; }, [&] { return pane("left"); },
        [&] { return pane("right"); }, {300, 900});

    EXPECT_EQ(steps, (QStringList{"left+bar", "right+bar"}));
    EXPECT_EQ(spt->objectName(), QStringLiteral("Spt"));
    ASSERT_EQ(spt->count(), 2);
    EXPECT_EQ(spt->widget(0)->objectName(), QStringLiteral("left"));
    EXPECT_EQ(spt->widget(1)->objectName(), QStringLiteral("right"));
    EXPECT_EQ(spt->parentWidget(), &screen);
    // The action is searched through the whole widget tree below the screen, and triggering it
    // must hand its own id to the callback given to Build.
    screen.findChild<QAction*>(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(commands, QStringList{QStringLiteral("ID_FILE_SAVE")});
}

TEST(GuidePane, TheGuideAndTheBodyTakeTurnsAndTheGuideClosesTheRecord)
{
    QWidget screen;
    const GuidePane pane = GuidePane::build(QMargins());
    // The frame joins the screen before show(), because isVisible() is true only when every
    // ancestor is shown too; the screen then also owns and deletes it.
    pane.frame->setParent(&screen);
    screen.show();

    pane.showBody();
    pane.setTag(QStringLiteral("12"));
    EXPECT_TRUE(pane.body->isVisible());
    EXPECT_FALSE(pane.text->isVisible());
    EXPECT_EQ(pane.tag(), QStringLiteral("12"));

    pane.showGuide(QStringLiteral("左の一覧より選んでください"));
    EXPECT_FALSE(pane.body->isVisible());
    EXPECT_TRUE(pane.text->isVisible());
    EXPECT_EQ(pane.text->text(), QStringLiteral("左の一覧より選んでください"));
    // Returning to the guide drops the tag "12", so no record counts as open while the body is
    // hidden.
    EXPECT_EQ(pane.tag(), QString());

    pane.showBody();
    EXPECT_TRUE(pane.body->isVisible());
    EXPECT_EQ(pane.text->text(), QString());
}

} // namespace
