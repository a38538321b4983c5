/*
 * Imports comparison cases of one kind into a folder's Hikaku.MDB, either from the database of
 * another folder or from a text file. Prepare checks the target folder, opens its database into
 * m_db and loads the master names, and has to run before any page is used. The step from page 0 to
 * page 1 lists the source, in the list view for a folder or in the grid for a file, and the start
 * button on page 2 imports the ticked rows. The listing leaves m_listedFolder or
 * m_listedLineOffset behind, and the import relies on them to read the same source that was shown.
 */
#include "import/wizards/FrmWizHikakuImport.h"

#include "foundation/EscapeMarkers.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "import/CaseFolderCopy.h"
#include "import/CaseImportRun.h"
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"
#include "import/ImportTables.h"
#include "import/wizards/ListingBudget.h"
#include "import/wizards/UniFmtGrid.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/Cp932.h"
#include "platform/CardFile.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/TextLineReader.h"
#include "platform/WorkCopy.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "screens/ClaSpread.h"
#include "screens/ClsSPDKouki.h"
#include "screens/FrmCopyDlg.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraListView.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"

#include <QDir>
#include <cerrno>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What differs between the kinds in wording, plus iniKey, the key under which the last source path
// of that kind is kept in Import.ini. The strings are UTF-8 and go through u() before they reach a
// widget.
struct KindTexts {
    const char* caption;
    const char* fileOption;
    const char* fileLabel;
    const char* keyMessage;
    const char* iniKey;
};

// In the order of the kinds, so kind 3 is entry 2. The first two labels ask for a file and the
// last two for a folder, which has to agree with what CsCmdRefer_Click offers and ListFile
// expects.
const KindTexts kKinds[4] = {
    {"公示地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "公示地CSVﾃﾞｰﾀからの取込", "公示地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。",
     "当処理では価格時点+標準地番号をｷｰとして取り込みを行います。", "KoujiPath"},
    {"基準地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "基準地CSVﾃﾞｰﾀからの取込", "基準地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。",
     "当処理では価格時点+基準地番号をｷｰとして取り込みを行います。", "KijunPath"},
    {"取引事例ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(取引事例)からの取込",
     "取引事例のﾃﾞｰﾀ(Jirei10.TXT)が入っているﾌｫﾙﾀﾞを指定してください。",
     "当処理では取引事例番号をｷｰとして取り込みを行います。", "JireiPath"},
    {"収益事例(間接)ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(収益事例（間接）)からの取込",
     "収益事例のﾃﾞｰﾀ(Jirei31.TXT)が入っているﾌｫﾙﾀﾞを指定してください。",
     "当処理では収益事例番号をｷｰとして取り込みを行います。", "ShuekiPath"},
};

// The bound keeps the index within 0 to 3 for whatever kind comes in: 0, the value before Prepare,
// gives the first entry and 9 would give the last.
const KindTexts& texts(int kind) { return kKinds[qBound(1, kind, 4) - 1]; }

QString u(const char* text) { return QString::fromUtf8(text); }

void inform(const QString& text)
{
    MessageService::show(text, QGuiApplication::applicationDisplayName(), MessageIcon::Information);
}

// The folder in the form the program compares: "/" separators, no trailing separator, upper case.
QString folderKey(const QString& folder)
{
    // For example "/data/Card/ " becomes "/DATA/CARD". Two folders whose names differ only in case
    // therefore count as the same one.
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder.trimmed()));
    // The length test keeps a bare "/" from being cut down to an empty string.
    while (f.endsWith(QLatin1Char('/')) && f.size() > 1)
        f.chop(1);
    return f.toUpper();
}

// The listing grid as the run reads it.
class GridSource : public CaseImportSource {
public:
    // Holds a reference only, so the sheet has to outlive the source, and the run sees the marks
    // and cells as they are at the moment it reads them.
    explicit GridSource(ClaSpread& sheet) : m_sheet(sheet) {}
    qint32 RowCount() const override { return m_sheet.Spd->maxRows(); }
    qint32 ColCount() const override { return m_sheet.Spd->maxCols(); }
    // Column 1 is the mark column in both kinds of listing. The value is compared as text, so a
    // number 1 and the string "1" both count as marked.
    bool Marked(qint32 row) const override { return m_sheet.CellValue(1, row).toString() == QLatin1String("1"); }
    Variant Cell(qint32 col, qint32 row) const override { return m_sheet.CellValue(col, row); }
    // Hands over count cells from column col onwards. take receives the offset from 0, not the
    // grid column: with col 4 the cell of column 6 arrives as 2. Numbers come as a Variant, text
    // as a view that owns nothing, so take should use or copy it before returning.
    void ReadRow(qint32 row, qint32 col, qint32 count, const std::function<void(qint32, const CellRead&)>& take) const override
    {
        ClaSpread::RowReader cells(m_sheet, row);
        for (qint32 i = 0; i < count; ++i) {
            const SpreadWritten value = cells.Value(col + i);
            if (const double* number = std::get_if<double>(&value))
                take(i, Variant(*number));
            else
                take(i, std::get<QStringView>(value));
        }
    }

private:
    ClaSpread& m_sheet;
};

// The item count of the first line of a file, quoted separators and full-width marks protected.
qint32 CountFileItems(const QString& szPath)
{
    // A file that can't be opened and one with an empty first line both count as 0 items.
    QFile file;
    if (!CardFile::open(file, szPath, QIODevice::ReadOnly))
        return 0;
    // The limit keeps a file without line breaks from being read into memory whole.
    QByteArray line = file.readLine(TextLineReader::kMaxLineBytes + 1);
    // Cuts at the first CR, which also drops the LF of a CRLF ending; the loop below handles lines
    // that end in LF alone.
    line.truncate(line.indexOf('\r') >= 0 ? line.indexOf('\r') : line.size());
    while (line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty())
        return 0;
    // The separators are protected while the quotes are still there to show which ones are quoted.
    // With the quotes removed first, 1,"a,b",3 would count as four items instead of three.
    QString text = EscapeMarkers::Set(Cp932::decode(line), QLatin1Char(','));
    text.remove(QLatin1Char('"'));
    // Empty items count too: "a,,b," gives 4.
    return qint32(text.split(QLatin1Char(',')).size());
}

} // namespace


// Builds the widgets of the three pages once. The texts that depend on the kind stay open here and
// are filled in by InitWizard, since the kind is not known before Prepare.
FrmWizHikakuImport::FrmWizHikakuImport(QWidget* parent)
    : ImportWizardFrame(QStringLiteral("FrmWizHikakuImport"), QStringLiteral("閉じる(&Q)"), parent),
      m_sheet(std::make_unique<ClaSpread>()),
      m_listingMemory(ListingBudget::machineBytes())
{
    // Source page.
    SetPageTitle(0, QStringLiteral(" 取込ﾃﾞｰﾀとﾌｫﾙﾀﾞ選択"));
    auto* dataFrame = new QGroupBox(QStringLiteral("取込ﾃﾞｰﾀ選択"), Page(0));
    auto* dataLayout = new QVBoxLayout(dataFrame);
    OptDataKbn[0] = new QRadioButton(QStringLiteral("当ｼｽﾃﾑのﾃﾞｰﾀを任意のﾌｫﾙﾀﾞより取込"), dataFrame);
    // Gets its text in InitWizard, from the fileOption of the kind.
    OptDataKbn[1] = new QRadioButton(dataFrame);
    // The frame is the parent of the two form options, which makes them an exclusive group of
    // their own; as siblings of OptDataKbn, choosing a form would clear the choice of source.
    FrameNemdo = new QGroupBox(dataFrame);
    FrameNemdo->setObjectName(QStringLiteral("FrameNemdo"));
    auto* nendoLayout = new QHBoxLayout(FrameNemdo);
    OptDataNendo[0] = new QRadioButton(QStringLiteral("平成23年形式"), FrameNemdo);
    OptDataNendo[1] = new QRadioButton(QStringLiteral("平成18年形式"), FrameNemdo);
    nendoLayout->addWidget(OptDataNendo[0]);
    nendoLayout->addWidget(OptDataNendo[1]);
    nendoLayout->addStretch(1);
    OptDataNendo[0]->setChecked(true);
    dataLayout->addWidget(OptDataKbn[0]);
    dataLayout->addWidget(OptDataKbn[1]);
    dataLayout->addWidget(FrameNemdo);
    Content(0)->addWidget(dataFrame);

    FraMotoSelect = FolderOptions(OptPath, Page(0));
    FraMotoSelect->setObjectName(QStringLiteral("FraMotoSelect"));
    Content(0)->addWidget(FraMotoSelect);

    PathBoxes(LblMotoData, ImTxtMotoPath, CsCmdRefer, ImTxtSakiPath);
    OptDataKbn[0]->setChecked(true);
    // clicked comes from the user's own clicks and not from setChecked, so presetting an option in
    // code does not run these handlers.
    for (int i = 0; i < 2; ++i) {
        connect(OptDataKbn[i], &QRadioButton::clicked, this, [this, i] { OptDataKbn_Click(i); });
        connect(OptPath[i], &QRadioButton::clicked, this, [this, i] { OptPath_Click(i); });
    }
    connect(CsCmdRefer, &QPushButton::clicked, this, [this] { CsCmdRefer_Click(); });

    // Listing page: the list view for another folder, the grid for a file, at the same place.
    SetPageTitle(1, QStringLiteral(" ﾃﾞｰﾀ選択"));
    Content(1)->addWidget(CheckButtons([this](int i) { CmdCheck_Click(i); }, Page(1)));
    LvwList = new QTreeWidget(Page(1));
    LvwList->setObjectName(QStringLiteral("LvwList"));
    LvwList->setRootIsDecorated(false);
    connect(LvwList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { MduValmora::SortListView(LvwList, column); });
    Spd = new SpreadGrid(Page(1));
    Spd->setObjectName(QStringLiteral("Spd"));
    // The sheet works on Spd from here on; the listing, the check buttons and the import all reach
    // the grid through it.
    m_sheet->StartObject(Spd);
    // Both in one place; the listing shows one of them.
    Content(1)->addWidget(LvwList, 1);
    Content(1)->addWidget(Spd, 1);
    Spd->hide();
    // Stays hidden except while CmdNext_Click is listing.
    PanMsg = new QLabel(QStringLiteral("只今読み込み中です・・・"), Page(1));
    PanMsg->setAlignment(Qt::AlignCenter);
    PanMsg->hide();
    Content(1)->addWidget(PanMsg);

    // Start page.
    SetPageTitle(2, QStringLiteral(" 取込設定完了"));
    Content(2)->addWidget(StartBanner(Page(2)));
    PanSetteiEndMsg = new QLabel(Page(2));
    PanSetteiEndMsg->setObjectName(QStringLiteral("PanSetteiEndMsg"));
    PanSetteiEndMsg->setFrameShape(QFrame::Panel);
    PanSetteiEndMsg->setFrameShadow(QFrame::Sunken);
    Content(2)->addWidget(PanSetteiEndMsg);
    Content(2)->addStretch(1);
    resize(720, 520);
}

FrmWizHikakuImport::~FrmWizHikakuImport()
{
    if (m_kind)
        SaveImportPath();
    MduDBCom::CloseDB(m_db, true);
}

void FrmWizHikakuImport::Disp(const QString& szPath, int eHikakuKbn)
{
    if (Prepare(szPath, eHikakuKbn))
        exec();
}

// The checks run before anything of the wizard is filled in, so after False neither m_db is open
// nor InitWizard has run. m_szPath and m_kind are set first because InitWizard works from them.
bool FrmWizHikakuImport::Prepare(const QString& szPath, int eHikakuKbn)
{
    m_szPath = szPath;
    m_kind = eHikakuKbn;
    if (!MduMain::IsFile(AppPaths::findFile(szPath, QStringLiteral("Mst.MDB")))) {
        Warn(QStringList{QStringLiteral("指定したﾌｫﾙﾀﾞ"), szPath,
                         QStringLiteral("には当ｼｽﾃﾑのﾏｽﾀﾃﾞｰﾀが存在しません。ﾏｽﾀを設定してください。")}
                 .join(Conventions::CrLf));
        return false;
    }
    // The title check applies only to a folder other than the current card folder.
    if (folderKey(szPath) != folderKey(MduValmora::GetCardFolder())) {
        const QString noTitle = QStringLiteral("表題登録が行われていません。表題登録を先に行ってください。");
        const QString terrion = AppPaths::findFile(szPath, QStringLiteral("Terrion.MDB"));
        if (!MduMain::IsFile(terrion)) {
            Warn(noTitle);
            return false;
        }
        // Opened just to look up the title record with F_CODE 1, and closed again before the
        // result is judged so that no path leaves it open.
        dao::DatabasePtr card;
        MduDBCom::OpenDB(card, terrion, false, false, true);
        ClsTTRTitle title;
        title.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
        const bool found = card && title.ReadPrimary(*card);
        MduDBCom::CloseDB(card, true);
        if (!found) {
            Warn(noTitle);
            return false;
        }
    }
    // Stays open for the life of the wizard: ImportFile writes through it and the destructor
    // closes it. ImportOtherFolder opens a handle of its own on the target instead.
    MduDBCom::OpenDB(m_db, AppPaths::findFile(szPath, QStringLiteral("Hikaku.MDB")), false, false, true);
    // The era and municipality names of the imported cases come from the folder's masters.
    MduTBL::OpenMstDB(szPath);
    // The loaders are given no folder or database, so they have to stand between OpenMstDB and
    // CloseMstDB.
    MduTBL::LoadCodeTables();
    MduTBL::LoadKen();
    MduTBL::LoadShi();
    MduTBL::CloseMstDB();
    InitWizard();
    return true;
}

// Puts the wizard back on its first page with the texts of m_kind, the target folder and the
// source path last used for this kind.
void FrmWizHikakuImport::InitWizard()
{
    const KindTexts& t = texts(m_kind);
    setWindowTitle(u(t.caption));
    ShowPage(0);
    ShowPath(ImTxtSakiPath, m_szPath);
    OptDataKbn[1]->setText(u(t.fileOption));
    PanSetteiEndMsg->setText(u(t.keyMessage));
    // Only the transaction cases come in two file forms, so the choice of form is shown for kind 3
    // alone.
    FrameNemdo->setVisible(m_kind == 3);
    ImTxtMotoPath->setText(MduMain::ReadIniString(QStringLiteral("取得元"), QString::fromLatin1(t.iniKey), importIniPath()));
}

QString FrmWizHikakuImport::importIniPath() const
{
    // Used for reading in InitWizard and for writing in SaveImportPath, so both sides keep to the
    // same file beside the program.
    return MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Import.ini");
}

void FrmWizHikakuImport::SaveImportPath()
{
    MduMain::WriteIniString(QStringLiteral("取得元"), QString::fromLatin1(texts(m_kind).iniKey), importIniPath(),
                            ImTxtMotoPath->text());
}

// A file source has no use for the choice between the card folder and another folder, so that
// group is shown for the folder source only.
void FrmWizHikakuImport::OptDataKbn_Click(int index)
{
    LblMotoData->setText(index == 0 ? QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。") : u(texts(m_kind).fileLabel));
    FraMotoSelect->setVisible(index == 0);
}

// Option 0 fixes the source to the current card folder and locks the box and the browse button.
// Option 1 empties the box and opens both for input.
void FrmWizHikakuImport::OptPath_Click(int index)
{
    if (index == 0)
        ShowPath(ImTxtMotoPath, MduValmora::GetCardFolder());
    else
        ImTxtMotoPath->clear();
    ImTxtMotoPath->setEnabled(index == 1);
    CsCmdRefer->setEnabled(index == 1);
}

void FrmWizHikakuImport::CsCmdRefer_Click()
{
    QString chosen;
    // Kinds 3 and 4 pick a folder even for a file source, as the file's name is fixed and ListFile
    // looks for it there. Only a price list is chosen as a file.
    if (OptDataKbn[0]->isChecked() || m_kind >= 3) {
        // The dialog starts at the path in the box only if that is an existing folder; otherwise
        // it gets no start folder.
        const QString start = MduMain::IsFolder(PathIn(ImTxtMotoPath)) ? PathIn(ImTxtMotoPath) : QString();
        chosen = MduMain::BrowseFolder(this, start, QString());
    } else {
        chosen = MduMain::OpenFileDialog(this, QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT;*.CSV)|*.TXT;*.CSV"), QString(),
                                         QStringLiteral("CSVﾌｧｲﾙを指定してください。"));
    }
    // An empty result leaves the path in the box as it was.
    if (!chosen.isEmpty())
        ShowPath(ImTxtMotoPath, chosen);
}

void FrmWizHikakuImport::CmdNext_Click()
{
    const int current = CurrentPage();
    if (current < 0)
        return;
    // The path is demanded on leaving the listing, not on entering it: from page 0 an empty path
    // is let through and the listing functions return without reading.
    if (current == 1 && ImTxtMotoPath->text().isEmpty()) {
        Warn(QStringLiteral("取込元を選択してください。"));
        return;
    }
    const int next = current + 1;
    // The page changes before the listing starts, so that a stopped listing can send the user back
    // to page 0 and that page stays in front.
    ShowPage(next);
    if (next == 1) {
        const BusyCursor busy;
        PanMsg->show();
        // Painted at once, because ListData keeps control until it is done and an ordinary update
        // would wait for the event loop.
        PanMsg->repaint();
        ListData();
        PanMsg->hide();
    }
}

void FrmWizHikakuImport::CmdOK_Click()
{
    StartImport();
}

void FrmWizHikakuImport::CmdCheck_Click(int index)
{
    // ListData hides one of the two views, and this flag tells which one the buttons act on.
    // isHidden reads that setting itself, independent of whether the page is on screen.
    if (!LvwList->isHidden()) {
        CheckListItems(LvwList, index);
        return;
    }
    for (int row = 1; row <= Spd->maxRows(); ++row) {
        // Index 0 marks every row, 1 reverses the marks and any other index clears them: marks 1,
        // 0, 1 become 0, 1, 0 under index 1.
        const bool on = index == 0 || (index == 1 && m_sheet->CellValue(1, row).toString() != QLatin1String("1"));
        m_sheet->CellValue(1, row, Variant(on ? qint32(1) : qint32(0)));
    }
}

// The program's work folder is emptied by every file listing: it cannot be a source.
bool FrmWizHikakuImport::refusedSource(const QString& folder) const
{
    const QString temp = MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Temp");
    if (folderKey(folder) == folderKey(temp)) {
        Warn(QStringLiteral("作業用のﾌｫﾙﾀﾞ(Temp)は取込元に指定できません。別のﾌｫﾙﾀﾞを指定してください。"));
        return true;
    }
    // Applies to the folder source only. A text file may lie in the target folder, since it is a
    // different file from the Hikaku.MDB being written.
    if (OptDataKbn[0]->isChecked() && folderKey(folder) == folderKey(PathIn(ImTxtSakiPath))) {
        Warn(QStringLiteral("取込元と取込先が同じﾌｫﾙﾀﾞです。別のﾌｫﾙﾀﾞを指定してください。"));
        return true;
    }
    return false;
}

void FrmWizHikakuImport::ListData()
{
    try {
        const bool other = OptDataKbn[0]->isChecked();
        // Set before the listing, as CmdCheck_Click goes by it afterwards, even when the listing
        // is refused halfway.
        LvwList->setHidden(!other);
        Spd->setHidden(other);
        if (other) {
            ListOtherFolder();
        } else {
            repaint();
            ListFile();
        }
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
    }
}

// Works in a fixed order: choose the reader, find the file, refuse unsuitable folders, copy it to
// the work folder, check size and layout, then fill the grid. Each check that fails shows its
// message and returns.
void FrmWizHikakuImport::ListFile()
{
    QString path = PathIn(ImTxtMotoPath);
    if (path.isEmpty())
        return;
    std::unique_ptr<ClsSPDKouki> loader;
    std::unique_ptr<UniFmtEngine> engine;
    // Points into the object that engine owns after the move, so it is valid only as long as
    // engine is. Left null for the other forms, which selects the general reader further down.
    clsUniFmt2011* jirei2011 = nullptr; // the 2011 engine, whose JIREI files are comma-separated
    QString canonical;   // the file name the engine chooses its layout by
    if (m_kind <= 2) {
        loader = std::make_unique<ClsSPDKouki>();
        // InitSpread has to come before the size check below, which takes the column count from
        // the grid it sets up.
        loader->StartObject(*m_sheet);
        loader->InitSpread();
    } else {
        if (m_kind == 3 && OptDataNendo[0]->isChecked()) {
            auto form2011 = std::make_unique<clsUniFmt2011>();
            jirei2011 = form2011.get();
            engine = std::move(form2011);
        } else {
            engine = std::make_unique<clsUniFmt>();
        }
        canonical = m_kind == 3 ? QStringLiteral("JIREI10.TXT") : QStringLiteral("JIREI31.TXT");
        // For kinds 3 and 4 the box holds a folder; from here on path is the file itself, as it is
        // for a price list.
        path = AppPaths::findFile(path, canonical);
    }
    if (!MduMain::IsFile(path)) {
        Warn(QStringList{QStringLiteral("指定したﾌｫﾙﾀﾞ"), path,
                         QStringLiteral("には指定したCSVﾌｧｲﾙが存在しません。指定し直してください。")}
                 .join(Conventions::CrLf));
        return;
    }
    // Has to stand before the work folder is emptied, or a source lying in it would be deleted
    // before it was copied. A price list is judged by the folder part of its path, the other kinds
    // by the folder in the box.
    if (refusedSource(m_kind <= 2 ? MduMain::GetFolderPart(path) : PathIn(ImTxtMotoPath)))
        return;
    // The engine is given the canonical name, whatever the file's own spelling.
    if (engine) {
        // Comes before the first use of DataCnt, which the size check and the item check below
        // depend on.
        engine->InitClass(2, canonical);
        Spd->setMaxCols(0);
        Spd->setMaxRows(0);
    }
    // The file is read from a copy in the work folder, taken while the file stayed as it was.
    const QString temp = MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Temp");
    MduMain::MakeFolder(temp);
    MduMain::DeleteFile(temp + QStringLiteral("/*"));   // by the names' bytes, as the program folder may be named
    const QString copy = QDir(temp).filePath(MduMain::GetFileNamePart(path));
    switch (WorkCopy::copy(path, copy)) {
    case WorkCopy::Result::Copied:
        break;
    case WorkCopy::Result::Changed:
        Warn(WorkCopy::changedMessage(path));
        return;
    case WorkCopy::Result::Unreadable: {
        // errno is taken directly after the copy, before another call can change it. If it yields
        // no specific text, the general message is shown.
        const QString refusal = CardFile::refusal(path, errno);
        Warn(refusal.isEmpty() ? QStringLiteral("ファイル %1 を読み込めませんでした。").arg(NativeName::asText(path)) : refusal);
        return;
    }
    }
    // Measured before a row is loaded, so a file too large for m_listingMemory is refused instead
    // of filling the grid halfway. A price list is reckoned by the grid's columns, the others by
    // the engine's item count. The line count found here is also the total for the progress of a
    // price list.
    const ListingBudget::Scan scan =
        loader ? ListingBudget::scan(copy, m_sheet->Spd->maxCols(), ListingBudget::Rows::Cells, m_listingMemory)
               : ListingBudget::scan(copy, engine->DataCnt(), ListingBudget::Rows::KeptLines, m_listingMemory);
    if (!scan.refusal.isEmpty()) {
        Warn(scan.refusal);
        return;
    }
    // Only the first line is compared with the engine's item count, enough to turn away a file of
    // another layout. Price lists are not checked here.
    if (!loader && CountFileItems(copy) != engine->DataCnt()) {
        Warn(QStringLiteral("このファイルは取り込みできません。") + Conventions::CrLf);
        return;
    }
    // Listed with its progress; 中止 leaves the grid empty and goes back to the source.
    constexpr int kSteps = 1000;
    // Scales the progress to kSteps: 250 of 2000 gives 125. The multiplication comes first, since
    // 250 / 2000 in whole numbers would be 0. A total of 0 shows 0, and a count beyond the total
    // stops at the full bar. The result tells the reader whether to go on.
    const auto going = [this](qint64 done, qint64 total) {
        PBar->setValue(total > 0 ? int(qMin(done, total) * kSteps / total) : 0);
        return Running();
    };
    BeginLongStep();
    InitProgress(0, kSteps, 0);
    std::int16_t read = -1;
    if (loader) {
        loader->File2SpreadEx(copy, m_kind, {}, [&](qint32 rows) { return going(rows, scan.lines); });
    } else {
        UniFmtGrid::InitSpread(*engine, *m_sheet);
        read = jirei2011 ? UniFmtGrid::File2SpreadJIREI(*jirei2011, *m_sheet, copy, true, going)
                         : UniFmtGrid::File2Spread(*engine, *m_sheet, copy, true, going);
    }
    const bool stopped = EndLongStep();
    InitProgress(0, kSteps, 0);
    // The rows read so far are dropped, so a partial listing can't be marked and imported.
    if (stopped) {
        Spd->setMaxRows(0);
        ShowPage(0);
        return;
    }
    if (loader) {
        m_listedLineOffset = 2;   // the list's header and caption lines
        return;
    }
    // A result of 0 counts as a failure only when the engine also gives an error text; without
    // one, the listing is simply empty.
    if (read == 0 && !engine->ReadError().isEmpty()) {
        Spd->setMaxRows(0);
        Warn(engine->ReadError());
        return;
    }
    // Puts the mark column in front, where GridSource and CmdCheck_Click look for it. This shifts
    // the engine's columns by one, so the hiding is set again after the insertion and not before.
    m_sheet->InsertCol(1, 1);
    m_sheet->CellHidden(1, -4, false);   // the hidden columns moved to 2 and 3
    m_sheet->CellHidden(2, -4, true);
    m_sheet->CellHidden(3, -4, true);
    m_sheet->SetupCellTypeCheck(1, -1, true);
    m_sheet->CellValue(1, 0, Variant(QStringLiteral("印")));
    m_sheet->ColWidth(1, 5);
    // Here grid row 1 is the first line of the file.
    m_listedLineOffset = 0;
    MduMain::SetFocusSafe(this, Spd);
    // An empty grid has no cell to move to.
    if (Spd->maxRows() >= 1)
        m_sheet->MoveActiveCell(1, 1);
}

void FrmWizHikakuImport::ListOtherFolder()
{
    const QString folder = PathIn(ImTxtMotoPath);
    if (folder.isEmpty() || !MduMain::IsFolder(folder))
        return;
    const QString file = AppPaths::findFile(folder, QStringLiteral("Hikaku.MDB"));
    if (!MduMain::IsFile(file)) {
        Warn(QStringList{QStringLiteral("指定したﾌｫﾙﾀﾞ"), MduMain::AddPathSep(folder) + QStringLiteral("Hikaku.MDB"),
                         QStringLiteral("には当ｼｽﾃﾑの公示地・基準地・取引事例ﾃﾞｰﾀが存在しません。指定し直してください。")}
                 .join(Conventions::CrLf));
        return;
    }
    // Checked before UpgradeFolder, so a refused folder is left untouched.
    if (refusedSource(folder))
        return;
    UpgradeFolder(folder);
    dao::DatabasePtr source;
    MduDBCom::OpenDB(source, file, true, false, true);
    // Cleared only after the checks. A refused folder leaves the earlier rows in place along with
    // m_listedFolder, so the two still belong together.
    LvwList->clear();
    QStringList headers;
    QList<int> widths;   // twips
    const QString numberTitles[4] = {QStringLiteral("公示地番号"), QStringLiteral("基準地番号"),
                                     QStringLiteral("取引事例番号"), QStringLiteral("収益事例番号")};
    // The kind runs from 1 to 4, the titles from 0 to 3.
    headers << numberTitles[m_kind - 1];
    widths << 2500;
    if (m_kind <= 2) {
        headers << QStringLiteral("価格時点");
        widths << 1400;
    }
    headers << QStringLiteral("地域区分名");
    widths << 2500;
    LvwList->setHeaderLabels(headers);
    // 15 twips make one pixel at 96 dpi, so 2500 becomes 166 and 1400 becomes 93, with the
    // fraction dropped.
    for (int i = 0; i < widths.size(); ++i)
        LvwList->setColumnWidth(i, widths[i] / 15);
    QStringList unshown;
    // Errors are caught here rather than in ListData so that the source is closed below in either
    // case.
    try {
        for (const CaseFolderCopy::ListedCase& c : CaseFolderCopy::ListCases(*source, m_kind)) {
            auto* item = new QTreeWidgetItem(LvwList);
            // The case code with a K behind it, 12 as "12K". ImportOtherFolder cuts off that last
            // character to get the code back, so the two have to change together.
            item->setData(0, Qt::UserRole, QString::number(c.Code) + QLatin1Char('K'));
            item->setText(0, c.Number);
            item->setCheckState(0, Qt::Unchecked);
            // The column after the number is the price date for kinds 1 and 2 and the region for
            // the others; col++ moves the region on to column 2 when a date is shown.
            int col = 1;
            if (m_kind <= 2) {
                item->setText(col++, MduTBL::FormatWareki(c.Jiten));
                // Collected over the whole list, so that one message at the end covers all of them
                // instead of a box for each case.
                if (!c.Unshown.isEmpty())
                    unshown << c.Number + QStringLiteral("：") + c.Unshown;
            }
            item->setText(col, c.ChiikiKbn ? MduValmora::RegionKindName(c.ChiikiKbn, false) : QString());
        }
        // Recorded once every case is listed. ImportOtherFolder reads the codes from this folder,
        // as they mean nothing in another database.
        m_listedFolder = folder;
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            MessageService::show(note, QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
    } catch (const VbError& e) {
        MessageService::show(QStringLiteral("エラー番号：%1 %2").arg(e.number()).arg(e.description()),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Critical);
    }
    MduDBCom::CloseDB(source, true);
}

void FrmWizHikakuImport::StartImport()
{
    if (OptDataKbn[0]->isChecked()) {
        // Keeps the wizard from taking a second start while the copy runs. The file import leaves
        // it enabled, because its stop button has to remain usable.
        setEnabled(false);
        ImportOtherFolder();
        setEnabled(true);
    } else {
        ImportFile();
    }
}

void FrmWizHikakuImport::ImportFile()
{
    const GridSource source(*m_sheet);
    // Counted before the question, which names the number, and used again as the length of the
    // progress bar.
    const qint32 count = CaseImportRun::MarkedCount(source);
    if (count == 0) {
        MessageService::show(QStringLiteral("取り込むﾃﾞｰﾀのﾁｪｯｸをいれてください！"),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
        return;
    }
    if (MessageService::show(QStringLiteral("印にﾁｪｯｸを入れた%1件のﾃﾞｰﾀを取り込みます。").arg(count) + Conventions::CrLf
                                 + QStringLiteral("よろしいですか？"),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Question, MessageButtons::YesNo,
                             MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    // Tells the run how the grid's columns are laid out: kinds 1 and 2 share one layout, and kind
    // 3 depends on the form chosen on the first page.
    CaseImportFile file = CaseImportFile::PriceList;
    if (m_kind == 3)
        file = OptDataNendo[0]->isChecked() ? CaseImportFile::Jirei10H23 : CaseImportFile::Jirei10H18;
    else if (m_kind == 4)
        file = CaseImportFile::Jirei31;
    // Declared outside the block, since the messages are shown after the run and the busy cursor
    // have ended.
    CaseImportReport report;
    {
        // Written with its progress; 中止 (or the close box) ends the run with nothing written.
        const BusyCursor busy;
        BeginLongStep();
        InitProgress(0, count, 0);
        // Given the line offset of the listing, by which a grid row can be matched to its line in
        // the file.
        CaseImportRun run(*m_db, m_kind, file, m_listedLineOffset);
        // Called during Run after each step. It moves the bar and passes on a stop request; the
        // connection ends with run at the end of the block.
        connect(&run, &CaseImportRun::Step, this, [this, &run] {
            StepProgress();
            if (!Running())
                run.Stop();
        });
        try {
            report = run.Run(source);
        } catch (const VbError& e) {
            // The long step is closed before the error box appears, so the wizard is back in its
            // normal state on this path as well.
            EndLongStep();
            InitProgress(0, count, 0);
            MduMain::ShowErrMsg(e);
            return;
        }
        EndLongStep();
        InitProgress(0, count, 0);
    }
    if (report.Stopped) {
        inform(QStringLiteral("取込を中止しました。何も取り込んでいません。"));
        return;
    }
    inform(QStringLiteral("取込が完了しました！"));
    // Rows that were left out do not prevent the completion message; they follow it in a box of
    // their own.
    if (!report.Problems.isEmpty())
        Warn(QStringLiteral("次の行は取り込みませんでした。") + Conventions::CrLf + report.Problems.join(Conventions::CrLf));
}

void FrmWizHikakuImport::ImportOtherFolder()
{
    QList<qint32> codes;
    for (int i = 0; i < LvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LvwList->topLevelItem(i);
        // The code is the stored key without its closing K.
        if (item->checkState(0) == Qt::Checked)
            codes << item->data(0, Qt::UserRole).toString().chopped(1).toInt();
    }
    if (codes.isEmpty()) {
        Warn(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        ShowPage(1);
        return;
    }
    if (MessageService::show(QStringLiteral("選択された%1件のﾃﾞｰﾀを取り込みます。").arg(codes.size()) + Conventions::CrLf
                                 + QStringLiteral("よろしいですか？"),
                             QGuiApplication::applicationDisplayName(), MessageIcon::Question, MessageButtons::YesNo,
                             MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    // The folder that was listed, whatever the path box holds now.
    const QString folder = m_listedFolder;
    // Looked up again, because the folder may have been moved or removed since it was listed.
    const QString sourceFile = AppPaths::findFile(folder, QStringLiteral("Hikaku.MDB"));
    if (folder.isEmpty() || !MduMain::IsFolder(folder) || !MduMain::IsFile(sourceFile)) {
        Warn(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"));
        ShowPage(0);
        return;
    }
    if (refusedSource(folder))
        return;
    const QString targetFile = AppPaths::findFile(PathIn(ImTxtSakiPath), QStringLiteral("Hikaku.MDB"));
    if (ImTxtSakiPath->text().isEmpty() || !MduMain::IsFile(targetFile)) {
        Warn(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"));
        return;
    }
    // Declared outside the try block so that the catch can close whichever of the two was opened.
    dao::DatabasePtr source, target;
    bool cancelled = false;
    try {
        MduDBCom::OpenDB(source, sourceFile, true, false, true);
        MduDBCom::OpenDB(target, targetFile, false, false, true);
        const auto sourceCase = CaseFolderCopy::NewCase(m_kind);
        const auto targetCase = CaseFolderCopy::NewCase(m_kind);
        // Shows the copy dialog for a case number, against the target database. The dialog is told
        // the type of case as kind + 2, so kind 3 is passed as 5.
        const auto ask = [this, &target](const QString& code) {
            FrmCopyDlg dialog(this);
            return dialog.Disp(*target, code, qint16(m_kind + 2));
        };
        InitProgress(0, int(codes.size()), 0);
        // One transaction spans all the chosen cases. An error skips the commit for the whole
        // batch, while AllOrNothing inside it deals with each single case.
        dao::Transaction batch(*target);
        for (const qint32 code : codes) {
            // The two case objects are reused, so each is cleared before its next case; otherwise
            // fields of the previous case could remain. A code no longer found in the source is
            // passed over without a message.
            sourceCase->Clear();
            sourceCase->COLDATA(QStringLiteral("F_CODE"), Variant(code));
            if (sourceCase->ReadPrimary(*source)) {
                // The case with its factor rows, or nothing.
                ImportTables::AllOrNothing(*target, [&] {
                    targetCase->Clear();
                    // The factor rows are copied only after CopyCase succeeded, because they are
                    // filed under the F_CODE the case has in the target, which may differ from its
                    // code in the source.
                    if (CaseFolderCopy::CopyCase(*target, *sourceCase, *targetCase, m_answer, cancelled, ask))
                        CaseFolderCopy::CopyFactorRows(*source, *target, m_kind, code,
                                                       targetCase->Cell(QStringLiteral("F_CODE")).Copy());
                });
            }
            // Leaves the loop but not the commit: the cases copied before the cancel are kept.
            if (cancelled)
                break;
            StepProgress();
        }
        batch.commit();
    } catch (const VbError& e) {
        // By now batch has gone out of scope with the try block, so the transaction has ended
        // before its database is closed.
        InitProgress(0, int(codes.size()), 0);
        MduDBCom::CloseDB(source, true);
        MduDBCom::CloseDB(target, true);
        MduMain::ShowErrMsg(e);
        return;
    }
    InitProgress(0, int(codes.size()), 0);
    MduDBCom::CloseDB(source, true);
    MduDBCom::CloseDB(target, true);
    // After a cancel no completion message is shown.
    if (!cancelled)
        inform(QStringLiteral("取り込み終了しました！"));
}
