#pragma once
// Column-click sorting and the selection commands of the list views.
class QString;
class QTreeWidget;

namespace MduValmora {

// Sorts the list by the clicked column: a new column sorts ascending, the present sort column
// (column 0 before any click) toggles between ascending and descending. The clicked header
// shows the icon "Ace" or "Dec"; the list stays sorted that way (ResortListView).
void SortListView(QTreeWidget* list, int column);
// Sorts the list again as its last column click chose; nothing before the first click.
void ResortListView(QTreeWidget* list);

// The selection commands: 0 selects every entry, 1 inverts the selection, 2 clears it.
void SelectListItems(QTreeWidget* list, int how);
// The key (item data of column 0) of the last selected entry in list order; "" when none is.
QString LastSelectedKey(const QTreeWidget* list);

} // namespace MduValmora
