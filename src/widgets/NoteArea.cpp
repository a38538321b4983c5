/*
 * Reports a height computed from the label's wrapped text as both size hint and minimum. The
 * vertical policy is fixed, so the layout follows that hint, and new text or a new width calls
 * updateGeometry to have it asked again.
 */
#include "widgets/NoteArea.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kLeastLines = 2;
constexpr int kMostLines = 6;

} // namespace

NoteArea::NoteArea(const QString& labelName, QWidget* parent) : QScrollArea(parent), m_label(new QLabel)
{
    m_label->setObjectName(labelName);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setStyleSheet(QStringLiteral("color: red;"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(m_label);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void NoteArea::setText(const QString& text)
{
    m_label->setText(text);
    m_label->setToolTip(text);
    setVisible(!text.isEmpty());
    updateGeometry();
}

int NoteArea::heightFor(int width) const
{
    const int line = m_label->fontMetrics().lineSpacing();
    const int margin = 4;
    // This is a height in pixels, not a count of lines; 0 for an empty text is raised to the
    // minimum below.
    const int lines = m_label->text().isEmpty() ? 0 : m_label->heightForWidth(width);
    // With a line spacing of 17 the result stays between 38 and 106.
    return std::clamp(lines, kLeastLines * line + margin, kMostLines * line + margin);
}

QSize NoteArea::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), heightFor(width())};
}

QSize NoteArea::minimumSizeHint() const
{
    return {QScrollArea::minimumSizeHint().width(), heightFor(width())};
}

// A new width may take more or fewer lines.
void NoteArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
}
