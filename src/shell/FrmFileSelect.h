#pragma once
// The card browser, home screen of the program: a maximised child of the main window with the
// folder tree of the data root (or the card search) on the left and, on the right, what belongs
// to the folder opened last: guidance for the data root, the new-data panel of a folder without
// card data, the main menu of a card with its title information, or the reduced menu of the
// card-storage folder. Opening a folder brings its databases up to the program version and loads
// its masters into the master-code cache.
#include "shell/CardLock.h"
#include "shell/PanMenu.h"
#include "shell/PanSearch.h"

#include <QWidget>

#include <memory>

class ClickPanel;
class ClsIME;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class FrmFileSelect : public QWidget, public MenuHost, public SearchHost {
    Q_OBJECT
public:
    // The view of the left pane ([View] Mode).
    enum View { TreeView = 1, SearchView = 2 };
    // How a folder opens: as a card folder, or as the card-storage folder.
    enum OpenMode { Ordinary = 1, CardStorage = 2 };

    explicit FrmFileSelect(QWidget* parent = nullptr);
    ~FrmFileSelect() override;

    // Loads the code lists of Code.ini, initialises the browser and shows it.
    Q_INVOKABLE void Disp();
    // Shows the current folder's title information again; screens call it on closing.
    Q_INVOKABLE void LoadData();

    // Reads the view settings, builds the tree and opens the last folder (History.ini) or the data
    // root; a data root that is no folder is reported and the data-root chooser opens instead.
    void InitScreen();
    void OpenFolder(const QString& szPath, int nMode);
    void ShowCardInfo(const QString& szFolder);
    void BuildTree(const QString& szRoot);
    // The data-root chooser: a chosen folder becomes the data root and its tree shows.
    void ChangeRoot();
    // A command of the menus and the toolbar, by its id.
    void TBar_ToolClick(const QString& id);

    QString CurrentFolder() const { return m_current; }

    // MenuHost
    void OpenScreen(const QString& formName, const QString& folder, std::optional<qint32> mode) override;
    void PopupMenu(const QString& id) override;
    void SetStatusText(const QString& text) override;
    // SearchHost
    void OpenListedFolder(const QString& folder) override;
    void ShowTreeView() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Unload: the last folder, the view settings and the splitter's pane width are stored.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTreePanel();
    QWidget* buildNewDataPanel();
    void showView(int view);
    // Builds the tree on the data root (when unset, on the search place) and gives the root; a
    // root that is no folder is reported, the data-root chooser opens and the result is "".
    QString buildTreeOnDataRoot();
    // Selects the first node of the folder (trailing separator and case ignored) and expands its
    // ancestors; false when there is none.
    bool selectNode(const QString& folder);
    void addSubFolders(QTreeWidgetItem* parent, const QString& cardFolder);
    // The sub-folders of the folder by their names, as the tree shows them (no hidden entry).
    static QStringList subFolders(const QString& folder);
    // The node of the folder `name` under parent, at `index`, with its sub-folders.
    void addFolderNode(QTreeWidgetItem* parent, const QString& name, const QString& cardFolder, int index);
    // Makes the node's children the folder's sub-folders as they are now: new ones added, gone ones
    // removed, the others kept as they are.
    void refreshNode(QTreeWidgetItem* node);
    // Builds the tree anew on its root (F5), keeping the current folder selected.
    void refreshTree();
    void nodeClick(QTreeWidgetItem* node);
    // Opens the folder as the current one, recording it in History.ini; errors show their box.
    void openAsCurrent(const QString& folder, int nMode);
    // The right pane shows one of the caption (guidance), the new-data panel or the menu.
    void showRightPane(QWidget* pane);
    void showRootGuide(const QString& text);
    void storeViewSettings();
    void newFolder();
    void newCard();

    // Commands of the menus and the toolbar on the folders of the tree.
    bool treeHasFocus() const;
    void copyFolder();
    void pasteFolder();
    void deleteFolder();
    void startRename(QTreeWidgetItem* node);
    // The end of an in-place edit; a refused name puts the old text back.
    void afterLabelEdit(QTreeWidgetItem* node, const QString& oldText);
    void compactFolder();
    void backupRestore(int kind);
    void patchHijun();
    void openOptionSheet(const QString& formName, const QString& title);

    QTreeWidget* m_tvw;
    QFileSystemWatcher* m_watcher;   // the data root, whose new folders show as they come
    QString m_copied;   // the folder copied last, which a paste takes when the clipboard names none
    QStackedWidget* m_panLeftUp;
    QWidget* m_panTvw;
    PanSearch* m_panSearch;
    QSplitter* m_spt;
    QLabel* m_rightCaption;
    QWidget* m_panNew;
    QLabel* m_lblNewPath;
    QString m_newCardFolder; // where a new card is made: the folder m_lblNewPath names
    QLabel* m_panNewMsg;
    QScrollArea* m_vsVP;
    PanMenu* m_panMenu;
    ClickPanel* m_newFolderTool;
    std::unique_ptr<ClsIME> m_ime;

    QString m_current;
    CardLock m_cardLock; // the folder opened last, unless it is the data root
    int m_view = TreeView;
    bool m_activated = false;
    bool m_selecting = false; // a node selected from code opens nothing
    QTreeWidgetItem* m_renaming = nullptr; // the node whose text is being edited
    QString m_renameOld;
};
