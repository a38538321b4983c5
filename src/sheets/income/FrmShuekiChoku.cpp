/*
 * Builds the direct-method income price sheet from a table of named boxes and two grids, one of
 * floors and one of rental cases, and ties them to fields of the calculator's record. An entry
 * goes through StoreBox or StoreCell into the record; the record's ChangeData signal brings fields
 * back through ShowField to the boxes and cells that show them. m_showing and the frame's loading
 * flag keep those writes from being taken for entries. Controls must exist before the cards are
 * laid out, and grids and lists must be set up before LoadSheet fills them.
 */
#include "sheets/income/FrmShuekiChoku.h"

#include "foundation/StoredNumber.h"
#include "income_cost/CalcShuekiChoku.h"
#include "income_cost/RentAverages.h"
#include "income_cost/ShownCells.h"
#include "income_cost/ShuekiChokuControls.h"
#include "platform/Conventions.h"
#include "platform/Twips.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "widgets/CompositionGuard.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"
#include "widgets/TextLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using Controls = ShuekiChokuControls;
using Pieces = std::initializer_list<const char*>;

constexpr std::int32_t kBlue = 0xFF0000;        // Windows RGB
constexpr std::int32_t kLightYellow = 0xC0FFFF; // red 255, green 255, blue 192
// Also the row number of the total line: loops that stop below it touch rows 1 to 7, the floors,
// and loops that include it take in the total as well.
constexpr int kFloorRows = 8;                   // seven floor lines and the total line
// Case n takes rows 2n+1 and 2n+2, so the upper lines are 3, 5 and 7 and the last lower line is 8.
constexpr int kCaseRows = 8;                    // two head rows, three cases of two lines

// A line of a card: its caption and the cells after it, each cell texts and controls by name.
struct Row {
    const char* caption;
    // The lists do not own their elements, which live until the end of the full expression that
    // wrote them; a Row must be read inside the call it is passed to and not be kept.
    std::initializer_list<Pieces> cells;
};

bool isControlName(const QString& piece)
{
    return piece.startsWith(QLatin1String("ImNum(")) || piece.startsWith(QLatin1String("ImTxt("))
           || piece.startsWith(QLatin1String("Cbo(")) || piece.startsWith(QLatin1String("Spd("));
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A grid head with the unit of the column's number cells: "床面積(㎡)"; as it is for a head
// without a text or over cells of another kind.
QString withUnit(const QString& head, const SpreadCellStyle& cell)
{
    const QString unit = isNumericKind(cell.kind) ? NumberUnits::shown(cell.unit) : QString();
    return head.trimmed().isEmpty() || unit.isEmpty() ? head : head + QLatin1Char('(') + unit + QLatin1Char(')');
}

// Whether a text beside a control is a word that names it ("躯体部分"), not a sign or an operator.
bool isWord(const QString& text)
{
    static const QRegularExpression sign(QStringLiteral("[()（）×＝＋←÷％]"));
    static const QRegularExpression letters(QStringLiteral("[\\p{Han}\\p{Hiragana}\\p{Katakana}]"));
    // Both tests are needed: "×12ヶ月" has letters but also an operator, and "F" has no sign but no
    // Japanese letter either, so neither counts as a word, while "運用率" does.
    return text.contains(letters) && !text.contains(sign);
}

} // namespace

// The base takes ownership of the calculator; m_rec is a second, non-owning pointer to it, and the
// cast holds because the object handed to the base is a CalcShuekiChoku. The steps in the body
// depend on their order: the cards place controls by name, so these are built first, and the
// signals are connected once everything ChangeData and onFocus reach has been made.
FrmShuekiChoku::FrmShuekiChoku()
    : IncomeSheet({.formName = QStringLiteral("FrmShuekiChoku"),
                   .title = QStringLiteral("収益価格算出表(直接)"),
                   .listTitle = QStringLiteral(" 近隣地域符号編集"),
                   .multiSelect = true,
                   .bottomPane = true},
                  std::make_unique<CalcShuekiChoku>(), {.member = &ClsRpt_CoRpt::Print14}),
      m_rec(static_cast<CalcShuekiChoku*>(&Calc()))
{
    buildControls();
    BodyLayout->addWidget(buildCards(), 1);
    buildGuidePane();
    SptRight->setSizes({600, 170});
    connect(m_rec, &CalcShuekiChoku::ChangeData, this, [this](const QString& field) { ChangeData(field); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocus(now); });
}

FrmShuekiChoku::~FrmShuekiChoku() = default;

// Controls

void FrmShuekiChoku::buildControls()
{
    const Controls& table = Controls::get();
    for (const Controls::Box& box : table.boxes()) {
        QWidget* control = nullptr;
        if (box.name.startsWith(QLatin1String("ImNum("))) {
            auto* number = new NumberInput(box.unit, PanRightBody);
            const Controls::NumberClass cls = table.boxClass(box);
            number->setDecimals(cls.decimals);
            number->setRange(cls.minimum, cls.maximum);
            number->setUsual(cls.usual);
            number->setDisplayFormat(cls.format);
            number->setFixedWidth(number->fontMetrics().horizontalAdvance(cls.format) + Twips::toPixels(300));
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (box.role != Controls::Role::Edit)
                number->setReadOnly(true); // shows a field, or an average, and stores nothing
            // an emptied box stores 0, and shows it once left
            connect(number, &NumberInput::valueChanged, this, [this, number, name = box.name] {
                StoreBox(name, number->value().isNull() ? Variant(0.0) : number->value());
            });
            // StoreBox leaves the box being typed in alone, so an emptied box stays blank while
            // the user is still typing; putting 0 in on editingFinished brings the display in line
            // with the 0 already stored.
            if (box.role == Controls::Role::Edit) {
                connect(number, &QLineEdit::editingFinished, this, [this, number] {
                    if (number->value().isNull() && !Loading())
                        number->setValue(0.0);
                });
            }
            control = number;
        } else if (box.name.startsWith(QLatin1String("ImTxt("))) {
            const bool lines = box.classOrList == QLatin1String("lines");
            auto* text = new TextInput(PanRightBody, lines ? TextInput::Lines::Multi : TextInput::Lines::Single);
            if (!box.field.isEmpty())
                text->setMaxBytes(m_rec->FieldDBLength(box.field)); // the column's length; a memo has none
            if (lines)
                text->setMinimumHeight(Twips::toPixels(900));
            connect(text, &TextInput::textChanged, this, [this, text, name = box.name] { StoreBox(name, text->text()); });
            control = text;
        } else {
            auto* combo = new QComboBox(PanRightBody);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (!box.field.isEmpty())
                TextLimitValidator::hold(combo->lineEdit(), m_rec->FieldDBLength(box.field));
            CompositionGuard::hold(combo);
            combo->setMinimumWidth(Twips::toPixels(2000));
            combo->setProperty("list", box.classOrList);
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, name = box.name](const QString& text) { StoreBox(name, text); });
            combo->installEventFilter(this);
            combo->lineEdit()->installEventFilter(this);
            control = combo;
        }
        // The object name is also the key in m_controls: onFocus walks up from the focused widget
        // and recognises a control by it.
        control->setObjectName(box.name);
        m_controls.insert(box.name, control);
        // A field can be registered for several controls, and ShowField runs through all of them;
        // a box without a field is never reached that way.
        if (!box.field.isEmpty())
            m_shownBy.insert(box.field, control);
        if (!box.source.isEmpty())
            m_sourceOf.insert(control, box.source);
    }
    // Grid 0 holds the floors and grid 1 the cases; the same index is used for Spd, for its
    // wrapper in m_spd and in the field table. StartObject ties the wrapper to its grid, so it has
    // to come before a cell is set up through m_spd.
    for (int g = 0; g < 2; ++g) {
        Spd[g] = new SpreadGrid(PanRightBody);
        Spd[g]->setObjectName(QStringLiteral("Spd(%1)").arg(g));
        m_controls.insert(Spd[g]->objectName(), Spd[g]);
        m_spd[g].StartObject(Spd[g]);
        connect(Spd[g], &SpreadGrid::changed, this, [this, g](int col, int row) { StoreCell(g, col, row); });
        connect(Spd[g], &SpreadGrid::buttonClicked, this, [this, g](int col, int row) { CellButton(g, col, row); });
        connect(Spd[g], &SpreadGrid::leaveCell, this, [this, g](int, int, int col, int row) {
            ScrollIntoView(Spd[g], col, row);
            ShowGuide(Controls::get().cellField(g, col, row));
        });
    }
}

bool FrmShuekiChoku::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a combo moves on like in the boxes.
    auto* combo = qobject_cast<QComboBox*>(watched);
    // The line edit inside a combo is watched too, and its parent is the combo; for an object
    // without a parent the cast gives null and the event goes on to the frame.
    if (!combo)
        combo = qobject_cast<QComboBox*>(watched->parent());
    if (combo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveFocusNext(combo, 1);
            return true;
        }
    }
    return SheetScreen::eventFilter(watched, event);
}

// Layout

QWidget* FrmShuekiChoku::buildCards()
{
    // The layout is written as nested lists of texts and control names: pieces builds one cell
    // from such a list, section a framed grid of lines, card a titled panel. Captions for the
    // notes are gathered on the way into m_captions, so changing a text here can change what a
    // note calls a box.
    auto* frame = new QWidget(PanRightBody);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);

    // A row of texts and controls; a number box shows its unit after itself. Each control is
    // named in notes by the caption of its place and the word just before it.
    const auto pieces = [this](Pieces list, const QString& place) {
        auto* cell = new QWidget;
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        QString before;
        for (const char* piece : list) {
            const QString text = utf8(piece);
            if (!isControlName(text)) {
                h->addWidget(new QLabel(text, cell));
                // An opening bracket at either end is dropped so the word can still name the next
                // box: "償却年数(" becomes "償却年数".
                before = QString(text).remove(QRegularExpression(QStringLiteral("^[(（]|[(（]$")));
                continue;
            }
            QWidget* control = m_controls.value(text);
            // Adding the control moves it from PanRightBody into this cell, so a name may stand in
            // the layout only once; a second mention would take it away from the first place.
            h->addWidget(control, text.startsWith(QLatin1String("ImTxt(")) ? 1 : 0);
            auto* number = qobject_cast<NumberInput*>(control);
            const QString unit = number ? NumberUnits::shown(number->unit()) : QString();
            QString caption = place;
            // In the line "⑩保証金等の運用益" the box after "運用率" is called "⑩保証金等の運用益：運用率"; the first box
            // of that line has no word before it and starts from the line's caption alone.
            if (isWord(before))
                caption = place.isEmpty() || before == place ? before : place + QStringLiteral("：") + before;
            else if (number && number->unit() == NumberUnit::YenPerSquareMetre)
                caption += QLatin1Char('(') + unit + QLatin1Char(')'); // the place's figure per ㎡
            m_captions.insert(text, caption);
            before.clear();
            if (QLabel* label = number ? number->unitLabel(cell) : nullptr)
                h->addWidget(label);
        }
        h->addStretch(0);
        return cell;
    };
    // A frame of captioned lines, with column heads when given.
    const auto section = [&pieces](const char* title, Pieces heads, std::initializer_list<Row> rows) {
        auto* box = new QGroupBox(utf8(title));
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        int r = 0;
        QStringList headTexts;
        if (heads.size()) {
            int c = 0;
            for (const char* head : heads) {
                headTexts << utf8(head);
                grid->addWidget(new QLabel(utf8(head), box), r, c++);
            }
            ++r;
        }
        for (const Row& row : rows) {
            const QString caption = utf8(row.caption);
            grid->addWidget(new QLabel(caption, box), r, 0);
            int c = 1;
            for (Pieces cell : row.cells) {
                // the place: the column's head and the line's caption, else the line's or the frame's
                const QString head = headTexts.value(c);
                // With an empty first head the column and the line are both needed: "建築面積：上段". In
                // the table headed "項目" the line alone names the cost, as in "①修繕費". front() is
                // reached only when a head was found, so never on an empty list.
                const QString place = !head.isEmpty() && headTexts.front().isEmpty() ? head + QStringLiteral("：") + caption
                                      : !caption.isEmpty() ? caption : utf8(title);
                grid->addWidget(pieces(cell, place), r, c++);
            }
            ++r;
        }
        // columnCount() is the index just past the last used column, so the spare width goes to an
        // empty column and the cells stay together on the left.
        grid->setColumnStretch(grid->columnCount(), 1);
        return box;
    };

    Scr0 = new QScrollArea(frame);
    Scr0->setObjectName(QStringLiteral("Scr(0)"));
    Scr0->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* cards = new QVBoxLayout(content);
    cards->setSpacing(Twips::toPixels(90));
    QList<QWidget*> cardList;
    // i only numbers the object names; the position in cardList is what the jump panels rely on,
    // so cards must be added in the order of those panels.
    const auto card = [&](int i, const char* title, std::initializer_list<QWidget*> parts) {
        auto* panel = new QFrame(content);
        panel->setObjectName(QStringLiteral("PanCard(%1)").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        auto* cv = new QVBoxLayout(panel);
        auto* head = new QLabel(utf8(title), panel);
        head->setObjectName(QStringLiteral("PanCardTitle(%1)").arg(i));
        head->setFrameShape(QFrame::Panel);
        head->setFrameShadow(QFrame::Sunken);
        head->setFont(Conventions::ScreenFont(10, QFont::Bold));
        cv->addWidget(head);
        for (QWidget* part : parts)
            cv->addWidget(part);
        cards->addWidget(panel);
        cardList << panel;
    };

    card(0, " (1)最有効使用の判定：①建物の利用状況、②公法上の規制等",
         {section("①建物の利用状況", {"", "用途", "建築面積", "構造・階層", "延床面積"},
                  {{"上段", {{"(", "ImTxt(0)", ")"}, {"(", "ImNum(1)", ")"},
                            {"(", "Cbo(0)", "地上", "ImNum(2)", "F", "地下", "ImNum(3)", "B", ")"}, {"(", "ImNum(4)", ")"}}},
                   {"下段", {{"ImTxt(3)"}, {"ImNum(5)"}, {"Cbo(1)", "地上", "ImNum(6)", "F", "地下", "ImNum(7)", "B"}, {"ImNum(8)"}}},
                   {"", {{"※上段：現実利用状況　下段：最有効使用状況"}}}}),
          section("②公法上の規制等", {},
                  {{"用途地域等", {{"区域区分", "Cbo(2)", "用途地域", "Cbo(3)"}}},
                   {"", {{"地域地区", "Cbo(4)", "その他の時", "ImTxt(2)"}}},
                   {"", {{"防火区分", "Cbo(5)"}}},
                   {"地積", {{"ImNum(12)", "間口", "ImNum(13)", "×", "奥行", "ImNum(14)"}}},
                   {"基準建ぺい率", {{"ImNum(9)", "指定容積率", "ImNum(10)", "基準容積率", "ImNum(11)"}}},
                   {"前面道路、幅員等",
                    {{"道路種類", "Cbo(6)", "道路幅員", "ImNum(15)", "特定道路まで距離", "ImNum(16)"}}}})});
    card(1, " (1)最有効使用の判定：③最有効使用の判定理由、④有効率の理由",
         {section("③最有効使用の判定理由", {}, {{"", {{"ImTxt(4)"}}}}),
          section("④有効率の理由", {}, {{"", {{"ImNum(17)", "有効面積÷床面積"}}}, {"", {{"ImTxt(5)"}}}})});
    card(2, " (2)総収益算出内訳", {Spd[0]});
    card(3, " (2)総収益算出内訳：⑨年額支払賃料・・・～⑬総収益",
         {section("", {},
                  {{"⑨年額支払賃料", {{"ImNum(18)", "×12ヶ月", "＝", "ImNum(20)"}}},
                   {"⑩保証金等の運用益", {{"ImNum(21)", "×", "運用率", "ImNum(22)", "＝", "運用益", "ImNum(23)"}}},
                   {"⑪権利金等の運用益及び償却額",
                    {{"償却年数(", "ImNum(24)", ")", "運用利回り(", "ImNum(25)", ")"},
                     {"ImNum(26)", "×", "権利率", "ImNum(27)", "＝", "運用益", "ImNum(28)"}}},
                   {"⑫その他の収入(屋外駐車場使用料等)", {{"ImTxt(6)", "ImNum(19)"}}},
                   {"⑬総収益", {{"(", "ImNum(30)", ")", "ImNum(29)"}}}})});
    card(4, " (3)１㎡当たりの月額支払賃料の算出根拠",
         {Spd[1],
          section("平均", {},
                  {{"月額実質賃料平均", {{"ImNum(92)"}}}, {"月額支払賃料平均", {{"ImNum(93)"}}}}),
          section("⑩基準階の賃料", {},
                  {{"対象基準階の月額実質賃料", {{"ImNum(31)"}}},
                   {"対象基準階の月額支払賃料", {{"ImNum(32)"}}},
                   {"基準階", {{"地上", "ImNum(33)", "F", "地下", "ImNum(34)", "B"}}}})});
    card(5, " (5)基本利率等",
         {section("", {},
                  {{"①ｒ:基本利率", {{"ImNum(35)"}}},
                   {"②ａ:躯体割合", {{"ImNum(36)"}}},
                   {"③ｂ:設備割合", {{"ImNum(37)"}}},
                   {"④ｍ:未収入期間", {{"ImNum(38)"}}},
                   {"⑤ｇ:賃料の変動率", {{"ImNum(39)"}}},
                   {"⑥na:躯体の経済的耐用年数", {{"ImNum(40)"}}},
                   {"⑦nb:設備の経済的耐用年数", {{"ImNum(41)"}}},
                   {"⑧α:未収入期間を考慮した修正率", {{"ImNum(42)"}}}})});
    card(6, " (6)建物に帰属する純収益",
         {section("", {},
                  {{"①建物等の初期投資額",
                    {{"ImNum(43)", "←", "ImNum(44)", "×", "延床面積", "ImNum(45)", "×", "(100％＋",
                      "設備監理料率", "ImNum(46)", ")"}}},
                   {"②元利逓増償還率",
                    {{"ImNum(47)", "←", "躯体部分", "ImNum(48)", "×", "ImNum(49)", "＋", "設備部分",
                      "ImNum(50)", "×", "ImNum(51)"}}},
                   {"③建物等に帰属する純収益 (①×②)", {{"ImNum(52)", "(", "ImNum(53)", ")"}}}})});
    // The index is the card's place on the screen, not the number in its title: (4) comes after
    // (5) and (6).
    card(7, " (4)総費用算出内訳",
         {section("", {"項目", "実額相当額", "算出根拠"},
                  {{"①修繕費", {{"ImNum(54)"}, {"総収益", "ImNum(55)", "×", "修繕費率", "ImNum(56)"}}},
                   {"②維持管理費", {{"ImNum(57)"}, {"年額支払賃料", "ImNum(58)", "×", "維持管理費率", "ImNum(59)"}}},
                   {"③公租公課　土地", {{"ImNum(60)"}, {"税種別", "ImTxt(7)"}}},
                   {"③公租公課　建物",
                    {{"ImNum(61)"}, {"建物等初期投資額", "ImNum(62)", "×", "評価割合", "ImNum(63)", "×", "税率", "ImNum(64)", "÷1000"}}},
                   {"④損害保険料", {{"ImNum(65)"}, {"建物等初期投資額", "ImNum(66)", "×", "損害保険料率", "ImNum(67)"}}},
                   {"⑤貸倒れ準備金", {{"ImNum(68)"}, {"算出根拠", "ImTxt(8)"}}},
                   {"⑥空室等による損失相当金", {{"ImNum(69)"}, {"総収益", "ImNum(70)", "×", "１÷", "空室月数", "ImNum(71)"}}},
                   {"⑦建物等の取壊費用の積立金", {{"ImNum(72)"}, {"建物等初期投資額", "ImNum(73)", "×", "積立率", "ImNum(74)"}}},
                   {"⑧その他費用", {{"ImNum(75)"}, {"算出根拠", "ImTxt(9)"}}},
                   {"⑨総費用", {{"ImNum(76)", "(", "ImNum(77)", ")"}, {"(経費率", "ImNum(78)", ")", "総費用÷総収益"}}}})});
    card(8, " (7)土地に帰属する純収益",
         {section("", {},
                  {{"①総収益", {{"ImNum(79)"}}},
                   {"②総費用", {{"ImNum(80)"}}},
                   {"③純収益 (①－②)", {{"ImNum(81)"}}},
                   {"④建物等に帰属する純収益", {{"ImNum(82)"}}},
                   {"⑤土地に帰属する純収益 (③－④)", {{"ImNum(83)"}}},
                   {"⑥未収入期間を考慮した土地に帰属する純収益", {{"ImNum(84)", "(", "ImNum(85)", ")"}}},
                   {"(⑤×α)", {{"ImNum(86)"}}}})});
    QWidget* memo = section("備考", {}, {{"", {{"ImTxt(10)"}}}});
    // The cast relies on section giving its box a QGridLayout. Column 0 holds the empty caption
    // and column 1 the text, so the phrase buttons go into column 2 of the same line.
    static_cast<QGridLayout*>(memo->layout())
        ->addWidget(PhraseButtons(0, 15, static_cast<TextInput*>(m_controls.value(QStringLiteral("ImTxt(10)")))), 0, 2);
    card(9, " (8)土地の収益価格",
         {section("", {},
                  {{"還元利回り(ｒ－ｇ）", {{"ImNum(87)"}}},
                   {"土地の収益価格", {{"ImNum(88)", "(", "ImNum(89)", ")"}}}}),
          memo});
    cards->addStretch(1);
    Scr0->setWidget(content);

    // The jump panels, two rows of five, and the price beside the second row.
    v->addWidget(JumpPanels(Scr0,
                            {{"(1)最有効使用①,②", "『(1)最有効使用の判定：①建物の利用状況、②公法上の規制等』へジャンプします"},
                             {"(1)最有効使用③,④", "『(1)最有効使用の判定：③最有効使用の判定理由、④有効率の理由』へジャンプします"},
                             {"(2)総収益算出内訳", "『(2)総収益算出内訳』へジャンプします"},
                             {"(2)総収益内訳:⑨～⑬", "『(2)総収益算出内訳：⑨年額支払賃料・・・～⑬総収益』へジャンプします"},
                             {"(3)㎡月額賃料根拠", "『(3)１㎡当たりの月額支払賃料の算出根拠』へジャンプします"}},
                            cardList.mid(0, 5)));
    // Panel i jumps to entry i of the list it is given, so the first panel of this row goes to
    // card 5. Captions and cards have to be moved together.
    auto* second = new QHBoxLayout;
    second->addWidget(JumpPanels(Scr0,
                                 {{"(5)基本利率等", "『(5)基本利率等』へジャンプします"},
                                  {"(6)建物純収益", "『(6)建物に帰属する純収益』へジャンプします"},
                                  {"(4)総費用算出内訳", "『(4)総費用算出内訳』へジャンプします"},
                                  {"(7)土地に帰属純収益", "『(7)土地に帰属する純収益』へジャンプします"},
                                  {"(8)土地の収益価格", "『(8)土地の収益価格』へジャンプします"}},
                                 cardList.mid(5, 5)),
                      1);
    // The price stands outside the scroll area, so it stays in sight whichever card is shown.
    second->addWidget(section("価格", {}, {{"", {{"ImNum(90)", "(", "ImNum(91)", ")"}}}}));
    v->addLayout(second);
    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("LineNone"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: blue;"));
    v->addWidget(line);
    v->addWidget(Scr0, 1);
    return frame;
}

// Needs PanRightBottom, which the frame makes only because the constructor's Setup asks for the
// bottom pane; without that flag the layout would have no widget to sit on.
void FrmShuekiChoku::buildGuidePane()
{
    auto* v = new QVBoxLayout(PanRightBottom);
    v->setContentsMargins(0, 0, 0, 0);
    Scr1 = new QScrollArea(PanRightBottom);
    Scr1->setObjectName(QStringLiteral("Scr(1)"));
    Scr1->setWidgetResizable(true);
    auto* pic = new QWidget;
    pic->setObjectName(QStringLiteral("PicGuide"));
    pic->setAutoFillBackground(true);
    QPalette palette = pic->palette();
    palette.setColor(QPalette::Window, Qt::white);
    pic->setPalette(palette);
    auto* pv = new QVBoxLayout(pic);
    const int inset = Twips::toPixels(100);
    pv->setContentsMargins(inset, Twips::toPixels(200), inset, inset);
    m_guideWords = new QLabel(pic);
    m_guideLine = new QFrame(pic);
    m_guideLine->setFixedHeight(1);
    m_guideLine->setStyleSheet(QStringLiteral("background: red;"));
    m_guideNumbers = new QLabel(pic);
    for (QLabel* label : {m_guideWords, m_guideNumbers}) {
        label->setFont(Conventions::ScreenFont(11));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Plain text keeps signs such as "<" in a formula from being read as markup.
        label->setTextFormat(Qt::PlainText);
    }
    pv->addWidget(m_guideWords);
    pv->addWidget(m_guideLine);
    pv->addWidget(m_guideNumbers);
    pv->addStretch(1);
    m_guideLine->hide();
    Scr1->setWidget(pic);
    v->addWidget(Scr1);
}

// A head takes its unit from a cell already given its type, so cells are set up before heads. The
// kinds and ranges set here also decide later how ClearGridRow empties a cell and what showCells
// accepts as fitting.
void FrmShuekiChoku::InitGrids()
{
    // the heads without their units, which the cells' units add
    static const char* const kFloorHeads[] = {" ", "基準階", "区分", "下階", "上階", "床面積", "有効率",
                                              "有効面積", "㎡当たり月額支払賃料", "月額支払賃料",
                                              "保証金等", "権利金等", "保証金等", "権利金等"};
    static const int kFloorWidths[] = {5, 3, 7, 4, 4, 9, 9, 9, 11, 11, 6, 6, 11, 11};
    // A number cell of its column's declared class and unit, in its figure's range.
    const Controls& table = Controls::get();
    const auto number = [&](int grid, int col, int row) {
        const Controls::CellClass cell = table.cellClass(grid, col);
        const Controls::NumberClass& cls = cell.number;
        m_spd[grid].SetupCellTypeFloat(col, row, 1, QString::number(cls.maximum, 'f', cls.decimals),
                                       QString::number(cls.minimum, 'f', cls.decimals), qint16(cls.decimals), false,
                                       true, cell.unit, cls.usual);
    };
    ClaSpread& floor = m_spd[0];
    Spd[0]->setMaxCols(14);
    Spd[0]->setMaxRows(kFloorRows);
    for (int col = 1; col <= 14; ++col)
        floor.ColWidth(col, kFloorWidths[col - 1]);
    floor.RowHeight(0, 50);
    // Rows 1 to 7 only: the total line has no button, tick or choice, and gets plain edit cells
    // for these columns below.
    for (int row = 1; row < kFloorRows; ++row) {
        floor.SetupCellTypeButton(1, row, true, QStringLiteral("ｸﾘｱ"));
        floor.SetupCellTypeCheck(2, row, true);
        floor.SetupCellTypeComboBox(3, row, false);
        floor.CellCboData(3, row, QStringList({QString(), QStringLiteral("地下"), QStringLiteral("塔屋"),
                                               QStringLiteral("一括"), QStringLiteral("駐車")})
                                      .join(QLatin1Char('\t')));
    }
    for (int row = 1; row <= kFloorRows; ++row) {
        for (int col = 4; col <= 14; ++col)
            number(0, col, row);
    }
    for (int col = 1; col <= 14; ++col)
        Spd[0]->setText(col, 0, withUnit(utf8(kFloorHeads[col - 1]), Spd[0]->cellStyle(col, 1)));
    for (int col = 1; col <= 3; ++col)
        floor.SetupCellTypeEdit(col, kFloorRows, 0, 10, 6, 1);
    Spd[0]->setText(2, kFloorRows, QStringLiteral("計"));
    // These columns are not typed in, so they are locked and coloured like the total line; -1 for
    // the row takes the whole column, and -1 for the column the whole row.
    for (int col : {8, 10}) {
        floor.CellLock(col, -1, true);
        floor.CellForeColor(col, -1, kBlue);
        floor.CellBackColor(col, -1, kLightYellow);
    }
    floor.CellLock(-1, kFloorRows, true);
    floor.CellForeColor(-1, kFloorRows, kBlue);
    floor.CellBackColor(-1, kFloorRows, kLightYellow);
    floor.CellBorderType(-1, kFloorRows - 1, 8);
    floor.CellBorderStyle(-1, kFloorRows - 1, 1);
    FitNumberColumns(floor);
    Spd[0]->setEnterAction(5);
    Spd[0]->setMinimumHeight(Twips::toPixels(3400));

    // the heads without their units, which the cells' units add
    static const char* const kCaseUpper[] = {"", "事例番号", "実質賃料", "事情補正", "時点修正",
                                             "標準化補正", "建物格差修正", "地域要因の比較",
                                             "地域要因ｽﾗｯｼｭ", "基準階格差修正", "試算実質賃料"};
    static const char* const kCaseLower[] = {"", "", "支払賃料", "", "", "", "", "", "", "", "試算支払賃料"};
    static const int kCaseWidths[] = {5, 9, 11, 8, 8, 8, 8, 8, 8, 8, 12};
    ClaSpread& cases = m_spd[1];
    Spd[1]->setMaxCols(11);
    Spd[1]->setMaxRows(kCaseRows);
    // The grid's own heads are not used: column 0 is hidden and row 0 kept low and blank, while
    // rows 1 and 2 serve as a double head.
    Spd[1]->setColHidden(0, true);
    cases.RowHeight(0, 5);
    for (int col = 1; col <= 11; ++col) {
        Spd[1]->setText(col, 0, QString(QLatin1Char(' '))); // a blank head row
        cases.ColWidth(col, kCaseWidths[col - 1]);
    }
    for (int row : {1, 2}) {
        cases.RowHeight(row, 35);
        cases.CellForeColor(-1, row, 0xFFFFFF);
        cases.CellBackColor(-1, row, 0x808080);
    }
    const auto hundred = [&cases](int col, int row) {
        cases.SetupCellTypeLabel(col, row, QStringLiteral("100"), false, 1);
        cases.CellBackColor(col, row, kLightYellow);
    };
    // Both lines of a case are set up together. The button, the number and the tick sit on the
    // upper line and stand for the whole case, so the lower line has empty labels there;
    // CellButton relies on this when it takes odd rows only.
    for (int upper = 3; upper < kCaseRows; upper += 2) {
        const int lower = upper + 1;
        cases.SetupCellTypeButton(1, upper, true, QStringLiteral("ｸﾘｱ"));
        cases.SetupCellTypeEdit(2, upper, 0, 10, 6, 1);
        for (int col : {1, 2, 9}) {
            cases.SetupCellTypeLabel(col, lower, QString());
            cases.CellBackColor(col, lower, kLightYellow);
        }
        cases.SetupCellTypeCheck(9, upper, true);
        // a number cell where its line has a field, else a correction's fixed 100
        for (int col : {3, 4, 5, 6, 7, 8, 10, 11}) {
            for (int row : {upper, lower}) {
                // The field table alone decides which line of a correction can be typed in; the
                // label put in the other one is skipped by ClearGridRow, so its 100 survives a
                // clearing.
                if (table.cellField(1, col, row).isEmpty())
                    hundred(col, row);
                else
                    number(1, col, row);
            }
        }
        for (int row : {upper, lower}) {
            cases.CellLock(11, row, true);
            cases.CellForeColor(11, row, kBlue);
            cases.CellBackColor(11, row, kLightYellow);
        }
    }
    // the two head rows name the units of the upper and the lower line of a case (a correction's
    // of the line that holds it)
    for (int col = 1; col <= 11; ++col) {
        // Rows 3 and 4, the first case, stand for all the cases. A correction whose upper cell is
        // the label 100 takes its unit from row 4 instead.
        const SpreadCellStyle& upper = Spd[1]->cellStyle(col, 3);
        const SpreadCellStyle& number = isNumericKind(upper.kind) ? upper : Spd[1]->cellStyle(col, 4);
        cases.SetupCellTypeLabel(col, 1, withUnit(utf8(kCaseUpper[col - 1]), number), true, col == 2 ? 0 : 2);
        cases.SetupCellTypeLabel(col, 2, withUnit(utf8(kCaseLower[col - 1]), Spd[1]->cellStyle(col, 4)), true, 2);
    }
    for (int row : {2, 4, 6, 8}) {
        cases.CellBorderType(-1, row, 8);
        cases.CellBorderStyle(-1, row, 1);
    }
    FitNumberColumns(cases);
    Spd[1]->setFrozenCols(2);
    Spd[1]->setEnterAction(5);
    Spd[1]->setMinimumHeight(Twips::toPixels(4200));
}

void FrmShuekiChoku::FillCombos()
{
    for (const Controls::Box& box : Controls::get().boxes()) {
        auto* combo = qobject_cast<QComboBox*>(m_controls.value(box.name));
        if (!combo)
            continue;
        // Neither guard of StoreBox is set here, so the text changes made by clear and addItems
        // would be stored as entries if the signals were not held back.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(Controls::listItems(box.classOrList));
        // Adding items to an empty combo selects the first one; -1 takes that back so the box
        // starts blank.
        combo->setCurrentIndex(-1);
    }
}

void FrmShuekiChoku::InitSheet()
{
    QList<QWidget*> order;
    for (const QString& name : Controls::get().enterOrder())
        order << m_controls.value(name);
    BuildFocusOrder(order);
    InitGrids();
    FillCombos();
    m_rec->AutoCalcShuekiTotal(true);
}

QScrollArea* FrmShuekiChoku::ScrollAreaOf(QWidget* control) const
{
    // The price boxes beside the second jump row lie outside this area and give null, as does a
    // call before the area exists.
    return Scr0 && Scr0->widget()->isAncestorOf(control) ? Scr0 : nullptr;
}

// Loading and saving

void FrmShuekiChoku::LoadSheet(qint32 jyokyoCode)
{
    // While this is alive StoreBox and StoreCell return at once. ClearGridRow can therefore be
    // used here to empty the cells only, without storing zeros or running the totals for each
    // cell.
    const LoadingScope loading(*this);
    {
        // The clearing and the read store without recomputing, whatever happens on the way.
        m_rec->CalcEnable(false);
        const auto calculate = qScopeGuard([this] { m_rec->CalcEnable(true); });
        for (int g = 0; g < 2; ++g) {
            const int first = g == 0 ? 1 : 3;
            for (int row = first; row <= (g == 0 ? kFloorRows : kCaseRows); ++row)
                ClearGridRow(g, row);
        }
        // The label of the total line is an ordinary edit cell, which the loop above has just
        // emptied.
        Spd[0]->setText(2, kFloorRows, QStringLiteral("計"));
        // The read is given only the database, so the code has to be in the record beforehand.
        m_rec->COLDATA(QStringLiteral("F_JYOKYO_CODE"), Variant(jyokyoCode));
        if (!m_rec->ReadNeighbourhood(cardDb()))
            m_rec->Clear(); // a new sheet
    }
    // Field numbers run from 1. Computing is on again here, but the loading flag is still set, so
    // the boxes being filled do not store back.
    for (qint32 i = 1; i <= m_rec->ItemCount(); ++i)
        ChangeData(m_rec->ColName(i));
}

// Display

void FrmShuekiChoku::ChangeData(const QString& szFieldName)
{
    // The null means that no box is being typed in, so no control is passed over. ShowField does
    // not call ChangeData, so the loop below is a single round.
    ShowField(szFieldName, nullptr);
    // what was blank for resting on a figure shown blank may show now
    for (const QString& resting : RestingOnUnshown())
        if (resting != szFieldName)
            ShowField(resting, nullptr);
}

// Puts the record's value of one field into its boxes and cells and keeps the notes of what is
// shown blank up to date. typedIn is the box the user is in; it is passed over, because setting it
// would disturb a half-typed entry.
void FrmShuekiChoku::ShowField(const QString& szFieldName, const QWidget* typedIn)
{
    const bool wasShowing = m_showing;
    // Setting a control can emit the same signals as typing; under this flag StoreBox and
    // StoreCell ignore them, so a blank shown for a figure too large is not stored as 0. The old
    // value is put back at the end because ShowRentAverages uses the flag as well, from inside
    // this call.
    m_showing = true;
    try {
        const Variant value = shownValue(szFieldName);
        // a figure resting on one shown blank is blank as well, named in the note
        const bool rests = value.isNumber() && ShownCells::restsOnUnshown(QStringLiteral("ShuekiChoku"), m_rec->Record(), szFieldName);
        bool tooLarge = false;
        for (QWidget* control : m_shownBy.values(szFieldName)) {
            if (control == typedIn)
                continue;
            if (auto* number = qobject_cast<NumberInput*>(control)) {
                const QString source = m_sourceOf.value(control);
                auto* from = source.isEmpty() ? nullptr : qobject_cast<NumberInput*>(m_controls.value(source));
                // a value the box cannot hold shows blank, named in the note, never cut to the box's range
                // (0 shows: the value of a box never typed)
                const bool fits = !value.isNumber() || value.toDouble() == 0
                                  || (value.toDouble() >= number->minimum() && value.toDouble() <= number->maximum());
                tooLarge = tooLarge || !fits;
                number->setValue(!fits || rests ? Variant::null() : from ? from->value() : value);
            } else if (auto* text = qobject_cast<TextInput*>(control)) {
                text->setText(value.toString());
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // A text missing from the list gives index -1, which empties the box; setEditText
                // then puts the stored text in all the same.
                combo->setCurrentIndex(combo->findText(value.toString()));
                combo->setEditText(value.toString());
            }
        }
        // showCells stands first so that it runs even when a box has already failed to hold the
        // value.
        tooLarge = !showCells(szFieldName, value, rests) || tooLarge;
        SetTooLarge(szFieldName, tooLarge);
        SetRestsOnUnshown(szFieldName, rests && !tooLarge);
    } catch (const std::exception&) {
        // a field that cannot be shown stays as it was
    }
    // Reached after a caught error as well, so the flag does not stay set and shut out later
    // entries.
    m_showing = wasShowing;
}

Variant FrmShuekiChoku::shownValue(const QString& field)
{
    const StoredCell cell = m_rec->Cell(field);
    StoredValue::Reading<double> read;
    switch (cell.Column().kind) {
    case ColumnKind::Text: return cell.Text();
    // A case number is read as a whole number and turned into the same kind of reading as a
    // figure, so the steps after the switch serve both.
    case ColumnKind::CaseNumber: {
        const StoredValue::Reading<qint32> number = cell.CaseNumber();
        read = {number.value, number.blank};
        break;
    }
    default: read = cell.Figure(); break;
    }
    // Called on success too, then with an empty text, so a reason given earlier is replaced.
    SetUnshown(field, read.read() ? QString() : cell.Unshown(Caption(field), read.blank));
    return read.value && !cell.IsNull() ? Variant(*read.value) : Variant::null();
}

// Returns whether the number fits its cell, and True when neither grid shows the field. A blank
// asked for by the caller is no misfit, which lets ShowField tell the two reasons apart.
bool FrmShuekiChoku::showCells(const QString& field, const Variant& stored, bool blank)
{
    const Controls& table = Controls::get();
    // no figure: a blank cell; a number the cell cannot hold: blank too, never a row of "#"
    const auto cellValue = [&stored, blank](const SpreadCellStyle& cell, bool& fits) {
        fits = !stored.isNumber() || !isNumericKind(cell.kind) || stored.toDouble() == 0
               || (stored.toDouble() >= cell.minimum && stored.toDouble() <= cell.maximum);
        return stored.isNull() || !fits || blank ? Variant(QString()) : stored;
    };
    bool fits = true;
    if (const auto [col, row] = table.cellOf(0, field); col > 0) {
        if (col == 2) {
            const int r = stored.isNull() ? 0 : stored.toLong();
            // The field holds the row of the standard floor: 3 ticks row 3, while 0 or null ticks
            // none. Ticks are only set here; the other rows are unticked by StoreCell or by the
            // clearing before a load.
            if (r >= 1 && r < kFloorRows)
                Spd[0]->setChecked(SpreadBlock(2, r), true);
        } else if (row < kFloorRows || col == 6 || col == 7 || col == 8 || col == 10 || col == 13 || col == 14) {
            // In the total line only the columns tested above are written, for instance 6, the
            // floor area; column 9, the rent per ㎡, is left untouched.
            m_spd[0].CellValue(col, row, cellValue(Spd[0]->cellStyle(col, row), fits));
        }
        return fits;
    }
    if (const auto [col, row] = table.cellOf(1, field); col > 0) {
        if (col == 9) {
            const int mark = stored.isNull() ? -1 : stored.toLong();
            if (mark == 0 || mark == 1)
                Spd[1]->setChecked(SpreadBlock(9, row), mark == 1);
        } else {
            m_spd[1].CellValue(col, row, cellValue(Spd[1]->cellStyle(col, row), fits));
        }
        if (col == 11)
            ShowRentAverages();
    }
    return fits;
}

void FrmShuekiChoku::ShowRentAverages()
{
    // a trial rent shown blank has no figure, nor has an average resting on it
    const auto rent = [this](int row) {
        // Works from the cells, not the record, so a rent the cell could not show is missing here
        // too; it goes in as the not-computed mark instead of as a 0 that looks like a rent.
        return StoredNumber::Figure(m_spd[1].CellValue(11, row)).value_or(StoredNumber::NotComputed());
    };
    const auto figure = [](double value) { return StoredNumber::Holds(value) ? Variant(value) : Variant::null(); };
    QList<RentCase> cases;
    for (int upper = 3; upper < kCaseRows; upper += 2)
        cases.append({Spd[1]->text(2, upper), rent(upper), rent(upper + 1)});
    const RentAverages averages = RentAverages::of(cases);
    const bool wasShowing = m_showing;
    m_showing = true;
    static_cast<NumberInput*>(m_controls.value(QStringLiteral("ImNum(92)")))->setValue(figure(averages.jisshitsu));
    static_cast<NumberInput*>(m_controls.value(QStringLiteral("ImNum(93)")))->setValue(figure(averages.shiharai));
    m_showing = wasShowing;
    QStringList blank;
    if (!StoredNumber::Holds(averages.jisshitsu))
        blank << QStringLiteral("月額実質賃料平均");
    if (!StoredNumber::Holds(averages.shiharai))
        blank << QStringLiteral("月額支払賃料平均");
    if (blank != m_blankAverages) {
        m_blankAverages = blank;
        ShowNote();
    }
}

// Editing

void FrmShuekiChoku::StoreBox(const QString& name, const Variant& value)
{
    // Values put in by a load or by ShowField are turned away here; without this they would count
    // as edits.
    if (Loading() || m_showing)
        return;
    const QString field = Controls::get().boxField(name);
    if (field.isEmpty())
        return;
    // The store comes before ShowField, which reads the value back from the record for the other
    // boxes.
    m_rec->COLDATA(field, value);
    Edited();
    ShowField(field, m_controls.value(name)); // the other boxes that show it, as for a computed value
}

void FrmShuekiChoku::StoreCell(int grid, int col, int row)
{
    if (Loading() || m_showing)
        return;
    const QString field = Controls::get().cellField(grid, col, row);
    if (field.isEmpty())
        return;
    Edited();
    if (grid == 0 && col == 2) {
        if (Spd[0]->isChecked(2, row)) {
            // The new row is stored before the others are unticked. Going from row 2 to row 5, the
            // field already holds 5 when row 2 loses its tick, so if that brings StoreCell back
            // for row 2, the test below finds 5 and does not reset the field to 0.
            m_rec->COLDATA(field, Variant(qint32(row)));
            for (int other = 1; other < kFloorRows; ++other) {
                if (other != row)
                    Spd[0]->setChecked(SpreadBlock(2, other), false); // one floor is the standard one
            }
        }
        else if (m_rec->Cell(field).Whole().value.value_or(-1) == row)
            m_rec->COLDATA(field, Variant(qint32(0)));
    } else if (grid == 1 && col == 9) {
        m_rec->COLDATA(field, Variant(qint16(Spd[1]->isChecked(9, row) ? 1 : 0)));
    } else {
        m_rec->COLDATA(field, CellInput(m_spd[grid], col, row));
        // Keeps the write-back into the cell from starting StoreCell again. It can be set to false
        // outright afterwards, since the check at the top lets no call through while it is set.
        m_showing = true;
        showCells(field, shownValue(field)); // an emptied number cell holds 0, as the record does
        m_showing = false;
    }
    if (grid == 0) {
        try {
            // The totals are run after the entry has been stored; an error in them is dropped and
            // the entry stays.
            m_rec->ExecShuekiTotal();
        } catch (const std::exception&) {
        }
    } else if (col == 2) {
        ShowRentAverages(); // a case counts while it has a number
    }
}

void FrmShuekiChoku::CellButton(int grid, int col, int row)
{
    // Ticks report their clicks through the same signal as the buttons; those of the two tick
    // columns go on to StoreCell as entries, and other columns are ignored.
    if (col != 1) {
        if ((grid == 0 && col == 2) || (grid == 1 && col == 9))
            StoreCell(grid, col, row);
        return;
    }
    if ((grid == 0 && row >= kFloorRows) || (grid == 1 && (row < 3 || row % 2 == 0)))
        return;
    if (!AskClearRow(row))
        return;
    ClearGridRow(grid, row);
    if (grid == 1)
        ClearGridRow(grid, row + 1);
}

// Empties the cells by their kind and passes each on to StoreCell, so the record follows the
// display. Clearing the ticked floor thereby sets the standard floor's field to 0. Buttons and
// labels are skipped, as they hold no entry.
void FrmShuekiChoku::ClearGridRow(int grid, int row)
{
    SpreadGrid& spd = *Spd[grid];
    for (int col = 1; col <= spd.maxCols(); ++col) {
        switch (spd.cellStyle(col, row).kind) {
        case SpreadCellKind::Button:
        case SpreadCellKind::Label: continue;
        case SpreadCellKind::Check: spd.setChecked(SpreadBlock(col, row), false); break;
        case SpreadCellKind::Edit:
        case SpreadCellKind::Combo: spd.setText(col, row, QString()); break;
        default: m_spd[grid].CellValue(col, row, Variant(0.0)); break;
        }
        StoreCell(grid, col, row);
    }
}

// Focus: scroll into view and the formula of the field

void FrmShuekiChoku::onFocus(QWidget* now)
{
    if (!now || !isAncestorOf(now))
        return;
    // The focus may be on a part of a control, such as a combo's line edit, so the search goes up
    // the parents to the first one known by name.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!m_controls.contains(name))
            continue;
        if (auto* grid = qobject_cast<SpreadGrid*>(w)) {
            const int g = grid == Spd[0] ? 0 : 1;
            ScrollIntoView(grid, grid->activeCol(), grid->activeRow());
            ShowGuide(Controls::get().cellField(g, grid->activeCol(), grid->activeRow()));
        } else {
            ScrollIntoView(w);
            // A combo leaves the guide of the control before it standing.
            if (!qobject_cast<QComboBox*>(w))
                ShowGuide(Controls::get().boxField(name));
        }
        return;
    }
}

void FrmShuekiChoku::ShowGuide(const QString& szFieldName)
{
    const auto lines = [](QString text) { return text.replace(Conventions::CrLf, QStringLiteral("\n")); };
    QString words;
    QString numbers;
    try {
        if (!szFieldName.isEmpty()) {
            words = m_rec->GuideJP(szFieldName);
            // Figures are asked for only when there is a formula in words. An empty field name
            // clears the pane; after an error here the words already read are still shown.
            numbers = words.isEmpty() ? QString() : m_rec->GuideNum(szFieldName);
        }
    } catch (const std::exception&) {
    }
    if (Scr1) {
        Scr1->horizontalScrollBar()->setValue(0);
        Scr1->verticalScrollBar()->setValue(0);
    }
    m_guideWords->setText(lines(words));
    m_guideNumbers->setText(lines(numbers));
    m_guideLine->setVisible(!numbers.isEmpty());
}

QString FrmShuekiChoku::Caption(const QString& field) const
{
    const Controls& table = Controls::get();
    // Column 2 is left out, as its one field serves all the floors. Column 6 in row 3 reads
    // "床面積(㎡)：3行目", and in the total line "床面積(㎡)：計".
    if (const auto [col, row] = table.cellOf(0, field); col > 2)
        return Spd[0]->text(col, 0) + QStringLiteral("：")
               + (row == kFloorRows ? Spd[0]->text(2, kFloorRows) : QStringLiteral("%1行目").arg(row));
    // a case's number by its cell, whichever part of it; a correction's line by the upper head,
    // which names it for both lines
    static const QRegularExpression numberPart(QStringLiteral("^(F_JIREI\\d+_NO)[23]$"));
    const QRegularExpressionMatch part = numberPart.match(field);
    // The grid is asked for a case number by its first part, so F_JIREI1_NO3 is looked up as
    // F_JIREI1_NO1.
    if (const auto [col, row] = table.cellOf(1, part.hasMatch() ? part.captured(1) + QLatin1Char('1') : field); col > 0) {
        const QString lower = Spd[1]->text(col, 2);
        const QString head = row % 2 || lower.trimmed().isEmpty() ? Spd[1]->text(col, 1) : lower;
        // Both lines give the same case: for rows 5 and 6, (5 - 1) / 2 and (6 - 1) / 2 are both 2
        // in whole numbers.
        return head + QStringLiteral("：事例%1").arg((row - 1) / 2);
    }
    // the box that edits it, else one that shows it
    for (const Controls::Role role : {Controls::Role::Edit, Controls::Role::Show}) {
        // The whole table is searched once per role, so a box that edits the field wins even when
        // one that shows it stands earlier. A box that buildCards has not placed has no caption
        // and is passed over.
        for (const Controls::Box& box : table.boxes()) {
            if (box.field == field && box.role == role && m_captions.contains(box.name))
                return m_captions.value(box.name);
        }
    }
    return IncomeSheet::Caption(field);
}

QString FrmShuekiChoku::GuideWords() const
{
    // Gives the text as displayed, with LF line ends, and is empty while no guide is shown.
    return m_guideWords->text();
}

QString FrmShuekiChoku::GuideNumbers() const
{
    return m_guideNumbers->text();
}
