/*
 * Lets the user choose a working folder on the left, in a tree or a search list, and shows on the
 * right a guide text, an offer to create data, or the menu for the folder. Tree clicks, key moves
 * and listed folders pass through openAsCurrent to OpenFolder, which takes the lock, converts the
 * data and chooses the right pane. m_current is the folder chosen last and is stored as the
 * history for the next start. m_selecting is raised while code changes the tree, so that the
 * selection signal does not open folders by itself. Commands of the bar arrive as id strings in
 * TBar_ToolClick.
 */
#include "shell/FrmFileSelect.h"

#include "foundation/MduCode.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/database/FolderScan.h"
#include "records/ClsTTRTitle.h"
#include "records/MduTBL.h"
#include "screens/ClsIME.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "screens/ScreenForm.h"
#include "shell/BrowserTree.h"
#include "shell/ClickPanel.h"
#include "shell/MDIFormMain.h"
#include "shell/MduStartUpConvert.h"
#include "shell/MduStartUpDB.h"
#include "shell/MduValmoraCard.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace BrowserTree;

namespace {

const QString kCardStorageText = QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ");
const QString kTitle = QStringLiteral("ﾌｧｲﾙ選択");
constexpr std::int32_t kToolHover = 0x8080FF;

// Opening the data root, changing the data root.
const QString kShortRootGuide = QStringList{
    QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞにはﾃﾞｰﾀを作成することはできません。"),
    QStringLiteral("『ﾌｫﾙﾀﾞ』を作成してから作業を開始してください。"),
    QString(),
    QStringLiteral("初めてご使用される方は『カード保管フォルダ』をクリックして"),
    QStringLiteral("マスタの整備を行ってください。特に都道府県・市区町村の登録を忘れないようにしてください。"),
}.join(CrLf);

// The tree taking the focus on the data root.
const QString kLongRootGuide = QStringList{
    QStringLiteral("ルートフォルダにはデータを作成することはできません。"),
    QStringLiteral("『フォルダ』を作成してから作業を開始してください。"),
    QString(),
    QStringLiteral("ルートフォルダの変更を行う場合は"),
    QStringLiteral("『ツール』-『ルートフォルダの変更』"),
    QStringLiteral("をクリックして変更してください。"),
    QString(),
    QStringLiteral("初めてご使用される方は『カード保管フォルダ』をクリックして"),
    QStringLiteral("マスタの整備を行ってください。特に都道府県・市区町村の登録を忘れないようにしてください。"),
}.join(CrLf);

// The card-storage folder of the settings; "" when it is no folder.
QString cardStorageFolder()
{
    const QString folder = MduValmora::GetCardFolder();
    return MduMain::IsFolder(folder) ? folder : QString();
}

// The icons of the tree: closed, and open while selected.
QIcon folderIcon(QStyle::StandardPixmap normal, QStyle::StandardPixmap selected)
{
    const QStyle* style = QApplication::style();
    QIcon icon = style->standardIcon(normal);
    // Adds the second picture at the sizes the first one offers, for the selected state alone. The
    // view then swaps pictures by itself as the selection moves.
    for (const QSize& size : icon.availableSizes())
        icon.addPixmap(style->standardIcon(selected).pixmap(size), QIcon::Selected);
    return icon;
}

// clang-format off
// The browser's bar: the edit menu also serves as the tree's popup menu; "ID_OPTION" pops up
// from the menu panel of the option forms.
const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_EDIT_SELECT", "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA",
               "ID_VIEW", "ID_DATA", "ID_WINDOW", "ID_TOOL_HIJYUN03"},
    .disabled = {"ID_FILE_HOME", "ID_FILE_SAVE"},
    .extraTools = {{"ID_TOOL", {"ID_TOOL_ROOTCHANGE", "ﾙｰﾄﾌｫﾙﾀﾞの変更(&C)..."}, "ID_TOOL_RESTOR"},
                   {"ID_TOOL", {"ID_TOOL_HIJYUN03", "比準表３刷修正"}}},
    .extraMenus = {{"ID_OPTION", "ｵﾌﾟｼｮﾝ書式", false, {
        {"ID_OPTION_01", "買収地価格調書(地目分類明細)"},
        {"ID_OPTION_02", "土地価格調整内訳表(地目分類明細)"}}}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"},
};
// clang-format on

// A modal dialog created by its form name: Disp (late bound), then unloaded.
void showDialog(const QString& formName, const char* member)
{
    // The member is looked up by name at run time, so it has to be a slot or invokable method of
    // the dialog that can be called without arguments; the compiler does not check the spelling.
    MduMain::ShowFormByName<QWidget>(formName, [&](QWidget& dialog) { QMetaObject::invokeMethod(&dialog, member); });
}

} // namespace

// Widgets created here without a parent get their owner in the body, through the splitter, the
// layouts or setParent. One that is left out there would be a separate window that nobody deletes.
FrmFileSelect::FrmFileSelect(QWidget* parent)
    : QWidget(parent), m_tvw(new QTreeWidget), m_watcher(new QFileSystemWatcher(this)), m_panLeftUp(new QStackedWidget), m_panSearch(new PanSearch(*this)),
      m_spt(new QSplitter(Qt::Horizontal)), m_rightCaption(new QLabel), m_lblNewPath(new QLabel),
      m_panNewMsg(new QLabel(QStringLiteral("作成中です・・・"))), m_vsVP(new QScrollArea),
      m_panMenu(new PanMenu(*this)), m_newFolderTool(new ClickPanel(QStringLiteral("ﾌｫﾙﾀﾞの作成"), false)),
      m_ime(std::make_unique<ClsIME>())
{
    setObjectName(QStringLiteral("FrmFileSelect"));
    setWindowTitle(kTitle);
    setFont(Conventions::ScreenFont(9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });

    // The panes join the browser before their contents, so that each widget takes the
    // browser's font once.
    m_spt->setObjectName(QStringLiteral("Spt"));
    layout->addWidget(m_spt, 1);
    m_panLeftUp->setObjectName(QStringLiteral("PanLeftUp"));
    m_spt->addWidget(m_panLeftUp);
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("PanRight"));
    m_spt->addWidget(panRight);
    // Gives extra width to the right pane when the window grows. The sizes below are starting
    // values, until showEvent loads the pane width.
    m_spt->setStretchFactor(1, 1);
    m_spt->setSizes({280, 800});

    m_panTvw = buildTreePanel();
    m_panLeftUp->addWidget(m_panTvw);
    m_panLeftUp->addWidget(m_panSearch);

    auto* right = new QGridLayout(panRight);
    right->setContentsMargins(0, 0, 0, 0);
    m_rightCaption->setObjectName(QStringLiteral("PanRightCaption"));
    m_rightCaption->setAlignment(Qt::AlignCenter);
    m_vsVP->setObjectName(QStringLiteral("VsVP"));
    m_panNew = buildNewDataPanel();
    // The three panes lie in the same grid cell, and showRightPane decides which one is seen. A
    // new pane has to be added both here and to the list in that method.
    right->addWidget(m_rightCaption, 0, 0);
    right->addWidget(m_panNew, 0, 0);
    right->addWidget(m_vsVP, 0, 0);
    m_panMenu->setParent(m_vsVP->viewport()); // placed in the viewport when first shown

    showRightPane(m_rightCaption);
    m_ime->SetContext(this);
}

FrmFileSelect::~FrmFileSelect() = default;

QWidget* FrmFileSelect::buildTreePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanTvw"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);

    const auto title = [panel](const QString& text, int index) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(QStringLiteral("PanTvwTitle%1").arg(index));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Raised);
        return label;
    };
    const auto tool = [](ClickPanel* panel, int index, const QString& tip) {
        panel->setObjectName(QStringLiteral("sspTool%1").arg(index));
        panel->setToolTip(tip);
        panel->setHoverColors(kToolHover);
        return panel;
    };
    auto* search = new ClickPanel(QStringLiteral("ﾌｫﾙﾀﾞの検索"), false, panel);
    layout->addWidget(title(QStringLiteral(" ﾌｫﾙﾀﾞ処理"), 0));
    layout->addWidget(tool(m_newFolderTool, 0, QStringLiteral("選択フォルダの下に新しいフォルダを作成します。")));
    layout->addWidget(tool(search, 1, QStringLiteral("検索処理へ切り替えます。")));
    layout->addWidget(title(QStringLiteral(" ﾌｫﾙﾀﾞ選択(ﾂﾘｰ)"), 1));
    layout->addWidget(m_tvw, 1);
    connect(m_newFolderTool, &ClickPanel::clicked, this, &FrmFileSelect::newFolder);
    connect(search, &ClickPanel::clicked, this, [this] { showView(SearchView); });

    m_tvw->setObjectName(QStringLiteral("Tvw"));
    m_tvw->setHeaderHidden(true);
    m_tvw->setEditTriggers(QAbstractItemView::NoEditTriggers); // names change through the rename command only
    // itemChanged also fires when code sets a text, path or icon, so a change counts as a rename
    // just for the node held in m_renaming. The mark is cleared before the call, which keeps
    // changes made inside afterLabelEdit from entering here again.
    connect(m_tvw, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
        if (node == m_renaming)
            afterLabelEdit(std::exchange(m_renaming, nullptr), m_renameOld);
    });
    // Escape closes the editor without an itemChanged, and the mark would then turn some later
    // change of that node into a rename. On Enter the delegate commits the text before it closes,
    // so the handler above has already run.
    connect(m_tvw->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_renaming = nullptr; });
    // Two filters are needed: keys and focus changes reach the tree itself, mouse releases reach
    // its viewport.
    m_tvw->installEventFilter(this);
    m_tvw->viewport()->installEventFilter(this);
    connect(m_tvw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { nodeClick(node); });
    // Folders made or copied there meanwhile show as a node opens, and in the data root at once.
    connect(m_tvw, &QTreeWidget::itemExpanded, this, &FrmFileSelect::refreshNode);
    // The path is compared with the present top node, so a late signal for a former data root
    // changes nothing.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        if (QTreeWidgetItem* root = m_tvw->topLevelItem(0); root && sameFolder(keyOf(root), folder))
            refreshNode(root);
    });
    // Moving through the tree with the keys opens the folders as clicks do.
    connect(m_tvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        // A mouse press changes the current item too. With a button down the opening is left to
        // itemClicked, or one click would open the folder twice.
        if (node && !m_selecting && QApplication::mouseButtons() == Qt::NoButton)
            nodeClick(node);
    });
    return panel;
}

QWidget* FrmFileSelect::buildNewDataPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanNew"));
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("新規作成"), panel);
    QFont big = title->font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ："), panel));
    m_lblNewPath->setObjectName(QStringLiteral("LblNewPath"));
    m_lblNewPath->setParent(panel);
    pathRow->addWidget(m_lblNewPath, 1);
    layout->addLayout(pathRow);

    for (const QString& line : {QStringLiteral("このﾌｫﾙﾀﾞにはﾃﾞｰﾀが作成されていません。"),
                                QStringLiteral("ここにﾃﾞｰﾀを作成する場合は『新規作成』のﾎﾞﾀﾝを押してください。"),
                                QStringLiteral("ﾌｫﾙﾀﾞは管理用に作ってもﾃﾞｰﾀ作成用に作っても構いません。"),
                                QStringLiteral("ﾃﾞｰﾀﾌｫﾙﾀﾞとする場合のみﾃﾞｰﾀ作成を行ってください。")})
        layout->addWidget(new QLabel(line, panel));

    auto* button = new QPushButton(QStringLiteral("新規作成(&N)"), panel);
    button->setObjectName(QStringLiteral("CmdNewData"));
    connect(button, &QPushButton::clicked, this, &FrmFileSelect::newCard);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    m_panNewMsg->setObjectName(QStringLiteral("PanNewMsg"));
    m_panNewMsg->setParent(panel);
    m_panNewMsg->hide();
    layout->addWidget(m_panNewMsg);
    layout->addStretch(1);
    return panel;
}

void FrmFileSelect::Disp()
{
    // InitScreen already opens the last folder and may show a card, so the code lists are read
    // ahead of it. The window is shown after that, with its panes filled.
    MduCode::LoadCodeLists();
    InitScreen();
    MainFrame::ShowChild(this);
    MduMain::SetFocusSafe(this, m_view == SearchView ? static_cast<QWidget*>(m_panSearch->Lvw()) : m_tvw);
}

void FrmFileSelect::LoadData()
{
    // Rereads the title of the current folder for the menu. The lock, the conversion and the
    // choice of pane are left as they are.
    ShowCardInfo(m_current);
}

void FrmFileSelect::InitScreen()
{
    QString root = MduValmora::GetRootPath();
    // Without a stored root, the folder Dat below the program folder is created if needed and
    // becomes the root. The result of MakeFolder is not tested here; buildTreeOnDataRoot checks
    // that the folder exists.
    if (root.isEmpty()) {
        root = AppPaths::programFolder() + QStringLiteral("/Dat");
        if (!MduMain::IsFolder(root))
            MduMain::MakeFolder(root);
        MduValmora::SetRootPath(root);
    }
    const QString view = MduValmora::GetViewMode();
    // An empty setting is tested apart, because toInt would turn it into 0 like a real number. It
    // counts as the tree view.
    showView(view.isEmpty() || view.toInt() != SearchView ? TreeView : SearchView);
    // The search fields are filled before the tree is built, since buildTreeOnDataRoot falls back
    // on the search place when no root is stored.
    m_panSearch->ImTxtSearchFolder()->setText(MduValmora::GetSearchFolder());
    m_panSearch->ImTxtSearchValue()->setText(MduValmora::GetSearchValue());
    const QString place = MduValmora::GetSearchPlace();
    m_panSearch->ShowSearchPlace(place.isEmpty() ? root : place);

    root = buildTreeOnDataRoot();
    // Empty means that the root was missing and ChangeRoot has already had its turn, so no last
    // folder is opened.
    if (root.isEmpty())
        return;

    QString last = MduValmora::GetHistoryPath();
    // A history folder that was deleted or is out of reach gives way to the data root.
    if (last.isEmpty() || !MduMain::IsFolder(last))
        last = root;
    if (m_view == SearchView) {
        m_panSearch->CmdSearch_Click();
        m_panSearch->SelectFolderRow(last);
        MduMain::SetFocusSafe(nullptr, m_panSearch->Lvw());
    } else {
        // A folder can exist and still have no node, for example one outside the data root. The
        // root is then selected in the tree, while the folder itself is opened below.
        if (!selectNode(last))
            selectNode(root);
        MduMain::SetFocusSafe(nullptr, m_tvw);
    }
    m_current = last;
    OpenFolder(last, Ordinary);
}

QString FrmFileSelect::buildTreeOnDataRoot()
{
    QString root = MduValmora::GetRootPath();
    if (root.isEmpty())
        root = m_panSearch->SearchPlace();
    if (!MduMain::IsFolder(root)) {
        warn(kRootMissing);
        // ChangeRoot builds the tree and shows the guide itself when the user picks a folder. The
        // empty return therefore holds in both cases and tells InitScreen to stop.
        ChangeRoot();
        return QString();
    }
    BuildTree(root);
    return root;
}

void FrmFileSelect::BuildTree(const QString& szRoot)
{
    // clear and the first inserted nodes can move the current item. Without the guard the
    // selection signal would open folders in the middle of the rebuild.
    m_selecting = true;
    m_tvw->clear();
    // The label passes through NativeName::shown and is meant for reading; the path for file
    // access is kept apart in UserRole. Do not build paths from the label.
    auto* rootNode = new QTreeWidgetItem(m_tvw, {NativeName::shown(szRoot)});
    rootNode->setData(0, Qt::UserRole, szRoot);
    rootNode->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    const QString cardFolder = cardStorageFolder();
    addSubFolders(rootNode, cardFolder);
    rootNode->setExpanded(true);
    // Qt warns when removePaths gets an empty list, hence the test. The former root is dropped
    // first, so that a single folder is watched.
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    m_watcher->addPath(szRoot);
    if (!cardFolder.isEmpty()) {
        // A second top-level node beside the data root, without child nodes even if the folder has
        // subfolders. It is left out when the setting names no existing folder.
        auto* cardNode = new QTreeWidgetItem(m_tvw, {kCardStorageText});
        cardNode->setData(0, Qt::UserRole, cardFolder);
        cardNode->setIcon(0, style()->standardIcon(QStyle::SP_DriveNetIcon));
    }
    // Sets false, not the former value: a caller that raised the guard itself has lost it after
    // this call.
    m_selecting = false;
}

QStringList FrmFileSelect::subFolders(const QString& folder)
{
    const QString path = MduMain::AddPathSep(folder);
    QStringList names = NativeName::namesIn(path);   // by their bytes: the data root may lie in a Shift_JIS folder
    // Drops files and names that begin with a dot: of ".work", "A" and a file "b.txt", "A"
    // remains.
    names.removeIf([&](const QString& name) { return name.startsWith(QLatin1Char('.')) || !MduMain::IsFolder(path + name); });
    // Child nodes are created in this order, and refreshNode takes its insert positions from it.
    names.sort(Qt::CaseInsensitive);
    return names;
}

void FrmFileSelect::addFolderNode(QTreeWidgetItem* parent, const QString& name, const QString& cardFolder, int index)
{
    // Both icons are made at the first call and then shared, so a large tree does not build the
    // pixmaps again for each folder.
    static const QIcon ordinary = folderIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon);
    static const QIcon masters = folderIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DriveNetIcon);
    const QString path = MduMain::AddPathSep(keyOf(parent)) + name;
    auto* node = new QTreeWidgetItem({NativeName::shown(name)});
    parent->insertChild(index, node);
    // Tree items are not editable by default. The data root and the separate card-storage node do
    // not get this flag, so their labels cannot be typed over.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, Qt::UserRole, path);
    // This is an exact comparison of the two spellings. An empty cardFolder matches no node,
    // because path holds at least the name.
    node->setIcon(0, path == cardFolder ? masters : ordinary);
    addSubFolders(node, cardFolder);
}

// Calls addFolderNode for each subfolder, which calls back here for the new node, so the whole
// branch is read at once. The recursion ends at folders without subfolders, and the time grows
// with the number of folders below.
void FrmFileSelect::addSubFolders(QTreeWidgetItem* parent, const QString& cardFolder)
{
    for (const QString& name : subFolders(keyOf(parent)))
        addFolderNode(parent, name, cardFolder, parent->childCount());
}

// Brings the direct children of one node in line with the disk and leaves the other nodes alone,
// so they stay expanded or selected. Deeper levels of existing children are not read; they follow
// when those nodes are expanded.
void FrmFileSelect::refreshNode(QTreeWidgetItem* node)
{
    const QString path = MduMain::AddPathSep(keyOf(node));
    const QStringList names = subFolders(path);
    // Puts the former value back, not simply false. selectNode expands parents with the guard
    // raised, which runs this method through itemExpanded, and the guard must still stand when it
    // returns.
    const QScopedValueRollback selecting(m_selecting, true);
    // Runs backwards, because taking a child out moves the later ones down by one. takeChild hands
    // over ownership, hence the delete.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        // A child's path is the parent path plus its name, so cutting off the parent's length
        // leaves the name: with "D:\Dat\" (7 characters), "D:\Dat\A" gives "A".
        if (!names.contains(keyOf(node->child(i)).mid(path.size())))
            delete node->takeChild(i);
    }
    QStringList shown;
    for (int i = 0; i < node->childCount(); ++i)
        shown << keyOf(node->child(i)).mid(path.size());
    const QString cardFolder = cardStorageFolder();
    for (int i = 0; i < names.size(); ++i) {
        // The sorted index is also the child position, as the names before it have their nodes by
        // now: with A and C shown and A, B, C on disk, B goes in at 1. insertChild ignores an
        // index beyond the end, hence the min.
        if (!shown.contains(names[i]))
            addFolderNode(node, names[i], cardFolder, std::min(i, node->childCount()));
    }
}

// Reads the whole tree again from the disk and selects the open folder. The nodes are all new, so
// branches the user had expanded are closed, apart from the root and the way to that folder.
void FrmFileSelect::refreshTree()
{
    const QTreeWidgetItem* root = m_tvw->topLevelItem(0);
    if (!root)
        return;
    const QString current = m_current;
    BuildTree(keyOf(root));
    selectNode(current);
}

// Moves the selection without opening the folder. When no node matches, it returns false and
// leaves the tree with nothing selected.
bool FrmFileSelect::selectNode(const QString& folder)
{
    m_selecting = true;
    m_tvw->clearSelection();
    QTreeWidgetItem* found = nullptr;
    // The first match from the top wins. If the card-storage folder also lies below the data root,
    // its node there is found before the separate node at the end.
    for (QTreeWidgetItemIterator it(m_tvw); *it && !found; ++it) {
        if (sameFolder(keyOf(*it), folder))
            found = *it;
    }
    if (found) {
        for (QTreeWidgetItem* up = found->parent(); up; up = up->parent())
            up->setExpanded(true);
        m_tvw->setCurrentItem(found);
        found->setSelected(true);
        m_tvw->scrollToItem(found);
    }
    m_selecting = false;
    return found != nullptr;
}

void FrmFileSelect::nodeClick(QTreeWidgetItem* node)
{
    const bool cardStorage = isCardStorage(node);
    // Keeps the tool in step with newFolder, which refuses the card-storage folder as well.
    m_newFolderTool->setEnabled(!cardStorage);
    openAsCurrent(keyOf(node), cardStorage ? CardStorage : Ordinary);
}

void FrmFileSelect::openAsCurrent(const QString& folder, int nMode)
{
    try {
        // Set before the opening, so a folder whose opening throws still counts as current. The
        // history is written here after success, but closeEvent stores m_current in either case.
        m_current = folder;
        {
            // The inner scope ends the busy cursor before the history is written. On an exception
            // it is left before the handler shows its message.
            const BusyCursor busy;
            OpenFolder(folder, nMode);
        }
        MduValmora::SetHistoryPath(m_current);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmFileSelect::OpenFolder(const QString& szPath, int nMode)
{
    MainFrame::StatusMessage status(QStringLiteral("評価書ﾃﾞｰﾀ読み込み中です・・・"));
    m_rightCaption->clear();
    // The data root holds folders and no card data, so the former lock is released and the guide
    // text is shown instead of a menu.
    if (MduMain::SameText(szPath, MduValmora::GetRootPath())) {
        m_cardLock.Close();
        setWindowTitle(kTitle);
        showRootGuide(kShortRootGuide);
        return;
    }
    // A refused folder is turned away before the lock and the conversion touch it. The former lock
    // is closed and the pane emptied first, so that no earlier card stands behind the message.
    if (const auto refusal = dao::FolderScan(szPath, dao::FolderScan::Headers::Skip).refusal()) {
        m_cardLock.Close();
        setWindowTitle(kTitle);
        showRootGuide(QString());
        MduMain::ShowErrMsg(*refusal);
        return;
    }
    m_cardLock.Open(szPath);
    setWindowTitle(m_cardLock.IsReadOnly() ? kTitle + ScreenForm::ReadOnlyMark : kTitle);
    // The card-storage folder can also arrive as an ordinary one, from the search list or as the
    // last folder at start. The comparison with the setting gives it its own menu there too.
    if (nMode == Ordinary && MduMain::SameText(szPath, MduValmora::GetCardFolder()))
        nMode = CardStorage;
    // Remembered for the button of the new-data panel, so that newCard works on the folder whose
    // path the label shows.
    m_newCardFolder = szPath;
    m_lblNewPath->setText(NativeName::shown(szPath));
    m_panMenu->SetMenuPath(szPath);
    // Emptied before the conversion, so the menu does not carry the former card's data if a later
    // step throws.
    m_panMenu->ClearCardInfo();

    status.set(QStringLiteral("只今ﾃﾞｰﾀのコンバート中・・・"));
    // Has to come before the title is read and the folder is judged below, as both look at the
    // data after conversion.
    MduStartUp::ConvertCardDB(szPath);
    status.set(QStringLiteral("評価書ﾃﾞｰﾀ読み込み中です・・・"));

    // Code tables, Ken and Shi are loaded from a folder that has its own Mst.MDB. For other
    // folders this step is skipped and what was loaded earlier stays in use.
    if (MduMain::IsFile(AppPaths::findFile(szPath, QStringLiteral("Mst.MDB")))) {
        MduTBL::OpenMstDB(szPath);
        MduTBL::LoadCodeTables();
        MduTBL::LoadKen();
        MduTBL::LoadShi();
        MduTBL::CloseMstDB();
    }
    // The storage folder is tested first, so it gets its own menu even if IsCardFolder would
    // accept it. A folder that is neither gets the offer to create data.
    if (nMode == CardStorage) {
        showRightPane(m_vsVP);
        m_panMenu->ShowCardStorage();
    } else if (MduStartUp::IsCardFolder(szPath)) {
        showRightPane(m_vsVP);
        ShowCardInfo(szPath);
    } else {
        showRightPane(m_panNew);
    }
}

void FrmFileSelect::ShowCardInfo(const QString& szFolder)
{
    ClsTTRTitle title;
    MduValmora::ReadTitle(AppPaths::findFile(szFolder, QStringLiteral("Terrion.MDB")), title);
    m_panMenu->ShowCard(title);
}

void FrmFileSelect::showRightPane(QWidget* pane)
{
    // The scroll area has no widget until a menu is first needed. From then on it owns m_panMenu,
    // and the same menu serves the later folders.
    if (pane == m_vsVP && !m_vsVP->widget())
        m_vsVP->setWidget(m_panMenu);
    // The casts give the list one element type, which the loop over a braced list needs.
    for (QWidget* candidate : {static_cast<QWidget*>(m_rightCaption), m_panNew, static_cast<QWidget*>(m_vsVP)})
        candidate->setVisible(candidate == pane);
}

void FrmFileSelect::showRootGuide(const QString& text)
{
    m_rightCaption->setText(text);
    showRightPane(m_rightCaption);
}

void FrmFileSelect::showView(int view)
{
    m_view = view;
    m_panLeftUp->setCurrentWidget(view == SearchView ? static_cast<QWidget*>(m_panSearch) : m_panTvw);
}

void FrmFileSelect::ChangeRoot()
{
    const QString root = MduValmora::GetRootPath();
    // Noted before the chooser opens: cancelling is silent while a usable root exists, and brings
    // the warning when there is none.
    const bool wasSet = !root.isEmpty() && MduMain::IsFolder(root);
    const QString chosen = MduMain::BrowseFolder(this, root, QString());
    if (!chosen.isEmpty()) {
        MduValmora::SetRootPath(chosen);
        BuildTree(chosen);
        MduMain::SetFocusSafe(nullptr, m_tvw);
        showRootGuide(kShortRootGuide);
    } else if (!wasSet) {
        warn(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていない状態で") + CrLf +
             QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝを実行しないで下さい。") + CrLf +
             QStringLiteral("必ずﾙｰﾄﾌｫﾙﾀﾞの設定を行ってください。") + CrLf);
    }
}

void FrmFileSelect::TBar_ToolClick(const QString& id)
{
    try {
        if (id == QLatin1String("ID_FILE_EXIT")) {
            // CheckUnload can refuse, and the program then stays open.
            if (MDIFormMain::CheckUnload())
                MainFrame::UnloadMain();
        } else if (id == QLatin1String("ID_EDIT_COPY")) {
            copyFolder();
        } else if (id == QLatin1String("ID_EDIT_PASTE")) {
            pasteFolder();
        } else if (id == QLatin1String("ID_EDIT_CUT")) {
            // Cut deletes the folder here, so it needs the focus in the tree; a cut pressed
            // elsewhere, such as in a search field, must not reach a folder. Rename has the same
            // condition.
            if (treeHasFocus())
                deleteFolder();
        } else if (id == QLatin1String("ID_EDIT_RENAME")) {
            if (treeHasFocus())
                startRename(m_tvw->currentItem());
        } else if (id == QLatin1String("ID_FILE_COMPACT")) {
            compactFolder();
        } else if (id == QLatin1String("ID_TOOL_BACKUP")) {
            backupRestore(1);
        } else if (id == QLatin1String("ID_TOOL_RESTOR")) {
            backupRestore(2);
        } else if (id == QLatin1String("ID_TOOL_ROOTCHANGE")) {
            ChangeRoot();
        } else if (id == QLatin1String("ID_TOOL_HIJYUN03")) {
            patchHijun();
        } else if (id == QLatin1String("ID_TOOL_OPTION")) {
            showDialog(QStringLiteral("FrmOption"), "Disp");
        } else if (id == QLatin1String("ID_OPTION_01")) {
            openOptionSheet(QStringLiteral("FrmBaishuKakaku"), QStringLiteral("買収地価格調書（分類明細）"));
        } else if (id == QLatin1String("ID_OPTION_02")) {
            openOptionSheet(QStringLiteral("FrmChosei"), QStringLiteral("土地価格調整内訳表（分類明細）"));
        } else if (id == QLatin1String("ID_HELP_VERSION")) {
            // The two help ids are accepted and do nothing. Other ids without a branch are
            // reported by ShowUnhandledCommand, so a new command needs its own branch above.
            showDialog(QStringLiteral("FrmVer"), "exec");
        } else if (id != QLatin1String("ID_HELP_CONTENTS") && id != QLatin1String("ID_HELP_FIND")) {
            ScreenForm::ShowUnhandledCommand(id);
        }
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmFileSelect::OpenScreen(const QString& formName, const QString& folder, std::optional<qint32> mode)
{
    // A call without a mode opens the form with 0.
    ScreenForm::Open(this, formName, folder, mode.value_or(0));
}

void FrmFileSelect::PopupMenu(const QString& id)
{
    // The menu is found by its object name among the children of the browser; an unknown id shows
    // nothing. exec returns when the menu is closed.
    if (auto* menu = findChild<QMenu*>(id))
        menu->exec(QCursor::pos());
}

void FrmFileSelect::SetStatusText(const QString& text)
{
    MainFrame::SBarMsg(text);
}

void FrmFileSelect::OpenListedFolder(const QString& folder)
{
    openAsCurrent(folder, Ordinary);
}

void FrmFileSelect::ShowTreeView()
{
    showView(TreeView);
}

void FrmFileSelect::newFolder()
{
    try {
        QTreeWidgetItem* node = m_tvw->currentItem();
        if (!node) {
            warn(QStringLiteral("フォルダを選択して下さい。"));
            return;
        }
        if (isCardStorage(node))
            return;
        const QString root = MduValmora::GetRootPath();
        if (root.isEmpty()) {
            warn(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていません。"));
            return;
        }
        if (!MduMain::IsFolder(root)) {
            warn(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞに誤りがあります。ﾙｰﾄﾌｫﾙﾀﾞの設定をしなおして下さい。"));
            return;
        }
        // A card holds no folders: with a card selected the new folder goes beside it.
        if (MduStartUp::IsCardFolder(keyOf(node))) {
            // A card that is itself the top node has no folder beside it to take the new one, so
            // the user is told and nothing is created.
            if (!node->parent()) {
                warn(QStringLiteral("カードの中にはフォルダを作成できません。"));
                return;
            }
            node = node->parent();
        }
        const QString parent = MduMain::AddPathSep(keyOf(node));
        QString name = QStringLiteral("新しいフォルダ");
        // Raises the number until no folder has the name: with the plain name and "(1)" taken, the
        // loop tries both and stops at "(2)".
        for (int n = 1; MduMain::IsFolder(parent + name); ++n)
            name = QStringLiteral("新しいフォルダ(%1)").arg(n);
        if (!MduMain::MakeFolder(parent + name))
            throw VbError::about(VbError::PathNotFound, parent + name);
        // Added by hand, so that the node exists for the selection and the rename without waiting
        // for the watcher. The folder is made first, because refreshNode deletes nodes whose
        // folder is not on the disk; as the paths agree, it does not add a second node.
        auto* child = new QTreeWidgetItem(node, {name});
        child->setFlags(child->flags() | Qt::ItemIsEditable);
        child->setData(0, Qt::UserRole, parent + name);
        child->setIcon(0, folderIcon(QStyle::SP_DirClosedIcon, QStyle::SP_DirOpenIcon));
        selectNode(parent + name);
        openAsCurrent(parent + name, Ordinary);
        startRename(child);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmFileSelect::newCard()
{
    // A copy, because OpenFolder takes its path by reference and assigns m_newCardFolder itself.
    const QString folder = m_newCardFolder;
    m_panNewMsg->show();
    // Draws the message at once. show alone waits for the event loop, which does not run while the
    // data is being created.
    m_panNewMsg->repaint();
    const BusyCursor busy;
    if (MduStartUp::CreateCardDB(folder))
        OpenFolder(folder, Ordinary);
    else
        warn(QStringLiteral("ﾃﾞｰﾀの新規作成に失敗しました。もう一度行ってみてください。"));
    m_panNewMsg->hide();
}

void FrmFileSelect::storeViewSettings()
{
    // The root is taken from the top node, so the setting agrees with the tree on screen. With an
    // empty tree the stored root is left alone.
    if (m_tvw->topLevelItemCount() > 0)
        MduValmora::SetRootPath(keyOf(m_tvw->topLevelItem(0)));
    MduValmora::SetViewMode(qint16(m_view));
    MduValmora::SetSearchFolder(m_panSearch->ImTxtSearchFolder()->text());
    MduValmora::SetSearchValue(m_panSearch->ImTxtSearchValue()->text());
    MduValmora::SetSearchPlace(m_panSearch->SearchPlace());
}

void FrmFileSelect::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loads the width at the first showing alone; a later one, such as after minimising, keeps
    // what the user has dragged.
    if (!std::exchange(m_activated, true))
        MduWnd::LoadPaneWidth(this, m_spt, MduWnd::SplitterPane, 0);
}

void FrmFileSelect::closeEvent(QCloseEvent* event)
{
    m_ime->ReleaseContext();
    m_cardLock.Close();
    MduValmora::SetHistoryPath(m_current);
    // The settings and the pane width are read from the widgets, so both are stored before
    // UnloadFormInstance gives up the form.
    storeViewSettings();
    MduWnd::SavePaneWidth(this, m_spt, MduWnd::SplitterPane, 0);
    MduMain::UnloadFormInstance(this);
    event->accept();
}

bool FrmFileSelect::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps F5 from the tree's own key handling. The other events below are passed
    // on after their extra work.
    if (watched == m_tvw && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        refreshTree();
        return true;
    }
    if (watched == m_tvw && event->type() == QEvent::FocusIn) {
        const QTreeWidgetItem* node = m_tvw->currentItem();
        if (node && node == m_tvw->topLevelItem(0))
            showRootGuide(kLongRootGuide);
    } else if (watched == m_tvw->viewport() && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The right press has already made the node under the pointer current, so the edit menu
        // applies to that node. It does not open the folder, as itemClicked comes from the left
        // button and the selection signal is ignored while a button is down.
        const QTreeWidgetItem* node = m_tvw->currentItem();
        if (!isCardStorage(node))
            PopupMenu(QStringLiteral("ID_EDIT"));
    }
    return QWidget::eventFilter(watched, event);
}
