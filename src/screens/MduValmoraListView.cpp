/*
 * Sorts a tree widget by the clicked header column and handles the selection of its top-level
 * rows. The sort column, the direction and a flag for the first click are dynamic properties of
 * the widget, so each list keeps its own order. A click updates them and then sorts through
 * ResortListView, which can also be called alone after rows change.
 */
#include "screens/MduValmoraListView.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace MduValmora {

namespace {
// The sort state lives on the list itself.
const char* const kSortKey = "valmoraSortKey";
const char* const kSortDescending = "valmoraSortDescending";
const char* const kSorted = "valmoraSorted";
}

void SortListView(QTreeWidget* list, int column)
{
    const int key = list->property(kSortKey).toInt();
    bool descending = false;
    if (column == key) {
        // Unset properties read as 0 and false, so a first click on column 0 sorts descending,
        // while one on column 2 sorts ascending.
        descending = !list->property(kSortDescending).toBool();
    } else {
        list->headerItem()->setIcon(key, QIcon());
        list->setProperty(kSortKey, column);
    }
    list->setProperty(kSortDescending, descending);
    list->setProperty(kSorted, true);
    const QStyle* style = QApplication::style();
    list->headerItem()->setIcon(column, style->standardIcon(descending ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    ResortListView(list);
}

void ResortListView(QTreeWidget* list)
{
    if (!list->property(kSorted).toBool())
        return;
    list->sortItems(list->property(kSortKey).toInt(),
                    list->property(kSortDescending).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void SelectListItems(QTreeWidget* list, int how)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        item->setSelected(how == 0 || (how == 1 && !item->isSelected()));
    }
}

QString LastSelectedKey(const QTreeWidget* list)
{
    QString key;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // There is no early exit: a later selected row overwrites the key.
        if (list->topLevelItem(i)->isSelected())
            key = list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    }
    return key;
}

} // namespace MduValmora
