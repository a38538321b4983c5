#include "widgets/CompositionGuard.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

CompositionGuard::CompositionGuard(QComboBox* combo) : QObject(combo), m_combo(combo) {}

void CompositionGuard::hold(QComboBox* combo)
{
    QLineEdit* line = combo->lineEdit();
    if (!line)
        return;
    auto* guard = new CompositionGuard(combo);
    // The input method talks to the focused combo, which hands its events to the line edit.
    combo->installEventFilter(guard);
    line->installEventFilter(guard);
}

// The event goes on to its receiver with the completer taken off for its length.
bool CompositionGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (m_passing || event->type() != QEvent::InputMethod)
        return false;
    QLineEdit* line = m_combo->lineEdit();
    if (!line || !line->completer())
        return false;
    const QPointer<QCompleter> completer = line->completer();
    line->setCompleter(nullptr);
    m_passing = true;
    QCoreApplication::sendEvent(watched, event);
    m_passing = false;
    if (completer)
        line->setCompleter(completer);
    return true;
}
