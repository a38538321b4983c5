/*
 * Measures text in CP932 bytes and in characters and finds what to remove when either limit is
 * passed. dropRange chooses the range for both cut methods, one working on a string and its
 * cursor, the other on an editor's document; fitStart is its fallback. TextLimitValidator runs the
 * string cut on a line edit's input and calls onCut after a cut.
 */
#include "widgets/TextLimit.h"

#include "platform/Cp932.h"
#include "widgets/InputNote.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

namespace {

// The start of the character that ends at position end (a surrogate pair is one character).
qsizetype characterStart(const QString& text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
}

// The end of the character that starts at position start.
qsizetype characterEnd(const QString& text, qsizetype start)
{
    return start + 1 < text.size() && text[start].isHighSurrogate() && text[start + 1].isLowSurrogate() ? start + 2
                                                                                                      : start + 1;
}

int characterCount(const QString& text)
{
    // A surrogate pair is two units with one low surrogate, so it counts 2 - 1 = 1.
    return int(text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

// A limit of 0 holds anything.
int roomOf(int limit)
{
    // The largest int stands for no limit, so countdowns and std::min need no special case.
    return limit > 0 ? limit : std::numeric_limits<int>::max();
}

} // namespace

int TextLimit::storedBytes(const QString& text)
{
    // Expects bare LF breaks and adds one byte to each for its CR: "a\nb" counts 3 + 1 = 4.
    return Cp932::byteLength(text) + int(text.count(QLatin1Char('\n')));
}

bool TextLimit::fits(const QString& text) const
{
    return (maxBytes <= 0 || storedBytes(text) <= maxBytes) && (maxChars <= 0 || characterCount(text) <= maxChars);
}

QString TextLimit::fitStart(const QString& text) const
{
    int bytes = roomOf(maxBytes), chars = roomOf(maxChars);
    qsizetype end = 0;
    while (end < text.size() && chars > 0) {
        const qsizetype next = characterEnd(text, end);
        const int size = storedBytes(text.mid(end, next - end));
        // Stops at the first character too big, even if a smaller one follows, so the result stays
        // an unbroken start. With 5 bytes, three full-width characters leave 3, then 1, and the
        // third is dropped.
        if (size > bytes)
            break;
        bytes -= size;
        --chars;
        end = next;
    }
    return text.left(end);
}

// What the cut drops of the text: the characters just before the cursor, which are the ones just
// put in; the end of the text when dropping all of them is not enough. False when the text fits.
bool TextLimit::dropRange(const QString& text, qsizetype cursor, qsizetype& from, qsizetype& to) const
{
    if (!isSet() || fits(text))
        return false;
    int excessBytes = maxBytes > 0 ? storedBytes(text) - maxBytes : 0;
    int excessChars = maxChars > 0 ? characterCount(text) - maxChars : 0;
    from = cursor;
    to = cursor;
    // Limit 4 bytes, "abcdef", cursor at 5: the excess is 2, two steps back give the range 3 to 5,
    // and "abcf" remains.
    while ((excessBytes > 0 || excessChars > 0) && from > 0) {
        const qsizetype start = characterStart(text, from);
        excessBytes -= storedBytes(text.mid(start, from - start));
        --excessChars;
        from = start;
    }
    // The walk reached the start and the text behind the cursor alone is still too long, so its
    // range is given up and the tail is cut instead.
    if (excessBytes > 0 || excessChars > 0) {
        from = fitStart(text).size();
        to = text.size();
    }
    return true;
}

bool TextLimit::cut(QString& text, int& cursor) const
{
    qsizetype from = 0, to = 0;
    if (!dropRange(text, cursor, from, to))
        return false;
    text.remove(from, to - from);
    // After a cut before the cursor, cursor equals to and lands on from; after a cut of the tail,
    // a cursor inside it is pulled back to the new end.
    if (cursor >= to)
        cursor -= int(to - from);
    else if (cursor > from)
        cursor = int(from);
    return true;
}

bool TextLimit::cut(QPlainTextEdit* editor) const
{
    QTextCursor cursor = editor->textCursor();
    qsizetype from = 0, to = 0;
    if (!dropRange(editor->toPlainText(), cursor.position(), from, to))
        return false;
    // Without this the removal would emit textChanged and call the handler that asked for the cut
    // again.
    const QSignalBlocker quiet(editor);
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

QString TextLimit::message() const
{
    // A full-width character takes two bytes: 5 bytes give 2 full or 5 half. With at most 2
    // characters as well, both are 2 and one number is enough.
    const int full = std::min(roomOf(maxBytes) / 2, roomOf(maxChars));
    const int half = std::min(roomOf(maxBytes), roomOf(maxChars));
    if (full == half)
        return QStringLiteral("入力できるのは %1 文字までです。").arg(full);
    return QStringLiteral("入力できるのは全角 %1 文字（半角 %2 文字）までです。").arg(full).arg(half);
}

void TextLimit::show(QWidget* widget) const
{
    InputNote::show(widget, message());
}

void TextLimit::show(QWidget* widget, const QRect& area) const
{
    InputNote::show(widget, area, message());
}

TextLimitValidator::TextLimitValidator(const TextLimit& limit, std::function<void()> onCut, QObject* parent)
    : QValidator(parent), m_limit(limit), m_onCut(std::move(onCut))
{
}

QValidator::State TextLimitValidator::validate(QString& input, int& pos) const
{
    if (m_limit.cut(input, pos))
        m_onCut();
    // The input is corrected in place through the references, so there is nothing left to reject.
    return Acceptable;
}

void TextLimitValidator::hold(QLineEdit* edit, int maxBytes)
{
    const TextLimit limit{maxBytes, 0};
    // A shorter maximum length would truncate the input before the validator sees it, and no note
    // would appear.
    edit->setMaxLength(32767);
    edit->setValidator(new TextLimitValidator(limit, [edit, limit] { limit.show(edit); }, edit));
}
