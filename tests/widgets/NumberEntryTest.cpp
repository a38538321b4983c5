#include "widgets/InputNote.h"
#include "widgets/NumberEntry.h"
#include "widgets/NumberInput.h"
#include "widgets/grid/SpreadGrid.h"

#include "UserClicks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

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

const NumberRange kPrice{0, 2147483647, 0}; // 評価格
const NumberRange kWidth{-9999.9, 9999.9, 1}; // 幅員
const NumberRange kFloors{0, 999, 0};

const QString kPriceNote = u"入力できるのは 0～2147483647 の整数です。"_s;
const QString kWidthNote = u"入力できるのは -9999.9～9999.9 の数値（小数 1 桁まで）です。"_s;
const QString kFloorsNote = u"入力できるのは 0～999 の整数です。"_s;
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
            });
            grid->setText(1, 1, u"7"_s);
            layout->addWidget(grid);
        } else {
            box = new NumberInput(&window);
            box->setRange(range.minimum, range.maximum);
            box->setDecimals(range.decimals);
            box->setValue(7.0);
            box->setFixedWidth(120);
            layout->addWidget(box);
        }
        next = new NumberInput(&window);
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

    QString value() const { return grid ? grid->value(1, 1) : box->value().toString(); }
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
        {"too many digits", kPrice, u"999999999999"_s, u"7"_s, kPriceNote},
        {"too many places", kWidth, u"0.03"_s, u"7"_s, kWidthNote},
        {"a minus sign the range lacks", kFloors, u"－５"_s, u"7"_s, kMinus + kFloorsNote},
        {"a minus zero the range lacks", kFloors, u"-0"_s, u"7"_s, kMinus + kFloorsNote},
        {"a point alone", kWidth, u"．"_s, u"7"_s, kWidthNote},
        {"full-width digits and point", kWidth, u"３．５"_s, u"3.5"_s, {}},
        {"a full-width minus", kWidth, u"－１２．５"_s, u"-12.5"_s, {}},
        {"a full-width plus", kFloors, u"＋１２"_s, u"12"_s, {}},
        {"full-width grouping", kPrice, u"１，２３４"_s, u"1234"_s, {}},
        {"places of zeros", kWidth, u"1.50"_s, u"1.5"_s, {}},
        {"the range's top", kPrice, u"2147483647"_s, u"2147483647"_s, {}},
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
        {u"12%"_s, kFloors, R::Number, 12},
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
