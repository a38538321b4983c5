#include "widgets/InputNote.h"
#include "widgets/NumberEntry.h"
#include "widgets/NumberInput.h"
#include "widgets/grid/SpreadGrid.h"

#include "NumberTexts.h"
#include "UserClicks.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Keys that carry characters QTest cannot name (full-width ones), one press each.
void typeKeys(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

const NumberRange kPrice{0, 2147483647, 0, NumberUnit::Yen}; // 評価格
const NumberRange kWidth{-9999.9, 9999.9, 1}; // 幅員
const NumberRange kFloors{0, 999, 0};
const NumberRange kUnitPrice{0, 99999999, 0, NumberUnit::YenPerSquareMetre}; // 相続税路線価
const NumberRange kRate{0, 99.99, 2, NumberUnit::Percent};                   // 還元利回り
const NumberRange kAlpha{0, 9.9999, 4, NumberUnit::Fraction, {.high = 1}};  // α, usually at most 1
const NumberRange kReturn{0, 1, 4, NumberUnit::Fraction, {.high = 0.5, .highInclusive = false}}; // c, usually below 0.5
const NumberRange kCorrection{0, 999.99, 2, NumberUnit::Percent, {.low = 50, .high = 150, .zeroPassedOver = true}};

const QString kPriceNote = u"入力できるのは 0～2147483647 の整数（単位：円）です。"_s;
const QString kWidthNote = u"入力できるのは -9999.9～9999.9 の数値（小数 1 桁まで）です。"_s;
const QString kFloorsNote = u"入力できるのは 0～999 の整数です。"_s;
const QString kUnitPriceNote = u"入力できるのは 0～99999999 の整数（単位：円/㎡）です。"_s;
const QString kRateNote = u"入力できるのは 0.00～99.99 の数値（単位：％、小数 2 桁まで）です。"_s;
const QString kLetters = u"数値以外の文字は入力できません。"_s;
const QString kMinus = u"マイナスの値は入力できません。"_s;

// A window with a text box holding the focus first, the input under test (a number box, or a
// number cell of a grid) holding 7 and, under it, the next box the focus goes to.
struct Entry {
    QWidget window;
    NumberInput* box = nullptr;
    SpreadGrid* grid = nullptr;
    NumberInput* next = nullptr;

    Entry(bool cell, const NumberRange& range)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(&window));
        if (cell) {
            grid = new SpreadGrid(&window);
            grid->setMaxCols(2);
            grid->setMaxRows(2);
            grid->changeStyle(SpreadBlock(-1, -1), [&range](SpreadCellStyle& s) {
                s.kind = SpreadCellKind::Float;
                s.minimum = range.minimum;
                s.maximum = range.maximum;
                s.decimals = range.decimals;
                s.unit = range.unit;
                s.usual = range.usual;
            });
            grid->setText(1, 1, u"7"_s);
            layout->addWidget(grid);
        } else {
            box = new NumberInput(range.unit, &window);
            box->setRange(range.minimum, range.maximum);
            box->setDecimals(range.decimals);
            box->setUsual(range.usual);
            box->setValue(7.0);
            box->setFixedWidth(120);
            layout->addWidget(box);
        }
        next = new NumberInput(NumberUnit::Count, &window);
        next->setFixedWidth(120);
        layout->addWidget(next);
        window.resize(320, 200);
        window.show();
    }

    // Types the text as a user does and commits it with Tab.
    void enter(const QString& typed)
    {
        if (grid) {
            clickCell(*grid, 1, 1);
            typeKeys(grid->viewOf(1, 1), typed.left(1));
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << "no editor opened";
            typeKeys(editor, typed.mid(1));
            QTest::keyClick(editor, Qt::Key_Tab);
        } else {
            box->setFocus(Qt::TabFocusReason);
            typeKeys(box, typed);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        QCoreApplication::processEvents(); // the focus settles
    }

    // "" for none
    QString value() const { return grid ? grid->value(1, 1) : box->value().isNull() ? QString() : box->value().toString(); }
    // The refusing input on the screen: the box, or the cell.
    QRect input() const
    {
        if (box)
            return QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect cell = grid->cellRect(1, 1);
        return QRect(grid->mapToGlobal(cell.topLeft()), cell.size());
    }
    QRect nextBox() const { return QRect(next->mapToGlobal(QPoint(0, 0)), next->size()); }
};

} // namespace

// One rule for number boxes and number cells: a typed text is taken whole, full-width forms read
// as ASCII, or refused whole. A refused entry leaves the old value (7), never a part of the text
// (4,567 of "４５６番７", 999,999,999 of twelve nines, 0.0 of 0.03), and the reason shows beside
// the input that refused it, not over the next box.
TEST(NumberEntry, ATypedTextIsTakenWholeOrRefusedWholeBesideTheInput)
{
    struct Case {
        const char* what;
        NumberRange range;
        QString typed;
        QString value; // after the commit
        QString note;  // empty: taken
    };
    const Case cases[] = {
        {"an address", kPrice, u"１２３４５６番７"_s, u"7"_s, kLetters + kPriceNote},
        {"letters among digits", kPrice, u"12a3"_s, u"7"_s, kLetters + kPriceNote},
        {"too many digits", kPrice, u"999999999999"_s, u"7"_s, u"桁数が多すぎます（整数は 10 桁まで）。"_s + kPriceNote},
        {"past the range", kPrice, u"2147483648"_s, u"7"_s, u"範囲を超えています。"_s + kPriceNote},
        {"commas out of place", kPrice, u"1,2,3"_s, u"7"_s, u"「,」は3桁ごとの区切りにだけ使えます。"_s + kPriceNote},
        {"too many places", kWidth, u"0.03"_s, u"7"_s, u"小数は 1 桁までです。"_s + kWidthNote},
        {"places in a whole number", kFloors, u"1.5"_s, u"7"_s, u"小数は入力できません。"_s + kFloorsNote},
        {"a minus sign the range lacks", kFloors, u"－５"_s, u"7"_s, kMinus + kFloorsNote},
        {"a minus zero the range lacks", kFloors, u"-0"_s, u"7"_s, kMinus + kFloorsNote},
        {"a point alone", kWidth, u"．"_s, u"7"_s, u"数字がありません。"_s + kWidthNote},
        {"a percent sign alone", kRate, u"％"_s, u"7"_s, u"数字がありません。"_s + kRateNote},
        {"a percent sign alone in a yen box", kPrice, u"%"_s, u"7"_s, u"数字がありません。"_s + kPriceNote},
        {"a minus sign alone", kFloors, u"-"_s, u"7"_s, u"数字がありません。"_s + kFloorsNote},
        {"a plus sign alone", kFloors, u"+"_s, u"7"_s, u"数字がありません。"_s + kFloorsNote},
        {"a blank among the digits", kPrice, u"41 000"_s, u"7"_s, u"数字の間に空白は入力できません。"_s + kPriceNote},
        {"another unit after the number", kUnitPrice, u"41000円"_s, u"7"_s, u"「円」はこの欄の単位ではありません。"_s + kUnitPriceNote},
        {"the input's own unit after the number", kPrice, u"41000円"_s, u"41000"_s, {}},
        {"its own unit after a blank", kUnitPrice, u"41,000 円／㎡"_s, u"41000"_s, {}},
        {"its own unit past the range", kPrice, u"99999999999円"_s, u"7"_s, u"桁数が多すぎます（整数は 10 桁まで）。"_s + kPriceNote},
        {"full-width digits and point", kWidth, u"３．５"_s, u"3.5"_s, {}},
        {"a full-width minus", kWidth, u"－１２．５"_s, u"-12.5"_s, {}},
        {"a full-width plus", kFloors, u"＋１２"_s, u"12"_s, {}},
        {"full-width grouping", kPrice, u"１，２３４"_s, u"1234"_s, {}},
        {"places of zeros", kWidth, u"1.50"_s, u"1.5"_s, {}},
        {"the range's top", kPrice, u"2147483647"_s, u"2147483647"_s, {}},
        {"past the usual bound: taken and said", kAlpha, u"9.522"_s, u"9.522"_s, u"通常は 1 以下の値です。入力した値で計算します。"_s},
        {"at the usual bound", kAlpha, u"1"_s, u"1"_s, {}},
        {"a usual value", kAlpha, u"95.22%"_s, u"0.9522"_s, {}},
        {"from a bound usual only below it", kReturn, u"50%"_s, u"0.5"_s, u"通常は 0.5 未満の値です。入力した値で計算します。"_s},
        {"below that bound", kReturn, u"0.4999"_s, u"0.4999"_s, {}},
        {"below a usual range", kCorrection, u"0.05"_s, u"0.05"_s, u"通常は 50 以上 150 以下の値です。入力した値で計算します。"_s},
        {"within it", kCorrection, u"97.5"_s, u"97.5"_s, {}},
        {"a correction of 0, passed over", kCorrection, u"0"_s, u"0"_s, u"0 はこの補正を行わない（100 と同じ）として計算します。"_s},
    };
    for (const bool cell : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cell ? "cell, " : "box, ") + c.what);
            Entry e(cell, c.range);
            ASSERT_TRUE(activate(e.window));
            InputNote::hide();
            e.enter(c.typed);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_EQ(InputNote::text(), c.note);
            if (c.note.isEmpty())
                continue;
            const QRect note = InputNote::geometry(), input = e.input();
            EXPECT_GT(note.left(), input.right()) << "beside the input";
            EXPECT_GE(note.center().y(), input.top());
            EXPECT_LE(note.center().y(), input.bottom());
            EXPECT_FALSE(note.intersects(e.nextBox())) << "clear of the next box";
        }
    }
}

// The same rule read without a screen: the verdicts and values the inputs act on.
TEST(NumberEntry, ReadsANumberOfTheRangeOrRefusesIt)
{
    struct Case {
        QString typed;
        NumberRange range;
        NumberEntry::Reading::Verdict verdict;
        double value;
    };
    using R = NumberEntry::Reading;
    const Case cases[] = {
        {u"  "_s, kFloors, R::Empty, 0},
        {u"　４２　"_s, kFloors, R::Number, 42},
        {u"¥1,234"_s, kPrice, R::Number, 1234},
        {u"12%"_s, kFloors, R::Refused, 0},
        {u"1 2"_s, kFloors, R::Refused, 0},
        {u"1e3"_s, kPrice, R::Refused, 0},
        {u"-"_s, kWidth, R::Refused, 0},
        {u"1000"_s, kFloors, R::Refused, 0},
        {u"-9999.9"_s, kWidth, R::Number, -9999.9},
        {u"-10000"_s, kWidth, R::Refused, 0},
    };
    for (const Case& c : cases) {
        const R read = NumberEntry::read(c.typed, c.range);
        EXPECT_EQ(read.verdict, c.verdict) << c.typed.toStdString();
        EXPECT_EQ(read.value, c.value) << c.typed.toStdString();
    }
}

// One reader for every way a number text enters: typed or pasted into a number box or a number
// cell, written by the program into a cell or a box, read by itself. A text the rule refuses
// leaves a typed or pasted entry at the value it had (7) and a program write without a number.
TEST(NumberEntry, OneReaderForTypedPastedAndWrittenNumbers)
{
    const NumberRange wide{-99999999, 99999999, 2};
    enum class Path { BoxTyped, CellTyped, BoxPasted, CellPasted, CellWritten, BoxSet, Read };
    const std::pair<Path, const char*> paths[] = {
        {Path::BoxTyped, "typed into a box"},     {Path::CellTyped, "typed into a cell"},
        {Path::BoxPasted, "pasted into a box"},   {Path::CellPasted, "pasted into a cell"},
        {Path::CellWritten, "written to a cell"}, {Path::BoxSet, "set into a box"},
        {Path::Read, "read"},
    };
    for (const number_texts::Case& c : number_texts::kCases) {
        for (const auto& [path, label] : paths) {
            SCOPED_TRACE(c.text.toStdString() + ", " + label);
            const bool byUser = path == Path::BoxTyped || path == Path::CellTyped || path == Path::BoxPasted
                                || path == Path::CellPasted;
            // what the path leaves: the number, or the old value / none
            std::optional<double> got;
            if (path == Path::Read) {
                double value = 0;
                if (NumberEntry::number(c.text, value))
                    got = value;
                EXPECT_EQ(NumberEntry::read(c.text, wide).verdict == NumberEntry::Reading::Number, got.has_value());
            } else {
                const bool cell = path == Path::CellTyped || path == Path::CellPasted || path == Path::CellWritten;
                Entry e(cell, wide);
                ASSERT_TRUE(activate(e.window));
                InputNote::hide();
                switch (path) {
                case Path::BoxTyped:
                case Path::CellTyped: e.enter(c.text); break;
                case Path::BoxPasted:
                    QApplication::clipboard()->setText(c.text);
                    e.box->setFocus(Qt::TabFocusReason);
                    e.box->selectAll();
                    QTest::keyClick(e.box, Qt::Key_V, Qt::ControlModifier);
                    QTest::keyClick(e.box, Qt::Key_Tab);
                    break;
                case Path::CellPasted:
                    QApplication::clipboard()->setText(c.text);
                    clickCell(*e.grid, 1, 1);
                    QTest::keyClick(e.grid->viewOf(1, 1), Qt::Key_V, Qt::ControlModifier);
                    break;
                case Path::CellWritten: e.grid->setText(1, 1, c.text); break;
                default: e.box->setValue(Variant(c.text)); break;
                }
                QCoreApplication::processEvents();
                const QString value = e.value();
                if (byUser && !c.value) {
                    EXPECT_EQ(value, u"7"_s) << "the old value stays";
                } else if (!value.isEmpty()) {
                    got = value.toDouble();
                }
                if (byUser) {
                    EXPECT_EQ(InputNote::text().isEmpty(), c.value.has_value()) << "a refusal is said";
                }
            }
            EXPECT_EQ(got, c.value);
        }
    }
}

// A number is read in its input's unit: "¥" only where it holds yen, "%" only where it holds a
// percent or a fraction, and a fraction reads "5%" as 0.05. A text with another unit's sign is
// refused whole, beside the box or cell, with the unit named; typed full width or with commas
// and a minus sign alike.
TEST(NumberEntry, ANumberIsReadInItsInputsUnit)
{
    const std::pair<const char*, NumberRange> units[] = {
        {"yen", {0, 99999999, 0, NumberUnit::Yen}},
        {"m2", {0, 999999.99, 2, NumberUnit::SquareMetre}},
        {"percent", {-999.99, 999.99, 2, NumberUnit::Percent}},
        {"fraction", {-9.9999, 9.9999, 4, NumberUnit::Fraction}},
        {"MB", {0, 99999, 2, NumberUnit::Megabytes}},
        {"count", {0, 9999, 0, NumberUnit::Count}},
        {"years", {0, 99, 0, NumberUnit::Years}},
    };
    const QString forms[] = {u"5"_s, u"５"_s, u"¥5"_s, u"￥５"_s, u"5%"_s, u"５％"_s, u"1,000"_s, u"-5"_s};
    const std::optional<double> no;
    // per unit, what each form enters: the value, or a refusal
    const std::optional<double> expected[][8] = {
        {5, 5, 5, 5, no, no, 1000, no},       // yen
        {5, 5, no, no, no, no, 1000, no},     // m2
        {5, 5, no, no, 5, 5, no, -5},         // percent (1,000 past its range)
        {5, 5, no, no, 0.05, 0.05, no, -5},   // fraction
        {5, 5, no, no, no, no, 1000, no},     // MB
        {5, 5, no, no, no, no, 1000, no},     // count
        {5, 5, no, no, no, no, no, no},       // years (1,000 past its range)
    };
    for (int u = 0; u < int(std::size(units)); ++u) {
        const auto& [unit, range] = units[u];
        for (int f = 0; f < int(std::size(forms)); ++f) {
            const std::optional<double> want = expected[u][f];
            SCOPED_TRACE(std::string(unit) + ", " + forms[f].toStdString());
            const NumberEntry::Reading read = NumberEntry::read(forms[f], range);
            EXPECT_EQ(read.verdict == NumberEntry::Reading::Number ? std::optional(read.value) : no, want);
            for (const bool cell : {false, true}) {
                SCOPED_TRACE(cell ? "cell" : "box");
                Entry e(cell, range);
                ASSERT_TRUE(activate(e.window));
                InputNote::hide();
                e.enter(forms[f]);
                EXPECT_DOUBLE_EQ(e.value().toDouble(), want.value_or(7)) << "a refusal keeps the old value";
                if (want) {
                    EXPECT_TRUE(InputNote::text().isEmpty());
                    continue;
                }
                EXPECT_TRUE(InputNote::text().contains(NumberUnits::name(range.unit))) << InputNote::text().toStdString();
                const QRect note = InputNote::geometry(), input = e.input();
                EXPECT_GT(note.left(), input.right()) << "beside the input";
            }
        }
    }
    // the sign of another unit is named as such
    EXPECT_EQ(NumberEntry::refusal(units[1].second, u"¥5"_s),
              u"「￥」は円の欄にだけ入力できます。入力できるのは 0.00～999999.99 の数値（単位：㎡、小数 2 桁まで）です。"_s);
    EXPECT_EQ(NumberEntry::refusal(units[4].second, u"5%"_s),
              u"「％」はパーセントか割合の欄にだけ入力できます。入力できるのは 0.00～99999.00 の数値（単位：MB、小数 2 桁まで）です。"_s);
    // a program's text is read in the unit too
    double value = 0;
    EXPECT_TRUE(NumberEntry::number(u"5%"_s, value, NumberUnit::Fraction));
    EXPECT_DOUBLE_EQ(value, 0.05);
    EXPECT_FALSE(NumberEntry::number(u"¥5"_s, value, NumberUnit::SquareMetre));
}
