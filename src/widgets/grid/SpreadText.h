#pragma once
// Texts of grid cells by kind: how a written text or number is stored, and the edit, display and
// value forms of what a cell holds. Number cells hold the number rounded to the cell's decimals
// (its text is made only to show it); check boxes "1" or "0"; every other kind the text as written.
#include "widgets/NumberEntry.h"
#include "widgets/grid/SpreadCellStyle.h"

#include <QString>

#include <variant>

// What a cell holds: a number, or a text.
struct SpreadStored {
    QString text;
    double number = 0;
    int decimals = -1; // 0 or more: the cell holds `number`, written with that many decimals

    bool isNumber() const { return decimals >= 0; }
    bool isEmpty() const { return !isNumber() && text.isEmpty(); }
    // The text held: a number in plain decimals.
    QString toText() const;
    bool operator==(const SpreadStored&) const = default;
};

// What a program writes into a cell: a number as it is, or a text (read while it is written).
using SpreadWritten = std::variant<double, QStringView>;

namespace SpreadText {

// What a write stores in a cell of this format. A number cell keeps "" for a text that is no
// number; a check box is ticked by "1", "True" or any non-zero number.
SpreadStored stored(const SpreadCellStyle& style, const QString& written);
// Whether a cell of this format keeps a text as it is written.
inline bool keepsText(const SpreadCellStyle& style)
{
    return !isNumericKind(style.kind) && style.kind != SpreadCellKind::Check;
}
// The same for a number written as it is: a number cell keeps it without a trip through text.
SpreadStored stored(const SpreadCellStyle& style, double written);
// Either of the two.
SpreadStored stored(const SpreadCellStyle& style, const SpreadWritten& written);

// The number held, or read from the text held; false when empty or no number.
bool numberOf(const SpreadStored& stored, double& value);
// That number rounded to the cell's decimals.
bool number(const SpreadCellStyle& style, const SpreadStored& stored, double& value);

inline int decimalsOf(const SpreadCellStyle& style)
{
    return style.kind == SpreadCellKind::Integer ? 0 : qBound(0, style.decimals, 14);
}
// The unit a number cell holds.
NumberUnit unitOf(const SpreadCellStyle& style);
// The range and decimals a number cell takes typed numbers in.
NumberRange rangeOf(const SpreadCellStyle& style);
// A number in plain decimals, never "-0".
QString fixed(double value, int decimals);

// A typed text in the case of an edit cell.
QString cased(SpreadCharCase charCase, const QString& typed);

// Numbers with their decimals and without grouping, a button's caption: what an editor starts
// from and what the cell's text reads as.
QString edit(const SpreadCellStyle& style, const SpreadStored& stored);
// The zeros `edit` adds to a number written as this text into a cell of this format, when it
// gives the text back with its missing places filled ("-12.5" gives "-12.50" where the cell keeps
// two, "7" gives "7.00" with the point): 0 where it gives it back as it stands; -1 where it writes
// it otherwise. So for a number cell's plain decimals of at most its places and 15 digits.
inline qsizetype zerosToEdit(const SpreadCellStyle& style, QStringView text)
{
    if (!isNumericKind(style.kind))
        return -1;
    const qsizetype end = text.size();
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    bool zero = true;
    qsizetype at = first;
    const auto digits = [&] {
        const qsizetype from = at;
        for (; at < end && text[at] >= u'0' && text[at] <= u'9'; ++at)
            zero &= text[at] == u'0';
        return at - from;
    };
    const qsizetype whole = digits();
    if (whole == 0 || (whole > 1 && text[first] == u'0'))
        return -1;
    const int decimals = decimalsOf(style);
    qsizetype places = 0;
    if (at < end && text[at] == u'.') {
        ++at;
        if ((places = digits()) == 0)
            return -1;
    }
    if (at != end || places > decimals || whole + decimals > 15 || (zero && first > 0)) // never "-0"
        return -1;
    return decimals - places;
}
// Whether `edit` gives back, as it stands, a number written as this text (zerosToEdit).
inline bool editsNumberAsWritten(const SpreadCellStyle& style, QStringView text)
{
    return zerosToEdit(style, text) == 0;
}
// Appends the number text with `zeros` more places (zerosToEdit) to `out`.
inline void appendFilled(QStringView text, qsizetype zeros, QString& out)
{
    out.append(text);
    if (!text.contains(u'.'))
        out.append(u'.');
    for (qsizetype i = 0; i < zeros; ++i)
        out.append(u'0');
}
// The same for a text written (as a number read from it where `number`): a text the cell keeps,
// or an empty text in any cell but a check box or a button.
inline bool editsAsWritten(const SpreadCellStyle& style, QStringView text, bool number)
{
    if (number)
        return editsNumberAsWritten(style, text);
    return style.kind != SpreadCellKind::Button && (keepsText(style) || (text.isEmpty() && style.kind != SpreadCellKind::Check));
}
// What the cell shows: numbers grouped, with the currency sign and "%" where set.
QString display(const SpreadCellStyle& style, const SpreadStored& stored);
// The cell's value: numbers in their shortest form, dates and times as digits only.
QString value(const SpreadCellStyle& style, const SpreadStored& stored);

}
