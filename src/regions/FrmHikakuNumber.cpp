/*
 * Edits the key of a comparison case in a modal dialog whose boxes are addressed by one index from
 * 0 to 6. Disp sets the kind and table, opens Hikaku.MDB, resets and fills the boxes, runs the
 * dialog and copies the key into the record once CheckKey has passed. Meanwhile the event filter
 * drives one shared pick list: focus entering a box that has values to offer shows the list under
 * it, and Enter, Escape or a click leaves it again. Focus moves follow m_focusTable, which differs
 * by kind, and m_listOwner and m_listShown keep track of whose list is showing.
 */
#include "regions/FrmHikakuNumber.h"

#include "regions/RegionWidgets.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "records/ClsTEra.h"
#include "records/ColumnTable.h"
#include "records/ClsTKouji.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"
#include "regions/RegionWidgets.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "widgets/ListControlOf.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

struct KindText {
    const char* title;
    const char* number;
};
// In the order of Kind, which starts at 1: the entry of a kind is at m_kind - 1, so a base land
// price (2) takes entry 1.
constexpr KindText kKindTexts[] = {
    {"公示地登録", "公示地番号"},
    {"基準地登録", "基準地番号"},
    {"取引事例登録", "取引事例番号"},
    {"収益還元地登録", "収益事例番号"},
};

// These indexes are shared by ImTxt, ImNum, box, m_focusTable and the object names, and the loops
// over the boxes run from 0 to kDay. The three number parts must stay 0 to 2, as they also index
// kPartColumns and m_partCaptions.
constexpr int kNumber1 = 0;
constexpr int kLandUse = 1;
constexpr int kNumber3 = 2;
constexpr int kEra = 3;
constexpr int kYear = 4;
constexpr int kMonth = 5;
constexpr int kDay = 6;
// The column of each number part's box.
const QString kPartColumns[] = {QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3")};

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

// An empty box counts as 0, so the checks against 0 catch both a missing value and a typed 0.
qint32 numberOf(const NumberInput* box)
{
    const Variant value = box->value();
    return value.isNull() ? 0 : value.toLong();
}

// Pads to the fixed width of a date part: 7 gives "07", 12 stays "12". Longer numbers are not cut,
// which is why the date boxes stop at 99.
QString twoDigits(qint32 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The names come as one tab-separated string; splitting it makes the match a whole name, not a
// part of one.
bool isKnownEra(const QString& name)
{
    return MduTBL::GetCodeTableNameList(1).split(QLatin1Char('\t')).contains(name);
}

NumberInput* numberBox(QWidget* parent, int index, double maximum, int width)
{
    auto* box = new NumberInput(NumberUnit::Count, parent); // numbers and parts of a date
    box->setObjectName(QStringLiteral("ImNum(%1)").arg(index));
    box->setRange(0, maximum);
    box->setFixedWidth(width);
    return box;
}

} // namespace

FrmHikakuNumber::FrmHikakuNumber(QWidget* parent) : KeyDialog(parent)
{
    setObjectName(QStringLiteral("FrmHikakuNumber"));
    setFont(Conventions::ScreenFont(10));

    m_panTitle = new QLabel(this);
    m_panTitle->setObjectName(QStringLiteral("PanTitle"));
    m_panTitle->setFrameShape(QFrame::Panel);
    m_panTitle->setFrameShadow(QFrame::Sunken);
    m_panTitle->setFont(Conventions::ScreenFont(12, QFont::Bold));
    m_panTitle->setContentsMargins(8, 4, 8, 4);

    auto* numbers = new QWidget(this);
    numbers->setObjectName(QStringLiteral("PanNumber"));
    m_lblNumber = new QLabel(numbers);
    m_lblNumber->setObjectName(QStringLiteral("LblNumber"));
    m_number1 = new TextInput(numbers);
    m_number1->setObjectName(QStringLiteral("ImTxt(0)"));
    m_number1->setMaxBytes(ClsTKouji().FieldDBLength(QStringLiteral("F_NUMBER1")));
    m_number1->setFixedWidth(150);
    m_num[kLandUse] = numberBox(numbers, kLandUse, 999, 48);
    m_dash = new QLabel(QStringLiteral("－"), numbers);
    m_num[kNumber3] = numberBox(numbers, kNumber3, 99999999, 90);
    // Each part captioned over its box, as the key's checks and notes name it.
    auto* numberRow = new QGridLayout(numbers);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->setVerticalSpacing(0);
    numberRow->addWidget(m_lblNumber, 1, 0);
    numberRow->setColumnMinimumWidth(1, 6);
    const std::pair<int, QWidget*> parts[] = {{kNumber1, m_number1}, {kLandUse, m_num[kLandUse]}, {kNumber3, m_num[kNumber3]}};
    for (int column = 2; const auto& [index, input] : parts) {
        auto* caption = new QLabel(numbers);
        caption->setObjectName(QStringLiteral("LblPart(%1)").arg(index));
        m_partCaptions[index] = caption;
        numberRow->addWidget(caption, 0, column);
        numberRow->addWidget(input, 1, column);
        // Leaves grid column 4 free for the dash: the parts land in columns 2, 3 and 5.
        column += index == kLandUse ? 2 : 1;
    }
    numberRow->addWidget(m_dash, 1, 4);
    numberRow->setColumnStretch(6, 1);

    m_panJiten = new QWidget(this);
    m_panJiten->setObjectName(QStringLiteral("PanJiten"));
    m_era = new TextInput(m_panJiten);
    m_era->setObjectName(QStringLiteral("ImTxt(3)"));
    m_era->setMaxBytes(ClsTEra().FieldDBLength(QStringLiteral("F_NAME"))); // an era of the era table
    m_era->setFixedWidth(60);
    m_num[kYear] = numberBox(m_panJiten, kYear, 99, 36);
    m_num[kMonth] = numberBox(m_panJiten, kMonth, 99, 36);
    m_num[kDay] = numberBox(m_panJiten, kDay, 99, 36);
    auto* dateRow = new QHBoxLayout(m_panJiten);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->addWidget(new QLabel(QStringLiteral("価格時点"), m_panJiten));
    dateRow->addSpacing(6);
    dateRow->addWidget(m_era);
    dateRow->addWidget(m_num[kYear]);
    dateRow->addWidget(new QLabel(QStringLiteral("年"), m_panJiten));
    dateRow->addWidget(m_num[kMonth]);
    dateRow->addWidget(new QLabel(QStringLiteral("月"), m_panJiten));
    dateRow->addWidget(m_num[kDay]);
    dateRow->addWidget(new QLabel(QStringLiteral("日"), m_panJiten));
    dateRow->addStretch(1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_panTitle);
    page->addSpacing(8);
    page->addWidget(numbers);
    page->addWidget(m_panJiten);
    page->addStretch(1);
    // Enter walks the focus table; no button is pressed by it.
    page->addLayout(ButtonFoot());
    // Room below the boxes for the pick list.
    setFixedSize(460, 310);

    // Outside the layout: it is placed under the box it serves.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstPick"));
    m_list->setFrameShape(QFrame::Box);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->hide();
    m_list->installEventFilter(this);

    // In a text box the filter goes on the inner editor, in a number box on the box itself;
    // boxIndex maps either one back to the index. Enter in a box runs enterTarget first, so a
    // refused value keeps the focus where it is.
    for (int i = 0; i <= kDay; ++i) {
        QWidget* input = box(i);
        if (auto* text = qobject_cast<TextInput*>(input)) {
            text->editor()->installEventFilter(this);
            connect(text, &TextInput::enterPressed, this, [this, i] { focusSafe(enterTarget(i)); });
        } else if (auto* number = qobject_cast<NumberInput*>(input)) {
            number->installEventFilter(this);
            connect(number, &NumberInput::enterPressed, this, [this, i] { focusSafe(enterTarget(i)); });
        }
    }
    // A click takes the entry, as Enter does.
    connect(m_list, &QListWidget::itemClicked, this, &FrmHikakuNumber::ListPick);
    MduWnd::LoadFormPos(this);
}

FrmHikakuNumber::~FrmHikakuNumber() = default;

TextInput* FrmHikakuNumber::ImTxt(int index) const
{
    return index == kNumber1 ? m_number1 : index == kEra ? m_era : nullptr;
}

NumberInput* FrmHikakuNumber::ImNum(int index) const
{
    // Slots 0 and 3 of m_num are never filled, since those boxes are text boxes, so these indexes
    // give null as well as those out of range.
    return index >= 0 && index <= kDay ? m_num[index] : nullptr;
}

QWidget* FrmHikakuNumber::box(int index) const
{
    if (QWidget* text = ImTxt(index))
        return text;
    return ImNum(index);
}

int FrmHikakuNumber::boxIndex(const QObject* watched) const
{
    // Accepts the box itself or, for a text box, its editor, because the events of a text box
    // arrive from the editor. Any other object gives -1.
    for (int i = 0; i <= kDay; ++i) {
        const auto* text = qobject_cast<const TextInput*>(box(i));
        if (watched && (watched == box(i) || (text && watched == text->editor())))
            return i;
    }
    return -1;
}

int FrmHikakuNumber::Disp(ComparisonCaseRecord& obTFmt, const QString& szPath, int eHikakuKbn)
{
    // An unknown kind becomes 1, which also keeps m_kind - 1 inside kKindTexts.
    m_kind = eHikakuKbn >= Kouji && eHikakuKbn <= Shueki ? eHikakuKbn : Kouji;
    // Needed before SetupNumberDialog, which takes the captions from this table; the check for a
    // used key and the list of first number parts read it too.
    m_table = obTFmt.TableName();
    OpenFor(szPath, QStringLiteral("Hikaku.MDB"), obTFmt.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
    SetupNumberDialog();
    // Kinds 3 and 4 skip the land-use and date boxes, which are hidden for them: Enter goes from
    // the first number part straight to the third.
    m_focusTable = isDateKind() ? QList<int>{kNumber1, kLandUse, kNumber3, kEra, kYear, kMonth, kDay}
                                : QList<int>{kNumber1, kNumber3};
    showKey(obTFmt);
    const int result = Run();
    if (result == 1) {
        obTFmt.COLDATA(QStringLiteral("F_NUMBER1"), Variant(m_number1->text()));
        obTFmt.COLDATA(QStringLiteral("F_NUMBER2"), Variant(numberOf(m_num[kLandUse])));
        // For kinds 3 and 4 the land-use box is hidden but was filled by showKey, so a stored
        // F_NUMBER2 comes back unchanged; a null or unreadable one comes back as 0.
        obTFmt.COLDATA(QStringLiteral("F_NUMBER3"), Variant(numberOf(m_num[kNumber3])));
        obTFmt.COLDATA(QStringLiteral("F_JITEN"), Variant(priceDate()));
    }
    return result;
}

// Runs before showKey, since it empties the boxes that showKey fills. The land-use box, the dash
// and the date row are shown for kinds 1 and 2 only.
void FrmHikakuNumber::SetupNumberDialog()
{
    m_number1->setText(QString());
    m_era->setText(QString());
    for (NumberInput* number : m_num)
        if (number)
            number->setValue(0);
    const KindText& texts = kKindTexts[m_kind - 1];
    m_panTitle->setText(QString::fromUtf8(texts.title));
    setWindowTitle(QString::fromUtf8(texts.title));
    m_lblNumber->setText(QString::fromUtf8(texts.number));
    m_num[kLandUse]->setVisible(isDateKind());
    const std::shared_ptr<const ColumnTable> columns = ColumnTable::of(m_table);
    for (int index : {kNumber1, kLandUse, kNumber3})
        m_partCaptions[index]->setText(columns->columns()[columns->indexOf(kPartColumns[index]) - 1].caption);
    m_partCaptions[kLandUse]->setVisible(isDateKind());
    m_dash->setVisible(isDateKind());
    m_panJiten->setVisible(isDateKind());
}

// Fills the boxes from the record and collects a note for each cell that could not be shown, so
// that the user gets one message for all of them before the dialog runs.
void FrmHikakuNumber::showKey(ComparisonCaseRecord& obTFmt)
{
    m_number1->setText(obTFmt.Cell(QStringLiteral("F_NUMBER1")).Text());
    QStringList unshown;
    const auto named = [&](const StoredCell& cell, const QString& blank) {
        if (!blank.isEmpty())
            unshown << cell.Unshown(cell.Column().caption, blank);
    };
    for (const auto& [box, column] : {std::pair{kLandUse, "F_NUMBER2"}, std::pair{kNumber3, "F_NUMBER3"}}) {
        const StoredCell cell = obTFmt.Cell(QString::fromLatin1(column));
        const StoredValue::Reading<qint32> part = cell.CaseNumber();
        // Null and unreadable parts leave the box empty instead of showing a 0 that is not stored.
        m_num[box]->setValue(part.value && !cell.IsNull() ? Variant(*part.value) : Variant::null());
        named(cell, part.blank);
    }
    const StoredCell jiten = obTFmt.Cell(QStringLiteral("F_JITEN"));
    const StoredValue::Reading<QDate> day = jiten.Date();
    named(jiten, day.blank);
    if (const QString note = UnshownNote(unshown); !note.isEmpty())
        RegionWidgets::warn(note);

    MduTBL::EraDate date;
    // The date is turned into an era name and a string of two-digit year, month and day: a Wareki
    // of "020701" fills the boxes with 2, 7 and 1. Without a readable date the conversion starts
    // from an empty string.
    date.Seireki = day.value ? day.value->toString(QStringLiteral("yyyyMMdd")) : QString();
    MduTBL::SeirekiToWareki(date);
    m_era->setText(date.EraName);
    m_num[kYear]->setValue(date.Wareki.left(2).toInt());
    const int month = date.Wareki.mid(2, 2).toInt();
    // Month 0 means there was no date to show; only then are the proposals below used, so a stored
    // date is never replaced by them.
    if (month != 0) {
        m_num[kMonth]->setValue(month);
        m_num[kDay]->setValue(date.Wareki.mid(4, 2).toInt());
        return;
    }
    // A new published land price proposes 1 January, a new base land price 1 July.
    if (m_kind == Kouji)
        m_num[kMonth]->setValue(1);
    else if (m_kind == Kijun)
        m_num[kMonth]->setValue(7);
    m_num[kDay]->setValue(1);
}

QWidget* FrmHikakuNumber::FirstFocus() const
{
    return m_number1;
}

// The reverse of the split in showKey: year 2, month 7 and day 1 are joined to "020701" and
// converted together with the era name. The parts are not checked here; CheckKey does that before
// it uses the result.
QString FrmHikakuNumber::priceDate() const
{
    if (!isDateKind())
        return QString();
    MduTBL::EraDate date;
    date.EraName = m_era->text();
    if (date.EraName.isEmpty() || !isKnownEra(date.EraName))
        return QString();
    date.Wareki = twoDigits(numberOf(m_num[kYear])) + twoDigits(numberOf(m_num[kMonth])) + twoDigits(numberOf(m_num[kDay]));
    MduTBL::WarekiToSeireki(date);
    return date.Seireki;
}

// Tests the boxes in screen order and stops at the first failure, so the user sees one message at
// a time. The lookup in the table comes last, when the whole key is known to be complete.
bool FrmHikakuNumber::CheckKey()
{
    // Returns false so that a failed test can show its message, move the focus and end the check
    // in one statement.
    const auto refuse = [this](const QString& text, int index) {
        warn(text);
        focusSafe(box(index));
        return false;
    };
    if (m_number1->text().isEmpty())
        return refuse(QStringLiteral("番号1が未入力です。"), kNumber1);
    if (numberOf(m_num[kNumber3]) == 0)
        return refuse(QStringLiteral("番号3が未入力です。"), kNumber3);
    if (isDateKind()) {
        // An era the masters do not know gives no date: it counts as none.
        if (m_era->text().isEmpty() || !isKnownEra(m_era->text()))
            return refuse(QStringLiteral("価格時点の元号が未入力です。"), kEra);
        if (numberOf(m_num[kYear]) == 0)
            return refuse(QStringLiteral("価格時点の年が未入力です。"), kYear);
        if (numberOf(m_num[kMonth]) == 0)
            return refuse(QStringLiteral("価格時点の月が未入力です。"), kMonth);
        if (numberOf(m_num[kDay]) == 0)
            return refuse(QStringLiteral("価格時点の日が未入力です。"), kDay);
        // Needs era, year, month and day together, so it follows the tests for missing parts.
        // Whichever part is wrong, the focus goes to the day box.
        const QString error = MduTBL::EraDateError(m_era->text(), int(numberOf(m_num[kYear])),
                                                   int(numberOf(m_num[kMonth])), int(numberOf(m_num[kDay])));
        if (!error.isEmpty())
            return refuse(error, kDay);
    }
    // The parts are looked up as one key, with the same values that Disp stores afterwards. For
    // kinds 3 and 4 the price date is "".
    return !KeyInUse(m_table, {{QStringLiteral("F_NUMBER1"), Variant(m_number1->text())},
                               {QStringLiteral("F_NUMBER2"), Variant(numberOf(m_num[kLandUse]))},
                               {QStringLiteral("F_NUMBER3"), Variant(numberOf(m_num[kNumber3]))},
                               {QStringLiteral("F_JITEN"), Variant(priceDate())}});
}

// Only names the box to go to and leaves the focusing to the caller, because ListPick has to go
// through leaveList instead of calling focusSafe directly. A refused value returns its own box.
QWidget* FrmHikakuNumber::enterTarget(int index)
{
    if (index == kNumber1 && m_number1->text().isEmpty()) {
        warn(QStringLiteral("未入力です。"));
        return m_number1;
    }
    // A name of "0" is taken as the sign that the code is not in code table 3.
    if (index == kLandUse && MduTBL::GetCodeTableName(3, numberOf(m_num[kLandUse])) == QLatin1String("0")) {
        warn(QStringLiteral("登録されてない土地用途区分が選択されました。入力し直してください。"));
        return m_num[kLandUse];
    }
    return moveTarget(index, Forward);
}

// Moves by position in m_focusTable, not by box index: with the table {0, 2} of kinds 3 and 4,
// Forward from box 0 gives box 2, and from there box 0 again.
QWidget* FrmHikakuNumber::moveTarget(int index, Direction direction) const
{
    if (!isVisible() || m_focusTable.isEmpty())
        return nullptr;
    const qsizetype i = m_focusTable.indexOf(index);
    const qsizetype last = m_focusTable.size() - 1;
    qsizetype to = 0;
    // The last box leads to the first whatever the direction. Backward is asked for only from a
    // box that owns the list, and none of these is last in the table; from the era box it gives
    // the third number part, and from the first box it stays there.
    if (i < 0 || i == last)
        to = 0;
    else if (direction == Forward)
        to = i + 1;
    else
        to = i > 0 ? i - 1 : 0;
    return box(m_focusTable.at(to));
}

// A hidden or disabled box cannot take the focus: it stays where it was.
bool FrmHikakuNumber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list) {
        if (event->type() == QEvent::FocusOut) {
            // Hides the list however the focus left it. When the focus goes to a box with a list
            // of its own, that box's FocusIn shows the list again.
            hideList();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ListPick();
                return true;
            }
            // Escape goes back one box without taking an entry. Returning true keeps the key from
            // the dialog, which would otherwise close on it.
            if (key == Qt::Key_Escape) {
                leaveList(moveTarget(m_listOwner, Backward));
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    const int index = boxIndex(watched);
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The box getting the focus back from a message box or another window keeps its list.
        if (index == kNumber1 || index == kEra || index == kLandUse) {
            if (!m_list->isVisible() || m_listOwner != index)
                showList(index);
        } else
            hideList();
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        // Down moves from the box into its list. The key is consumed even when no list is showing,
        // so the box itself does not get it.
        if (m_list->isVisible()) {
            m_list->setFocus();
            // Makes the first entry current and selected, so that Enter can take it at once.
            if (m_list->count() > 0)
                m_list->setCurrentRow(0);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmHikakuNumber::showList(int index)
{
    QWidget* owner = box(index);
    int left = 0;
    int top = 0;
    // The boxes sit inside panels while the list is a child of the dialog, so the box's own
    // position within its panel would not do.
    MduMain::GetCtlAbsPos(owner, left, top);
    int width = owner->width();
    int height = Twips::toPixels(2500);
    if (index == kLandUse) {
        width += Twips::toPixels(1500);
        height = Twips::toPixels(3000);
    } else if (index == kEra) {
        height = Twips::toPixels(1000);
    }
    m_list->setGeometry(left, top + owner->height(), width, height);
    m_list->clear();
    m_list->show();
    m_list->raise();
    // Set before fillList, which chooses the entries by the owner. The count below tells leaveList
    // that a list was shown during a focus change.
    m_listOwner = index;
    ++m_listShown;
    // Nothing to pick: no empty box over the dialog (a list that could not be read stays, empty).
    if (fillList() && m_list->count() == 0) {
        m_list->hide();
        return;
    }
    // No taller than its entries need.
    const int rows = m_list->count() * m_list->sizeHintForRow(0) + 2 * m_list->frameWidth();
    // Three entries of 16 pixels with a frame of 1 need 50 pixels, so the list shrinks to that. A
    // longer list keeps the set height and scrolls.
    if (m_list->count() > 0 && rows < height)
        m_list->resize(width, rows);
}

void FrmHikakuNumber::hideList()
{
    m_list->hide();
}

// Expects an emptied list and m_listOwner set. The land-use and era boxes take their entries from
// code tables; for the first number box the source depends on the kind.
bool FrmHikakuNumber::fillList()
{
    if (m_listOwner == kLandUse) {
        MduTBL::SetCodeTableList(3, ListControlOf(*m_list));
    } else if (m_listOwner == kEra) {
        MduTBL::SetCodeTableList(1, ListControlOf(*m_list));
    } else if (m_kind == Kouji) {
        MduTBL::SetHyojunNameList(ListControlOf(*m_list), 0);
    } else if (m_kind == Kijun) {
        MduTBL::SetKijunNameList(ListControlOf(*m_list), 0);
    } else {
        // The first number parts already used in the table.
        try {
            // A database that is not open is raised as an error, so it ends in the same message as
            // a failed read.
            if (!database())
                throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
            m_list->addItems(distinctTexts(*database(), m_table, QStringLiteral("F_NUMBER1")));
        } catch (const std::exception& e) {
            const VbError error = MduMain::ErrorOf(e);
            MessageService::show(QStringLiteral("エラー番号：") + QString::number(error.number()) + QLatin1Char(' ')
                                     + error.description(),
                                 AppPaths::programName(), MessageIcon::Critical);
            // showList then leaves the empty list visible. When the focus returns from the message
            // box, the filter finds the list showing for this box and does not read again, which
            // would bring the same message back.
            return false;
        }
    }
    return true;
}

void FrmHikakuNumber::ListPick()
{
    // Kept in a local because moving the focus can show another box's list and change m_listOwner.
    const int owner = m_listOwner;
    QListWidgetItem* item = m_list->currentItem();
    // With no entry selected the box keeps its value and the focus moves on, without the checks of
    // enterTarget.
    if (!item || !item->isSelected()) {
        leaveList(moveTarget(owner, Forward));
        return;
    }
    // Rows count from 0 and the table's positions from 1: the third entry is row 2 and asks for
    // position 3. The box receives the code, not the text of the entry.
    if (owner == kLandUse)
        m_num[kLandUse]->setValue(MduTBL::GetCodeTableDispCode(3, m_list->row(item) + 1));
    else if (owner == kNumber1 || owner == kEra)
        ImTxt(owner)->setText(item->text());
    leaveList(enterTarget(owner));
}

void FrmHikakuNumber::leaveList(QWidget* control)
{
    // Compares the count of showings before and after the focus change. If it was 4 and the
    // land-use box has just shown its list, it is 5 and the list stays; if the focus went to the
    // third number part, it is still 4 and the list is hidden.
    const int shown = m_listShown;
    focusSafe(control);
    if (m_listShown == shown)
        hideList();
}
