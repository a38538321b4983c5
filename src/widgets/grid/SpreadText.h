#pragma once
// Texts of grid cells by kind: how a written text is stored, and the edit, display and value
// forms of a stored text. Numbers are stored as plain decimal text rounded to the cell's
// decimals; check boxes as "1" or "0"; every other kind as written.
#include "widgets/grid/SpreadCellStyle.h"

#include <QString>

namespace SpreadText {

// The text a write stores in a cell of this format. A number cell keeps "" for a text that is no
// number; a check box is ticked by "1", "True" or any non-zero number.
QString stored(const SpreadCellStyle& style, const QString& written);

// Reads a number as typed or written: blanks, grouping commas, the currency sign, "%" and
// full-width forms allowed.
bool parseNumber(const QString& text, double& value);

// The number of a number cell's stored text rounded to its decimals; false when empty or no number.
bool number(const SpreadCellStyle& style, const QString& stored, double& value);

int decimalsOf(const SpreadCellStyle& style);

// A typed text in the case of an edit cell.
QString cased(SpreadCharCase charCase, const QString& typed);

// Numbers with their decimals and without grouping, a button's caption: what an editor starts
// from and what the cell's text reads as.
QString edit(const SpreadCellStyle& style, const QString& stored);
// What the cell shows: numbers grouped, with the currency sign and "%" where set.
QString display(const SpreadCellStyle& style, const QString& stored);
// The cell's value: numbers in their shortest form, dates and times as digits only.
QString value(const SpreadCellStyle& style, const QString& stored);

}
