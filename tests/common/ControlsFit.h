#pragma once
// A window as the user works it: every control it shows (button, box, list, frame, bar) is as
// high as it needs at the least, wide enough to click, and lies inside its frame and the window.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace controls_fit {

inline bool isControl(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QComboBox*>(&widget)
        || (qobject_cast<const QLineEdit*>(&widget) && !qobject_cast<const QComboBox*>(widget.parentWidget()))
        || qobject_cast<const QAbstractSpinBox*>(&widget)
        || (qobject_cast<const QAbstractItemView*>(&widget) && !qobject_cast<const QHeaderView*>(&widget))
        || qobject_cast<const QGroupBox*>(&widget) || qobject_cast<const QTextEdit*>(&widget)
        || qobject_cast<const QPlainTextEdit*>(&widget) || qobject_cast<const QProgressBar*>(&widget)
        || qobject_cast<const QTabWidget*>(&widget);
}

inline QString described(const QWidget& widget)
{
    const QString name = widget.objectName().isEmpty() ? QString() : QLatin1Char(' ') + widget.objectName();
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    const auto* frame = qobject_cast<const QGroupBox*>(&widget);
    const QString text = button ? button->text() : frame ? frame->title() : QString();
    return QString::fromLatin1(widget.metaObject()->className()) + name
        + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// The faults of the window's controls, one line each; none when every control is usable.
inline QStringList faults(const QWidget& window)
{
    constexpr int kClickable = 12;   // px: the least width a control is found and clicked in
    QStringList found;
    const QRect inside = window.rect();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!isControl(*widget) || !widget->isVisibleTo(&window) || widget->window() != &window)
            continue;
        QSize needs = widget->minimumSizeHint();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))   // a line of text shows, it scrolls
            needs.setHeight(qMin(needs.height(), area->fontMetrics().lineSpacing() + 2 * area->frameWidth()));
        const QString what = described(*widget);
        if (widget->height() < needs.height() || widget->width() < qMin(needs.width(), kClickable))
            found << QStringLiteral("%1 is %2 x %3 px, needs %4 x %5")
                         .arg(what)
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(qMin(needs.width(), kClickable))
                         .arg(needs.height());
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!inside.contains(inWindow))
            found << QStringLiteral("%1 lies outside the window").arg(what);
        const QWidget* parent = widget->parentWidget();
        if (parent && parent != &window && !parent->rect().contains(widget->geometry()))
            found << QStringLiteral("%1 lies outside its %2").arg(what, described(*parent));
    }
    return found;
}

} // namespace controls_fit

// Fails the test for each control of the window that cannot be seen whole or used.
inline void checkControls(const QWidget& window, const QString& name)
{
    for (const QString& fault : controls_fit::faults(window))
        ADD_FAILURE() << name.toStdString() << ": " << fault.toStdString();
}
