#include "widgets/NumberInput.h"

#include "platform/NumberFormat.h"
#include "widgets/EditKeys.h"

#include <QFocusEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

double roundTo(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace

NumberInput::NumberInput(NumberUnit unit, QWidget* parent) : QLineEdit(parent), m_unit(unit)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_validator = new NumberEntryValidator(range(), this);
    setValidator(m_validator);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::textChanged, this, &NumberInput::onTextChanged);
}

Variant NumberInput::value() const
{
    return m_value;
}

void NumberInput::setValue(const Variant& value)
{
    double number = 0;
    if (value.isNull() || value.isEmpty() || (value.isString() && !NumberEntry::number(value.toString(), number, m_unit))) {
        present(Variant::null());
        return;
    }
    if (!value.isString())
        number = value.toDouble();
    present(roundTo(number, m_decimals));
}

void NumberInput::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_validator->setRange(range());
}

void NumberInput::setUnit(NumberUnit unit)
{
    m_unit = unit;
    m_validator->setRange(range());
}

QLabel* NumberInput::unitLabel(QWidget* parent)
{
    const QString word = NumberUnits::shown(m_unit);
    if (word.isEmpty())
        return nullptr;
    auto* label = new QLabel(word, parent);
    label->setBuddy(this);
    return label;
}

void NumberInput::setUsual(const UsualBound& usual)
{
    m_usual = usual;
    m_validator->setRange(range());
    markUnusual();
}

void NumberInput::setDecimals(int decimals)
{
    m_decimals = std::clamp(decimals, 0, 10);
    m_validator->setRange(range());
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

// A typed number of the range becomes the value at once; other text waits for the commit.
void NumberInput::onTextChanged()
{
    if (m_presenting)
        return;
    m_untouched = false;
    const NumberEntry::Reading typed = NumberEntry::read(text(), range());
    if (typed.verdict == NumberEntry::Reading::Refused)
        return;
    const Variant value = typed.verdict == NumberEntry::Reading::Number ? Variant(typed.value) : Variant::null();
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

// The typed text becomes the value, or no value, and is written in the box's form; text that is
// no number of the range is refused whole and the box keeps the value it had.
void NumberInput::commit()
{
    if (m_untouched) { // a value the program set stays as it is, within the range or not
        present(m_value);
        return;
    }
    const NumberEntry::Reading typed = NumberEntry::read(text(), range());
    switch (typed.verdict) {
    case NumberEntry::Reading::Empty: setValue(Variant::null()); break;
    case NumberEntry::Reading::Number:
        setValue(typed.value);
        NumberEntry::remark(this, rect(), range(), typed.value);
        break;
    case NumberEntry::Reading::Refused: {
        const QString refused = text();
        present(m_written);
        NumberEntry::refuse(this, range(), refused);
        break;
    }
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
    markUnusual();
    if (changed)
        emit valueChanged();
}

void NumberInput::markUnusual()
{
    // 0 is the value of a box never typed; a typed 0 past the usual values was said when typed
    const double value = m_value.isNull() ? 0 : m_value.toDouble();
    const QString said = value == 0 ? QString() : m_usual.said(value);
    if (said == m_unusual)
        return;
    m_unusual = said;
    setToolTip(said);
    update();
}

void NumberInput::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (m_unusual.isEmpty())
        return;
    // an orange frame, which hides none of the digits
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xe0, 0x70, 0x00), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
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
    const QString typed = NumberEntry::ascii(event->text());
    m_reactivated = false;
    if (typed.size() == 1 && m_untouched && !isReadOnly() && (m_value.isNull() || m_value.toDouble() == 0)) {
        if (typed[0].isDigit() || typed[0] == QLatin1Char('-') || typed[0] == QLatin1Char('+'))
            selectAll();
    }
    QLineEdit::keyPressEvent(event);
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
