#pragma once
// The land categories of a neighbourhood's subject lands.
#include "platform/database/Dao.h"

#include <QStringList>

// The distinct F_CHIMOKU texts of the neighbourhood's subject lands in F_GYO order, compared
// exactly; a text that is blank after its trailing spaces is left out.
QStringList CollectChimoku(dao::Database& db, qint32 jyokyoCode);
