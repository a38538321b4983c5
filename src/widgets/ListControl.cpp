/*
 * Adapts a combo box or list widget to a pair of callbacks, one clearing and one appending; they
 * hold references, so the widget must outlive their use.
 */
#include "platform/ListControl.h"

#include <QComboBox>
#include <QListWidget>

ListControl::ListControl(QComboBox& combo)
    : ListControl([&combo] { combo.clear(); }, [&combo](const QString& text, qint32 data) { combo.addItem(text, data); })
{
}

ListControl::ListControl(QListWidget& list)
    : ListControl([&list] { list.clear(); },
                  [&list](const QString& text, qint32 data) {
                      auto* item = new QListWidgetItem(text, &list);
                      item->setData(Qt::UserRole, data);
                  })
{
}
