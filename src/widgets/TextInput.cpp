/*
 * Puts one interface over a QLineEdit or a QPlainTextEdit; the constructor creates one of them,
 * and the pointer left null tells the methods which kind they serve. A single line is cut by its
 * validator, several lines by the textChanged handler once the change is in. Both ways report
 * through showLimit. setText cuts beforehand, so the program's own sets pass both checks without a
 * note.
 */
#include "widgets/TextInput.h"

#include "widgets/EditKeys.h"
#include "widgets/TextLimit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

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
            // Cut first, so that the comparison and the signal see the text that stays. The cut
            // blocks the editor's signals and so does not re-enter this handler.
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
        m_validator = new TextLimitValidator(m_limit, [this] { showLimit(); }, m_single);
        m_single->setValidator(m_validator);
        connect(m_single, &QLineEdit::textChanged, this, &TextInput::textChanged);
        edit = m_single;
    }
    layout->addWidget(edit);
    // Focus given to the box goes to the inner editor, which is also how TabOrder finds it.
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
        m_single->setText(m_limit.fitStart(text));
        return;
    }
    QString plain = text;
    // CR LF goes first; replacing a lone CR first would turn one CR LF into two line breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_multi->setPlainText(m_limit.fitStart(plain));
}

void TextInput::setMaxBytes(int bytes)
{
    m_limit.maxBytes = std::max(bytes, 0);
    // The validator holds its own copy of the limit, so a change has to be passed on.
    if (m_validator)
        m_validator->setLimit(m_limit);
    // Measured with bare LF, for which the limit already counts two bytes; text() would add a CR
    // to each break and count it again.
    const QString present = m_single ? m_single->text() : m_multi->toPlainText();
    if (!m_limit.fits(present))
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
        const auto* press = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the editor, which would otherwise handle it a second
        // time.
        if (EditKeys::redoIn(editor(), *press))
            return true;
        const int key = press->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            emit enterPressed();
    }
    return QWidget::eventFilter(watched, event);
}

// What the user just put into a box of several lines and does not fit is taken out again:
// whole characters before the cursor.
void TextInput::fitMultiLine()
{
    if (m_limit.cut(m_multi))
        showLimit();
}

// What the user put in and did not fit is never dropped unnoticed: a beep and the limit under the box.
void TextInput::showLimit()
{
    m_limit.show(editor());
    emit limitReached();
}
