// The list pane: which list events enable Open, open the selection, sort, or clear.
#include "screens/ListPane.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A screen with a list, its Open button and an Edit menu; Open counts its calls.
class ProbeScreen : public QWidget, public ListPane {
public:
    // ConnectList comes last because it is handed the list and the button. The menu is not handed
    // over; it is a child of the screen, named ID_EDIT.
    explicit ProbeScreen(const Options& options)
    {
        list = new QTreeWidget(this);
        list->setHeaderLabels({QStringLiteral("符号")});
        // Neither ascending nor descending, so an unsorted list differs from both sorted ones.
        for (const char* text : {"2", "3", "1"})
            new QTreeWidgetItem(list, {QString::fromLatin1(text)});
        open = new QPushButton(this);
        open->setEnabled(false);
        editMenu = new QMenu(this);
        editMenu->setObjectName(QStringLiteral("ID_EDIT"));
        editMenu->addAction(QStringLiteral("すべて選択"));
        ConnectList(this, list, open, options);
    }
    void CsCmdOpen_Click() override { ++opened; }
    using ListPane::HandleSelectCommand;
    using ListPane::SelectedCode;
    using ListPane::SelectEntries;

    // The texts from top to bottom as the list now holds them, so a sort shows as a changed order.
    QStringList order() const
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    }

    QTreeWidget* list;
    QPushButton* open;
    QMenu* editMenu;
    int opened = 0;
};

TEST(ListPane, AClickOnAnEntryEnablesOpenWithoutOpening)
{
    ProbeScreen screen({});
    // Emitting the signal selects nothing, so Open is enabled by the click itself and not by a
    // selection.
    emit screen.list->itemClicked(screen.list->topLevelItem(0), 0);
    EXPECT_TRUE(screen.open->isEnabled());
    EXPECT_EQ(screen.opened, 0);
}

TEST(ListPane, ADoubleClickOpensOnlyWhenAnEntryIsSelected)
{
    ProbeScreen screen({});
    QTreeWidgetItem* item = screen.list->topLevelItem(1);
    emit screen.list->itemDoubleClicked(item, 0);
    EXPECT_EQ(screen.opened, 0);
    EXPECT_FALSE(screen.open->isEnabled());

    // The same signal as before now opens: the selection is what makes the difference.
    item->setSelected(true);
    emit screen.list->itemDoubleClicked(item, 0);
    EXPECT_EQ(screen.opened, 1);
    EXPECT_TRUE(screen.open->isEnabled());
}

TEST(ListPane, TheOpenButtonOpens)
{
    ProbeScreen screen({});
    // click() does nothing on a disabled button, and the screen starts with Open disabled.
    screen.open->setEnabled(true);
    screen.open->click();
    EXPECT_EQ(screen.opened, 1);
}

TEST(ListPane, AHeaderClickSortsASortableListOnly)
{
    struct Case {
        bool sortable;
        QStringList afterOne;
        QStringList afterTwo;
    };
    const Case cases[] = {
        // column 0 is the sort column before any click: the first click turns it descending
        {true, {"3", "2", "1"}, {"1", "2", "3"}},
        {false, {"2", "3", "1"}, {"2", "3", "1"}},
    };
    for (const Case& c : cases) {
        ProbeScreen screen({.sortable = c.sortable});
        EXPECT_EQ(screen.list->header()->sectionsClickable(), c.sortable);
        // Emitted by hand, the signal arrives even where the header is not clickable, so the
        // unsortable case also shows that no sort is hooked up.
        emit screen.list->header()->sectionClicked(0);
        EXPECT_EQ(screen.order(), c.afterOne) << c.sortable;
        emit screen.list->header()->sectionClicked(0);
        EXPECT_EQ(screen.order(), c.afterTwo) << c.sortable;
    }
}

TEST(ListPane, ClearingTheSelectionLeavesNothingToOpen)
{
    struct Case {
        int how;
        int selected;
        bool openEnabled;
    };
    // One of the three entries is selected beforehand: 0 selects all 3, 1 inverts the selection to
    // the other 2, and 2 clears it. Only the clearing disables Open.
    const Case cases[] = {{0, 3, true}, {1, 2, true}, {2, 0, false}};
    for (const Case& c : cases) {
        ProbeScreen screen({});
        screen.open->setEnabled(true);
        screen.list->topLevelItem(0)->setSelected(true);
        screen.SelectEntries(c.how);
        EXPECT_EQ(screen.list->selectedItems().size(), c.selected) << c.how;
        EXPECT_EQ(screen.open->isEnabled(), c.openEnabled) << c.how;
    }
}

TEST(ListPane, TheEditMenusSelectionCommandsAreHandledAndNoOthers)
{
    struct Case {
        const char* id;
        bool handled;
        int selected;
    };
    const Case cases[] = {
        {"ID_EDIT_SELECT", true, 3}, {"ID_EDIT_SELECTAS", true, 2}, {"ID_EDIT_SELECTCLA", true, 0}, {"ID_EDIT_CUT", false, 1}};
    for (const Case& c : cases) {
        ProbeScreen screen({});
        // With one entry selected, each outcome has its own count: all 3, inverted 2, cleared 0,
        // and still 1 for a command that is not handled.
        screen.list->topLevelItem(0)->setSelected(true);
        EXPECT_EQ(screen.HandleSelectCommand(QString::fromLatin1(c.id)), c.handled) << c.id;
        EXPECT_EQ(screen.list->selectedItems().size(), c.selected) << c.id;
    }
}

TEST(ListPane, TheSelectedCodeIsThatOfTheLastSelectedEntryInListOrder)
{
    ProbeScreen screen({});
    // The entries get the codes K10, K11 and K12 in list order; the number is what follows the
    // letter.
    for (int i = 0; i < 3; ++i)
        screen.list->topLevelItem(i)->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(10 + i));
    // With nothing selected there is no code, which is not the same as a code of 0.
    EXPECT_EQ(screen.SelectedCode(), std::nullopt);
    // The bottom entry is selected first and the top one last. Going by time would give 10; going
    // by list order gives 12.
    screen.list->topLevelItem(2)->setSelected(true);
    screen.list->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(screen.SelectedCode(), std::optional<qint32>(12));
}

TEST(ListPane, TheSelectionModeAndTheEditMenuFollowTheOptions)
{
    ProbeScreen plain({.selection = QAbstractItemView::SingleSelection});
    EXPECT_EQ(plain.list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_NE(plain.list->contextMenuPolicy(), Qt::CustomContextMenu);

    ProbeScreen withMenu({.editMenu = true});
    // ExtendedSelection is the default, as these options name no selection mode.
    EXPECT_EQ(withMenu.list->selectionMode(), QAbstractItemView::ExtendedSelection);
    withMenu.show();
    // The check follows at once, so the handler has to open the menu without waiting for it to
    // close.
    emit withMenu.list->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(withMenu.editMenu->isVisible());
    withMenu.editMenu->hide();
}

} // namespace
