#include "widgets/NumberInput.h"

#include "platform/NumberFormat.h"
#include "widgets/EditKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A typed number: sign, whole digits, places; grouping commas and blanks around are ignored.
struct TypedNumber {
    bool valid = false;    // the form of a number, perhaps unfinished
    bool negative = false;
    QString whole;
    QString places;
    bool hasPoint = false;

    bool complete() const { return valid && (!whole.isEmpty() || !places.isEmpty()); }
    double value() const
    {
        const QString text = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole)
                             + (places.isEmpty() ? QString() : QLatin1Char('.') + places);
        return text.toDouble();
    }
};

// Full-width digits, signs, point and comma as the input method writes them, in their half-width forms.
QChar halfWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QLatin1Char(char('0' + (u - 0xFF10)));
    switch (u) {
    case 0xFF0D: // －
    case 0x2212: // −
    case 0x30FC: // ー
        return QLatin1Char('-');
    case 0xFF0B:
        return QLatin1Char('+');
    case 0xFF0E: // ．
    case 0x3002: // 。
        return QLatin1Char('.');
    case 0xFF0C: // ，
    case 0x3001: // 、
        return QLatin1Char(',');
    case 0x3000:
        return QLatin1Char(' ');
    default:
        return c;
    }
}

void toHalfWidth(QString& text)
{
    for (QChar& c : text)
        c = halfWidth(c);
}

TypedNumber readTyped(const QString& input)
{
    static const QRegularExpression form(QStringLiteral(R"(^(-?)(\d*)(\.(\d*))?$)"));
    QString text = input;
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const QRegularExpressionMatch m = form.match(text);
    TypedNumber n;
    if (!m.hasMatch())
        return n;
    n.valid = true;
    n.negative = !m.captured(1).isEmpty();
    n.whole = m.captured(2);
    n.hasPoint = !m.captured(3).isEmpty();
    n.places = m.captured(4);
    return n;
}

double roundTo(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

// Refuses a keystroke that leaves the box's form (places) or that takes the number past the end of
// the range that typing more digits cannot come back from. A minus sign stays, so that a negative
// number is refused whole when it is committed, never read as its digits.
class NumberText : public QValidator {
public:
    explicit NumberText(NumberInput& box) : QValidator(&box), m_box(box) {}

    State validate(QString& input, int&) const override
    {
        toHalfWidth(input);
        const TypedNumber n = readTyped(input);
        if (input.trimmed().isEmpty())
            return Acceptable;
        if (!n.valid || (n.hasPoint && m_box.decimals() == 0) || n.places.size() > m_box.decimals())
            return Invalid;
        if (!n.complete() || (n.negative && m_box.minimum() >= 0))
            return Intermediate;
        const double v = n.value();
        if ((v > m_box.maximum() && v > 0) || (v < m_box.minimum() && v < 0))
            return Invalid;
        return v > m_box.maximum() || v < m_box.minimum() ? Intermediate : Acceptable;
    }

private:
    const NumberInput& m_box;
};

} // namespace

NumberInput::NumberInput(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumberText(*this));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::textChanged, this, &NumberInput::onTextChanged);
    connect(this, &QLineEdit::inputRejected, this,
            [this] { RefuseNumber(*this, m_minimum, m_maximum, m_decimals, m_typed); });
}

QString NumberRefusalText(double minimum, double maximum, int decimals, const QString& refused)
{
    QString text = refused;
    toHalfWidth(text);
    const QString from = QString::number(minimum, 'f', decimals);
    const QString to = QString::number(maximum, 'f', decimals);
    const QString range = decimals == 0
                              ? QStringLiteral("入力できるのは %1～%2 の整数です。").arg(from, to)
                              : QStringLiteral("入力できるのは %1～%2 の数値（小数 %3 桁まで）です。").arg(from, to).arg(decimals);
    return minimum >= 0 && text.contains(QLatin1Char('-')) ? QStringLiteral("マイナスの値は入力できません。") + range : range;
}

// Refused input is never dropped unnoticed. A refusal on commit comes as the focus moves on,
// which hides a tip: it shows again once the focus has settled.
void RefuseNumber(const QWidget& input, double minimum, double maximum, int decimals, const QString& refused)
{
    QApplication::beep();
    const QPoint under = input.mapToGlobal(QPoint(0, input.height()));
    const QString note = NumberRefusalText(minimum, maximum, decimals, refused);
    QToolTip::showText(under, note);
    QTimer::singleShot(0, qApp, [under, note] {
        if (!QToolTip::isVisible())
            QToolTip::showText(under, note);
    });
}

Variant NumberInput::value() const
{
    return m_value;
}

void NumberInput::setValue(const Variant& value)
{
    double number = 0;
    if (value.isNull() || value.isEmpty() || (value.isString() && !parseVbNumber(value.toString(), number))) {
        present(Variant::null());
        return;
    }
    if (!value.isString())
        number = value.toDouble();
    present(std::clamp(roundTo(number, m_decimals), m_minimum, m_maximum));
}

void NumberInput::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    if (!m_value.isNull())
        setValue(m_value);
}

void NumberInput::setDecimals(int decimals)
{
    m_decimals = std::clamp(decimals, 0, 10);
    if (!m_value.isNull())
        setValue(m_value);
}

void NumberInput::setDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    present(m_value);
}

QString NumberInput::displayText(double value) const
{
    return m_displayFormat.isEmpty() ? editText(value) : FormatNumber(value, m_displayFormat);
}

QString NumberInput::editText(double value) const
{
    return QString::number(value, 'f', m_decimals);
}

// A typed number in the range becomes the value at once; one outside it waits for the commit.
void NumberInput::onTextChanged()
{
    if (m_presenting)
        return;
    m_untouched = false;
    const TypedNumber n = readTyped(text());
    Variant typed = Variant::null();
    if (n.complete()) {
        const double v = n.value();
        if (v < m_minimum || v > m_maximum)
            return;
        typed = v;
    } else if (!text().trimmed().isEmpty()) {
        return;
    }
    if (typed == m_value)
        return;
    m_value = typed;
    emit valueChanged();
}

// The typed text becomes the value, or no value, and is written in the box's form; a number
// outside the range is refused and the box keeps the value it had.
void NumberInput::commit()
{
    const TypedNumber n = readTyped(text());
    if (!n.complete()) {
        setValue(Variant::null());
    } else if (const double v = n.value(); v >= m_minimum && v <= m_maximum) {
        setValue(v);
    } else {
        const QString refused = text();
        present(m_written);
        RefuseNumber(*this, m_minimum, m_maximum, m_decimals, refused);
    }
}

void NumberInput::present(const Variant& value)
{
    const bool changed = !(value == m_value);
    m_value = value;
    m_written = value;
    m_untouched = true;
    m_presenting = true;
    setText(value.isNull() ? QString() : m_editing ? editText(value.toDouble()) : displayText(value.toDouble()));
    m_presenting = false;
    if (changed)
        emit valueChanged();
}

void NumberInput::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        m_editing = true;
        present(m_value);
    }
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
    m_reactivated = event->reason() == Qt::ActiveWindowFocusReason;
    QLineEdit::focusInEvent(event);
}

void NumberInput::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        m_editing = false;
        commit();
    }
    m_clickedIn = m_reactivated = false;
    QLineEdit::focusOutEvent(event);
}

void NumberInput::keyPressEvent(QKeyEvent* event)
{
    if (EditKeys::redoIn(this, *event))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        emit enterPressed();
    }
    // A box still showing 0 (or nothing) takes a typed number as the whole value, wherever the caret is.
    const QString typed = event->text();
    m_typed = typed;
    m_reactivated = false;
    if (typed.size() == 1 && m_untouched && !isReadOnly() && (m_value.isNull() || m_value.toDouble() == 0)) {
        const QChar c = halfWidth(typed[0]);
        if (c.isDigit() || c == QLatin1Char('-'))
            selectAll();
    }
    QLineEdit::keyPressEvent(event);
    m_typed.clear();
}

// The press that brought the focus (or the first since the window got it back) selects the whole
// value, and dragging with it keeps it selected.
void NumberInput::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    m_clickedIn = m_clickedIn || std::exchange(m_reactivated, false);
    if (m_clickedIn && event->button() == Qt::LeftButton)
        selectAll();
}

void NumberInput::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_clickedIn)
        QLineEdit::mouseMoveEvent(event);
}

void NumberInput::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    m_clickedIn = false;
}
