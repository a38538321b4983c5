/*
 * Wires a tree list and its Open button to shared handlers and turns the selection into a record
 * code. ConnectList has to run first, since the other methods use the two pointers it stores
 * without checking them. Clicks and the clear command keep the button's enabled state in step,
 * while opening itself is left to the derived screen's CsCmdOpen_Click.
 */
#include "screens/ListPane.h"

#include "screens/MduValmoraListView.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

void ListPane::ConnectList(QWidget* screen, QTreeWidget* list, QPushButton* open, const Options& options)
{
    m_list = list;
    m_open = open;
    list->setRootIsDecorated(false);
    list->setSelectionMode(options.selection);
    list->setUniformRowHeights(true);
    // The screen is the context object of these connections, so Qt drops them when it is
    // destroyed; the lambdas use this object, which must live as long.
    QObject::connect(open, &QPushButton::clicked, screen, [this] { CsCmdOpen_Click(); });
    QObject::connect(list, &QTreeWidget::itemClicked, screen, [this] { Lvw_ItemClick(); });
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, screen, [this] { Lvw_DblClick(); });
    if (options.sortable) {
        list->header()->setSectionsClickable(true);
        QObject::connect(list->header(), &QHeaderView::sectionClicked, screen,
                         [this](int column) { Lvw_ColumnClick(column); });
    }
    if (options.editMenu) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, screen, [screen, list](const QPoint& pos) {
            // The menu is looked up by object name at each request, so it may be created after
            // this call; without one, nothing pops up.
            if (auto* menu = screen->findChild<QMenu*>(QStringLiteral("ID_EDIT")))
                menu->popup(list->viewport()->mapToGlobal(pos));
        });
    }
}

void ListPane::Lvw_ItemClick()
{
    m_open->setEnabled(true);
}

void ListPane::Lvw_DblClick()
{
    if (m_list->selectedItems().isEmpty())
        return;
    m_open->setEnabled(true);
    CsCmdOpen_Click();
}

void ListPane::Lvw_ColumnClick(int column)
{
    MduValmora::SortListView(m_list, column);
}

std::optional<qint32> ListPane::SelectedCode() const
{
    const QString key = MduValmora::LastSelectedKey(m_list);
    if (key.isEmpty())
        return std::nullopt;
    // Drops the one-letter prefix: "K12" gives 12. An empty key was returned as nullopt above, so
    // a code of 0 stays distinct from no selection.
    return key.mid(1).toInt();
}

bool ListPane::HandleSelectCommand(const QString& id)
{
    static const QString commands[] = {QStringLiteral("ID_EDIT_SELECT"), QStringLiteral("ID_EDIT_SELECTAS"),
                                       QStringLiteral("ID_EDIT_SELECTCLA")};
    // The position in the array is the code SelectEntries takes, so the order of the ids matters:
    // ID_EDIT_SELECTCLA, at index 2, clears the selection.
    for (int how = 0; how < 3; ++how) {
        if (id == commands[how]) {
            SelectEntries(how);
            return true;
        }
    }
    return false;
}

void ListPane::SelectEntries(int how)
{
    MduValmora::SelectListItems(m_list, how);
    if (how == 2)
        m_open->setEnabled(false);
}
