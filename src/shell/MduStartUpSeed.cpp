/*
 * Fills the master tables from tab-separated resource files built into the program. rowsOf splits
 * a table's file into field names and rows, and seed writes them through the table's record
 * object, matching columns by name. SeedMstDB calls the four seeders inside its transaction;
 * SetSeedKenList reads the same prefecture file straight into a list and needs no database.
 */
#include "shell/MduStartUpSeed.h"

#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduClsTSub.h"
#include "records/MduDBCom.h"

#include <QFile>
#include <QStringList>

namespace MduStartUp {

namespace {

// The rows of the table's file (:/masters/<table>.tsv): a line of field names, then one line
// per row, tab-separated, UTF-8.
QList<QStringList> rowsOf(const QString& table, QStringList& fields)
{
    QFile file(QStringLiteral(":/masters/%1.tsv").arg(table));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError::about(VbError::FileNotFound, file.fileName());
    // Skipping empty parts drops the piece after the final line break.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Takes the header line off, leaving data rows only; the file must have that line, as
    // takeFirst needs a non-empty list.
    fields = lines.takeFirst().split(QLatin1Char('\t'));
    QList<QStringList> rows;
    // Empty cells are kept, so later cells stay under their field names.
    for (const QString& line : lines)
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

// Adds the rows through the record object, one new row of a table recordset each.
bool seed(dao::Database& db, RecordBase&& record)
{
    dao::RecordsetPtr rs;
    try {
        QStringList fields;
        const QList<QStringList> rows = rowsOf(record.TableName(), fields);
        rs = db.openTable(record.TableName());
        for (const QStringList& row : rows) {
            rs->addNew();
            // Clears the values of the previous row, as one record object serves all rows.
            record.Clear();
            for (qsizetype i = 0; i < fields.size(); ++i) {
                bool failed = false;
                const qint32 column = record.ColIndex(fields[i]);
                // A line shorter than the header yields empty text for its last fields.
                record.COLDATA(column, MduClsTSub::TextToColValue(record, row.value(i), column, failed));
            }
            record.ObjToRs(*rs);
            rs->update();
        }
        MduDBCom::CloseObj(rs);
        return true;
    } catch (const VbError&) {
        MduDBCom::CloseObj(rs);
        return false;
    }
}

} // namespace

bool SeedEra(dao::Database& db) { return seed(db, ClsTEra()); }
bool SeedKen(dao::Database& db) { return seed(db, ClsTKen()); }
bool SeedYoutoChiiki(dao::Database& db) { return seed(db, ClsTYoutoChiiki()); }
bool SeedTochiYouto(dao::Database& db) { return seed(db, ClsTTochiYouto()); }

void SetSeedKenList(ListControl box)
{
    box.clear();
    QStringList fields;
    const QList<QStringList> rows = rowsOf(QStringLiteral("T_KEN"), fields);
    // Found by name, so the column order in the file is free.
    const qsizetype code = fields.indexOf(QStringLiteral("F_CODE"));
    const qsizetype name = fields.indexOf(QStringLiteral("F_NAME"));
    for (const QStringList& row : rows)
        box.addItem(row.value(name), row.value(code).toInt());
}

} // namespace MduStartUp
