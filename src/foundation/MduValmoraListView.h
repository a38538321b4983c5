#pragma once
// Column-click sorting of the list views.
class QTreeWidget;

namespace MduValmora {

// Sorts the list by the clicked column: a new column sorts ascending, the present sort column
// (column 0 before any click) toggles between ascending and descending. The clicked header
// shows the icon "Ace" or "Dec"; the list stays sorted that way (ResortListView).
void SortListView(QTreeWidget* list, int column);
// Sorts the list again as its last column click chose; nothing before the first click.
void ResortListView(QTreeWidget* list);

} // namespace MduValmora
