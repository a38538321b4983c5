#pragma once
// The survey dates, persons and extensions of the survey pages as the survey-date screen edits
// them: one row per page of the card's page list, the stored row of the same position beside it.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>

namespace KobetsuSettei {

struct Row {
    QString era;
    qint32 yy = 0;
    qint32 mm = 0;
    qint32 dd = 0;
    QString tantou;
    QString naisen;
    QString pageInfo; // what the page holds
};

struct Loaded {
    QList<Row> rows;
    // A stored row with values whose page now holds other entries (lands or slots were added or
    // removed since the rows were saved), or a stored row with values beyond the last page.
    bool moved = false;
    // The pages whose stored survey date holds a part that is no whole number: shown empty.
    QList<int> unreadable;
};

// The pages of the card, each with the values of the stored row of its position.
Loaded Load(dao::Database& db);

// Replaces the stored rows by the rows as pages 1 to n, in one transaction: a failure leaves the
// rows stored before.
void Save(dao::Database& db, const QList<Row>& rows);

} // namespace KobetsuSettei
