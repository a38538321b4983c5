#pragma once
// Walks a screen's Tab order through one of its panels as a user does, and checks it against the
// panel as laid out on the screen: every control of the panel once, each one after the one
// before it in reading order (on a lower row, or on the same row further right).
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace TabWalk {

// The control a focused widget belongs to: the combo box of its own line edit, the input that
// hands its focus to the widget.
inline QWidget* controlOf(QWidget* focus)
{
    QWidget* control = focus;
    for (QWidget* w = focus->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* proxy = w->focusProxy();
        while (proxy && proxy->focusProxy())
            proxy = proxy->focusProxy();
        if (qobject_cast<QComboBox*>(w) || proxy == focus)
            control = w;
    }
    return control;
}

inline QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// b comes after a when a reader goes row by row, each row from left to right.
inline bool readsAfter(const QWidget* a, const QWidget* b)
{
    const QRect ra = onScreen(a), rb = onScreen(b);
    const bool sameRow = std::abs(ra.center().y() - rb.center().y()) < std::min(ra.height(), rb.height()) / 2;
    return sameRow ? rb.left() > ra.left() : rb.center().y() > ra.center().y();
}

// The controls of the panel the user can reach, in reading order.
inline QList<QWidget*> controlsIn(QWidget* panel)
{
    QList<QWidget*> controls;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !controls.contains(controlOf(w)))
            controls << controlOf(w);
    }
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return readsAfter(a, b); });
    return controls;
}

inline QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << w->objectName();
    return out;
}

// From the panel's first control, Tab until the focus leaves the panel or comes back.
inline QList<QWidget*> walk(QWidget* panel)
{
    QList<QWidget*> visited;
    const QList<QWidget*> controls = controlsIn(panel);
    if (controls.isEmpty())
        return visited;
    controls.first()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 100; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !panel->isAncestorOf(focus))
            break;
        QWidget* control = controlOf(focus);
        if (visited.contains(control))
            break;
        visited << control;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return visited;
}

// The walk meets every control of the panel once, in reading order.
inline void expectLayoutOrder(QWidget* panel)
{
    const QList<QWidget*> visited = walk(panel);
    const QList<QWidget*> controls = controlsIn(panel);
    ASSERT_FALSE(controls.isEmpty()) << "no control in " << panel->objectName().toStdString();
    EXPECT_EQ(names(visited), names(controls));
    for (qsizetype i = 1; i < visited.size(); ++i) {
        EXPECT_TRUE(readsAfter(visited[i - 1], visited[i]))
            << "Tab from " << visited[i - 1]->objectName().toStdString() << " goes to "
            << visited[i]->objectName().toStdString();
    }
}

} // namespace TabWalk
