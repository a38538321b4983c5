#pragma once
// The entry list of a screen's left pane with its Open button: a click on an entry enables Open,
// a double click on a selection opens it, a header click sorts by the column, and clearing the
// selection leaves nothing to open. A screen derives from it beside ScreenForm, connects its list
// once and supplies Open.
#include <QAbstractItemView>
#include <QString>

#include <optional>

class QPushButton;
class QTreeWidget;
class QWidget;

class ListPane {
public:
    virtual ~ListPane() = default;

    // The list events.
    void Lvw_ItemClick();
    void Lvw_DblClick();
    void Lvw_ColumnClick(int column);
    // Opens the last selected entry.
    virtual void CsCmdOpen_Click() = 0;

protected:
    struct Options {
        QAbstractItemView::SelectionMode selection = QAbstractItemView::ExtendedSelection;
        bool sortable = true; // a header click sorts
        bool editMenu = false; // the context menu is the screen's Edit menu
    };

    // Sets the list up as a flat list of rows of one height and connects it and the Open button
    // to the handlers above, for the life of the screen.
    void ConnectList(QWidget* screen, QTreeWidget* list, QPushButton* open, const Options& options);
    // The code of the last selected entry in list order, whose key is "K" and the code; none while
    // nothing is selected.
    std::optional<qint32> SelectedCode() const;
    // The selection commands: 0 selects every entry, 1 inverts the selection, 2 clears it.
    void SelectEntries(int how);
    // Runs the selection command of an Edit menu id (ID_EDIT_SELECT, ID_EDIT_SELECTAS,
    // ID_EDIT_SELECTCLA); False for any other id.
    bool HandleSelectCommand(const QString& id);

private:
    QTreeWidget* m_list = nullptr;
    QPushButton* m_open = nullptr;
};
