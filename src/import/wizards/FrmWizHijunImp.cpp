/*
 * Runs a three-page wizard that copies items from the Hijun.MDB of one folder into that of
 * another, or within one folder. Leaving page 0 checks the folders and sets m_bMotoByKind and
 * m_bSakiByKind, which tell whether source and target are organised by region kind and use or by
 * the regions of a card; the combos, grids, labels and list columns depend on them. Page 1 lists
 * items to tick and page 2 sets the destination. Copying within the folder skips page 1 and shows
 * its own panel. CmdOK_Click then runs CopyRun, or ImportHijun once per destination.
 */
#include "import/wizards/FrmWizHijunImp.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/HijunCodes.h"
#include "hijun/HijunRegionList.h"
#include "import/ImportTables.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "screens/ClaSpread.h"
#include "screens/FrmCopyDlg.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraListView.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/TextLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using HijunImportStore::CardRegion;

namespace {

const QString kAllKinds = QStringLiteral("(全ての地域)");
const QString kAllUses = QStringLiteral("(全ての用途)");

QString lines(const QStringList& parts)
{
    return parts.join(Conventions::CrLf);
}

// A region of a card as a combo entry: its symbol (a similar region's with its neighbourhood's),
// its F_CODE as item data, the bare symbol and the use beside.
void addRegion(QComboBox* combo, const CardRegion& r, int side)
{
    const QString text = side == 1 || r.JyokyoFugou.isEmpty() ? r.Fugou
                                                              : r.Fugou + QStringLiteral("-近隣地域") + r.JyokyoFugou;
    combo->addItem(text, r.Code);
    // ShowHijunList filters by this value and not by the shown text, which may have a suffix: a
    // similar region B beside neighbourhood A shows as B-近隣地域A but is searched as B.
    combo->setItemData(combo->count() - 1, r.Fugou, Qt::UserRole + 1);
    combo->setItemData(combo->count() - 1, r.YoutoName, Qt::UserRole + 2);
}

// Qt makes radio buttons with the same parent exclusive, so the parent passed here decides which
// buttons form a group.
QRadioButton* radio(const QString& caption, QWidget* parent, QLayout* layout)
{
    auto* b = new QRadioButton(caption, parent);
    layout->addWidget(b);
    return b;
}

} // namespace

FrmWizHijunImp::FrmWizHijunImp(QWidget* parent)
    : ImportWizardFrame(QStringLiteral("FrmWizHijunImp"), QStringLiteral("閉じる(&Q)"), parent),
      m_kinrin(std::make_unique<ClaSpread>()), m_ruiji(std::make_unique<ClaSpread>()),
      m_spd(std::make_unique<ClaSpread>())
{
    // Page 0: the source.
    SetPageTitle(0, QStringLiteral(" ﾌｫﾙﾀﾞ選択"));
    auto* frame = new QGroupBox(QStringLiteral("取込元選択"), Page(0));
    auto* frameLayout = new QVBoxLayout(frame);
    // The position of a caption is the option number tested elsewhere: 2 copies within the current
    // folder and 3 reads the older system's data. Reordering the captions means changing those
    // tests too.
    const QString captions[5] = {
        QStringLiteral("カード保管フォルダより取込(通常『七次改訂』の比準表が入っています）"),
        QStringLiteral("他のデータフォルダより取込"), QStringLiteral("現在のフォルダにある比準表をコピーする"),
        QStringLiteral("旧システムのデータフォルダより取込（六次改定）"),
        QStringLiteral("ＫＩＨＯＮフォルダより取込(通常『七次改訂』の比準表が入っています）")};
    for (int i = 0; i < 5; ++i) {
        OptPath[i] = radio(captions[i], frame, frameLayout);
        connect(OptPath[i], &QRadioButton::clicked, this, [this, i] { OptPath_Click(i); });
    }
    Content(0)->addWidget(frame);
    PanPath = PathBoxes(LblMotoPath, ImTxtMotoPath, CsCmdRefer, ImTxtSakiPath, QStringLiteral("取込先フォルダ"));
    ImTxtSakiPath->setReadOnly(false);   // every step reads it, an edited target included
    connect(CsCmdRefer, &QPushButton::clicked, this, [this] {
        // Browsing starts at the typed folder, then at the folder the wizard was opened with, and
        // at the root path if the choice does not exist. An empty answer leaves the box as it was.
        QString start = PathIn(ImTxtMotoPath);
        if (start.isEmpty())
            start = m_szPath;
        if (!MduMain::IsFolder(start))
            start = MduValmora::GetRootPath();
        const QString chosen = MduMain::BrowseFolder(this, start, QString());
        if (!chosen.isEmpty())
            ShowPath(ImTxtMotoPath, chosen);
    });

    // Page 1: the filter and the items.
    SetPageTitle(1, QStringLiteral(" ﾃﾞｰﾀ選択"));
    auto* filter = new QGroupBox(QStringLiteral("絞込み"), Page(1));
    auto* filterLayout = new QGridLayout(filter);
    CboHijun = new QComboBox(filter);
    CboChiiki = new QComboBox(filter);
    CboYouto = new QComboBox(filter);
    LblChiiki[0] = new QLabel(filter);
    LblYouto[0] = new QLabel(filter);
    filterLayout->addWidget(new QLabel(QStringLiteral("比準表名"), filter), 0, 0);
    filterLayout->addWidget(CboHijun, 0, 1);
    filterLayout->addWidget(LblChiiki[0], 1, 0);
    filterLayout->addWidget(CboChiiki, 1, 1);
    filterLayout->addWidget(LblYouto[0], 2, 0);
    filterLayout->addWidget(CboYouto, 2, 1);
    auto* kbn = new QGroupBox(QStringLiteral("区分選択"), filter);
    auto* kbnLayout = new QVBoxLayout(kbn);
    // The button for everything is shown first but has index 2, because filterKbn tests indexes 0
    // and 1 and treats the rest as no restriction. The copy panel's group follows the same pattern
    // from index 3.
    OptKbn[2] = radio(QStringLiteral("全て"), kbn, kbnLayout);
    OptKbn[0] = radio(QStringLiteral("個別的要因のみ"), kbn, kbnLayout);
    OptKbn[1] = radio(QStringLiteral("地域要因のみ"), kbn, kbnLayout);
    filterLayout->addWidget(kbn, 0, 2, 3, 1);
    CsCmdDisp = new QPushButton(QStringLiteral("表示開始(&D)"), filter);
    CsCmdDisp->setAutoDefault(false);
    filterLayout->addWidget(CsCmdDisp, 0, 3);
    Content(1)->addWidget(filter);
    Content(1)->addWidget(CheckButtons([this](int index) { CheckListItems(LvwList, index); }, Page(1)));
    LvwList = new QTreeWidget(Page(1));
    LvwList->setObjectName(QStringLiteral("LvwList"));
    LvwList->setRootIsDecorated(false);
    connect(LvwList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { MduValmora::SortListView(LvwList, column); });
    Content(1)->addWidget(LvwList, 1);
    // activated is emitted for a user's choice and not for setCurrentIndex, so the fill methods
    // can set a selection without starting each other. In return they must call the next fill
    // themselves.
    connect(CboHijun, &QComboBox::activated, this, [this] { FillChiikiCombo(1); });
    connect(CboChiiki, &QComboBox::activated, this, [this] { FillYoutoCombo(1); });
    connect(CsCmdDisp, &QPushButton::clicked, this, [this] {
        if (CboHijun->currentIndex() < 0)
            return;
        // The wizard stays disabled while the list loads, so that the folders and filters being
        // read cannot be changed meanwhile.
        setEnabled(false);
        LblMsg->setText(QStringLiteral("読み込み中です・・・しばらくお待ち下さい。"));
        {
            const BusyCursor busy;
            ShowHijunList();
        }
        LblMsg->clear();
        setEnabled(true);
    });

    // Page 2: where the items go.
    SetPageTitle(2, QStringLiteral(" 取込設定"));
    PanNormalMsg = new QWidget(Page(2));
    PanNormalMsg->setObjectName(QStringLiteral("PanNormalMsg"));
    auto* normal = new QVBoxLayout(PanNormalMsg);
    normal->setContentsMargins(0, 0, 0, 0);
    auto* names = new QGroupBox(QStringLiteral("取込先設定"), PanNormalMsg);
    auto* namesLayout = new QVBoxLayout(names);
    OptHijunName[0] = radio(QStringLiteral("比準表名を変更せず取り込む"), names, namesLayout);
    OptHijunName[1] = radio(QStringLiteral("比準表名を変更して取り込む"), names, namesLayout);
    ImTxtHijunName = new QLineEdit(names);
    ImTxtHijunName->setObjectName(QStringLiteral("ImTxtHijunName"));
    TextLimitValidator::hold(ImTxtHijunName, ClsTHijunMain().FieldDBLength(QStringLiteral("F_HIJUN_NAME")));
    namesLayout->addWidget(ImTxtHijunName);
    // textEdited is emitted for typing but not for clear or setText, so Prepare can empty the box
    // without switching to the renaming option.
    connect(ImTxtHijunName, &QLineEdit::textEdited, this, [this] { OptHijunName[1]->setChecked(true); });
    normal->addWidget(names);
    FraSakiCombo = new QGroupBox(QStringLiteral("取込先地域"), PanNormalMsg);
    auto* comboLayout = new QGridLayout(FraSakiCombo);
    CboChiikiSaki[1] = new QComboBox(FraSakiCombo);
    CboYoutoSaki[1] = new QComboBox(FraSakiCombo);
    LblChiiki[1] = new QLabel(FraSakiCombo);
    LblYouto[1] = new QLabel(FraSakiCombo);
    comboLayout->addWidget(LblChiiki[1], 0, 0);
    comboLayout->addWidget(CboChiikiSaki[1], 0, 1);
    comboLayout->addWidget(LblYouto[1], 1, 0);
    comboLayout->addWidget(CboYoutoSaki[1], 1, 1);
    comboLayout->setColumnStretch(1, 1);
    connect(CboChiikiSaki[1], &QComboBox::activated, this, [this] { FillYoutoCombo(4); });
    normal->addWidget(FraSakiCombo);
    FraSakiGrid = new QGroupBox(QStringLiteral("取込先地域"), PanNormalMsg);
    auto* gridLayout = new QGridLayout(FraSakiGrid);
    Spd_Kinrin = new SpreadGrid(FraSakiGrid);
    Spd_Kinrin->setObjectName(QStringLiteral("Spd_Kinrin"));
    Spd_Ruiji = new SpreadGrid(FraSakiGrid);
    Spd_Ruiji->setObjectName(QStringLiteral("Spd_Ruiji"));
    m_kinrin->StartObject(Spd_Kinrin);
    m_ruiji->StartObject(Spd_Ruiji);
    // A grid spans two layout columns, with its ON and OFF buttons beneath: columns 0 and 1 for
    // the neighbourhood grid, 2 and 3 for the similar one.
    int column = 0;
    for (const auto& [label, regionSheet] : {std::pair{QStringLiteral("近隣地域"), m_kinrin.get()},
                                             std::pair{QStringLiteral("類似地域"), m_ruiji.get()}}) {
        auto* sheet = regionSheet; // a lambda captures a variable, not a binding
        gridLayout->addWidget(new QLabel(label, FraSakiGrid), 0, column, 1, 2);
        gridLayout->addWidget(sheet->Spd, 1, column, 1, 2);
        for (int on = 0; on < 2; ++on) {
            auto* b = new QPushButton(on == 0 ? QStringLiteral("全てON") : QStringLiteral("全てOFF"), FraSakiGrid);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [sheet, on] {
                // Rows count from 1 because row 0 holds the headings. The first button has on == 0
                // and writes 1, the second writes 0; regionTicked and CmdOK_Click look for the
                // text "1".
                for (int row = 1; row <= sheet->Spd->maxRows(); ++row)
                    sheet->CellValue(1, row, Variant(qint32(on == 0 ? 1 : 0)));
            });
            gridLayout->addWidget(b, 2, column + on);
        }
        column += 2;
    }
    InitRegionGrid(*m_kinrin);
    InitRegionGrid(*m_ruiji);
    normal->addWidget(FraSakiGrid, 1);
    Content(2)->addWidget(PanNormalMsg, 1);
    PanCopyMsg = BuildCopyPanel(Page(2));
    Content(2)->addWidget(PanCopyMsg, 1);
    auto* data = new QGroupBox(QStringLiteral("取り込みデータ区分選択"), Page(2));
    auto* dataLayout = new QHBoxLayout(data);
    OptDataKbn[0] = radio(QStringLiteral("全て"), data, dataLayout);
    OptDataKbn[1] = radio(QStringLiteral("比準表(格差データ)のみ"), data, dataLayout);
    OptDataKbn[2] = radio(QStringLiteral("基準表(範囲や文言等)のみ"), data, dataLayout);
    Content(2)->addWidget(data);
    LblMsg = new QLabel(this);
    layout()->addWidget(LblMsg);
    resize(760, 560);
}

FrmWizHijunImp::~FrmWizHijunImp() = default;

// Removes plain spaces at the end and nothing else, so leading and full-width spaces stay part of
// the table name. CheckStart has already refused a name made up of white space.
QString FrmWizHijunImp::trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A target grid: the tick, the region's F_CODE (hidden), its symbol and its use.
void FrmWizHijunImp::InitRegionGrid(ClaSpread& sheet)
{
    sheet.Spd->setMaxCols(4);
    sheet.Spd->setMaxRows(0);
    sheet.SetupCellTypeCheck(1, -1, true);
    sheet.CellHidden(2, -4, true);
    sheet.CellValue(3, 0, Variant(QStringLiteral("符号")));
    sheet.CellValue(4, 0, Variant(QStringLiteral("用途")));
    sheet.ColWidth(3, 16);
    sheet.ColWidth(4, 24);
}

void FrmWizHijunImp::Disp(const QString& szPath)
{
    Prepare(szPath);
    exec();
}

// Puts the whole wizard back to its starting state, so one object can be shown again for another
// folder. The target path is set before OptPath_Click, which may copy it into the source box.
void FrmWizHijunImp::Prepare(const QString& szPath)
{
    m_szPath = szPath;
    setWindowTitle(QStringLiteral("比準表ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ"));
    ShowPage(0);
    ShowPath(ImTxtSakiPath, szPath);
    ImTxtHijunName->clear();
    OptPath[0]->setChecked(true);
    // Called directly because setChecked does not emit clicked; without it the source path and
    // panels of the previous run would remain.
    OptPath_Click(0);
    OptKbn[2]->setChecked(true);
    OptKbn[5]->setChecked(true);
    OptHijunName[0]->setChecked(true);
    OptDataKbn[0]->setChecked(true);
    FraSakiGrid->hide();
    LblMsg->clear();
    // Both flags are provisional here; CheckFolders gives them their real values when page 0 is
    // left.
    m_bMotoByKind = m_bSakiByKind = false;
}

// Brings the source box and page 2 in line with the chosen option. Options 1 and 3 let the user
// enter a folder, 0 and 4 fill in a fixed one, and 2 takes the target folder as the source and
// hides the path panel.
void FrmWizHijunImp::OptPath_Click(int index)
{
    m_bOldSystem = index == 3;
    switch (index) {
    case 0: ShowPath(ImTxtMotoPath, MduValmora::GetCardFolder()); break;
    case 2: ImTxtMotoPath->setText(ImTxtSakiPath->text()); break;
    case 4: ShowPath(ImTxtMotoPath, MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Kihon")); break;
    default: ImTxtMotoPath->clear(); break;
    }
    if (index != 2) {
        const bool editable = index == 1 || index == 3;
        ImTxtMotoPath->setEnabled(editable);
        CsCmdRefer->setEnabled(editable);
    }
    if (index == 2)
        LblMotoPath->clear();
    else if (index != 4)
        LblMotoPath->setText(QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。"));
    PanPath->setVisible(index != 2);
    // Both panels sit on page 2, and exactly one of them is made visible.
    PanNormalMsg->setVisible(index != 2);
    PanCopyMsg->setVisible(index == 2);
}

// Tests the source first, then the target, and stops with a warning at the first problem. Past
// those tests it decides both organisation flags and words the labels to suit, so it has to
// succeed before the combos and grids are filled.
bool FrmWizHijunImp::CheckFolders()
{
    const QString source = PathIn(ImTxtMotoPath);
    const QString notFound = QStringLiteral("は存在しません。指定し直してください。");
    const QString noData = QStringLiteral("には当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。");
    if (source.isEmpty()) {
        Warn(lines({QStringLiteral("指定した取り込み元のﾌｫﾙﾀﾞ"), QStringLiteral("が未入力です。指定してください。")}));
        return false;
    }
    if (!MduMain::IsFolder(source)) {
        Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), source, notFound}));
        return false;
    }
    const QString sourceFile = MduMain::AddPathSep(source) + QStringLiteral("Hijun.MDB");
    if (!MduMain::IsFile(AppPaths::findFile(source, QStringLiteral("Hijun.MDB")))) {
        Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), sourceFile, noData}));
        return false;
    }
    {
        dao::DatabasePtr db = openHijun(true);
        if (!db)
            return false;
        // A table file without items is refused here, before the user reaches a page that would
        // have nothing to offer.
        const qint32 count = HijunImportStore::ItemCount(*db);
        MduDBCom::CloseDB(db, false);
        if (count == 0) {
            Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), sourceFile,
                        QStringLiteral("にある比準ﾃﾞｰﾀは0件なので取り込むことができません。"),
                        QStringLiteral("指定し直してください。")}));
            return false;
        }
    }
    // The source's organisation is read from its files: with a Terrion.MDB its regions are those
    // of a card, without one they are region kinds.
    m_bMotoByKind = !MduMain::IsFile(AppPaths::findFile(source, QStringLiteral("Terrion.MDB")));
    const QString target = PathIn(ImTxtSakiPath);
    // The same folder needs no second test and must get the same flag, which is the case when
    // copying within the folder. The card-storage folder counts as organised by kind. Another
    // target must exist and hold a Hijun.MDB, and is then handled as a card.
    if (MduMain::SameText(target, source)) {
        m_bSakiByKind = m_bMotoByKind;
    } else if (!MduValmora::GetCardFolder().isEmpty() && MduMain::SameText(target, MduValmora::GetCardFolder())) {
        // (an unset card-storage folder matches no target, not even an empty one)
        m_bSakiByKind = true;
    } else {
        if (target.isEmpty()) {
            Warn(lines({QStringLiteral("指定した取り込み先のﾌｫﾙﾀﾞ"), QStringLiteral("が未入力です。指定してください。")}));
            return false;
        }
        if (!MduMain::IsFolder(target)) {
            Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), target, notFound}));
            return false;
        }
        if (!MduMain::IsFile(AppPaths::findFile(target, QStringLiteral("Hijun.MDB")))) {
            Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), MduMain::AddPathSep(target) + QStringLiteral("Hijun.MDB"), noData}));
            return false;
        }
        m_bSakiByKind = false;
    }
    // Even indexes label the source and odd ones the target: 0 is the filter on page 1, 1 the
    // destination frame on page 2.
    for (int i = 0; i < 4; ++i) {
        const bool shared = i % 2 == 0 ? m_bMotoByKind : m_bSakiByKind;
        LblChiiki[i]->setText(shared ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
        LblYouto[i]->setText(shared ? QStringLiteral("用途名") : QStringLiteral("符号"));
    }
    return true;
}

// A source folder is only read: its databases close without the counter (which TsSystem.ini
// beside them would keep), so nothing there is written.
dao::DatabasePtr FrmWizHijunImp::openHijun(bool source, bool showErrors)
{
    // The result is nullptr both for an empty path, without a message, and for a failed opening,
    // where showErrors decides whether the error appears. Callers must test for it and close the
    // database themselves, passing false to CloseDB for a source and true for a target.
    const QString path = source ? m_source.Path(PathIn(ImTxtMotoPath), m_bOldSystem)
                                : AppPaths::findFile(PathIn(ImTxtSakiPath), QStringLiteral("Hijun.MDB"));
    if (path.isEmpty())
        return nullptr;
    dao::DatabasePtr db;
    try {
        // The older edition's file carries no identity of this program: no warning for it.
        MduDBCom::OpenDB(db, path, false, false, !(source && m_bOldSystem));
    } catch (const VbError& e) {
        if (showErrors)
            MduMain::ShowErrMsg(e);
        return nullptr;
    }
    return db;
}

// Page 0 is the step with work to do: checks, then visibility, then lists, in that order because
// the later steps use the flags the checks set. A failure keeps the user on the page.
void FrmWizHijunImp::CmdNext_Click()
{
    const int n = CurrentPage();
    if (n < 0)
        return;
    if (n == 0 && ImTxtMotoPath->text().isEmpty()) {
        Warn(QStringLiteral("取込元を選択してください。"));
        return;
    }
    m_bOldSystem = OptPath[3]->isChecked();
    const bool copy = OptPath[2]->isChecked();
    if (n == 0) {
        if (!CheckFolders())
            return;
        // These controls belong to the copy panel, where source and target are the same folder, so
        // the source flag serves for both.
        Spd->setVisible(!m_bMotoByKind);
        LblYouto[3]->setVisible(m_bMotoByKind);
        CboYoutoSaki[0]->setVisible(m_bMotoByKind);
        FraSakiCombo->setVisible(m_bSakiByKind);
        FraSakiGrid->setVisible(!m_bSakiByKind);
        // The lists of the panel the source option shows.
        if (copy ? !FillHijunCombo(2) || !FillHijunCombo(3) || (m_bMotoByKind && !FillChiikiCombo(3))
                 : !FillHijunCombo(1) || !FillChiikiCombo(4) || !FillSakiRegions())
            return;
    }
    ShowPage(copy ? 2 : n + 1);
}

void FrmWizHijunImp::CmdBack_Click()
{
    // Copying jumped from page 0 to page 2, so the way back must skip page 1 too. The base class
    // step is bypassed here, and the Next button is therefore enabled by hand.
    if (OptPath[2]->isChecked() && CurrentPage() == 2) {
        ShowPage(0);
        CmdNext->setEnabled(true);
        return;
    }
    ImportWizardFrame::CmdBack_Click();
}

// Maps a mode to its controls, so that one set of fill methods serves four places: 1 is the filter
// on page 1, 2 and 3 are the source and target of the copy panel, and 4 is the destination on page
// 2. Mode 4 has no table combo, so FillHijunCombo must not be called with it.
FrmWizHijunImp::ModeCombos FrmWizHijunImp::combos(int mode) const
{
    switch (mode) {
    case 1: return {CboHijun, CboChiiki, CboYouto, m_bMotoByKind, true};
    case 2: return {CboHijunMoto, CboChiikiMoto, CboYoutoMoto, m_bMotoByKind, true};
    case 3: return {CboHijunSaki, CboChiikiSaki[0], CboYoutoSaki[0], m_bSakiByKind, false};
    default: return {nullptr, CboChiikiSaki[1], CboYoutoSaki[1], m_bSakiByKind, false};
    }
}

// Gives 1 for individual factors, 2 for regional factors and 0 for both. Targets (modes 3 and 4)
// are not filtered and get 0.
int FrmWizHijunImp::filterKbn(int mode) const
{
    if (mode > 2)
        return 0;
    const int first = mode == 1 ? 0 : 3;
    return OptKbn[first]->isChecked() ? 1 : OptKbn[first + 1]->isChecked() ? 2 : 0;
}

// The number, 0 for everything, 1 for the table data and 2 for the criteria data, is handed to
// CopyItem in ImportHijun.
int FrmWizHijunImp::dataKbn() const
{
    return OptDataKbn[1]->isChecked() ? 1 : OptDataKbn[2]->isChecked() ? 2 : 0;
}

// Reloads the table names and, except in mode 3, the region and use combos that depend on them. It
// returns false when the folder or its Hijun.MDB cannot be used, and the combos then hold at most
// their entries for everything.
bool FrmWizHijunImp::FillHijunCombo(int mode)
{
    const ModeCombos c = combos(mode);
    const int position = c.hijun->currentIndex();
    c.hijun->clear();
    c.region->clear();
    c.use->clear();
    if (c.shared) {
        c.region->addItem(kAllKinds, 0);
        c.use->addItem(kAllUses, 0);
    }
    const QString folder = PathIn(c.source ? ImTxtMotoPath : ImTxtSakiPath);
    if (folder.isEmpty()) {
        Warn(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        return false;
    }
    if (!MduMain::IsFolder(folder)) {
        Warn(QStringLiteral("指定したﾌｫﾙﾀﾞが存在しません。指定してください。"));
        return false;
    }
    if (!MduMain::IsFile(AppPaths::findFile(folder, QStringLiteral("Hijun.MDB")))) {
        Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), MduMain::AddPathSep(folder) + QStringLiteral("Hijun.MDB"),
                    QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。")}));
        return false;
    }
    dao::DatabasePtr db = openHijun(c.source, false);
    if (!db)
        return false;
    const QStringList names = HijunImportStore::TableNames(*db);
    MduDBCom::CloseDB(db, !c.source);
    c.hijun->addItems(names);
    // The selection is kept by position, not by name. With index 1 chosen and three names loaded,
    // the second stays chosen; with index 4 the selection is emptied, so that no other table is
    // picked unnoticed. The first name is chosen when nothing was selected before.
    c.hijun->setCurrentIndex(position < c.hijun->count() ? position : -1);
    if (c.hijun->currentIndex() < 0 && c.hijun->count() > 0 && position < 0)
        c.hijun->setCurrentIndex(0);
    // A chosen table refills the combos after it, as a user's choice does.
    return mode == 3 || FillChiikiCombo(mode);
}

// Takes the regions from one of three places: the kinds found in the source for the chosen table
// and factor filter, the fixed kinds 1 to 8 for a target organised by kind, or the two sides of a
// card. The item data holds the kind or side, with 0 for all kinds.
bool FrmWizHijunImp::FillChiikiCombo(int mode)
{
    const ModeCombos c = combos(mode);
    c.region->clear();
    c.use->clear();
    if (c.shared) {
        c.region->addItem(kAllKinds, 0);
        c.use->addItem(kAllUses, 0);
    }
    if (PathIn(c.source ? ImTxtMotoPath : ImTxtSakiPath).isEmpty()) {
        Warn(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        return false;
    }
    try {
        if (c.shared && c.source) {
            dao::DatabasePtr db = openHijun(true);
            if (!db)
                return false;
            const QList<qint32> kinds = HijunImportStore::RegionKinds(*db, c.hijun->currentText(), filterKbn(mode));
            MduDBCom::CloseDB(db, false);
            for (const qint32 kind : kinds)
                c.region->addItem(MduValmora::RegionKindName(kind), kind);
        } else if (c.shared) {
            for (int kind = 1; kind <= 8; ++kind)
                c.region->addItem(MduValmora::RegionKindName(kind), kind);
        } else {
            c.region->addItem(MduValmora::RegionSideName(1), 1);
            c.region->addItem(MduValmora::RegionSideName(2), 2);
        }
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
    c.region->setCurrentIndex(c.region->count() ? 0 : -1);
    // Selecting the first entry in code does not emit activated, so the dependent use list is
    // refreshed explicitly.
    if (mode == 2)
        CboChiikiMoto_Click();
    else
        FillYoutoCombo(mode);
    return true;
}

// Fills the third combo from the region chosen in the second. Organised by kind, it holds use
// names; for a card it holds the symbols of the regions that use the chosen table. In mode 3 a
// card fills the copy targets and leaves this combo empty.
void FrmWizHijunImp::FillYoutoCombo(int mode)
{
    const ModeCombos c = combos(mode);
    c.use->clear();
    if (mode == 2)
        LblYoutoName->clear();
    if (mode == 3)
        Spd->setMaxRows(0);
    if (c.shared)
        c.use->addItem(kAllUses, 0);
    // A positive number is a kind or side, 0 means all kinds and -1 means that nothing is
    // selected.
    const int chosen = c.region->currentIndex() >= 0 ? c.region->currentData().toInt() : -1;
    try {
        if (c.shared && c.source) {
            dao::DatabasePtr db = openHijun(true);
            if (!db)
                return;
            auto uses = HijunImportStore::Uses(*db, c.hijun->currentText(), filterKbn(mode), chosen > 0 ? chosen : 0);
            MduDBCom::CloseDB(db, false);
            // Orders the uses by their code within the kind instead of by name; the stable sort
            // keeps the order of the query where codes are equal.
            std::stable_sort(uses.begin(), uses.end(), [](const auto& a, const auto& b) {
                return MduValmora::UsageCode(a.first, a.second) < MduValmora::UsageCode(b.first, b.second);
            });
            // The item data is 0 for uses as well as for the entry for all of them, so readers
            // must tell them apart by position: an index above 0 means that the text is a use.
            for (const auto& [kind, name] : uses)
                c.use->addItem(name, 0);
        } else if (c.shared) {
            // With all kinds chosen there is no single list of uses, so the combo keeps just its
            // entry for all uses.
            if (chosen > 0)
                for (int i = MduValmora::UsageFirst(chosen); i <= MduValmora::UsageCount(chosen); ++i)
                    c.use->addItem(MduValmora::UsageName(chosen, i), 0);
        } else if (chosen > 0 && mode != 4) {
            // Mode 4 does not come here because the regions of a card target are chosen in the
            // grids, which FillSakiRegions fills.
            const QString folder = PathIn(c.source ? ImTxtMotoPath : ImTxtSakiPath);
            const QString terrion = AppPaths::findFile(folder, QStringLiteral("Terrion.MDB"));
            if (!MduMain::IsFile(terrion)) {
                Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), terrion,
                            QStringLiteral("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")}));
                return;
            }
            dao::DatabasePtr card;
            MduDBCom::OpenDB(card, terrion, false, false, true);
            const QList<CardRegion> regions = HijunImportStore::CardRegions(*card, chosen);
            MduDBCom::CloseDB(card, !c.source);
            if (mode == 3) {
                fillCopyTargets(regions, chosen);
                return;
            }
            const QString name = c.hijun ? c.hijun->currentText() : QString();
            const int kbn = filterKbn(mode);
            // the regions that adopt the table, by the name they store, the fallback or as the default
            dao::DatabasePtr tables = name.isEmpty() ? nullptr : openHijun(c.source, false);
            const auto adopts = [&](const CardRegion& r, qint32 factorKind) {
                return HijunImportStore::AdoptedName(tables.get(), r, chosen, factorKind) == name;
            };
            for (const CardRegion& r : regions) {
                // Filter 1 tests the table adopted for individual factors, filter 2 the one for
                // regional factors, and 0 accepts a match in either. Without a table name the
                // region is listed untested.
                if (name.isEmpty() || (kbn != 2 && adopts(r, HijunCodes::Kobetsu)) || (kbn != 1 && adopts(r, HijunCodes::Chiiki)))
                    addRegion(c.use, r, chosen);
            }
            MduDBCom::CloseDB(tables, !c.source);
        }
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
    }
    c.use->setCurrentIndex(c.use->count() ? 0 : -1);
    if (mode == 2)
        CboYoutoMoto_Click();
}

// Loads the regions of a card target into the two grids. A target organised by kind leaves them
// empty and still succeeds, since its destination comes from the combos.
bool FrmWizHijunImp::FillSakiRegions()
{
    // Emptying the grids first removes the rows and ticks of a folder chosen earlier, so going
    // back to page 0 and forward again starts without ticks.
    m_kinrin->Spd->setMaxRows(0);
    m_ruiji->Spd->setMaxRows(0);
    if (m_bSakiByKind)
        return true;
    const QString terrion = AppPaths::findFile(PathIn(ImTxtSakiPath), QStringLiteral("Terrion.MDB"));
    if (!MduMain::IsFile(terrion)) {
        Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), terrion,
                    QStringLiteral("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")}));
        return false;
    }
    dao::DatabasePtr card;
    try {
        MduDBCom::OpenDB(card, terrion, false, false, true);
        for (int side = 1; side <= 2; ++side) {
            ClaSpread& sheet = side == 1 ? *m_kinrin : *m_ruiji;
            for (const CardRegion& r : HijunImportStore::CardRegions(*card, side)) {
                const int row = sheet.Spd->maxRows() + 1;
                sheet.Spd->setMaxRows(row);
                sheet.CellValue(2, row, Variant(r.Code));
                if (side == 1) {
                    sheet.CellValue(3, row, Variant(r.Fugou));
                    sheet.CellValue(4, row, Variant(r.YoutoName));
                } else {
                    // A similar region B with standard symbol 1, neighbourhood A and use X is
                    // shown as B-1 and 近隣地域A-X. Without a neighbourhood symbol the last column
                    // stays empty, even if there is a use.
                    sheet.CellValue(3, row, Variant(r.Fugou + QLatin1Char('-') + r.HyojunFugou));
                    sheet.CellValue(4, row, Variant(r.JyokyoFugou.isEmpty() ? QString()
                                                    : QStringLiteral("近隣地域") + r.JyokyoFugou + QLatin1Char('-') + r.YoutoName));
                }
            }
        }
    } catch (const VbError& e) {
        MduDBCom::CloseDB(card, true);
        MduMain::ShowErrMsg(e);
        return false;
    }
    MduDBCom::CloseDB(card, true);
    return true;
}

// Rebuilds the item list of page 1 from the three combos, which must all have a selection. The new
// entries start unticked, so ticks made under an earlier filter are lost.
void FrmWizHijunImp::ShowHijunList()
{
    if (CboHijun->currentIndex() < 0) {
        Warn(QStringLiteral("比準表名が選択されていません。選択を行ってください。"));
        return;
    }
    if (CboChiiki->currentIndex() < 0) {
        Warn(m_bMotoByKind ? QStringLiteral("地域名が選択されていません。選択を行ってください。")
                           : QStringLiteral("近・類区分が選択されていません。選択を行ってください。"));
        return;
    }
    if (CboYouto->currentIndex() < 0) {
        Warn(m_bMotoByKind ? QStringLiteral("用途名が選択されていません。選択を行ってください。")
                           : QStringLiteral("符号が選択されていません。選択を行ってください。"));
        return;
    }
    LvwList->clear();
    // There are six columns for a source organised by kind and eight for a card. The row code
    // further down appends its texts under the same condition, and the two must stay in the same
    // order.
    QStringList headers{QStringLiteral("要因項目名"), QStringLiteral("条件名"), QStringLiteral("区分")};
    if (m_bMotoByKind)
        headers << QStringLiteral("用途名") << QStringLiteral("地域名");
    else
        headers << QStringLiteral("近・類区分") << QStringLiteral("符号") << QStringLiteral("用途名") << QStringLiteral("地域名");
    headers << QStringLiteral("比準表名");
    LvwList->setHeaderLabels(headers);
    LvwList->setColumnWidth(0, 2500 / 15);
    HijunImportStore::ItemFilter filter;
    filter.Name = CboHijun->currentText();
    filter.Kbn = filterKbn(1);
    filter.Card = !m_bMotoByKind;
    // For a card the side and the bare symbol select the items. Otherwise kind and use do, where
    // kind 0 comes from the entry for all kinds and index 0 of the use combo becomes an empty use.
    if (filter.Card) {
        filter.Side = CboChiiki->currentData().toInt();
        filter.Fugou = CboYouto->currentData(Qt::UserRole + 1).toString();
    } else {
        filter.Kind = CboChiiki->currentData().toInt();
        filter.Use = CboYouto->currentIndex() > 0 ? CboYouto->currentText() : QString();
    }
    dao::DatabasePtr db = openHijun(true);
    if (!db)
        return;
    try {
        HijunImportStore::ForEachItem(*db, filter, [&](const ClsTHijunMain& item) {
            const auto text = [&](const char* f) { return item.Cell(QString::fromLatin1(f)).Text(); };
            QStringList cols{text("F_KOMOKU_NAME"), text("F_JYOKEN_NAME"),
                             MduValmora::YouinKindName(item.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1))};
            const QString kindName = MduValmora::RegionKindName(item.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1));
            if (m_bMotoByKind) {
                cols << text("F_YOUTO_NAME") << kindName;
            } else {
                // The value 1 marks a neighbourhood; another value, or none, is shown as a similar
                // region with its own symbol field.
                const bool near = item.Cell(QStringLiteral("F_JR_KBN")).Key().value.value_or(-1) == 1;
                cols << (near ? QStringLiteral("近隣地域") : QStringLiteral("類似地域"))
                     << (near ? HijunRegionList::Symbol(item.Cell(QStringLiteral("F_JYOKYO_FUGOU"))) : text("F_RUIJI_FUGOU")) << text("F_YOUTO_NAME") << kindName;
            }
            cols << text("F_HIJUN_NAME");
            auto* entry = new QTreeWidgetItem(LvwList, cols);
            // The item's code travels with the row as K and the number, such as K12. ImportHijun
            // cuts off the first character and reads 12, so both places must keep this form.
            entry->setData(0, Qt::UserRole,
                           QLatin1Char('K') + QString::number(item.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)));
            entry->setCheckState(0, Qt::Unchecked);
        });
    } catch (const VbError& e) {
        // Entries are added one by one while reading, so those read before the error stay in the
        // list.
        MessageService::show(QStringLiteral("エラー番号：%1 %2").arg(e.number()).arg(e.description()),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Critical);
    }
    MduDBCom::CloseDB(db, false);
}

// Looks through both grids, because one ticked region in either is enough to start.
bool FrmWizHijunImp::regionTicked() const
{
    for (const ClaSpread* sheet : {m_kinrin.get(), m_ruiji.get()})
        for (int row = 1; row <= sheet->Spd->maxRows(); ++row)
            if (sheet->CellValue(1, row).toString() == QLatin1String("1"))
                return true;
    return false;
}

// Tests what CmdOK_Click needs before the window is disabled. A renamed import needs a name, a
// card target a ticked region, and a copy both tables.
bool FrmWizHijunImp::CheckStart()
{
    const bool copy = OptPath[2]->isChecked();
    if (!copy && OptHijunName[1]->isChecked() && ImTxtHijunName->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("比準表名が未入力です。入力してください。"));
        MduMain::SetFocusSafe(this, ImTxtHijunName);
        return false;
    }
    if (!copy && !m_bSakiByKind && !regionTicked()) {
        Warn(QStringLiteral("取り込み先の地域が選択されていません。取り込み先の地域にチェックを入れてください。"));
        ShowPage(2);
        return false;
    }
    if (!copy)
        return true;
    if (CboHijunMoto->currentIndex() < 0) {
        Warn(QStringLiteral("取り込み元となる比準表が選択されていません。"));
        MduMain::SetFocusSafe(this, CboHijunMoto);
        return false;
    }
    // The text is tested instead of the index because the target of a copy may be a new name that
    // is not in the list.
    if (CboHijunSaki->currentText().trimmed().isEmpty()) {
        Warn(QStringLiteral("コピー先の比準表名が未入力です。入力してください。"));
        MduMain::SetFocusSafe(this, CboHijunSaki);
        return false;
    }
    return true;
}

// Calls ImportHijun once for a target organised by kind, or once for each ticked region of a card,
// neighbourhoods first. The first call that returns false ends the loops and suppresses the
// closing message; regions finished before it stay imported.
void FrmWizHijunImp::CmdOK_Click()
{
    if (!CheckStart())
        return;
    setEnabled(false);
    // Cleared at the start and end of a run, so the confirmation appears once however many regions
    // are ticked.
    m_bAsked = false;
    bool done = true;
    if (OptPath[2]->isChecked()) {
        if (CopyRun())
            FillHijunCombo(2);
    } else if (m_bSakiByKind) {
        done = ImportHijun(CboChiikiSaki[1]->currentData().toInt(), CboChiikiSaki[1]->currentText(), 0,
                           CboYoutoSaki[1]->currentIndex() > 0 ? CboYoutoSaki[1]->currentText() : QString());
    } else {
        for (int side = 1; side <= 2 && done; ++side) {
            ClaSpread& sheet = side == 1 ? *m_kinrin : *m_ruiji;
            for (int row = 1; row <= sheet.Spd->maxRows() && done; ++row)
                if (sheet.CellValue(1, row).toString() == QLatin1String("1"))
                    done = ImportHijun(side, MduValmora::RegionSideName(side), sheet.CellValue(2, row).toLong(),
                                       sheet.CellValue(3, row).toString());
        }
    }
    if (done && !OptPath[2]->isChecked()) {
        MessageService::show(QStringLiteral("取り込み終了しました！"), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Information);
        // Reads the table names again, since the import may have added one to the very folder that
        // is also the source.
        FillHijunCombo(1);
    }
    m_bAsked = false;
    LblMsg->clear();
    setEnabled(true);
}

// The returned function holds a reference to the target database and the wizard's address, so it
// must not be used after either is gone. ImportHijun keeps it inside the block in which the target
// is open.
std::function<CopyAnswer(const QString&)> FrmWizHijunImp::overwriteQuestion(dao::Database& target)
{
    return [this, &target](const QString& code) {
        FrmCopyDlg dialog(this);
        return dialog.Disp(target, code, 1);
    };
}

// Imports the ticked items into one destination. nKind is a region kind, or the side when the
// target is a card; lnCode is the card region's code and 0 otherwise; szText is the use, or the
// symbol for a card. A false result means nothing was ticked, the user declined, a file was
// unavailable or a database error occurred.
bool FrmWizHijunImp::ImportHijun(int nKind, const QString& szKindText, qint32 lnCode, const QString& szText)
{
    Q_UNUSED(szKindText);
    QList<qint32> codes;
    for (int i = 0; i < LvwList->topLevelItemCount(); ++i)
        if (LvwList->topLevelItem(i)->checkState(0) == Qt::Checked)
            codes << LvwList->topLevelItem(i)->data(0, Qt::UserRole).toString().mid(1).toInt();
    if (codes.isEmpty()) {
        Warn(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        ShowPage(1);
        return false;
    }
    // No is the default answer, and declining returns before a database is opened.
    if (!m_bAsked) {
        if (MessageService::show(lines({QStringLiteral("選択された%1件のﾃﾞｰﾀを取り込みます。").arg(codes.size()),
                                        QStringLiteral("よろしいですか？"), QString(),
                                        QStringLiteral("（※地域・用途が違うところに関しては取り込みをしません。）")}),
                                 QGuiApplication::applicationDisplayName(), MessageIcon::Question, MessageButtons::YesNo,
                                 MessageAnswer::No)
            != MessageAnswer::Yes)
            return false;
        m_bAsked = true;
    }
    // The boxes are read again here rather than relying on the checks of page 0, as a folder or
    // file may have changed since.
    const QString source = PathIn(ImTxtMotoPath);
    if (source.isEmpty() || !MduMain::IsFolder(source) || !MduMain::IsFile(AppPaths::findFile(source, QStringLiteral("Hijun.MDB")))) {
        Warn(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"));
        ShowPage(0);
        return false;
    }
    const QString targetFolder = PathIn(ImTxtSakiPath);
    const QString targetFile = AppPaths::findFile(targetFolder, QStringLiteral("Hijun.MDB"));
    const QString noTarget = QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。");
    if (targetFolder.isEmpty() || !MduMain::IsFile(targetFile)) {
        Warn(noTarget);
        return false;
    }
    // The target's terms.
    HijunImportStore::ItemTarget target;
    target.Kind = nKind;
    target.Use = szText;
    // For a card the region is looked up by its code, and its terms replace the kind and use set
    // above.
    if (!m_bSakiByKind) {
        const QString terrion = AppPaths::findFile(targetFolder, QStringLiteral("Terrion.MDB"));
        if (!MduMain::IsFile(terrion)) {
            Warn(noTarget);
            return false;
        }
        dao::DatabasePtr card;
        MduDBCom::OpenDB(card, terrion, false, false, true);
        const auto region = HijunImportStore::FindCardRegion(*card, nKind, lnCode);
        MduDBCom::CloseDB(card, true);
        target = HijunImportStore::CardTarget(region.value_or(CardRegion{}), nKind);
    }
    // Must follow the card branch, which assigns the whole target and would wipe out the new name.
    if (OptHijunName[1]->isChecked())
        target.Name = trimmedRight(ImTxtHijunName->text());
    LblMsg->setText(QStringLiteral("取り込み中です・・・"));
    const BusyCursor busy;
    InitProgress(0, int(codes.size()), 0);
    dao::DatabasePtr from = openHijun(true);
    dao::DatabasePtr to;
    if (!from)
        return false;
    try {
        MduDBCom::OpenDB(to, targetFile, false, false, true);
        const auto ask = overwriteQuestion(*to);
        // One transaction covers the items of this destination. commit is reached when the loop
        // ends normally or by cancel, so items copied before a cancel are kept; a VbError skips
        // it. The object is declared inside the try block and is thus destroyed before the handler
        // closes the database.
        dao::Transaction pass(*to);
        bool cancel = false;
        for (const qint32 code : codes) {
            ClsTHijunMain moto;
            moto.COLDATA(QStringLiteral("F_CODE"), Variant(code));
            // An item that can no longer be read by its code is passed over, and the progress
            // still advances.
            if (moto.ReadPrimary(*from)) {
                ClsTHijunMain saki;
                // Has to come before the test below, which compares the use in saki with the one
                // in the source item.
                HijunImportStore::ToTarget(moto, saki, target);
                // Kind 0 accepts every item. With kind 3, an item of kind 3 passes, while one of
                // kind 2 or without a kind (-1) is skipped without a message. A card also requires
                // the same use name, whereas a target organised by kind does not compare it.
                const bool fits = target.Kind == 0
                                  || (moto.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1) == target.Kind
                                      && (m_bSakiByKind || moto.Cell(QStringLiteral("F_YOUTO_NAME")).Text()
                                                               == saki.Cell(QStringLiteral("F_YOUTO_NAME")).Text()));
                if (fits) {
                    // Items of the older system get their factor name converted, using the kind
                    // and use of the source item. This happens after ToTarget, so that the
                    // converted name is the one CopyItem receives.
                    if (m_bOldSystem)
                        saki.COLDATA(QStringLiteral("F_KOMOKU_NAME"),
                                     Variant(HijunImportStore::ConvertOldKomokuName(
                                         moto.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1),
                                         moto.Cell(QStringLiteral("F_YOUTO_NAME")).Text(),
                                         moto.Cell(QStringLiteral("F_KOMOKU_NAME")).Text())));
                    HijunImportStore::CopyItem(*from, *to, moto, saki, m_nCopyAnswer, cancel, ask, dataKbn());
                }
            }
            if (cancel)
                break;
            StepProgress();
        }
        pass.commit();
    } catch (const VbError& e) {
        MduDBCom::CloseDB(from, false);
        MduDBCom::CloseDB(to, true);
        InitProgress(0, 100, 0);
        MduMain::ShowErrMsg(e);
        return false;
    }
    MduDBCom::CloseDB(from, false);
    MduDBCom::CloseDB(to, true);
    // Compacting works on the file as a whole, so both connections are closed first; the source
    // may be the same file. It runs once per destination, after a successful import.
    MduDBCom::RepairCompactDB(targetFile);
    InitProgress(0, 100, 0);
    LblMsg->clear();
    return true;
}
