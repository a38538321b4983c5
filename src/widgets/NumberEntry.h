#pragma once
// What a number box and a number grid cell take of what the user typed or pasted: one rule for
// both. Full-width digits, signs, point, comma and blank count as their ASCII forms; blanks
// around the number and commas between groups of three digits are allowed, a yen sign before it
// where the unit is yen and "%" after it where the unit is a percent or a fraction (a fraction
// reads "5%" as 0.05).
// Anything else is refused whole, never cut or stripped: a letter among the digits, a sign of
// another unit, more places than the input keeps, a number past the range (a minus sign where
// the range has none). The input then keeps the value it had and says why beside itself, naming
// its unit.
#include "platform/NumberUnit.h"
#include "platform/UsualBound.h"

#include <QString>
#include <QValidator>

class QRect;
class QWidget;

struct NumberRange {
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    NumberUnit unit = NumberUnit::Count;
    UsualBound usual; // a value past it is taken and said to be unusual
};

namespace NumberEntry {

// The text with full-width digits, signs, point, comma, blank, yen and percent signs in their
// ASCII forms.
QString ascii(const QString& typed);

// The number a text holds in the unit, read by the rule above whatever its range: for texts the
// program writes. False for an empty text or one of another form.
bool number(const QString& text, double& value, NumberUnit unit = NumberUnit::Count);

struct Reading {
    enum Verdict { Empty, Number, Refused };
    Verdict verdict = Empty;
    double value = 0;
};
// What the typed text enters: nothing (blank), a number of the range, or a refusal.
Reading read(const QString& typed, const NumberRange& range);

// Why the text is refused: that it takes no other characters, no sign of another unit or no minus
// sign, then its range and unit.
QString refusal(const NumberRange& range, const QString& refused);
// Beeps and shows the refusal beside the input, or beside an area of it (a grid cell).
void refuse(QWidget* input, const NumberRange& range, const QString& refused);
void refuse(QWidget* owner, const QRect& area, const NumberRange& range, const QString& refused);
// Says beside the input, or an area of it, that a value it took is past its usual bound; nothing
// for a usual one.
void remark(QWidget* owner, const QRect& area, const NumberRange& range, double taken);

} // namespace NumberEntry

// Writes full-width forms as they are read while the user types, and lets every other character
// stand: what is no number is refused whole when it is committed.
class NumberEntryValidator : public QValidator {
public:
    NumberEntryValidator(const NumberRange& range, QObject* parent) : QValidator(parent), m_range(range) {}
    void setRange(const NumberRange& range) { m_range = range; }
    State validate(QString& input, int& pos) const override;

private:
    NumberRange m_range;
};
