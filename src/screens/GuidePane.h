#pragma once
// The right pane of a list-and-record screen: a guide text ("PanRightText") or the open record's
// body ("PanRightBody"), one above the other; the screen shows one of them at a time. The key of
// the open record is the frame's "Tag", "" while the guide shows.
#include <QMargins>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

struct GuidePane {
    QFrame* frame;
    QLabel* text;
    QWidget* body;
    QVBoxLayout* bodyLayout; // the body's rows, with these margins and a spacing of 3

    static GuidePane build(const QMargins& bodyMargins);

    // The guide text in place of the body, no record open.
    void showGuide(const QString& guide) const;
    // The body in place of the guide text, which is cleared.
    void showBody() const;
    QString tag() const;
    void setTag(const QString& tag) const;
};
