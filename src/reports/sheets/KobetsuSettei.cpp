/*
 * Loads the survey-date rows for editing and writes them back as a whole. Load starts from the
 * current page list of KobetsuPages, lays each stored row on the page its F_PAGE names and reports
 * rows that no longer fit. Save numbers the rows by their place in the list, so the caller has to
 * keep the order Load returned.
 */
#include "reports/sheets/KobetsuSettei.h"

#include "records/ClsTKobetsuSettei.h"
#include "records/StoredValue.h"
#include "records/TableRows.h"
#include "reports/sheets/KobetsuPages.h"

namespace KobetsuSettei {

namespace {

// The page text is left out of the test because Save writes it on every row, whether or not
// anything was entered.
bool hasValues(const Row& row)
{
    return !row.era.isEmpty() || row.yy != 0 || row.mm != 0 || row.dd != 0 || !row.tantou.isEmpty() || !row.naisen.isEmpty();
}

} // namespace

Loaded Load(dao::Database& db)
{
    Loaded loaded;
    for (const KobetsuPages::Page& page : KobetsuPages::List(db)) {
        Row row;
        row.pageInfo = KobetsuPages::PageInfo(page);
        loaded.rows << row;
    }
    ClsTKobetsuSettei stored;
    forEachRow(db, stored, {}, {QStringLiteral("F_PAGE")}, [&] {
        // a part that is no whole number shows empty, to be entered again
        bool unreadable = false;
        const auto part = [&](const char* column) {
            const StoredValue::Reading<qint32> n = stored.Cell(QString::fromLatin1(column)).DatePart();
            unreadable = unreadable || !n.read();
            return n.value.value_or(0);
        };
        const auto text = [&](const char* column) { return stored.Cell(QString::fromLatin1(column)).Text(); };
        const qint32 page = stored.Cell(QStringLiteral("F_PAGE")).Whole().value.value_or(0);
        // Reading the three date parts also sets unreadable, so the row has to be built before
        // that flag is tested.
        const Row values{text("F_CHOUSA_ERA"), part("F_CHOUSA_YY"), part("F_CHOUSA_MM"), part("F_CHOUSA_DD"),
                         text("F_TANTOU"),     text("F_NAISEN"),    text("F_PAGE_INFO")};
        // An F_PAGE that can't be read counts as 0 and ends here too. With four pages listed, a
        // stored row for page 5 sets moved only if it holds values.
        if (page < 1 || page > loaded.rows.size()) {
            loaded.moved = loaded.moved || hasValues(values);
            return;
        }
        if (unreadable)
            loaded.unreadable << page;
        Row& row = loaded.rows[page - 1];
        // A row stored without a page text has nothing to compare and isn't reported.
        if (hasValues(values) && !values.pageInfo.isEmpty() && values.pageInfo != row.pageInfo)
            loaded.moved = true;
        // The text of the current page outlives the assignment, so the next Save stores what the
        // page holds now.
        const QString info = row.pageInfo;
        row = values;
        row.pageInfo = info;
    });
    return loaded;
}

void Save(dao::Database& db, const QList<Row>& rows)
{
    ClsTKobetsuSettei record;
    dao::Transaction transaction(db);
    db.execute(QStringLiteral("DELETE FROM ") + dao::quoteIdent(record.TableName()));
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        record.Clear();
        // rows[0] is stored as page 1, the numbering by which Load finds its row again.
        record.COLDATA(QStringLiteral("F_PAGE"), qint32(k + 1));
        record.COLDATA(QStringLiteral("F_PAGE_INFO"), row.pageInfo);
        record.COLDATA(QStringLiteral("F_CHOUSA_ERA"), row.era);
        record.COLDATA(QStringLiteral("F_CHOUSA_YY"), row.yy);
        record.COLDATA(QStringLiteral("F_CHOUSA_MM"), row.mm);
        record.COLDATA(QStringLiteral("F_CHOUSA_DD"), row.dd);
        record.COLDATA(QStringLiteral("F_TANTOU"), row.tantou);
        record.COLDATA(QStringLiteral("F_NAISEN"), row.naisen);
        insertNewRow(db, record);
    }
    transaction.commit();
}

} // namespace KobetsuSettei
