/*
 * Shows and edits the calculation settings of comparison tables, one group at a time, a group
 * being a use, a region kind and a factor kind. Disp opens the folder's database and prepares the
 * filters; the search button lists the matching groups, and opening one loads it through m_settei
 * into the combos and the grid. Edits go into m_settei at once and reach the database when
 * SaveData runs: on the save command, before another group is opened, and on closing. m_openKey
 * tells whether a group is open, and m_loading keeps the combo handlers from taking programmatic
 * changes for user input. Closing drops m_settei, which is why the handlers test it.
 */
#include "hijun/forms/FrmHijunSettei.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsHijunSettei.h"
#include "hijun/HijunTableList.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "screens/ClaSpread.h"
#include "screens/ClsIME.h"
#include "screens/CommandBar.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraListView.h"
#include "screens/MduWnd.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kMargin = 3; // 45 twips

// Colours of the condition grid.
constexpr std::int32_t kNameBack = 216 | (235 << 8) | (254 << 16);
// In OLE colour notation the high bit marks a Windows system colour index, here 17 for grey text,
// and not an RGB value. The literal is unsigned and cast because it exceeds the positive range of
// a 32-bit int.
constexpr std::int32_t kGrayText = std::int32_t(0x80000011u);
constexpr std::int32_t kWhite = 0xFFFFFF;

// Columns count from 1. The order matters: openGroup loops from ColName to ColCalcType when it
// sets widths, and onCellChanged accepts the range from ColWaSeki to ColKijun.
enum GridCol { ColName = 1, ColWaSeki = 2, ColCalcType = 3, ColKijun = 4 };

const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_EXIT", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT",
               "ID_EDIT_RENAME", "ID_DATA", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW"},
    .disabled = {"ID_FILE_COMPACT"},
    .captions = {{"ID_EDIT_CUT", "比準表削除(&D)..."}, {"ID_HELP", "ﾍﾙﾌﾟ"}, {"ID_TOOL", ""}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE"},
};

// A group key: use + "\" + region kind + "\" + factor kind. The use may hold "\" itself, so the
// two numbers are taken from the right.
struct GroupKey {
    QString youto;
    qint32 chiiki = 0;
    qint32 youin = 0;
};

// Takes a key apart from the right. For "A\B\2\1" the separators used are at 5 and 3, which gives
// use "A\B", region kind 2 and factor kind 1. A key that does not fit throws TypeMismatch.
GroupKey splitKey(const QString& key)
{
    const qsizetype second = key.lastIndexOf(QLatin1Char('\\'));
    // The guard is needed because QString reads a negative start position as counted from the end.
    // With the one separator at 0, a search from -1 would find that same separator again.
    const qsizetype first = second > 0 ? key.lastIndexOf(QLatin1Char('\\'), second - 1) : -1;
    bool chiikiOk = false, youinOk = false;
    GroupKey out;
    if (first >= 0) {
        out.youto = key.left(first);
        out.chiiki = key.mid(first + 1, second - first - 1).toInt(&chiikiOk);
        out.youin = key.mid(second + 1).toInt(&youinOk);
    }
    // Both flags start as false, so a key with too few separators fails here just like one whose
    // numbers do not parse.
    if (!chiikiOk || !youinOk)
        throw VbError(VbError::TypeMismatch);
    return out;
}

// The counterpart of splitKey; the order of the parts and the separator must be changed in both
// together.
QString joinKey(const QString& youto, qint32 chiiki, qint32 youin)
{
    return youto + QLatin1Char('\\') + QString::number(chiiki) + QLatin1Char('\\') + QString::number(youin);
}

QLabel* note(const QString& text)
{
    // Created without a parent: the label gets its owner when the caller adds it to a layout.
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QLabel* title(const QString& text, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

} // namespace

// The controls are created in the initializer list because the two pane builders, called below,
// arrange and connect them. They have no parent yet; the layouts and the splitter take them over.
FrmHijunSettei::FrmHijunSettei(QWidget* parent)
    : ScreenForm(parent), m_ime(std::make_unique<ClsIME>()), m_spd(std::make_unique<ClaSpread>()),
      m_settei(std::make_unique<ClsHijunSettei>()), m_spt(new QSplitter(Qt::Horizontal)),
      m_optAll(new QRadioButton(QStringLiteral("全て"))), m_optKobetsu(new QRadioButton(QStringLiteral("個別的要因"))),
      m_optChiiki(new QRadioButton(QStringLiteral("地域要因"))), m_cboChiiki(new QComboBox),
      m_cmdSearch(new QPushButton(QStringLiteral("表示開始(&G)"))), m_cmdOpen(new QPushButton(QStringLiteral("開く(&O)"))),
      m_lvw(new QTreeWidget), m_panGuide(new QLabel), m_lblNoGroup(new QLabel), m_rightBody(new QWidget),
      m_cboKeta(new QComboBox), m_cboWaSekiKbn(new QComboBox), m_cboCalcType(new QComboBox),
      m_cboCalcKijun(new QComboBox), m_lblKijunMsg(new QLabel), m_grid(new SpreadGrid)
{
    setObjectName(QStringLiteral("FrmHijunSettei"));
    setWindowTitle(QStringLiteral("比準計算設定"));
    setFont(Conventions::ScreenFont(9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });

    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->addWidget(buildLeftPane());
    m_spt->addWidget(buildRightPane());
    // Extra width goes to the right pane when the window grows; the left one keeps its size.
    m_spt->setStretchFactor(1, 1);
    m_spt->setSizes({300, 800});
    layout->addWidget(m_spt, 1);

    m_ime->SetContext(this);
    m_spd->StartObject(m_grid);
    // The grid takes Latin input: its cells are lists.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // While a cell is edited the focus may sit in a child widget of the grid, so descendants
        // count as the grid too. The connection is bound to this screen and ends with it.
        if (now && (now == m_grid || m_grid->isAncestorOf(now)))
            m_ime->SetIMEMode(false);
    });
}

FrmHijunSettei::~FrmHijunSettei()
{
    // Only a screen that never closed (its Disp failed) still holds its database here.
    MduDBCom::CloseDB(m_db, false);
}

QWidget* FrmHijunSettei::buildLeftPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("PanLeft"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto* filter = new QGroupBox(QStringLiteral("絞込み"));
    filter->setObjectName(QStringLiteral("FraFilter"));
    auto* kbn = new QGroupBox(QStringLiteral("区分選択"));
    kbn->setObjectName(QStringLiteral("FraKbn"));
    auto* kbnLayout = new QHBoxLayout(kbn);
    // The order fixes the object names: OptKbn0 is all, OptKbn1 the individual factors and OptKbn2
    // the regional ones.
    const QList<QRadioButton*> options{m_optAll, m_optKobetsu, m_optChiiki};
    for (int i = 0; i < options.size(); ++i) {
        options[i]->setObjectName(QStringLiteral("OptKbn%1").arg(i));
        kbnLayout->addWidget(options[i]);
    }
    kbnLayout->addStretch();
    auto* region = new QHBoxLayout;
    region->addWidget(new QLabel(QStringLiteral("地域名")));
    m_cboChiiki->setObjectName(QStringLiteral("CboChiiki"));
    region->addWidget(m_cboChiiki, 1);
    m_cmdSearch->setObjectName(QStringLiteral("CsCmdSearch"));
    auto* filterLayout = new QVBoxLayout(filter);
    filterLayout->addWidget(kbn);
    filterLayout->addLayout(region);
    filterLayout->addWidget(m_cmdSearch, 0, Qt::AlignRight);
    layout->addWidget(filter);

    layout->addWidget(title(QStringLiteral(" 用途編集"), QStringLiteral("LblYoutoTitle")));
    auto* open = new QHBoxLayout;
    m_cmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    // Enabled by the first click on a row. A new search does not disable it again, so
    // CsCmdOpen_Click copes with an empty selection itself.
    m_cmdOpen->setEnabled(false);
    open->addWidget(m_cmdOpen);
    open->addWidget(note(QStringLiteral("編集したい用途をｸﾘｯｸした後押してください")), 1);
    layout->addLayout(open);

    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setColumnCount(3);
    m_lvw->setHeaderLabels({QStringLiteral("用途名"), QStringLiteral("地域名"), QStringLiteral("要因区分名")});
    m_lvw->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    m_lvw->setRootIsDecorated(false);
    // Several rows can be marked, but one group is opened at a time; CsCmdOpen_Click decides
    // which.
    m_lvw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvw->header()->setSectionsClickable(true);
    layout->addWidget(m_lvw, 1);

    connect(m_cmdSearch, &QPushButton::clicked, this, &FrmHijunSettei::CsCmdSearch_Click);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmHijunSettei::CsCmdOpen_Click);
    connect(m_lvw->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { MduValmora::SortListView(m_lvw, column); });
    connect(m_lvw, &QTreeWidget::itemClicked, this, [this] { m_cmdOpen->setEnabled(true); });
    connect(m_lvw, &QTreeWidget::itemDoubleClicked, this, &FrmHijunSettei::CsCmdOpen_Click);
    return pane;
}

QWidget* FrmHijunSettei::buildRightPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("PanRight"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto* head = new QHBoxLayout;
    head->addWidget(title(QStringLiteral("比準表設定"), QStringLiteral("LblSetteiTitle")));
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    m_panGuide->setFrameShape(QFrame::Panel);
    m_panGuide->setFrameShadow(QFrame::Sunken);
    head->addWidget(m_panGuide, 1);
    layout->addLayout(head);

    const QString w = QStringLiteral("比準表");
    m_lblNoGroup->setObjectName(QStringLiteral("LblNoGroup"));
    m_lblNoGroup->setText(QStringLiteral("左の") + w + QStringLiteral("の一覧より編集したい") + w
                          + QStringLiteral("を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf
                          + QStringLiteral("他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf + w
                          + QStringLiteral("の選択は『絞込み』を使うとより一層見つけやすくなります。") + Conventions::CrLf);
    m_lblNoGroup->setAlignment(Qt::AlignCenter);
    // This hint and m_rightBody take turns in the same space. openGroup shows the body and hides
    // the hint, showNoGroup does the reverse.
    layout->addWidget(m_lblNoGroup, 1);

    m_rightBody->setObjectName(QStringLiteral("PanRightBody"));
    auto* body = new QVBoxLayout(m_rightBody);
    body->setContentsMargins(0, 0, 0, 0);

    auto* keta = new QGroupBox(ClsHijunSettei::SettingName(QStringLiteral("F_KETA")));
    keta->setObjectName(QStringLiteral("FraKeta"));
    auto* ketaLayout = new QHBoxLayout(keta);
    m_cboKeta->setObjectName(QStringLiteral("CboKeta"));
    ketaLayout->addWidget(m_cboKeta);
    ketaLayout->addWidget(note(QStringLiteral("※比準計算した際の格差設定です")), 1);
    body->addWidget(keta);

    auto* calc = new QGroupBox(QStringLiteral("格差計算設定"));
    calc->setObjectName(QStringLiteral("FraCalc"));
    auto* calcLayout = new QGridLayout(calc);
    m_cboWaSekiKbn->setObjectName(QStringLiteral("CboWaSekiKbn"));
    m_cboCalcType->setObjectName(QStringLiteral("CboCalcType"));
    m_cboCalcKijun->setObjectName(QStringLiteral("CboCalcKijun"));
    m_lblKijunMsg->setObjectName(QStringLiteral("LblKijunMsg"));
    calcLayout->addWidget(m_cboWaSekiKbn, 0, 0);
    calcLayout->addWidget(note(QStringLiteral("※合計格差を求める際に条件格差を足して求めるか掛けて求めるかの設定です")), 0, 1);
    calcLayout->addWidget(m_cboCalcType, 1, 0);
    calcLayout->addWidget(note(QStringLiteral("※合計格差を乗算で求めた結果の端数計算処理方法の設定です")), 1, 1);
    calcLayout->addWidget(m_cboCalcKijun, 2, 0);
    calcLayout->addWidget(note(QStringLiteral("※最終的に求めた合計格差の計算方法設定です。『積』のみ。")), 2, 1);
    calcLayout->addWidget(m_lblKijunMsg, 3, 0, 1, 2);
    calcLayout->setColumnStretch(1, 1);
    body->addWidget(calc);

    m_grid->setObjectName(QStringLiteral("Spd"));
    body->addWidget(m_grid, 1);
    layout->addWidget(m_rightBody, 1);

    // m_loading filters out the index changes that fillCombos and openGroup cause themselves;
    // without it, loading would write back into m_settei. The pointer is tested because
    // ReleaseOnClose resets it.
    connect(m_cboKeta, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && m_settei && m_cboKeta->currentIndex() >= 0) // no entry chosen: the setting stays
            m_settei->TotalKeta(m_cboKeta->currentData().toInt());
    });
    connect(m_cboCalcType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && m_settei && m_cboCalcType->currentIndex() >= 0) // no entry chosen: the setting stays
            m_settei->TotalCalcType(m_cboCalcType->currentData().toInt());
    });
    connect(m_cboWaSekiKbn, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading && m_settei && m_cboWaSekiKbn->currentIndex() >= 0)
            m_settei->TotalWaSekiKbn(m_cboWaSekiKbn->currentData().toInt());
    });
    // openGroup also calls this handler directly, so that the explanation fits the loaded value.
    connect(m_cboCalcKijun, &QComboBox::currentIndexChanged, this, &FrmHijunSettei::onKijunChosen);
    connect(m_grid, &SpreadGrid::changed, this, &FrmHijunSettei::onCellChanged);
    return pane;
}

// Prepares the screen for one folder and shows it last, once the database is open and the filters
// are filled. The list of groups stays empty until a search is started.
void FrmHijunSettei::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    KeepOpener(obFrm, szPath);
    SetFolderTitle(QStringLiteral("比準計算設定:"));
    m_rightBody->hide();
    if (!MduDBCom::OpenDB(m_db, AppPaths::findFile(szPath, QStringLiteral("Hijun.MDB")), false, false, true)) {
        // The open showed why; nothing to edit, so the opener comes back.
        MduDBCom::CloseObj(m_db);
        // The opener is shown before this screen is unloaded, and the return keeps the code below
        // from using a database that did not open.
        MainFrame::ShowForm(obFrm);
        MduMain::UnloadFormInstance(this);
        return;
    }
    MainFrame::SBarClear();
    m_optKobetsu->setChecked(true);
    showNoGroup();
    // m_settei works on the same database object as the screen, so it must receive it before a
    // group can be opened.
    m_settei->DBObj(m_db);
    fillCombos();
    fillRegionFilter();
    ShowScreen();
}

// Fills the four setting lists. Each entry carries its code as data, and the code is not the
// position: "切り上げ" stands at index 2 but has code 6. Reading and selecting therefore go through
// the data.
void FrmHijunSettei::fillCombos()
{
    const auto fill = [](QComboBox* box, std::initializer_list<std::pair<const char*, int>> entries) {
        box->clear();
        for (const auto& [text, value] : entries)
            box->addItem(QString::fromUtf8(text), value);
        // Qt selects the first entry added to an empty list. Setting -1 leaves the choice open
        // until openGroup selects the loaded value.
        box->setCurrentIndex(-1);
    };
    m_loading = true;
    fill(m_cboKeta, {{"小数点なし", 1}, {"小数点１桁", 2}, {"小数点２桁", 3}});
    fill(m_cboWaSekiKbn, {{"和", 1}, {"積", 2}});
    fill(m_cboCalcType, {{"四捨五入", 1}, {"切り捨て", 2}, {"切り上げ", 6}, {"丸め計算", 7}});
    fill(m_cboCalcKijun, {{"格差(+,-)に対しての丸め計算を実行", 0}, {"格差(100基準)に対しての丸め計算を実行", 1}});
    m_loading = false;
}

void FrmHijunSettei::fillRegionFilter()
{
    m_cboChiiki->clear();
    // The entry for all regions must stay at index 0, since CsCmdSearch_Click applies a region
    // filter from index 1 on.
    m_cboChiiki->addItem(QStringLiteral("(全ての地域)"), 0);
    for (const QList<StoredCell>& row : HijunTableList::Distinct(*m_db, {QStringLiteral("F_CHIIKI_KBN")})) {
        const std::optional<qint32> read = row[0].Key().value;
        if (!read)
            continue; // a kind no filter can choose
        const qint32 kind = *read;
        m_cboChiiki->addItem(MduValmora::RegionKindName(kind), kind);
    }
    m_cboChiiki->setCurrentIndex(0);
}

void FrmHijunSettei::showNoGroup()
{
    // With an empty key SaveData does nothing, so settings left in m_settei after a failed load
    // are not written.
    m_openKey.clear();
    m_panGuide->clear();
    m_rightBody->hide();
    m_lblNoGroup->show();
}

void FrmHijunSettei::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. The pane width is loaded once, on the first show the program itself causes, and a
    // divider moved by the user later is kept.
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        MduWnd::LoadPaneWidth(this, m_spt, MduWnd::SplitterPane, 0);
    }
}

// Save and exit are handled here; menu headings are ignored, and the rest goes to
// HandleProtocolCommand, with a notice for what it does not take. Exceptions are caught because
// they must not travel through Qt's event handling.
void FrmHijunSettei::TBar_ToolClick(const QString& id)
{
    try {
        if (id == QLatin1String("ID_FILE_EXIT"))
            close(); // here only the screen closes
        else if (id == QLatin1String("ID_FILE_SAVE"))
            SaveData();
        else if (CommandBar::IsMenuHeading(kBar, id))
            return;
        else if (!HandleProtocolCommand(id))
            ShowUnhandledCommand(id);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// Reads the distinct groups that pass the filter, sorts them and lists one row per group. An error
// is shown and leaves the list with the rows added so far.
void FrmHijunSettei::CsCmdSearch_Click()
{
    struct Group {
        qint32 chiiki;
        qint32 youin;
        QString youto;
        int usage;
    };
    // The screen is locked while the list is rebuilt. The matching call stands after the catch
    // block, so it is reached after an error as well.
    setEnabled(false);
    try {
        const MainFrame::StatusMessage status(QStringLiteral("一覧を読み込んでいます。"));
        const BusyCursor busy;
        m_lvw->clear();
        HijunTableList::Filter filter;
        if (m_optKobetsu->isChecked())
            filter.kbn = 1;
        else if (m_optChiiki->isChecked())
            filter.kbn = 2;
        // Index 0 means all regions, so the filter's region kind is left unset.
        if (m_cboChiiki->currentIndex() > 0)
            filter.chiikiKbn = m_cboChiiki->currentData().toInt();
        const QStringList columns{QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_KBN"), QStringLiteral("F_YOUTO_NAME")};
        QList<Group> groups;
        for (const QList<StoredCell>& row : HijunTableList::Distinct(*m_db, columns, filter)) {
            // A number that cannot be read becomes -1, which sorts ahead of codes from 0 up. The
            // usage code is worked out in the next step because it needs the region kind and the
            // use name.
            Group g{row[0].Key().value.value_or(-1), row[1].Key().value.value_or(-1), row[2].Text(), 0};
            g.usage = MduValmora::UsageCode(g.chiiki, g.youto);
            groups << g;
        }
        // Orders by region kind, then factor kind, then usage code: (2,1,5), (1,2,9), (1,1,30)
        // becomes (1,1,30), (1,2,9), (2,1,5). Groups equal in all three keep the order in which
        // they were read.
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
            return std::tie(a.chiiki, a.youin, a.usage) < std::tie(b.chiiki, b.youin, b.usage);
        });
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const Group& g : groups) {
            auto* row = new QTreeWidgetItem(
                m_lvw, {g.youto, MduValmora::RegionKindName(g.chiiki), MduValmora::YouinKindName(g.youin)});
            row->setIcon(0, icon);
            // The row carries the group key behind a leading "K", which CsCmdOpen_Click cuts off
            // again. The visible columns hold names, from which the codes could not be read back.
            row->setData(0, Qt::UserRole, QStringLiteral("K") + joinKey(g.youto, g.chiiki, g.youin));
        }
        MduValmora::ResortListView(m_lvw);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    setEnabled(true);
}

void FrmHijunSettei::CsCmdOpen_Click()
{
    QTreeWidgetItem* chosen = nullptr;
    // The loop runs to the end without a break, so with several rows marked the lowest one is
    // opened.
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        if (m_lvw->topLevelItem(i)->isSelected())
            chosen = m_lvw->topLevelItem(i);
    }
    if (!chosen)
        return;
    const QString key = chosen->data(0, Qt::UserRole).toString().mid(1);
    const BusyCursor busy;
    // The open group has to be saved first, because openGroup loads the new one into the same
    // m_settei. When the save fails, the old group stays open with its edits.
    if (SaveData())
        openGroup(key);
}

// Drops the old rows and formats the columns while the grid is empty; openGroup adds the rows
// afterwards. The choices offered in the three list columns come from m_settei, as do the cell
// values loaded later.
void FrmHijunSettei::setupGrid()
{
    m_grid->setMaxRows(0);
    m_grid->setMaxCols(4);
    const QStringList heads{QStringLiteral("条件名"), ClsHijunSettei::SettingName(QStringLiteral("F_WASEKI_KBN")),
                            ClsHijunSettei::SettingName(QStringLiteral("F_HASU")),
                            ClsHijunSettei::SettingName(QStringLiteral("F_CALC_KIJUN")) + QStringLiteral("(格差計算の基準を選択)")};
    for (int c = 1; c <= heads.size(); ++c)
        m_spd->CellValue(c, 0, Variant(heads[c - 1]));
    m_spd->SetupCellTypeEdit(ColName, -1, 0, 250, 6, 1);
    // The name must not be edited: onCellChanged uses it to find the condition whose setting
    // changed.
    m_spd->CellLock(ColName, -1, true);
    m_spd->CellBackColor(ColName, -1, kNameBack);
    m_spd->SetupCellTypeComboBox(ColWaSeki, -1, false);
    m_spd->CellCboData(ColWaSeki, -1, m_settei->WaSekiKbnSpdData());
    m_spd->SetupCellTypeComboBox(ColCalcType, -1, false);
    m_spd->CellCboData(ColCalcType, -1, m_settei->CalcTypeSpdData());
    m_spd->SetupCellTypeComboBox(ColKijun, -1, false);
    m_spd->CellCboData(ColKijun, -1, m_settei->CalcKijunSpdData());
}

// Loads one group into m_settei, the grid and the combos. On success the key becomes m_openKey; on
// failure a warning is shown and false returned. Redrawing and m_loading are restored on both ways
// out.
bool FrmHijunSettei::openGroup(const QString& key)
{
    m_grid->setRedraw(false);
    bool touched = false; // the grid and the settings no longer show the open group
    try {
        const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
        // Parsed before touched is set, so a malformed key leaves the group shown until now open
        // and intact.
        const GroupKey group = splitKey(key);
        touched = true;
        m_loading = true;
        setupGrid();
        // The three parts of the key must be set before SetData, and the condition count is read
        // after it.
        m_settei->YouinKbn(group.youin);
        m_settei->ChiikiKbn(group.chiiki);
        m_settei->YoutoName(group.youto);
        m_settei->SetData();
        const qint32 count = m_settei->JyokenCnt();
        m_grid->setMaxRows(count);
        // Conditions are numbered from 1 and row 0 holds the headings, so condition n lands in
        // grid row n.
        for (qint32 n = 1; n <= count; ++n) {
            m_spd->CellValue(ColName, n, Variant(m_settei->JyokenNameFromIndex(n)));
            m_spd->CellValue(ColWaSeki, n, Variant(m_settei->WaSekiKbnNameFromIndex(n)));
            m_spd->CellValue(ColCalcType, n, Variant(m_settei->CalcTypeNameFromIndex(n)));
            m_spd->CellValue(ColKijun, n, Variant(m_settei->CalcKijunNameFromIndex(n)));
            m_spd->RowHeight(n, 16);
        }
        for (int c = ColName; c <= ColCalcType; ++c) {
            m_spd->SetupCellMaxWidth(c, 0, -1);
            m_spd->SetupCellMaxWidth(c, -1, -1);
        }
        m_spd->SetupCellMaxWidth(ColKijun, 0, 40);
        // The stored code is looked up among the entries' data, not used as a position.
        MduMain::CboSelectItemData(m_cboKeta, QString::number(m_settei->TotalKeta()));
        MduMain::CboSelectItemData(m_cboWaSekiKbn, QString::number(m_settei->TotalWaSekiKbn()));
        MduMain::CboSelectItemData(m_cboCalcType, QString::number(m_settei->TotalCalcType()));
        MduMain::CboSelectItemData(m_cboCalcKijun, QString::number(m_settei->TotalCalcKijun()));
        // Called directly because Qt sends no signal when the index stays the same, as with two
        // groups that share this setting. m_loading is still set, so the explanation is updated
        // and m_settei is not.
        onKijunChosen();
        // Must run after the rows are filled, since it reads the text of the ColWaSeki cells.
        lockKijunCells();
        m_loading = false;

        m_grid->setRedraw(true);
        m_panGuide->setText(MduValmora::YouinKindName(group.youin) + QStringLiteral("－")
                            + MduValmora::RegionKindName(group.chiiki) + QStringLiteral("－") + group.youto);
        // Set once everything has loaded, because a key in m_openKey allows SaveData to write what
        // m_settei holds.
        m_openKey = key;
        m_lblNoGroup->hide();
        m_rightBody->show();
        return true;
    } catch (const std::exception&) {
        // Without this reset, the combo handlers would go on ignoring the user's choices after a
        // failed load.
        m_loading = false;
        m_grid->setRedraw(true);
        // The group saved before this one stays in the database; what is half loaded is not kept.
        if (touched)
            showNoGroup();
        MessageService::show(QStringLiteral("読み込もうとしたﾃﾞｰﾀは") + Conventions::CrLf
                                 + QStringLiteral("移動または削除されているため存在しません。"),
                             AppPaths::programName(), MessageIcon::Warning);
        return false;
    }
}

// Locks and greys the calculation basis in rows that add ("和") and frees it in the others. It goes
// through the whole grid, so it can be called after a load as well as after a single change.
void FrmHijunSettei::lockKijunCells()
{
    for (int r = 1; r <= m_grid->maxRows(); ++r) {
        // The decision rests on the displayed text, so it depends on m_settei naming this choice
        // exactly "和".
        const bool sum = m_spd->CellValue(ColWaSeki, r).toString() == QStringLiteral("和");
        m_spd->CellLock(ColKijun, r, sum);
        m_spd->CellBackColor(ColKijun, r, sum ? kGrayText : kWhite);
    }
}

// Passes a changed cell on to m_settei, addressed by the condition name in the same row. The
// change is held there until SaveData writes it; columns outside the three settings are ignored.
void FrmHijunSettei::onCellChanged(int col, int row)
{
    if (!m_settei || col < ColWaSeki || col > ColKijun)
        return;
    try {
        const QString name = m_spd->CellValue(ColName, row).toString();
        const QString text = m_spd->CellValue(col, row).toString();
        if (col == ColWaSeki) {
            m_settei->WaSekiKbnName(name, text);
            // Switching between sum and product changes whether the basis in this row may be
            // edited, so the locks are renewed at once.
            lockKijunCells();
        } else if (col == ColCalcType) {
            m_settei->CalcTypeName(name, text);
        } else {
            m_settei->CalcKijunName(name, text);
        }
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

void FrmHijunSettei::onKijunChosen()
{
    const int index = m_cboCalcKijun->currentIndex();
    const int value = index < 0 ? 0 : m_cboCalcKijun->currentData().toInt();
    // While openGroup loads, this is skipped and the method just renews the explanation below the
    // list.
    if (!m_loading && m_settei)
        m_settei->TotalCalcKijun(value);
    if (index < 0)
        m_lblKijunMsg->clear();
    else if (value == 0)
        m_lblKijunMsg->setText(QStringLiteral("例：93.1125＝-6.8875→小数点第3位切り捨て→-68.77＝93.12"));
    else
        m_lblKijunMsg->setText(QStringLiteral("例：93.1125→小数点第3位切り捨て→93.11"));
}

// Returns true when no group is open, so closing or opening a first group is not held up. False
// means the write failed and its error was already shown; CsCmdOpen_Click then stays with the
// current group.
bool FrmHijunSettei::SaveData()
{
    if (m_openKey.isEmpty())
        return true;
    try {
        const BusyCursor busy;
        const MainFrame::StatusMessage status(QStringLiteral("保存中です・・・。"));
        m_settei->SaveData();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return false;
    }
    return true;
}

bool FrmHijunSettei::SaveOnClose()
{
    return SaveData();
}

void FrmHijunSettei::ReleaseOnClose()
{
    // Cleared first, so that a later SaveData returns early and does not reach m_settei, which is
    // reset below.
    m_openKey.clear();
    MduDBCom::CloseDB(m_db, true);
    m_ime->ReleaseContext();
    m_spd->EndObject();
    // Signals that still arrive find a null pointer here, and the combo and cell handlers test for
    // it before writing a setting.
    m_settei.reset();
    // Stores the divider position under the same pane key that showEvent loads it from.
    MduWnd::SavePaneWidth(this, m_spt, MduWnd::SplitterPane, 0);
}
