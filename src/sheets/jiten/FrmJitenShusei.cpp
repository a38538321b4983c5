/*
 * Builds and loads the sheet on which rates of change for a time adjustment are worked out, one
 * card per source of evidence, and the bottom pane where one of three rates is adopted. Boxes are
 * kept by number in m_txt and m_num, and the JitenColumns tables tie those numbers to columns of
 * the neighbourhood's row. The constructor lays out the widgets and connects the model's signals,
 * and InitSheet loads the model and shapes the grids. LoadRegion then fills settings, grid rows
 * and stored rates in that order, because a stored rate finds its row by the dates already in the
 * grid.
 */
#include "sheets/jiten/FrmJitenShusei.h"

#include "sheets/jiten/JitenColumns.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "platform/VbError.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "reports/kit/PageContext.h"
#include "screens/MainFrame.h"
#include "screens/RedNote.h"
#include "screens/ShownFigure.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The captions of the stored values: the interval, the grids' prices and rates.
const QString kIntervalCaption = QStringLiteral("時点修正の期間");
// Indexed by the grid, Kouji first and then Kijun; the appraisers' grid has no price column and no
// entry here.
const QString kPriceCaption[2] = {QStringLiteral("公示地価格"), QStringLiteral("基準地価格")};
const QString kRateCaption = QStringLiteral("変動率");
const QString kYearlyRateCaption = QStringLiteral("年間変動率");
// The captions of a stored rate row's table and dates, and why a table is none.
const QString kRowTableCaption = QStringLiteral("変動率の表");
const QString kPriceDateCaption = QStringLiteral("価格時点");
const QString kFromCaption = QStringLiteral("期間(開始)");
const QString kToCaption = QStringLiteral("期間(終了)");
// The reason given when a row's table reads as a number but is none of the three grids.
const QString kOutOfSet = QStringLiteral("範囲外の値です");
// The captions of the neighbourhood's settings.
const QString kFirstRowCaption = QStringLiteral("開始行変動率");
const QString kLastRowCaption = QStringLiteral("最終行変動率");
const QString kPrintYearlyCaption = QStringLiteral("最終行に（年間変動率）と印字する");
const QString kSaiyoCaption = QStringLiteral("採用する変動率");
const QString kHandRateCaption = QStringLiteral("変動率を手入力する");

// Indexed by card. The leading blank belongs to the heading on the card, so other uses trim it.
// The first two cards share their index with their grid, but the appraisers' grid Kanteishi sits
// on card 6.
const char* const kCardTitles[8] = {
    " 近隣地域又は類似地域内の公示価格",
    " 近隣地域又は類似地域内の基準地の標準価格",
    " 県又は市町村別の用途別の公示価格又は基準地の標準価格",
    " (財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格",
    " 全国農業会議所調査に係わる田畑の価格",
    " 類似不動産の取引価格",
    " 不動産鑑定業者の意見等",
    " 認定変動率",
};

// In the order of the cards, because buildCards hands this list and the list of cards to
// JumpPanels together.
const SheetScreen::Jump kJumps[] = {
    {"近隣・・・公示価格", "『近隣地域又は類似地域内の公示価格』へジャンプします"},
    {"近隣・・・標準価格", "『近隣地域又は類似地域内の基準地の標準価格』へジャンプします"},
    {"県又は市区町村別・・", "『県又は市町村別の用途別の公示価格又は基準地の標準価格』へジャンプします"},
    {"日本不動産研究所・・", "『(財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格』へジャンプします"},
    {"全国農協会議所・・", "『全国農協会議所調査に係わる田畑の価格』へジャンプします"},
    {"類似不動産・・", "『類似不動産の取引価格』へジャンプします"},
    {"不動産鑑定業者の・・", "『不動産鑑定業者の意見等』へジャンプします"},
    {"認定変動率", "『認定変動率』へジャンプします"},
};

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// A red note of stored settings read as their defaults, hidden until it has some.
QLabel* settingNote(const QString& name, QWidget* parent)
{
    QLabel* note = RedNote(QString(), parent);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->hide();
    return note;
}

// No button of the group checked.
void uncheck(QButtonGroup* group)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop. setChecked sends no click, so the handlers connected to idClicked stay quiet.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void showNotes(QLabel* note, const QStringList& notes)
{
    note->setText(notes.join(u'\n'));
    note->setVisible(!notes.isEmpty());
}

QRadioButton* option(const QString& name, const QString& text, QButtonGroup* group, int id, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

} // namespace

// The cards and the bottom pane come first, because the connections below need the grids and boxes
// they create. The model is made here but loads its data in InitSheet.
FrmJitenShusei::FrmJitenShusei(QWidget* parent)
    : SheetScreen({.formName = QStringLiteral("FrmJitenShusei"),
                   .title = QStringLiteral("時点修正変動率認定表"),
                   .listTitle = QStringLiteral(" 近隣地域符号編集"),
                   .multiSelect = true,
                   .bottomPane = true},
                  parent)
{
    buildCards();
    buildKettei();
    for (int g = 0; g < 3; ++g) {
        m_spd[g].StartObject(m_grid[g]);
        connect(m_grid[g], &SpreadGrid::changed, this, [this, g](int col, int row) { Spd_Change(g, col, row); });
        FollowActiveCell(m_grid[g]);
    }
    // The rates of the published price card, the base price card and the appraisers' card, the
    // three that can be adopted. While a neighbourhood loads, their changes are ignored.
    for (int i : {8, 9, 14}) {
        connect(m_num[i], &NumberInput::valueChanged, this, [this] {
            if (!Loading())
                ShowAdoptedRate();
        });
    }
    m_model = std::make_unique<ClsJitenShusei>();
    connect(m_model.get(), &ClsJitenShusei::ChangeJitenKbn, this, &FrmJitenShusei::ModelJitenKbn);
    // The two price grids and the appraisers' grid share the handlers for rates and totals, so
    // each connection adds the grid its signal stands for.
    connect(m_model.get(), &ClsJitenShusei::ChangeKoujiHendo, this, [this](const ClsTTRJyokyo& r) { ModelPeriodRates(Kouji, r); });
    connect(m_model.get(), &ClsJitenShusei::ChangeKijunHendo, this, [this](const ClsTTRJyokyo& r) { ModelPeriodRates(Kijun, r); });
    connect(m_model.get(), &ClsJitenShusei::ChangeKoujiTotalHendo, this, [this](const ClsTTRJyokyo& r) { ModelTotal(Kouji, r); });
    connect(m_model.get(), &ClsJitenShusei::ChangeKijunTotalHendo, this, [this](const ClsTTRJyokyo& r) { ModelTotal(Kijun, r); });
    connect(m_model.get(), &ClsJitenShusei::ChangeKanteishiHendo, this, [this](const ClsTTRJyokyo& r) { ModelTotal(Kanteishi, r); });
}

FrmJitenShusei::~FrmJitenShusei() = default;

// Layout

QWidget* FrmJitenShusei::buildCard(int index, const QString& title)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("PanCard(%1)").arg(index));
    card->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(card);
    const int inset = Twips::toPixels(45);
    v->setContentsMargins(inset, inset, inset, inset);
    auto* head = new QLabel(title, card);
    head->setObjectName(QStringLiteral("PanCardTitle(%1)").arg(index));
    head->setFrameShape(QFrame::Panel);
    head->setFrameShadow(QFrame::Raised);
    head->setFont(Conventions::ScreenFont(10, QFont::Bold));
    v->addWidget(head);
    m_card[index] = card;
    return card;
}

// A card's long text with its phrase buttons and its rate box.
QWidget* FrmJitenShusei::rateRow(int card, int txtIndex, int numIndex, const QString& label)
{
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* text = new TextInput(row, TextInput::Lines::Multi);
    text->setObjectName(QStringLiteral("ImTxt(%1)").arg(txtIndex));
    text->setMinimumHeight(Twips::toPixels(900));
    m_txt.insert(txtIndex, text);
    grid->addWidget(caption(label, row), 0, 0, 1, 2);
    grid->addWidget(text, 1, 0);
    grid->addWidget(PhraseButtons(card, card + 1, text), 1, 1);
    auto* rate = new QHBoxLayout;
    rate->addWidget(caption(kRateCaption, row));
    auto* number = new NumberInput(NumberUnit::Percent, row); // a rate of change
    number->setObjectName(QStringLiteral("ImNum(%1)").arg(numIndex));
    number->setDecimals(2);
    // The bounds match the two decimals set above, and a rate may be negative.
    number->setRange(-99999999.99, 99999999.99);
    number->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    number->setAlignment(Qt::AlignRight);
    number->setMaximumWidth(Twips::toPixels(1800));
    m_num.insert(numIndex, number);
    rate->addWidget(number);
    rate->addWidget(number->unitLabel(row));
    rate->addStretch(1);
    grid->addLayout(rate, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    return row;
}

// Text boxes 0 to 7 hold the cards' long texts, 16 and 17 the land numbers of the first two cards,
// and 19 to 21 the formulas of the three grids. Number boxes 8 to 15 hold the cards' rates; box 18
// is made in buildKettei. A box added here has to take a number that is still free, since a second
// insert under the same number would hide the first box from loading.
void FrmJitenShusei::buildCards()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PanCards"));
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    const auto textBox = [this](int index, QWidget* parent) {
        auto* box = new TextInput(parent);
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        m_txt.insert(index, box);
        return box;
    };
    const auto calcText = [this](int index, QWidget* parent) {
        auto* box = new TextInput(parent, TextInput::Lines::Multi);
        box->setObjectName(QStringLiteral("ImTxt(%1)").arg(index));
        box->setMinimumHeight(Twips::toPixels(900));
        m_txt.insert(index, box);
        return box;
    };
    // Grids are counted apart from cards: the index is Kouji, Kijun or Kanteishi and also selects
    // the wrapper in m_spd.
    const auto grid = [this](int index, QWidget* parent) {
        m_grid[index] = new SpreadGrid(parent);
        m_grid[index]->setObjectName(QStringLiteral("Spd(%1)").arg(index));
        m_grid[index]->setMinimumHeight(Twips::toPixels(2400));
        return m_grid[index];
    };

    // Published and base land prices.
    for (int g : {Kouji, Kijun}) {
        QWidget* card = buildCard(g, QString::fromUtf8(kCardTitles[g]));
        // The cast holds because buildCard gives a card no other kind of layout.
        auto* v = static_cast<QVBoxLayout*>(card->layout());
        m_chkRitsu[g] = new QCheckBox(kHandRateCaption, card);
        m_chkRitsu[g]->setObjectName(QStringLiteral("ChkRitsu(%1)").arg(g));
        // clicked and not toggled: loading sets the box with setChecked, which must not run the
        // handler as if the user had switched.
        connect(m_chkRitsu[g], &QCheckBox::clicked, this, [this, g] { ChkRitsu_Click(g); });
        auto* calc = new QGridLayout;
        calc->addWidget(caption(QStringLiteral("変動率計算部"), card), 0, 0);
        calc->addWidget(m_chkRitsu[g], 0, 1, Qt::AlignRight);
        m_ritsuNote[g] = settingNote(QStringLiteral("LblRitsuNote(%1)").arg(g), card);
        calc->addWidget(m_ritsuNote[g], 1, 0, 1, 2);
        calc->addWidget(grid(g, card), 2, 0, 1, 2);
        calc->addWidget(caption(QStringLiteral("計算式"), card), 3, 0);
        calc->addWidget(calcText(19 + g, card), 4, 0, 1, 2);
        v->addLayout(calc);
        v->addWidget(rateRow(g, g, 8 + g, QStringLiteral("算定内訳(追記文章)")));
        auto* no = new QHBoxLayout;
        no->addWidget(caption(g == Kouji ? QStringLiteral("公示地番号") : QStringLiteral("基準地番号"), card));
        no->addWidget(textBox(16 + g, card), 1);
        v->addLayout(no);
        cards->addWidget(card);
    }
    // Cards 2 to 5: a text and a rate.
    for (int i = 2; i <= 5; ++i) {
        QWidget* card = buildCard(i, QString::fromUtf8(kCardTitles[i]));
        card->layout()->addWidget(rateRow(i, i, 8 + i, QStringLiteral("算定内訳")));
        cards->addWidget(card);
    }
    // The appraiser's opinion.
    {
        QWidget* card = buildCard(6, QString::fromUtf8(kCardTitles[6]));
        auto* v = static_cast<QVBoxLayout*>(card->layout());
        auto* options = new QHBoxLayout;
        // Builds one framed pair of options. The button ids 0 and 1 are also the codes
        // ShowRegionSettings uses to pick a button. The layout is returned so that a caller can
        // add to the frame, as the last row's print option does.
        const auto frame = [&](const QString& title, std::array<QRadioButton*, 2>& buttons, const QString& name,
                               const QString& first, const QString& second, auto handler) {
            auto* box = new QGroupBox(title, card);
            auto* b = new QVBoxLayout(box);
            auto* group = new QButtonGroup(box);
            buttons[0] = option(name + QStringLiteral("(0)"), first, group, 0, box);
            buttons[1] = option(name + QStringLiteral("(1)"), second, group, 1, box);
            b->addWidget(buttons[0]);
            b->addWidget(buttons[1]);
            connect(group, &QButtonGroup::idClicked, this, handler);
            options->addWidget(box);
            return b;
        };
        frame(kIntervalCaption, m_optJitenKbn, QStringLiteral("OptJitenKbn"), QStringLiteral("１年間隔"),
              QStringLiteral("半年間隔"), [this](int i) { OptJitenKbn_Click(i); });
        frame(kFirstRowCaption, m_optFirstRow, QStringLiteral("OptFirstRowKbn"),
              QStringLiteral("開始行は最古時点からの変動率とする。"), QStringLiteral("開始行は年間変動率とする。"),
              [this](int i) { OptFirstRowKbn_Click(i); });
        QVBoxLayout* last = frame(kLastRowCaption, m_optLastRow, QStringLiteral("OptLastRowKbn"),
                                  QStringLiteral("最終行も年間変動率とする。"),
                                  QStringLiteral("最終行は価格時点までの変動率とする。"),
                                  [this](int i) { OptLastRowKbn_Click(i); });
        m_chkPrintHendo = new QCheckBox(kPrintYearlyCaption, card);
        m_chkPrintHendo->setObjectName(QStringLiteral("ChkJitenShuseiPrint_Hendo"));
        last->addWidget(m_chkPrintHendo);
        v->addLayout(options);
        m_settingNote = settingNote(QStringLiteral("LblSettingNote"), card);
        v->addWidget(m_settingNote);
        v->addWidget(grid(Kanteishi, card));
        v->addWidget(caption(QStringLiteral("計算式"), card));
        v->addWidget(calcText(21, card));
        v->addWidget(rateRow(6, 6, 14, QStringLiteral("算定内訳(追記文章)")));
        cards->addWidget(card);
    }
    // The adopted rate.
    {
        QWidget* card = buildCard(7, QString::fromUtf8(kCardTitles[7]));
        card->layout()->addWidget(rateRow(7, 7, 15, QStringLiteral("算定内訳")));
        m_num[15]->setReadOnly(true); // shows the adopted method's rate
        cards->addWidget(card);
    }
    cards->addStretch(1);

    // The scroll area takes ownership of the content, and resizing lets the cards follow the width
    // of the pane.
    m_scr[0] = new QScrollArea(PanRightBody);
    m_scr[0]->setObjectName(QStringLiteral("Scr(0)"));
    m_scr[0]->setWidgetResizable(true);
    m_scr[0]->setWidget(content);
    // Comes after the last buildCard call, because the list is copied from m_card and needs its
    // eight cards in place.
    BodyLayout->addWidget(JumpPanels(m_scr[0], std::span<const Jump>(kJumps),
                                     QList<QWidget*>(m_card.begin(), m_card.end())));
    BodyLayout->addWidget(m_scr[0], 1);
    // every text stops at its column's length in bytes (a memo has none)
    const ClsTTRJyokyo columns;
    for (const auto& [index, column] : JitenColumns::kTexts)
        m_txt[index]->setMaxBytes(columns.FieldDBLength(QString::fromLatin1(column)));
}

// Builds the bottom pane: at the left the choice of the adopted rate with its figure, at the right
// the print switches, one per card. The whole pane sits in its own scroll area.
void FrmJitenShusei::buildKettei()
{
    m_kettei = new QWidget;
    m_kettei->setObjectName(QStringLiteral("PanKettei"));
    auto* h = new QHBoxLayout(m_kettei);

    auto* rate = new QGroupBox(QStringLiteral("変動率"), m_kettei);
    auto* rv = new QVBoxLayout(rate);
    auto* saiyo = new QGroupBox(kSaiyoCaption, rate);
    auto* sv = new QVBoxLayout(saiyo);
    m_saiyoGroup = new QButtonGroup(saiyo);
    const char* const saiyoCaptions[3] = {"近隣地域又は類似地域内の公示価格", "近隣地域又は類似地域内の基準地の標準価格",
                                          "不動産鑑定業者の意見等"};
    for (int i = 0; i < 3; ++i) {
        // The ids run from 0 to 2, while the stored F_SAIYO runs from 1 to 3 and keeps 0 for no
        // choice; ShowRegionSettings subtracts 1.
        m_optSaiyo[i] = option(QStringLiteral("OptSaiyo(%1)").arg(i), QString::fromUtf8(saiyoCaptions[i]),
                               m_saiyoGroup, i, saiyo);
        sv->addWidget(m_optSaiyo[i]);
    }
    connect(m_saiyoGroup, &QButtonGroup::idClicked, this, [this](int i) { OptSaiyo_Click(i); });
    m_saiyoNote = settingNote(QStringLiteral("LblSaiyoNote"), saiyo);
    sv->addWidget(m_saiyoNote);
    rv->addWidget(saiyo);
    auto* adopted = new QHBoxLayout;
    adopted->addWidget(caption(QStringLiteral("採用変動率"), rate));
    auto* box = new NumberInput(NumberUnit::Percent, rate);
    box->setObjectName(QStringLiteral("ImNum(18)"));
    box->setDecimals(2);
    box->setRange(-99999999.99, 99999999.99);
    box->setDisplayFormat(QStringLiteral("##,###,##0.00"));
    box->setAlignment(Qt::AlignRight);
    // Shows the adopted rate, as box 15 on the last card does; loading writes the same figure to
    // both.
    box->setReadOnly(true);
    m_num.insert(18, box);
    adopted->addWidget(box);
    adopted->addWidget(box->unitLabel(rate));
    rv->addLayout(adopted);
    h->addWidget(rate);

    auto* print = new QGroupBox(QStringLiteral("印刷"), m_kettei);
    auto* pv = new QGridLayout(print);
    auto* note = caption(QStringLiteral("ﾁｪｯｸが入っている部分が印字されます。ﾁｪｯｸが入っていない部分はその項目に斜線が入るようになります。"),
                         print);
    note->setWordWrap(true);
    pv->addWidget(note, 0, 0, 1, 2);
    // Two to a row in card order; the two long titles take a row each.
    struct Place {
        int row, column, span;
    };
    // Row 0 is taken by the explanation above, so the switches start at row 1. Card 3, for
    // example, has {3, 0, 2} and fills row 3 across both columns, while card 7 with {5, 1, 1}
    // stands at the right of row 5.
    constexpr Place kPlaces[8] = {{1, 0, 1}, {1, 1, 1}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1}, {4, 1, 1}, {5, 0, 1}, {5, 1, 1}};
    for (int i = 0; i < 8; ++i) {
        m_chkPrint[i] = new QCheckBox(QString::fromUtf8(kCardTitles[i]).trimmed(), print);
        m_chkPrint[i]->setObjectName(QStringLiteral("ChkJitenShuseiPrint(%1)").arg(i));
        pv->addWidget(m_chkPrint[i], kPlaces[i].row, kPlaces[i].column, 1, kPlaces[i].span);
    }
    h->addWidget(print, 1);

    m_scr[1] = new QScrollArea(PanRightBottom);
    m_scr[1]->setObjectName(QStringLiteral("Scr(1)"));
    m_scr[1]->setWidgetResizable(true);
    m_scr[1]->setWidget(m_kettei);
    auto* bottom = new QVBoxLayout(PanRightBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_scr[1]);
}

// Shapes the three grids while they have no rows; loading a neighbourhood adds the rows
// afterwards. In the price grids column 1 is the hidden date, 2 the date as shown, 3 the price and
// 4 the rate. In the appraisers' grid 1 and 2 are the hidden dates of the interval, 3 and 4 the
// same dates as shown, and 5 the yearly rate. LoadRegion and LoadCalcRows address the columns by
// these numbers.
void FrmJitenShusei::SetupRateGrids()
{
    // Colours are written blue, green, red from the high byte down: FF0000 is full blue, and
    // C0FFFF has full red and green with a little less blue.
    constexpr qint32 kLockedBack = 0x00C0FFFF; // light yellow
    constexpr qint32 kBlue = 0x00FF0000;
    const auto dateCol = [](ClaSpread& s, int col, const QString& title, bool hidden) {
        s.SetupCellTypeEdit(col, -1, 0, 20, 6, 1);
        s.CellValue(col, 0, Variant(title));
        s.ColWidth(col, 17);
        // A hidden column holds the date in its raw form, which LoadCalcRows compares with the
        // stored rows. A visible one holds the formatted date and is locked, because the dates
        // come from the model and not from the user.
        if (hidden)
            s.Spd->setColHidden(col, true);
        else {
            s.CellLock(col, -1, true);
            s.CellBackColor(col, -1, kLockedBack);
            s.CellForeColor(col, -1, kBlue);
        }
    };
    // a published price, per ㎡ and never negative; a rate of change, which may be; each headed
    // with the unit it reads
    const auto numberCol = [](ClaSpread& s, int col, const QString& title, int places, bool price) {
        // A price has no decimals and runs from 0 to 9999999999; a rate with two places runs from
        // -99999999.99 to 99999999.99, the lower bound being the upper one with a minus sign in
        // front.
        const QString max = places == 0 ? QStringLiteral("9999999999") : QStringLiteral("99999999.99");
        s.SetupCellTypeFloat(col, -1, 1, max, price ? QStringLiteral("0") : QLatin1Char('-') + max, qint16(places), price, true,
                             price ? NumberUnit::YenPerSquareMetre : NumberUnit::Percent);
        s.HeadColumn(col, title);
        s.ColWidth(col, 12);
    };
    for (int g : {Kouji, Kijun}) {
        ClaSpread& s = m_spd[g];
        s.Spd->setMaxRows(0);
        s.Spd->setMaxCols(4);
        dateCol(s, 1, QString(), true);
        dateCol(s, 2, kPriceDateCaption, false);
        numberCol(s, 3, kPriceCaption[g], 0, true);
        numberCol(s, 4, kRateCaption, 2, false);
        s.RowHeight(0, 24);
    }
    ClaSpread& s = m_spd[Kanteishi];
    s.Spd->setMaxRows(0);
    s.Spd->setMaxCols(5);
    dateCol(s, 1, QString(), true);
    dateCol(s, 2, QString(), true);
    dateCol(s, 3, kFromCaption, false);
    dateCol(s, 4, kToCaption, false);
    numberCol(s, 5, kYearlyRateCaption, 2, false);
    s.RowHeight(0, 24);
}

QString FrmJitenShusei::CaptionOf(const QString& column)
{
    if (column == QLatin1String("F_JITEN_KBN"))
        return kIntervalCaption;
    // a price on the published and base land rows, a yearly rate on the appraisers'
    if (column == QLatin1String("F_HENDO"))
        return kPriceCaption[Kouji] + QStringLiteral("・") + kPriceCaption[Kijun] + QStringLiteral("・") + kYearlyRateCaption;
    if (column == QLatin1String("F_HENDO2"))
        return kRateCaption;
    return QString();
}

// Names a column of the neighbourhood's row as the screen shows it, for the message about values
// that could not be read. A column it does not know gives an empty string.
QString FrmJitenShusei::RegionCaptionOf(const QString& column)
{
    const auto card = [](int i) { return QString::fromUtf8(kCardTitles[i]).trimmed(); };
    // Rate boxes are numbered from 8, so the number less 8 is the card: box 10 gives the title of
    // card 2.
    for (const auto& [index, field] : JitenColumns::kNumbers)
        if (column == QLatin1StringView(field))
            return card(index - 8) + QStringLiteral("の") + kRateCaption;
    if (column == QLatin1String("F_HENDO_NINTEI"))
        return card(7) + QStringLiteral("の") + kRateCaption;
    // The names end in 01 to 08 for cards 0 to 7. The whole name is compared, so
    // F_JITENSHUSEI_PRINT07-1 does not match card 6 and is found in the table below.
    for (int i = 0; i < 8; ++i)
        if (column == QStringLiteral("F_JITENSHUSEI_PRINT0%1").arg(i + 1))
            return QStringLiteral("印刷：") + card(i);
    const struct {
        const char* column;
        QString caption;
    } settings[] = {{"F_JITEN_KBN", kIntervalCaption},
                    {"F_FIRSTROW_KBN", kFirstRowCaption},
                    {"F_LASTROW_KBN", kLastRowCaption},
                    {"F_JITENSHUSEI_PRINT07-1", kPrintYearlyCaption},
                    {"F_SAIYO", kSaiyoCaption},
                    {"F_HENDO_CHK_KOUJI", card(Kouji) + QStringLiteral("：") + kHandRateCaption},
                    {"F_HENDO_CHK_KIJUN", card(Kijun) + QStringLiteral("：") + kHandRateCaption}};
    for (const auto& setting : settings)
        if (column == QLatin1StringView(setting.column))
            return setting.caption;
    return QString();
}

// Screen life

void FrmJitenShusei::InitSheet()
{
    try {
        // The model needs its folder before it can load. If either step throws, the price date is
        // not taken over, and the grids are still shaped because that happens after the handler.
        m_model->DBPath(Folder());
        m_model->LoadData();
        m_kakakuJiten = m_model->KakakuJiten();
    } catch (const std::exception&) {
        // a model that could not load leaves the grids empty
    }
    SetupRateGrids();
}

// Destroying the model also ends its signal connections. After this m_model is null, so nothing
// that uses the model may run any more.
void FrmJitenShusei::ReleaseSheet()
{
    for (ClaSpread& s : m_spd)
        s.EndObject();
    m_model.reset();
}

QScrollArea* FrmJitenShusei::ScrollAreaOf(QWidget* control) const
{
    // The test is made against the content inside the area, so a control that lies in neither pane
    // gives a null pointer.
    for (QScrollArea* area : m_scr) {
        if (area->widget()->isAncestorOf(control))
            return area;
    }
    return nullptr;
}

void FrmJitenShusei::ArrangePanes()
{
    // Every resize brings both areas back to their start.
    for (QScrollArea* area : m_scr) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
}

// Loading a neighbourhood

void FrmJitenShusei::LoadRegion(qint32 code)
{
    const QString notFound = QStringLiteral("読み込もうとした番号は") + Conventions::CrLf
                             + QStringLiteral("移動または削除されているため存在しません。");
    MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
    const BusyCursor busy;
    ClsTTRJyokyo rec;
    try {
        // While this object lives Loading() holds, so the rate boxes can be filled without the
        // adopted rate being worked out again for each of them. It also ends when the load throws
        // or returns early.
        const LoadingScope loading(*this);
        if (!ReadJyokyo(code, rec)) {
            MainFrame::SBarClear();
            Warn(notFound);
            return;
        }
        QStringList unshown;
        ShowRegionSettings(rec, unshown);
        for (int g : {Kouji, Kijun}) {
            const qint32 n = g == Kouji ? m_model->KoujiCnt(rec) : m_model->KijunCnt(rec);
            // The number of rows is the model's and depends on the neighbourhood, so it is set
            // before the cells are written.
            m_grid[g]->setMaxRows(n);
            for (qint32 i = 1; i <= n; ++i) {
                const QString start = g == Kouji ? m_model->StartYYMMKouji(rec, i) : m_model->StartYYMMKijun(rec, i);
                // The raw date goes to the hidden column for matching and its formatted twin to
                // the visible one, so both have to be written together.
                m_spd[g].CellValue(1, i, Variant(start));
                m_spd[g].CellValue(2, i, Variant(MduTBL::FormatWareki(start)));
                // Price and rate are emptied because a date without a stored row would otherwise
                // keep the figures of the neighbourhood shown before.
                m_grid[g]->setText(3, i, QString());
                m_grid[g]->setText(4, i, QString());
            }
        }
        FillKanteishiRows(rec);
        // Has to follow the filling of the date columns: a stored row whose date is in no grid row
        // is dropped.
        LoadCalcRows(rec, unshown);
        SetOpenCode(code);
        ApplyHandEntry(Kouji);
        ApplyHandEntry(Kijun);
        // Hands the yearly rates to the model once the stored ones are in the grid; column 5 is
        // the rate.
        for (int r = 1; r <= m_grid[Kanteishi]->maxRows(); ++r)
            PushCellToModel(Kanteishi, 5, r);
        if (const QString note = UnshownNote(unshown); !note.isEmpty())
            Warn(note);
    } catch (const std::exception&) {
        MainFrame::SBarClear();
        Warn(notFound);
    }
}

// Shows what the neighbourhood's own row holds: texts, rates, options and switches. A column
// without a rate shows 0, and settings that cannot be read are added to unshown under their
// caption. An exception is reported here and ends this step alone, after which LoadRegion goes on
// with the grids.
void FrmJitenShusei::ShowRegionSettings(const ClsTTRJyokyo& rec, QStringList& unshown)
{
    const auto rateOf = [&](const QString& column) {
        const StoredCell cell = rec.Cell(column);
        return cell.IsNull() ? Variant(0) : ShownFigure(cell, RegionCaptionOf(column), unshown);
    };
    try {
        PanGuide->setText(JyokyoGuide(rec) + QStringLiteral("   価格時点：") + MduTBL::FormatWareki(m_kakakuJiten));
        for (const auto& [index, column] : JitenColumns::kTexts)
            m_txt[index]->setText(rec.Cell(QString::fromLatin1(column)).Text());
        for (const auto& [index, column] : JitenColumns::kNumbers)
            m_num[index]->setValue(rateOf(QString::fromLatin1(column)));
        // Gives -1 where there is no readable number. The print switches test for a value other
        // than 0, so they are ticked in that case too, and a stored 0 alone unticks them.
        const auto number = [&rec](const QString& column) { return rec.Cell(column).Whole().value.value_or(-1); };
        // a setting that cannot be read shows no choice, named; the model computes with its
        // default, as the red note beside it says
        const auto setting = [&](const QString& column) {
            const StoredCell cell = rec.Cell(column);
            const StoredValue::Reading<qint32> read = cell.Code();
            if (read.read())
                return read.value;
            unshown << cell.Unshown(RegionCaptionOf(column), read.blank);
            return std::optional<qint32>();
        };
        const std::pair<std::array<QRadioButton*, 2>*, QString> options[] = {
            {&m_optJitenKbn, QStringLiteral("F_JITEN_KBN")},
            {&m_optFirstRow, QStringLiteral("F_FIRSTROW_KBN")},
            {&m_optLastRow, QStringLiteral("F_LASTROW_KBN")}};
        for (const auto& [buttons, column] : options) {
            // Cleared first, so that an unreadable setting leaves both buttons off and not the
            // choice of the neighbourhood before.
            uncheck((*buttons)[0]->group());
            // Code 0 checks the first button and code 1 the second, the order in which buildCards
            // made them.
            if (const std::optional<qint32> kbn = setting(column))
                (*buttons)[*kbn]->setChecked(true);
        }
        showNotes(m_settingNote, ClsJitenShusei::SettingNotes(rec, {QStringLiteral("F_JITEN_KBN"), QStringLiteral("F_FIRSTROW_KBN"),
                                                                    QStringLiteral("F_LASTROW_KBN")}));
        showNotes(m_saiyoNote, ClsJitenShusei::SettingNotes(rec, {QStringLiteral("F_SAIYO")}));
        showNotes(m_ritsuNote[Kouji], ClsJitenShusei::SettingNotes(rec, {QStringLiteral("F_HENDO_CHK_KOUJI")}));
        showNotes(m_ritsuNote[Kijun], ClsJitenShusei::SettingNotes(rec, {QStringLiteral("F_HENDO_CHK_KIJUN")}));
        uncheck(m_saiyoGroup);
        // No choice and an unreadable one both become 0, which leaves the three options off. A
        // stored 3 checks OptSaiyo(2) and shows the rate from the column in the third entry of
        // kSaiyo.
        const qint32 saiyo = setting(QStringLiteral("F_SAIYO")).value_or(0);
        if (saiyo >= 1 && saiyo <= 3) {
            m_optSaiyo[saiyo - 1]->setChecked(true);
            const Variant rate = rateOf(QString::fromLatin1(JitenColumns::kSaiyo[saiyo - 1].second));
            m_num[15]->setValue(rate);
            m_num[18]->setValue(rate);
        }
        for (int i = 0; i < 8; ++i)
            m_chkPrint[i]->setChecked(number(QStringLiteral("F_JITENSHUSEI_PRINT0%1").arg(i + 1)) != 0);
        m_chkPrintHendo->setChecked(number(QStringLiteral("F_JITENSHUSEI_PRINT07-1")) != 0);
        // a hand-entry switch shows what the model reads it as
        for (const int g : {Kouji, Kijun}) {
            const QString column = g == Kouji ? QStringLiteral("F_HENDO_CHK_KOUJI") : QStringLiteral("F_HENDO_CHK_KIJUN");
            // The reading carries a value even where the setting could not be read, namely the
            // default the model uses, so the switch and the calculation agree.
            const bool byHand = *rec.Cell(column).Code().value != 0;
            m_chkRitsu[g]->setChecked(byHand);
            // Empty where the setting was read. Where it was not, the default shown is kept here,
            // which marks the switch as not coming from the stored row. The call to setting also
            // adds the caption to unshown.
            m_ritsuKept[g] = setting(column) ? std::nullopt : std::optional<bool>(byHand);
        }
    } catch (const std::exception& error) {
        const VbError e = MduMain::ErrorOf(error);
        MessageService::show(QStringLiteral("エラー番号：") + QString::number(e.number()) + QLatin1Char(' ')
                                 + e.description(),
                             AppPaths::programName(), MessageIcon::Critical);
    }
}

// Puts the stored prices and rates into the grid rows that LoadRegion has prepared. Where several
// stored rows carry the same dates they land in the same grid row, and the one read last stays.
void FrmJitenShusei::LoadCalcRows(const ClsTTRJyokyo& rec, QStringList& unshown)
{
    const qint32 jitenKbn = ClsJitenShusei::Setting(rec, QStringLiteral("F_JITEN_KBN"));
    // Finds the first grid row with these raw dates. Column 2 is compared for the appraisers' grid
    // alone, because in the price grids it holds the formatted date. Rows count from 1, so 0 means
    // no match and fails the tests below.
    const auto firstRow = [this](int g, const QString& from, const QString& to) {
        for (int r = 1; r <= m_grid[g]->maxRows(); ++r) {
            if (m_grid[g]->text(1, r) == from && (g != Kanteishi || m_grid[g]->text(2, r) == to))
                return r;
        }
        return 0;
    };
    ClsTTRJitenShuseiCalc row;
    forEachRow(cardDb(), row, OwnedBy(rec), {QStringLiteral("F_KBN"), QStringLiteral("F_FROM")}, [&] {
                   // Leaves this row out and goes on with the next; RowReadable has already noted
                   // the reason.
                   if (!RowReadable(row, unshown))
                       return;
                   const qint32 kbn = row.Cell(QStringLiteral("F_KBN")).Key().value.value_or(-1);
                   const QString from = row.From();
                   const QString to = row.To();
                   // a cell by its row's date and its column's header
                   const auto value = [&](const char* name) {
                       const StoredCell cell = row.Cell(QString::fromLatin1(name));
                       const QString header = qstrcmp(name, "F_HENDO2") == 0 ? kRateCaption
                                              : kbn == Kanteishi           ? kYearlyRateCaption
                                                                           : kPriceCaption[kbn];
                       return cell.IsNull() ? Variant(0)
                                            : ShownFigure(cell, MduTBL::FormatWareki(from) + QLatin1Char(' ') + header, unshown);
                   };
                   if (kbn == Kouji || kbn == Kijun) {
                       if (const int r = firstRow(kbn, from, to)) {
                           m_spd[kbn].CellValue(3, r, value("F_HENDO"));
                           m_spd[kbn].CellValue(4, r, value("F_HENDO2"));
                       }
                   } else if (kbn == Kanteishi && ClsJitenShusei::RowOfInterval(row, jitenKbn)) {
                       if (const int r = firstRow(kbn, from, to))
                           m_spd[kbn].CellValue(5, r, value("F_HENDO"));
                   }
               });
}

// Tells whether a stored rate row can be placed in a grid, and adds a caption and a reason to
// unshown for whatever prevents it. The table is checked first, since without it neither the card
// nor the headers can be named.
bool FrmJitenShusei::RowReadable(const RecordBase& row, QStringList& unshown)
{
    const StoredCell table = row.Cell(QStringLiteral("F_KBN"));
    const StoredValue::Reading<qint32> kbn = table.Key();
    // The value is used only after read() has confirmed it. A number outside the three grids has
    // no reason of its own, so kOutOfSet stands in for it.
    if (!kbn.read() || *kbn.value < Kouji || *kbn.value > Kanteishi) {
        unshown << table.Unshown(kRowTableCaption, kbn.read() ? kOutOfSet : kbn.blank);
        return false;
    }
    const int shownOn = *kbn.value == Kanteishi ? 6 : *kbn.value; // the appraisers' grid is on their card
    const QString card = QString::fromUtf8(kCardTitles[shownOn]).trimmed() + QStringLiteral("の");
    bool readable = true;
    const auto name = [&](const QString& column, const QString& header, const QString& why) {
        // An empty reason means the column could be read.
        if (why.isEmpty())
            return;
        unshown << row.Cell(column).Unshown(card + header, why);
        readable = false;
    };
    const auto dateWhy = [&](const QString& column) { return row.Cell(column).Date().blank; };
    // The three checks run one after the other without stopping at the first failure, so a row
    // with two bad dates is reported with both. F_TO is checked for the price grids as well,
    // although their rows are matched by F_FROM alone.
    name(QStringLiteral("F_FROM"), *kbn.value == Kanteishi ? kFromCaption : kPriceDateCaption, dateWhy(QStringLiteral("F_FROM")));
    name(QStringLiteral("F_TO"), kToCaption, dateWhy(QStringLiteral("F_TO")));
    name(QStringLiteral("F_JITEN_KBN"), kIntervalCaption, row.Cell(QStringLiteral("F_JITEN_KBN")).Code().blank);
    return readable;
}
