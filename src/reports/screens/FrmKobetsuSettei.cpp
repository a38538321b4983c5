/*
 * Edits the survey date, the person in charge and the extension number of each report page in a
 * grid, stores them in Terrion.MDB and prints the sheets from them. Disp opens the database and
 * fillGrid loads one grid row for each page; m_db then stays open for SaveData and PrintSheets
 * until ReleaseOnClose. A row's position is its page, so the rows must keep their order between
 * loading and saving. Dates are checked twice with the same test, at each change of a date cell
 * and again over all rows before a save or a print.
 */
#include "reports/screens/FrmKobetsuSettei.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/runs/PrintRun.h"
#include "reports/screens/FrmKobetsuSetteiDlg.h"
#include "reports/sheets/KobetsuSettei.h"
#include "screens/ClaSpread.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTerrion = QStringLiteral("Terrion.MDB");

const CommandBar::Layout kBar{
    .hidden = {"ID_DATA", "ID_EDIT", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_FILE_COMPACT"},
    .disabled = {"ID_EDIT_CUT", "ID_EDIT_COPY", "ID_EDIT_PASTE"},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};

// Header, width in the grid's character units.
struct Column {
    // UTF-8 text, read with fromUtf8 in layoutGrid.
    const char* header;
    int width;
};
// Column c takes entry c - 1, so the order must match the Col constants of the class. With an
// entry too few, the last column would get a null header and width 0.
const Column kColumns[FrmKobetsuSettei::ColCount] = {
    {"ｺｰﾄﾞ", 4},  {"印", 4}, {"ﾍﾟｰｼﾞ", 4}, {"調査", 7}, {"年", 3}, {"月", 3}, {"日", 3},
    {"担当者氏名", 20}, {"内線番号", 18}, {"ﾍﾟｰｼﾞ情報", 40},
};

// Locked cells: blue on light yellow (0x00BBGGRR).
constexpr qint32 kLockedBack = 0x00C0FFFF;
// The high byte is blue here, so FF0000 is pure blue; read as red-green-blue it would be red.
constexpr qint32 kLockedFore = 0x00FF0000;

} // namespace

// The grid widget Spd belongs to its parent widget, while m_spd is a helper owned by this form
// that works on it. Most cell access goes through the helper.
FrmKobetsuSettei::FrmKobetsuSettei(QWidget* parent) : ScreenForm(parent), m_spd(std::make_unique<ClaSpread>())
{
    setObjectName(QStringLiteral("FrmKobetsuSettei"));
    setFont(Conventions::ScreenFont(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, kBar, [this](const QString& id) { TBar_ToolClick(id); });

    auto* title = new QLabel(QStringLiteral("調査日等登録"), this);
    title->setObjectName(QStringLiteral("PanMainTitle"));
    title->setFrameShape(QFrame::Panel);
    title->setMargin(6);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    auto* guide = new QLabel(QStringLiteral("調査年月日、担当者氏名、内線番号を入力してください。入力必須ではないので必要な場合だけ入力して頂ければ結構です。"
                                            "『印』は一括入力する場合に使用します。"),
                             this);
    guide->setObjectName(QStringLiteral("PanGuide"));
    guide->setWordWrap(true);
    guide->setFrameShape(QFrame::Panel);
    guide->setMargin(6);
    layout->addWidget(guide);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("PanBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, const char*> commands[] = {
        {"CmdAllOn", "全てON(&A)"}, {"CmdAllOff", "全てOFF(&N)"}, {"CmdInvert", "選択切替(&I)"}, {"CmdBulk", "一括入力"}};
    // Matched with the commands above by index, so both lists and the loop bound of 4 must change
    // together.
    const std::function<void()> actions[] = {[this] { CmdAllOn_Click(); }, [this] { CmdAllOff_Click(); },
                                             [this] { CmdInvert_Click(); }, [this] { CmdBulk_Click(); }};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(commands[i].second), body);
        button->setObjectName(QString::fromLatin1(commands[i].first));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, actions[i]);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    bodyLayout->addLayout(buttons);
    Spd = new SpreadGrid(body);
    Spd->setObjectName(QStringLiteral("Spd"));
    bodyLayout->addWidget(Spd, 1);
    layout->addWidget(body, 1);
    // Binds the helper to the grid; it has to come before layoutGrid, which already sets widths
    // through m_spd.
    m_spd->StartObject(Spd);
    connect(Spd, &SpreadGrid::changed, this, &FrmKobetsuSettei::onCellChanged);
    layoutGrid();
}

// Defined here, where ClaSpread.h is included, so that destroying m_spd sees the complete type.
FrmKobetsuSettei::~FrmKobetsuSettei() = default;

// Columns count from 1 and row 0 is the header. The grid starts without data rows; fillGrid sets
// their number once the database is read.
void FrmKobetsuSettei::layoutGrid()
{
    Spd->setMaxCols(ColCount);
    Spd->setMaxRows(0);
    for (int c = 1; c <= ColCount; ++c) {
        Spd->setText(c, 0, QString::fromUtf8(kColumns[c - 1].header));
        m_spd->ColWidth(c, kColumns[c - 1].width);
        m_spd->SetupCellMaxWidth(c, 0, -1); // wide enough for its header
    }
    m_spd->RowHeight(0, 30);
    // Hidden rather than removed, so the other columns keep their numbers.
    Spd->setColHidden(ColCode, true);
}

// Shows the screen only if the database opens. Otherwise it names the file in a box, brings the
// opener back and unloads this form. The grid is filled before ShowScreen, so warnings about the
// stored data appear ahead of the screen.
void FrmKobetsuSettei::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    KeepOpener(obFrm, szPath);
    SetFolderTitle(QStringLiteral("調査日等登録:"));
    const QString path = AppPaths::findFile(szPath, kTerrion);
    // OpenDB can fail by returning false or by throwing; the flag stays false in both cases, and
    // one branch handles them.
    bool opened = false;
    try {
        opened = MduDBCom::OpenDB(m_db, path, false, false, true);
    } catch (const std::exception&) {
        // reported below
    }
    if (!opened) {
        MduDBCom::CloseDB(m_db, false);
        MessageService::show(QStringLiteral("『") + path + QStringLiteral("』") + Conventions::CrLf
                                 + QStringLiteral("を開けないため、調査日等登録を行えません。"),
                             AppPaths::programName(), MessageIcon::Warning);
        MainFrame::ShowForm(obFrm);
        // Comes last, with a direct return, so that nothing here touches the form after it has
        // been unloaded.
        MduMain::UnloadFormInstance(this);
        return;
    }
    MainFrame::SBarClear();
    fillGrid();
    ShowScreen();
}

// Formats whole columns first, with -1 as the row, and then writes the values row by row. Warnings
// about the loaded data wait until the grid is complete.
void FrmKobetsuSettei::fillGrid()
{
    const BusyCursor busy;
    const KobetsuSettei::Loaded loaded = KobetsuSettei::Load(*m_db);
    const QString eras = MduTBL::GetCodeTableNameList(1);
    const int rows = int(loaded.rows.size());
    Spd->setMaxRows(rows);
    // Every column is unlocked first; the loop further down locks only the page number and the
    // page information again.
    for (int c = 1; c <= ColCount; ++c)
        m_spd->CellLock(c, -1, false);
    m_spd->SetupCellTypeEdit(ColCode, -1, 2, 60, 6, 0);
    m_spd->SetupCellTypeCheck(ColMark, -1);
    m_spd->SetupCellTypeFloat(ColPage, -1, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0, false, false,
                               NumberUnit::Count);
    m_spd->SetupCellTypeComboBox(ColEra, -1, true);
    // Three digits for the year of an era; the lower limit of 0 rules out negative years.
    m_spd->SetupCellTypeFloat(ColYY, -1, 1, QStringLiteral("999"), QStringLiteral("0"), 0, false, false, NumberUnit::Years);
    // Month and day take two digits, so that a part that does not fit is refused with a message.
    m_spd->SetupCellTypeFloat(ColMM, -1, 1, QStringLiteral("99"), QStringLiteral("0"), 0, false, false, NumberUnit::Months);
    m_spd->SetupCellTypeFloat(ColDD, -1, 1, QStringLiteral("99"), QStringLiteral("0"), 0, false, false, NumberUnit::Count);
    m_spd->SetupCellTypeEdit(ColTantou, -1, 0, 20, 6, 0);
    m_spd->SetupCellTypeEdit(ColNaisen, -1, 0, 20, 0, 0);
    m_spd->SetupCellTypeEdit(ColInfo, -1, 0, 255, 6, 0);
    for (int c : {int(ColPage), int(ColInfo)}) {
        m_spd->CellLock(c, -1, true);
        m_spd->CellBackColor(c, -1, kLockedBack);
        m_spd->CellForeColor(c, -1, kLockedFore);
    }
    for (int r = 1; r <= rows; ++r) {
        // Grid row 1 shows list entry 0. The page number is the row number itself and is not taken
        // from the loaded data.
        const KobetsuSettei::Row& row = loaded.rows[r - 1];
        m_spd->CellCboData(ColEra, r, eras);
        m_spd->CellValue(ColMark, r, false);
        m_spd->CellValue(ColPage, r, qint32(r));
        m_spd->CellValue(ColInfo, r, row.pageInfo);
        m_spd->CellValue(ColEra, r, row.era);
        // 0 is no entry: the cell stays empty.
        const std::pair<int, qint32> numbers[] = {{ColYY, row.yy}, {ColMM, row.mm}, {ColDD, row.dd}};
        // SaveData reverses this with NullToZero: a loaded month of 0 shows as an empty cell and
        // goes back as 0.
        for (const auto& [col, value] : numbers)
            m_spd->CellValue(col, r, value == 0 ? Variant() : Variant(value));
        m_spd->CellValue(ColTantou, r, row.tantou);
        m_spd->CellValue(ColNaisen, r, row.naisen);
    }
    if (!loaded.unreadable.isEmpty()) {
        // Pages 3 and 7, for example, are told as "3、7".
        QStringList pages;
        for (int page : loaded.unreadable)
            pages << QString::number(page);
        MessageService::show(QStringLiteral("調査年月日に日付にならない値があるため空欄にしました（ﾍﾟｰｼﾞ %1）。").arg(pages.join(QStringLiteral("、")))
                                 + Conventions::CrLf + QStringLiteral("入力し直してください。"),
                             AppPaths::programName(), MessageIcon::Warning);
    }
    if (loaded.moved)
        MessageService::show(QStringLiteral("前回の登録後に対象地または事例が追加・削除されたため、ﾍﾟｰｼﾞの内容が変わっています。")
                                 + Conventions::CrLf
                                 + QStringLiteral("登録済みの調査日等は、ﾍﾟｰｼﾞ番号の同じ行にそのまま表示します。内容を確認してください。"),
                             AppPaths::programName(), MessageIcon::Warning);
}

// Reads the check box in the grid, so the marks have no second copy to keep in step. They serve
// the bulk entry only and are not saved.
bool FrmKobetsuSettei::marked(int row) const { return Spd->isChecked(ColMark, row); }

void FrmKobetsuSettei::CmdAllOn_Click()
{
    for (int r = 1; r <= Spd->maxRows(); ++r)
        m_spd->CellValue(ColMark, r, true);
}

void FrmKobetsuSettei::CmdAllOff_Click()
{
    for (int r = 1; r <= Spd->maxRows(); ++r)
        m_spd->CellValue(ColMark, r, false);
}

void FrmKobetsuSettei::CmdInvert_Click()
{
    // Each row is read before it is written, so a mixed selection turns into its exact opposite.
    for (int r = 1; r <= Spd->maxRows(); ++r)
        m_spd->CellValue(ColMark, r, !marked(r));
}

// Copies the entries of a dialog into all marked rows. A part left empty or 0 in the dialog leaves
// the cells as they are, so bulk entry can overwrite but not clear: with only the year 6 entered,
// each marked row gets year 6 and keeps its month, day and names.
void FrmKobetsuSettei::CmdBulk_Click()
{
    bool any = false;
    // Stops at the first marked row; one is enough to go on.
    for (int r = 1; r <= Spd->maxRows() && !any; ++r)
        any = marked(r);
    if (!any) {
        MessageService::show(QStringLiteral("『印』にﾁｪｯｸが入っている行がありません。") + Conventions::CrLf
                                 + QStringLiteral("一括でｾｯﾄする行の『印』にﾁｪｯｸを入れてください。"),
                             AppPaths::programName(), MessageIcon::Information);
        return;
    }
    MduMain::ShowFormByName<FrmKobetsuSetteiDlg>(QStringLiteral("FrmKobetsuSetteiDlg"), [&](FrmKobetsuSetteiDlg& dlg) {
        // Any result but 1 leaves the grid untouched.
        if (dlg.Disp() != 1)
            return;
        for (int r = 1; r <= Spd->maxRows(); ++r) {
            if (!marked(r))
                continue;
            if (!dlg.ChousaEra().isEmpty())
                m_spd->CellValue(ColEra, r, dlg.ChousaEra());
            // The new parts can meet old ones still in the row, for example a new month with an
            // old day. checkDates looks at the combined date before it is saved or printed.
            const std::pair<int, qint32> numbers[] = {{ColYY, dlg.ChousaYY()}, {ColMM, dlg.ChousaMM()}, {ColDD, dlg.ChousaDD()}};
            for (const auto& [col, value] : numbers)
                if (value != 0)
                    m_spd->CellValue(col, r, value);
            if (!dlg.Tantou().isEmpty())
                m_spd->CellValue(ColTantou, r, dlg.Tantou());
            if (!dlg.Naisen().isEmpty())
                m_spd->CellValue(ColNaisen, r, dlg.Naisen());
        }
    });
}

// Returns the reason why the four date cells of a row make no date, or an empty string when they
// are accepted. Empty cells count as an empty era and as 0, so DatePartsError decides whether an
// incomplete date passes.
QString FrmKobetsuSettei::dateError(int row) const
{
    const auto number = [&](int col) { return int(MduMain::NullToZero(m_spd->CellValue(col, row)).toLong()); };
    return MduTBL::DatePartsError(MduMain::NullToStr(m_spd->CellValue(ColEra, row)).toString(), number(ColYY),
                                  number(ColMM), number(ColDD));
}

// A typed part that makes the row's date one that does not exist is refused: the cell empties.
void FrmKobetsuSettei::onCellChanged(int col, int row)
{
    // The range test relies on era, year, month and day being neighbouring columns in this order.
    if (col < ColEra || col > ColDD)
        return;
    const QString error = dateError(row);
    if (error.isEmpty())
        return;
    MessageService::show(error, AppPaths::programName(), MessageIcon::Warning);
    // Only the cell just changed is emptied, and the other parts stay. If a row holds February 28
    // and the day is changed to 30, the day cell goes blank and February remains.
    m_spd->CellValue(col, row, Variant());
    Spd->setActiveCell(col, row);
}

// Stops at the first row with a wrong date, so the user gets one message at a time. The cursor
// goes to the day cell of that row, whichever part is wrong.
bool FrmKobetsuSettei::checkDates()
{
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        const QString error = dateError(r);
        if (error.isEmpty())
            continue;
        MessageService::show(error, AppPaths::programName(), MessageIcon::Warning);
        Spd->setActiveCell(ColDD, r);
        return false;
    }
    return true;
}

// Returns false only when a date is refused, after checkDates has told the user. A failing write
// leaves as an exception, which each caller treats in its own way.
bool FrmKobetsuSettei::SaveData()
{
    // Without an open database there is nothing to write, and true lets the form close after a
    // failed opening.
    if (!m_db)
        return true;
    if (!checkDates())
        return false;
    QList<KobetsuSettei::Row> rows;
    // Every row is passed on, blank ones too. No page number goes with them, so leaving one out
    // would move all later entries to the wrong page.
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        const auto number = [&](int col) { return MduMain::NullToZero(m_spd->CellValue(col, r)).toLong(); };
        const auto text = [&](int col) { return MduMain::NullToStr(m_spd->CellValue(col, r)).toString(); };
        // The values are matched to the members of Row by position, so a change of their order
        // there must be repeated here.
        rows << KobetsuSettei::Row{text(ColEra), number(ColYY), number(ColMM), number(ColDD), text(ColTantou), text(ColNaisen), text(ColInfo)};
    }
    KobetsuSettei::Save(*m_db, rows);
    return true;
}

// Saves first and prints from the same open database, so the sheets show what the grid holds.
void FrmKobetsuSettei::PrintSheets(qint32 ePrintMode)
{
    // Checked before the run starts, so a wrong date gives its own message and no print job. With
    // the screen disabled right after, the second check inside SaveData sees the same values, and
    // its result can be ignored.
    if (!checkDates())
        return;
    setEnabled(false);
    // A failed save ends in the print-error box as a failed print does.
    PrintRun(ePrintMode, [&](ClsRpt_CoRpt& rpt) {
        SaveData();
        // Lends the builder the connection already open here; it has to be set before Print08 is
        // called.
        rpt.DBTerrion(m_db);
        rpt.Print08(Folder(), ePrintMode);
    });
    // PrintRun catches standard exceptions and returns false, so the screen is enabled again after
    // a failed run too.
    setEnabled(true);
}

// Preview is mode 1 and printer mode 0. The result of SaveData needs no handling here, since a
// refused date has already been told; a failed write ends in the error box below.
void FrmKobetsuSettei::TBar_ToolClick(const QString& id)
{
    try {
        if (HandleProtocolCommand(id))
            return;
        if (id == QLatin1String("ID_FILE_SAVE"))
            SaveData();
        else if (id == QLatin1String("ID_FILE_PREVIEW"))
            PrintSheets(1);
        else if (id == QLatin1String("ID_FILE_PRINT"))
            PrintSheets(0);
        else
            ShowUnhandledCommand(id);
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// Closing saves without asking. False keeps the form open.
bool FrmKobetsuSettei::SaveOnClose()
{
    try {
        // a date that does not exist keeps the screen open, so nothing typed is lost
        return SaveData();
    } catch (const std::exception&) {
        // a failed write does not keep the screen open
    }
    return true;
}

// Must run after SaveOnClose, because SaveData needs both the open database and the grid helper.
// EndObject is the counterpart of StartObject in the constructor.
void FrmKobetsuSettei::ReleaseOnClose()
{
    MduDBCom::CloseDB(m_db, true);
    m_spd->EndObject();
}
