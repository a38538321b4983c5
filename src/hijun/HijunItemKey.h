#pragma once
// The nine stored values that name one comparison-table item. Carried as values, never joined
// into one text, so that a name may hold any character.
#include <QMetaType>
#include <QString>

class RecordBase;

struct HijunItemKey {
    qint32 kbn = 0;         // factor kind (F_KBN)
    qint32 jrKbn = 0;       // tie of the table (F_JR_KBN)
    qint32 jyokyoFugou = 0;
    QString ruijiFugou;
    qint32 chiikiKbn = 0;
    QString youtoName;
    QString hijunName;
    QString jyokenName;
    QString komokuName;

    // The key columns of the record (Null as 0 or "").
    static HijunItemKey FromRecord(const RecordBase& record);
    // Writes the nine key columns into the record.
    void IntoRecord(RecordBase& record) const;

    friend bool operator==(const HijunItemKey&, const HijunItemKey&) = default;
};

Q_DECLARE_METATYPE(HijunItemKey)
