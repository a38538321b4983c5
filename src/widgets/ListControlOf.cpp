/*
 * Builds a list control from two lambdas, one clearing, one appending; both refer to the widget,
 * which must still exist when they run.
 */
#include "widgets/ListControlOf.h"

#include <QComboBox>
#include <QListWidget>

ListControl ListControlOf(QComboBox& combo)
{
    return {[&combo] { combo.clear(); }, [&combo](const QString& text, qint32 data) { combo.addItem(text, data); }};
}

ListControl ListControlOf(QListWidget& list)
{
    return {[&list] { list.clear(); },
            [&list](const QString& text, qint32 data) {
                auto* item = new QListWidgetItem(text, &list);
                item->setData(Qt::UserRole, data);
            }};
}
