#pragma once
// A combo box or a list box seen as one kind of list control: entries with a text and a
// number (the item data, kept under Qt::UserRole). The fillers that take one need no widgets;
// the constructors from a box are the widgets library's (widgets/ListControl.cpp).
#include <QString>

#include <functional>
#include <utility>

class QComboBox;
class QListWidget;

class ListControl {
public:
    using Clear = std::function<void()>;
    using Add = std::function<void(const QString& text, qint32 itemData)>;

    // Implicit, so that callers pass the box itself.
    ListControl(QComboBox& combo);
    ListControl(QListWidget& list);
    ListControl(Clear clear, Add add) : m_clear(std::move(clear)), m_add(std::move(add)) {}

    void clear() { m_clear(); }
    void addItem(const QString& text, qint32 itemData) { m_add(text, itemData); }

private:
    Clear m_clear;
    Add m_add;
};
