/*
 * Builds framed labels, shows message boxes and answers two questions about a form's widgets:
 * which caption belongs to a box, and which control follows another. The plain message functions
 * go straight to MessageService with the program name, while an unexpected exception is first
 * converted by ErrorOf and then handed to ShowErrMsg. Nothing is remembered between calls; the
 * answers come from the arguments and the live layout.
 */
#include "regions/RegionWidgets.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/VbError.h"
#include "screens/MduMainForms.h"
#include "widgets/MousePointer.h"
#include "widgets/NumberInput.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace RegionWidgets {

QLabel* hintLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLabel* titleLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    return label;
}

void warn(const QString& text)
{
    MessageService::show(text, AppPaths::programName(), MessageIcon::Warning);
}

bool confirmed(const QString& text)
{
    // An answer other than Yes counts as a refusal, so callers can simply stop on false.
    return MessageService::show(text, AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                                MessageAnswer::No)
           == MessageAnswer::Yes;
}

void showLoadError(const VbError& error)
{
    MessageService::show(QStringLiteral("エラー番号：") + QString::number(error.number()) + QLatin1Char(' ')
                             + error.description(),
                         AppPaths::programName(), MessageIcon::Critical);
}

void showUnexpected(const std::exception& error)
{
    MduMain::ShowErrMsg(MduMain::ErrorOf(error));
}

namespace {

// Whether the layout holds the widget, in itself or in a layout it holds.
bool holds(const QLayout* layout, const QWidget* widget)
{
    // An item that is itself a layout has no widget, so nested layouts are searched by recursion.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

} // namespace

QString rowCaption(const QWidget* box)
{
    const auto* grid = box->parentWidget() ? qobject_cast<const QGridLayout*>(box->parentWidget()->layout()) : nullptr;
    for (int i = 0; grid && i < grid->count(); ++i) {
        QLayoutItem* item = grid->itemAt(i);
        // A box may sit directly in the grid or inside a line layout that fills one cell; both
        // lead to the same grid row.
        if (item->widget() != box && !(item->layout() && holds(item->layout(), box)))
            continue;
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(i, &row, &col, &rows, &cols);
        const QLayoutItem* lead = grid->itemAtPosition(row, 0);
        const auto* label = lead ? qobject_cast<const QLabel*>(lead->widget()) : nullptr;
        if (!label)
            return QString();
        const QLayout* line = item->layout();
        if (!line)
            return label->text();
        // the word after the box, where the row holds more than one number box
        int boxes = 0;
        QString after;
        // With 取引時点 in column 0 and three number boxes each followed by a word, the first box
        // gives boxes = 3, after = 年 and the result 取引時点の年. A line with one number box keeps the
        // lead label alone.
        for (int k = 0; k < line->count(); ++k) {
            const QWidget* w = line->itemAt(k)->widget();
            if (qobject_cast<const NumberInput*>(w))
                ++boxes;
            const auto* next = w == box && k + 1 < line->count() ? qobject_cast<const QLabel*>(line->itemAt(k + 1)->widget())
                                                                 : nullptr;
            if (next && !next->buddy()) // a word, not the unit label
                after = next->text();
        }
        return boxes > 1 && !after.isEmpty() ? label->text() + QStringLiteral("の") + after : label->text();
    }
    return QString();
}

void moveFocus(QWidget* form, const QList<QWidget*>& focusTable, QWidget* from)
{
    if (!form->isVisible() || focusTable.isEmpty())
        return;
    const qsizetype i = focusTable.indexOf(from);
    // indexOf gives -1 for a control outside the table. In a table of three, index 0 leads to 1,
    // while 2 and -1 both lead to 0.
    QWidget* next = i < 0 || i == focusTable.size() - 1 ? focusTable.first() : focusTable.at(i + 1);
    MduMain::SetFocusSafe(form, next);
}

} // namespace RegionWidgets
