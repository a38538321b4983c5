#pragma once
// What the registration screens of regions and comparison cases share beside their skeleton:
// the sunken hint and raised title labels, their message boxes, the guard of a command and the
// Enter walk along a focus table.
#include <QList>
#include <QString>

#include <exception>

class QLabel;
class QWidget;
class VbError;

namespace RegionWidgets {

// A sunken, wrapping label (hints, guide lines).
QLabel* hintLabel(const QString& name, const QString& text, QWidget* parent);
// A raised label (titles over lists and panels).
QLabel* titleLabel(const QString& name, const QString& text, QWidget* parent);

// A warning box.
void warn(const QString& text);
// True when the user answers Yes to the question (No is the default).
bool confirmed(const QString& text);
// "エラー番号：" with the error's number and description.
void showLoadError(const VbError& error);
// The shared error box.
void showUnexpected(const std::exception& error);
// Runs a step; an unexpected error shows the shared error box.
template <typename F>
void trapped(F&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        showUnexpected(error);
    }
}

// The caption a card shows for a box: the label that leads its row of the frame's grid; for one of
// several number boxes in a row, with the word after it ("取引時点の年"). "" for a box in no such row.
QString rowCaption(const QWidget* box);

// Enter in a control of the focus table: the focus goes to the next one, from the last (or from
// a control not in the table) to the first. Nothing while the form is not visible.
void moveFocus(QWidget* form, const QList<QWidget*>& focusTable, QWidget* from);

} // namespace RegionWidgets
