/*
 * Builds the two-pane window and carries a neighbourhood from the list to the card and back. Disp
 * opens the databases before InitScreen; after that, CsCmdOpen_Click saves the open record and
 * goes on to OpenRecord only if that succeeded. Derived screens supply these steps and use the
 * helpers here to fill the grid and to collect its rows for saving. Spd is the grid widget and
 * m_spd a wrapper bound to it, so both act on the same cells. User actions run inside trapped,
 * which lets the code below them simply throw.
 */
#include "regions/RegionScreen.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "foundation/StoredNumber.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "records/UnreadableNumbers.h"
#include "regions/RegionWidgets.h"
#include "screens/ClsIME.h"
#include "screens/GuidePane.h"
#include "screens/MainFrame.h"
#include "screens/MduWnd.h"
#include "screens/SplitScreen.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/TabOrder.h"
#include "youin/YouinSlots.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace RegionWidgets;

// clang-format off
const CommandBar::Layout RegionScreen::kBaseBar{
    .hidden = {"ID_FILE_EXIT", "ID_VIEW", "ID_DATA", "ID_TOOL", "ID_WINDOW", "ID_HELP"},
    .disabled = {"ID_FILE_COMPACT"},
    .captions = {{"ID_FILE_HOME", "ﾒﾆｭｰへ戻る(&H)"}, {"ID_FILE_PREVIEW", "印刷ﾌﾟﾚﾋﾞｭｰ(&R)"}, {"ID_FILE_PRINT", "印刷(&P)"},
                 {"ID_FILE_COMPACT", "修復と最適化(&R)"}, {"ID_TOOL_BACKUP", "ﾊﾞｯｸｱｯﾌﾟ(&B)"}, {"ID_TOOL_RESTOR", "ﾚｽﾄｱ(&R)"},
                 {"ID_TOOL_OPTION", "ｵﾌﾟｼｮﾝ(&O)"}, {"ID_HELP", "ﾍﾙﾌﾟ"}, {"ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ情報(&V)"}},
    .buttons = {"ID_FILE_SAVE"},
};
// clang-format on

RegionScreen::RegionScreen(const QString& formName, const CommandBar::Layout& bar, const Texts& texts, QWidget* parent)
    : ScreenForm(parent), m_texts(texts), m_ime(std::make_unique<ClsIME>()), m_bar(bar)
{
    setObjectName(formName);
    // The two pane builders set Lvw, Spd and the other widget pointers, so the grid wrapper can be
    // bound only after this call.
    Spt = SplitScreen::Build(
        this, bar, [this](const QString& id) { TBar_ToolClick(id); }, [this] { return buildLeftPane(); },
        [this] { return buildRightPane(); }, {300, 900});

    m_ime->SetContext(this);
    m_spd.StartObject(Spd);
    // The input method is closed whenever the grid takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The ancestor test covers child widgets of the grid, such as a cell's editor. The new
        // focus widget is null when the focus leaves the application.
        if (now && Spd && (now == Spd || Spd->isAncestorOf(now)))
            m_ime->SetIMEMode(false);
    });
}

RegionScreen::~RegionScreen() = default;

QHBoxLayout* RegionScreen::buttonRow(QPushButton*& button, const QString& name, const QString& caption, QLabel* guide)
{
    // PanLeft is the button's parent, so further rows can be made only once buildLeftPane has
    // created it.
    button = new QPushButton(caption, PanLeft);
    button->setObjectName(name);
    button->setMinimumWidth(110);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(guide, 1);
    return row;
}

QWidget* RegionScreen::buildLeftPane()
{
    PanLeft = new QWidget;
    PanLeft->setObjectName(QStringLiteral("PanLeft"));
    m_leftLayout = new QVBoxLayout(PanLeft);
    // 45 twips are 3 pixels at 96 dpi.
    const int inset = Twips::toPixels(45);
    m_leftLayout->setContentsMargins(inset, inset, inset, 0);

    m_leftLayout->addWidget(titleLabel(QStringLiteral("PanLvwTitle"), m_texts.listTitle, PanLeft));
    m_leftLayout->addLayout(buttonRow(CsCmdOpen, QStringLiteral("CsCmdOpen"), QStringLiteral("開く(&O)"),
                                      hintLabel(QStringLiteral("PanOpenGuide"),
                                                 QStringLiteral("編集したい符号をｸﾘｯｸした後押してください"), PanLeft)));

    Lvw = new QTreeWidget(PanLeft);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    Lvw->setHeaderLabels({QStringLiteral("近隣地域符号"), QStringLiteral("標準地符号"), QStringLiteral("地域名"),
                          QStringLiteral("用途名")});
    m_leftLayout->addWidget(Lvw, 1);
    ConnectList(this, Lvw, CsCmdOpen, {.editMenu = true});
    return PanLeft;
}

QWidget* RegionScreen::buildRightPane()
{
    const int inset = Twips::toPixels(45);
    PanRight = GuidePane::build(QMargins(inset, 0, inset, inset));
    QWidget* body = PanRight.body;
    QVBoxLayout* v = PanRight.bodyLayout;

    PanMainTitle = titleLabel(QStringLiteral("PanMainTitle"), m_texts.title, body);
    QFont big = PanMainTitle->font();
    big.setPointSize(14);
    big.setBold(true);
    PanMainTitle->setFont(big);
    v->addWidget(PanMainTitle);
    PanGuide = hintLabel(QStringLiteral("PanGuide"), QString(), body);
    v->addWidget(PanGuide);

    // The record's panels scroll when the pane is short.
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("PanScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card starts empty; the derived screen puts its panels in through cardPanel() and
    // cardLayout(). Its final height is set at the first show.
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("PanCard"));
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_card);
    v->addWidget(scroll);

    // The grid panel takes the remaining height.
    auto* panSpd = new QWidget(body);
    panSpd->setObjectName(QStringLiteral("PanSpd"));
    auto* s = new QVBoxLayout(panSpd);
    s->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(titleLabel(QStringLiteral("PanSpdTitle"), m_texts.gridTitle, panSpd), 1);
    const QString captions[4] = {QStringLiteral("追加(&A)"), QStringLiteral("削除(&D)"), QStringLiteral("上へ(&U)"),
                                 QStringLiteral("下へ(&B)")};
    // The position in the array is the index CsCmd_Click switches on, so captions and cases must
    // keep the same order.
    for (int i = 0; i < 4; ++i) {
        CsCmd[i] = new QPushButton(captions[i], panSpd);
        CsCmd[i]->setObjectName(QStringLiteral("CsCmd(%1)").arg(i));
        head->addWidget(CsCmd[i]);
        connect(CsCmd[i], &QPushButton::clicked, this, [this, i] { CsCmd_Click(i); });
    }
    s->addLayout(head);
    Spd = new SpreadGrid(panSpd);
    Spd->setObjectName(QStringLiteral("Spd"));
    s->addWidget(Spd, 1);
    v->addWidget(panSpd, 1);
    return PanRight.frame;
}

void RegionScreen::Disp(QWidget* obFrm, const QString& szPath, qint32)
{
    // The order matters: InitScreen may already read through cardDb(), and the window appears only
    // when its content is ready. An exception in one step skips the ones after it.
    trapped([&] {
        KeepOpener(obFrm, szPath);
        SetFolderTitle(m_texts.title + u':');
        OpenDatabases(MduMain::AddPathSep(Folder()));
        InitScreen();
        ShowScreen();
    });
}

void RegionScreen::OpenDatabases(const QString& folder)
{
    MduDBCom::OpenDB(m_db, folder + QStringLiteral("Terrion.MDB"), false, false, true);
}

void RegionScreen::CloseDatabases()
{
    if (m_db)
        MduDBCom::CloseDB(m_db, true);
    m_db.reset();
}

dao::Database& RegionScreen::cardDb() const
{
    // Callers get a reference and need no null test of their own: a database that is not open
    // becomes an error that trapped or the caller's own handler reports.
    if (!m_db)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *m_db;
}

QString RegionScreen::storedText(const RecordBase& rec, const char* name)
{
    return rec.Cell(QString::fromLatin1(name)).Text();
}

qint32 RegionScreen::number(const RecordBase& rec, const char* name)
{
    return rec.Cell(QString::fromLatin1(name)).Whole().value.value_or(-1);
}

qint32 RegionScreen::keyOf(const RecordBase& rec, const char* name)
{
    return rec.Cell(QString::fromLatin1(name)).Key().value.value_or(-1);
}

qint32 RegionScreen::boxValue(const NumberInput* box)
{
    const Variant v = box->value();
    // An empty box gives 0, so the caller cannot tell it from a typed 0.
    return v.isNull() ? 0 : v.toLong();
}

QString RegionScreen::withoutTrailingBlanks(QString text)
{
    // Only plain spaces at the end go: "AB  " shrinks from 4 to 2 characters, and a text of
    // nothing but spaces becomes empty. Leading spaces, tabs and full-width spaces stay.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

double RegionScreen::numberOf(const Variant& value)
{
    return MduMain::NullToZero(value).toDouble();
}

void RegionScreen::loadGridRows(RecordBase& row, qint32 jyokyoCode, std::span<const GridField> fields)
{
    // Collects the figures that could not be shown over all rows, so that the user gets a single
    // message after the loop instead of one per cell.
    QStringList unshown;
    forEachRow(cardDb(), row, {{QStringLiteral("F_JYOKYO_CODE"), jyokyoCode}}, {QStringLiteral("F_GYO")}, [&] {
        m_spd.InsertRow();
        // A new row is added at the bottom, so the row count is also its number. It gets its lists
        // before its values are written.
        const int r = Spd->maxRows();
        PrepareGridRow(r);
        // Starts unchecked, so that DeleteCheckedRows does not pick up a row the user never
        // marked.
        m_spd.CellValue(kCheckCol, r, Variant(false));
        for (const GridField& f : fields) {
            // a text as stored, a figure as its number; a figure that holds none blank, named
            const StoredCell cell = row.Cell(QString::fromLatin1(f.field));
            if (cell.Column().kind == ColumnKind::Text) {
                m_spd.CellValue(f.col, r, cell.Text());
                continue;
            }
            // Null and a figure that cannot be held both leave the cell blank, but only the second
            // is a loss worth telling. Null therefore counts as 0 here, which keeps it out of the
            // note.
            const double n = cell.IsNull() ? 0 : cell.Number();
            m_spd.CellValue(f.col, r, cell.IsNull() || !StoredNumber::Holds(n) ? Variant(QString()) : Variant(n));
            if (StoredNumber::Holds(n))
                continue;
            // the row by its place and symbol, a column the grid hides by its own name
            QString caption = gridCaption(fields, cell.Column().fieldName);
            // The marker for a hidden column does not say which column is meant, so the column's
            // own caption is put in front of it.
            if (caption == UnshownColumn())
                caption = cell.Column().caption + caption;
            // The third row with symbol 12 is named "3行目（符号 12）"; without a readable symbol only
            // "3行目" remains.
            QString place = QStringLiteral("%1行目").arg(r);
            if (const QString symbol = row.Cell(QStringLiteral("F_FUGOU")).Symbol().value.value_or(QString()); !symbol.isEmpty())
                place += QStringLiteral("（符号 %1）").arg(symbol);
            unshown << place + QLatin1Char(' ') + cell.Unshown(caption, cell.Whole().blank);
        }
    });
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        RegionWidgets::warn(note);
}

QString RegionScreen::gridCaption(std::span<const GridField> fields, const QString& column) const
{
    // Row 0 of the grid holds the headings, so the name returned is the one the user sees above
    // the column.
    for (const GridField& f : fields)
        if (column == QLatin1String(f.field))
            return Spd->isColHidden(f.col) ? UnshownColumn() : Spd->text(f.col, 0);
    return QString();
}

bool RegionScreen::AdoptionFlag(const QString& column)
{
    // Slots are numbered from 1 and the walk ends at the first number without a slot. A slot with
    // no adoption field is passed over, so an empty column name matches none.
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        if (!slot->adopted.isEmpty() && column == slot->adopted)
            return true;
    return false;
}

QList<ListedRow> RegionScreen::listedRows(int symbolCol, int codeCol)
{
    // A row without a symbol counts as not filled in and is left out, so the row numbers kept can
    // have gaps: with symbols in rows 1 and 3, the list holds two entries for rows 1 and 3. An
    // empty code cell gives code 0.
    QList<ListedRow> rows;
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        if (!MduMain::NullToStr(m_spd.CellValue(symbolCol, r)).toString().isEmpty())
            rows.append({MduMain::NullToZero(m_spd.CellValue(codeCol, r)).toLong(), r});
    }
    return rows;
}

void RegionScreen::showListedCodes(const QList<ListedRow>& rows, int codeCol)
{
    // Writes by the row numbers listedRows noted, so no row may be added, moved or deleted between
    // the two calls.
    for (const ListedRow& row : rows)
        m_spd.CellValue(codeCol, row.gyo, Variant(row.code));
}

void RegionScreen::SetupToolbar()
{
    // m_bar is a reference to the layout given to the constructor, which must therefore outlive
    // the screen.
    CommandBar::Reset(this, m_bar);
}

void RegionScreen::ShowGuide()
{
    PanRight.showGuide(m_texts.guide);
    CsCmdOpen->setEnabled(false);
}

void RegionScreen::LoadJyokyoList()
{
    // Both objects undo their effect when they leave scope, so the status text and the pointer are
    // restored after an error as well.
    const MainFrame::StatusMessage status(QStringLiteral("一覧を読み込んでいます。"));
    const BusyCursor busy;
    try {
        // The list is emptied first, so calling this again does not double the entries. If reading
        // fails midway, the entries added until then stay.
        Lvw->clear();
        // The arrow is only a picture on the symbol column; the order itself comes from reading
        // the rows by F_FUGOU.
        Lvw->headerItem()->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
        ClsTTRJyokyo rec;
        forEachRow(cardDb(), rec, {}, {QStringLiteral("F_FUGOU")}, [&] { addListItem(rec, true); });
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

QTreeWidgetItem* RegionScreen::addListItem(const ClsTTRJyokyo& rec, bool withColumns)
{
    auto* item = new QTreeWidgetItem(Lvw);
    // The entry carries its record's code as "K" plus the number, "K12" for code 12.
    // refreshListItem builds the same text to find the entry, so the two must change together.
    item->setData(0, Qt::UserRole, QStringLiteral("K") + QString::number(number(rec, "F_CODE")));
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    item->setText(0, QString::number(number(rec, "F_FUGOU")));
    if (withColumns)
        showListColumns(item, rec);
    return item;
}

void RegionScreen::showListColumns(QTreeWidgetItem* item, const ClsTTRJyokyo& rec)
{
    // Fills columns 1 to 3 only; the symbol in column 0 is set by addListItem.
    item->setText(1, QString::number(number(rec, "F_HYOJUN_FUGOU")));
    item->setText(2, MduValmora::RegionKindName(keyOf(rec, "F_CHIIKI_KBN")));
    item->setText(3, storedText(rec, "F_YOUTO_NAME"));
}

void RegionScreen::refreshListItem(const ClsTTRJyokyo& rec)
{
    // The entry is looked for by code and not by symbol, as the code is what identifies the
    // record.
    const QString key = QStringLiteral("K") + QString::number(number(rec, "F_CODE"));
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        if (Lvw->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
            showListColumns(Lvw->topLevelItem(i), rec);
    }
}

void RegionScreen::TBar_ToolClick(const QString& id)
{
    trapped([&] {
        // Shared commands come first, then saving, then the screen's own HandleCommand. What
        // nobody took is reported, except a menu heading, which has an id but nothing to carry
        // out.
        if (HandleProtocolCommand(id))
            return;
        if (id == QLatin1String("ID_FILE_SAVE"))
            SaveCurrent();
        else if (!HandleCommand(id) && !CommandBar::IsMenuHeading(m_bar, id))
            ShowUnhandledCommand(id);
    });
}

bool RegionScreen::HandleCommand(const QString&)
{
    return false;
}

void RegionScreen::CsCmdOpen_Click()
{
    trapped([this] {
        const std::optional<qint32> code = SelectedCode();
        if (!code)
            return;
        const BusyCursor busy;
        PanRight.showBody();
        // A refused save leaves the former record in the card with its typed values, since
        // OpenRecord would replace them. With nothing open, SaveCurrent returns true and the
        // chosen record opens directly.
        if (SaveCurrent())
            OpenRecord(*code);
    });
}

void RegionScreen::CsCmd_Click(int index)
{
    trapped([&] {
        switch (index) {
        case 0:
            // The new row exists only in the grid; the database is not touched until the record is
            // saved.
            m_spd.InsertRow();
            PrepareGridRow(Spd->maxRows());
            break;
        case 1: DeleteCheckedRows(); break;
        case 2: MoveRow(-1); break;
        case 3: MoveRow(1); break;
        default: break;
        }
    });
}

void RegionScreen::DeleteCheckedRows()
{
    // The row numbers are gathered in ascending order, which the removal at the end relies on.
    // With rows 2 and 4 checked, row 4 goes first and row 2 keeps its number; the other way round,
    // row 4 would have become row 3.
    QList<int> checked;
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        if (m_spd.CellValue(kCheckCol, r).toBool())
            checked << r;
    }
    const qsizetype n = checked.size();
    if (n == 0) {
        warn(QStringLiteral("削除対象の行の印にﾁｪｯｸを入れてください。"));
        return;
    }
    // No is the preset answer, so pressing Enter by habit deletes nothing.
    if (MessageService::show(QString::number(n) + QStringLiteral("件のﾃﾞｰﾀを削除します。よろしいですか？"),
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    dao::Database& db = cardDb();
    for (int r : checked) {
        // Column 1 holds the row's stored code. 0 means the row was never saved, so it only has to
        // leave the grid. The codes are read before any grid row goes, while the gathered numbers
        // still fit.
        const std::int32_t code = MduMain::NullToZero(m_spd.CellValue(1, r)).toLong();
        if (code != 0)
            DeleteStoredRow(db, code);
    }
    // From the bottom up, so that the numbers of the rows still to go stay valid.
    for (qsizetype i = n - 1; i >= 0; --i)
        m_spd.DeleteRow(checked[i], 1);
}

void RegionScreen::MoveRow(int step)
{
    const int rows = Spd->maxRows();
    if (rows == 0)
        return;
    // The contents of two neighbouring rows are exchanged; the rows themselves stay. In row 1, a
    // step of -1 gives target 0 and nothing happens, and the same goes for the last row downwards
    // or when no row is active.
    const int active = Spd->activeRow();
    const int target = active + step;
    if (active < 1 || target < 1 || target > rows)
        return;
    // Texts as they stand, so that an empty number cell stays empty.
    for (int c = 1; c <= Spd->maxCols(); ++c) {
        // The check box is exchanged by its state, not as text. All columns take part, the code in
        // column 1 included, so a stored row keeps its identity at its new place.
        if (c == kCheckCol) {
            const bool a = Spd->isChecked(c, active);
            Spd->setChecked(SpreadBlock(c, active), Spd->isChecked(c, target));
            Spd->setChecked(SpreadBlock(c, target), a);
            continue;
        }
        const QString a = Spd->text(c, active);
        Spd->setText(c, active, Spd->text(c, target));
        Spd->setText(c, target, a);
    }
    // The active cell follows the moved content, so pressing the button again carries the same row
    // further.
    m_spd.MoveActiveCell(Spd->activeCol(), target);
}

void RegionScreen::MoveFocus(QWidget* from)
{
    RegionWidgets::moveFocus(this, m_focusTable, from);
}

void RegionScreen::showEvent(QShowEvent* event)
{
    ScreenForm::showEvent(event);
    // What follows is done at the first show only; later show events must not undo a splitter
    // position the user has changed since.
    if (m_activated)
        return;
    m_activated = true;
    TabOrder::followLayout(this);
    // The record's panels at their full height once the fonts are in force.
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("PanScroll"))) {
        // The size hint depends on the fonts and on the panels the derived screen has added, so it
        // is taken now and not in the constructor.
        const int height = scroll->widget()->sizeHint().height() + 2;
        // The upper limit leaves spare height to the grid. The lower one is at most 4500 twips,
        // 300 pixels at 96 dpi: a card of 420 pixels may shrink to 300 and then scrolls, while one
        // of 200 stays at 200.
        scroll->setMaximumHeight(height);
        // The grid below would otherwise squeeze the panels into their scroll bar.
        scroll->setMinimumHeight(qMin(height, Twips::toPixels(4500)));
    }
    MduWnd::LoadPaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    MduWnd::LoadPaneHeight(this, Spt, MduWnd::SplitterPane, 0);
}

bool RegionScreen::SaveOnClose()
{
    return SaveCurrent();
}

void RegionScreen::ReleaseOnClose()
{
    m_ime->ReleaseContext();
    // The wrapper lets go of the grid while the widget still exists.
    m_spd.EndObject();
    CloseDatabases();
    MduWnd::SavePaneWidth(this, Spt, MduWnd::SplitterPane, 0);
    // The table holds plain pointers to widgets it does not own; emptying it leaves none behind
    // for MoveFocus to follow.
    m_focusTable.clear();
}
