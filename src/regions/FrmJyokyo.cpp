/*
 * Edits the neighbourhood rows of a folder: a list opens, creates, renames and deletes them, and a
 * card shows the open one. The code of the open row is kept as the tag of PanRight, and an empty
 * OpenTag means that none is open. OpenJyokyo loads a row through RecordToCard; SaveCurrent checks
 * the card, writes it back through CardToRecord and refreshes the list. SaveCurrent also runs
 * before a row is created or renamed, and before a deletion that spares the open row. The region
 * combo drives the usage combo, so the region has to be set first.
 */
#include "regions/FrmJyokyo.h"


#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduDBCom.h"
#include "records/RegionKind.h"
#include "records/TableRows.h"
#include "records/UnreadableNumbers.h"
#include "regions/FrmDlgFugou.h"
#include "screens/CommandBar.h"
#include "screens/FormDialog.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraCombos.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <limits>

using namespace RegionWidgets;

namespace {

const QString kGuidePrefix = QStringLiteral("近隣地域：");

// The card's number boxes by the column each shows.
constexpr struct {
    // Index into ImNum. Loading, saving and captions all walk this table, so a box entered here
    // takes part in all three, but buildCard must have created it.
    int box;
    const char* field;
} kNumberBoxes[] = {{0, "F_HYOJUN_FUGOU"}, {5, "F_KOTEI"}, {6, "F_SOZOKU"}};

const CommandBar::Layout kBar{
    .base = &RegionScreen::kBaseBar,
    .hidden = {"ID_EDIT_COPY", "ID_EDIT_PASTE"},
    .disabled = {"ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};

const QString& guideText()
{
    using Conventions::CrLf;
    // Built on the first call and not as a global, so it does not depend on the order in which
    // globals of different source files are initialised.
    static const QString text = QStringLiteral("左の近隣地域の一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押すか") + CrLf
                                + QStringLiteral("新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。") + CrLf;
    return text;
}

} // namespace

FrmJyokyo::FrmJyokyo(QWidget* parent)
    : RegionScreen(QStringLiteral("FrmJyokyo"), kBar,
                   {QStringLiteral("近隣地域登録"), QStringLiteral("近隣地域編集"), QStringLiteral("対象地編集"), guideText()},
                   parent)
{
    auto* importGuide = hintLabel(QStringLiteral("PanImportGuide"),
                                   QStringLiteral("他のﾌｫﾙﾀﾞより符号ﾃﾞｰﾀを取り込む時に押してください"), PanLeft);
    // This row and the next go in at positions 0 and 1, above anything the base class has put into
    // the layout.
    leftLayout()->insertLayout(0, buttonRow(CsCmdImport, QStringLiteral("CsCmdImport"), QStringLiteral("ﾃﾞｰﾀ取込(&R)"),
                                            importGuide));
    // Importing is not offered on this screen.
    CsCmdImport->hide();
    importGuide->hide();
    leftLayout()->insertLayout(
        1, buttonRow(CsCmdNew, QStringLiteral("CsCmdNew"), QStringLiteral("新規作成(&N)"),
                     hintLabel(QStringLiteral("PanNewGuide"), QStringLiteral("新しい符号を作成する時に押してください"),
                                PanLeft)));
    connect(CsCmdNew, &QPushButton::clicked, this, [this] { CsCmdNew_Click(); });
    buildCard();
}

FrmJyokyo::~FrmJyokyo() = default;

// Builds the two groups of the card. The boxes share one numbering, which their object names
// repeat: 0, 5 and 6 are numbers, 2, 3 and 7 are texts and 4 is the combo. ImNum and ImTxt entries
// outside these are not created here and must not be used.
void FrmJyokyo::buildCard()
{
    QWidget* card = cardPanel();
    auto* fraChiiki = new QGroupBox(QStringLiteral("同一状況地域情報"), card);
    fraChiiki->setObjectName(QStringLiteral("FraChiiki"));
    auto* g1 = new QGridLayout(fraChiiki);
    CboChiikiKbn = new QComboBox(fraChiiki);
    CboChiikiKbn->setObjectName(QStringLiteral("CboChiikiKbn"));
    CboYoutoName = new QComboBox(fraChiiki);
    CboYoutoName->setObjectName(QStringLiteral("CboYoutoName"));
    CboChiikiKbn->setMinimumContentsLength(12);
    CboYoutoName->setMinimumContentsLength(14);
    g1->addWidget(new QLabel(QStringLiteral("地域名"), fraChiiki), 0, 0);
    g1->addWidget(CboChiikiKbn, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("用途名"), fraChiiki), 0, 2);
    g1->addWidget(CboYoutoName, 0, 3);
    g1->setColumnStretch(4, 1);
    cardLayout()->addWidget(fraChiiki);

    auto* fraHyojun = new QGroupBox(QStringLiteral("標準地情報"), card);
    fraHyojun->setObjectName(QStringLiteral("FraHyojun"));
    auto* g2 = new QGridLayout(fraHyojun);
    const auto numberBox = [fraHyojun](int index, NumberUnit unit, double maximum, const QString& format) {
        auto* box = new NumberInput(unit, fraHyojun);
        box->setObjectName(QStringLiteral("ImNum(%1)").arg(index));
        box->setDecimals(0);
        box->setRange(0, maximum);
        box->setDisplayFormat(format);
        box->setFixedWidth(120);
        return box;
    };
    const auto textBox = [fraHyojun](int index, const char* column) {
        auto* box = new TextInput(fraHyojun);
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        // The limit comes from the column itself, so a text that fits the box also fits the
        // database. The temporary record exists only to be asked for it.
        box->setMaxBytes(ClsTTRJyokyo().FieldDBLength(QString::fromLatin1(column)));
        return box;
    };
    // 2147483647, the most a qint32 holds; CheckCard reads this box into one.
    const double longMax = std::numeric_limits<qint32>::max();
    ImNum[0] = numberBox(0, NumberUnit::Count, longMax, QString());
    ImNum[5] = numberBox(5, NumberUnit::YenPerSquareMetre, 999999999, QStringLiteral("#,##0"));
    ImNum[6] = numberBox(6, NumberUnit::YenPerSquareMetre, 999999999, QStringLiteral("#,##0"));
    ImTxt[2] = textBox(2, "F_HYOJUN_SHOZAI");
    ImTxt[3] = textBox(3, "F_HYOJUN_SHOYU");
    ImTxt[7] = textBox(7, "F_HYOJUN_SHOYU_ADDR");
    Cbo4 = new QComboBox(fraHyojun);
    Cbo4->setObjectName(QStringLiteral("Cbo(4)"));
    Cbo4->setMinimumContentsLength(8);
    const auto label = [fraHyojun](const QString& text) { return new QLabel(text, fraHyojun); };
    g2->addWidget(label(QStringLiteral("標準地符号")), 0, 0);
    g2->addWidget(ImNum[0], 0, 1, Qt::AlignLeft);
    g2->addWidget(label(QStringLiteral("標準地所在")), 1, 0);
    g2->addWidget(ImTxt[2], 1, 1, 1, 4);
    g2->addWidget(label(QStringLiteral("所有者(氏名)")), 2, 0);
    g2->addWidget(ImTxt[3], 2, 1, 1, 4);
    g2->addWidget(label(QStringLiteral("所有者(住所)")), 3, 0);
    g2->addWidget(ImTxt[7], 3, 1, 1, 4);
    g2->addWidget(label(QStringLiteral("宅地の類型")), 4, 0);
    g2->addWidget(Cbo4, 4, 1, Qt::AlignLeft);
    g2->addWidget(label(QStringLiteral("固定資産評価格")), 5, 0);
    g2->addWidget(ImNum[5], 5, 1, Qt::AlignLeft);
    g2->addWidget(ImNum[5]->unitLabel(fraHyojun), 5, 2);
    g2->addWidget(label(QStringLiteral("相続税路線価")), 6, 0);
    g2->addWidget(ImNum[6], 6, 1, Qt::AlignLeft);
    g2->addWidget(ImNum[6]->unitLabel(fraHyojun), 6, 2);
    g2->setColumnStretch(4, 1);
    cardLayout()->addWidget(fraHyojun);

    // Fires for changes made in code as well as by the user. RecordToCard relies on this to get
    // the usage list filled.
    connect(CboChiikiKbn, &QComboBox::currentIndexChanged, this, [this] { CboChiikiKbn_Change(); });
    // The number and text boxes report Enter with a signal of their own; the combos have none, so
    // eventFilter catches the key for them.
    for (QComboBox* combo : {CboChiikiKbn, CboYoutoName, Cbo4})
        combo->installEventFilter(this);
    for (int i : {0, 5, 6})
        connect(ImNum[i], &NumberInput::enterPressed, this, [this, i] { MoveFocus(ImNum[i]); });
    for (int i : {2, 3, 7})
        connect(ImTxt[i], &TextInput::enterPressed, this, [this, i] { MoveFocus(ImTxt[i]); });
    connect(Spd, &SpreadGrid::leaveCell, this,
            [this](int, int, int newCol, int newRow) { Spd_LeaveCell(newCol, newRow); });
}

bool FrmJyokyo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true stops the combo
        // from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveFocus(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return ScreenForm::eventFilter(watched, event);
}

void FrmJyokyo::InitScreen()
{
    SetupToolbar();
    // The order of the boxes for moving the focus, from the top of the card to the bottom and then
    // into the grid.
    m_focusTable = {CboChiikiKbn, CboYoutoName, ImNum[0], ImTxt[2], ImTxt[3], ImTxt[7], Cbo4, ImNum[5], ImNum[6], Spd};
    // No row is open yet, so SaveCurrent has nothing to write.
    PanRight.setTag(QString());
    MainFrame::SBarClear();
    ShowGuide();
    MduValmora::FillLandCondCombo(Cbo4);
    Cbo4->setCurrentIndex(-1);
    CboChiikiKbn->clear();
    MduValmora::FillRegionCombo(CboChiikiKbn);
    // A combo selects its first item when it is filled from empty. Going back to -1 leaves the
    // region unchosen, and the change handler then empties the usages.
    CboChiikiKbn->setCurrentIndex(-1);
    LoadJyokyoList();
    SetupGrid();
    Spd->setEnterAction(5);

    ClsTTRTitle title;
    title.COLDATA(QStringLiteral("F_CODE"), Variant(std::int32_t(1)));
    // Without a database or a title row the option counts as off, and column 8 of the grid is
    // hidden.
    const bool found = m_db && title.ReadPrimary(*m_db);
    const bool optionPrint = found && title.Cell(QStringLiteral("F_OPTION_PRINT01")).Code().value != 0;
    m_spd.CellHidden(8, -4, !optionPrint);
}

// The edit commands act on whole rows here: cut deletes the selected ones and rename changes a
// symbol. Other commands go to HandleSelectCommand, whose answer is passed on.
bool FrmJyokyo::HandleCommand(const QString& id)
{
    if (id == QLatin1String("ID_EDIT_CUT"))
        DeleteJyokyo();
    else if (id == QLatin1String("ID_EDIT_RENAME"))
        RenameJyokyo();
    else
        return HandleSelectCommand(id);
    return true;
}

void FrmJyokyo::OpenJyokyo(qint32 code)
{
    ClsTTRJyokyo rec;
    rec.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    // Nothing on the card has been touched at this point, so a row that has disappeared leaves the
    // one opened before on screen, tag included.
    if (!m_db || !rec.ReadPrimary(*m_db)) {
        Spd->setRedraw(true);
        warn(QStringLiteral("読み込もうとした近隣地域は") + Conventions::CrLf
             + QStringLiteral("移動または削除されているため存在しません。"));
        // With nothing open before, the card stays in its guide state.
        if (OpenTag().isEmpty())
            ShowGuide();
        return;
    }
    RecordToCard(rec);
    Spd->setRedraw(false);
    LoadTaisho(rec);
    Spd->setRedraw(true);
    // Set after the loading: from here on SaveCurrent writes the card to this row.
    PanRight.setTag(QString::number(code));
}

void FrmJyokyo::RecordToCard(const ClsTTRJyokyo& rec)
{
    MainFrame::SBarClear();
    try {
        CboYoutoName->clear();
        // Filled again as the last step of the try block, so a load that fails on the way shows no
        // symbol.
        PanGuide->clear();
        const RegionKind kind(rec.Cell(QStringLiteral("F_CHIIKI_KBN")));
        // The reset forces a change of index. Without it, a row of the same region as the one
        // before would raise no signal, and the usage list cleared above would stay empty.
        CboChiikiKbn->setCurrentIndex(-1);
        MduMain::CboSelectItemData(CboChiikiKbn, QString::number(kind.code));
        // Works only after the region is set, because the change handler has just filled the list
        // this looks in.
        MduMain::CboSelectText(CboYoutoName, storedText(rec, "F_YOUTO_NAME"));
        // Remembers that the stored region could not be read. The combo then shows nothing, and
        // keepsStoredKind prevents that blank from being saved over the stored value.
        m_kindKept = !kind.unknown.isEmpty();
        if (m_kindKept) {
            const QString kept = QStringLiteral("。地域名を選ぶまで保存されている値のまま残します");
            QStringList unshown{QStringLiteral("%1（%2%3）").arg(RegionKind::Caption(), kind.unknown, kept)};
            if (const QString use = storedText(rec, "F_YOUTO_NAME"); !use.isEmpty())
                unshown << QStringLiteral("用途名（%1：地域名が読めないため選べません%2）").arg(use, kept);
            warn(UnshownNote(unshown));
        }
        ImTxt[2]->setText(storedText(rec, "F_HYOJUN_SHOZAI"));
        ImTxt[3]->setText(storedText(rec, "F_HYOJUN_SHOYU"));
        ImTxt[7]->setText(storedText(rec, "F_HYOJUN_SHOYU_ADDR"));
        MduMain::CboSelectText(Cbo4, storedText(rec, "F_RUIKEI"));
        for (const auto& [box, column] : kNumberBoxes)
            ImNum[box]->setValue(Variant(number(rec, column)));
        PanGuide->setText(kGuidePrefix + QString::number(number(rec, "F_FUGOU")));
    } catch (const std::exception& error) {
        showLoadError(MduMain::ErrorOf(error));
    }
}

// Gives the name of a column as the user knows it: the list's header for the symbol, the box's
// label for the numbers, UnshownColumn() for columns without a place on this screen. An empty
// result means that this class has no name for it.
QString FrmJyokyo::Caption(const QString& column) const
{
    if (column == QLatin1String("F_FUGOU"))
        return Lvw->headerItem()->text(0);
    // the row order, the income method's switch, the area differences a neighbourhood (the base of
    // the comparison) never has, and the slots' adoption flags
    static const QStringList unshown{QStringLiteral("F_GYO"), QStringLiteral("F_SHUEKI_KBN"),
                                     QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), QStringLiteral("F_CHIIKI_CALC_KAKUSA")};
    if (unshown.contains(column) || AdoptionFlag(column))
        return UnshownColumn();
    for (const auto& [box, field] : kNumberBoxes)
        if (column == QLatin1String(field))
            return rowCaption(ImNum[box]);
    return QString();
}

void FrmJyokyo::CboChiikiKbn_Change()
{
    CboYoutoName->clear();
    // With no region chosen there is nothing to look up, and the usage list stays empty.
    if (CboChiikiKbn->currentIndex() >= 0)
        MduValmora::FillUsageCombo(CboYoutoName, CboChiikiKbn->currentData().toInt());
    // Filling selects the first usage by itself. Undoing that makes the user choose, as CheckCard
    // refuses an index of -1.
    CboYoutoName->setCurrentIndex(-1);
}

// True until the user picks a region. m_kindKept is not reset by the choice; the index, then 0 or
// more, ends the state.
bool FrmJyokyo::keepsStoredKind() const { return m_kindKept && CboChiikiKbn->currentIndex() < 0; }

bool FrmJyokyo::CheckCard()
{
    // An empty tag converts to 0, so a card without an open row passes unchecked.
    const qint32 code = OpenTag().toInt();
    if (code == 0)
        return true;
    // a kind kept as stored leaves with its use
    const bool kept = keepsStoredKind();
    if (!kept && CboChiikiKbn->currentIndex() < 0) {
        warn(QStringLiteral("地域が選択されていません。"));
        MduMain::SetFocusSafe(this, CboChiikiKbn);
        return false;
    }
    if (!kept && CboYoutoName->currentIndex() < 0) {
        warn(QStringLiteral("用途が選択されていません。"));
        MduMain::SetFocusSafe(this, CboYoutoName);
        return false;
    }
    const qint32 hyojun = boxValue(ImNum[0]);
    // The box starts at 0, which therefore stands for not filled in and cannot be used as a
    // symbol.
    if (hyojun == 0) {
        warn(QStringLiteral("標準地の符号が未入力です。入力を行ってください。"));
        MduMain::SetFocusSafe(this, ImNum[0]);
        return false;
    }
    // The open row's own code is passed along so that its own symbol does not count as a
    // duplicate: saving an unchanged card must succeed.
    if (otherRowHolds(cardDb(), ClsTTRJyokyo().TableName(), {{QStringLiteral("F_HYOJUN_FUGOU"), Variant(hyojun)}},
                      code)) {
        warn(QStringLiteral("既に同じ符号が登録されています。"));
        return false;
    }
    return true;
}

// True means the caller may go on, also when no row is open. False means that the card was refused
// or an error occurred, and the callers then stop, so the input stays on screen.
bool FrmJyokyo::SaveCurrent()
{
    const QString tag = OpenTag();
    if (tag.isEmpty())
        return true;
    try {
        if (!CheckCard())
            return false;
        // Created after the check, so that the check's messages do not appear under a busy
        // pointer.
        const BusyCursor busy;
        ClsTTRJyokyo rec;
        rec.COLDATA(QStringLiteral("F_CODE"), Variant(std::int32_t(tag.toInt())));
        // Read before the card is applied, so that columns the card does not show keep their
        // stored values in the update.
        rec.ReadPrimary(cardDb());
        CardToRecord(rec);
        SaveTaisho(rec);
        refreshListItem(rec);
        return true;
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return false;
    }
}

// Moves the card into the record and also writes the record to the database, so rec must already
// hold the stored row.
void FrmJyokyo::CardToRecord(ClsTTRJyokyo& rec)
{
    // Region and usage are skipped together: a usage belongs to its region, and neither can be
    // shown while the region is unreadable.
    if (!keepsStoredKind()) {
        rec.COLDATA(QStringLiteral("F_CHIIKI_KBN"), Variant(std::int32_t(CboChiikiKbn->currentData().toInt())));
        rec.COLDATA(QStringLiteral("F_YOUTO_NAME"), MduMain::CboSelText(CboYoutoName));
    }
    rec.COLDATA(QStringLiteral("F_HYOJUN_SHOZAI"), ImTxt[2]->text());
    rec.COLDATA(QStringLiteral("F_HYOJUN_SHOYU"), ImTxt[3]->text());
    rec.COLDATA(QStringLiteral("F_HYOJUN_SHOYU_ADDR"), ImTxt[7]->text());
    rec.COLDATA(QStringLiteral("F_RUIKEI"), MduMain::CboSelText(Cbo4));
    for (const auto& [box, column] : kNumberBoxes)
        rec.COLDATA(QString::fromLatin1(column), Variant(boxValue(ImNum[box])));
    rec.UpdateRec(cardDb());
}

qint32 FrmJyokyo::proposedSymbol()
{
    // One above the largest, so gaps are not filled: after 1, 2 and 5 it proposes 6.
    return largestNumber(cardDb(), ClsTTRJyokyo().TableName(), QStringLiteral("F_FUGOU")) + 1;
}

bool FrmJyokyo::askSymbol(ClsTTRJyokyo& rec)
{
    // Starts as not confirmed, so the symbol counts as refused unless Disp returns 1. The callers
    // read the chosen symbol from rec afterwards.
    int result = 2;
    MduMain::ShowFormByName<FrmDlgFugou>(QStringLiteral("FrmDlgFugou"), [&](FrmDlgFugou& dialog) {
        result = dialog.Disp(rec, Folder(), FrmDlgFugou::Hyojun);
    });
    return result == 1;
}

void FrmJyokyo::CsCmdNew_Click()
{
    trapped([this] {
        // The open card is saved first, because the new row will replace it on screen.
        if (!SaveCurrent())
            return;
        ClsTTRJyokyo rec;
        rec.Clear();
        rec.COLDATA(QStringLiteral("F_FUGOU"), Variant(proposedSymbol()));
        if (!askSymbol(rec))
            return;
        // The row has to be in the database before it is opened, since OpenJyokyo reads it back by
        // its code.
        insertNewRow(cardDb(), rec);

        // Leaves the new row as the only selected one for CsCmdOpen_Click below.
        Lvw->clearSelection();
        QTreeWidgetItem* item = addListItem(rec, false);
        item->setSelected(true);
        Lvw->scrollToItem(item);
        CsCmdOpen->setEnabled(true);
        CsCmdOpen_Click();
    });
}

void FrmJyokyo::RenameJyokyo()
{
    if (!SaveCurrent())
        return;
    QTreeWidgetItem* item = nullptr;
    // Stops at the first selected item, so with several selected only the topmost is renamed.
    for (int i = 0; i < Lvw->topLevelItemCount() && !item; ++i) {
        if (Lvw->topLevelItem(i)->isSelected())
            item = Lvw->topLevelItem(i);
    }
    if (!item)
        return;
    // The item's key is the letter K followed by the code: "K12" gives 12.
    const qint32 code = item->data(0, Qt::UserRole).toString().mid(1).toInt();
    ClsTTRJyokyo rec;
    rec.Clear();
    rec.COLDATA(QStringLiteral("F_CODE"), Variant(code));
    rec.ReadPrimary(cardDb());
    if (!askSymbol(rec))
        return;
    // The list and the heading change only after the update has succeeded, so they do not show a
    // symbol that was not stored.
    if (!rec.UpdateRec(cardDb()))
        return;
    const QString symbol = QString::number(number(rec, "F_FUGOU"));
    Lvw->clearSelection();
    item->setText(0, symbol);
    item->setSelected(true);
    // An empty tag also converts to 0, so the second test keeps it from being taken for a row with
    // code 0.
    if (OpenTag().toInt() == code && !OpenTag().isEmpty())
        PanGuide->setText(kGuidePrefix + symbol);
}

void FrmJyokyo::DeleteJyokyo()
{
    QList<QTreeWidgetItem*> chosen;
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        if (Lvw->topLevelItem(i)->isSelected())
            chosen << Lvw->topLevelItem(i);
    }
    const qsizetype n = chosen.size();
    if (n == 0) {
        warn(QStringLiteral("削除対象が選択されてません。"));
        return;
    }
    // Built in the form of the items' keys, so that the open row can be looked for among the
    // chosen ones.
    const QString openKey = QStringLiteral("K") + OpenTag();
    const bool openChosen = !OpenTag().isEmpty()
                            && std::any_of(chosen.begin(), chosen.end(), [&](QTreeWidgetItem* item) {
                                   return item->data(0, Qt::UserRole).toString() == openKey;
                               });
    // Edits on the open card are saved unless its own row is about to go; in that case a failed
    // check must not block the deletion.
    if (!openChosen && !SaveCurrent())
        return;
    // Collected once, so that the count in the question and the deletion work on the same rows.
    QList<Variant> codes;
    for (QTreeWidgetItem* item : std::as_const(chosen))
        codes << Variant(std::int32_t(item->data(0, Qt::UserRole).toString().mid(1).toInt()));
    QString question = QStringLiteral("選択された") + QString::number(n) + QStringLiteral("件の近隣地域の符号を削除します。");
    // Rows that depend on the chosen ones are counted beforehand, so the question can name what
    // else will disappear.
    const QList<std::pair<QString, qint64>> owned = ClsTTRJyokyo::OwnedRowCounts(cardDb(), codes);
    if (!owned.isEmpty()) {
        question += Conventions::CrLf + QStringLiteral("あわせて次のデータも削除されます。");
        for (const auto& [kind, count] : owned)
            question += Conventions::CrLf + QStringLiteral("　%1：%2件").arg(kind).arg(count);
    }
    // No is the preset answer, so a hasty Enter deletes nothing.
    if (MessageService::show(question + Conventions::CrLf + QStringLiteral("よろしいですか？"), AppPaths::programName(),
                             MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    {
        // The enclosing block ends the life of the status message before the closing message box
        // opens.
        MainFrame::StatusMessage progress{QString()};
        dao::Database& db = cardDb();
        for (qsizetype k = 0; k < n; ++k) {
            ClsTTRJyokyo rec;
            rec.COLDATA(QStringLiteral("F_CODE"), codes[k]);
            rec.DeletePrimary(db);
            // Counts from 1: the second of five rows shows 2/5.
            progress.set(QString::number(k + 1) + QLatin1Char('/') + QString::number(n));
        }
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree, so the list needs no reload. The
    // pointers in chosen are dead from here on.
    qDeleteAll(chosen);
    MessageService::show(QString::number(n) + QStringLiteral("件のﾃﾞｰﾀを削除しました。"), AppPaths::programName(),
                         MessageIcon::Information);
    // The card closes even if its row was not among the deleted ones; its edits were saved above.
    ShowGuide();
}

void FrmJyokyo::OpenDatabases(const QString& folder)
{
    RegionScreen::OpenDatabases(folder);
    // The file name is appended directly, so folder has to end with a separator.
    MduDBCom::OpenDB(m_dbHijun, folder + QStringLiteral("Hijun.MDB"), false, false, true);
}

void FrmJyokyo::CloseDatabases()
{
    RegionScreen::CloseDatabases();
    // The database may never have been opened, so it is closed only if there is one. The reset
    // leaves the pointer null and a second call harmless.
    if (m_dbHijun)
        MduDBCom::CloseDB(m_dbHijun, true);
    m_dbHijun.reset();
}
