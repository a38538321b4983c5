#include "widgets/NumberInput.h"

#include "widgets/InputNote.h"

#include "Printers.h"
#include "UserClicks.h"
#include "widgets/grid/SpreadGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Box {
    double minimum, maximum;
    int decimals;
    QString format;
};

void configure(NumberInput& box, const Box& b)
{
    box.setRange(b.minimum, b.maximum);
    box.setDecimals(b.decimals);
    box.setDisplayFormat(b.format);
}

// Keys that carry characters QTest cannot name (full-width ones), one press each.
void typeWide(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}

const Box Yen{-99999999999, 99999999999, 0, u"##,###,###,##0"_s};
const Box Area{-999999999, 999999999, 2, u"###,###,##0.00"_s};
const Box Floors{0, 999, 0, u"##0"_s};
const Box Rate{-999.9999, 999.9999, 4, u"##0.0000"_s};

} // namespace

// A value the program sets is shown as it is, also outside the range: only what the user types
// is held to it.
TEST(NumberInput, ProgramSetsAreRoundedAndShownInTheDisplayFormatWhateverTheRange)
{
    struct Case {
        Box box;
        Variant set;
        Variant value;
        QString shown;
    };
    const Case cases[] = {
        {Yen, 1234567.0, 1234567.0, u"1,234,567"_s},
        {Yen, -99999999999.0, -99999999999.0, u"-99,999,999,999"_s},
        {Yen, 0.4, 0.0, u"0"_s},
        {Area, 1234.567, 1234.57, u"1,234.57"_s},
        {Area, u"12,345.5"_s, 12345.5, u"12,345.50"_s},
        {Floors, 1000.0, 1000.0, u"1000"_s},
        {Floors, -3.0, -3.0, u"-3"_s},
        {Floors, u"1,200"_s, 1200.0, u"1200"_s},
        {Floors, u"1,2,0"_s, Variant::null(), QString()},
        {Rate, -0.00004, 0.0, u"0.0000"_s},
        {Rate, -1.23456, -1.2346, u"-1.2346"_s},
        {Floors, Variant::null(), Variant::null(), QString()},
        {Floors, u"abc"_s, Variant::null(), QString()},
    };
    for (const Case& c : cases) {
        NumberInput box(NumberUnit::Count);
        configure(box, c.box);
        box.setValue(c.set);
        EXPECT_EQ(box.value(), c.value) << c.set.debugText().toStdString();
        EXPECT_EQ(box.text(), c.shown) << c.set.debugText().toStdString();
    }
}

TEST(NumberInput, ChangeSignalFiresForEveryChangeOfTheValueAlsoByTheProgram)
{
    NumberInput box(NumberUnit::Count);
    configure(box, Floors);
    QSignalSpy changed(&box, &NumberInput::valueChanged);
    box.setValue(5.0);
    box.setValue(5.0);
    EXPECT_EQ(changed.count(), 1) << "the same value again is no change";
    box.setValue(Variant::null());
    EXPECT_EQ(changed.count(), 2);
    box.setValue(500.0);
    box.setRange(0, 99);
    EXPECT_EQ(box.value(), Variant(500.0)) << "narrowing the range leaves the value";
    EXPECT_EQ(changed.count(), 3);
    box.setDisplayFormat(u"#,##0"_s);
    EXPECT_EQ(changed.count(), 3) << "a new format is no new value";
}

TEST(NumberInput, TypedValuesChangeAsTypedAndEnterCommitsOnlyAValueInTheRange)
{
    NumberInput box(NumberUnit::Count);
    configure(box, Box{50, 99999, 0, u"##,##0"_s});
    QSignalSpy changed(&box, &NumberInput::valueChanged);
    QSignalSpy enter(&box, &NumberInput::enterPressed);

    QTest::keyClicks(&box, u"1234"_s); // 1 to 12 lie below the minimum, 123 and 1234 count at once
    EXPECT_EQ(box.value(), Variant(1234.0));
    EXPECT_EQ(changed.count(), 2);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), u"1,234"_s);
    EXPECT_EQ(enter.count(), 1);

    box.clear();
    EXPECT_TRUE(box.value().isNull());
    QTest::keyClicks(&box, u"7"_s);
    EXPECT_TRUE(box.value().isNull()) << "7 lies below the minimum";
    InputNote::hide();
    QTest::keyClick(&box, Qt::Key_Enter);
    EXPECT_EQ(box.value(), Variant(1234.0)) << "7 is refused, not raised to 50";
    EXPECT_EQ(box.text(), u"1,234"_s);
    EXPECT_EQ(InputNote::text(), u"範囲を超えています。入力できるのは 50～99999 の整数です。"_s);
}

// A stored value beyond the range survives the focus passing through the box and Enter; a typed
// one beyond it is refused whole and the stored value stays.
TEST(NumberInput, AStoredValueBeyondTheRangeStaysUntilTheUserTypesOne)
{
    NumberInput box(NumberUnit::Count);
    configure(box, Floors);
    box.setValue(1500.0);
    QSignalSpy changed(&box, &NumberInput::valueChanged);
    InputNote::hide();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &in);
    EXPECT_EQ(box.text(), u"1500"_s);
    QTest::keyClick(&box, Qt::Key_Return);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.value(), Variant(1500.0));
    EXPECT_EQ(box.text(), u"1500"_s);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(InputNote::text(), QString()) << "nothing typed, nothing refused";

    QCoreApplication::sendEvent(&box, &in);
    box.selectAll();
    QTest::keyClicks(&box, u"2000"_s);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), Variant(1500.0));
    EXPECT_EQ(InputNote::text(), u"桁数が多すぎます（整数は 3 桁まで）。入力できるのは 0～999 の整数です。"_s);
}

TEST(NumberInput, WhileFocusedThePlainNumberIsEditedAndLeavingShowsTheFormat)
{
    NumberInput box(NumberUnit::Count);
    configure(box, Area);
    box.setValue(1234.5);
    EXPECT_EQ(box.text(), u"1,234.50"_s);

    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &in);
    EXPECT_EQ(box.text(), u"1234.50"_s);
    box.setValue(7.0);
    EXPECT_EQ(box.text(), u"7.00"_s);
    box.selectAll();
    QTest::keyClicks(&box, u"-42.1"_s);

    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.text(), u"-42.10"_s);
    EXPECT_EQ(box.value(), Variant(-42.1));
}

TEST(NumberInput, ABoxShowingZeroOrNothingTakesTypedDigitsAsTheWholeValue)
{
    struct Case {
        Box box;
        Variant start;
        int caret; // -1: at the end
        QString typed;
        Variant value;
    };
    const Case cases[] = {
        {Yen, 0.0, 0, u"5000"_s, 5000.0},
        {Yen, 0.0, -1, u"5000"_s, 5000.0},
        {Area, 0.0, 2, u"12.5"_s, 12.5}, // the caret inside "0.00"
        {Area, 0.0, 1, u"0.5"_s, 0.5},   // a typed 0 is no longer the box's own
        {Yen, 0.0, 1, u"-3"_s, -3.0},
        {Yen, Variant::null(), 0, u"42"_s, 42.0},
        {Yen, 30.0, -1, u"5"_s, 305.0}, // another value is edited where the caret is
    };
    for (const Case& c : cases) {
        NumberInput box(NumberUnit::Count);
        configure(box, c.box);
        box.setValue(c.start);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(&box, &in);
        box.setCursorPosition(c.caret < 0 ? int(box.text().size()) : c.caret);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.value(), c.value) << c.typed.toStdString() << " into " << c.start.debugText().toStdString();
    }
}

TEST(NumberInput, FullWidthDigitsSignAndPointCountAsTheirHalfWidthForms)
{
    NumberInput box(NumberUnit::Count);
    configure(box, Area);
    typeWide(&box, u"－１２３．４５"_s);
    EXPECT_EQ(box.text(), u"-123.45"_s);
    EXPECT_EQ(box.value(), Variant(-123.45));
    box.clear();
    box.insert(u"１，２３４"_s); // pasted
    EXPECT_EQ(box.value(), Variant(1234.0));
}

// A click at the middle of a box or an editable number cell holding a value, then typing: the
// first click selects the whole value, so the typed number replaces it (63,800 and "5" is 5, not
// 563,800); a second click places the cursor, so typing there inserts.
TEST(NumberEntry, TheFirstClickSelectsTheWholeValueTheSecondPlacesTheCursor)
{
    struct Case {
        const char* kind;
        Box box;                           // a number box ...
        std::optional<SpreadCellKind> cell; // ... or a grid cell of this kind
        QString start, typed, replaced;
    };
    const Case cases[] = {
        {"yen box", Yen, std::nullopt, u"63800"_s, u"5"_s, u"5"_s},
        {"yen box, long", Yen, std::nullopt, u"5000"_s, u"6000"_s, u"6000"_s},
        {"area box", Area, std::nullopt, u"1234.5"_s, u"12.25"_s, u"12.25"_s},
        {"rate box", Rate, std::nullopt, u"-1.5"_s, u"2"_s, u"2"_s},
        {"float cell", {}, SpreadCellKind::Float, u"63800"_s, u"5"_s, u"5"_s},
        {"integer cell", {}, SpreadCellKind::Integer, u"5000"_s, u"6000"_s, u"6000"_s},
        {"number cell", {}, SpreadCellKind::Number, u"1234.5"_s, u"7"_s, u"7"_s},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window); // holds the focus first
        layout->addWidget(before);
        NumberInput* box = nullptr;
        SpreadGrid* grid = nullptr;
        if (!c.cell) {
            box = new NumberInput(NumberUnit::Count, &window);
            configure(*box, c.box);
            box->setValue(c.start);
            layout->addWidget(box);
        } else {
            grid = new SpreadGrid(&window);
            grid->setMaxCols(2);
            grid->setMaxRows(2);
            grid->setCellKind(SpreadBlock(2, 2), *c.cell);
            grid->setText(2, 2, c.start);
            grid->setColWidth(2, 20);
            layout->addWidget(grid);
        }
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(activate(window));
        before->setFocus();

        // Opens the input as a user does; for a cell the editor that opens.
        const auto open = [&]() -> QLineEdit* {
            if (box) {
                clickMiddle(box);
                return box;
            }
            doubleClickCell(*grid, 2, 2);
            return qobject_cast<QLineEdit*>(QApplication::focusWidget());
        };
        const auto shown = [&] { return box ? box->value().toString() : grid->value(2, 2); };
        QLineEdit* edit = open();
        ASSERT_NE(edit, nullptr) << c.kind;
        EXPECT_EQ(edit->selectedText(), edit->text()) << c.kind << ": the whole value is selected";
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(shown(), c.replaced) << c.kind;

        // Again, and a second click into the open input: the cursor goes where it was clicked.
        before->setFocus();
        edit = open();
        ASSERT_NE(edit, nullptr) << c.kind;
        edit->setAlignment(Qt::AlignLeft); // so that the middle lies inside the text
        clickMiddle(edit);
        EXPECT_FALSE(edit->hasSelectedText()) << c.kind;
        EXPECT_EQ(edit->cursorPosition(), edit->cursorPositionAt(edit->rect().center())) << c.kind;
    }
}

// A number box or cell that takes no negative value holds 7; the user types a negative number and
// commits it. The whole entry is refused with its reason: the input keeps 7 (it never becomes the
// digits typed after the sign, 500 or 5).
TEST(NumberEntry, ANegativeNumberWhereTheRangeHasNoneIsRefusedWhole)
{
    const QString note = u"マイナスの値は入力できません。入力できるのは 0～999 の整数です。"_s;
    struct Case {
        const char* kind;
        bool cell;
        QString typed;
        std::optional<Qt::Key> commit; // none: the focus moves on
    };
    const Case cases[] = {
        {"box, Enter", false, u"-500"_s, Qt::Key_Return},
        {"box, full-width sign", false, u"－５"_s, Qt::Key_Return},
        {"box, leaving it", false, u"-500"_s, std::nullopt},
        {"cell, Enter", true, u"-500"_s, Qt::Key_Return},
        {"cell, Tab", true, u"-5"_s, Qt::Key_Tab},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        auto* box = new NumberInput(NumberUnit::Count, &window);
        configure(*box, Floors);
        box->setValue(7.0);
        layout->addWidget(box);
        auto* grid = new SpreadGrid(&window);
        grid->setMaxCols(2);
        grid->setMaxRows(1);
        grid->changeStyle(SpreadBlock(1, 1, 2, 1), [](SpreadCellStyle& s) {
            s.kind = SpreadCellKind::Integer;
            s.minimum = 0;
            s.maximum = 999;
        });
        grid->setText(1, 1, u"7"_s);
        layout->addWidget(grid);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(activate(window));

        QLineEdit* edit = box;
        if (c.cell) {
            clickCell(*grid, 1, 1);
            typeWide(grid->viewOf(1, 1), c.typed.left(1));
            edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(edit, nullptr) << c.kind << ": no editor opened";
            typeWide(edit, c.typed.mid(1));
        } else {
            box->setFocus(Qt::TabFocusReason);
            typeWide(box, c.typed);
        }
        EXPECT_EQ(edit->text(), c.typed.normalized(QString::NormalizationForm_KC))
            << c.kind << ": the sign stays in sight";
        InputNote::hide();
        if (c.commit)
            QTest::keyClick(edit, *c.commit);
        else
            other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.cell ? grid->value(1, 1) : box->text(), u"7"_s) << c.kind;
        EXPECT_EQ(box->value(), Variant(7.0)) << c.kind;
        QCoreApplication::processEvents(); // the focus settles
        EXPECT_EQ(InputNote::text(), note) << c.kind << ": the note stays in sight";
    }
}

// The user typed 7 into a box and a message box took the window's focus; it closes and the focus
// comes back to the box with its window. The first click into the box selects the whole value,
// so "7" typed replaces it (not 77); a second click places the cursor.
TEST(NumberInput, TheFirstClickAfterTheWindowGotTheFocusBackSelectsTheWholeValue)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new NumberInput(NumberUnit::Count, &window);
    configure(*box, Yen);
    layout->addWidget(box);
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(activate(window));
    clickMiddle(box);
    QTest::keyClicks(box, u"7"_s);
    ASSERT_EQ(box->value(), Variant(7.0));

    QWidget message; // stands for the message box
    message.show();
    ASSERT_TRUE(activate(message));
    ASSERT_FALSE(box->hasFocus());
    message.close();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(box->hasFocus()) << "the focus came back with the window";

    clickMiddle(box);
    EXPECT_EQ(box->selectedText(), u"7"_s);
    QTest::keyClicks(box, u"7"_s);
    EXPECT_EQ(box->value(), Variant(7.0));

    clickMiddle(box); // the middle lies before the right-aligned 7
    EXPECT_FALSE(box->hasSelectedText());
    QTest::keyClicks(box, u"1"_s);
    EXPECT_EQ(box->value(), Variant(17.0));
}
