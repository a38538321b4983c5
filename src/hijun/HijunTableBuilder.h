#pragma once
// Builds the empty frames of a new comparison table in a folder's Hijun.MDB: for region kinds and
// uses of the card-storage folder, or for a neighbourhood or similar region of a card (whose
// Terrion.MDB names its kind and use). Owns the databases and recordsets it opens and closes
// them however it ends; every frame of one request is written in one transaction, so a failure
// or a crash leaves none of them.
#include "platform/database/Dao.h"

#include <QList>
#include <QString>

#include <functional>

class HijunTableBuilder {
public:
    // What the new table is tied to and covers.
    struct Target {
        qint32 jrKbn = 0;       // 0 the folder's own table, 1 a neighbourhood, 2 a similar region
        qint32 jyokyoFugou = 0;
        QString ruijiFugou;
        QList<qint32> chiikiKbns;
        QString youtoName;      // the use; every use of each kind when allUses
        bool allUses = false;
    };

    HijunTableBuilder() = default;
    ~HijunTableBuilder();
    HijunTableBuilder(const HijunTableBuilder&) = delete;
    HijunTableBuilder& operator=(const HijunTableBuilder&) = delete;

    // Opens the databases; False when one cannot be opened (MduDBCom shows why).
    bool OpenHijun(const QString& path);
    bool OpenCard(const QString& terrionPath);

    // The target of a card's neighbourhood (jrKbn 1) or similar region (2) by its F_CODE: its
    // symbol, region kind and use name (empty when the region has none).
    Target CardTarget(qint32 jrKbn, qint32 regionCode);

    // Adds the frames named `name` for every kind and use of the target; progress(done, total)
    // after each region kind. Raises the engine's error and writes nothing on a failure.
    void Create(const QString& name, const Target& target, const std::function<void(int done, int total)>& progress);

    // Closes everything it opened (also done by the destructor).
    void Close();

private:
    dao::DatabasePtr m_hijun;
    dao::DatabasePtr m_card;
};
