/*
 * Builds the search form in code and runs the search behind it. The search button checks the
 * place, empties the list and walks the tree below it; each folder whose path and title record
 * pass the two texts becomes a row, and the rows are sorted once the walk is over. A row carries
 * its folder's real path as hidden data, and opening or selecting a row goes by that path, not by
 * the text on display. The host does the actual opening and the switch back to the tree.
 */
#include "shell/PanSearch.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/Twips.h"
#include "records/ClsTTRTitle.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraListView.h"
#include "shell/ClickPanel.h"
#include "shell/MduValmoraCard.h"
#include "widgets/MousePointer.h"
#include "widgets/TextInput.h"

#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
using Conventions::CrLf;
// Closing line shared by the failed and the empty search.
const QString kTryAgain = QStringLiteral("条件や探す場所を見直してもう一度検索してみてください。");

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

// A folder path compared as the list keys are: with a trailing separator, ignoring case.
bool sameFolder(const QString& a, const QString& b)
{
    return MduMain::SameText(MduMain::AddPathSep(a), MduMain::AddPathSep(b));
}

// The folders in the folder, hidden ones too, by their bytes (the data root may lie in a folder
// named in Shift_JIS). Links are left out: a link back up the tree would never end the walk.
QStringList foldersIn(const QString& folder)
{
    QStringList folders;
    for (const QString& name : NativeName::namesIn(folder)) {
        // A name whose lstat fails, say because it was removed since the listing, keeps its zeroed
        // status out of the result and raises no error.
        struct stat status {};
        if (::lstat(NativeName::encode(MduMain::AddPathSep(folder) + name).constData(), &status) == 0 && S_ISDIR(status.st_mode))
            folders << name;
    }
    return folders;
}
}

PanSearch::PanSearch(SearchHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("PanSearch"));
    auto* heading = new QLabel(QStringLiteral("ﾌｫﾙﾀﾞや発行番号等で検索を行います。"), this);

    const auto box = [this](const char* name) {
        auto* input = new TextInput(this);
        input->setObjectName(QString::fromLatin1(name));
        return input;
    };
    m_folder = box("ImTxtSearchFolder");
    m_value = box("ImTxtSearchValue");
    m_place = box("ImTxtSearchPlace");
    auto* browse = new QPushButton(QStringLiteral("参照(&R)..."), this);
    browse->setObjectName(QStringLiteral("CmdGetFolder"));
    auto* search = new QPushButton(QStringLiteral("検索開始(&S)"), this);
    search->setObjectName(QStringLiteral("CmdSearch"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ名"), this), 0, 0);
    fields->addWidget(m_folder, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("事務所名、路線(河川)名等"), this), 1, 0);
    fields->addWidget(m_value, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("探す場所"), this), 2, 0);
    fields->addWidget(m_place, 2, 1);
    fields->addWidget(browse, 2, 2);
    fields->addWidget(search, 3, 2);
    fields->setColumnStretch(1, 1);

    auto* listTitle = new QLabel(QStringLiteral(" ﾌｫﾙﾀﾞ選択"), this);
    listTitle->setObjectName(QStringLiteral("PanLvwTitle(0)"));
    listTitle->setFrameShape(QFrame::Panel);
    listTitle->setFrameShadow(QFrame::Raised);
    m_open = new QPushButton(QStringLiteral("開く(&O)"), this);
    m_open->setObjectName(QStringLiteral("CsCmdOpen"));
    // Disabled until a row is clicked; after that a new search leaves it enabled, so
    // CsCmdOpen_Click has to cope with no selection itself.
    m_open->setEnabled(false);
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞを選択して『開く』ﾎﾞﾀﾝを押してください"), this), 1);
    openRow->addWidget(m_open);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("Lvw"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setColumnCount(ColumnCount);
    // Headers and widths follow the order of the Column enum and need one entry for each column;
    // the widths are in twips and are converted to pixels below.
    const char* const headers[] = {"ﾌｫﾙﾀﾞ名", "価格時点", "事務所名", "路線(河川)名", "工事箇所", "工事番号", "ﾌﾙﾊﾟｽ"};
    const int widths[] = {2000, 1500, 2000, 2000, 2000, 2000, 3000};
    QStringList labels;
    for (const char* header : headers)
        labels << QString::fromUtf8(header);
    m_list->setHeaderLabels(labels);
    for (int c = 0; c < ColumnCount; ++c)
        m_list->setColumnWidth(c, Twips::toPixels(widths[c]));
    // The header emits sectionClicked only while its sections are clickable, and the sorting below
    // hangs on that signal.
    m_list->header()->setSectionsClickable(true);

    auto* tree = new ClickPanel(QStringLiteral("ﾂﾘｰ表示"), false, this);
    tree->setObjectName(QStringLiteral("sspTool(2)"));
    tree->setToolTip(QStringLiteral("ﾂﾘｰ表示へ切り替えます。"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(tree);
    page->addWidget(heading);
    page->addLayout(fields);
    page->addWidget(listTitle);
    page->addLayout(openRow);
    page->addWidget(m_list, 1);

    connect(search, &QPushButton::clicked, this, &PanSearch::CmdSearch_Click);
    connect(browse, &QPushButton::clicked, this, &PanSearch::chooseFolder);
    connect(m_open, &QPushButton::clicked, this, &PanSearch::CsCmdOpen_Click);
    connect(m_list, &QTreeWidget::itemClicked, this, [this] { m_open->setEnabled(true); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        m_open->setEnabled(true);
        CsCmdOpen_Click();
    });
    // A column the user has sorted by takes over from the initial arrow, so the pending one is
    // dropped first.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_arrowPending = false;
        MduValmora::SortListView(m_list, column);
    });
    tree->setHoverColors(0x8080FF); // the caption lights up under the pointer
    connect(tree, &ClickPanel::clicked, this, [this] { m_host.ShowTreeView(); });
}

void PanSearch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The exchange clears the flag as it reads it, so the arrow is drawn on one show only. Drawn
    // on every show, it would return to the name column after the user had sorted by another.
    if (std::exchange(m_arrowPending, false))
        m_list->headerItem()->setIcon(ColName, style()->standardIcon(QStyle::SP_ArrowUp));
}

// Both checks come before the list is cleared, so a refused place leaves the earlier results
// standing.
void PanSearch::CmdSearch_Click()
{
    const QString place = SearchPlace();
    if (!MduMain::IsFolder(place)) {
        warn(QStringLiteral("探す場所に誤りがあります。") + CrLf
             + QStringLiteral("探す場所を変更してからもう一度検索してください。"));
        return;
    }
    // Listing a folder takes read permission and entering it takes search permission. Testing both
    // here gives an unreadable place its own message instead of the one for zero results.
    if (::access(NativeName::encode(place).constData(), R_OK | X_OK) != 0) {
        warn(QStringLiteral("検索に失敗しました。") + CrLf + kTryAgain);
        return;
    }
    m_list->clear();
    SearchFolders(place);
    // Rows arrive in the order of the walk, so the sorting is applied once to the finished list.
    MduValmora::ResortListView(m_list);
    if (m_list->topLevelItemCount() > 0) {
        MduMain::SetFocusSafe(nullptr, m_list);
        return;
    }
    warn(QStringLiteral("検索結果は0件です。") + CrLf + kTryAgain);
}

// Handles one level and calls itself for the levels below. Each call catches its own errors: a
// failing folder ends the rest of its level, while the level above goes on with its next folder
// and the rows already added stay.
bool PanSearch::SearchFolders(const QString& folder)
{
    try {
        const QString folderText = m_folder->text();
        const QString valueText = m_value->text();
        for (const QString& name : foldersIn(folder)) {
            const QString path = MduMain::AddPathSep(folder) + name;
            // The text is sought in the whole path with case counting, so it also matches in the
            // part above the folder: with the place /data/A, the text A accepts every folder below
            // it.
            if (folderText.isEmpty() || path.contains(folderText)) {
                ClsTTRTitle title;
                // Read even when the value text is empty, because the row's columns are filled
                // from the title.
                MduValmora::ReadTitle(AppPaths::findFile(MduMain::AddPathSep(path), QStringLiteral("Terrion.MDB")), title);
                if (valueText.isEmpty() || TitleMatch(valueText, title))
                    addRow(path, title);
            }
            // Outside the match test on purpose: a folder that fails the texts may still hold ones
            // that pass.
            if (!foldersIn(path).isEmpty())
                SearchFolders(path);
        }
        return true;
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
}

bool PanSearch::TitleMatch(const QString& value, const RecordBase& title)
{
    // Columns are numbered from 1, so the last is ItemCount itself. Numbers match on part of their
    // digits too: 12 finds 312. A record with no columns never matches.
    for (qint32 i = 1; i <= title.ItemCount(); ++i) {
        // each value as written: a text as stored, a number in its digits
        if (title.Cell(Variant(i)).Named().contains(value, Qt::CaseSensitive))
            return true;
    }
    return false;
}

void PanSearch::addRow(const QString& folder, const RecordBase& title)
{
    // Constructing the item with the list as parent appends it and gives the list ownership, so
    // clearing the list deletes it.
    auto* item = new QTreeWidgetItem(m_list);
    item->setText(ColName, NativeName::shown(QDir(folder).dirName()));
    item->setIcon(ColName, style()->standardIcon(QStyle::SP_DirClosedIcon));
    // The unconverted path, kept because the shown texts are made for reading; CsCmdOpen_Click and
    // SelectFolderRow read it back from here.
    item->setData(ColName, Qt::UserRole, folder);
    item->setText(ColJiten, MduValmora::JitenDateText(title));
    const char* const fields[] = {"F_JIMUSHO_NAME", "F_ROSEN_NAME", "F_KOUJI_KASHO", "F_KOUJI_BANGO"};
    // Relies on the office, route, works site and works number columns being consecutive in the
    // enum: i = 3 gives column 5, ColBango.
    for (int i = 0; i < 4; ++i)
        item->setText(ColJimusho + i, title.Cell(QString::fromLatin1(fields[i])).Text());
    item->setText(ColFullPath, NativeName::shown(folder));
}

bool PanSearch::SelectFolderRow(const QString& folder)
{
    // Cleared before the search, so when no row fits nothing stays selected and false is returned.
    m_list->clearSelection();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (sameFolder(item->data(ColName, Qt::UserRole).toString(), folder)) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
            return true;
        }
    }
    return false;
}

void PanSearch::CsCmdOpen_Click()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const QString folder = selected.first()->data(ColName, Qt::UserRole).toString();
    try {
        {
            // The inner block ends the busy cursor before the history is written, and an exception
            // unwinds it before the error message is shown.
            const BusyCursor busy;
            m_host.OpenListedFolder(folder);
        }
        // Reached only when the host opened the folder without throwing, so a failed folder is not
        // recorded.
        MduValmora::SetHistoryPath(folder);
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
    }
}

void PanSearch::chooseFolder()
{
    const QString chosen = MduMain::BrowseFolder(window(), SearchPlace(), QString());
    // An empty answer leaves the place box as it was.
    if (!chosen.isEmpty())
        ShowSearchPlace(chosen);
}

QString PanSearch::SearchPlace() const
{
    return NativeName::fromText(m_place->text());
}

// Counterpart of SearchPlace: the path is turned into text here and back into a path there, so set
// the box through this method rather than with a raw path.
void PanSearch::ShowSearchPlace(const QString& folder)
{
    m_place->setText(NativeName::asText(folder));
}
