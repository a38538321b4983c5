#include "widgets/TextInput.h"

#include "platform/Cp932.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolTip>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// CP932 bytes of the text as the box counts them: a line break stands for CR LF.
int storedBytes(const QString& text)
{
    return Cp932::byteLength(text) + int(text.count(QLatin1Char('\n')));
}

// The start of the character that ends at position end (a surrogate pair is one character).
qsizetype characterStart(const QString& text, qsizetype end)
{
    return end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? end - 2 : end - 1;
}

// Where the characters to drop begin so that the text fits into maxBytes: the characters just
// before the cursor are the ones that were just put in. -1 when dropping all of them is not enough.
qsizetype dropStart(const QString& text, qsizetype cursor, int maxBytes)
{
    int excess = storedBytes(text) - maxBytes;
    qsizetype start = cursor;
    while (excess > 0 && start > 0) {
        const qsizetype from = characterStart(text, start);
        excess -= storedBytes(text.mid(from, start - from));
        start = from;
    }
    return excess > 0 ? -1 : start;
}

// The longest start of the text that fits into maxBytes.
QString fitStart(const QString& text, int maxBytes)
{
    QString out;
    int left = maxBytes;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            if (left < 2)
                break;
            out += QLatin1Char('\n');
            left -= 2;
        }
        const QString part = Cp932::leftBytes(lines[i], left);
        out += part;
        left -= Cp932::byteLength(part);
        if (part.size() < lines[i].size())
            break;
    }
    return out;
}

// The limit of a one-line box: QLineEdit runs every change through its validator, which may
// shorten the text.
class ByteLimit : public QValidator {
public:
    ByteLimit(const int& maxBytes, std::function<void()> onCut, QObject* parent)
        : QValidator(parent), m_maxBytes(maxBytes), m_onCut(std::move(onCut))
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (m_maxBytes <= 0 || storedBytes(input) <= m_maxBytes)
            return Acceptable;
        const qsizetype start = dropStart(input, pos, m_maxBytes);
        if (start >= 0) {
            input.remove(start, pos - start);
            pos = int(start);
        } else {
            input = fitStart(input, m_maxBytes);
            pos = int(std::min<qsizetype>(pos, input.size()));
        }
        m_onCut();
        return Acceptable;
    }

private:
    const int& m_maxBytes;
    std::function<void()> m_onCut;
};

} // namespace

TextInput::TextInput(QWidget* parent, Lines lines) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* edit = nullptr;
    if (lines == Lines::Multi) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setTabChangesFocus(true);
        // The editor also reports changes of an input method's composition: only text counts.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            fitMultiLine();
            QString plain = m_multi->toPlainText();
            if (plain != m_announced) {
                m_announced = std::move(plain);
                emit textChanged();
            }
        });
        edit = m_multi;
    } else {
        m_single = new QLineEdit(this);
        m_single->setValidator(new ByteLimit(m_maxBytes, [this] { showLimit(); }, m_single));
        connect(m_single, &QLineEdit::textChanged, this, &TextInput::textChanged);
        edit = m_single;
    }
    layout->addWidget(edit);
    setFocusProxy(edit);
    setSizePolicy(edit->sizePolicy());
    edit->installEventFilter(this);
}

QString TextInput::text() const
{
    if (m_single)
        return m_single->text();
    return m_multi->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TextInput::setText(const QString& text)
{
    if (m_single) {
        m_single->setText(m_maxBytes > 0 ? fitStart(text, m_maxBytes) : text);
        return;
    }
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_multi->setPlainText(m_maxBytes > 0 ? fitStart(plain, m_maxBytes) : plain);
}

void TextInput::setMaxBytes(int bytes)
{
    m_maxBytes = std::max(bytes, 0);
    const QString present = m_single ? m_single->text() : m_multi->toPlainText();
    if (m_maxBytes > 0 && storedBytes(present) > m_maxBytes)
        setText(present);
}

bool TextInput::isReadOnly() const
{
    return m_single ? m_single->isReadOnly() : m_multi->isReadOnly();
}

void TextInput::setReadOnly(bool readOnly)
{
    if (m_single)
        m_single->setReadOnly(readOnly);
    else
        m_multi->setReadOnly(readOnly);
}

void TextInput::selectAll()
{
    if (m_single)
        m_single->selectAll();
    else
        m_multi->selectAll();
}

QWidget* TextInput::editor() const
{
    return m_single ? static_cast<QWidget*>(m_single) : m_multi;
}

bool TextInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit enterPressed();
    }
    return QWidget::eventFilter(watched, event);
}

// What the user just put into a box of several lines and does not fit is taken out again:
// whole characters before the cursor.
void TextInput::fitMultiLine()
{
    const QString text = m_multi->toPlainText();
    if (m_maxBytes <= 0 || storedBytes(text) <= m_maxBytes)
        return;
    QTextCursor cursor = m_multi->textCursor();
    const qsizetype pos = cursor.position();
    qsizetype start = dropStart(text, pos, m_maxBytes);
    qsizetype end = pos;
    if (start < 0) {
        start = fitStart(text, m_maxBytes).size();
        end = text.size();
    }
    const QSignalBlocker quiet(m_multi);
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    showLimit();
}

QString TextInput::limitText() const
{
    return QStringLiteral("入力できるのは全角 %1 文字（半角 %2 文字）までです。").arg(m_maxBytes / 2).arg(m_maxBytes);
}

// What the user put in and did not fit is never dropped unnoticed: a beep and the limit under the box.
void TextInput::showLimit()
{
    QApplication::beep();
    QToolTip::showText(editor()->mapToGlobal(QPoint(0, editor()->height())), limitText(), editor());
    emit limitReached();
}
