/*
 * Edits the tables of Mst.MDB in grids. The tree picks a table, named by m_master, and the right
 * pane shows it in a single grid or, for prefectures, in two grids of which the second follows the
 * active row of the first. Hidden columns tie each grid row to its record and tell whether it
 * needs saving. Changes are written when a row or table is left and on closing, and m_busy keeps
 * the grid handlers quiet while code fills or rearranges rows. After closing, the program's code
 * tables are loaded anew from the file.
 */
#include "shell/FrmMst.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/CascadeDelete.h"
#include "records/ClsTBunsho.h"
#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "screens/ClaSpread.h"
#include "screens/ClsIME.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/MduWnd.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/ScreenFont.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The kinds run from 1 to this number in buildTree, and kPhraseGuides holds the line of kind k at
// index k - 1, so the number and the order of the lines have to agree with the kinds.
constexpr int kPhraseKinds = 18;

// A row's F_CODE as the grid keeps it; -1, which edits no row, for one that is no whole number.
QString codeText(const RecordBase& row)
{
    return QString::number(row.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
}
constexpr int kPhraseRowHeight = 40;
// Stands in the row header of a row nobody has filled in yet. Such a row already has a record in
// the table, which saveAll deletes again if the row was not used.
const QString kNewEntry = QStringLiteral("*");

// Columns of the grids.
constexpr int ColCode = 1;
// Holds "1" from the first edit of a row until saveRow has written it, else "0". Saving goes by
// this column.
constexpr int ColChanged = 2;
// The deletion tick lives only in the grid; cellChanged ignores it, so ticking a row does not make
// it count as edited.
constexpr int ColMark = 3;
constexpr int ColDisp = 4;
constexpr int ColName = 5;
// The button of the phrase list. In the municipality grid the same column number holds a name
// field, so the number means a button in the single grid only.
constexpr int ColEdit = 7;

// These table names serve as the keys of the tree nodes and as values of m_master, from which
// recordOf chooses the record class.
const QString kEra = QStringLiteral("T_ERA");
const QString kKen = QStringLiteral("T_KEN");
const QString kYoutoChiiki = QStringLiteral("T_YOUTOCHIIKI");
const QString kTochiYouto = QStringLiteral("T_TOCHIYOUTO");

// The key is held by reference, so the string it names has to live as long as the table; the
// constants above do.
struct MasterNode {
    const QString& key;
    const char* text;
    const char* guide;
};

const MasterNode kMasterNodes[] = {
    {kEra, "和暦登録", "『昭和』、『平成』などの元号を登録します。"},
    {kKen, "県・市区町村登録", "都道府県名およびその市区町村を登録します。"},
    {kYoutoChiiki, "用途地域登録", ""},
    {kTochiYouto, "土地用途区分登録", "『住宅地』、『宅地見込地』等を登録します。"},
};

const char* const kPhraseGuides[kPhraseKinds] = {
    "時点修正：『近隣地域又は類似地域内の公示価格』で使用する文章を登録します。",
    "時点修正：『近隣地域又は類似地域内の基準地の標準価格』で使用する文章を登録します。",
    "時点修正：『県又は市町村別の用途別の公示価格又は基準地の標準価格』で使用する文章を登録します。",
    "時点修正：『(財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格』で使用する文章を登録します。",
    "時点修正：『全国農協会議所調査に係わる田畑の価格』で使用する文章を登録します。",
    "時点修正：『類似不動産の取引価格』で使用する文章を登録します。",
    "時点修正：『不動産鑑定業者の意見等』で使用する文章を登録します。",
    "時点修正：『認定変動率』で使用する文章を登録します。",
    "比準価格算出表：『採用理由』で使用する文章を登録します。",
    "標準地価格調書：『当該地域の用途的特徴』で使用する文章を登録します。",
    "標準地価格調書：『摘要』で使用する文章を登録します。",
    "類似地域概要説明書：『当該地域の用途的特徴』で使用する文章を登録します。",
    "類似地域概要説明書：『摘要』で使用する文章を登録します。",
    "積算価格算出表：『採用理由』で使用する文章を登録します。",
    "収益価格算出表（直接）：『備考』で使用する文章を登録します。",
    "収益価格算出表（間接）：『採用理由』で使用する文章を登録します。",
    "土地価格調整内訳表：『調整理由』で使用する文章を登録します。",
    "土地価格調整内訳表：『備考』で使用する文章を登録します。",
};

// The item data of a tree node: its key and its guide line.
constexpr int KeyRole = Qt::UserRole;
constexpr int GuideRole = Qt::UserRole + 1;

// Only the way back shows; the editing tools stay greyed buttons.
const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_COMPACT", "ID_FILE_EXIT", "ID_EDIT",
               "ID_EDIT_RENAME", "ID_EDIT_SELECT", "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA", "ID_VIEW", "ID_DATA",
               "ID_DATA_IO", "ID_TOOL", "ID_TOOL_BACKUP", "ID_TOOL_RESTOR", "ID_TOOL_OPTION", "ID_WINDOW", "ID_HELP",
               "ID_HELP_VERSION"},
    .disabled = {"ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"},
};

QLabel* titleLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

// A display code as the cell shows it; an empty cell stores 0.
qint32 dispCodeOf(const QString& text)
{
    // Text that is no number gives 0. The conversion also accepts words such as inf and nan, which
    // the next test turns into 0.
    const double value = text.trimmed().toDouble();
    if (!std::isfinite(value))
        return 0;
    // The value is limited before the cast, because converting a double outside the range of
    // qint32 is undefined. So 2.5 is stored as 3, and 3000000000 as 2147483647.
    return qint32(qBound(double(std::numeric_limits<qint32>::min()), std::round(value),
                         double(std::numeric_limits<qint32>::max())));
}

// Swaps the contents of every column of two rows; the row headers stay.
void swapRows(SpreadGrid& grid, int a, int b)
{
    // The hidden code and changed columns move along with the text, so each text stays tied to its
    // own record and an unsaved edit stays marked. The order in the database changes only when
    // renumberPhrases runs afterwards.
    SpreadModel& model = *grid.model();
    for (int col = 1; col <= grid.maxCols(); ++col) {
        const QString first = model.storedText(col, a);
        model.write(SpreadBlock(col, a), model.storedText(col, b));
        model.write(SpreadBlock(col, b), first);
    }
}

} // namespace

FrmMst::FrmMst(QWidget* parent) : ScreenForm(parent), m_ime(std::make_unique<ClsIME>())
{
    setObjectName(QStringLiteral("FrmMst"));
    setWindowTitle(QStringLiteral("ﾏｽﾀ編集"));
    setFont(Conventions::ScreenFont(10));
    // The wrappers have to exist before the panels are built, since the build functions bind them
    // to their grids.
    for (auto& spd : m_spd)
        spd = std::make_unique<ClaSpread>();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("PanRight"));
    m_title = titleLabel(QString(), QStringLiteral("LblTitle"), right);
    m_guide = new QLabel(right);
    m_guide->setObjectName(QStringLiteral("LblGuide"));
    m_right = new QStackedWidget(right);
    m_empty = new QWidget;
    m_panSingle = buildSinglePanel();
    m_panKen = buildKenPanel();
    m_right->addWidget(m_empty);
    m_right->addWidget(m_panSingle);
    m_right->addWidget(m_panKen);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(3, 3, 3, 3);
    rightLayout->addWidget(m_title);
    rightLayout->addWidget(m_guide);
    rightLayout->addWidget(m_right, 1);

    m_spt = new QSplitter(Qt::Horizontal, this);
    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->addWidget(buildTreePanel());
    m_spt->addWidget(right);
    m_spt->setStretchFactor(1, 1);
    m_spt->setSizes({260, 800});
    layout->addWidget(m_spt, 1);

    // The handlers are connected after both panels have made and laid out their grids, so the
    // setup itself reaches no handler.
    for (int g = Single; g <= Ko; ++g)
        connectGrid(Grid(g));
    // Entering a grid turns the input method off. A cell editor is a child widget inside the grid,
    // which is why descendants count as well; now is null when the application loses the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (SpreadGrid* grid : m_grid)
            if (now && (now == grid || grid->isAncestorOf(now)))
                m_ime->SetIMEMode(false);
    });
    m_ime->SetContext(this);
}

// Defined here, where the includes make the classes held by the smart pointers complete, as their
// deletion requires.
FrmMst::~FrmMst() = default;

QPushButton* FrmMst::button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog an auto-default button would answer the Enter key.
    b->setAutoDefault(false);
    return b;
}

QWidget* FrmMst::buildTreePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanTvw"));
    m_tvw = new QTreeWidget(panel);
    m_tvw->setObjectName(QStringLiteral("Tvw"));
    m_tvw->setHeaderHidden(true);
    m_tvw->setRootIsDecorated(false);
    auto* open = button(QStringLiteral("開く(&O)"), QStringLiteral("CmdOpen"), panel);
    auto* hint = new QLabel(QStringLiteral("編集したいﾏｽﾀをｸﾘｯｸした後このﾎﾞﾀﾝを押してください。"), panel);
    hint->setWordWrap(true);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(titleLabel(QStringLiteral(" ﾏｽﾀ編集ｶﾃｺﾞﾘ"), QStringLiteral("LblTvwTitle"), panel));
    layout->addWidget(open);
    layout->addWidget(hint);
    layout->addWidget(m_tvw, 1);
    connect(open, &QPushButton::clicked, this, &FrmMst::CmdOpen_Click);
    // A double click does the same as the button; a single click only selects the node, and the
    // shown table stays.
    connect(m_tvw, &QTreeWidget::itemDoubleClicked, this, [this] { CmdOpen_Click(); });
    return panel;
}

QWidget* FrmMst::buildSinglePanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanSingle"));
    m_grid[Single] = new SpreadGrid(panel);
    m_grid[Single]->setObjectName(QStringLiteral("Spd"));
    // The wrapper works on the grid given here. The columns are not set up at this point, because
    // layoutSingle does it on each load for the table then chosen.
    m_spd[Single]->StartObject(m_grid[Single]);
    auto* importButton = button(QStringLiteral("ﾃﾞｰﾀ取込(&R)"), QStringLiteral("CmdImport"), panel);
    auto* allOn = button(QStringLiteral("全てON(&A)"), QStringLiteral("CmdAllOn"), panel);
    auto* invert = button(QStringLiteral("選択切替(&I)"), QStringLiteral("CmdInvert"), panel);
    auto* remove = button(QStringLiteral("削除(&D)"), QStringLiteral("CmdDelete"), panel);
    // These two are members because layoutSingle shows them for phrases and hides them for the
    // other tables.
    m_up = button(QStringLiteral("上へ(&U)"), QStringLiteral("CmdUp"), panel);
    m_down = button(QStringLiteral("下へ(&B)"), QStringLiteral("CmdDown"), panel);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {importButton, allOn, invert, remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_grid[Single], 1);
    connect(importButton, &QPushButton::clicked, this, &FrmMst::CmdImport_Click);
    connect(allOn, &QPushButton::clicked, this, [this] { CmdAllOn_Click(Single); });
    connect(invert, &QPushButton::clicked, this, [this] { CmdInvert_Click(Single); });
    connect(remove, &QPushButton::clicked, this, [this] { CmdDelete_Click(Single); });
    connect(m_up, &QPushButton::clicked, this, &FrmMst::CmdUp_Click);
    connect(m_down, &QPushButton::clicked, this, &FrmMst::CmdDown_Click);
    return panel;
}

QWidget* FrmMst::buildKenPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanKen"));
    m_sptKen = new QSplitter(Qt::Horizontal, panel);
    m_sptKen->setObjectName(QStringLiteral("SptKen"));

    auto* oya = new QWidget;
    m_grid[Oya] = new SpreadGrid(oya);
    m_grid[Oya]->setObjectName(QStringLiteral("SpdOya"));
    auto* kenAllOn = button(QStringLiteral("県全てON"), QStringLiteral("CmdKenAllOn"), oya);
    auto* kenInvert = button(QStringLiteral("県選択切替"), QStringLiteral("CmdKenInvert"), oya);
    auto* kenDelete = button(QStringLiteral("県削除"), QStringLiteral("CmdKenDelete"), oya);
    auto* oyaButtons = new QHBoxLayout;
    for (QPushButton* b : {kenAllOn, kenInvert, kenDelete})
        oyaButtons->addWidget(b);
    oyaButtons->addStretch();
    auto* oyaLayout = new QVBoxLayout(oya);
    oyaLayout->setContentsMargins(0, 0, 0, 0);
    oyaLayout->addWidget(titleLabel(QStringLiteral("県"), QStringLiteral("LblOya"), oya));
    oyaLayout->addLayout(oyaButtons);
    oyaLayout->addWidget(m_grid[Oya], 1);

    auto* ko = new QWidget;
    m_grid[Ko] = new SpreadGrid(ko);
    m_grid[Ko]->setObjectName(QStringLiteral("SpdKo"));
    m_koCaption = titleLabel(QString(), QStringLiteral("LblKo"), ko);
    auto* shiAllOn = button(QStringLiteral("市全てON"), QStringLiteral("CmdShiAllOn"), ko);
    auto* shiInvert = button(QStringLiteral("市選択切替"), QStringLiteral("CmdShiInvert"), ko);
    auto* shiImport = button(QStringLiteral("市ﾃﾞｰﾀ取込"), QStringLiteral("CmdShiImport"), ko);
    auto* shiDelete = button(QStringLiteral("市削除"), QStringLiteral("CmdShiDelete"), ko);
    auto* koButtons = new QHBoxLayout;
    for (QPushButton* b : {shiAllOn, shiInvert, shiImport, shiDelete})
        koButtons->addWidget(b);
    koButtons->addStretch();
    auto* koLayout = new QVBoxLayout(ko);
    koLayout->setContentsMargins(0, 0, 0, 0);
    koLayout->addWidget(m_koCaption);
    koLayout->addLayout(koButtons);
    koLayout->addWidget(m_grid[Ko], 1);

    m_sptKen->addWidget(oya);
    m_sptKen->addWidget(ko);
    m_sptKen->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sptKen);

    connect(kenAllOn, &QPushButton::clicked, this, [this] { CmdAllOn_Click(Oya); });
    connect(kenInvert, &QPushButton::clicked, this, [this] { CmdInvert_Click(Oya); });
    connect(kenDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(Oya); });
    connect(shiAllOn, &QPushButton::clicked, this, [this] { CmdAllOn_Click(Ko); });
    connect(shiInvert, &QPushButton::clicked, this, [this] { CmdInvert_Click(Ko); });
    connect(shiImport, &QPushButton::clicked, this, &FrmMst::CmdShiImport_Click);
    connect(shiDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(Ko); });

    // The columns of the prefectures and the municipalities never change.
    const auto layoutGrid = [](ClaSpread& spd, SpreadGrid& grid, const RecordBase& record, int cols) {
        // Row 0 is the header and row -1 the whole column. The grid has no rows yet, so the column
        // settings made here are those that rows added later take on.
        grid.setMaxCols(cols);
        grid.setMaxRows(0);
        grid.setColHidden(ColCode, true);
        grid.setColHidden(ColChanged, true);
        spd.SetupCellTypeCheck(ColMark, -1);
        grid.setText(ColMark, 0, QStringLiteral("削除"));
        spd.ColWidth(ColMark, 4);
        grid.setCellKind(SpreadBlock(ColDisp, -1), SpreadCellKind::Integer);
        // The limits span all of qint32, the type in which dispCodeOf stores the value.
        grid.changeStyle(SpreadBlock(ColDisp, -1), [](SpreadCellStyle& s) {
            s.minimum = std::numeric_limits<qint32>::min();
            s.maximum = std::numeric_limits<qint32>::max();
        });
        grid.setText(ColDisp, 0, record.ColTitle(QStringLiteral("F_DISPCODE")));
        spd.ColWidth(ColDisp, 9);
        // The prefecture grid ends at ColName and has one name column; the municipality grid has
        // four, columns 5 to 8, each a little narrower.
        for (int col = ColName; col <= cols; ++col) {
            spd.SetupCellTypeEdit(col, -1, 0, 250, 6, 1);
            spd.ColWidth(col, cols == ColName ? 20 : 18);
        }
    };
    const ClsTKen ken;
    const ClsTShi shi;
    m_spd[Oya]->StartObject(m_grid[Oya]);
    m_spd[Ko]->StartObject(m_grid[Ko]);
    layoutGrid(*m_spd[Oya], *m_grid[Oya], ken, ColName);
    m_grid[Oya]->setText(ColName, 0, ken.ColTitle(QStringLiteral("F_NAME")));
    // Input is limited to the length of the database field, counted in bytes.
    m_spd[Oya]->CellMaxBytes(ColName, -1, ken.FieldDBLength(QStringLiteral("F_NAME")));
    layoutGrid(*m_spd[Ko], *m_grid[Ko], shi, 8);
    // The order gives the columns 5 to 8. addRow and saveRow use the same column numbers for these
    // fields, so a change here has to be made there too.
    const char* const koFields[] = {"F_NAME", "F_PRINT_NAME", "F_HYOJUN_NAME", "F_KIJUN_NAME"};
    for (int i = 0; i < 4; ++i) {
        m_grid[Ko]->setText(ColName + i, 0, shi.ColTitle(QString::fromLatin1(koFields[i])));
        m_spd[Ko]->CellMaxBytes(ColName + i, -1, shi.FieldDBLength(QString::fromLatin1(koFields[i])));
    }
    return panel;
}

void FrmMst::connectGrid(Grid grid)
{
    SpreadGrid* spd = m_grid[grid];
    connect(spd, &SpreadGrid::changed, this, [this, grid](int col, int row) { cellChanged(grid, col, row); });
    connect(spd, &SpreadGrid::leaveCell, this,
            [this, grid](int, int row, int newCol, int newRow) { cellLeft(grid, row, newCol, newRow); });
    // Only the single grid has a button column, and only while it shows phrases; the handler
    // checks that at each click, as the table may have changed since.
    if (grid == Single)
        connect(spd, &SpreadGrid::buttonClicked, this, [this](int col, int row) {
            if (col == ColEdit && isPhrase() && !m_busy)
                editPhrase(row);
        });
}

// Opening

void FrmMst::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    KeepOpener(obFrm, szPath);
    SetFolderTitle(QStringLiteral("ﾏｽﾀ編集:"));
    const QString file = AppPaths::findFile(MduMain::AddPathSep(szPath), QStringLiteral("Mst.MDB"));
    // The screen also opens without a database. Its lists then stay empty, because the loading
    // functions test m_db first.
    if (!MduDBCom::OpenDB(m_db, file, false, false, true))
        MduDBCom::CloseObj(m_db);
    m_right->setCurrentWidget(m_empty);
    buildTree();
    // With no table named, the first CmdOpen_Click has nothing to save and goes straight to
    // loading.
    m_master.clear();
    ShowScreen();
}

void FrmMst::buildTree()
{
    try {
        m_tvw->clear();
        const auto add = [this](const QString& key, const QString& text, const QString& guide) {
            auto* node = new QTreeWidgetItem(m_tvw, {text});
            node->setData(0, KeyRole, key);
            node->setData(0, GuideRole, guide);
        };
        for (const MasterNode& node : kMasterNodes)
            add(node.key, QString::fromUtf8(node.text), QString::fromUtf8(node.guide));
        // Phrases are offered only when the screen was opened on the card-storage folder. Both
        // paths are cleaned first, so a trailing separator makes no difference, and an unset
        // storage folder matches nothing.
        const QString storage = QDir::cleanPath(MduValmora::GetCardFolder());
        if (!storage.isEmpty() && MduMain::SameText(QDir::cleanPath(Folder()), storage)) {
            for (int kbn = 1; kbn <= kPhraseKinds; ++kbn) {
                // The name doubles as the key of the node; BunshoKindCode turns it back into the
                // number of the kind when the table is loaded.
                const QString name = MduValmora::BunshoKindName(kbn);
                add(name, QStringLiteral("『") + name + QStringLiteral("』文章登録"), QString::fromUtf8(kPhraseGuides[kbn - 1]));
            }
        }
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmMst::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // The stored width is applied at the first showing only, so hiding and showing the window
    // again keeps a width the user has set meanwhile.
    if (!m_activated) {
        m_activated = true;
        MduWnd::LoadPaneWidth(this, m_spt, MduWnd::SplitterPane, 0);
    }
}

void FrmMst::TBar_ToolClick(const QString& id)
{
    try {
        if (id == QLatin1String("ID_FILE_HOME"))
            close();
        else
            ShowUnhandledCommand(id);
    } catch (const std::exception& e) {
        const VbError error = MduMain::ErrorOf(e);
        MessageService::show(QStringLiteral("エラー番号：") + QString::number(error.number()) + QLatin1Char(' ')
                                 + error.description(),
                             AppPaths::programName(), MessageIcon::Critical);
    }
}

void FrmMst::CmdOpen_Click()
{
    QTreeWidgetItem* node = m_tvw->currentItem();
    if (!node)
        return;
    const QString key = node->data(0, KeyRole).toString();
    // Opening the table already shown does nothing, so its unsaved edits and the active row stay.
    if (key == m_master)
        return;
    // This has to come before m_master changes: saveAll finds the record class and the kind of
    // list through it, and would otherwise write the old rows to the new table.
    if (!m_master.isEmpty())
        saveAll();
    if (key == kKen) {
        m_right->setCurrentWidget(m_panKen);
        m_master = key;
        loadKen();
        // The first prefecture becomes the shown one. The cell is set under m_busy so that
        // cellLeft does not react to the move; loadShi then loads the municipalities once.
        m_kenRow = 1;
        m_busy = true;
        if (m_grid[Oya]->maxRows() > 0)
            m_grid[Oya]->setActiveCell(ColDisp, 1);
        m_busy = false;
        loadShi();
        m_grid[Oya]->setFocus();
    } else {
        m_right->setCurrentWidget(m_panSingle);
        m_master = key;
        loadSingle();
    }
    m_title->setText(node->text(0));
    m_guide->setText(node->data(0, GuideRole).toString());
}

// Lists

bool FrmMst::isPhrase() const
{
    // A code of 0 means that m_master names no phrase kind, as with the table names of the other
    // masters or before a table is opened.
    return MduValmora::BunshoKindCode(m_master) != 0;
}

std::unique_ptr<RecordBase> FrmMst::recordOf(Grid grid) const
{
    // The two grids of the prefecture panel have fixed classes, while the single grid depends on
    // m_master. Whatever is not one of the three tables below counts as phrases, so m_master has
    // to be set before a record is asked for.
    switch (grid) {
    case Oya: return std::make_unique<ClsTKen>();
    case Ko: return std::make_unique<ClsTShi>();
    case Single: break;
    }
    if (m_master == kEra)
        return std::make_unique<ClsTEra>();
    if (m_master == kYoutoChiiki)
        return std::make_unique<ClsTYoutoChiiki>();
    if (m_master == kTochiYouto)
        return std::make_unique<ClsTTochiYouto>();
    return std::make_unique<ClsTBunsho>();
}

// Sets up the one grid that phrases and the simple masters share. Since the previous table may
// have been of the other sort, both branches set the lock, the widths and the headers again
// instead of relying on a fresh grid.
void FrmMst::layoutSingle()
{
    SpreadGrid& grid = *m_grid[Single];
    ClaSpread& spd = *m_spd[Single];
    const bool phrase = isPhrase();
    const std::unique_ptr<RecordBase> record = recordOf(Single);
    grid.setMaxRows(0);
    grid.setMaxCols(ColEdit);
    grid.setColHidden(ColCode, true);
    grid.setColHidden(ColChanged, true);
    spd.SetupCellTypeCheck(ColMark, -1);
    grid.setText(ColMark, 0, QStringLiteral("削除"));
    spd.ColWidth(ColMark, 4);
    // Phrases are ordered by F_SEQ, the row number, and have no display code to type.
    grid.setColHidden(ColDisp, phrase);
    grid.setCellKind(SpreadBlock(ColDisp, -1), SpreadCellKind::Integer);
    grid.changeStyle(SpreadBlock(ColDisp, -1), [](SpreadCellStyle& s) {
        s.minimum = std::numeric_limits<qint32>::min();
        s.maximum = std::numeric_limits<qint32>::max();
    });
    spd.ColWidth(ColDisp, 9);
    grid.setColHidden(6, true);
    grid.setColHidden(ColEdit, !phrase);
    if (phrase) {
        spd.SetupCellTypeEdit(ColName, -1, 0, 10000, 6, 1, true);
        // A phrase is changed through the dialog of the edit button, not in the cell.
        spd.CellLock(ColName, -1, true);
        spd.ColWidth(ColName, 50);
        grid.setText(ColName, 0, QStringLiteral("文章"));
        spd.SetupCellTypeButton(ColEdit, -1, true, QStringLiteral("編集"));
        grid.setText(ColEdit, 0, QStringLiteral("編集"));
        spd.ColWidth(ColEdit, 6);
    } else {
        spd.SetupCellTypeEdit(ColName, -1, 0, 250, 6, 1);
        spd.CellMaxBytes(ColName, -1, record->FieldDBLength(QStringLiteral("F_NAME")));
        // Undoes the lock that a phrase list shown earlier has left on this column.
        spd.CellLock(ColName, -1, false);
        spd.ColWidth(ColName, 30);
        grid.setText(ColDisp, 0, record->ColTitle(QStringLiteral("F_DISPCODE")));
        grid.setText(ColName, 0, record->ColTitle(QStringLiteral("F_NAME")));
    }
    m_up->setVisible(phrase);
    m_down->setVisible(phrase);
}

void FrmMst::loadSingle()
{
    // Filling the grid must not reach cellChanged, which would mark the loaded rows as edited and
    // append further new rows.
    m_busy = true;
    layoutSingle();
    if (m_db) {
        try {
            const std::unique_ptr<RecordBase> record = recordOf(Single);
            // The callback takes no row, because the one record object is filled again for each
            // row of the table.
            const auto add = [&] { addRow(Single, *record); };
            // Phrases are limited to their kind and come in the order of F_SEQ; the other masters
            // come whole, by display code.
            if (isPhrase())
                forEachRow(*m_db, *record, {{QStringLiteral("F_DATA_KBN"), Variant(qint32(MduValmora::BunshoKindCode(m_master)))}},
                           {QStringLiteral("F_SEQ")}, add);
            else
                forEachRow(*m_db, *record, {}, {QStringLiteral("F_DISPCODE")}, add);
            // Gaps in the stored numbers are closed before the new row is appended, since that row
            // takes the highest number plus one.
            if (isPhrase())
                renumberPhrases();
            appendNewRow(Single);
        } catch (const std::exception& error) {
            MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        }
    }
    m_busy = false;
}

// Fills the prefecture grid only. The caller sets m_kenRow and calls loadShi for the
// municipalities.
void FrmMst::loadKen()
{
    m_busy = true;
    m_grid[Oya]->setMaxRows(0);
    if (m_db) {
        try {
            ClsTKen ken;
            forEachRow(*m_db, ken, {}, {QStringLiteral("F_DISPCODE")}, [&] { addRow(Oya, ken); });
            appendNewRow(Oya);
        } catch (const std::exception& error) {
            MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        }
    }
    m_busy = false;
}

void FrmMst::loadShi()
{
    const SpreadGrid& oya = *m_grid[Oya];
    // m_kenRow may lie outside the grid, for instance when the list is empty. The caption then has
    // no name, the parent code is 0 and the second grid stays empty.
    const bool inside = m_kenRow >= 1 && m_kenRow <= oya.maxRows();
    m_kenCode = inside ? codeAt(Oya, m_kenRow) : 0;
    m_koCaption->setText(QStringLiteral("県別内容（") + (inside ? oya.text(ColName, m_kenRow) : QString())
                         + QStringLiteral("）"));
    m_busy = true;
    m_grid[Ko]->setMaxRows(0);
    // A prefecture without a display code, such as the new row, gets no municipalities, as saveAll
    // would delete it together with them. Once it has a code, cellLeft calls this again.
    if (inside && !hasNoDispCode(Oya, m_kenRow) && m_db) {
        try {
            ClsTShi shi;
            forEachRow(*m_db, shi, {{QStringLiteral("F_PARENT_CODE"), Variant(m_kenCode)}}, {QStringLiteral("F_DISPCODE")},
                       [&] { addRow(Ko, shi); });
            appendNewRow(Ko);
        } catch (const std::exception& error) {
            MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        }
    }
    m_busy = false;
}

void FrmMst::addRow(Grid grid, const RecordBase& row)
{
    ClaSpread& spd = *m_spd[grid];
    // Row -3 in the calls below addresses the row just inserted, so the insertion has to come
    // first.
    spd.InsertRow();
    const auto text = [&row](const char* field) { return row.Cell(QString::fromLatin1(field)).Text(); };
    spd.CellValue(ColCode, -3, codeText(row));
    spd.CellValue(ColChanged, -3, QStringLiteral("0"));
    spd.CellValue(ColMark, -3, false);
    // A phrase row carries its text alone; the display code and the further name columns belong to
    // the other tables.
    if (grid == Single && isPhrase()) {
        spd.CellValue(ColName, -3, text("F_BUNSHO"));
        spd.RowHeight(-3, kPhraseRowHeight);
        return;
    }
    const StoredCell disp = row.Cell(QStringLiteral("F_DISPCODE"));
    // A display code that is NULL or no whole number leaves the cell empty, and hasNoDispCode
    // counts such a row as having none.
    const std::optional<qint32> dispCode = disp.IsNull() ? std::nullopt : disp.Whole().value;
    spd.CellValue(ColDisp, -3, dispCode ? QString::number(*dispCode) : QString());
    spd.CellValue(ColName, -3, text("F_NAME"));
    if (grid == Ko) {
        spd.CellValue(6, -3, text("F_PRINT_NAME"));
        spd.CellValue(7, -3, text("F_HYOJUN_NAME"));
        spd.CellValue(8, -3, text("F_KIJUN_NAME"));
    }
}

// Adds the empty row at the end in which the user types a new entry. Its record is inserted at
// once, so the row has a code from the start and later saving is a plain edit; an entry left
// unused is deleted by saveAll.
void FrmMst::appendNewRow(Grid grid)
{
    if (!m_db)
        return;
    // The former value is put back at the end, because this runs both from the loading functions,
    // where the flag is already set, and from an edit, where it is not.
    const bool busy = std::exchange(m_busy, true);
    try {
        const std::unique_ptr<RecordBase> row = recordOf(grid);
        row->Clear();
        if (grid == Single && isPhrase()) {
            // The cast holds because recordOf gives a ClsTBunsho for the single grid whenever
            // m_master names a phrase kind.
            auto* phrase = static_cast<ClsTBunsho*>(row.get());
            phrase->COLDATA(QStringLiteral("F_DATA_KBN"), Variant(qint32(MduValmora::BunshoKindCode(m_master))));
            // The kind is set on the record before the highest number is asked for. The new phrase
            // then comes after the existing ones.
            phrase->COLDATA(QStringLiteral("F_SEQ"), Variant(phrase->GetMaxSEQ(*m_db) + 1));
        } else if (grid == Ko) {
            // The new municipality belongs to the prefecture that loadShi showed last.
            row->COLDATA(QStringLiteral("F_PARENT_CODE"), Variant(m_kenCode));
        }
        insertNewRow(*m_db, *row);
        addRow(grid, *row);
        // The mark goes on last, once the insertion has worked; an exception before it leaves no
        // marked row without a record.
        m_grid[grid]->setText(0, m_grid[grid]->maxRows(), kNewEntry);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    m_busy = busy;
}

// Writes the row number of each phrase into F_SEQ: after a deletion, the stored numbers 1, 3 and 4
// become 1, 2 and 3. The grid has to be in the wanted order already.
void FrmMst::renumberPhrases()
{
    ClsTBunsho phrase;
    for (int row = 1; row <= m_grid[Single]->maxRows(); ++row) {
        phrase.COLDATA(QStringLiteral("F_CODE"), Variant(codeAt(Single, row)));
        // The record is read first so that the update changes nothing but the number. Text edited
        // in the grid and not yet saved is not written here. A row whose code finds no record is
        // passed over.
        if (phrase.ReadPrimary(*m_db)) {
            phrase.COLDATA(QStringLiteral("F_SEQ"), Variant(qint32(row)));
            phrase.UpdateRec(*m_db);
        }
    }
}

// Grid events

void FrmMst::cellChanged(Grid grid, int col, int row)
{
    // Changes made by code, deletion ticks and header cells do not count as edits.
    if (m_busy || col == ColMark || row < 1)
        return;
    m_spd[grid]->CellValue(ColChanged, row, QStringLiteral("1"));
    // The first edit turns the new row into an ordinary one, and another empty row takes its place
    // at the end.
    if (isNewEntry(grid, row)) {
        m_grid[grid]->setText(0, row, QString());
        appendNewRow(grid);
    }
}

void FrmMst::cellLeft(Grid grid, int row, int newCol, int newRow)
{
    if (m_busy)
        return;
    m_ime->SetIMEMode(m_spd[grid]->CellType(newCol, newRow) == 8);
    try {
        // Moving within a row saves nothing. Leaving the row writes it if it was edited, provided
        // that it is still in the grid.
        if (newRow != row && row >= 1 && row <= m_grid[grid]->maxRows() && changedAt(grid, row))
            saveRow(grid, row);
        if (grid != Oya)
            return;
        if (newRow != row) {
            // The municipalities are saved while m_kenCode still names the prefecture being left,
            // since an inserted municipality takes its parent from it. Only then does the row
            // change and loadShi replace both the code and the list.
            saveShiRows();
            m_kenRow = newRow;
            loadShi();
        } else if (m_grid[Ko]->maxRows() == 0) {
            loadShi();
        }
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmMst::editPhrase(int row)
{
    MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmBunshoToroku"), [&](QWidget& editor) {
        // Any result but 1 leaves the phrase as it was. The starting value 2 covers the case that
        // the call does not reach the dialog.
        int result = 2;
        QMetaObject::invokeMethod(&editor, "Disp", Q_RETURN_ARG(int, result),
                                  Q_ARG(QString, m_spd[Single]->CellValue(ColName, row).toString()));
        if (result != 1)
            return;
        m_spd[Single]->CellValue(ColName, row, editor.property("Bunsho").toString());
        // The steps cellChanged takes for a typed cell are done here for a text that comes from
        // the dialog: the row counts as edited, and a new row becomes ordinary and gets a
        // successor.
        m_spd[Single]->CellValue(ColChanged, row, QStringLiteral("1"));
        m_spd[Single]->RowHeight(row, kPhraseRowHeight);
        if (isNewEntry(Single, row)) {
            m_grid[Single]->setText(0, row, QString());
            appendNewRow(Single);
        }
    });
}

// Saving

void FrmMst::saveRow(Grid grid, int row)
{
    if (!m_db)
        return;
    const std::unique_ptr<RecordBase> record = recordOf(grid);
    const ClaSpread& spd = *m_spd[grid];
    // Both ways of saving below use this step: the insertion calls it directly, while editRow
    // receives it as a callback. Of a phrase only the text is stored, because renumberPhrases
    // looks after its position.
    const auto store = [&] {
        if (grid == Single && isPhrase()) {
            record->COLDATA(QStringLiteral("F_BUNSHO"), spd.CellValue(ColName, row));
            return;
        }
        record->COLDATA(QStringLiteral("F_DISPCODE"), Variant(dispCodeOf(spd.CellValue(ColDisp, row).toString())));
        record->COLDATA(QStringLiteral("F_NAME"), spd.CellValue(ColName, row));
        if (grid == Ko) {
            record->COLDATA(QStringLiteral("F_PRINT_NAME"), spd.CellValue(6, row));
            record->COLDATA(QStringLiteral("F_HYOJUN_NAME"), spd.CellValue(7, row));
            record->COLDATA(QStringLiteral("F_KIJUN_NAME"), spd.CellValue(8, row));
        }
    };
    const qint32 code = codeAt(grid, row);
    // A municipality row without a code has no record yet. It is inserted under the shown
    // prefecture, and the code it receives goes back into the grid so that the next save edits the
    // same record.
    if (grid == Ko && code == 0) {
        record->Clear();
        record->COLDATA(QStringLiteral("F_PARENT_CODE"), Variant(m_kenCode));
        store();
        insertNewRow(*m_db, *record);
        m_spd[grid]->CellValue(ColCode, row, codeText(*record));
    } else {
        editRow(*m_db, *record, code, store);
    }
    // Reached only when the write has worked. After an exception the row keeps its "1" and is
    // tried again at the next save.
    m_spd[grid]->CellValue(ColChanged, row, QStringLiteral("0"));
}

void FrmMst::saveActiveRow(Grid grid)
{
    const int row = m_grid[grid]->activeRow();
    // The bounds cover an empty grid and an active cell in the header.
    if (row >= 1 && row <= m_grid[grid]->maxRows() && changedAt(grid, row))
        saveRow(grid, row);
}

// Writes the edited municipalities and drops those without a display code, the unused new row
// among them, from the table as well as from the grid.
void FrmMst::saveShiRows()
{
    saveActiveRow(Ko);
    // After a deletion the next row moves up into the same number, so row advances only past rows
    // that stay: with row 2 of 3 deleted, the former row 3 is looked at as row 2.
    for (int row = 1; row <= m_grid[Ko]->maxRows();) {
        if (hasNoDispCode(Ko, row)) {
            deleteFromTable(Ko, codeAt(Ko, row));
            m_spd[Ko]->DeleteRow(row);
            continue;
        }
        if (changedAt(Ko, row))
            saveRow(Ko, row);
        ++row;
    }
}

// Saves the shown table before another one is opened, before an import and on closing. The grid is
// left without its new-entry row, so a caller that goes on showing it has to load it again or
// append one.
void FrmMst::saveAll()
{
    if (!m_db || m_master.isEmpty())
        return;
    const bool busy = std::exchange(m_busy, true);
    try {
        if (m_master == kKen) {
            // The municipalities go first. A prefecture dropped in the loop below takes its
            // municipalities with it, and saving them afterwards could insert some whose parent is
            // gone.
            saveShiRows();
            saveActiveRow(Oya);
            for (int row = 1; row <= m_grid[Oya]->maxRows();) {
                if (hasNoDispCode(Oya, row)) {
                    deleteFromTable(Oya, codeAt(Oya, row));
                    m_spd[Oya]->DeleteRow(row);
                    continue;
                }
                if (changedAt(Oya, row))
                    saveRow(Oya, row);
                ++row;
            }
        } else {
            saveActiveRow(Single);
            for (int row = 1; row <= m_grid[Single]->maxRows();) {
                // Here only the unused new row is dropped. A simple master without a display code
                // stays and is stored with 0, and phrases have no display code at all.
                if (isNewEntry(Single, row)) {
                    deleteFromTable(Single, codeAt(Single, row));
                    m_spd[Single]->DeleteRow(row);
                    continue;
                }
                if (changedAt(Single, row))
                    saveRow(Single, row);
                ++row;
            }
        }
    } catch (const std::exception& error) {
        // The first error ends the loop, so rows after it are not written; those edited keep their
        // mark.
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    m_busy = busy;
}

void FrmMst::deleteFromTable(Grid grid, qint32 code)
{
    // A prefecture goes with its municipalities.
    const std::unique_ptr<RecordBase> record = recordOf(grid);
    // The code alone identifies the record; the other fields need not be filled for a deletion.
    // The callers make sure that there is a database or that the grid has no rows.
    record->COLDATA(QStringLiteral("F_CODE"), Variant(code));
    // The callback receives the code of the deleted record. For a prefecture it deletes the
    // municipalities whose F_PARENT_CODE equals it; for the other grids it does nothing.
    deleteWithChildren(*m_db, *record, QStringLiteral("F_CODE"), [&](const Variant& parent) {
        if (grid != Oya)
            return;
        ClsTShi shi;
        shi.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        deleteWithChildren(*m_db, shi, QStringLiteral("F_PARENT_CODE"), [](const Variant&) {});
    });
}

bool FrmMst::SaveOnClose()
{
    // The answer is true whether or not saving worked, so an error does not keep the window open.
    try {
        saveAll();
    } catch (const std::exception&) {
    }
    return true;
}

void FrmMst::ReleaseOnClose()
{
    // Each step has its own handler, so one that fails does not keep the following ones from
    // running.
    const auto ignoring = [](const auto& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    ignoring([this] { m_ime->ReleaseContext(); });
    ignoring([this] {
        for (auto& spd : m_spd)
            spd->EndObject();
    });
    // The screen's own connection is closed before the same folder's master file is opened again
    // below to reload the code tables with the edits.
    ignoring([this] { MduDBCom::CloseDB(m_db, true); });
    ignoring([this] { MduWnd::SavePaneWidth(this, m_spt, MduWnd::SplitterPane, 0); });
    ignoring([this] { MduTBL::OpenMstDB(Folder()); });
    ignoring([] { MduTBL::LoadCodeTables(); });
    ignoring([] { MduTBL::LoadKen(); });
    ignoring([] { MduTBL::LoadShi(); });
    ignoring([] { MduTBL::CloseMstDB(); });
}

// Buttons

void FrmMst::CmdAllOn_Click(Grid grid)
{
    const bool busy = std::exchange(m_busy, true);
    // The unused new row is ticked as well, so deleting after this can empty the grid;
    // CmdDelete_Click then appends a fresh row.
    for (int row = 1; row <= m_grid[grid]->maxRows(); ++row)
        m_spd[grid]->CellValue(ColMark, row, true);
    m_busy = busy;
}

void FrmMst::CmdInvert_Click(Grid grid)
{
    const bool busy = std::exchange(m_busy, true);
    for (int row = 1; row <= m_grid[grid]->maxRows(); ++row)
        m_spd[grid]->CellValue(ColMark, row, !markedAt(grid, row));
    m_busy = busy;
}

void FrmMst::CmdDelete_Click(Grid grid)
{
    int count = 0;
    // A ticked row counts as 1 and any other as 0, so count is the number named in the question.
    for (int row = 1; row <= m_grid[grid]->maxRows(); ++row)
        count += markedAt(grid, row);
    if (count == 0) {
        MessageService::show(QStringLiteral("削除する行に印を入れてください。"), AppPaths::programName(),
                             MessageIcon::Warning);
        return;
    }
    if (MessageService::show(QStringLiteral("印を入れた") + QString::number(count)
                                 + QStringLiteral("件のﾃﾞｰﾀを削除してもよろしいですか？"),
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    if (!m_db)
        return;
    const bool busy = std::exchange(m_busy, true);
    // Remembered before rows disappear, so that reselectKen can show the neighbour if the shown
    // prefecture is among those deleted.
    const int kenRow = m_kenRow;
    try {
        // As in saving, row stays where it is after a deletion, because the next row has moved up
        // into its place.
        for (int row = 1; row <= m_grid[grid]->maxRows();) {
            if (markedAt(grid, row)) {
                deleteFromTable(grid, codeAt(grid, row));
                m_spd[grid]->DeleteRow(row);
                continue;
            }
            ++row;
        }
        // An emptied grid gets a row to type in. For the prefectures this also gives reselectKen a
        // row to select.
        if (m_grid[grid]->maxRows() == 0) {
            appendNewRow(grid);
            if (grid == Single)
                m_grid[Single]->setActiveCell(ColName, 1);
        }
        if (grid == Oya)
            reselectKen(kenRow);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    m_busy = busy;
}

// Brings m_kenRow back in line with the grid after rows were removed. The prefecture is looked up
// by its code, as its row number may have changed.
void FrmMst::reselectKen(int formerRow)
{
    const bool busy = std::exchange(m_busy, true);
    SpreadGrid& oya = *m_grid[Oya];
    const int kept = rowOfCode(Oya, m_kenCode);
    // The prefecture is still there, perhaps further up. Its municipalities remain on show, so
    // they are not loaded again, and m_busy keeps cellLeft from doing so.
    if (kept > 0) {
        m_kenRow = kept;
        oya.setActiveCell(oya.activeCol(), kept);
    } else {
        // The shown prefecture is gone: the one that moved into its place is shown.
        m_kenRow = qBound(1, formerRow, oya.maxRows());
        // The former row is limited to the grid: with row 5 deleted and 4 rows left, row 4 is
        // shown.
        oya.setActiveCell(oya.activeCol(), m_kenRow);
        loadShi();
    }
    // loadShi leaves the flag false, so the caller's value has to be put back after it.
    m_busy = busy;
}

void FrmMst::CmdUp_Click()
{
    SpreadGrid& grid = *m_grid[Single];
    const int row = grid.activeRow();
    // The first row has nowhere to go, and the new row has to stay last.
    if (!isPhrase() || grid.maxRows() == 0 || row <= 1 || isNewEntry(Single, row))
        return;
    const bool busy = std::exchange(m_busy, true);
    swapRows(grid, row, row - 1);
    grid.setActiveCell(grid.activeCol(), row - 1);
    // The new order is stored at once and does not wait for saveAll. Without a database only the
    // grid changes.
    if (m_db)
        renumberPhrases();
    m_busy = busy;
}

void FrmMst::CmdDown_Click()
{
    SpreadGrid& grid = *m_grid[Single];
    const int row = grid.activeRow();
    // The last row is the new entry, so the one before it must not move below it: of 5 rows, row 3
    // can go down and row 4 cannot.
    if (!isPhrase() || grid.maxRows() == 0 || row >= grid.maxRows() - 1)
        return;
    const bool busy = std::exchange(m_busy, true);
    swapRows(grid, row, row + 1);
    grid.setActiveCell(grid.activeCol(), row + 1);
    if (m_db)
        renumberPhrases();
    m_busy = busy;
}

void FrmMst::runImportWizard(const QString& kenName)
{
    // The wizard gets the folder, the table and the name of a prefecture, which is empty for
    // tables other than the prefectures.
    MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmWizMst"), [&](QWidget& wizard) {
        QMetaObject::invokeMethod(&wizard, "Disp", Q_ARG(QString, Folder()), Q_ARG(QString, m_master), Q_ARG(QString, kenName));
    });
}

void FrmMst::CmdImport_Click()
{
    if (m_master.isEmpty() || m_master == kKen)
        return;
    // loadSingle empties the grid after the import, so edits have to be in the table by then.
    saveAll();
    runImportWizard(QString());
    loadSingle();
}

void FrmMst::CmdShiImport_Click()
{
    if (m_master != kKen)
        return;
    saveAll();
    // Tested after saveAll, which may have removed rows and left m_kenRow beyond the end.
    const bool inside = m_kenRow >= 1 && m_kenRow <= m_grid[Oya]->maxRows();
    runImportWizard(inside ? m_grid[Oya]->text(ColName, m_kenRow) : QString());
    // Saving dropped the prefectures without a display code, the new-entry row among them.
    bool hasNewEntry = false;
    for (int row = 1; row <= m_grid[Oya]->maxRows(); ++row)
        hasNewEntry = hasNewEntry || isNewEntry(Oya, row);
    if (!hasNewEntry)
        appendNewRow(Oya);
    // reselectKen loads the municipalities only when the shown prefecture is gone. The call after
    // it makes sure that imported ones appear in the other case too, and restores the new
    // municipality row that saving removed.
    reselectKen(m_kenRow);
    loadShi();
}

// Cells

qint32 FrmMst::codeAt(Grid grid, int row) const
{
    // A row outside the grid gives 0, and so does a code cell that holds no number.
    if (row < 1 || row > m_grid[grid]->maxRows())
        return 0;
    return m_grid[grid]->text(ColCode, row).toInt();
}

bool FrmMst::changedAt(Grid grid, int row) const
{
    return m_grid[grid]->text(ColChanged, row) == QLatin1String("1");
}

bool FrmMst::markedAt(Grid grid, int row) const
{
    return m_grid[grid]->isChecked(ColMark, row);
}

bool FrmMst::isNewEntry(Grid grid, int row) const
{
    return m_grid[grid]->text(0, row) == kNewEntry;
}

bool FrmMst::hasNoDispCode(Grid grid, int row) const
{
    // Text that rounds to 0, such as 0.4, counts as no display code. Phrase rows leave this column
    // empty and would all count as having none, so saveAll does not ask this for the single grid.
    const QString text = m_grid[grid]->text(ColDisp, row).trimmed();
    return text.isEmpty() || dispCodeOf(text) == 0;
}

int FrmMst::rowOfCode(Grid grid, qint32 code) const
{
    for (int row = 1; row <= m_grid[grid]->maxRows(); ++row)
        if (codeAt(grid, row) == code)
            return row;
    // Rows start at 1, so 0 can stand for not found.
    return 0;
}
