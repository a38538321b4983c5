/*
 * Builds the main menu page and decides whether a clicked panel may open its screen. A panel's
 * index is its row in kPanels, which supplies its texts, its form and the check made before
 * opening. A click runs through sspMenu_Click to openPanel, which queries the databases of the
 * folder set by SetMenuPath and then either warns or asks the host to open the screen. ShowCard
 * and ShowCardStorage switch the page between a card and the card-storage folder, changing the
 * header and the enabled panels.
 */
#include "shell/PanMenu.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTTRTitle.h"
#include "shell/ClickPanel.h"
#include "shell/MduValmoraCard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// What a panel checks before its screen opens.
enum class Check {
    None,          // opens at once
    StandardTable, // the card-storage folder, or a neighbourhood whose regions all have their kind
    Hijun,         // comparison-table items
    JitenDate,     // a complete price date
    Jyokyo,        // a neighbourhood region
    Nothing,       // panel 5: does nothing
    OptionPopup,   // panel 27: the popup of the option forms
};

// One row of the menu table. The texts are UTF-8 and pass through utf8() before use. The form may
// be null only where the check returns before OpenScreen, as Nothing and OptionPopup do; the
// message may be null only where the check gives no warning.
struct PanelDef {
    const char* caption;
    const char* tooltip;
    const char* form;
    qint32 mode; // 0: Disp takes the opener and the folder only
    Check check;
    const char* message; // lines joined by "\n"; for StandardTable the message without a neighbourhood
};

// The position of a row is its panel index, and the frames in buildLayout, kStoragePanels and the
// special cases 5 and 27 refer to it by number. Inserting a row in the middle would shift them
// all; display order is set in buildLayout instead, where panel 25 stands between 11 and 12.
const PanelDef kPanels[PanMenu::PanelCount] = {
    {"表紙登録", "表紙部分の登録を行います。", "FrmTitle", 0, Check::None, nullptr},
    {"ﾏｽﾀ登録", "ﾏｽﾀの編集を行います。市区町村の登録等もこちらで行います。", "FrmMst", 0, Check::None, nullptr},
    {"設定", "価格設定を行います。", "FrmSettei", 0, Check::None, nullptr},
    {"近隣地域登録(対象地)", "同一状況地域・標準地・対象地の登録を行います。", "FrmJyokyo", 0, Check::None, nullptr},
    {"類似地域登録(事例)", "類似地域の登録を行います。", "FrmRuiji", 0, Check::None, nullptr},
    {"", "", nullptr, 0, Check::Nothing, nullptr},
    {"基準表登録", "基準表の編集を行います。", "FrmHijun", 1, Check::StandardTable,
     "基準表登録・比準表登録を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"比準表登録", "比準表の編集を行います。", "FrmHijun", 2, Check::StandardTable,
     "基準表登録・比準表登録を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"比準計算設定", "比準表の計算設定を行います。", "FrmHijunSettei", 0, Check::Hijun,
     "比準設定を行うには『比準表』が必要です。\n『比準表登録』を行ってください。"},
    {"公示地登録", "公示地の情報を登録します。", "FrmHikaku", 1, Check::None, nullptr},
    {"基準地登録", "基準地の情報を登録します。", "FrmHikaku", 2, Check::None, nullptr},
    {"取引事例登録", "取引事例の情報を登録します。", "FrmHikaku", 3, Check::None, nullptr},
    {"公・基準地・事例選択", "標準地と公示地・基準地・取引事例の連結を行います。", "FrmChoise", 0, Check::None, nullptr},
    {"近隣地域個別要因算定", "対象地の個別格差を算出します。", "FrmKakusa", 1, Check::Hijun,
     "格差を算出するには『比準表』が必要です。\n『比準表登録』を行ってください。"},
    {"類似地域等個別要因算定", "事例地・公示地・基準地の標準化補正を行います。", "FrmKakusa", 2, Check::Hijun,
     "格差を算出するには『比準表』が必要です。\n『比準表登録』を行ってください。"},
    {"地域要因算定", "地域格差を算出します。", "FrmKakusa", 3, Check::Hijun,
     "格差を算出するには『比準表』が必要です。\n『比準表登録』を行ってください。"},
    {"時点修正変動率認定表", "時点修正変動率表の作成を行います。", "FrmJitenShusei", 0, Check::JitenDate,
     "『価格時点』が未入力です。\n時点修正を行うには『価格時点』が必要です。\n『表題入力』を行ってください。"},
    {"比準価格算出表", "比準価格算定表の作成を行います。", "FrmHijunKakaku", 0, Check::Jyokyo,
     "比準価格算出を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"収益価格算出表(直接)", "収益価格(直接)算出表の作成を行います。", "FrmShuekiChoku", 0, Check::Jyokyo,
     "収益価格算出(直接)を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"収益価格算出表(間接)", "収益価格(間接)算出表の作成を行います。", "FrmShuekiKan", 0, Check::Jyokyo,
     "収益価格算出(間接)を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"積算価格算出表", "積算価格算定表の作成を行います。", "FrmSekisan", 0, Check::Jyokyo,
     "積算価格算出を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"標準地評価調書", "標準地価格調書の作成を行います。", "FrmHyojunKakaku", 0, Check::Jyokyo,
     "標準地価格調書を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"類似地域概要説明書", "類似地域概要説明書の作成を行います。", "FrmRuijiGaiyo", 0, Check::None, nullptr},
    {"買収地価格調書", "買収地価格調書の作成を行います。", "FrmBaishuKakaku", 0, Check::Jyokyo,
     "買収地価格調書を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"土地価格調整内訳表", "土地価格調整内訳表の作成を行います。", "FrmChosei", 0, Check::Jyokyo,
     "土地価格調整内訳表を行うには『近隣地域』が必要です。\n『近隣地域登録』を行ってください。"},
    {"収益還元地登録", "収益還元地の情報を登録します。", "FrmHikaku", 4, Check::None, nullptr},
    {"印刷", "評価書の印刷を行います。", "FrmHyokaPrint", 0, Check::JitenDate,
     "『価格時点』が未入力です。\n時点修正を行うには『価格時点』が必要です。\n『表題入力』を行ってください。"},
    {"ｵﾌﾟｼｮﾝ書式", "ｵﾌﾟｼｮﾝ書式。", nullptr, 0, Check::OptionPopup, nullptr},
    {"調査日等登録", "個別要因算定の調査日や担当者氏名等の登録を行います。", "FrmKobetsuSettei", 0, Check::Jyokyo,
     "調査日等登録を行うには『近隣地域』『類似地域』が必要です。\n『近隣地域登録』『類似地域登録』を行ってください。"},
};

// The second warning of Check::StandardTable, for a card that has neighbourhoods but not a region
// kind for each; the table row has room only for the first.
const char* const kRegionKindMessage = "基準表登録・比準表登録を行うには\n『近隣地域登録』で全ての符号に\n地域・用途を設定する必要があります。";

// The panels of the card-storage folder.
constexpr int kStoragePanels[] = {1, 6, 7, 9, 10, 11, 25};

// Windows' system colour of button faces.
constexpr std::int32_t kButtonFace = std::int32_t(0x8000000Fu);

constexpr int kPanelWidth = 210;
constexpr int kPanelHeight = 34;

void warn(const QString& lines)
{
    // Works on a copy, as replace changes the string in place. The table's "\n" becomes the line
    // break used in message boxes.
    QString text = lines;
    text.replace(QLatin1Char('\n'), Conventions::CrLf);
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}
}

PanMenu::PanMenu(MenuHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("PanMenu"));
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new ClickPanel(utf8(kPanels[i].caption), true, this);
        panel->setObjectName(QStringLiteral("sspMenu(%1)").arg(i));
        panel->setToolTip(utf8(kPanels[i].tooltip));
        panel->setFixedSize(kPanelWidth, kPanelHeight);
        panel->setHoverColors(HoverCaption, HoverFrame);
        // The index is captured by value, so each panel keeps its own number after the loop has
        // moved on.
        connect(panel, &ClickPanel::clicked, this, [this, i] { sspMenu_Click(i); });
        connect(panel, &ClickPanel::entered, this, [this, i] { enter(i); });
        connect(panel, &ClickPanel::left, this, [this, i] { leave(i); });
        m_panels[i] = panel;
    }
    // The panel still exists and sits in its frame, so loops over all indexes need no exception
    // for it. Painting changes only its enabled state and colour, which leaves it hidden.
    m_panels[5]->hide(); // never shown
    // Has to follow the loop, because the frames take the finished panels from m_panels.
    buildLayout();
}

void PanMenu::buildLayout()
{
    auto* title = new QLabel(QStringLiteral("バルモラ(七次改訂) ﾒｲﾝﾒﾆｭｰ"), this);
    title->setObjectName(QStringLiteral("PanMainTitle"));
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Raised);
    title->setMargin(6);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);

    m_panInfo = new QWidget(this);
    m_panInfo->setObjectName(QStringLiteral("PanInfo"));
    auto* info = new QFormLayout(m_panInfo);
    info->setContentsMargins(8, 4, 8, 4);
    const char* const captions[] = {"価格時点：", "事務所名：", "路線(河川)名：", "工事箇所：", "工事番号："};
    const char* const names[] = {"LblJitenDate", "LblJimushoName", "LblRosenName", "LblKoujiKasho", "LblKoujiBango"};
    // Captions, object names and m_info share one order, and ShowCard fills the labels by the same
    // positions: the price date at 0, the four title columns at 1 to 4.
    for (int i = 0; i < 5; ++i) {
        m_info[i] = new ElidedLabel(m_panInfo); // a long name never widens the menu
        m_info[i]->setObjectName(QString::fromLatin1(names[i]));
        m_info[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        info->addRow(utf8(captions[i]), m_info[i]);
    }

    m_panGuide = new QLabel(QStringLiteral("ここはｶｰﾄﾞ保管ﾌｫﾙﾀﾞです。"
                                           "基本的なﾏｽﾀ、要因項目、比準表、公・基準地、事例等を登録しておきます。"
                                           "初めてご使用される場合は市区町村等をきちんと整備してください。"),
                            this);
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    m_panGuide->setWordWrap(true);
    m_panGuide->setFrameShape(QFrame::Panel);
    m_panGuide->setFrameShadow(QFrame::Sunken);
    m_panGuide->setMargin(8);
    m_panGuide->hide();

    // Never shown: the label's text is where the current folder is kept for MenuPath and
    // SetMenuPath.
    m_lblMenuPath = new QLabel(this);
    m_lblMenuPath->setObjectName(QStringLiteral("LblMenuPath"));
    m_lblMenuPath->hide();

    // Adding a panel to the box's layout also makes the box its parent, so each index may appear
    // in one frame only. The stretch keeps the panels at the top of the box.
    const auto frame = [this](const char* caption, std::initializer_list<int> panels) {
        auto* box = new QGroupBox(utf8(caption), this);
        auto* column = new QVBoxLayout(box);
        column->setSpacing(4);
        for (int i : panels)
            column->addWidget(m_panels[i]);
        column->addStretch();
        return box;
    };
    auto* left = new QVBoxLayout;
    left->addWidget(frame("表紙・設定", {0, 1, 2}));
    left->addWidget(frame("近隣・類似", {3, 4, 5}));
    left->addWidget(frame("基準表・比準表", {6, 7, 8}));
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(frame("事例", {9, 10, 11, 25, 12}));
    middle->addWidget(frame("個別要因・地域要因", {13, 14, 15}));
    middle->addStretch();
    auto* right = new QVBoxLayout;
    // The option forms' panel, shown only for cards that print them, lines up last in the column.
    right->addWidget(frame("その他", {16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 26, 27}));
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(title);
    page->addWidget(m_panInfo);
    page->addWidget(m_panGuide);
    page->addLayout(columns);
    page->addStretch();
    // The menu keeps its designed size, measured when first laid out; the browser's viewport
    // scrolls over it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

QString PanMenu::MenuPath() const
{
    return m_lblMenuPath->text();
}

// Only stores the folder that later clicks will use; the header and the panels change through
// ShowCard or ShowCardStorage.
void PanMenu::SetMenuPath(const QString& folder)
{
    m_lblMenuPath->setText(folder);
}

void PanMenu::ShowCard(const ClsTTRTitle& title)
{
    m_panGuide->hide();
    m_panInfo->show();
    m_info[0]->setFullText(MduValmora::JitenDateText(title));
    const char* const fields[] = {"F_JIMUSHO_NAME", "F_ROSEN_NAME", "F_KOUJI_KASHO", "F_KOUJI_BANGO"};
    // Shifted by one because label 0 holds the price date, so F_JIMUSHO_NAME goes to label 1.
    for (int i = 0; i < 4; ++i)
        m_info[i + 1]->setFullText(title.Cell(QString::fromLatin1(fields[i])).Text());
    for (int i = 0; i < PanelCount; ++i)
        paintPanel(i, true);
    // Set on every call, since the previous card or ShowCardStorage may have left the panel in the
    // other state; enabling it in the loop above does not make it visible.
    m_panels[27]->setVisible(title.Cell(QStringLiteral("F_OPTION_PRINT01")).Code().value != 0);
}

void PanMenu::ShowCardStorage()
{
    m_panInfo->hide();
    m_panGuide->show();
    // Everything is disabled first and the storage panels are enabled afterwards, so a panel
    // usable in this folder has to be listed in kStoragePanels.
    for (int i = 0; i < PanelCount; ++i)
        paintPanel(i, false);
    for (int i : kStoragePanels)
        paintPanel(i, true);
    m_panels[27]->hide(); // the option forms belong to a card's title
}

// Empties the texts only; which header is visible and which panels are enabled stay as they were.
void PanMenu::ClearCardInfo()
{
    for (ElidedLabel* label : m_info)
        label->setFullText(QString());
}

// An index outside the table gives a null pointer, which the caller has to expect.
ClickPanel* PanMenu::sspMenu(int index) const
{
    return index >= 0 && index < PanelCount ? m_panels[index] : nullptr;
}

// Enabled state and frame colour change together here, so that the frame always tells whether the
// panel can be used.
void PanMenu::paintPanel(int index, bool bEnabled)
{
    m_panels[index]->setEnabled(bEnabled);
    m_panels[index]->setFrameColor(bEnabled ? EnabledFrame : kButtonFace);
}

void PanMenu::sspMenu_Click(int index)
{
    if (index < 0 || index >= PanelCount)
        return;
    try {
        // MenuPath returns a copy, so the folder stays the same for the whole click even if the
        // menu is given another one while the screen opens.
        openPanel(index, MenuPath());
    } catch (const std::exception&) {
        // A database the check could not open ends the click without a message.
    }
    // Runs after an opened screen, a warning and a caught error alike, and clears the tooltip that
    // enter put in the status line.
    m_panels[index]->putOut();
    m_host.SetStatusText(QString());
}

// In the switch, return refuses the click or ends it, while break lets it go on to OpenScreen at
// the end.
void PanMenu::openPanel(int index, const QString& folder)
{
    const PanelDef& def = kPanels[index];
    switch (def.check) {
    case Check::Nothing:
        return;
    case Check::OptionPopup:
        m_host.PopupMenu(QStringLiteral("ID_OPTION"));
        return;
    case Check::StandardTable:
        // The card-storage folder skips both checks, so its standard tables can be edited without
        // any neighbourhood.
        if (!MduMain::SameText(folder, MduValmora::GetCardFolder())) {
            // The count has to come first: IsChiikiKbnSet looks for regions whose kind is 0 and
            // finds none in an empty table, so a card without neighbourhoods would pass it.
            if (MduValmora::GetJyokyoCount(folder) == 0) {
                warn(utf8(def.message));
                return;
            }
            if (!MduValmora::IsChiikiKbnSet(folder)) {
                warn(utf8(kRegionKindMessage));
                return;
            }
        }
        break;
    case Check::Hijun:
        // The count is also 0 when the folder has no Hijun.MDB, so a card without the file gets
        // the same warning as one with an empty table.
        if (MduValmora::GetHijunCount(folder) == 0) {
            warn(utf8(def.message));
            return;
        }
        break;
    case Check::JitenDate:
        if (!MduValmora::IsJitenDateSet(folder)) {
            warn(utf8(def.message));
            return;
        }
        break;
    case Check::Jyokyo:
        if (MduValmora::GetJyokyoCount(folder) == 0) {
            warn(utf8(def.message));
            return;
        }
        break;
    case Check::None:
        break;
    }
    // The mode lets several panels share one form: panels 6 and 7 open FrmHijun with 1 and 2. A
    // mode of 0 is passed as no value, as for FrmTitle.
    m_host.OpenScreen(utf8(def.form), folder, def.mode ? std::optional<qint32>(def.mode) : std::nullopt);
}

void PanMenu::enter(int index)
{
    if (m_panels[index]->isEnabled())
        m_host.SetStatusText(m_panels[index]->toolTip());
}

void PanMenu::leave(int index)
{
    // Same condition as in enter, so a disabled panel does not wipe a status text it never set.
    if (m_panels[index]->isEnabled())
        m_host.SetStatusText(QString());
}
