#include "import/wizards/FrmWizHijunImp.h"

#include "foundation/ClaSpread.h"
#include "foundation/MduDBCom.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/MduValmoraListView.h"
#include "import/wizards/ImportTables.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/MousePointer.h"
#include "platform/grid/SpreadGrid.h"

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

QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QRadioButton* radio(const QString& caption, QWidget* parent, QLayout* layout)
{
    auto* b = new QRadioButton(caption, parent);
    layout->addWidget(b);
    return b;
}

// A target grid: the tick, the region's F_CODE (hidden), its symbol and its use.
void initRegionGrid(ClaSpread& sheet)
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

} // namespace

FrmWizHijunImp::FrmWizHijunImp(QWidget* parent)
    : ImportWizardFrame(QStringLiteral("FrmWizHijunImp"), QStringLiteral("閉じる(&Q)"), parent),
      m_kinrin(std::make_unique<ClaSpread>()), m_ruiji(std::make_unique<ClaSpread>())
{
    // Page 0: the source.
    SetPageTitle(0, QStringLiteral(" ﾌｫﾙﾀﾞ選択"));
    auto* frame = new QGroupBox(QStringLiteral("取込元選択"), Page(0));
    auto* frameLayout = new QVBoxLayout(frame);
    const QString captions[5] = {
        QStringLiteral("カード保管フォルダより取込(通常『七次改訂』の比準表が入っています）"),
        QStringLiteral("他のデータフォルダより取込"), QStringLiteral("現在のフォルダにある比準表をコピーする"),
        QStringLiteral("旧システムのデータフォルダより取込（六次改定）"),
        QStringLiteral("ＫＩＨＯＮフォルダより取込(通常『七次改訂』の比準表が入っています）")};
    for (int i = 0; i < 5; ++i) {
        OptPath[i] = radio(captions[i], frame, frameLayout);
        connect(OptPath[i], &QRadioButton::clicked, this, [this, i] { OptPath_Click(i); });
    }
    // The copy inside the folder is not offered by this wizard yet.
    OptPath[2]->setEnabled(false);
    Content(0)->addWidget(frame);
    PathBoxes(LblMotoPath, ImTxtMotoPath, CsCmdRefer, ImTxtSakiPath, QStringLiteral("取込先フォルダ"));
    ImTxtSakiPath->setReadOnly(false);   // every step reads it, an edited target included
    connect(CsCmdRefer, &QPushButton::clicked, this, [this] {
        QString start = trimmedRight(ImTxtMotoPath->text());
        if (start.isEmpty())
            start = m_szPath;
        if (!MduMain::IsFolder(start))
            start = MduValmora::GetRootPath();
        const QString chosen = MduMain::BrowseFolder(this, start, QString());
        if (!chosen.isEmpty())
            ImTxtMotoPath->setText(chosen);
    });

    // Page 1: the filter and the items.
    SetPageTitle(1, QStringLiteral(" ﾃﾞｰﾀ選択"));
    auto* filter = new QGroupBox(QStringLiteral("絞込み"), Page(1));
    auto* filterLayout = new QGridLayout(filter);
    CboHijun = new QComboBox(filter);
    CboChiiki = new QComboBox(filter);
    CboYouto = new QComboBox(filter);
    LblChiiki0 = new QLabel(filter);
    LblYouto0 = new QLabel(filter);
    filterLayout->addWidget(new QLabel(QStringLiteral("比準表名"), filter), 0, 0);
    filterLayout->addWidget(CboHijun, 0, 1);
    filterLayout->addWidget(LblChiiki0, 1, 0);
    filterLayout->addWidget(CboChiiki, 1, 1);
    filterLayout->addWidget(LblYouto0, 2, 0);
    filterLayout->addWidget(CboYouto, 2, 1);
    auto* kbn = new QGroupBox(QStringLiteral("区分選択"), filter);
    auto* kbnLayout = new QVBoxLayout(kbn);
    OptKbn[2] = radio(QStringLiteral("全て"), kbn, kbnLayout);
    OptKbn[0] = radio(QStringLiteral("個別的要因のみ"), kbn, kbnLayout);
    OptKbn[1] = radio(QStringLiteral("地域要因のみ"), kbn, kbnLayout);
    filterLayout->addWidget(kbn, 0, 2, 3, 1);
    CsCmdDisp = new QPushButton(QStringLiteral("表示開始(&G)"), filter);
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
    connect(CboHijun, &QComboBox::activated, this, [this] { FillChiikiCombo(1); });
    connect(CboChiiki, &QComboBox::activated, this, [this] { FillYoutoCombo(1); });
    connect(CsCmdDisp, &QPushButton::clicked, this, [this] {
        if (CboHijun->currentIndex() < 0)
            return;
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
    auto* names = new QGroupBox(QStringLiteral("取込先設定"), Page(2));
    auto* namesLayout = new QVBoxLayout(names);
    OptHijunName[0] = radio(QStringLiteral("比準表名を変更せず取り込む"), names, namesLayout);
    OptHijunName[1] = radio(QStringLiteral("比準表名を変更して取り込む"), names, namesLayout);
    ImTxtHijunName = new QLineEdit(names);
    namesLayout->addWidget(ImTxtHijunName);
    connect(ImTxtHijunName, &QLineEdit::textEdited, this, [this] { OptHijunName[1]->setChecked(true); });
    Content(2)->addWidget(names);
    FraSakiCombo = new QGroupBox(QStringLiteral("取込先地域"), Page(2));
    auto* comboLayout = new QGridLayout(FraSakiCombo);
    CboChiikiSaki = new QComboBox(FraSakiCombo);
    CboYoutoSaki = new QComboBox(FraSakiCombo);
    comboLayout->addWidget(new QLabel(QStringLiteral("地域名"), FraSakiCombo), 0, 0);
    comboLayout->addWidget(CboChiikiSaki, 0, 1);
    comboLayout->addWidget(new QLabel(QStringLiteral("用途名"), FraSakiCombo), 1, 0);
    comboLayout->addWidget(CboYoutoSaki, 1, 1);
    connect(CboChiikiSaki, &QComboBox::activated, this, [this] { FillYoutoCombo(4); });
    Content(2)->addWidget(FraSakiCombo);
    FraSakiGrid = new QGroupBox(QStringLiteral("取込先地域"), Page(2));
    auto* gridLayout = new QGridLayout(FraSakiGrid);
    Spd_Kinrin = new SpreadGrid(FraSakiGrid);
    Spd_Kinrin->setObjectName(QStringLiteral("Spd_Kinrin"));
    Spd_Ruiji = new SpreadGrid(FraSakiGrid);
    Spd_Ruiji->setObjectName(QStringLiteral("Spd_Ruiji"));
    m_kinrin->StartObject(Spd_Kinrin);
    m_ruiji->StartObject(Spd_Ruiji);
    int column = 0;
    for (auto [label, sheet] : {std::pair{QStringLiteral("近隣地域"), m_kinrin.get()},
                                std::pair{QStringLiteral("類似地域"), m_ruiji.get()}}) {
        gridLayout->addWidget(new QLabel(label, FraSakiGrid), 0, column, 1, 2);
        gridLayout->addWidget(sheet->Spd, 1, column, 1, 2);
        for (int on = 0; on < 2; ++on) {
            auto* b = new QPushButton(on == 0 ? QStringLiteral("全てON") : QStringLiteral("全てOFF"), FraSakiGrid);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [sheet, on] {
                for (int row = 1; row <= sheet->Spd->maxRows(); ++row)
                    sheet->CellValue(1, row, Variant(qint32(on == 0 ? 1 : 0)));
            });
            gridLayout->addWidget(b, 2, column + on);
        }
        column += 2;
    }
    initRegionGrid(*m_kinrin);
    initRegionGrid(*m_ruiji);
    Content(2)->addWidget(FraSakiGrid, 1);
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

void FrmWizHijunImp::Disp(const QString& szPath)
{
    Prepare(szPath);
    exec();
}

void FrmWizHijunImp::Prepare(const QString& szPath)
{
    m_szPath = szPath;
    setWindowTitle(QStringLiteral("比準表ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ"));
    ShowPage(0);
    ImTxtSakiPath->setText(szPath);
    ImTxtHijunName->clear();
    OptPath[0]->setChecked(true);
    OptPath_Click(0);
    OptKbn[2]->setChecked(true);
    OptHijunName[0]->setChecked(true);
    OptDataKbn[0]->setChecked(true);
    FraSakiGrid->hide();
    LblMsg->clear();
    m_bMotoByKind = m_bSakiByKind = false;
}

void FrmWizHijunImp::OptPath_Click(int index)
{
    m_bOldSystem = index == 3;
    switch (index) {
    case 0: ImTxtMotoPath->setText(MduValmora::GetCardFolder()); break;
    case 4: ImTxtMotoPath->setText(MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Kihon")); break;
    default: ImTxtMotoPath->clear(); break;
    }
    const bool editable = index == 1 || index == 3;
    ImTxtMotoPath->setEnabled(editable);
    CsCmdRefer->setEnabled(editable);
    if (index != 4)
        LblMotoPath->setText(QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。"));
}

bool FrmWizHijunImp::CheckFolders()
{
    const QString source = trimmedRight(ImTxtMotoPath->text());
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
        dao::DatabasePtr db = openSource();
        if (!db)
            return false;
        const qint32 count = HijunImportStore::ItemCount(*db);
        MduDBCom::CloseDB(db, true);
        if (count == 0) {
            Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), sourceFile,
                        QStringLiteral("にある比準ﾃﾞｰﾀは0件なので取り込むことができません。"),
                        QStringLiteral("指定し直してください。")}));
            return false;
        }
    }
    m_bMotoByKind = !MduMain::IsFile(AppPaths::findFile(source, QStringLiteral("Terrion.MDB")));
    const QString target = trimmedRight(ImTxtSakiPath->text());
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
    LblChiiki0->setText(m_bMotoByKind ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
    LblYouto0->setText(m_bMotoByKind ? QStringLiteral("用途名") : QStringLiteral("符号"));
    return true;
}

dao::DatabasePtr FrmWizHijunImp::openSource(bool showErrors)
{
    const QString path = m_source.Path(trimmedRight(ImTxtMotoPath->text()), m_bOldSystem);
    if (path.isEmpty())
        return nullptr;
    dao::DatabasePtr db;
    try {
        // The older edition's file carries no identity of this program: no warning for it.
        MduDBCom::OpenDB(db, path, false, false, !m_bOldSystem);
    } catch (const VbError& e) {
        if (showErrors)
            MduMain::ShowErrMsg(e);
        return nullptr;
    }
    return db;
}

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
    if (n == 0) {
        if (!CheckFolders())
            return;
        FraSakiCombo->setVisible(m_bSakiByKind);
        FraSakiGrid->setVisible(!m_bSakiByKind);
        if (!FillHijunCombo() || !FillChiikiCombo(4) || !FillSakiRegions())
            return;
    }
    ShowPage(n + 1);
}

void FrmWizHijunImp::CmdBack_Click()
{
    ImportWizardFrame::CmdBack_Click();
}

int FrmWizHijunImp::filterKbn() const
{
    return OptKbn[0]->isChecked() ? 1 : OptKbn[1]->isChecked() ? 2 : 0;
}

bool FrmWizHijunImp::FillHijunCombo()
{
    const int position = CboHijun->currentIndex();
    CboHijun->clear();
    CboChiiki->clear();
    CboYouto->clear();
    const QString folder = trimmedRight(ImTxtMotoPath->text());
    if (folder.isEmpty()) {
        Warn(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        return false;
    }
    if (!MduMain::IsFolder(folder)) {
        Warn(QStringLiteral("指定したﾌｫﾙﾀﾞが存在しません。指定してください。"));
        return false;
    }
    dao::DatabasePtr db = openSource(false);
    if (!db)
        return false;
    const QStringList names = HijunImportStore::TableNames(*db);
    MduDBCom::CloseDB(db, true);
    CboHijun->addItems(names);
    CboHijun->setCurrentIndex(position < CboHijun->count() ? position : -1);
    if (CboHijun->currentIndex() < 0 && CboHijun->count() > 0 && position < 0)
        CboHijun->setCurrentIndex(0);
    return FillChiikiCombo(1);
}

bool FrmWizHijunImp::FillChiikiCombo(int mode)
{
    QComboBox* region = mode == 1 ? CboChiiki : CboChiikiSaki;
    QComboBox* use = mode == 1 ? CboYouto : CboYoutoSaki;
    const bool shared = mode == 1 ? m_bMotoByKind : m_bSakiByKind;
    region->clear();
    use->clear();
    if (shared) {
        region->addItem(kAllKinds, 0);
        use->addItem(kAllUses, 0);
    }
    try {
        if (shared && mode == 1) {
            dao::DatabasePtr db = openSource();
            if (!db)
                return false;
            const QList<qint32> kinds = HijunImportStore::RegionKinds(*db, CboHijun->currentText(), filterKbn());
            MduDBCom::CloseDB(db, true);
            for (const qint32 kind : kinds)
                region->addItem(MduValmora::RegionKindName(kind), kind);
        } else if (shared) {
            for (int kind = 1; kind <= 8; ++kind)
                region->addItem(MduValmora::RegionKindName(kind), kind);
        } else {
            region->addItem(MduValmora::RegionSideName(1), 1);
            region->addItem(MduValmora::RegionSideName(2), 2);
        }
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
    region->setCurrentIndex(region->count() ? 0 : -1);
    FillYoutoCombo(mode);
    return true;
}

void FrmWizHijunImp::FillYoutoCombo(int mode)
{
    QComboBox* region = mode == 1 ? CboChiiki : CboChiikiSaki;
    QComboBox* use = mode == 1 ? CboYouto : CboYoutoSaki;
    const bool shared = mode == 1 ? m_bMotoByKind : m_bSakiByKind;
    use->clear();
    if (shared)
        use->addItem(kAllUses, 0);
    const int chosen = region->currentIndex() >= 0 ? region->currentData().toInt() : -1;
    try {
        if (shared && mode == 1) {
            dao::DatabasePtr db = openSource();
            if (!db)
                return;
            auto uses = HijunImportStore::Uses(*db, CboHijun->currentText(), filterKbn(), chosen > 0 ? chosen : 0);
            MduDBCom::CloseDB(db, true);
            std::stable_sort(uses.begin(), uses.end(), [](const auto& a, const auto& b) {
                return MduValmora::UsageCode(a.first, a.second) < MduValmora::UsageCode(b.first, b.second);
            });
            for (const auto& [kind, name] : uses)
                use->addItem(name, 0);
        } else if (shared) {
            if (chosen > 0)
                for (int i = MduValmora::UsageFirst(chosen); i <= MduValmora::UsageCount(chosen); ++i)
                    use->addItem(MduValmora::UsageName(chosen, i), 0);
        } else if (mode == 1 && chosen > 0) {
            const QString terrion = AppPaths::findFile(trimmedRight(ImTxtMotoPath->text()), QStringLiteral("Terrion.MDB"));
            if (!MduMain::IsFile(terrion)) {
                Warn(lines({QStringLiteral("指定したﾌｫﾙﾀﾞ"), terrion,
                            QStringLiteral("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")}));
                return;
            }
            dao::DatabasePtr card;
            MduDBCom::OpenDB(card, terrion, false, false, true);
            const QString name = CboHijun->currentText();
            const int kbn = filterKbn();
            for (const CardRegion& r : HijunImportStore::CardRegions(*card, chosen)) {
                const bool uses = name.isEmpty() || (kbn != 2 && r.HyojunHijunName == name)
                                  || (kbn != 1 && r.ChiikiHijunName == name);
                if (!uses)
                    continue;
                const QString text = chosen == 1 || r.JyokyoFugou.isEmpty()
                                         ? r.Fugou
                                         : r.Fugou + QStringLiteral("-近隣地域") + r.JyokyoFugou;
                use->addItem(text, r.Code);
                use->setItemData(use->count() - 1, r.Fugou, Qt::UserRole + 1);
            }
            MduDBCom::CloseDB(card, true);
        }
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
    }
    use->setCurrentIndex(use->count() ? 0 : -1);
}

bool FrmWizHijunImp::FillSakiRegions()
{
    m_kinrin->Spd->setMaxRows(0);
    m_ruiji->Spd->setMaxRows(0);
    if (m_bSakiByKind)
        return true;
    const QString terrion = AppPaths::findFile(trimmedRight(ImTxtSakiPath->text()), QStringLiteral("Terrion.MDB"));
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
    filter.Kbn = filterKbn();
    filter.Card = !m_bMotoByKind;
    if (filter.Card) {
        filter.Side = CboChiiki->currentData().toInt();
        filter.Fugou = CboYouto->currentData(Qt::UserRole + 1).toString();
    } else {
        filter.Kind = CboChiiki->currentData().toInt();
        filter.Use = CboYouto->currentIndex() > 0 ? CboYouto->currentText() : QString();
    }
    dao::DatabasePtr db = openSource();
    if (!db)
        return;
    try {
        HijunImportStore::ForEachItem(*db, filter, [&](const ClsTHijunMain& item) {
            const auto text = [&](const char* f) { return item.COLDATA(QString::fromLatin1(f)).toString(); };
            QStringList cols{text("F_KOMOKU_NAME"), text("F_JYOKEN_NAME"),
                             MduValmora::YouinKindName(item.COLDATA(QStringLiteral("F_KBN")).toLong())};
            const QString kindName = MduValmora::RegionKindName(item.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toLong());
            if (m_bMotoByKind) {
                cols << text("F_YOUTO_NAME") << kindName;
            } else {
                const bool near = item.COLDATA(QStringLiteral("F_JR_KBN")).toLong() == 1;
                cols << (near ? QStringLiteral("近隣地域") : QStringLiteral("類似地域"))
                     << (near ? text("F_JYOKYO_FUGOU") : text("F_RUIJI_FUGOU")) << text("F_YOUTO_NAME") << kindName;
            }
            cols << text("F_HIJUN_NAME");
            auto* entry = new QTreeWidgetItem(LvwList, cols);
            entry->setData(0, Qt::UserRole, QLatin1Char('K') + text("F_CODE"));
            entry->setCheckState(0, Qt::Unchecked);
        });
    } catch (const VbError& e) {
        MessageService::show(QStringLiteral("エラー番号：%1 %2").arg(e.number()).arg(e.description()),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Critical);
    }
    MduDBCom::CloseDB(db, true);
}

bool FrmWizHijunImp::CheckStart()
{
    if (OptHijunName[1]->isChecked() && ImTxtHijunName->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("比準表名が未入力です。入力してください。"));
        MduMain::SetFocusSafe(this, ImTxtHijunName);
        return false;
    }
    return true;
}

void FrmWizHijunImp::CmdOK_Click()
{
    if (!CheckStart())
        return;
    setEnabled(false);
    m_bAsked = false;
    bool done = true;
    if (m_bSakiByKind) {
        done = ImportHijun(CboChiikiSaki->currentData().toInt(), CboChiikiSaki->currentText(), 0,
                           CboYoutoSaki->currentIndex() > 0 ? CboYoutoSaki->currentText() : QString());
    } else {
        for (int side = 1; side <= 2 && done; ++side) {
            ClaSpread& sheet = side == 1 ? *m_kinrin : *m_ruiji;
            for (int row = 1; row <= sheet.Spd->maxRows() && done; ++row)
                if (sheet.CellValue(1, row).toString() == QLatin1String("1"))
                    done = ImportHijun(side, MduValmora::RegionSideName(side), sheet.CellValue(2, row).toLong(),
                                       sheet.CellValue(3, row).toString());
        }
    }
    if (done) {
        MessageService::show(QStringLiteral("取り込み終了しました！"), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Information);
        FillHijunCombo();
    }
    m_bAsked = false;
    LblMsg->clear();
    setEnabled(true);
}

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
    const QString source = trimmedRight(ImTxtMotoPath->text());
    if (source.isEmpty() || !MduMain::IsFolder(source) || !MduMain::IsFile(AppPaths::findFile(source, QStringLiteral("Hijun.MDB")))) {
        Warn(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"));
        ShowPage(0);
        return false;
    }
    const QString targetFolder = trimmedRight(ImTxtSakiPath->text());
    const QString targetFile = AppPaths::findFile(targetFolder, QStringLiteral("Hijun.MDB"));
    const QString noTarget = QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。");
    if (targetFolder.isEmpty() || !MduMain::IsFile(targetFile)) {
        Warn(noTarget);
        return false;
    }
    // The target's terms.
    qint32 side = 0, jyokyoFugou = 0, kind = nKind;
    QString ruijiFugou, use = szText;
    if (!m_bSakiByKind) {
        const QString terrion = AppPaths::findFile(targetFolder, QStringLiteral("Terrion.MDB"));
        if (!MduMain::IsFile(terrion)) {
            Warn(noTarget);
            return false;
        }
        dao::DatabasePtr card;
        MduDBCom::OpenDB(card, terrion, false, false, true);
        side = nKind;
        kind = 0;
        for (const CardRegion& r : HijunImportStore::CardRegions(*card, nKind))
            if (r.Code == lnCode) {
                kind = r.ChiikiKbn;
                use = r.YoutoName;
                if (nKind == 1)
                    jyokyoFugou = r.Fugou.toInt();
                else
                    ruijiFugou = r.Fugou;
            }
        MduDBCom::CloseDB(card, true);
    }
    LblMsg->setText(QStringLiteral("取り込み中です・・・"));
    const BusyCursor busy;
    InitProgress(0, int(codes.size()), 0);
    dao::DatabasePtr from = openSource();
    dao::DatabasePtr to;
    if (!from)
        return false;
    const int dataKbn = OptDataKbn[1]->isChecked() ? 1 : OptDataKbn[2]->isChecked() ? 2 : 0;
    try {
        MduDBCom::OpenDB(to, targetFile, false, false, true);
        const auto ask = [this, &to](const QString& code) {
            FrmCopyDlg dialog(this);
            return dialog.Disp(*to, code, 1);
        };
        dao::Transaction pass(*to);
        bool cancel = false;
        for (const qint32 code : codes) {
            ClsTHijunMain moto;
            moto.COLDATA(QStringLiteral("F_CODE"), Variant(code));
            if (moto.ReadPrimary(*from)) {
                ClsTHijunMain saki;
                saki.CopyData(moto);
                if (OptHijunName[1]->isChecked())
                    saki.COLDATA(QStringLiteral("F_HIJUN_NAME"), Variant(trimmedRight(ImTxtHijunName->text())));
                if (kind)
                    saki.COLDATA(QStringLiteral("F_CHIIKI_KBN"), Variant(kind));
                if (!use.isEmpty())
                    saki.COLDATA(QStringLiteral("F_YOUTO_NAME"), Variant(use));
                saki.COLDATA(QStringLiteral("F_JR_KBN"), Variant(side));
                saki.COLDATA(QStringLiteral("F_JYOKYO_FUGOU"), Variant(jyokyoFugou));
                saki.COLDATA(QStringLiteral("F_RUIJI_FUGOU"), Variant(ruijiFugou));
                const bool fits = kind == 0
                                  || (moto.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toLong() == kind
                                      && (m_bSakiByKind || moto.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString()
                                                               == saki.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString()));
                if (fits) {
                    if (m_bOldSystem)
                        saki.COLDATA(QStringLiteral("F_KOMOKU_NAME"),
                                     Variant(HijunImportStore::ConvertOldKomokuName(
                                         moto.COLDATA(QStringLiteral("F_KBN")).toLong(),
                                         moto.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(),
                                         moto.COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString())));
                    // The item with its child rows, or nothing.
                    ImportTables::AllOrNothing(*to, [&] {
                        if (HijunImportStore::CopyHijunMain(*to, saki, m_nCopyAnswer, cancel, ask))
                            HijunImportStore::CopyChildren(*from, *to, moto.COLDATA(QStringLiteral("F_CODE")),
                                                           saki.COLDATA(QStringLiteral("F_CODE")), dataKbn);
                    });
                }
            }
            if (cancel)
                break;
            StepProgress();
        }
        pass.commit();
    } catch (const VbError& e) {
        MduDBCom::CloseDB(from, true);
        MduDBCom::CloseDB(to, true);
        InitProgress(0, 100, 0);
        MduMain::ShowErrMsg(e);
        return false;
    }
    MduDBCom::CloseDB(from, true);
    MduDBCom::CloseDB(to, true);
    MduDBCom::RepairCompactDB(targetFile);
    InitProgress(0, 100, 0);
    LblMsg->clear();
    return true;
}
