#pragma once
// The right pane of a list-and-record screen: a guide text ("PanRightText") or the open record's
// body ("PanRightBody"), one above the other; the screen shows one of them at a time.
#include <QMargins>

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
};
