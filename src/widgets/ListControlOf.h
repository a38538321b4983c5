#pragma once
// The list control of a combo box or a list box: its entries keep the item data under Qt::UserRole.
#include "platform/ListControl.h"

class QComboBox;
class QListWidget;

ListControl ListControlOf(QComboBox& combo);
ListControl ListControlOf(QListWidget& list);
