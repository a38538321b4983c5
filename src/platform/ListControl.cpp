/*
 * Fills the combo box when there is one, else the list widget; either way the number lies under
 * Qt::UserRole.
 */
#include "platform/ListControl.h"

#include <QComboBox>
#include <QListWidget>

void ListControl::clear()
{
    if (m_combo)
        m_combo->clear();
    else
        m_list->clear();
}

void ListControl::addItem(const QString& text, qint32 itemData)
{
    if (m_combo) {
        m_combo->addItem(text, itemData);
        return;
    }
    auto* item = new QListWidgetItem(text, m_list);
    item->setData(Qt::UserRole, itemData);
}
