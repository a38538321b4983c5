/*
 * Builds a pane whose guide label and record body share one grid cell, and switches between them.
 * The struct only holds pointers, so copies of it drive the same widgets and its methods can be
 * const. The open record's key lives on the frame as a dynamic property, which all copies
 * therefore share.
 */
#include "screens/GuidePane.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

GuidePane GuidePane::build(const QMargins& bodyMargins)
{
    // Created without a parent: the caller has to place the frame in a layout or parent, which
    // then owns it and everything below.
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("PanRight"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* stack = new QGridLayout(frame);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(frame);
    text->setObjectName(QStringLiteral("PanRightText"));
    text->setAlignment(Qt::AlignCenter);
    stack->addWidget(text, 0, 0);

    auto* body = new QWidget(frame);
    body->setObjectName(QStringLiteral("PanRightBody"));
    body->setAutoFillBackground(true);
    stack->addWidget(body, 0, 0);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(bodyMargins);
    rows->setSpacing(3);
    return {frame, text, body, rows};
}

void GuidePane::showGuide(const QString& guide) const
{
    setTag(QString());
    body->hide();
    text->setText(guide);
    text->show();
}

void GuidePane::showBody() const
{
    // The tag is untouched here; the caller sets the record's key with setTag.
    body->show();
    text->hide();
    text->clear();
}

QString GuidePane::tag() const
{
    return frame->property("Tag").toString();
}

void GuidePane::setTag(const QString& tag) const
{
    frame->setProperty("Tag", tag);
}
