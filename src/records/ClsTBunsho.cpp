/*
 * Adds a phrase to its category's list at the place after the last one. InsertRecEx looks the
 * phrase up by F_DATA_KBN and trimmed text, and when it is absent takes its F_SEQ from GetMaxSEQ
 * before inserting, so the object must hold both F_DATA_KBN and F_BUNSHO first.
 */
#include "records/ClsTBunsho.h"
#include "records/RecordAccess.h"

#include "foundation/MduMain.h"
#include "records/MduDBCom.h"

namespace {
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}
}

qint32 ClsTBunsho::GetMaxSEQ(dao::Database& obDB)
{
    auto rs = obDB.openSnapshot(QStringLiteral("SELECT MAX(\"F_SEQ\") AS MAX_SEQ FROM %1 WHERE \"F_DATA_KBN\" = ?")
                                    .arg(dao::quoteIdent(TableName())),
                                {RecordAccess::Value(*this, QStringLiteral("F_DATA_KBN"))});
    const Variant max = rs->eof() ? Variant::null() : RecordAccess::Field(*rs, QStringLiteral("MAX_SEQ"));
    MduDBCom::CloseObj(rs);
    // MAX over no rows still gives one row, holding null, so an empty category yields 0 and its
    // first phrase gets F_SEQ 1.
    return max.isNull() ? 0 : max.toLong();
}

bool ClsTBunsho::InsertRecEx(dao::Database& obDB)
{
    return guarded([&] {
        const QString phrase = withoutTrailingBlanks(MduMain::NullToStr(RecordAccess::Value(*this, QStringLiteral("F_BUNSHO"))).toString());
        // True does not mean a row was written: a blank phrase and a known one both end here or
        // below without an insert.
        if (phrase.isEmpty())
            return true;
        auto rs = obDB.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE \"F_DATA_KBN\" = ? AND \"F_BUNSHO\" = ?").arg(dao::quoteIdent(TableName())),
            {RecordAccess::Value(*this, QStringLiteral("F_DATA_KBN")), Variant(phrase)});
        const bool known = !rs->eof();
        MduDBCom::CloseObj(rs);
        if (known)
            return true;
        // If the highest place is 7 the phrase gets 8; gaps lower down are not filled.
        COLDATA(QStringLiteral("F_SEQ"), Variant(GetMaxSEQ(obDB) + 1));
        return InsertRec(obDB);
    });
}
