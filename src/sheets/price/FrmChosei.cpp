/*
 * Shows the purchase lands of a neighbourhood with their prices before and after one unified unit
 * price, and edits that price with its reason and remark. pr_obTouitsuTanka holds the lands and
 * does the sums: the screen gives it a record and then the price, and its ChangeData signal brings
 * the results back to grid columns 5 and 6 and to the total boxes. The grid rows therefore have to
 * exist before the price is set, as a result for a missing row is dropped. Mode 0 keeps the three
 * entries in the neighbourhood's record, mode 1 in a separate record for each land category.
 */
#include "sheets/price/FrmChosei.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/DesktopOpen.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "platform/XlsxSheet.h"
#include "pricing/TaishoChimoku.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTROpt02.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"
#include "screens/ShownFigure.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Sizes the header and width tables, so the compiler rejects too many entries there.
// kExportFormats is a plain list without that check and has to be kept at one entry per column by
// hand.
constexpr int kCols = 6;

const char* const kHeaders[kCols] = {"番号", "買収地の所在", "買収地積", "買収地価格", "調整前の買収価格",
                                     "調整後の買収価格"}; // and the unit of each number column
const int kWidths[kCols] = {7, 30, 8, 12, 12, 12};
// The number format of each column in the exported file.
const QStringList kExportFormats{QString(), QString(), QStringLiteral("#,##0.00"), QStringLiteral("#,##0"),
                                 QStringLiteral("#,##0"), QStringLiteral("#,##0")};

// The caption of the unified unit price, the one value of a neighbourhood the sheet enters.
constexpr const char* kTankaCaption = "統一単価";

} // namespace

// clang-format off
const CommandBar::Layout FrmChosei::kChoseiBar{
    .hidden = {"ID_DATA", "ID_HELP", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_EDIT_RENAME",
               "ID_TOOL_BACKUP", "ID_TOOL_RESTOR", "ID_TOOL_OPTION"},
    .disabled = {"ID_FILE_COMPACT", "ID_EDIT_COPY", "ID_EDIT_CUT", "ID_EDIT_PASTE"},
    .extraTools = {{"ID_TOOL", {"ID_TOOL_EXPORTEXCEL", "Excelﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ(&E)..."}}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};
// clang-format on

QString FrmChosei::CaptionOf(const QString& column)
{
    // The caption also titles the entry box and names the price in the warning of ShowChosei. Any
    // other column gives an empty text.
    return column == QLatin1String("F_TOUITSU_TANKA") ? QString::fromUtf8(kTankaCaption) : QString();
}

// Creates the number boxes first and spreads them over three frames afterwards, because one index
// range, 0 to 7, runs through all of them. The rest of the class reaches the boxes by that index.
FrmChosei::FrmChosei()
    : SheetScreen({.formName = QStringLiteral("FrmChosei"),
                   .title = QStringLiteral("土地価格調整内訳表"),
                   .titleMode1 = QStringLiteral("土地価格調整内訳表（分類明細）"),
                   .listTitle = QStringLiteral(" 近隣地域符号編集"),
                   .multiSelect = true,
                   .bottomPane = true,
                   .bar = &kChoseiBar})
{
    PanChimoku = PriceSheetParts::ChimokuPanel(BodyLayout, CboChimoku);

    auto* PanHead = new QWidget(PanRightBody);
    PanHead->setObjectName(QStringLiteral("PanHead(1)"));
    auto* head = new QHBoxLayout(PanHead);
    head->setContentsMargins(0, 0, 0, 0);
    // 0 is entered; 0 to 2 per ㎡, 3 an area, 4 to 6 sums in yen, 7 a percent
    const NumberUnit units[] = {NumberUnit::YenPerSquareMetre, NumberUnit::YenPerSquareMetre, NumberUnit::YenPerSquareMetre,
                                NumberUnit::SquareMetre,       NumberUnit::Yen,               NumberUnit::Yen,
                                NumberUnit::Yen,               NumberUnit::Percent};
    for (int i = 0; i < 8; ++i)
        ImNum[i] = PriceSheetParts::YenBox(PanHead, QStringLiteral("ImNum(%1)").arg(i), i > 0, units[i]);
    // Areas have two decimals and the ratio has one; the other boxes keep what YenBox gives them.
    ImNum[3]->setDecimals(2);
    ImNum[3]->setDisplayFormat(QStringLiteral("##,###,###,##0.00"));
    ImNum[7]->setDecimals(1);
    ImNum[7]->setDisplayFormat(QStringLiteral("##0.0"));
    for (int i = 1; i < 8; ++i)
        ImNum[i]->setReadOnly(true);
    struct Box {
        int index;
        const char* caption;
    };
    const auto frame = [&](const char* title, std::initializer_list<Box> boxes) {
        auto* group = new QGroupBox(QString::fromUtf8(title), PanHead);
        auto* grid = new QGridLayout(group);
        int row = 0;
        for (const Box& box : boxes) {
            ImNum[box.index]->setParent(group);
            PriceSheetParts::AddRow(grid, row / 2, (row % 2) * 3, QString::fromUtf8(box.caption), ImNum[box.index]);
            row += boxes.size() > 2 ? 1 : 2;
        }
        head->addWidget(group);
    };
    frame(kTankaCaption, {{0, kTankaCaption}});
    frame("参考", {{1, "評価額"}, {2, "比準価格"}});
    frame("合計", {{3, "買収地積合計"}, {4, "調整前総額(Ａ)"}, {5, "平均"}, {6, "調整後総額(Ｂ)"}, {7, "(Ｂ／Ａ)"}});
    head->addStretch(1);
    BodyLayout->addWidget(PanHead);

    Spd = PriceSheetParts::SheetGrid(BodyLayout, m_spd);

    QGroupBox* FraJiten = PriceSheetParts::BottomFrame(PanRightBottom, QStringLiteral("調整理由・備考"));
    auto* grid = new QGridLayout(FraJiten);
    const char* const captions[] = {"調整理由", "備考"};
    for (int i = 0; i < 2; ++i) {
        ImTxt[i] = new TextInput(FraJiten, TextInput::Lines::Multi);
        ImTxt[i]->setObjectName(QStringLiteral("ImTxt(%1)").arg(i));
        ImTxt[i]->setMinimumHeight(i == 0 ? 80 : 40);
        // the remark stops at its column's length; the reason is a memo
        const QString column = i == 0 ? QStringLiteral("F_CHOSEI_RIYU") : QStringLiteral("F_CHOSEI_BIKOU");
        ImTxt[i]->setMaxBytes(ClsTTRJyokyo().FieldDBLength(column));
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), FraJiten), i, 0, Qt::AlignTop);
        grid->addWidget(ImTxt[i], i, 1);
        grid->addWidget(PhraseButtons(i, 17 + i, ImTxt[i]), i, 2);
    }
    grid->setColumnStretch(1, 1);

    connect(ImNum[0], &NumberInput::valueChanged, this, [this] { ImNum0_Change(); });
    connect(CboChimoku, &QComboBox::activated, this, [this] { CboChimoku_Click(); });
    // Connected once, since pr_obTouitsuTanka is a member that is refilled for each neighbourhood
    // and not replaced.
    connect(&pr_obTouitsuTanka, &ClsTouitsuTanka::ChangeData, this,
            [this](const QString& name, qint32 index) { TouitsuTanka_ChangeData(name, index); });
}

void FrmChosei::InitSheet()
{
    SetupChoseiGrid();
    PanChimoku->setVisible(Mode() == 1);
    // The Tag names the category whose entries are on the screen, and is empty when there is none.
    // It is kept apart from the combo's text because the combo already shows the new choice when
    // the old entries still have to be saved.
    CboChimoku->setProperty("Tag", QString());
    pr_obTouitsuTanka.DBObj(cardDbPtr());
}

// Sets up the columns for display alone; what the user enters on this screen goes into the boxes
// and text fields around the grid.
void FrmChosei::SetupChoseiGrid()
{
    Spd->setMaxRows(0);
    Spd->setMaxCols(kCols);
    m_spd.SetupCellTypeEdit(1, -1, 2, 60, 6, 1);
    m_spd.SetupCellTypeEdit(2, -1, 0, 255, 6, 1);
    m_spd.SetupCellTypeFloat(3, -1, 1, QStringLiteral("9999999999.99"), QStringLiteral("-9999999999.99"), 2, false, true,
                             NumberUnit::SquareMetre);
    for (int c = 4; c <= kCols; ++c) // a price per ㎡, then sums
        m_spd.SetupCellTypeFloat(c, -1, 1, QStringLiteral("9999999999"), QStringLiteral("-9999999999"), 0, false, true,
                                 c == 4 ? NumberUnit::YenPerSquareMetre : NumberUnit::Yen);
    PriceSheetParts::ReadOnlyGrid(m_spd, Spd, kHeaders, kWidths, 1);
}

void FrmChosei::LoadRegion(qint32 code)
{
    const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    const BusyCursor busy;
    LoadJyokyo(code, QStringLiteral("番号"), [&](ClsTTRJyokyo& rec) {
        // In mode 0 the lands of the whole neighbourhood load at once, with an empty category. In
        // mode 1 the object is emptied, because the lands depend on a category that has yet to be
        // chosen.
        if (Mode() == 0)
            pr_obTouitsuTanka.SetData(rec, QString());
        else
            pr_obTouitsuTanka.Clear();
        // Everything is reset before the new values come in. In mode 1 ShowChosei does not run
        // here, so without this the entries of the previous neighbourhood would stay on the
        // screen.
        ImNum[0]->setValue(0);
        ImTxt[0]->setText(QString());
        ImTxt[1]->setText(QString());
        ImNum[1]->setValue(0);
        ImNum[2]->setValue(0);
        Spd->setMaxRows(0);
        if (Mode() == 1)
            pr_obTouitsuTanka.TouitsuTanka(0); // no lands: the totals show zero until a category is chosen
        // A failure in the guide text is reported by itself, and the rest of the sheet still
        // loads.
        try {
            PanGuide->setText(JyokyoGuide(rec));
        } catch (const std::exception& error) {
            ErrorNumberBox(error);
        }
        if (Mode() == 1) {
            PriceSheetParts::FillChimoku(CboChimoku, cardDb(), code);
            // No category's entries are shown yet. Clearing the Tag keeps a save at this point
            // from storing the empty fields under a category.
            CboChimoku->setProperty("Tag", QString());
        }
        // Collects the captions of values that cannot be shown, from the rows and from the boxes,
        // so that the user gets one warning instead of one per value.
        QStringList unshown;
        FillChoseiRows(rec, unshown);
        ImNum[1]->setValue(ShownFigure(rec.Cell(QStringLiteral("F_HYOKA_KAKAKU")), QStringLiteral("評価額"), unshown));
        ImNum[2]->setValue(ShownFigure(rec.Cell(QStringLiteral("F_HIJUN_KAKAKU")), QStringLiteral("比準価格"), unshown));
        // Comes after FillChoseiRows, since setting the price sends results to rows that must
        // already be there. In mode 1 this step waits for CboChimoku_Click.
        if (Mode() == 0)
            ShowChosei(rec, unshown);
        unshown.removeDuplicates(); // the grid's first row and the box show one price
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            Warn(note);
    });
}

// Takes any record with the three columns, which lets mode 0 pass the neighbourhood's record and
// mode 1 the category's.
void FrmChosei::ShowChosei(const RecordBase& row, QStringList& unshown)
{
    const StoredCell price = row.Cell(QStringLiteral("F_TOUITSU_TANKA"));
    const StoredValue::Reading<qint32> tanka = price.Whole();
    if (!tanka.read())
        unshown << price.Unshown(QString::fromUtf8(kTankaCaption), tanka.blank);
    // A price without a value leaves the box empty, while the calculation below goes on with 0.
    ImNum[0]->setValue(tanka.value ? Variant(*tanka.value) : Variant::null());
    ImTxt[0]->setText(row.Cell(QStringLiteral("F_CHOSEI_RIYU")).Text());
    ImTxt[1]->setText(row.Cell(QStringLiteral("F_CHOSEI_BIKOU")).Text());
    // Last step of a load: it hands the price to the object, whose results then reach the grid and
    // the total boxes through TouitsuTanka_ChangeData.
    pr_obTouitsuTanka.TouitsuTanka(tanka.value.value_or(0));
}

void FrmChosei::FillChoseiRows(const ClsTTRJyokyo& rec, QStringList& unshown)
{
    const PriceSheetParts::RedrawOff redraw(Spd);
    // Emptied before the early return, so in mode 1 a grid without a chosen category has no rows
    // left from before.
    Spd->setMaxRows(0);
    Spd->setMaxCols(kCols);
    if (Mode() == 1 && (CboChimoku->currentIndex() < 0 || CboChimoku->currentText().isEmpty()))
        return;
    // Row 1 belongs to the neighbourhood's standard land and shows just its location and valuation
    // price. Land i stands on row i + 1, so three lands make four rows. TouitsuTanka_ChangeData
    // relies on the same shift.
    Spd->setMaxRows(pr_obTouitsuTanka.TaishoCnt() + 1);
    m_spd.CellValue(2, 1, rec.Cell(QStringLiteral("F_HYOJUN_SHOZAI")).Text());
    const StoredCell hyoka = rec.Cell(QStringLiteral("F_HYOKA_KAKAKU"));
    m_spd.CellValue(4, 1, hyoka.IsNull() ? Variant(0) : ShownFigure(hyoka, QStringLiteral("評価額"), unshown));
    const char* const columns[] = {"F_FUGOU", "F_SHOZAI", "F_CHISEKI", "F_BAISHU_KAKAKU"};
    for (qint32 i = 1; i <= pr_obTouitsuTanka.TaishoCnt(); ++i) {
        // Fills the four stored columns. Columns 5 and 6 are calculated and arrive through
        // TouitsuTanka_ChangeData.
        for (int c = 1; c <= 4; ++c) {
            const StoredCell cell = *pr_obTouitsuTanka.COLDATA(i, QString::fromLatin1(columns[c - 1]));
            // Counts lands, not grid rows: the area of the second land, on grid row 3, is named
            // "買収地積：2行目".
            const QString caption = QStringLiteral("%1：%2行目").arg(QString::fromUtf8(kHeaders[c - 1])).arg(i);
            // Symbol and location are shown as text. An area or price that is null shows as 0
            // without a warning; other values go through ShownFigure, which can add to the list.
            m_spd.CellValue(c, i + 1,
                            c <= 2             ? Variant(cell.Text())
                            : cell.IsNull()    ? Variant(0)
                                               : ShownFigure(cell, caption, unshown));
        }
    }
}

void FrmChosei::CboChimoku_Click()
{
    if (CboChimoku->currentIndex() < 0) {
        CboChimoku->setProperty("Tag", QString());
        return;
    }
    // Has to run while the Tag still names the old category, because WriteRegion stores the
    // entries under it. When the save is refused the old entries and their Tag stay.
    if (OpenTag().isEmpty() || !SaveRegion())
        return;
    ClsTTRJyokyo rec;
    if (!ReadJyokyo(OpenCode(), rec))
        return;
    const QString chimoku = CboChimoku->currentText();
    if (!chimoku.isEmpty()) {
        // The order matters: the object gets its lands, the rows are made from them, and then
        // ShowChosei sets the price that fills the calculated columns.
        pr_obTouitsuTanka.SetData(rec, chimoku);
        QStringList unshown;
        FillChoseiRows(rec, unshown);
        ClsTTROpt02 option;
        option.COLDATA(QStringLiteral("F_JYOKYO_CODE"), OpenCode());
        option.COLDATA(QStringLiteral("F_CHIMOKU"), chimoku);
        // A category without a record of its own is shown with empty entries. The record here is
        // for display; WriteRegion builds its own and adds it on saving.
        if (!option.ReadOtherKey(cardDb()))
            option.Clear();
        ShowChosei(option, unshown);
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            Warn(note);
    }
    // Set last, when the fields hold the entries of this category; from here on a save goes to it.
    CboChimoku->setProperty("Tag", chimoku);
}

void FrmChosei::ImNum0_Change()
{
    // Recalculates as the price changes, without waiting for a save; an empty box counts as 0.
    pr_obTouitsuTanka.TouitsuTanka(MduMain::NullToZero(ImNum[0]->value()).toLong());
}

// Takes the name of the value that changed and reads the value from the object. The index matters
// for the two prices of a land; the totals ignore it.
void FrmChosei::TouitsuTanka_ChangeData(const QString& szFieldName, qint32 lnIndex)
{
    try {
        if (szFieldName == QLatin1String("F_MAEKAKAKU") || szFieldName == QLatin1String("F_ATOKAKAKU")) {
            // Lands count from 1 and stand one row lower. With two lands the grid has 3 rows, so
            // index 2 is written to row 3 and index 3 is dropped. This also covers results that
            // come in before FillChoseiRows has made the rows.
            if (lnIndex < 1 || Spd->maxRows() < lnIndex + 1)
                return;
            const bool mae = szFieldName == QLatin1String("F_MAEKAKAKU");
            m_spd.CellValue(mae ? 5 : 6, lnIndex + 1,
                            mae ? pr_obTouitsuTanka.MaeKakaku(lnIndex) : pr_obTouitsuTanka.AtoKakaku(lnIndex));
        } else if (szFieldName == QLatin1String("F_TOTAL_MAEKAKAKU")) {
            ImNum[4]->setValue(pr_obTouitsuTanka.TotalMaeKakaku());
        } else if (szFieldName == QLatin1String("F_TOTAL_ATOKAKAKU")) {
            ImNum[6]->setValue(pr_obTouitsuTanka.TotalAtoKakaku());
        } else if (szFieldName == QLatin1String("F_TOTAL_CHISEKI")) {
            ImNum[3]->setValue(pr_obTouitsuTanka.TotalChiseki());
        } else if (szFieldName == QLatin1String("F_AVE_KAKAKU")) {
            ImNum[5]->setValue(pr_obTouitsuTanka.AveTanka());
        } else if (szFieldName == QLatin1String("F_WARIAI")) {
            ImNum[7]->setValue(pr_obTouitsuTanka.Wariai());
        }
    } catch (const std::exception&) {
        // a value that cannot be shown is left out
    }
}

bool FrmChosei::WriteRegion(qint32 code)
{
    const Variant price = MduMain::NullToZero(ImNum[0]->value()).toLong();
    if (Mode() == 0) {
        ClsTTRJyokyo rec;
        editRow(cardDb(), rec, code, [&] {
            rec.COLDATA(QStringLiteral("F_TOUITSU_TANKA"), price);
            rec.COLDATA(QStringLiteral("F_CHOSEI_RIYU"), ImTxt[0]->text());
            rec.COLDATA(QStringLiteral("F_CHOSEI_BIKOU"), ImTxt[1]->text());
        });
        return true;
    }
    // The Tag and not the combo's text, since a save started by a change of category runs when the
    // combo already shows the next one. Without a category there is nothing to store, and true
    // lets the caller go on.
    const QString chimoku = CboChimoku->property("Tag").toString();
    if (chimoku.isEmpty())
        return true;
    ClsTTROpt02 option;
    // Needed twice: for the lookup, and again after Clear, which empties the keys along with the
    // rest. Without the second call a new record would be inserted without its neighbourhood and
    // category.
    const auto keys = [&] {
        option.COLDATA(QStringLiteral("F_JYOKYO_CODE"), code);
        option.COLDATA(QStringLiteral("F_CHIMOKU"), chimoku);
    };
    keys();
    const bool stored = option.ReadOtherKey(cardDb());
    if (!stored) {
        option.Clear();
        keys();
    }
    option.COLDATA(QStringLiteral("F_TOUITSU_TANKA"), price);
    option.COLDATA(QStringLiteral("F_CHOSEI_RIYU"), ImTxt[0]->text());
    option.COLDATA(QStringLiteral("F_CHOSEI_BIKOU"), ImTxt[1]->text());
    // The lookup above decides: a record that was found is updated, otherwise a new one is
    // inserted. Each category of a neighbourhood gets its record the first time it is saved.
    if (stored)
        option.UpdateRec(cardDb());
    else
        insertNewRow(cardDb(), option);
    return true;
}

bool FrmChosei::HandleCommand(const QString& id)
{
    // False tells the caller that the command was not handled here.
    if (id != QLatin1String("ID_TOOL_EXPORTEXCEL"))
        return false;
    ExportToExcel();
    return true;
}

void FrmChosei::ExportToExcel()
{
    // A hidden body means that no neighbourhood is open, and so there is no grid content to
    // export.
    if (PanRightBody->isHidden()) {
        Warn(QStringLiteral("近隣地域の符号を開いて『土地価格調整内訳表』の内容を表示してください。"));
        return;
    }
    const QString path = FileDialogService::chooseSaveFileOfKind(this, QStringLiteral("Excel ﾌｧｲﾙ (*.xlsx)"), QStringLiteral("xlsx"),
                                                                 QStringLiteral("土地価格調整内訳表.xlsx"), QStringLiteral("ｴｸｽﾎﾟｰﾄ"));
    if (path.isEmpty())
        return;
    XlsxSheet sheet;
    sheet.setNumberFormats(kExportFormats);
    // Starts at row 0, the header row, so the column titles become the first line of the file.
    for (int row = 0; row <= Spd->maxRows(); ++row) {
        QList<Variant> cells;
        for (int c = 1; c <= kCols; ++c) {
            const QString value = Spd->value(c, row);
            // An empty cell stays empty in the file. Without this test an empty number cell would
            // be written as 0.
            if (value.isEmpty())
                cells << Variant();
            else if (row > 0 && c >= 3)
                cells << Variant(value.toDouble());
            else
                cells << Variant(Spd->text(c, row));
        }
        sheet.addRow(cells);
    }
    QString error;
    QStringList notes;
    {
        // The inner block ends the busy cursor before the notes appear and the file is opened.
        const BusyCursor busy;
        if (!sheet.save(path, error, notes)) {
            Warn(QStringLiteral("ファイルを書き込めませんでした。") + Conventions::CrLf + path + Conventions::CrLf + error);
            return;
        }
    }
    // Notes do not mean failure: the file has been written, so it is still opened after the
    // message.
    if (!notes.isEmpty())
        Warn(QStringLiteral("次の内容は元のとおりには書き出せませんでした。") + Conventions::CrLf + notes.join(Conventions::CrLf));
    openWithDesktop(path);
}

void FrmChosei::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    // The report object is prepared once, before the loop, and serves each neighbourhood printed
    // below.
    rpt.DBPath(Folder());
    rpt.CreateJitenShuseiObj(Folder());
    ClsTTRJyokyo rec;
    for (qint32 code : SelectedCodes()) {
        // A neighbourhood whose record cannot be read is left out, and the loop goes on with the
        // next.
        if (!ReadJyokyo(code, rec))
            continue;
        if (Mode() == 0) {
            rpt.Print05(rec, Folder(), 0, QString(), ePrintMode);
            continue;
        }
        // Every category of the neighbourhood, not only the one shown.
        for (const QString& chimoku : CollectChimoku(cardDb(), code))
            rpt.Print05(rec, Folder(), 1, chimoku, ePrintMode);
    }
}
