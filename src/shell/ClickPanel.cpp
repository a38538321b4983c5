/*
 * Paints a focusable caption box and turns a left-button release inside it, or Space, Return or
 * Enter, into clicked(). The enter, leave and hide handlers and putOut() share one flag,
 * m_pointerOn. isLit() combines it with the enabled state and the hover caption each time a colour
 * is asked for, so no separate lit state can go stale.
 */
#include "shell/ClickPanel.h"

#include "widgets/WinColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ClickPanel::ClickPanel(const QString& caption, bool bRoundFrame, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_roundFrame(bRoundFrame)
{
    // Focus comes by the Tab key only, so a mouse click leaves it in the widget the user was
    // working in.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ClickPanel::setCaptionColor(std::int32_t color)
{
    m_captionColor = color;
    update();
}

void ClickPanel::setFrameColor(std::int32_t color)
{
    m_frameColor = color;
    update();
}

void ClickPanel::setHoverColors(std::int32_t caption, std::optional<std::int32_t> frame)
{
    m_hoverCaption = caption;
    m_hoverFrame = frame;
    update();
}

// The optional is tested for presence, not value: a hover caption of 0x000000 still lights the
// panel, while a panel without one never uses its hover frame colour.
bool ClickPanel::isLit() const
{
    return m_pointerOn && isEnabled() && m_hoverCaption;
}

std::int32_t ClickPanel::captionColor() const
{
    return isLit() ? *m_hoverCaption : m_captionColor;
}

std::int32_t ClickPanel::frameColor() const
{
    return isLit() && m_hoverFrame ? *m_hoverFrame : m_frameColor;
}

void ClickPanel::putOut()
{
    setPointerOn(false);
}

void ClickPanel::setPointerOn(bool on)
{
    m_pointerOn = on;
    update();
}

QSize ClickPanel::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_caption) + 24, fm.height() + 14};
}

void ClickPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels: at a width of 100 it
    // runs from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_roundFrame) {
        const QColor frame = WinColor::toColor(frameColor());
        p.setPen(frame);
        p.setBrush(frame);
        p.drawRoundedRect(box, 8, 8);
        // The caption sits on a raised face inside the frame.
        const QRectF face = box.adjusted(4, 4, -4, -4);
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(palette().color(QPalette::Button));
        p.drawRect(face);
    } else {
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(palette().color(QPalette::Button));
        p.drawRect(box);
    }
    p.setPen(isEnabled() ? WinColor::toColor(captionColor()) : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, m_caption);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(6.5, 6.5, -6.5, -6.5));
    }
}

void ClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed, even after a drag outside it, so
    // letting go elsewhere cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit clicked();
    else
        QWidget::keyPressEvent(event);
}

void ClickPanel::enterEvent(QEnterEvent*)
{
    setPointerOn(true);
    emit entered();
}

void ClickPanel::leaveEvent(QEvent*)
{
    setPointerOn(false);
    emit left();
}

void ClickPanel::hideEvent(QHideEvent*)
{
    // A hidden panel gets no leave event when the pointer moves on.
    setPointerOn(false);
}
