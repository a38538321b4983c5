// The card of the comparison-case screen: its three panels, the fields of the case in both
// directions, the input aids, and the factor pane with the region kind and the grid.
#include "records/RegionKind.h"
#include "regions/cases/FrmHikaku.h"

#include "foundation/MduMain.h"
#include "foundation/StoredNumber.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "records/ClsTKouji.h"
#include "records/ComparisonCaseRecord.h"
#include "records/MduTBL.h"
#include "records/MduValmoraCase.h"
#include "records/UnreadableNumbers.h"
#include "regions/RegionWidgets.h"
#include "screens/ClsIME.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraCombos.h"
#include "screens/RedNote.h"
#include "screens/ShownEra.h"
#include "widgets/CompositionGuard.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/ListControlOf.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"
#include "widgets/TextLimit.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/YouinGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <limits>
#include <span>

namespace {

// This exact entry text decides whether the free-text box beside a combo is stored; CardToRecord
// compares the chosen entry with it.
const QString kSonota = QStringLiteral("その他");

QString text(const RecordBase& rec, const char* name)
{
    return rec.Cell(QString::fromLatin1(name)).Text();
}

// The card's number boxes by the column each shows; the transaction date's parts apart.
struct CardBox {
    // Index into ImNum, the same number the control carries in its object name, such as ImNum(14).
    int box;
    const char* field;
};
// RecordToCard, CardToRecord and cardCaption all walk this table, so one entry here covers
// loading, saving and naming a figure. Each index must have its box made in buildCard, because the
// pointers are used without a null check.
constexpr CardBox kNumberBoxes[] = {{14, "F_JIREI_KAKAKU"},     {15, "F_JIREI_KAKAKU_TATE"}, {18, "F_JIREI_JIJYO_HOSEI"},
                                      {20, "F_JIREI_TATE_HOSEI"}, {21, "F_JIREI_KOTEI"},       {22, "F_JIREI_SOURO"},
                                      {23, "F_KOUKI_KAKAKU"},     {24, "F_KOUKI_KOTEI"},       {25, "F_KOUKI_SOURO"}};
// The order year, month, day matters: RecordToCard passes entries 0, 1 and 2 to ShownDateParts by
// position and puts the three results back the same way.
constexpr CardBox kDateBoxes[] = {{11, "F_JIREI_JITEN_YY"}, {12, "F_JIREI_JITEN_MM"}, {13, "F_JIREI_JITEN_DD"}};

// A figure in its box, Null as 0; one that holds none leaves the box blank, named in `unshown`.
void showNumber(NumberInput* box, const StoredCell& cell, QStringList& unshown)
{
    // Null counts as a real 0 and is shown without a note. Only a cell whose number fails
    // StoredNumber::Holds blanks the box and adds a line to the list, under the caption of the
    // box's row.
    const double n = cell.IsNull() ? 0 : cell.Number();
    box->setValue(StoredNumber::Holds(n) ? Variant(n) : Variant::null());
    if (!StoredNumber::Holds(n))
        unshown << cell.Unshown(RegionWidgets::rowCaption(box), cell.Whole().blank);
}

// An empty box reads as 0.
Variant boxValue(const NumberInput* box)
{
    // The figure columns thus get a number for a cleared box, never Null, which matches showNumber
    // reading Null as 0.
    const Variant v = box->value();
    return v.isNull() ? Variant(std::int32_t(0)) : v;
}

// A panel of the card: its title bar and its frame, whose grid the caller fills.
QWidget* cardPanel(const QString& name, const QString& title, const QString& frameTitle, QGridLayout*& grid)
{
    // The panel starts without a parent and belongs to the card body once the caller adds it to
    // the body's layout. The grid comes back through the reference argument, so buildCard uses one
    // variable for the three panels in turn and must finish a panel before it starts the next.
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* v = new QVBoxLayout(panel);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, inset);
    auto* bar = new QLabel(title, panel);
    bar->setObjectName(name + QStringLiteral("Title"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setStyleSheet(QStringLiteral("background: #1f3c88; color: white; padding: 2px;"));
    v->addWidget(bar);
    auto* frame = new QGroupBox(frameTitle, panel);
    grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    v->addWidget(frame);
    return panel;
}

} // namespace

// Builds all three panels whatever the case kind; ArrangeCard later shows those that apply. The
// small lambdas create each control, put it into Cbo, ImTxt or ImNum at its index and hook up the
// Enter key, so the other methods can reach every control by number. A control has to be created
// before anything here reads it back from its array, as the unit labels do.
QWidget* FrmHikaku::buildCard()
{
    Scr = new QScrollArea;
    Scr->setObjectName(QStringLiteral("Scr"));
    // The body follows the width of the view, which lets the stretched columns of the panels use
    // the space; a height beyond the view is scrolled.
    Scr->setWidgetResizable(true);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanCardBody"));
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // The columns of the free-text inputs by their index; the four case tables share them.
    const auto columnBytes = [](int index) {
        // Every editable combo and every text box needs an entry here, since its index is looked
        // up for the length limit. Index 17, for example, gives F_JIREI_JIJYO_NAIYO_ETC, and the
        // length of that column becomes the limit of ImTxt(17).
        static const QHash<int, const char*> columns{
            {0, "F_KEN"},           {1, "F_SHI"},              {2, "F_SHOZAI"},           {3, "F_JYUKYO_HYOJI"},
            {4, "F_JIREI_SHOYU_MAE"}, {5, "F_JIREI_SHOYU_ATO"}, {7, "F_JIREI_HOUHOU_ETC"}, {9, "F_JIREI_MOKUTEKI"},
            {17, "F_JIREI_JIJYO_NAIYO_ETC"},
        };
        return ClsTKouji().FieldDBLength(QString::fromLatin1(columns.value(index)));
    };
    const auto comboAt = [&](int index, bool editable, int chars) {
        auto* combo = new QComboBox;
        combo->setObjectName(QStringLiteral("Cbo(%1)").arg(index));
        combo->setEditable(editable);
        // Qt's default policy would add a typed name to the list when Enter is pressed; here typed
        // text stays in the edit line only.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(chars);
        if (editable) { // the prefecture and municipality names
            TextLimitValidator::hold(combo->lineEdit(), columnBytes(index));
            CompositionGuard::hold(combo);
        }
        // Enter moves the focus through eventFilter for combos, which have no enterPressed signal.
        // An editable combo needs the filter on its edit line as well, and eventFilter maps that
        // line back to the combo.
        combo->installEventFilter(this);
        if (editable)
            combo->lineEdit()->installEventFilter(this);
        Cbo[index] = combo;
        return combo;
    };
    const auto textAt = [&](int index) {
        auto* box = new TextInput;
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        box->setMaxBytes(columnBytes(index));
        connect(box, &TextInput::enterPressed, this, [this, box] { MoveFocus(box); });
        ImTxt[index] = box;
        return box;
    };
    const auto numberAt = [&](int index, NumberUnit unit, double maximum, int decimals, const QString& format) {
        auto* box = new NumberInput(unit);
        box->setObjectName(QStringLiteral("ImNum(%1)").arg(index));
        box->setDecimals(decimals);
        // The lower bound is 0 for every number box, so neither a price nor a rate can be entered
        // as a negative.
        box->setRange(0, maximum);
        box->setDisplayFormat(format);
        box->setAlignment(Qt::AlignRight);
        // The width follows the maximum: the date parts (99, 12, 31) and the rates (999.99) get 60
        // pixels, the prices 120.
        box->setFixedWidth(maximum < 1000 ? 60 : 120);
        connect(box, &NumberInput::enterPressed, this, [this, box] { MoveFocus(box); });
        ImNum[index] = box;
        return box;
    };
    const auto label = [](const QString& caption) { return new QLabel(caption); };
    const QString price = QStringLiteral("#,##0");
    const double prices = 9999999999.0;
    // The land and building prices of a transaction stop at 2,147,483,647, the largest signed
    // 32-bit number, while the other price boxes take ten digits.
    const double longs = std::numeric_limits<qint32>::max();

    QGridLayout* g = nullptr;
    PanCard[0] = cardPanel(QStringLiteral("PanCard(0)"), QStringLiteral("所在等情報"), QStringLiteral("所在"), g);
    g->addWidget(label(QStringLiteral("都道府県")), 0, 0);
    g->addWidget(comboAt(0, true, 10), 0, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("市区町村")), 1, 0);
    g->addWidget(comboAt(1, true, 14), 1, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("所在")), 2, 0);
    g->addWidget(textAt(2), 2, 1, 1, 3);
    g->addWidget(label(QStringLiteral("住居表示")), 3, 0);
    auto* jyukyo = new QHBoxLayout;
    jyukyo->addWidget(label(QStringLiteral("「")));
    jyukyo->addWidget(textAt(3), 1);
    jyukyo->addWidget(label(QStringLiteral("」")));
    g->addLayout(jyukyo, 3, 1, 1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(PanCard[0]);

    PanCard[1] = cardPanel(QStringLiteral("PanCard(1)"), QStringLiteral("価格等"), QStringLiteral("価格等"), g);
    g->addWidget(label(QStringLiteral("宅地の類型")), 0, 0);
    // Cbo(26) has the same caption and the same list as Cbo(8) in the third panel, but it stands
    // for F_KOUKI_RUIKEI and the other for F_JIREI_RUIKEI. They must not be merged.
    g->addWidget(comboAt(26, false, 8), 0, 1, Qt::AlignLeft);
    const char* const koukiCaptions[3] = {"価格", "固定資産評価格", "相続税路線価"};
    for (int i = 0; i < 3; ++i) {
        g->addWidget(label(QString::fromUtf8(koukiCaptions[i])), i + 1, 0);
        // The boxes 23, 24 and 25 follow the order of the captions above, and kNumberBoxes ties
        // the same numbers to their columns. A change of order has to be made in both places.
        g->addWidget(numberAt(23 + i, NumberUnit::YenPerSquareMetre, prices, 0, price), i + 1, 1, Qt::AlignLeft);
        g->addWidget(ImNum[23 + i]->unitLabel(), i + 1, 2);
    }
    g->setColumnStretch(3, 1);
    v->addWidget(PanCard[1]);

    PanCard[2] = cardPanel(QStringLiteral("PanCard(2)"), QStringLiteral("取引時点、価格等"), QStringLiteral("取引時点、価格等"), g);
    // The row counter goes up in the last widget added to a line, so the widgets before it still
    // land in the same row. A widget added after that one would slip to the next line.
    int row = 0;
    g->addWidget(label(QStringLiteral("所有者  前")), row, 0);
    g->addWidget(textAt(4), row++, 1, 1, 5);
    g->addWidget(label(QStringLiteral("所有者  後")), row, 0);
    g->addWidget(textAt(5), row++, 1, 1, 5);
    g->addWidget(label(QStringLiteral("調査方法")), row, 0);
    g->addWidget(comboAt(6, false, 10), row, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("その他の時")), row, 2);
    g->addWidget(textAt(7), row++, 3, 1, 3);
    g->addWidget(label(QStringLiteral("宅地の類型")), row, 0);
    g->addWidget(comboAt(8, false, 8), row++, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("取引の目的")), row, 0);
    g->addWidget(textAt(9), row++, 1, 1, 5);
    g->addWidget(label(QStringLiteral("取引時点")), row, 0);
    auto* jiten = new QHBoxLayout;
    jiten->addWidget(comboAt(10, false, 4));
    // Each part is limited by itself: up to 99 for the year, 12 for the month and 31 for the day.
    // How the parts fit together with the era is not checked by these boxes.
    jiten->addWidget(numberAt(11, NumberUnit::Count, 99, 0, QString()));
    jiten->addWidget(label(QStringLiteral("年")));
    jiten->addWidget(numberAt(12, NumberUnit::Count, 12, 0, QString()));
    jiten->addWidget(label(QStringLiteral("月")));
    jiten->addWidget(numberAt(13, NumberUnit::Count, 31, 0, QString()));
    jiten->addWidget(label(QStringLiteral("日")));
    jiten->addStretch(1);
    g->addLayout(jiten, row++, 1, 1, 5);
    g->addWidget(label(QStringLiteral("土地価格")), row, 0);
    g->addWidget(numberAt(14, NumberUnit::YenPerSquareMetre, longs, 0, price), row, 1, Qt::AlignLeft);
    g->addWidget(ImNum[14]->unitLabel(), row++, 2);
    g->addWidget(label(QStringLiteral("建物価格")), row, 0);
    g->addWidget(numberAt(15, NumberUnit::Yen, longs, 0, price), row, 1, Qt::AlignLeft);
    g->addWidget(ImNum[15]->unitLabel(), row++, 2);
    g->addWidget(label(QStringLiteral("事情の内容")), row, 0);
    g->addWidget(comboAt(16, false, 8), row, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("その他の時")), row, 2);
    g->addWidget(textAt(17), row++, 3, 1, 3);
    // The two corrections as fractions over 100, the rate under it in percent.
    const auto fraction = [&](const QString& caption, QWidget* lead, NumberInput* box) {
        g->addWidget(label(caption), row, 0);
        auto* h = new QHBoxLayout;
        if (lead)
            h->addWidget(lead);
        h->addWidget(label(QStringLiteral("100 /")));
        h->addWidget(box);
        h->addWidget(box->unitLabel());
        h->addStretch(1);
        // The lambda works on the shared row counter and closes its own line, so the next field
        // starts one row lower. With 80 in the box the line reads 100 / 80.00.
        g->addLayout(h, row++, 1, 1, 5);
    };
    fraction(QStringLiteral("事情補正"), nullptr, numberAt(18, NumberUnit::Percent, 999.99, 2, QStringLiteral("##0.00")));
    // Created before the call below because it goes in front of the fraction as its lead widget.
    // Its text is also read by cardCaption to tell the kind from the rate in the same row.
    Chk19 = new QCheckBox(QStringLiteral("/"));
    Chk19->setObjectName(QStringLiteral("Chk(19)"));
    Chk19->installEventFilter(this);
    fraction(QStringLiteral("建付減価補正"), Chk19, numberAt(20, NumberUnit::Percent, 999.99, 2, QStringLiteral("##0.00")));
    LblTateNote = RedNote(QString(), PanCard[2]);
    LblTateNote->setObjectName(QStringLiteral("LblTateNote"));
    LblTateNote->setWordWrap(true);
    // Hidden until RecordToCard finds a note for the opened case; Chk19_Click hides it again.
    LblTateNote->hide();
    g->addWidget(LblTateNote, row++, 1, 1, 5);
    const char* const jireiCaptions[2] = {"固定資産評価格", "相続税路線価"};
    for (int i = 0; i < 2; ++i) {
        g->addWidget(label(QString::fromUtf8(jireiCaptions[i])), row, 0);
        g->addWidget(numberAt(21 + i, NumberUnit::YenPerSquareMetre, prices, 0, price), row, 1, Qt::AlignLeft);
        g->addWidget(ImNum[21 + i]->unitLabel(), row++, 2);
    }
    g->setColumnStretch(5, 1);
    v->addWidget(PanCard[2]);
    // Takes up the spare height, so the panels stay together at the top when the view is taller
    // than the card.
    v->addStretch(1);
    Scr->setWidget(body);

    // Both signals come from user action only. RecordToCard can therefore set the combo and the
    // check box without emptying the municipality or replacing the stored rate with 0 or 100.
    connect(Cbo[0], &QComboBox::activated, this, [this] { Cbo0_Click(); });
    connect(Chk19, &QCheckBox::clicked, this, [this] { Chk19_Click(); });
    return Scr;
}

// Builds the lower pane: the region-kind combo and, under it, the factor grid, which takes all the
// remaining height. The grid stays without content here; LayOutGrid gives it columns and rows for
// the loaded case.
QWidget* FrmHikaku::buildDataPane()
{
    PanData = new QWidget;
    PanData->setObjectName(QStringLiteral("PanData"));
    auto* v = new QVBoxLayout(PanData);
    v->setContentsMargins(0, 0, 0, 0);
    auto* head = new QLabel(QStringLiteral("内容"), PanData);
    head->setObjectName(QStringLiteral("PanYouinHead"));
    head->setFrameShape(QFrame::Panel);
    head->setFrameShadow(QFrame::Raised);
    v->addWidget(head);
    auto* chiiki = new QWidget(PanData);
    chiiki->setObjectName(QStringLiteral("PanChiiki"));
    auto* h = new QHBoxLayout(chiiki);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("地域名"), chiiki));
    CboChiikiKbn = new QComboBox(chiiki);
    CboChiikiKbn->setObjectName(QStringLiteral("CboChiikiKbn"));
    CboChiikiKbn->setMinimumContentsLength(12);
    CboChiikiKbn->installEventFilter(this);
    h->addWidget(CboChiikiKbn);
    h->addStretch(1);
    v->addWidget(chiiki);
    Spd = new SpreadGrid(PanData);
    Spd->setObjectName(QStringLiteral("Spd"));
    v->addWidget(Spd, 1);

    // Only a choice by the user gets here, so selecting the stored kind in RecordToCard does not
    // save and reopen the case.
    connect(CboChiikiKbn, &QComboBox::activated, this, [this] { CboChiikiKbn_Click(); });
    return PanData;
}

// Kinds 1 and 2 show the second panel, 3 and 4 the third; the address panel is common to all. The
// hidden panel keeps its controls, and they are still filled and read back with the rest. Both
// scroll bars go back to the start because the height of the card changes with the kind.
void FrmHikaku::ArrangeCard()
{
    const bool land = m_kind <= 2;
    PanCard[1]->setVisible(land);
    PanCard[2]->setVisible(!land);
    Scr->horizontalScrollBar()->setValue(0);
    Scr->verticalScrollBar()->setValue(0);
}

QString FrmHikaku::cardCaption(const QString& column) const
{
    // Asks whether the control would show if the card body did, so the answer is right even while
    // the screen itself is not on display. For kind 1, F_JIREI_KAKAKU lies in the hidden third
    // panel and yields UnshownColumn(); for kind 3 it yields the caption of its row.
    const auto shown = [this](const QWidget* control) { return control->isVisibleTo(Scr->widget()); };
    for (const std::span<const CardBox> boxes : {std::span<const CardBox>(kNumberBoxes), std::span<const CardBox>(kDateBoxes)})
        for (const auto& [box, field] : boxes)
            if (column == QLatin1String(field))
                return shown(ImNum[box]) ? RegionWidgets::rowCaption(ImNum[box]) : UnshownColumn();
    // the kind by its check box, the rate by its row
    if (column == QLatin1String("F_JIREI_TATE_KBN") && shown(Chk19))
        return RegionWidgets::rowCaption(Chk19) + QStringLiteral("：") + Chk19->text();
    // Text columns such as F_KEN end here too, because only the number boxes and the check box are
    // looked up. RecordToCard then falls back on the column's own caption.
    return UnshownColumn();
}

// Has to run before a case is put on the card, since choosing an entry by its text or data needs
// the list to be there. The municipality list is left empty because it depends on the prefecture
// and is filled by Cbo0_Click.
void FrmHikaku::FillCardCombos()
{
    MduTBL::SetKenList(ListControlOf(*Cbo[0]));
    Cbo[1]->clear();
    MduValmora::FillInfoSourceCombo(Cbo[6]);
    MduValmora::FillLandCondCombo(Cbo[8]);
    MduValmora::FillLandCondCombo(Cbo[26]);
    MduTBL::SetCodeTableList2(1, ListControlOf(*Cbo[10]));
    MduValmora::FillJijyoCombo(Cbo[16]);
    CboChiikiKbn->clear();
    MduValmora::FillRegionCombo(CboChiikiKbn);
    // Qt selects the first item added to an empty combo, so every selection is taken back. Cbo has
    // 27 places but only a few hold a combo, hence the null check.
    for (QComboBox* combo : Cbo) {
        if (combo)
            combo->setCurrentIndex(-1);
    }
    CboChiikiKbn->setCurrentIndex(-1);
}

// Lists the stops of the Enter key in order, ending with the region kind. It depends on m_kind and
// leaves out the controls of the hidden panel, so it has to be built again when the kind changes.
// In the longer table the rate box 20 comes before its check box, although the check box stands to
// its left on the screen.
void FrmHikaku::BuildFocusTable()
{
    if (m_kind <= 2) {
        m_focusTable = {Cbo[0], Cbo[1], ImTxt[2], ImTxt[3], Cbo[26], ImNum[23], ImNum[24], ImNum[25], CboChiikiKbn};
        return;
    }
    m_focusTable = {Cbo[0],    Cbo[1],    ImTxt[2],  ImTxt[3],  ImTxt[4],  ImTxt[5],  Cbo[6],    ImTxt[7],
                    Cbo[8],    ImTxt[9],  Cbo[10],   ImNum[11], ImNum[12], ImNum[13], ImNum[14], ImNum[15],
                    Cbo[16],   ImTxt[17], ImNum[18], ImNum[20], Chk19,     ImNum[21], ImNum[22], CboChiikiKbn};
}

QString FrmHikaku::caseGuide(const ComparisonCaseRecord& kase) const
{
    const QString number = MduValmora::CaseNumberText(kase, m_kind);
    switch (m_kind) {
    // Only the two land-price kinds carry their price date behind the number, in the form
    // 公示地：number  (価格時点：date). The other kinds show the number alone.
    case 1:
    case 2:
        return (m_kind == 1 ? QStringLiteral("公示地：") : QStringLiteral("基準地：")) + number + QStringLiteral("  (価格時点：")
               + MduTBL::FormatWareki(kase.Cell(QStringLiteral("F_JITEN"))) + QStringLiteral(")");
    case 3: return QStringLiteral("取引事例：") + number;
    default: return QStringLiteral("収益還元地：") + number;
    }
}

// Fills every control, those of the hidden panel included, because CardToRecord writes all of them
// back. On the way it gathers the values that cannot be shown in m_cardUnshown, which LoadYouin
// reports, so this has to run before LoadYouin.
void FrmHikaku::RecordToCard(const ComparisonCaseRecord& kase)
{
    try {
        // The selection goes first because dropping it also blanks the edit line. In the other
        // order the name just set would be lost.
        Cbo[0]->setCurrentIndex(-1);
        Cbo[0]->setEditText(text(kase, "F_KEN"));
        Cbo[1]->setCurrentIndex(-1);
        Cbo[1]->setEditText(text(kase, "F_SHI"));
        ImTxt[2]->setText(text(kase, "F_SHOZAI"));
        ImTxt[3]->setText(text(kase, "F_JYUKYO_HYOJI"));
        ImTxt[4]->setText(text(kase, "F_JIREI_SHOYU_MAE"));
        ImTxt[5]->setText(text(kase, "F_JIREI_SHOYU_ATO"));
        MduMain::CboSelectText(Cbo[6], text(kase, "F_JIREI_HOUHOU"));
        ImTxt[7]->setText(text(kase, "F_JIREI_HOUHOU_ETC"));
        MduMain::CboSelectText(Cbo[8], text(kase, "F_JIREI_RUIKEI"));
        ImTxt[9]->setText(text(kase, "F_JIREI_MOKUTEKI"));
        // Emptied before the first check below, so that notes of the case opened earlier are not
        // reported again.
        m_cardUnshown.clear();
        const auto cell = [&](const char* column) { return kase.Cell(QString::fromLatin1(column)); };
        // a value not shown is named by its box's caption, or by its column's where no box shows it
        const auto unshown = [&](const StoredCell& stored, const QString& why) {
            const QString box = cardCaption(stored.Column().fieldName);
            m_cardUnshown << stored.Unshown(box == UnshownColumn() ? stored.Column().caption : box, why);
        };
        // The number parts and the two dates below have no box on the card. They are read only to
        // name a value that cannot be read, and as cardCaption finds no box for them, the column's
        // caption is used.
        for (const char* column : {"F_NUMBER2", "F_NUMBER3"})
            if (const StoredValue::Reading<qint32> part = cell(column).CaseNumber(); !part.read())
                unshown(cell(column), part.blank);
        for (const char* column : {"F_JITEN", "F_CHOUSA_DATE"})
            if (const StoredValue::Reading<QDate> day = cell(column).Date(); !day.read())
                unshown(cell(column), day.blank);
        ShowEra(*Cbo[10], cell("F_JIREI_JITEN_ERA"), QStringLiteral("取引時点の元号"), m_cardUnshown);
        const auto parts = ShownDateParts(cell("F_JIREI_JITEN_ERA"), cell(kDateBoxes[0].field), cell(kDateBoxes[1].field),
                                          cell(kDateBoxes[2].field), QStringLiteral("取引時点"), m_cardUnshown);
        // A part that ShownDateParts leaves empty blanks its box, where a 0 would look like a
        // stored figure.
        for (int i = 0; i < 3; ++i)
            ImNum[kDateBoxes[i].box]->setValue(parts[i] ? Variant(*parts[i]) : Variant::null());
        for (const auto& [box, column] : kNumberBoxes)
            showNumber(ImNum[box], kase.Cell(QString::fromLatin1(column)), m_cardUnshown);
        MduMain::CboSelectText(Cbo[16], text(kase, "F_JIREI_JIJYO_NAIYO"));
        ImTxt[17]->setText(text(kase, "F_JIREI_JIJYO_NAIYO_ETC"));
        const ComparisonCaseRecord::TateKbn tate = kase.TateKbnOf(MduValmora::CaseNumberText(kase, m_kind));
        // The box is ticked when the correction is not applied, the reverse of the flag. Since
        // setChecked does not run Chk19_Click, the stored rate in box 20 stays as loaded, and the
        // box has to be enabled or disabled separately here.
        Chk19->setChecked(!tate.applied);
        ImNum[20]->setEnabled(tate.applied);
        LblTateNote->setText(tate.note);
        LblTateNote->setVisible(!tate.note.isEmpty());
        if (const StoredValue::Reading<qint32> kbn = cell("F_JIREI_TATE_KBN").Code(); !kbn.read())
            unshown(cell("F_JIREI_TATE_KBN"), kbn.blank);
        MduMain::CboSelectText(Cbo[26], text(kase, "F_KOUKI_RUIKEI"));
        const StoredCell kind = cell("F_CHIIKI_KBN");
        const StoredValue::Reading<qint32> kbn = kind.Key();
        // Cleared first so that a kind missing from the list leaves the index at -1, which the
        // check below relies on to notice it.
        CboChiikiKbn->setCurrentIndex(-1);
        if (kbn.read())
            MduMain::CboSelectItemData(CboChiikiKbn, QString::number(*kbn.value));
        // Three cases are told apart: an unreadable kind is named with its reason, and a readable
        // one that is not in the list is named as not selectable. A stored 0 leaves the combo
        // blank without a note, because CardToRecord writes 0 when nothing is chosen.
        if (!kbn.read())
            m_cardUnshown << kind.Unshown(RegionKind::Caption(), kbn.blank);
        else if (*kbn.value != 0 && CboChiikiKbn->currentIndex() < 0)
            m_cardUnshown << kind.Unshown(RegionKind::Caption(), QStringLiteral("選択肢にない値です"));
        PanGuide->setText(caseGuide(kase));
    } catch (const std::exception& error) {
        RegionWidgets::showLoadError(MduMain::ErrorOf(error));
    }
}

// The counterpart of RecordToCard: takes every control back into the record, hidden panels
// included. Prefecture and municipality come from the edit text, so names outside the lists are
// kept. A ticked Chk19 gives 1 and a clear one 0, and a region combo without a selection gives 0.
void FrmHikaku::CardToRecord(ComparisonCaseRecord& kase) const
{
    const auto set = [&](const char* name, const Variant& value) { kase.COLDATA(QString::fromLatin1(name), value); };
    // A combo with an "その他" entry: its text, and the box beside it only for that entry.
    const auto withOther = [&](const char* name, const char* other, const QComboBox* combo, const TextInput* box) {
        // With any other entry chosen the companion column gets an empty text, even if something
        // is still typed in the box, so an old remark does not stay behind a different choice.
        const QString chosen = MduMain::CboSelText(combo);
        set(name, chosen);
        set(other, chosen == kSonota ? box->text() : QString());
    };
    set("F_KEN", Cbo[0]->currentText());
    set("F_SHI", Cbo[1]->currentText());
    set("F_SHOZAI", ImTxt[2]->text());
    set("F_JYUKYO_HYOJI", ImTxt[3]->text());
    set("F_JIREI_SHOYU_MAE", ImTxt[4]->text());
    set("F_JIREI_SHOYU_ATO", ImTxt[5]->text());
    withOther("F_JIREI_HOUHOU", "F_JIREI_HOUHOU_ETC", Cbo[6], ImTxt[7]);
    set("F_JIREI_RUIKEI", MduMain::CboSelText(Cbo[8]));
    set("F_JIREI_MOKUTEKI", ImTxt[9]->text());
    set("F_JIREI_JITEN_ERA", MduMain::CboSelText(Cbo[10]));
    for (const auto& [box, column] : kNumberBoxes)
        set(column, boxValue(ImNum[box]));
    // The parts go in as they stand in the boxes, an empty one as 0; they are not put together
    // into a date here.
    for (const auto& [box, column] : kDateBoxes)
        set(column, boxValue(ImNum[box]));
    withOther("F_JIREI_JIJYO_NAIYO", "F_JIREI_JIJYO_NAIYO_ETC", Cbo[16], ImTxt[17]);
    set("F_JIREI_TATE_KBN", Variant(Chk19->isChecked() ? 1.0 : 0.0));
    set("F_KOUKI_RUIKEI", MduMain::CboSelText(Cbo[26]));
    set("F_CHIIKI_KBN", Variant(std::int32_t(CboChiikiKbn->currentIndex() < 0 ? 0 : CboChiikiKbn->currentData().toInt())));
}

// Runs when the user picks a prefecture. The municipality is emptied along with its list, as the
// old one belongs to the previous prefecture.
void FrmHikaku::Cbo0_Click()
{
    Cbo[1]->clear();
    if (Cbo[0]->currentIndex() >= 0)
        MduTBL::SetShiList(ListControlOf(*Cbo[1]), Cbo[0]->currentData().toInt());
    // Filling the empty list would leave its first municipality selected; the field has to stay
    // blank until the user picks one.
    Cbo[1]->setCurrentIndex(-1);
}

void FrmHikaku::Chk19_Click()
{
    const bool checked = Chk19->isChecked();
    // Ticking sets the rate to 0 and locks it; clearing the tick sets 100, which is 100/100 and so
    // no change to the price. The typed rate is not remembered: 80 becomes 0 on ticking and 100 on
    // clearing.
    ImNum[20]->setValue(Variant(std::int32_t(checked ? 0 : 100)));
    ImNum[20]->setEnabled(!checked);
    LblTateNote->hide(); // the kind is now the one chosen
}

// Hands the folder, its open Hikaku.MDB and the case kind to the factor data. Folder(), m_db and
// m_kind must be set by then, and a change of any of them needs another call.
void FrmHikaku::SetupYouin()
{
    m_youin->Tree(false);
    m_youin->DBPath(Folder());
    m_youin->DBObj(m_db);
    m_youin->YouinKbn(1);
    m_youin->HyojunHikakuKbn(2);
    m_youin->HikakuKbn(m_kind);
}

// With no columns and rows left, Spd_LeaveCell also turns away every cell, since any column from 1
// up is beyond a maximum of 0.
void FrmHikaku::ClearGrid()
{
    Spd->setMaxCols(0);
    Spd->setMaxRows(0);
}

void FrmHikaku::LoadYouin(ComparisonCaseRecord& kase)
{
    // The region kind goes in before the rows are loaded and the grid is drawn, as the layout of
    // the grid follows it.
    m_youin->ChiikiKbn(kase.Cell(QStringLiteral("F_CHIIKI_KBN")));
    m_youin->LoadData(kase);
    // Comes before the note below, which asks the grid for the data it could not show.
    LayOutGrid();
    // Stored data the card or a number cell cannot show is named once, as the case opens.
    if (const QString note = UnshownNote(m_cardUnshown + m_grid->UnshownData()); !note.isEmpty())
        RegionWidgets::warn(note);
}

// The order is fixed: the first call hands over the grid widget with its titles, and the second,
// which takes no argument, fills in the factor data loaded before.
void FrmHikaku::LayOutGrid()
{
    m_grid->SetSpdYouinTitle(Spd);
    m_grid->SetSpdFromLoadData();
}

void FrmHikaku::CboChiikiKbn_Click()
{
    // Runs ahead of the check, so the grid does not keep the layout of the old kind even when the
    // method returns early.
    ClearGrid();
    if (CboChiikiKbn->currentIndex() < 0 || m_loading)
        return;
    m_youin->ChiikiKbn(CboChiikiKbn->currentData().toInt());
    // Saved with the new kind and opened again; without a list selection the grid shows the
    // loaded data in the new kind's layout until the next save.
    CsCmdOpen_Click();
    RegionWidgets::trapped([this] { LayOutGrid(); });
}

// Sends an edited cell to the grid's handler for data or for ranks, depending on its column; an
// edit in any other column is ignored. Items recomputed as a result come back through
// pr_obYouin_ChangeData.
void FrmHikaku::Spd_Change(int col, int row)
{
    RegionWidgets::trapped([&] {
        const QString value = Spd->value(col, row);
        if (m_youin->CheckDataCol(col))
            m_grid->DataValueRow(col, row, value);
        else if (m_youin->CheckRankCol(col))
            m_grid->RankValueRow(col, row, value);
    });
}

void FrmHikaku::Spd_LeaveCell(int newCol, int newRow)
{
    // The input method is open in the combo cells (ranks, value lists) only.
    if (!isVisible() || newCol < 1 || newRow < 1 || newCol > Spd->maxCols() || newRow > Spd->maxRows())
        return;
    m_ime->SetIMEMode(m_spd.CellType(newCol, newRow) == 8);
}

void FrmHikaku::pr_obYouin_ChangeData(qint32 lnTblIndex, const QString& szJyokenName, const QString& szKomokuName)
{
    // Without a table index and both names there is no cell to find, so such a notice is dropped.
    if (lnTblIndex == 0 || szJyokenName.isEmpty() || szKomokuName.isEmpty())
        return;
    try {
        m_grid->RedrawData(lnTblIndex, szJyokenName, szKomokuName);
    } catch (const std::exception&) {
        // A cell that cannot be redrawn shows its value when the case is opened again.
    }
}

// Text and number boxes get here by their enterPressed signal, combos and the check box by
// eventFilter. Both follow the order in m_focusTable.
void FrmHikaku::MoveFocus(QWidget* from)
{
    RegionWidgets::moveFocus(this, m_focusTable, from);
}

bool FrmHikaku::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The edit line of an editable combo stands for its combo.
            auto* combo = qobject_cast<QComboBox*>(watched->parent());
            // For a combo itself or the check box, the parent is a plain container and the cast
            // gives null, so the watched control is used directly. The focus table holds combos,
            // not their edit lines, so the edit line would not be found in it.
            MoveFocus(combo ? combo : static_cast<QWidget*>(watched));
            // The key stops here; otherwise the control would act on Enter as well.
            return true;
        }
    }
    return ScreenForm::eventFilter(watched, event);
}

void FrmHikaku::ScrollIntoView(QWidget* control)
{
    // A twip is 1/1440 inch, so 340 is a little under a quarter of an inch, and half of it is kept
    // free on each side of the control.
    const int margin = Twips::toPixels(340) / 2;
    Scr->ensureWidgetVisible(control, margin, margin);
}

void FrmHikaku::PanJump_Click(int index)
{
    // Any index but 0 means the second panel in view: for kind 3 that is PanCard[2], for kind 1
    // PanCard[1]. Its y position within the card body is also the scroll value that brings it to
    // the top, as far as the scroll range allows.
    const QWidget* target = index == 0 ? PanCard[0] : PanCard[m_kind <= 2 ? 1 : 2];
    Scr->verticalScrollBar()->setValue(target->y());
}
