#pragma once
// A combo box or a list box seen as one kind of list control: entries with a text and a
// number (the item data, kept under Qt::UserRole).
#include <QString>

class QComboBox;
class QListWidget;

class ListControl {
public:
    // Implicit, so that callers pass the box itself.
    ListControl(QComboBox& combo) : m_combo(&combo) {}
    ListControl(QListWidget& list) : m_list(&list) {}

    void clear();
    void addItem(const QString& text, qint32 itemData);

private:
    QComboBox* m_combo = nullptr;
    QListWidget* m_list = nullptr;
};
