// An editable combo box guarded against completing what an input method composes.
#include "widgets/CompositionGuard.h"
#include "widgets/grid/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sends one input method event: preedit is text still being composed, commit is text that is
// final. It goes to the combo box, which hands it on to its line edit.
void compose(QComboBox& combo, const QString& preedit, const QString& commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(&combo, &event);
}

} // namespace

TEST(CompositionGuard, InputMethodTextGoesInAsComposedWhileTypedKeysStillComplete)
{
    struct Step {
        QString preedit, commit;
    };
    // The committed 飯田 begins the entry 飯田商業, so a completer acting on it would add 商業 and spoil
    // the word that follows. Typing ab must still complete to abc表, which shows that the guard
    // leaves completion on for keys.
    const struct {
        const char* what;
        QList<Step> steps;
        QString keys;
        QString text;
    } cases[] = {
        {"one commit", {{{}, u"飯田"_s}}, {}, u"飯田"_s},
        {"two words composed in turn",
         {{u"いいだ"_s, {}}, {{}, u"飯田"_s}, {u"りんち"_s, {}}, {{}, u"林地"_s}},
         {},
         u"飯田林地"_s},
        {"typed keys", {}, u"ab"_s, u"abc表"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({u"飯田商業"_s, u"abc表"_s});
        // Adding items to an empty combo box selects the first, whose text would otherwise stand
        // before what is composed.
        combo.setEditText(QString());
        CompositionGuard::hold(&combo);
        combo.show();
        combo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&combo));
        combo.setFocus();
        ASSERT_TRUE(combo.lineEdit()->hasFocus()); // the completer works for the focused box only
        for (const Step& step : c.steps)
            compose(combo, step.preedit, step.commit);
        if (!c.keys.isEmpty())
            QTest::keyClicks(&combo, c.keys);
        EXPECT_EQ(combo.currentText(), c.text);
    }
}

// A grid's list cell that takes typing: a word composed in two pieces stays as composed.
TEST(CompositionGuard, AGridListCellKeepsTheComposedWord)
{
    SpreadGrid grid;
    grid.resize(400, 200);
    grid.setMaxCols(1);
    grid.setMaxRows(1);
    grid.changeStyle(SpreadBlock(1, 1), [](SpreadCellStyle& s) {
        s.kind = SpreadCellKind::Combo;
        s.comboEditable = true;
        // The first entry begins with 良 and with 良好, so completion could interfere after either
        // piece.
        s.items = QStringList{u"良好な地盤"_s, u"普通"_s};
    });
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setActiveCell(1, 1);
    // The input method talks to the focused widget, whichever it is.
    const auto toFocus = [](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    // Composing alone, with nothing committed yet, has to open the editor, which is looked for
    // right after.
    toFocus(u"りょう"_s, {});
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr) << "no list editor opened";
    toFocus({}, u"良"_s);
    toFocus(u"こう"_s, {});
    toFocus({}, u"好"_s);
    // Return ends the editing, so the text is then read from the cell and not from the editor.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid.text(1, 1), u"良好"_s);
}
