#include "hijun/HijunItemKey.h"

#include "records/RecordBase.h"

HijunItemKey HijunItemKey::FromRecord(const RecordBase& record)
{
    const auto number = [&](const char* column) {
        return record.Whole(QString::fromLatin1(column));
    };
    const auto text = [&](const char* column) {
        return record.Cell(QString::fromLatin1(column)).Text();
    };
    return {number("F_KBN"),          number("F_JR_KBN"),     number("F_JYOKYO_FUGOU"),
            text("F_RUIJI_FUGOU"),    number("F_CHIIKI_KBN"), text("F_YOUTO_NAME"),
            text("F_HIJUN_NAME"),     text("F_JYOKEN_NAME"),  text("F_KOMOKU_NAME")};
}

void HijunItemKey::IntoRecord(RecordBase& record) const
{
    record.COLDATA(QStringLiteral("F_KBN"), Variant(kbn));
    record.COLDATA(QStringLiteral("F_JR_KBN"), Variant(jrKbn));
    record.COLDATA(QStringLiteral("F_JYOKYO_FUGOU"), Variant(jyokyoFugou));
    record.COLDATA(QStringLiteral("F_RUIJI_FUGOU"), Variant(ruijiFugou));
    record.COLDATA(QStringLiteral("F_CHIIKI_KBN"), Variant(chiikiKbn));
    record.COLDATA(QStringLiteral("F_YOUTO_NAME"), Variant(youtoName));
    record.COLDATA(QStringLiteral("F_HIJUN_NAME"), Variant(hijunName));
    record.COLDATA(QStringLiteral("F_JYOKEN_NAME"), Variant(jyokenName));
    record.COLDATA(QStringLiteral("F_KOMOKU_NAME"), Variant(komokuName));
}
