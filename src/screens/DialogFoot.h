#pragma once
// The foot of a dialog: its OK and cancel buttons at the right, named and captioned by the
// dialog; Enter presses neither.
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

struct DialogFoot {
    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;

    static DialogFoot build(QWidget* dialog, const QString& okName, const QString& okCaption, const QString& cancelName,
                            const QString& cancelCaption);
};
