// The panes of the registration screen: the filters and the item list on the left, the item
// panel with its grid on the right.
#include "hijun/forms/FrmHijun.h"

#include "platform/Twips.h"
#include "screens/GuidePane.h"
#include "screens/RedNote.h"
#include "widgets/TextInput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Hands the label back without text. The guides for searching and opening get theirs right after
// the call; PanImportGuide and PanNewGuide leave buildLeftPane empty.
QLabel* guideLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QComboBox* listCombo(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The width follows the twelve characters set below and not the longest entry, so long table
    // or region names cannot push the pane wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

} // namespace

// Widgets appear from top to bottom in the order they are added to the layout, so moving a block
// moves it on the screen. The returned widget has no parent yet, and the caller has to place it
// somewhere that takes ownership.
QWidget* FrmHijun::buildLeftPane()
{
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("PanLeft"));
    auto* leftLayout = new QVBoxLayout(left);
    // No margin on the outer layout, so the inset of PanLvw is the only gap around the contents.
    leftLayout->setContentsMargins(0, 0, 0, 0);
    PanLvw = new QWidget(left);
    PanLvw->setObjectName(QStringLiteral("PanLvw"));
    leftLayout->addWidget(PanLvw);

    // The list and everything in the pane sit 45 twips in from its edges.
    const int inset = Twips::toPixels(45);
    auto* v = new QVBoxLayout(PanLvw);
    // 45 twips are 1/32 of an inch, or 3 pixels at 96 dpi. The bottom gets none, so the list
    // reaches the lower edge.
    v->setContentsMargins(inset, inset, inset, 0);

    // The button comes in as a reference to the member pointer, which is assigned here; until its
    // row is built the member must not be used. The guide is passed by value and so has to exist
    // before the call. It takes the rest of the row's width.
    const auto buttonRow = [this, v](QPushButton*& button, const QString& name, const QString& caption,
                                     QLabel* guide) {
        button = new QPushButton(caption, PanLvw);
        button->setObjectName(name);
        // A common minimum keeps the buttons of the separate rows equally wide as long as no
        // caption needs more.
        button->setMinimumWidth(110);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addWidget(guide, 1);
        v->addLayout(row);
    };
    PanImportGuide = guideLabel(QStringLiteral("PanImportGuide"), PanLvw);
    PanNewGuide = guideLabel(QStringLiteral("PanNewGuide"), PanLvw);
    buttonRow(CsCmdImport, QStringLiteral("CsCmdImport"), QStringLiteral("ﾃﾞｰﾀ取込(&R)"), PanImportGuide);
    buttonRow(CsCmdNew, QStringLiteral("CsCmdNew"), QStringLiteral("新規作成(&N)"), PanNewGuide);

    auto* filter = new QGroupBox(QStringLiteral("絞込み"), PanLvw);
    filter->setObjectName(QStringLiteral("FraFilter"));
    auto* grid = new QGridLayout(filter);
    auto* kbn = new QGroupBox(QStringLiteral("区分選択"), filter);
    kbn->setObjectName(QStringLiteral("FraKbn"));
    auto* kbnRow = new QHBoxLayout(kbn);
    const QString kbnCaptions[2] = {QStringLiteral("個別的要因"), QStringLiteral("地域要因")};
    // The index ties together the member, its caption and its object name: 0 is 個別的要因 as OptKbn0,
    // 1 is 地域要因 as OptKbn1. Sharing the parent kbn makes the two exclude each other.
    for (int i = 0; i < 2; ++i) {
        OptKbn[i] = new QRadioButton(kbnCaptions[i], kbn);
        OptKbn[i]->setObjectName(QStringLiteral("OptKbn%1").arg(i));
        kbnRow->addWidget(OptKbn[i]);
        // clicked reports a user's click and stays quiet on setChecked, so code can preset a
        // choice without running the handler.
        connect(OptKbn[i], &QRadioButton::clicked, this, [this] { OptKbn_Click(); });
    }
    kbnRow->addStretch(1);
    grid->addWidget(kbn, 0, 0, 1, 2);
    CboHijun = listCombo(QStringLiteral("CboHijun"), filter);
    CboChiiki = listCombo(QStringLiteral("CboChiiki"), filter);
    CboYouto = listCombo(QStringLiteral("CboYouto"), filter);
    CboJyoken = listCombo(QStringLiteral("CboJyoken"), filter);
    // These two captions are members and start without text, unlike the fixed labels 比準表名 and 条件名
    // in the same column.
    LblJRKbn = new QLabel(filter);
    LblJRKbn->setObjectName(QStringLiteral("LblJRKbn"));
    LblFugou = new QLabel(filter);
    LblFugou->setObjectName(QStringLiteral("LblFugou"));
    grid->addWidget(new QLabel(QStringLiteral("比準表名"), filter), 1, 0);
    grid->addWidget(CboHijun, 1, 1);
    grid->addWidget(LblJRKbn, 2, 0);
    grid->addWidget(CboChiiki, 2, 1);
    grid->addWidget(LblFugou, 3, 0);
    grid->addWidget(CboYouto, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("条件名"), filter), 4, 0);
    grid->addWidget(CboJyoken, 4, 1);
    grid->setColumnStretch(1, 1);
    // activated fires when the user picks an entry, even the current one again, and not when code
    // fills a list or sets its index. The handlers can therefore change the other combos without
    // setting each other off. CboJyoken gets no handler here.
    connect(CboHijun, &QComboBox::activated, this, [this] { CboHijun_Click(); });
    connect(CboChiiki, &QComboBox::activated, this, [this] { CboChiiki_Click(); });
    connect(CboYouto, &QComboBox::activated, this, [this] { CboYouto_Click(); });

    CsCmdSearch = new QPushButton(QStringLiteral("表示開始(&G)"), filter);
    CsCmdSearch->setObjectName(QStringLiteral("CsCmdSearch"));
    auto* searchGuide = guideLabel(QStringLiteral("PanSearchGuide"), filter);
    searchGuide->setText(QStringLiteral("絞込む項目選択後に押してください。"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(CsCmdSearch);
    searchRow->addWidget(searchGuide, 1);
    grid->addLayout(searchRow, 5, 0, 1, 2);
    v->addWidget(filter);

    auto* line = new QFrame(PanLvw);
    line->setObjectName(QStringLiteral("LineNew"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    PanLvwTitle1 = new QLabel(PanLvw);
    PanLvwTitle1->setObjectName(QStringLiteral("PanLvwTitle1"));
    PanLvwTitle1->setFrameShape(QFrame::Panel);
    PanLvwTitle1->setFrameShadow(QFrame::Raised);
    v->addWidget(PanLvwTitle1);
    auto* openGuide = guideLabel(QStringLiteral("PanOpenGuide"), PanLvw);
    openGuide->setText(QStringLiteral("編集したい要因項目をｸﾘｯｸした後押してください"));
    buttonRow(CsCmdOpen, QStringLiteral("CsCmdOpen"), QStringLiteral("開く(&O)"), openGuide);

    Lvw = new QTreeWidget(PanLvw);
    Lvw->setObjectName(QStringLiteral("Lvw"));
    // The last column keeps its own width instead of being stretched over the free space.
    Lvw->header()->setStretchLastSection(false);
    // The only entry with a stretch factor, so the list takes the height the rows above leave
    // over.
    v->addWidget(Lvw, 1);

    // These connections come last because buttonRow and the filter block have to create the
    // buttons first.
    connect(CsCmdImport, &QPushButton::clicked, this, [this] { CsCmdImport_Click(); });
    connect(CsCmdNew, &QPushButton::clicked, this, [this] { CsCmdNew_Click(); });
    connect(CsCmdSearch, &QPushButton::clicked, this, [this] { CsCmdSearch_Click(); });
    // CsCmdOpen gets no clicked connection of its own here; it is handed over together with the
    // list, so both must exist by this point.
    ConnectList(this, Lvw, CsCmdOpen, {});
    return left;
}

// GuidePane supplies the frame, the guide text, the body and the body's layout. Everything below
// is parented to the body and stacked in that layout, while the frame is what the caller receives.
QWidget* FrmHijun::buildRightPane()
{
    const int inset = Twips::toPixels(45);
    // Inset at the left and right only, with the same 45 twips as the left pane.
    const GuidePane pane = GuidePane::build(QMargins(inset, 0, inset, 0));
    QFrame* right = pane.frame;
    PanRightText = pane.text;
    PanRightBody = pane.body;
    QVBoxLayout* v = pane.bodyLayout;

    PanMainTitle = new QLabel(PanRightBody);
    PanMainTitle->setObjectName(QStringLiteral("PanMainTitle"));
    // font() gives a copy, so the changes take effect only when it is set back on the label.
    QFont big = PanMainTitle->font();
    big.setPointSize(14);
    big.setBold(true);
    PanMainTitle->setFont(big);
    PanMainTitle->setFrameShape(QFrame::Panel);
    PanMainTitle->setFrameShadow(QFrame::Raised);
    v->addWidget(PanMainTitle);
    PanGuide = new QLabel(PanRightBody);
    PanGuide->setObjectName(QStringLiteral("PanGuide"));
    PanGuide->setFrameShape(QFrame::Panel);
    PanGuide->setFrameShadow(QFrame::Sunken);
    v->addWidget(PanGuide);

    auto* head = new QWidget(PanRightBody);
    head->setObjectName(QStringLiteral("PanHead"));
    auto* h = new QGridLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    ImTxt5 = new TextInput(head);
    ImTxt5->setObjectName(QStringLiteral("ImTxt5"));
    // Both fields display values and refuse typing; code can still set their text.
    ImTxt5->setReadOnly(true);
    ImTxt6 = new TextInput(head);
    ImTxt6->setObjectName(QStringLiteral("ImTxt6"));
    ImTxt6->setReadOnly(true);
    h->addWidget(new QLabel(QStringLiteral("条件"), head), 0, 0);
    h->addWidget(ImTxt5, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("項目名"), head), 1, 0);
    h->addWidget(ImTxt6, 1, 1);
    h->setColumnStretch(1, 1);

    FraReCalc = new QGroupBox(head);
    FraReCalc->setObjectName(QStringLiteral("FraReCalc"));
    auto* calc = new QGridLayout(FraReCalc);
    CboKeta = listCombo(QStringLiteral("CboKeta"), FraReCalc);
    CboHasu = listCombo(QStringLiteral("CboHasu"), FraReCalc);
    CsCmdReCalc = new QPushButton(QStringLiteral("再計算(&R)"), FraReCalc);
    CsCmdReCalc->setObjectName(QStringLiteral("CsCmdReCalc"));
    calc->addWidget(new QLabel(QStringLiteral("小数点設定"), FraReCalc), 0, 0);
    calc->addWidget(CboKeta, 0, 1);
    calc->addWidget(new QLabel(QStringLiteral("丸め計算方法"), FraReCalc), 1, 0);
    calc->addWidget(CboHasu, 1, 1);
    calc->addWidget(CsCmdReCalc, 0, 2, 2, 1);
    // Spans both rows of the head, so the recalculation frame stands beside the condition and the
    // item name.
    h->addWidget(FraReCalc, 0, 2, 2, 1);
    v->addWidget(head);
    LblSettingNote = RedNote(QString(), PanRightBody);
    LblSettingNote->setObjectName(QStringLiteral("LblSettingNote"));
    LblSettingNote->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the grid moves up until the note is shown.
    LblSettingNote->hide();
    v->addWidget(LblSettingNote);
    // Picking the decimal places runs a handler at once, whereas CboHasu is not connected here.
    connect(CboKeta, &QComboBox::activated, this, [this] { CboKeta_Click(); });
    connect(CsCmdReCalc, &QPushButton::clicked, this, [this] { CsCmdReCalc_Click(); });

    Spd = new SpreadGrid(PanRightBody);
    Spd->setObjectName(QStringLiteral("Spd"));
    Spd->setMaxCols(2);
    // The grid starts with its two columns and no rows, so it shows no data until rows are added.
    Spd->setMaxRows(0);
    // The grid alone has a stretch factor and grows with the window, while the titles and the head
    // keep their height.
    v->addWidget(Spd, 1);
    return right;
}
