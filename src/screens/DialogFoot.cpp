/*
 * Builds the two buttons as children of the dialog and returns them with their row, which the
 * caller still has to add to a layout.
 */
#include "screens/DialogFoot.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogFoot DialogFoot::build(QWidget* dialog, const QString& okName, const QString& okCaption, const QString& cancelName,
                             const QString& cancelCaption)
{
    const auto button = [dialog](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, dialog);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default otherwise and would take Enter.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = button(okName, okCaption);
    QPushButton* cancel = button(cancelName, cancelCaption);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {row, ok, cancel};
}
