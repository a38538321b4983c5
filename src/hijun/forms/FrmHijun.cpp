/*
 * Runs the editing screen of the standard and comparison tables: it opens the folder's databases,
 * sets texts and lists for the mode, carries out commands and closes down again. Disp works in a
 * fixed order, since InitScreen reads the mode and m_cardStorage and empties the screen before
 * anything is loaded into it. Searching, opening an entry, importing and creating first call
 * LeaveHijunItem and stop when it answers False. Importing, creating and deleting close Hijun.MDB
 * while their dialog runs, then fill the filters again with no item open.
 */
#include "hijun/forms/FrmHijun.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsKomokuData.h"
#include "hijun/HijunKakusaTable.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "screens/ClsIME.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/FrmSpreadCursor.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "screens/SplitScreen.h"
#include "widgets/MousePointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// ID_FILE_CLOSE is added beside ID_FILE_HOME, and Disp shows one of the two: close in single-item
// mode, home in list mode. Both end in close(). Disp finds these actions by id, so the ids here
// and there must stay the same.
const CommandBar::Layout kBar{
    .hidden = {"ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_FILE_EXIT", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_RENAME",
               "ID_TOOL_BACKUP", "ID_TOOL_RESTOR", "ID_DATA", "ID_HELP", "ID_VIEW", "ID_WINDOW"},
    .disabled = {"ID_FILE_COMPACT"},
    .captions = {{"ID_EDIT_CUT", "比準表削除(&D)..."}, {"ID_TOOL_RESTOR", "ﾚｽﾄｱ(&R)..."}, {"ID_HELP", "ﾍﾙﾌﾟ"}},
    .extraTools = {{"ID_FILE", {"ID_FILE_CLOSE", "戻る(&C)...", false}, "ID_FILE_HOME", QStyle::SP_ArrowBack}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_CLOSE", "ID_FILE_SAVE", "ID_EDIT_CUT"},
};

// The one item of mode 2 that has no comparison table.
bool isRefusedItem(const ClsTHijunMain& item)
{
    // An empty code cell reads as -1, so it can match neither 1 nor 5.
    return item.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1) == 1
           && item.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1) == 5
           && item.Cell(QStringLiteral("F_JYOKEN_NAME")).Text() == QStringLiteral("画地条件")
           && item.Cell(QStringLiteral("F_KOMOKU_NAME")).Text() == QStringLiteral("道路の位置・規模・系統等-接面のとき");
}

QString withoutTrailingSeparator(QString path)
{
    // The size check keeps a lone "/" from becoming empty. "C:\Data\" and "C:\Data" both give
    // "C:\Data", so the two spellings compare as equal in openDatabases.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// Shows an exception of the step as an error message and returns normally, so that it does not
// travel on into Qt's event loop. Code after the call therefore runs even when the step failed.
template <typename F>
void trapped(F&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

} // namespace

FrmHijun::FrmHijun(QWidget* parent)
    : ScreenForm(parent), m_tMain(std::make_unique<ClsTHijunMain>()), m_ime(std::make_unique<ClsIME>())
{
    setObjectName(QStringLiteral("FrmHijun"));
    // The panes have to be built before StartObject below, because Spd is null until then.
    Spt = SplitScreen::Build(
        this, kBar, [this](const QString& id) { TBar_ToolClick(id); }, [this] { return PanLeft = buildLeftPane(); },
        [this] { return PanRight = buildRightPane(); }, {330, 800});

    SpdSort = new SpreadGrid(this);
    SpdSort->setObjectName(QStringLiteral("SpdSort"));
    SpdSort->hide();

    m_ime->SetContext(this);
    m_spd.StartObject(Spd);
    m_spdSort.StartObject(SpdSort);
    // The input method is closed whenever the grid takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // now is null when no widget has the focus. isAncestorOf takes in child widgets of the
        // grid, such as a cell editor.
        if (now && Spd && (now == Spd || Spd->isAncestorOf(now)))
            m_ime->SetIMEMode(false);
    });
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
FrmHijun::~FrmHijun() = default;

void FrmHijun::Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn)
{
    Disp(obFrm, szPath, eKijunHijunKbn, nullptr, false);
}

void FrmHijun::Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn, ClsTHijunMain* obTFmt,
                    bool bCellLock)
{
    try {
        KeepOpener(obFrm, szPath);
        m_cellLock = bCellLock;
        if (obTFmt) {
            m_single = true;
            if (eKijunHijunKbn == Hijun && isRefusedItem(*obTFmt)) {
                MessageService::show(QStringLiteral("比準表はありません。表示できません。"), AppPaths::programName(),
                                     MessageIcon::Warning);
                // Without m_tMain, closeEvent hands nothing back to the opener.
                m_tMain.reset();
                close();
                return;
            }
            // Work goes on in the copy; the opener's own record is not the one edited, and it gets
            // the result through LoadHijunData.
            m_tMain->CopyData(*obTFmt);
        }
        m_kijunHijunKbn = eKijunHijunKbn;
        showItemPanel(false);
        // In single-item mode m_tMain is still set here, so an accepted close hands the copied
        // item back to the opener.
        if (!openDatabases()) {
            // the opening showed why; without its databases the screen does not open
            close();
            return;
        }
        // Needs m_cardStorage from openDatabases for its labels. It also hides the item panel
        // through ClearItemPanel, so single-item mode shows the panel again afterwards.
        InitScreen();
        fillHijunNames();
        if (m_single) {
            PanLeft->hide();
            Spt->setSizes({0, 1});
            findChild<QAction*>(QStringLiteral("ID_FILE_CLOSE"))->setVisible(true);
            findChild<QAction*>(QStringLiteral("ID_FILE_HOME"))->setVisible(false);
            findChild<QAction*>(QStringLiteral("ID_EDIT_CUT"))->setVisible(false);
            showItemPanel(true);
            OpenHijunItem(*m_tMain);
        } else {
            findChild<QAction*>(QStringLiteral("ID_FILE_HOME"))->setVisible(true);
            findChild<QAction*>(QStringLiteral("ID_FILE_CLOSE"))->setVisible(false);
        }
        ShowScreen();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        close();
    }
}

bool FrmHijun::openDatabases()
{
    const QString folder = MduMain::AddPathSep(Folder());
    MduDBCom::OpenDB(m_db, folder + QStringLiteral("Hijun.MDB"), false, false, true);
    if (!m_db)
        return false;
    // The folder is the card-storage folder when it equals the configured one, apart from trailing
    // separators. Such a folder works without Terrion.MDB; for any other folder both databases
    // must open.
    m_cardStorage = MduMain::SameText(withoutTrailingSeparator(Folder()),
                                      withoutTrailingSeparator(MduValmora::GetCardFolder()));
    if (!m_cardStorage)
        MduDBCom::OpenDB(m_dbTerrion, folder + QStringLiteral("Terrion.MDB"), false, false, true);
    return m_cardStorage || m_dbTerrion;
}

dao::Database& FrmHijun::hijunDb() const
{
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

void FrmHijun::closeDatabases()
{
    // The pointers are cleared at the end, so a second call does nothing.
    if (m_db)
        MduDBCom::CloseDB(m_db, true);
    if (m_dbTerrion)
        MduDBCom::CloseDB(m_dbTerrion, true);
    m_db.reset();
    m_dbTerrion.reset();
}

QString FrmHijun::modeWord() const
{
    return m_kijunHijunKbn == Kijun ? QStringLiteral("基準表") : QStringLiteral("比準表");
}

void FrmHijun::InitScreen()
{
    CommandBar::Reset(this, kBar);
    MainFrame::SBarClear();

    const bool kijun = m_kijunHijunKbn == Kijun;
    const QString word = modeWord();
    SetFolderTitle(word + QStringLiteral("作成:"));
    PanMainTitle->setText(word + QStringLiteral("作成"));
    PanLvwTitle1->setText(word + QStringLiteral("編集"));
    PanImportGuide->setText(QStringLiteral("他のﾌｫﾙﾀﾞより") + word + QStringLiteral("ﾃﾞｰﾀを取り込む時に押してください"));
    PanNewGuide->setText(word + QStringLiteral("を新規作成する際に押してください。"));
    // The rank matrix belongs to mode 2, so mode 1 has nothing to recalculate.
    FraReCalc->setVisible(!kijun);
    m_spd.CellHidden(2, -4, kijun);

    LblJRKbn->setText(m_cardStorage ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
    LblFugou->setText(m_cardStorage ? QStringLiteral("用途名") : QStringLiteral("符号"));

    CboKeta->clear();
    // The item data is the digit code, one more than the number of decimals: code 3 means two
    // decimals.
    CboKeta->addItem(QStringLiteral("小数点なし"), 1);
    CboKeta->addItem(QStringLiteral("小数点１桁"), 2);
    CboKeta->addItem(QStringLiteral("小数点２桁"), 3);
    CboHasu->clear();
    // The rounding codes have gaps, so a list index cannot stand in for one: the third entry,
    // index 2, has code 6.
    CboHasu->addItem(QStringLiteral("四捨五入"), 1);
    CboHasu->addItem(QStringLiteral("切り捨て"), 2);
    CboHasu->addItem(QStringLiteral("切り上げ"), 6);
    CboHasu->addItem(QStringLiteral("丸め計算"), 7);

    setupListColumns(false);
    OptKbn[0]->setChecked(true);
    Lvw->clear();
    ClearItemPanel();

    // A setting of 0, which is also what text that is no number gives, becomes 2; a setting of 3
    // stays 3.
    const qint32 direct = MduValmora::GetSpreadDirect(objectName()).toInt();
    Spd->setEnterAction(direct == 0 ? 2 : direct);
    m_busy = false;
}

void FrmHijun::ClearItemPanel()
{
    // Drops the open item with any unsaved edits, so a caller that wants to keep them must call
    // LeaveHijunItem first.
    setItemKey(std::nullopt);
    showItemPanel(false);
    CsCmdOpen->setEnabled(false);
    const QString w = modeWord();
    PanRightText->setText(QStringLiteral("左の") + w + QStringLiteral("の一覧より編集したい") + w
                          + QStringLiteral("を選んで『開く』のﾎﾞﾀﾝを押すか") + Conventions::CrLf
                          + QStringLiteral("新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf + Conventions::CrLf
                          + QStringLiteral("他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。") + Conventions::CrLf
                          + w + QStringLiteral("の選択は『絞込み』を使うとより一層見つけやすくなります。") + Conventions::CrLf);
}

QString FrmHijun::PanRightCaption() const
{
    return PanRightText->text();
}

void FrmHijun::setItemKey(const std::optional<HijunItemKey>& key)
{
    // The difference table goes when the key is cleared; setting a new key leaves m_kakusa as it
    // is.
    m_itemKey = key;
    if (!key)
        m_kakusa.reset();
}

void FrmHijun::showItemPanel(bool show)
{
    PanRightBody->setVisible(show);
    PanRightText->setVisible(!show);
}

void FrmHijun::TBar_ToolClick(const QString& id)
{
    // The order of the tests matters at the end: an id not handled above is offered to
    // HandleSelectCommand, a mere menu heading is then passed over in silence, and what remains is
    // reported as unhandled.
    trapped([&] {
        if (id == QLatin1String("ID_FILE_HOME") || id == QLatin1String("ID_FILE_CLOSE")
            || id == QLatin1String("ID_FILE_EXIT"))
            close();
        else if (id == QLatin1String("ID_FILE_SAVE"))
            SaveHijunData();
        else if (id == QLatin1String("ID_EDIT_CUT"))
            runTableDialog(QStringLiteral("FrmHijunDel"), m_db ? m_db->name() : QString(), false);
        else if (id == QLatin1String("ID_TOOL_OPTION"))
            setSpreadDirect();
        else if (!HandleSelectCommand(id) && !CommandBar::IsMenuHeading(kBar, id))
            ShowUnhandledCommand(id);
    });
}

void FrmHijun::setSpreadDirect()
{
    FrmSpreadCursor dialog(this);
    // An answer of 2 leaves both the stored direction and the grid unchanged.
    if (dialog.Disp(std::int16_t(MduValmora::GetSpreadDirect(objectName()).toInt())) == 2)
        return;
    const std::int16_t direct = dialog.CursorDirect();
    MduValmora::SetSpreadDirect(objectName(), direct);
    Spd->setEnterAction(direct);
}

void FrmHijun::runTableDialog(const QString& formName, const QString& argument, bool bSave)
{
    // The delete command passes False for bSave: edits of the open item are not written, and
    // ClearItemPanel drops them at the end.
    if (bSave && !LeaveHijunItem())
        return;
    // The path is taken before the database is closed, as m_db can no longer name it afterwards.
    const QString path = m_db ? m_db->name() : MduMain::AddPathSep(Folder()) + QStringLiteral("Hijun.MDB");
    if (m_db)
        MduDBCom::CloseDB(m_db, true);
    m_db.reset();
    MduMain::ShowFormByName<QWidget>(formName, [&](QWidget& dialog) {
        int result = 0;
        // This call fails without running Disp when the dialog's Disp does not return int; the
        // second call then runs it without asking for a result.
        if (!QMetaObject::invokeMethod(&dialog, "Disp", Q_RETURN_ARG(int, result), Q_ARG(QString, argument)))
            QMetaObject::invokeMethod(&dialog, "Disp", Q_ARG(QString, argument));
    });
    MduDBCom::OpenDB(m_db, path, false, false, true);
    RefreshFilters();
    ClearItemPanel();
}

void FrmHijun::CsCmdImport_Click()
{
    trapped([this] { runTableDialog(QStringLiteral("FrmWizHijunImp"), Folder(), true); });
}

void FrmHijun::CsCmdNew_Click()
{
    trapped([this] { runTableDialog(QStringLiteral("FrmHijunNew"), Folder(), true); });
}

void FrmHijun::CsCmdSearch_Click()
{
    if (!LeaveHijunItem())
        return;
    // The form takes no input while the list is filled. trapped catches a failure of the listing,
    // so the form is enabled again below.
    setEnabled(false);
    {
        // The inner block ends the status message and the busy cursor before the form is enabled
        // again.
        const MainFrame::StatusMessage status(modeWord() + QStringLiteral("の一覧を読み込んでいます。"));
        const BusyCursor busy;
        trapped([this] { ListHijunItems(); });
    }
    setEnabled(true);
    // Has to follow setEnabled(true), because a disabled widget cannot take the focus.
    if (m_refusedList)
        MduMain::SetFocusSafe(this, m_refusedList);
}

void FrmHijun::CsCmdOpen_Click()
{
    trapped([this] { openSelectedEntry(); });
}

void FrmHijun::openSelectedEntry()
{
    QTreeWidgetItem* entry = nullptr;
    // If several entries are selected, the last one in the list is opened.
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        if (Lvw->topLevelItem(i)->isSelected())
            entry = Lvw->topLevelItem(i);
    }
    if (!entry)
        return;
    const BusyCursor busy;
    showItemPanel(true);
    // This may save the item open until now. entry is read afterwards, so saving must not rebuild
    // Lvw.
    if (!LeaveHijunItem())
        return;
    ClsTHijunMain item;
    item.Clear();
    // The entry supplies only the key columns; OpenHijunItem looks up the stored row.
    entry->data(0, Qt::UserRole).value<HijunItemKey>().IntoRecord(item);
    OpenHijunItem(item);
}

void FrmHijun::OptKbn_Click()
{
    trapped([this] { RefreshFilters(); });
}

void FrmHijun::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // The pane width and first focus are set only on the first show; a later show leaves the
    // user's layout alone.
    if (m_activated)
        return;
    m_activated = true;
    trapped([&] {
        MduWnd::LoadPaneWidth(this, Spt, MduWnd::SplitterPane, 0);
        // The stored width would open the left pane again, so single-item mode sets it back to
        // zero.
        if (m_single)
            Spt->setSizes({0, 1});
        MduMain::SetFocusSafe(this, CsCmdImport);
    });
}

bool FrmHijun::SaveOnClose()
{
    return LeaveHijunItem();
}

void FrmHijun::ReleaseOnClose()
{
    // m_tMain is not released here, because closeEvent still reads it to hand the item back.
    closeDatabases();
    m_ime->ReleaseContext();
    m_spd.EndObject();
    m_spdSort.EndObject();
    m_komoku.reset();
    // In single-item mode the left pane has no width; saving that would overwrite the width kept
    // for list mode.
    if (!m_single)
        MduWnd::SavePaneWidth(this, Spt, MduWnd::SplitterPane, 0);
}

void FrmHijun::closeEvent(QCloseEvent* event)
{
    // Taken before the base class handles the close; the QPointer turns null if the opener is
    // destroyed meanwhile.
    const QPointer<QWidget> opener = Opener();
    ScreenForm::closeEvent(event);
    // Nothing is handed back when the close was refused, in list mode, or when m_tMain is already
    // gone.
    if (!event->isAccepted() || !m_single || !m_tMain)
        return;
    if (opener && MduMain::IsFormLoaded(opener)) {
        // An opener that does not implement HijunItemOpener is passed over.
        if (auto* receiver = dynamic_cast<HijunItemOpener*>(opener.data()))
            receiver->LoadHijunData(*m_tMain);
    }
    // A second close event then finds no record and does not call the opener again.
    m_tMain.reset();
}
