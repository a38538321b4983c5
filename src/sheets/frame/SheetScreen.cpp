/*
 * Runs the common life of a sheet screen: a region list on the left, the sheet of one region on
 * the right, and the steps that open, save, print and close it. Disp opens the card database and
 * fills the list; opening a region first saves the one already open. The open region's code is
 * kept as text in the Tag property of PanRight, and an empty Tag means that none is open, so
 * saving has nothing to do. The sheets built on this supply their content through InitSheet,
 * LoadRegion, CheckInput, WriteRegion and PrintPages.
 */
#include "sheets/frame/SheetScreen.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTBunsho.h"
#include "records/ClsTTRJyokyo.h"
#include "records/MduDBCom.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/MduPrint.h"
#include "reports/runs/PrintRun.h"
#include "screens/ClsIME.h"
#include "screens/FormDialog.h"
#include "screens/GuidePane.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

// clang-format off
const CommandBar::Layout SheetScreen::kBar{
    .hidden = {"ID_DATA", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_EDIT_RENAME"},
    .disabled = {"ID_FILE_COMPACT", "ID_EDIT_COPY", "ID_EDIT_CUT", "ID_EDIT_PASTE"},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};
// clang-format on

namespace {

// SetToolbar enables these when the list allows several rows; under the same flag TBar_ToolClick
// offers commands to HandleSelectCommand.
const char* const kSelectionTools[] = {"ID_EDIT_SELECT", "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA"};
const char* const kPrintTools[] = {"ID_FILE_PREVIEW", "ID_FILE_PRINT"};

QLabel* panel(const QString& name, const QString& text, QFrame::Shadow shadow, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(shadow);
    return label;
}

// Looks the action up by object name among the form's children. An id without an action is passed
// over, so the lists above may name tools that a bar lacks.
void setActionState(QWidget* form, const char* id, bool enabled)
{
    if (auto* action = form->findChild<QAction*>(QString::fromLatin1(id)))
        action->setEnabled(enabled);
}

} // namespace

// Builds the widgets and touches no database; that waits for Disp. m_setup is set before the body
// runs because both pane builders read their titles and options from it.
SheetScreen::SheetScreen(const Setup& setup, QWidget* parent)
    : ScreenForm(parent), m_setup(setup), m_ime(std::make_unique<ClsIME>())
{
    setObjectName(setup.formName);
    setFont(Conventions::ScreenFont(9));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CommandBar::Build(this, *setup.bar, [this](const QString& id) { TBar_ToolClick(id); });

    Spt = new QSplitter(Qt::Horizontal, this);
    Spt->setObjectName(QStringLiteral("Spt"));
    Spt->addWidget(buildLeftPane());
    PanRight = buildRightPane();
    // With a bottom pane the right side becomes a second, vertical splitter. Without one, SptRight
    // and PanRightBottom stay null, which is what the later methods test before using them.
    if (setup.bottomPane) {
        SptRight = new QSplitter(Qt::Vertical, Spt);
        SptRight->setObjectName(QStringLiteral("SptRight"));
        PanRightBottom = new QWidget;
        PanRightBottom->setObjectName(QStringLiteral("PanRightBottom"));
        SptRight->addWidget(PanRight);
        SptRight->addWidget(PanRightBottom);
        // The upper pane takes the height the window gains, and the bottom pane keeps its own.
        SptRight->setStretchFactor(0, 1);
        Spt->addWidget(SptRight);
    } else {
        Spt->addWidget(PanRight);
    }
    Spt->setStretchFactor(1, 1);
    // Starting widths in the ratio 1 to 3; the first showEvent then calls LoadPaneWidth.
    Spt->setSizes({300, 900});
    layout->addWidget(Spt, 1);

    m_ime->SetContext(this);
    // A control that takes the focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application, so a lost focus (null) and widgets of other
        // windows are dropped here.
        if (!now || !isAncestorOf(now))
            return;
        // The focus may land on a child inside a grid, so the parents are climbed until a
        // SpreadGrid is found. Then the active cell is scrolled to, as the grid as a whole may be
        // larger than the view.
        for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
            if (auto* grid = qobject_cast<SpreadGrid*>(w)) {
                m_ime->SetIMEMode(false); // a grid takes no composition
                ScrollIntoView(grid, grid->activeCol(), grid->activeRow());
                return;
            }
        }
        ScrollIntoView(now);
    });
}

// Destroying m_ime needs the complete ClsIME type, which this source file includes.
SheetScreen::~SheetScreen() = default;

// The pane is made without a parent; adding it to Spt gives it its owner.
QWidget* SheetScreen::buildLeftPane()
{
    PanLeft = new QWidget;
    PanLeft->setObjectName(QStringLiteral("PanLeft"));
    auto* v = new QVBoxLayout(PanLeft);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, 0);

    PanLvwTitle = panel(QStringLiteral("PanLvwTitle(1)"), m_setup.listTitle, QFrame::Raised, PanLeft);
    v->addWidget(PanLvwTitle);
    CsCmdOpen = new QPushButton(QStringLiteral("開く(&O)"), PanLeft);
    CsCmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    CsCmdOpen->setMinimumWidth(110);
    QLabel* guide = panel(QStringLiteral("PanLayerListGuide(0)"),
                          QStringLiteral("編集したい符号をｸﾘｯｸした後押してください"), QFrame::Sunken, PanLeft);
    guide->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(CsCmdOpen);
    row->addWidget(guide, 1);
    v->addLayout(row);

    Lvw = new QTreeWidget(PanLeft);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    v->addWidget(Lvw, 1);
    // The selection mode decides whether SelectedCodes can return more than one code.
    ConnectList(this, Lvw, CsCmdOpen,
                {.selection = m_setup.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection});
    return PanLeft;
}

// The guide text and the sheet body share this pane and take turns: ShowNoRecord shows the text
// and hides the body, showBody does the reverse.
QWidget* SheetScreen::buildRightPane()
{
    const int inset = Twips::toPixels(45);
    const GuidePane pane = GuidePane::build(QMargins(inset, 0, inset, inset));
    PanRightText = pane.text;
    PanRightText->setWordWrap(true);
    PanRightBody = pane.body;
    BodyLayout = pane.bodyLayout;

    PanMainTitle = panel(QStringLiteral("PanMainTitle"), m_setup.title, QFrame::Raised, PanRightBody);
    PanMainTitle->setFont(Conventions::ScreenFont(14, QFont::Bold));
    BodyLayout->addWidget(PanMainTitle);
    PanGuide = panel(QStringLiteral("PanGuide"), QString(), QFrame::Sunken, PanRightBody);
    BodyLayout->addWidget(PanGuide);
    return pane.frame;
}

void SheetScreen::Disp(QWidget* obFrm, const QString& szPath, qint32 mode)
{
    KeepOpener(obFrm, szPath);
    m_mode = mode;
    // The alternative title needs both mode 1 and a text in the setup; otherwise the normal title
    // is used.
    const bool modeTitle = mode == 1 && !m_setup.titleMode1.isEmpty();
    SetFolderTitle((modeTitle ? m_setup.titleMode1 : m_setup.title) + u':');
    if (modeTitle)
        PanMainTitle->setText(m_setup.titleMode1);
    // The result is not tested here. Without a database the screen is still set up and shown, and
    // FillRegionList leaves the list empty.
    MduDBCom::OpenDB(m_db, MduMain::AddPathSep(Folder()) + QStringLiteral("Terrion.MDB"), false, false, true);
    InitScreen();
    ShowScreen();
}

void SheetScreen::InitScreen()
{
    SetToolbar();
    MainFrame::SBarClear();
    // Clears the open code before the sheet is reset and the list refilled. Without this a code
    // left from an earlier Disp would still count as open, and the next save would write under it.
    ShowNoRecord();
    InitSheet();
    FillRegionList();
}

void SheetScreen::SetToolbar()
{
    // Reset comes first, so that the states set below for this sheet win over those of the bar
    // layout.
    CommandBar::Reset(this, *m_setup.bar);
    for (const char* id : kPrintTools)
        setActionState(this, id, CanPrint());
    for (const char* id : kSelectionTools)
        setActionState(this, id, m_setup.multiSelect);
}

QList<RegionListEntry> SheetScreen::ReadRegions(dao::Database& db)
{
    return ReadRegionList(db, true);
}

void SheetScreen::FillRegionList()
{
    // The status text and the busy cursor last for the scope of the method, so the early return
    // below ends them as well.
    const MainFrame::StatusMessage status(QStringLiteral("一覧を読み込んでいます。"));
    const BusyCursor busy;
    Lvw->clear();
    Lvw->setHeaderLabels({ListLabel() + QStringLiteral("符号"), QStringLiteral("標準地符号"), QStringLiteral("地域名"),
                          QStringLiteral("用途名")});
    Lvw->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
    const int widths[] = {2000, 1500, 2000, 2000};
    for (int c = 0; c < 4; ++c)
        Lvw->setColumnWidth(c, Twips::toPixels(widths[c]));
    if (!m_db)
        return; // the open has shown its message; the list stays empty
    const QList<RegionListEntry> entries = ReadRegions(*m_db);
    for (const RegionListEntry& entry : entries)
        addListItem(entry);
    // The note is drawn from the whole list and shown once, after the lines are in place. It uses
    // the same label as the heading of the first column.
    if (const QString note = RegionListNote(entries, ListLabel() + QStringLiteral("符号")); !note.isEmpty())
        Warn(note);
}

void SheetScreen::addListItem(const RegionListEntry& entry)
{
    // Passing the tree as parent appends the item and makes the tree its owner.
    auto* item = new QTreeWidgetItem(Lvw);
    // SelectedCodes reads this key back by removing the letter K and converting the rest: "K12"
    // gives 12.
    item->setData(0, Qt::UserRole, entry.itemKey());
    item->setDisabled(!entry.code); // a line whose code cannot be read opens nothing
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    item->setText(0, entry.fugou);
    item->setText(1, entry.hyojunFugou);
    item->setText(2, entry.kindName());
    item->setText(3, entry.youtoName);
}

void SheetScreen::ShowNoRecord()
{
    // Code 0 empties the Tag, so SaveRegion regards nothing as open from here on.
    SetOpenCode(0);
    PanRightBody->hide();
    if (PanRightBottom)
        PanRightBottom->hide();
    PanRightText->setText(NoRecordText());
    PanRightText->show();
    CsCmdOpen->setEnabled(false);
}

QString SheetScreen::NoRecordText() const
{
    return QStringLiteral("左の") + ListLabel() + QStringLiteral("一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。")
           + Conventions::CrLf;
}

void SheetScreen::showBody()
{
    PanRightBody->show();
    if (PanRightBottom) {
        PanRightBottom->show();
        // A bottom pane hidden since the window was built comes back at its own height.
        const QList<int> sizes = SptRight->sizes();
        // With heights {600, 0} and a hint of 150 the result is {450, 150}. With {100, 0} the
        // difference would be negative, so the upper pane also gets 150 and the splitter shares
        // out the real height.
        if (sizes.value(1) == 0) {
            const int bottom = PanRightBottom->sizeHint().height();
            SptRight->setSizes({qMax(sizes.value(0) - bottom, bottom), bottom});
        }
    }
    PanRightText->hide();
    PanRightText->clear();
}

// Code 0 is stored as an empty text, so it cannot stand for an open region. OpenCode turns the
// empty text back into 0.
void SheetScreen::SetOpenCode(qint32 code)
{
    PanRight->setProperty("Tag", code == 0 ? QString() : QString::number(code));
}

QString SheetScreen::OpenTag() const
{
    return PanRight->property("Tag").toString();
}

qint32 SheetScreen::OpenCode() const
{
    return OpenTag().toInt();
}

// Turns a missing database into an exception instead of a null access. In LoadJyokyo it ends as
// the message that the record does not exist.
dao::Database& SheetScreen::cardDb() const
{
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

bool SheetScreen::ReadJyokyo(qint32 code, ClsTTRJyokyo& rec)
{
    // The key has to be in the record before ReadPrimary looks the row up.
    rec.COLDATA(QStringLiteral("F_CODE"), code);
    return rec.ReadPrimary(cardDb());
}

void SheetScreen::LoadJyokyo(qint32 code, const QString& subject, const std::function<void(ClsTTRJyokyo&)>& show)
{
    try {
        ClsTTRJyokyo rec;
        if (!ReadJyokyo(code, rec)) {
            WarnMissing(subject);
            return;
        }
        show(rec);
        // The code is recorded only after show has returned. If showing the first region throws,
        // the Tag stays empty and CsCmdOpen_Click goes back to the guide.
        SetOpenCode(code);
    } catch (const std::exception&) {
        WarnMissing(subject);
    }
}

QString SheetScreen::JyokyoGuide(const ClsTTRJyokyo& rec)
{
    // Builds 近隣地域：symbol『kind：use』. A region kind without a readable value is passed on as -1.
    return QStringLiteral("近隣地域：") + SymbolText(rec.Cell(QStringLiteral("F_FUGOU"))) + QStringLiteral("『")
           + MduValmora::RegionKindName(rec.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1))
           + QStringLiteral("：") + rec.Cell(QStringLiteral("F_YOUTO_NAME")).Text() + QStringLiteral("』");
}

QList<qint32> SheetScreen::SelectedCodes() const
{
    QList<qint32> codes;
    // Walking the list from the top returns the codes in list order, whatever order the rows were
    // clicked in. With no row selected the result is empty.
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Lvw->topLevelItem(i);
        if (item->isSelected())
            codes << item->data(0, Qt::UserRole).toString().remove(QLatin1Char('K')).toInt();
    }
    return codes;
}

void SheetScreen::Warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

void SheetScreen::ShowError(const std::exception& error)
{
    MduMain::ShowErrMsg(MduMain::ErrorOf(error));
}

void SheetScreen::WarnMissing(const QString& subject)
{
    Warn(QStringLiteral("読み込もうとした") + subject + QStringLiteral("は") + Conventions::CrLf
         + QStringLiteral("移動または削除されているため存在しません。"));
}

void SheetScreen::ErrorNumberBox(const std::exception& error)
{
    // ErrorOf gives any exception a number and a description, and the box prints both.
    const VbError e = MduMain::ErrorOf(error);
    MessageService::show(QStringLiteral("エラー番号：") + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                         AppPaths::programName(), MessageIcon::Critical);
}

// List and open

void SheetScreen::CsCmdOpen_Click()
{
    const std::optional<qint32> code = SelectedCode();
    if (!code)
        return;
    try {
        // Declared inside the try, so the busy cursor has ended before the handler shows its
        // message.
        const BusyCursor busy;
        showBody();
        // When the check or the write of the open region fails, the new one is not loaded, and the
        // old one keeps its code and stays on screen for correction.
        if (SaveRegion())
            LoadRegion(*code);
    } catch (const std::exception& error) {
        ShowError(error);
    }
    // A first region that could not be read leaves the guide, not an empty sheet.
    if (OpenTag().isEmpty())
        ShowNoRecord();
}

bool SheetScreen::SaveRegion()
{
    // With nothing open there is nothing to write, and true lets the first open or the closing go
    // ahead. False means that the entries were not saved.
    if (OpenTag().isEmpty())
        return true;
    if (!CheckInput())
        return false;
    try {
        const BusyCursor busy;
        return WriteRegion(OpenCode());
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
}

// Toolbar

void SheetScreen::TBar_ToolClick(const QString& id)
{
    try {
        // Handlers are asked in a fixed order: protocol commands, save and print, selection
        // commands if the list allows several rows, then the sheet's own HandleCommand. An id that
        // none of them takes is reported as unhandled, unless it is just a menu heading.
        if (HandleProtocolCommand(id))
            return;
        if (id == QLatin1String("ID_FILE_SAVE")) {
            SaveRegion();
        } else if (id == QLatin1String("ID_FILE_PREVIEW") || id == QLatin1String("ID_FILE_PRINT")) {
            if (!CanPrint())
                return; // the tools are disabled
            if (id == QLatin1String("ID_FILE_PREVIEW"))
                PrintPreview();
            else
                PrintToPrinter();
        } else if (!(m_setup.multiSelect && HandleSelectCommand(id)) && !HandleCommand(id)
                   && !CommandBar::IsMenuHeading(*m_setup.bar, id)) {
            ShowUnhandledCommand(id);
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

// The answer for a sheet without commands of its own; false lets TBar_ToolClick carry on with the
// id.
bool SheetScreen::HandleCommand(const QString&)
{
    return false;
}

// Printing

void SheetScreen::PrintPages(ClsRpt_CoRpt&, qint32) {}

void SheetScreen::PrintSheet(qint32 ePrintMode)
{
    // The report is given m_db, so edits on the screen have to be written before they can reach it
    // from there.
    if (m_setup.savesBeforePrint)
        SaveRegion();
    // The lambda refers to this method's parameter, so it may run only until PrintSheet returns.
    PrintRun(ePrintMode, [&](ClsRpt_CoRpt& rpt) {
        rpt.DBTerrion(m_db);
        PrintPages(rpt, ePrintMode);
    });
}

void SheetScreen::PrintToPrinter()
{
    setEnabled(false);
    PrintSheet(MduPrint::ePrinter);
    setEnabled(true);
}

void SheetScreen::PrintPreview()
{
    setEnabled(false);
    PrintSheet(MduPrint::ePreview);
    setEnabled(true);
}

// Phrases

QWidget* SheetScreen::PhraseButtons(int index, int category, TextInput* target)
{
    // Handed back without a parent; the caller gives it a place and thereby an owner.
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* call = new QPushButton(QStringLiteral("文章呼出"), box);
    call->setObjectName(QStringLiteral("CsCmdBunshoYobidashi(%1)").arg(index));
    auto* add = new QPushButton(QStringLiteral("文章登録"), box);
    add->setObjectName(QStringLiteral("CsCmdBunshoToroku(%1)").arg(index));
    v->addWidget(call);
    v->addWidget(add);
    v->addStretch(1);
    connect(call, &QPushButton::clicked, this, [this, index] { CsCmdBunshoYobidashi_Click(index); });
    connect(add, &QPushButton::clicked, this, [this, index] { CsCmdBunshoToroku_Click(index); });
    // The index ties both buttons to their category and text box. It must be unique on a sheet, as
    // a second insert under the same index replaces the first.
    m_phrases.insert(index, {category, target});
    return box;
}

void SheetScreen::CsCmdBunshoYobidashi_Click(int index)
{
    const auto phrase = m_phrases.constFind(index);
    if (phrase == m_phrases.cend())
        return;
    try {
        // Starts with the value that leaves the text box alone, so a picker that gives no answer
        // overwrites nothing.
        int answer = 2;
        QString text;
        MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmBunsho"), [&](QWidget& picker) {
            // The picker is driven by method name, so its class need not be known here. The
            // argument and return types must match its Disp, or Qt refuses the call. The direct
            // connection makes the call wait, so the answer is set when it returns.
            QMetaObject::invokeMethod(&picker, "Disp", Qt::DirectConnection, Q_RETURN_ARG(int, answer),
                                      Q_ARG(QString, Folder()), Q_ARG(int, phrase->category));
            // Read inside the callback, while the picker is sure to exist.
            text = picker.property("Bunsho").toString();
        });
        if (answer != 2)
            phrase->target->setText(text);
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void SheetScreen::CsCmdBunshoToroku_Click(int index)
{
    const auto phrase = m_phrases.constFind(index);
    if (phrase == m_phrases.cend())
        return;
    QString text = phrase->target->text();
    // Cuts ordinary trailing spaces only; full-width ones stay. A text of nothing but ordinary
    // spaces ends up empty and is not registered.
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    if (text.isEmpty())
        return;
    if (MessageService::show(QStringLiteral("文章を登録します。よろしいですか？"), AppPaths::programName(),
                             MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return;
    // Declared outside the try so that the close at the end is reached after success and failure
    // alike.
    dao::DatabasePtr mst;
    try {
        if (MduDBCom::OpenDB(mst, MduMain::AddPathSep(MduValmora::GetCardFolder()) + QStringLiteral("Mst.MDB"),
                             false, false, true)) {
            ClsTBunsho bunsho;
            bunsho.COLDATA(QStringLiteral("F_DATA_KBN"), phrase->category);
            bunsho.COLDATA(QStringLiteral("F_BUNSHO"), text);
            // A refused insert is turned into an exception, so it ends in the same message as an
            // insert that throws.
            if (!bunsho.InsertRecEx(*mst))
                throw VbError(3027, QStringLiteral("Cannot update"));
        } else {
            Warn(QStringLiteral("只今他のマシンで使用中です。しばらくしてもう一度実行してみてください。"));
        }
    } catch (const std::exception&) {
        Warn(QStringLiteral("書き込みに失敗しました。再度実行してみてください。"));
    }
    MduDBCom::CloseDB(mst, true);
}

// Enter order and scrolling

void SheetScreen::BuildFocusOrder(const QList<QWidget*>& order)
{
    m_focusOrder = order;
    // Enter moves the focus from number boxes and single-line text boxes. Multi-line boxes are
    // left out, since Enter belongs to their text.
    for (QWidget* control : order) {
        if (auto* number = qobject_cast<NumberInput*>(control))
            connect(number, &NumberInput::enterPressed, this, [this, number] { MoveFocusNext(number, 1); });
        else if (auto* text = qobject_cast<TextInput*>(control); text && !text->isMultiLine())
            connect(text, &TextInput::enterPressed, this, [this, text] { MoveFocusNext(text, 1); });
    }
}

// Moves one place along the focus order and wraps at both ends. Of three controls, going forward
// from index 2 leads to 0 and going back from 0 leads to 2. Without a control given, it starts
// from the one that has the focus.
void SheetScreen::MoveFocusNext(QWidget* ctl, int direction)
{
    if (!isVisible() || m_focusOrder.isEmpty())
        return;
    if (!ctl)
        ctl = focusWidget();
    qsizetype i = -1;
    for (qsizetype k = 0; k < m_focusOrder.size() && ctl; ++k) {
        // A control inside a listed container counts as that container. The loop runs on after a
        // match, so a control listed later than its container wins. If nothing matches, the focus
        // goes to the first entry.
        if (m_focusOrder[k] == ctl || m_focusOrder[k]->isAncestorOf(ctl))
            i = k;
    }
    const qsizetype last = m_focusOrder.size() - 1;
    qsizetype next = 0;
    if (i >= 0)
        next = direction < 0 ? (i == 0 ? last : i - 1) : (i == last ? 0 : i + 1);
    MduMain::SetFocusSafe(this, m_focusOrder[next]);
}

QScrollArea* SheetScreen::ScrollAreaOf(QWidget*) const
{
    // Without a scroll area ScrollIntoView does nothing; a sheet with a scrolling body has to
    // return its area here.
    return nullptr;
}

void SheetScreen::ScrollIntoView(QWidget* ctl, int col, int row)
{
    QScrollArea* area = ctl ? ScrollAreaOf(ctl) : nullptr;
    // mapTo below requires the area's content widget to be an ancestor of the control.
    if (!area || !area->widget() || !area->widget()->isAncestorOf(ctl))
        return;
    // Measured within the content widget, so the position does not depend on how far the area is
    // scrolled and can be compared with the bar values.
    QRect rect(ctl->mapTo(area->widget(), QPoint()), ctl->size());
    if (auto* grid = qobject_cast<SpreadGrid*>(ctl)) {
        if (col <= 0 || row <= 0)
            return;
        const QRect cell = grid->cellRect(col, row);
        if (cell.isEmpty())
            return;
        // The cell's rectangle is relative to the grid, so it is shifted by the grid's own place
        // in the content.
        rect = cell.translated(rect.topLeft());
    }
    const int margin = Twips::toPixels(340);
    // The edge beyond the visible part meets it; the near edge is never scrolled past.
    const auto fit = [](QScrollBar* bar, int from, int to, int visible) {
        const int pos = bar->value();
        if (to <= pos + visible && from >= pos)
            return;
        // With the bar at 0 and 300 visible, a control from 350 to 400 gives min(100, 350) = 100,
        // which brings its far edge into view. One from 350 to 800 is too tall: min(500, 350) =
        // 350 shows it from its start.
        bar->setValue(from < pos ? from : qMin(to - visible, from));
    };
    // QRect's right() is the last pixel inside, so 1 is added to get the end. The margin makes the
    // visible part count as smaller, which keeps a control clear of the far edge.
    fit(area->horizontalScrollBar(), rect.left(), rect.right() + 1, area->viewport()->width() - margin);
    fit(area->verticalScrollBar(), rect.top(), rect.bottom() + 1, area->viewport()->height() - margin);
}

void SheetScreen::FollowActiveCell(SpreadGrid* grid)
{
    // Moving between cells does not change the focus, so the focus handler misses it. The target
    // is the new cell named by the signal, its last two arguments.
    connect(grid, &SpreadGrid::leaveCell, this,
            [this, grid](int, int, int col, int row) { ScrollIntoView(grid, col, row); });
}

QWidget* SheetScreen::JumpPanels(QScrollArea* area, std::initializer_list<Jump> jumps, const QList<QWidget*>& cards)
{
    // Lets callers write the jumps as a braced list. The span is valid only during this call,
    // which is enough because the other overload copies the captions and keeps no Jump.
    return JumpPanels(area, std::span<const Jump>(jumps.begin(), jumps.size()), cards);
}

QWidget* SheetScreen::JumpPanels(QScrollArea* area, std::span<const Jump> jumps, const QList<QWidget*>& cards)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("PanJumps"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    int i = 0;
    for (const Jump& jump : jumps) {
        auto* button = new QPushButton(QString::fromUtf8(jump.caption), row);
        button->setObjectName(QStringLiteral("PanJump(%1)").arg(i));
        button->setToolTip(QString::fromUtf8(jump.toolTip));
        button->setFlat(true);
        // A click leaves the focus in the field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        // Each caption takes its width first and the rest is shared; a narrow pane cuts the
        // captions, not the list.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // 1 and not 0, because Qt layouts take 0 as unset and fall back on the button's minimum
        // size hint.
        button->setMinimumWidth(1);
        h->addWidget(button);
        // Counts across the rows of the screen, while i starts anew in each. After a first row of
        // three, the second row's first button has index 3 but is named PanJump(0).
        const int index = static_cast<int>(m_jumps.size());
        // Jumps and cards are paired by position. A jump beyond the end of the cards gets a null
        // card, and PanJump_Click ignores it.
        m_jumps.append({area, cards.value(i)});
        connect(button, &QPushButton::clicked, this, [this, index] { PanJump_Click(index); });
        ++i;
    }
    return row;
}

void SheetScreen::PanJump_Click(int index)
{
    if (index < 0 || index >= m_jumps.size())
        return;
    const JumpTarget& jump = m_jumps[index];
    if (!jump.card || !jump.area->widget())
        return;
    QScrollBar* bar = jump.area->verticalScrollBar();
    // The card's top within the content is also the bar value that puts it at the top of the view.
    // The bar stops at its maximum, so a card near the end may stay lower down.
    const int top = jump.card->mapTo(jump.area->widget(), QPoint()).y();
    if (bar->value() != top)
        bar->setValue(top);
}

// Window life

void SheetScreen::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    ArrangePanes();
    // The pane sizes are loaded on the first show only; loading them again later would undo what
    // the user has dragged since.
    if (m_activated)
        return;
    m_activated = true;
    MduWnd::LoadPaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    if (SptRight)
        MduWnd::LoadPaneHeight(this, SptRight, MduWnd::SplitterPane, 0);
}

void SheetScreen::resizeEvent(QResizeEvent* event)
{
    ScreenForm::resizeEvent(event);
    ArrangePanes();
}

bool SheetScreen::SaveOnClose()
{
    // Nothing open counts as success; a failed check or write returns false.
    return SaveRegion();
}

void SheetScreen::ReleaseOnClose()
{
    // Closes the database only if the setup says so. Otherwise the reset below just lets go of
    // this screen's pointer.
    if (m_setup.closesCardDb && m_db)
        MduDBCom::CloseDB(m_db, true);
    m_db.reset();
    m_ime->ReleaseContext();
    // Runs after m_db is released, so ReleaseSheet must not read or write the database; cardDb
    // would throw.
    ReleaseSheet();
    // Saved with the same arguments with which showEvent loads the panes; the two must stay in
    // step.
    MduWnd::SavePaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    if (SptRight)
        MduWnd::SavePaneHeight(this, SptRight, MduWnd::SplitterPane, 0);
    // With an empty order MoveFocusNext returns at once, so a late Enter moves nothing.
    m_focusOrder.clear();
}
