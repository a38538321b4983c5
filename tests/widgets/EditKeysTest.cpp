/*
 * Types 42 into several kinds of input, undoes it and redoes it, once for each redo key. A table
 * of makers builds the input in a fresh, active window and gives back the widget that takes the
 * keys. The loop then reads that widget's text after each step: 42 before the undo, something else
 * after it, and 42 again after the redo.
 */
#include "UserClicks.h"
#include "widgets/NumberInput.h"
#include "widgets/TextInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// The user types into a box or a grid cell's editor, takes it back with Ctrl+Z and makes it again
// with Ctrl+Y or Ctrl+Shift+Z, as on the desktops users know.
TEST(EditKeys, RedoKeysMakeAgainWhatUndoTookBackInBoxesAndCellEditors)
{
    struct Input {
        const char* kind;
        // Builds the input in the window and gives the widget that takes the keys.
        std::function<QWidget*(QWidget&)> make;
    };
    const Input inputs[] = {
        {"number box",
         [](QWidget& window) -> QWidget* {
             auto* box = new NumberInput(NumberUnit::Count, &window);
             box->setFocus();
             return box;
         }},
        {"text box",
         [](QWidget& window) {
             auto* box = new TextInput(&window);
             box->editor()->setFocus();
             return box->editor();
         }},
        {"text box of several lines",
         [](QWidget& window) {
             auto* box = new TextInput(&window, TextInput::Lines::Multi);
             box->editor()->setFocus();
             return box->editor();
         }},
        {"grid cell",
         [](QWidget& window) -> QWidget* {
             auto* grid = new SpreadGrid(&window);
             grid->resize(300, 100);
             grid->setMaxCols(1);
             grid->setMaxRows(1);
             grid->show();
             clickCell(*grid, 1, 1);
             // The digit opens the cell's editor and is its first character, so the focused widget
             // returned here already holds 4.
             QTest::keyClick(grid->viewOf(1, 1), Qt::Key_4);
             return QApplication::focusWidget();
         }},
    };
    const auto textOf = [](QWidget* w) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
    };
    for (const Input& input : inputs) {
        for (const QKeyCombination redo :
             {Qt::ControlModifier | Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z}) {
            const std::string name = std::string(input.kind) + ", " + QKeySequence(redo).toString().toStdString();
            QWidget window;
            window.resize(400, 200);
            window.show();
            ASSERT_TRUE(activate(window));
            QWidget* edit = input.make(window);
            ASSERT_NE(edit, nullptr) << name;
            // Types what is still lacking: both digits in an empty box, but only the 2 in the cell
            // editor that opened with 4.
            QTest::keyClicks(edit, u"42"_s.mid(textOf(edit).size()));
            ASSERT_EQ(textOf(edit), u"42"_s) << name;
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            // How much one undo takes back may differ between inputs, so any text other than 42
            // will do.
            ASSERT_NE(textOf(edit), u"42"_s) << name;
            QTest::keyClick(edit, redo.key(), redo.keyboardModifiers());
            EXPECT_EQ(textOf(edit), u"42"_s) << name;
        }
    }
}
