#pragma once
// A Hijun.MDB of this program with empty comparison-table tables, and the rows a new table's
// frame should hold according to the catalogue.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "../records/RecordTestSupport.h"
#include "hijun/ClsKomokuData.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTVer.h"

#include <QStringList>

// Creates Hijun.MDB at the path: the version row of this program and the four item tables.
inline dao::DatabasePtr createHijunDb(const QString& path)
{
    dao::DatabasePtr db = dao::Database::create(path);
    createTableOf(*db, ClsTVer());
    db->execute(QStringLiteral("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')"));
    createTableOf(*db, ClsTHijunMain());
    createTableOf(*db, ClsTHijunMidashi());
    createTableOf(*db, ClsTHijunKakusa());
    createTableOf(*db, ClsTHijunJyoken());
    return db;
}

// The table a frame belongs to.
struct FrameKey {
    QString name;
    qint32 chiiki = 0;
    QString youto;
    qint32 jr = 0;
    qint32 jyokyo = 0;
    QString ruiji;

    QString text() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6").arg(name).arg(chiiki).arg(youto).arg(jr).arg(jyokyo).arg(ruiji);
    }
};

// "kbn|condition|item|seq|keta|hasu|table key" per item row, and "item#row=title" per rank row, in
// the order the catalogue lists them (item rows first, then every rank row of each item).
struct Frame {
    QStringList items;
    QStringList ranks;
};

inline Frame catalogueFrame(const FrameKey& key)
{
    Frame frame;
    ClsKomokuData data;
    for (qint32 kbn = 1; kbn <= 2; ++kbn) {
        if (!data.SeekJyokenKomoku(key.chiiki, key.youto, kbn))
            continue;
        const qint32 count = data.KomokuCnt();
        for (qint32 n = 1; n <= count; ++n) {
            const QString jyoken = data.JyokenName(n);
            const QString komoku = data.KomokuName(n);
            const QString item = QStringLiteral("%1|%2|%3").arg(kbn).arg(jyoken, komoku);
            frame.items << QStringLiteral("%1|%2|2|1|%3").arg(item).arg(n).arg(key.text());
            data.SeekYouinData(key.chiiki, key.youto, kbn, jyoken, komoku);
            for (qint32 r = 1; r <= data.RankCnt(); ++r)
                frame.ranks << QStringLiteral("%1|%2#%3=%4").arg(item, key.text()).arg(r).arg(data.Rank(r));
        }
    }
    return frame;
}

inline Frame operator+(Frame a, const Frame& b)
{
    a.items += b.items;
    a.ranks += b.ranks;
    return a;
}

// The rows of the database in the notation of catalogueFrame, in the order they were added
// (F_CODE); rank rows carry their difference when it is not 0.
inline Frame storedFrame(dao::Database& db)
{
    Frame frame;
    QMap<qint32, QString> itemOf;
    auto text = [](const dao::RecordsetPtr& rs, const char* field) {
        const Variant value = RecordAccess::Field(*rs, QString::fromLatin1(field));
        return value.isNull() ? QString() : value.toString();
    };
    for (auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM T_MAIN ORDER BY F_CODE")); !rs->eof(); rs->moveNext()) {
        const FrameKey key{text(rs, "F_HIJUN_NAME"), text(rs, "F_CHIIKI_KBN").toInt(), text(rs, "F_YOUTO_NAME"),
                           text(rs, "F_JR_KBN").toInt(), text(rs, "F_JYOKYO_FUGOU").toInt(), text(rs, "F_RUIJI_FUGOU")};
        const QString item = QStringLiteral("%1|%2|%3").arg(text(rs, "F_KBN"), text(rs, "F_JYOKEN_NAME"), text(rs, "F_KOMOKU_NAME"));
        itemOf.insert(RecordAccess::Field(*rs, QStringLiteral("F_CODE")).toLong(), item + QLatin1Char('|') + key.text());
        frame.items << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(item, text(rs, "F_SEQ"), text(rs, "F_KETA"), text(rs, "F_HASU"), key.text());
    }
    for (auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM T_MIDASHI ORDER BY F_CODE")); !rs->eof(); rs->moveNext()) {
        QString rank = QStringLiteral("%1#%2=%3")
                           .arg(itemOf.value(RecordAccess::Field(*rs, QStringLiteral("F_PARENT_CODE")).toLong(), QStringLiteral("?")),
                                text(rs, "F_ROW"), text(rs, "F_ROW_TITLE"));
        if (RecordAccess::Field(*rs, QStringLiteral("F_KAKUSA")).toDouble() != 0)
            rank += QStringLiteral(" (%1)").arg(RecordAccess::Field(*rs, QStringLiteral("F_KAKUSA")).toDouble());
        frame.ranks << rank;
    }
    return frame;
}

// Both lists equal, each reported on its own.
#define EXPECT_FRAME_EQ(stored, expected)            \
    do {                                             \
        const Frame s_ = (stored), e_ = (expected);  \
        EXPECT_EQ(s_.items, e_.items);               \
        EXPECT_EQ(s_.ranks, e_.ranks);               \
    } while (false)
