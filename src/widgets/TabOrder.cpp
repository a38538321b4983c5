/*
 * Walks a form's layouts depth first into a flat list of the widgets that take Tab, then links
 * neighbours in that list. collectLayout sorts the items of one layout, and collect decides
 * whether a widget is a control or a container to descend into; the two call each other until the
 * nesting ends. The order is a snapshot: a control added to a layout later is not in it.
 */
#include "widgets/TabOrder.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QWidget>

#include <algorithm>

namespace TabOrder {

namespace {

void collect(QWidget* widget, QList<QWidget*>& controls);

void collectLayout(QLayout* layout, QList<QWidget*>& controls)
{
    struct Placed {
        int row, col;
        QLayoutItem* item;
    };
    QList<Placed> items;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        // Without a grid an item keeps row 0 and its index as column, so the sort leaves a box
        // layout as it was.
        int row = 0, col = i, rowSpan = 0, colSpan = 0;
        if (grid)
            grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        items.append({row, col, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
    for (const Placed& placed : std::as_const(items)) {
        if (QWidget* widget = placed.item->widget())
            collect(widget, controls);
        else if (QLayout* inner = placed.item->layout())
            collectLayout(inner, controls);
    }
}

// The widget that takes the focus for a control handing it on to a child of its own.
QWidget* focusTaker(QWidget* widget)
{
    QWidget* proxy = widget;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    // A proxy outside the widget is refused: it has its own place in the form and could otherwise
    // be listed twice.
    return proxy != widget && widget->isAncestorOf(proxy) && (proxy->focusPolicy() & Qt::TabFocus) ? proxy : nullptr;
}

void collect(QWidget* widget, QList<QWidget*>& controls)
{
    if (widget->isWindow())
        return;
    if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
        if (scroll->widget()) {
            scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to its controls, not to the area itself
            collect(scroll->widget(), controls);
        }
        return;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
        for (int i = 0; i < splitter->count(); ++i)
            collect(splitter->widget(i), controls);
        return;
    }
    // Tested before the layout, so a control built from inner widgets counts once and its parts
    // stay out of the list.
    if (widget->focusPolicy() & Qt::TabFocus) {
        controls.append(widget);
        return;
    }
    if (QWidget* taker = focusTaker(widget)) {
        controls.append(taker);
        return;
    }
    if (widget->layout())
        collectLayout(widget->layout(), controls);
}

} // namespace

QList<QWidget*> inLayoutOrder(QWidget* form)
{
    QList<QWidget*> controls;
    if (form->layout())
        collectLayout(form->layout(), controls);
    return controls;
}

void followLayout(QWidget* form)
{
    const QList<QWidget*> controls = inLayoutOrder(form);
    // Runs front to back because each call puts the second widget behind the first: A, B, C gives
    // (A, B), then (B, C).
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace TabOrder
