/*
 * Drives a text box through its inner editor with key strokes, pastes and input method events, and
 * checks how its byte limit cuts the text. A full-width character counts two bytes, an ASCII or
 * half-width one counts one, and no character is split. The limit tests run once for a single-line
 * and once for a multi-line box; the last test covers line breaks, which only the multi-line box
 * takes. Besides the text, the tests count the signals sent and read the note shown on a refusal.
 */
#include "widgets/InputNote.h"
#include "widgets/TextInput.h"

#include "Printers.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What an input method sends: the composition shown so far and the text it commits.
void inputMethod(QWidget* editor, const QString& commit, const QString& composing = QString())
{
    QInputMethodEvent event(composing, {});
    event.setCommitString(commit);
    // sendEvent returns after the editor has handled the event, so the caller can read the text at
    // once.
    QCoreApplication::sendEvent(editor, &event);
}

// The cursor after the n-th character of the first line.
void putCursor(QWidget* editor, int n)
{
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < n; ++i)
        QTest::keyClick(editor, Qt::Key_Right);
}

class TextInputLimit : public ::testing::TestWithParam<TextInput::Lines> {};

// The cursor counts characters, not bytes. In each case the text before fits the limit, so only
// the commit can be cut.
struct CommitCase {
    int maxBytes;
    QString before;
    int cursor;
    QString commit;
    QString after;
};

} // namespace

TEST_P(TextInputLimit, InputMethodCommitsAreCutToTheByteLimitOnWholeCharacters)
{
    // In the first case あいう takes 6 of 10 bytes, so えお fits in the other 4 and か is dropped.
    const CommitCase cases[] = {
        {10, u"あいう"_s, 3, u"えおか"_s, u"あいうえお"_s},
        {9, u"あいう"_s, 3, u"えおか"_s, u"あいうえ"_s},        // お would need bytes 9 and 10
        {9, u"abc"_s, 3, u"ｱｲｳｴｵｶｷ"_s, u"abcｱｲｳｴｵｶ"_s},      // half-width kana are one byte
        {8, u"あいう"_s, 2, u"えお"_s, u"あいえう"_s},          // the text after the cursor stays
        {4, u"あい"_s, 2, u"a"_s, u"あい"_s},
    };
    for (const CommitCase& c : cases) {
        TextInput box(nullptr, GetParam());
        box.setMaxBytes(c.maxBytes);
        box.setText(c.before);
        putCursor(box.editor(), c.cursor);
        inputMethod(box.editor(), c.commit);
        EXPECT_EQ(box.text(), c.after) << c.maxBytes << " bytes, committing " << c.commit.toStdString();
    }
}

TEST_P(TextInputLimit, CompositionIsNoTextUntilCommitted)
{
    TextInput box(nullptr, GetParam());
    box.setMaxBytes(6);
    box.setText(u"東京"_s);
    QSignalSpy changed(&box, &TextInput::textChanged);
    putCursor(box.editor(), 2);
    // The composition would take 12 bytes against a limit of 6, yet it is neither cut nor
    // announced. The commit then has 2 bytes left after 東京, room for 都 alone, and makes the single
    // change counted.
    inputMethod(box.editor(), QString(), u"とうきょうと"_s);
    EXPECT_EQ(box.text(), u"東京"_s);
    inputMethod(box.editor(), u"都庁"_s);
    EXPECT_EQ(box.text(), u"東京都"_s);
    EXPECT_EQ(changed.count(), 1);
}

TEST_P(TextInputLimit, TypingAndPastingStopAtTheLimitAndSaySo)
{
    TextInput box(nullptr, GetParam());
    box.show();
    box.setMaxBytes(5);
    QSignalSpy cut(&box, &TextInput::limitReached);
    QTest::keyClicks(box.editor(), u"abcdefg"_s);
    EXPECT_EQ(box.text(), u"abcde"_s);
    EXPECT_EQ(cut.count(), 2) << "f and g were refused";

    box.setText(u"ab"_s);
    putCursor(box.editor(), 2);
    QApplication::clipboard()->setText(u"千代田区"_s);
    QTest::keyClick(box.editor(), Qt::Key_V, Qt::ControlModifier);
    // One byte is left after ab千, too few for 代. The paste drops three characters but reports the
    // limit once, while each refused key reported its own.
    EXPECT_EQ(box.text(), u"ab千"_s);
    EXPECT_EQ(cut.count(), 3);
    EXPECT_EQ(InputNote::text(), u"入力できるのは全角 2 文字（半角 5 文字）までです。"_s);

    box.setText(u"東京都千代田区"_s); // the program's own set is cut without a note
    EXPECT_EQ(cut.count(), 3);
}

TEST_P(TextInputLimit, ProgramSetsAndLowerLimitsKeepTheStart)
{
    TextInput box(nullptr, GetParam());
    box.setMaxBytes(7);
    QSignalSpy changed(&box, &TextInput::textChanged);
    box.setText(u"東京都千代田区"_s);
    EXPECT_EQ(box.text(), u"東京都"_s);
    EXPECT_EQ(changed.count(), 1);
    // Lowering the limit cuts the text already there: 3 bytes hold one full-width character. A
    // limit of 0 means none, so all 14 bytes stay below.
    box.setMaxBytes(3);
    EXPECT_EQ(box.text(), u"東"_s);
    box.setMaxBytes(0);
    box.setText(u"東京都千代田区"_s);
    EXPECT_EQ(box.text(), u"東京都千代田区"_s);
}

TEST_P(TextInputLimit, EnterIsAnnounced)
{
    TextInput box(nullptr, GetParam());
    QSignalSpy enter(&box, &TextInput::enterPressed);
    QTest::keyClick(box.editor(), Qt::Key_A);
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTest::keyClick(box.editor(), Qt::Key_Enter);
    EXPECT_EQ(enter.count(), 2);
}

// The generator ends each test's name in Single or Multi, so a failure tells which box it came
// from.
INSTANTIATE_TEST_SUITE_P(Lines, TextInputLimit, ::testing::Values(TextInput::Lines::Single, TextInput::Lines::Multi),
                         [](const auto& info) { return info.param == TextInput::Lines::Single ? "Single" : "Multi"; });

TEST(TextInputMultiLine, LineBreaksReadAsCrLfAndCountTwoBytes)
{
    TextInput box(nullptr, TextInput::Lines::Multi);
    box.setMaxBytes(7);
    // The cut ends at the first break that does not fit; e is not pulled forward into the free
    // seventh byte.
    box.setText(u"ab\r\ncd\r\nef"_s);
    EXPECT_EQ(box.text(), u"ab\r\ncd"_s); // the next line break would need bytes 7 and 8

    box.setText(u"あ\r\n"_s);
    putCursor(box.editor(), 1);
    QTest::keyClick(box.editor(), Qt::Key_Return); // 2 + 2 + 2 bytes
    EXPECT_EQ(box.text(), u"あ\r\n\r\n"_s);
    QTest::keyClick(box.editor(), Qt::Key_Return); // no room for another line break
    // The refused break leaves the cursor on the new second line, where b takes the seventh and
    // last byte.
    QTest::keyClick(box.editor(), Qt::Key_B);
    EXPECT_EQ(box.text(), u"あ\r\nb\r\n"_s);
}
