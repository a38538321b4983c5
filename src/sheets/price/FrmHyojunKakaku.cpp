/*
 * Edits the prices, appraisers and remarks of one neighbourhood through a form built from a single
 * table. The constructor turns each kFields entry into a box and records the box with its column
 * in m_fields. Focus order, loading and saving then walk m_fields, so a new entry in the table
 * reaches all of them. The comparison price here is the same F_HIJUN_KAKAKU column that
 * FrmHijunKakaku edits, so saving either sheet sets it.
 */
#include "sheets/price/FrmHyojunKakaku.h"

#include "foundation/MduMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/TableRows.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/MainFrame.h"
#include "screens/ShownFigure.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The sheet's boxes in Enter order: a number box (円/㎡), a one-line text or a long text with
// the phrase buttons of its category.
enum class Kind { Number, Line, Lines };

// The name becomes the widget's object name and the column is where the value is loaded from and
// saved to. The phrase members matter only for Kind::Lines; other entries keep the defaults.
struct FieldDef {
    const char* name;
    const char* caption;
    const char* column;
    Kind kind;
    int phraseIndex = -1;
    int phraseCategory = 0;
};

// clang-format off
const FieldDef kFields[] = {
    {"ImTxt(0)",  "当該地域の用途的特徴",   "F_TOKUCHO",         Kind::Lines, 0, 10},
    {"ImNum(1)",  "比準価格",               "F_HIJUN_KAKAKU",    Kind::Number},
    {"ImNum(2)",  "収益価格",               "F_SHUEKI_KAKAKU",   Kind::Number},
    {"ImNum(3)",  "積算価格",               "F_SEKISAN_KAKAKU",  Kind::Number},
    {"ImNum(4)",  "地価公示価格",           "F_KIJUN_KAKAKU_A",  Kind::Number},
    {"ImNum(5)",  "地価調査価格",           "F_KIJUN_KAKAKU_B",  Kind::Number},
    {"ImNum(6)",  "鑑定評価格A",            "F_KANTEI_KAKAKU_A", Kind::Number},
    {"ImNum(7)",  "鑑定評価格B",            "F_KANTEI_KAKAKU_B", Kind::Number},
    {"ImTxt(1)",  "評価者A",                "F_KANTEI_A",        Kind::Line},
    {"ImTxt(2)",  "評価者B",                "F_KANTEI_B",        Kind::Line},
    {"ImNum(8)",  "前買収地からの推定価格", "F_SUITEI_KAKAKU",   Kind::Number},
    {"ImNum(9)",  "評価格",                 "F_HYOKA_KAKAKU",    Kind::Number},
    {"ImTxt(10)", "摘要",                   "F_TEKIYO",          Kind::Lines, 1, 11},
};
// clang-format on

} // namespace

FrmHyojunKakaku::FrmHyojunKakaku()
    : SheetScreen({.formName = QStringLiteral("FrmHyojunKakaku"),
                   .title = QStringLiteral("標準価格調書作成"),
                   .listTitle = QStringLiteral(" 近隣地域編集"),
                   .closesCardDb = false})
{
    PanMainTitle->setText(QStringLiteral("標準地価格調書"));
    QGroupBox* frame = PriceSheetParts::ScrollingFrame(BodyLayout, QStringLiteral("VsVp"), QStringLiteral("価格情報"));
    auto* grid = new QGridLayout(frame);

    // Two boxes to a line; a long text takes a line of its own.
    int row = 0;
    int column = 0;
    // The first long text takes row 0. The eleven short boxes then fill rows 1 to 6 in pairs at
    // grid columns 0 and 3, the last standing alone in row 6, and the closing long text goes to
    // row 7.
    for (const FieldDef& def : kFields) {
        const QString name = QString::fromLatin1(def.name);
        const QString caption = QString::fromUtf8(def.caption);
        QWidget* control = nullptr;
        if (def.kind == Kind::Number) {
            control = PriceSheetParts::YenBox(frame, name, false, NumberUnit::YenPerSquareMetre);
        } else {
            auto* box = new TextInput(frame, def.kind == Kind::Lines ? TextInput::Lines::Multi : TextInput::Lines::Single);
            box->setObjectName(name);
            // The byte limit comes from the record class's own column definition, so an empty
            // record is enough to ask for it.
            box->setMaxBytes(ClsTTRJyokyo().FieldDBLength(QString::fromLatin1(def.column))); // a memo has none
            control = box;
        }
        m_fields.append({control, QString::fromLatin1(def.column)});
        if (def.kind != Kind::Lines) {
            PriceSheetParts::AddRow(grid, row, column, caption, control);
            column = column == 0 ? 3 : 0;
            // Adds 1 only when the column has just wrapped back to 0, that is, after the second
            // box of a line.
            row += column == 0;
            continue;
        }
        // Closes a half-filled line first, so the long text does not share its row.
        row += column != 0;
        column = 0;
        control->setMinimumHeight(90);
        grid->addWidget(new QLabel(caption, frame), row, 0, Qt::AlignTop);
        grid->addWidget(control, row, 1, 1, 4);
        // The cast holds because every kind other than Number was created as a TextInput above.
        grid->addWidget(PhraseButtons(def.phraseIndex, def.phraseCategory, static_cast<TextInput*>(control)), row, 5);
        ++row;
    }
    grid->setColumnStretch(6, 1);
}

// Answers for the number boxes only; a text column gives an empty string, like an unknown one.
QString FrmHyojunKakaku::CaptionOf(const QString& column)
{
    for (const FieldDef& def : kFields)
        if (def.kind == Kind::Number && column == QLatin1StringView(def.column))
            return QString::fromUtf8(def.caption);
    return QString();
}

// Enter follows the order of kFields, so moving an entry there changes both the layout and the
// focus order.
void FrmHyojunKakaku::InitSheet()
{
    QList<QWidget*> order;
    for (const Field& field : m_fields)
        order << field.control;
    BuildFocusOrder(order);
}

void FrmHyojunKakaku::LoadRegion(qint32 code)
{
    // Cleared before the lookup, so the guide of the region shown before does not stay if no row
    // is delivered.
    PanGuide->clear();
    LoadJyokyo(code, QStringLiteral("近隣地域"), [this](ClsTTRJyokyo& rec) {
        PanGuide->setText(JyokyoGuide(rec));
        ShowRegion(rec);
    });
}

void FrmHyojunKakaku::ShowRegion(const ClsTTRJyokyo& rec)
{
    QStringList unshown;
    // One try spans the whole loop: an error ends the filling at that box and is reported, and
    // figures already found unshowable are still named in the warning.
    try {
        for (const Field& field : m_fields) {
            const StoredCell cell = rec.Cell(field.column);
            // The widget's type decides how the cell is read. The constructor creates only
            // TextInput and NumberInput boxes, which is what makes the static_cast in the other
            // branch valid.
            if (auto* text = qobject_cast<TextInput*>(field.control))
                text->setText(cell.Text());
            else
                static_cast<NumberInput*>(field.control)->setValue(ShownFigure(cell, CaptionOf(field.column), unshown));
        }
    } catch (const std::exception& error) {
        ErrorNumberBox(error);
    }
    MainFrame::SBarClear();
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        Warn(note);
}

bool FrmHyojunKakaku::WriteRegion(qint32 code)
{
    ClsTTRJyokyo rec;
    editRow(cardDb(), rec, code, [&] {
        // Every box is written, changed or not; an empty number box is stored as 0.
        for (const Field& field : m_fields) {
            if (auto* text = qobject_cast<TextInput*>(field.control))
                rec.COLDATA(field.column, text->text());
            else
                rec.COLDATA(field.column, MduMain::NullToZero(static_cast<NumberInput*>(field.control)->value()));
        }
    });
    return true;
}

void FrmHyojunKakaku::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    // Only the print mode is passed on; no region code or record goes with it.
    rpt.Print02(ePrintMode);
}
