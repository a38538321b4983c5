#pragma once
// The number input box: a value in its unit within a range with a fixed number of decimals, or
// no value (an empty box). It has no spin buttons and takes no input-method composition. What it takes of
// typed text is NumberEntry's rule: full-width forms count as ASCII; text that is no number of
// the range (letters among the digits, too many digits or places, a minus sign where the range
// has none) stays in sight as typed, and the box refuses it whole when it is committed: it keeps
// the value it had and shows why beside itself. While it has the focus it shows the plain number
// to edit; otherwise the value in its display format. A box showing 0 or nothing takes typed
// digits as the whole value. The click that gives the box the focus selects the whole value, as
// Tab does, and so does the first click after its window got the focus back (a message box
// closed); a second click places the cursor. A value past the usual ones is said beside the box when
// typed, and stays marked (an orange frame, the reason in its tool tip) while it stands.
#include "platform/Variant.h"
#include "widgets/NumberEntry.h"

#include <QLineEdit>

class QLabel;

class NumberInput : public QLineEdit {
    Q_OBJECT
public:
    // Every box states the unit of its value: the signs it takes and what a refusal names.
    explicit NumberInput(NumberUnit unit, QWidget* parent = nullptr);

    NumberUnit unit() const { return m_unit; }
    void setUnit(NumberUnit unit);
    // A label for beside the box showing the unit it reads numbers in, with the box as its buddy;
    // null for a count.
    QLabel* unitLabel(QWidget* parent = nullptr);

    // Double, or Null when the box is empty.
    Variant value() const;
    // Null or Empty empties the box; a number is rounded to the decimals and shown as it is, also
    // outside the range (only typed text is held to it); a text is read by NumberEntry's rule in
    // the box's unit (a text that is no number empties the box).
    void setValue(const Variant& value);

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // The range typed values are held to; the present value stays. At first -99,999,999 to
    // 99,999,999.
    void setRange(double minimum, double maximum);

    // The values the box usually takes; a typed value past them is taken and said to be unusual.
    UsualBound usual() const { return m_usual; }
    void setUsual(const UsualBound& usual);
    // What the box says of its value while it stands: "" for a usual one or none.
    QString unusualWord() const { return m_unusual; }

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // Digits of the display as "##,###,##0.00": "," groups the whole part by thousands, each "0"
    // before the point is a digit always shown, the places after the point are always shown.
    // Empty: the plain number with its decimals.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    // The value as the display format writes it.
    QString displayText(double value) const;

signals:
    // After every change of the value: typed, committed or set by the program.
    void valueChanged();
    // The Enter key was pressed; the typed value has been committed.
    void enterPressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    NumberRange range() const { return {m_minimum, m_maximum, m_decimals, m_unit, m_usual}; }
    void onTextChanged();
    void commit();
    void present(const Variant& value);
    // While the value is past the usual ones, the box keeps an orange frame and says why in its tool
    // tip, after the focus left as well (the sheet's note names the value).
    void markUnusual();
    QString editText(double value) const;

    double m_minimum = -99999999;
    double m_maximum = 99999999;
    int m_decimals = 0;
    NumberUnit m_unit;
    UsualBound m_usual;
    QString m_displayFormat;
    Variant m_value = Variant::null();
    Variant m_written = Variant::null(); // the value the box last wrote itself, kept when an entry is refused
    QString m_unusual;         // said of the value standing, past the usual ones
    bool m_editing = false;    // has the focus: shows the plain number
    bool m_presenting = false; // the box writes its own text
    bool m_untouched = true;   // shows what the box wrote itself, not typed into since
    bool m_clickedIn = false;  // the button pressed that gave the box the focus is still down
    bool m_reactivated = false; // the focus came back with the window; no click or key since
    NumberEntryValidator* m_validator;
};
