#pragma once
// The card search of the browser: in place of the folder tree, a panel that lists the folders
// below a place whose path and card title hold two search texts, with the title data in columns.
#include <QWidget>

class ClickPanel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecordBase;
class TextInput;

// What the search panel needs of the browser that hosts it.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    // Makes the listed folder the browser's current folder and opens it as a tree node click
    // would (mode 1; the card-storage folder switches itself to mode 2).
    virtual void OpenListedFolder(const QString& folder) = 0;
    // Shows the folder tree in place of the search panel (tool panel "ﾂﾘｰ表示").
    virtual void ShowTreeView() = 0;
};

class PanSearch : public QWidget {
    Q_OBJECT
public:
    // List columns: folder name, price date, office, route, works site, works number, full path.
    enum Column { ColName, ColJiten, ColJimusho, ColRosen, ColKasho, ColBango, ColFullPath, ColumnCount };

    explicit PanSearch(SearchHost& host, QWidget* parent = nullptr);

    // The three search boxes: folder text, value text, place.
    TextInput* ImTxtSearchFolder() const { return m_folder; }
    TextInput* ImTxtSearchValue() const { return m_value; }
    TextInput* ImTxtSearchPlace() const { return m_place; }
    // The folder the place box names (a folder named in Shift_JIS shown as its text), and showing one there.
    QString SearchPlace() const;
    void ShowSearchPlace(const QString& folder);
    QTreeWidget* Lvw() const { return m_list; }

    // The search button: searches the place and reports an empty or failed result.
    void CmdSearch_Click();
    // Adds the matching folders below the folder (never the folder itself), depth first in the
    // order the file system lists them; False when a level was abandoned on an error.
    bool SearchFolders(const QString& folder);
    // Selects the first row whose folder is this one (trailing separator and case ignored).
    bool SelectFolderRow(const QString& folder);
    // Opens the selected row's folder ("開く(&O)").
    void CsCmdOpen_Click();

    // True when some column of the record, as text, contains the value (case and width count).
    static bool TitleMatch(const QString& value, const RecordBase& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addRow(const QString& folder, const RecordBase& title);
    void chooseFolder();

    SearchHost& m_host;
    TextInput* m_folder = nullptr;
    TextInput* m_value = nullptr;
    TextInput* m_place = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_open = nullptr;
    bool m_arrowPending = true; // the first key's sort arrow, drawn when the panel first shows
};
