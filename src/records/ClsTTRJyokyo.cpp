/*
 * Deletes a neighbourhood with its rows in nine other tables, counts those rows by kind, and gives
 * a cleared record its defaults. DeletePrimary hands deleteOwnedRows to deleteWithChildren, which
 * calls it with the code of each row it deletes; a failure in there leaves the transaction as an
 * exception and guarded turns it into False. OwnedRowCounts keeps its own list of the same nine
 * tables, so a table added to one list belongs in the other too.
 */
#include "records/ClsTTRJyokyo.h"

#include "foundation/MduValmora.h"
#include "records/CascadeDelete.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/TableRows.h"

namespace {

// Carries a False from DeleteParentCode out of the callback, which returns nothing and so can stop
// the delete only by raising.
struct ChildDeleteFailed : std::exception {};

// Deletes the rows of table T whose column holds the neighbourhood's code; a delete that answers
// False fails the whole neighbourhood delete.
template <typename T>
void deleteRowsOf(dao::Database& db, const QString& column, const Variant& code)
{
    T rows;
    rows.COLDATA(column, code);
    if (!rows.DeleteParentCode(db))
        throw ChildDeleteFailed();
}

// Everything a neighbourhood owns, so that a later neighbourhood given the same key inherits nothing.
void deleteOwnedRows(dao::Database& db, const Variant& code)
{
    const QString neighbourhood = QStringLiteral("F_JYOKYO_CODE");
    const QString parent = QStringLiteral("F_PARENT_CODE");
    deleteRowsOf<ClsTTRTaisho>(db, neighbourhood, code);
    deleteRowsOf<ClsTTRRuiji>(db, neighbourhood, code);
    deleteRowsOf<ClsTTRShuekiChoku>(db, neighbourhood, code);
    deleteRowsOf<ClsTTRShuekiKan>(db, neighbourhood, code);
    deleteRowsOf<ClsTTRSekisan>(db, neighbourhood, code);
    // These two tables hold the neighbourhood's code in F_PARENT_CODE, the other seven in
    // F_JYOKYO_CODE.
    deleteRowsOf<ClsTTRJyokyoHyojun>(db, parent, code);
    deleteRowsOf<ClsTTRJyokyoChiiki>(db, parent, code);
    deleteRowsOf<ClsTTRJitenShuseiCalc>(db, neighbourhood, code);
    deleteRowsOf<ClsTTROpt02>(db, neighbourhood, code);
}

} // namespace

QList<std::pair<QString, qint64>> ClsTTRJyokyo::OwnedRowCounts(dao::Database& db, const QList<Variant>& codes)
{
    const QString neighbourhood = QStringLiteral("F_JYOKYO_CODE");
    const QString parent = QStringLiteral("F_PARENT_CODE");
    struct Kind {
        const char* name;
        QList<std::pair<QString, QString>> tables; // table and the column holding the neighbourhood
    };
    // A kind may span several tables, whose rows add up to one figure: 2 rows in one and 3 in the
    // other are reported as 5.
    const Kind kinds[] = {
        {"対象地", {{ClsTTRTaisho().TableName(), neighbourhood}}},
        {"類似地域", {{ClsTTRRuiji().TableName(), neighbourhood}}},
        {"要因の行", {{ClsTTRJyokyoHyojun().TableName(), parent}, {ClsTTRJyokyoChiiki().TableName(), parent}}},
        {"収益価格・積算価格の調書",
         {{ClsTTRShuekiChoku().TableName(), neighbourhood},
          {ClsTTRShuekiKan().TableName(), neighbourhood},
          {ClsTTRSekisan().TableName(), neighbourhood}}},
        {"時点修正の行", {{ClsTTRJitenShuseiCalc().TableName(), neighbourhood}}},
        {"その他の様式の行", {{ClsTTROpt02().TableName(), neighbourhood}}},
    };
    QList<std::pair<QString, qint64>> counts;
    for (const Kind& kind : kinds) {
        qint64 n = 0;
        for (const auto& [table, column] : kind.tables) {
            // Each code is counted on its own, so a code listed twice has its rows counted twice.
            for (const Variant& code : codes)
                n += countRows(db, table, {{column, code}});
        }
        // Kinds without rows are left out; an empty result means the codes own nothing in these
        // tables.
        if (n > 0)
            counts.append({QString::fromUtf8(kind.name), n});
    }
    return counts;
}

void ClsTTRJyokyo::Clear()
{
    // The base clear comes first, since run later it would wipe the defaults set below.
    RecordBase::Clear();
    COLDATA(QStringLiteral("F_KANTEI_A"), MduValmora::GetCompany());
    COLDATA(QStringLiteral("F_KANTEI_B"), QStringLiteral("B"));
    COLDATA(QStringLiteral("F_FIRSTROW_KBN"), Variant(std::int32_t(0)));
    COLDATA(QStringLiteral("F_LASTROW_KBN"), Variant(std::int32_t(1)));
    // The number is padded to two digits, giving F_JITENSHUSEI_PRINT01 to F_JITENSHUSEI_PRINT08.
    for (int n = 1; n <= 8; ++n)
        COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(n, 2, 10, QLatin1Char('0')), Variant(std::int16_t(1)));
}

bool ClsTTRJyokyo::DeletePrimary(dao::Database& obDB)
{
    return guarded([&] {
        // F_CODE selects the row to delete and is also the code its owned rows carry, so the
        // object must hold it before the call.
        deleteWithChildren(obDB, *this, QStringLiteral("F_CODE"),
                           [&](const Variant& code) { deleteOwnedRows(obDB, code); });
        return true;
    });
}
