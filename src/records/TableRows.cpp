/*
 * Builds and runs the SQL that lists, checks, counts, adds and changes rows of a record class's
 * table. Reads go through snapshots and changes to stored rows through dynasets found by F_CODE,
 * with one RecordBase object as the buffer between row and caller. writeListedRows joins the
 * pieces: it tries editRow for each listed row and falls back to insertNewRow, all inside one
 * transaction.
 */
#include "records/TableRows.h"
#include "records/RecordAccess.h"

#include "records/MduDBCom.h"

namespace {

const QString kCode = QStringLiteral("F_CODE");

// " WHERE a = ? AND b = ?" over the columns of the match, "" when it is empty.
QString whereOf(const ColumnValues& match, QList<Variant>& params)
{
    // Terms and params grow in the same loop, so each value stands at the position of its question
    // mark.
    QStringList terms;
    for (const auto& [column, value] : match) {
        terms << dao::quoteIdent(column) + QStringLiteral(" = ?");
        params << value;
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QString orderOf(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << dao::quoteIdent(column);
    return quoted.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + quoted.join(QStringLiteral(", "));
}

dao::RecordsetPtr openRows(dao::Database& db, const QString& table, const ColumnValues& match,
                           const QStringList& orderBy)
{
    QList<Variant> params;
    // whereOf fills params while the text is built, so this must be a statement of its own before
    // params is passed on.
    const QString sql = QStringLiteral("SELECT * FROM ") + dao::quoteIdent(table) + whereOf(match, params)
                        + orderOf(orderBy);
    return db.openSnapshot(sql, params);
}

} // namespace

void forEachRow(dao::Database& db, RecordBase& obj, const ColumnValues& match, const QStringList& orderBy,
                const std::function<void()>& each)
{
    dao::RecordsetPtr rs = openRows(db, obj.TableName(), match, orderBy);
    for (; !rs->eof(); rs->moveNext()) {
        // The same object is loaded again for each row, so the callback must copy whatever it
        // wants to keep.
        obj.RsToObj(*rs);
        each();
    }
}

bool readRow(dao::Database& db, RecordBase& obj, const ColumnValues& match)
{
    // No order is asked for, so when several rows match, which one is loaded is up to the
    // database.
    dao::RecordsetPtr rs = openRows(db, obj.TableName(), match, {});
    if (rs->eof())
        return false;
    obj.RsToObj(*rs);
    return true;
}

bool otherRowHolds(dao::Database& db, const QString& table, const ColumnValues& match, qint32 except)
{
    QList<Variant> params;
    QString sql = QStringLiteral("SELECT ") + dao::quoteIdent(kCode) + QStringLiteral(" FROM ") + dao::quoteIdent(table)
                  + whereOf(match, params);
    if (except != 0) {
        // The condition opens the WHERE clause when match is empty and extends it otherwise. With
        // one match column and except 5 the clause ends in "= ? AND" and the F_CODE test, and 5 is
        // bound last.
        sql += (match.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + dao::quoteIdent(kCode)
               + QStringLiteral(" <> ?");
        const Variant code(except); // appended as a copy: moving a temporary trips GCC's uninitialised-use check
        params.append(code);
    }
    return !db.openSnapshot(sql + QStringLiteral(" LIMIT 1"), params)->eof();
}

qint64 countRows(dao::Database& db, const QString& table, const ColumnValues& match)
{
    QList<Variant> params;
    const QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ") + dao::quoteIdent(table) + whereOf(match, params);
    return qint64(RecordAccess::Field(*(db.openSnapshot(sql, params)), QStringLiteral("N")).toDouble());
}

QStringList distinctTexts(dao::Database& db, const QString& table, const QString& column)
{
    const QString name = dao::quoteIdent(column);
    // The comparison with '' also drops NULL, since SQL does not count a comparison with NULL as
    // true.
    dao::RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT DISTINCT %1 AS \"V\" FROM %2 WHERE %1 <> '' ORDER BY %1")
                                               .arg(name, dao::quoteIdent(table)));
    QStringList texts;
    for (; !rs->eof(); rs->moveNext())
        texts << RecordAccess::Field(*rs, QStringLiteral("V")).toString();
    return texts;
}

qint32 largestNumber(dao::Database& db, const QString& table, const QString& column)
{
    dao::RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT MAX(%1) AS \"V\" FROM %2")
                                               .arg(dao::quoteIdent(column), dao::quoteIdent(table)));
    // MAX over an empty table still returns one row, holding NULL, so the null test below is what
    // yields 0 there.
    const Variant v = rs->eof() ? Variant() : RecordAccess::Field(*rs, QStringLiteral("V"));
    return v.isNull() || v.isEmpty() ? 0 : v.toLong();
}

void insertNewRow(dao::Database& db, RecordBase& obj)
{
    qint32 last = 0;
    // The new code replaces any the object held and stays in it after the insert, where
    // writeListedRows reads it back.
    obj.COLDATA(kCode, Variant(MduDBCom::GetNewCode(db, obj.TableName(), last)));
    insertRow(db, obj);
}

void insertRow(dao::Database& db, RecordBase& obj)
{
    dao::NewRow row(db, obj.TableName());
    obj.ObjToRow(row);
    row.insert();
}

bool rewriteRow(dao::Database& db, RecordBase& obj)
{
    // The object's own F_CODE selects the row, so it must be set before the call; unlike editRow,
    // nothing stored is loaded first.
    dao::RecordsetPtr rs = db.openDynaset(obj.TableName(), dao::quoteIdent(kCode) + QStringLiteral(" = ?"),
                                          {RecordAccess::Value(obj, kCode)});
    if (rs->eof())
        return false;
    rs->edit();
    obj.ObjToRs(*rs);
    rs->update();
    return true;
}

bool editRow(dao::Database& db, RecordBase& obj, qint32 code, const std::function<void()>& fill)
{
    dao::RecordsetPtr rs = db.openDynaset(obj.TableName(), dao::quoteIdent(kCode) + QStringLiteral(" = ?"),
                                          {Variant(code)});
    if (rs->eof())
        return false;
    // Loading comes before fill so that columns fill does not touch are written back with their
    // stored values. Because fill runs before edit, an exception in it leaves the row unchanged.
    obj.RsToObj(*rs);
    fill();
    rs->edit();
    obj.ObjToRs(*rs);
    rs->update();
    return true;
}

void writeListedRows(dao::Database& db, RecordBase& obj, const QString& parentColumn, const Variant& parent,
                     QList<ListedRow>& rows, const std::function<void(qsizetype)>& fill)
{
    // New codes are collected in a copy and handed to the caller only after the commit, so a
    // failure cannot leave codes of rows that were not kept.
    QList<ListedRow> written = rows;
    dao::Transaction transaction(db);
    for (qsizetype i = 0; i < written.size(); ++i) {
        ListedRow& row = written[i];
        const auto setColumns = [&] {
            obj.COLDATA(QStringLiteral("F_GYO"), Variant(row.gyo));
            fill(i);
        };
        // Code 0 skips the lookup. When editRow finds no row it returns before calling setColumns,
        // so fill runs once for the row either way.
        if (row.code != 0 && editRow(db, obj, row.code, setColumns))
            continue;
        // The object still holds the previous row's values, which would otherwise leak into the
        // new row.
        obj.Clear();
        obj.COLDATA(parentColumn, parent);
        setColumns();
        insertNewRow(db, obj);
        row.code = obj.Cell(kCode).Whole().value.value_or(0);
    }
    transaction.commit();
    rows = written;
}
