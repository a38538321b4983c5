/*
 * Lists the rows of the master tables and copies single rows from one database into another.
 * NewMasterObject picks the record type by table name, and ListRows and CopyRow work through the
 * RecordBase it returns, so one code path serves all four tables. T_SHI is the special case: its
 * rows belong to a prefecture, so listing and matching also go by F_PARENT_CODE. The codes
 * ListRows collects are source row codes as CopyRow takes them.
 */
#include "import/MasterImport.h"

#include "records/ClsTEra.h"
#include "records/ClsTShi.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

namespace MasterImport {

namespace {
const QString kShi = QStringLiteral("T_SHI");
}

// ListRows and CopyRow use the result without a test, so they must be called with one of these
// four names.
std::unique_ptr<RecordBase> NewMasterObject(const QString& szTable)
{
    if (szTable == QLatin1String("T_ERA"))
        return std::make_unique<ClsTEra>();
    if (szTable == kShi)
        return std::make_unique<ClsTShi>();
    if (szTable == QLatin1String("T_YOUTOCHIIKI"))
        return std::make_unique<ClsTYoutoChiiki>();
    if (szTable == QLatin1String("T_TOCHIYOUTO"))
        return std::make_unique<ClsTTochiYouto>();
    return nullptr;
}

namespace {

// A column as the list shows it: a number whole, blank when it holds none.
QString shown(const StoredCell& cell)
{
    if (cell.Column().kind == ColumnKind::Text)
        return cell.Text();
    // Null gives a blank, while a stored 0 is still shown as "0".
    const std::optional<qint32> n = cell.IsNull() ? std::nullopt : cell.Whole().value;
    return n ? QString::number(*n) : QString();
}

} // namespace

QList<QStringList> ListRows(dao::Database& db, const QString& szTable, qint32 lnParent, QList<qint32>& codes)
{
    const auto row = NewMasterObject(szTable);
    const bool shi = szTable == kShi;
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1%2 ORDER BY \"F_DISPCODE\"")
                                  .arg(dao::quoteIdent(szTable),
                                       shi ? QStringLiteral(" WHERE \"F_PARENT_CODE\" = ?") : QString()),
                              shi ? QList<Variant>{Variant(lnParent)} : QList<Variant>{});
    QList<QStringList> rows;
    for (; !rs->eof(); rs->moveNext()) {
        row->Clear();
        row->RsToObj(*rs);
        QStringList texts;
        // Items count from 1, and item 1 is left out of the texts; the row's F_CODE goes into
        // `codes` instead.
        for (qint32 i = 2; i <= row->ItemCount(); ++i)
            texts << shown(row->Cell(Variant(i)));
        rows << texts;
        // Appended without clearing, so the caller passes an empty list if codes[i] is to belong
        // to rows[i].
        codes << row->Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1);
    }
    return rows;
}

QList<Prefecture> Prefectures(dao::Database& db)
{
    QList<Prefecture> list;
    const auto rs = db.openSnapshot(QStringLiteral("SELECT \"F_CODE\", \"F_NAME\" FROM \"T_KEN\" ORDER BY \"F_DISPCODE\""));
    for (const StoredRows cells(*rs, {QStringLiteral("T_KEN")}); !rs->eof(); rs->moveNext())
        list << Prefecture{cells.Cell(QStringLiteral("F_NAME")).Text(), cells.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1)};
    return list;
}

qint32 FindPrefecture(dao::Database& db, const QString& name)
{
    // The rowid order makes the result definite when several prefectures share the name.
    auto rs = db.openSnapshot(QStringLiteral("SELECT \"F_CODE\" FROM \"T_KEN\" WHERE \"F_NAME\" = ? ORDER BY rowid"), {name});
    return rs->eof() ? -1 : StoredRows(*rs, {QStringLiteral("T_KEN")}).Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1);
}

Outcome CopyRow(dao::Database& source, dao::Database& target, const QString& szTable, qint32 lnCode,
                qint32 lnTargetParent, bool bOverwrite)
{
    const auto from = NewMasterObject(szTable);
    const auto to = NewMasterObject(szTable);
    const bool shi = szTable == kShi;
    const QString table = dao::quoteIdent(szTable);
    auto src = source.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE \"F_CODE\" = ?").arg(table), {Variant(lnCode)});
    if (src->eof())
        return Outcome::Missing;
    from->RsToObj(*src);
    // Rows are matched by display code because F_CODE may differ between the databases. For T_SHI
    // the parent is the target's prefecture code, not the one stored in the source row.
    QList<Variant> key{Variant(from->Cell(QStringLiteral("F_DISPCODE")).Whole().value.value_or(-1))};
    if (shi)
        key << Variant(lnTargetParent);
    auto rs = target.openDynaset(szTable,
                                 shi ? QStringLiteral("\"F_DISPCODE\" = ? AND \"F_PARENT_CODE\" = ?")
                                     : QStringLiteral("\"F_DISPCODE\" = ?"),
                                 key);
    const bool found = !rs->eof();
    // Leaves before edit or addNew, so the target row stays untouched.
    if (found && !bOverwrite)
        return Outcome::Left;
    to->CopyData(*from);
    if (found) {
        // Replaces the source's F_CODE that came with the copy. If source row 12 has display code
        // 5 and the target holds that display code in row 40, the values are written to row 40 and
        // its code stays 40.
        to->COLDATA(QStringLiteral("F_CODE"), StoredRows(*rs, {szTable}).Cell(QStringLiteral("F_CODE")).Copy());
        rs->edit();
    } else {
        qint32 last = 0;
        to->COLDATA(QStringLiteral("F_CODE"), Variant(MduDBCom::GetNewCode(target, szTable, last)));
        rs->addNew();
    }
    // Needed for added and overwritten rows alike, and before ObjToRs, or the municipality would
    // be stored under the source's prefecture code.
    if (shi)
        to->COLDATA(QStringLiteral("F_PARENT_CODE"), Variant(lnTargetParent));
    to->ObjToRs(*rs);
    rs->update();
    return found ? Outcome::Overwritten : Outcome::Added;
}

} // namespace MasterImport
