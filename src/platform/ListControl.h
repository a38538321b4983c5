#pragma once
// A combo box or a list box seen as one kind of list control: entries with a text and a
// number (the item data). The fillers that take one need no widgets; the widgets library
// makes one from a box (widgets/ListControlOf.h).
#include <QString>

#include <functional>
#include <utility>

class ListControl {
public:
    using Clear = std::function<void()>;
    using Add = std::function<void(const QString& text, qint32 itemData)>;

    ListControl(Clear clear, Add add) : m_clear(std::move(clear)), m_add(std::move(add)) {}

    void clear() { m_clear(); }
    void addItem(const QString& text, qint32 itemData) { m_add(text, itemData); }

private:
    Clear m_clear;
    Add m_add;
};
