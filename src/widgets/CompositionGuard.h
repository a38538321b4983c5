#pragma once
// Keeps an editable combo box's completion away from the input method: text that an input
// method composes and commits goes into the box as composed, never completed inline; typed keys
// still complete.
#include <QObject>

class QComboBox;

class CompositionGuard : public QObject {
public:
    // Guards the combo for its lifetime; nothing for a combo that is not editable.
    static void hold(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CompositionGuard(QComboBox* combo);

    QComboBox* m_combo;
    bool m_passing = false;
};
