/*
 * Keeps the full text apart from the shown one, so each resize cuts afresh from the whole.
 */
#include "widgets/ElidedLabel.h"

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored keeps the text's size hint from widening the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}
