/*
 * Moves the nine key values of a comparison-table item between a record and a plain value. Reading
 * and writing use the same columns, so a key taken from one record can be put into another to look
 * up or insert the same item.
 */
#include "hijun/HijunItemKey.h"

#include "records/RecordBase.h"

HijunItemKey HijunItemKey::FromRecord(const RecordBase& record)
{
    const auto key = [&](const char* column) {
        // A cell that yields no whole number gives -1, which keeps it apart from a stored 0.
        return record.Cell(QString::fromLatin1(column)).Key().value.value_or(-1);
    };
    const auto text = [&](const char* column) {
        return record.Cell(QString::fromLatin1(column)).Text();
    };
    // The values are matched to the struct's members by position, so this order must follow their
    // declaration; two swapped neighbours of the same type would still compile.
    return {key("F_KBN"),             key("F_JR_KBN"),
            record.Cell(QStringLiteral("F_JYOKYO_FUGOU")).Whole().value.value_or(-1),
            text("F_RUIJI_FUGOU"),    key("F_CHIIKI_KBN"), text("F_YOUTO_NAME"),
            text("F_HIJUN_NAME"),     text("F_JYOKEN_NAME"),  text("F_KOMOKU_NAME")};
}

// Touches the key columns only; F_CODE and the other columns keep what the record held, so callers
// clear it first for a new row.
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
