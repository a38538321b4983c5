/*
 * Brings one database file up to the running program version and supplies the actions its upgrade
 * steps are built from. RunUpgrade opens the file, reads its version row and passes the stored
 * version as a text key to upgrade, which runs the due steps and writes the new version in the
 * same transaction. The step factories only wrap their arguments in closures; the work happens
 * when upgrade calls them with the open database. For factor items, CopyFactorItem selects the
 * entries by file and factor kind, and CopyFactorRow copies one row for one entry.
 */
#include "shell/MduStartUpUpgrade.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTVer.h"
#include "records/MduDBCom.h"
#include "shell/MduStartUpTables.h"
#include "shell/ProgramVersion.h"

#include <sys/stat.h>

namespace MduStartUp {

namespace {

const QString kCode = QStringLiteral("F_CODE");

// A column without a whole number reads as -1, which VersionKey writes as "-001". The minus sign
// sorts before the digits, so such a version counts as older than a threshold with a plain number
// in that place, and the step runs.
qint32 number(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Whole().value.value_or(-1);
}

// The version row F_CODE 1 of this program's file.
bool readVersionRow(dao::Database& db, ClsTVer& ver)
{
    // The key has to be in the record before ReadPrimary, which finds the row by it. On success
    // ver keeps the loaded row, and upgrade later writes that same record back.
    ver.COLDATA(kCode, Variant(qint32(1)));
    return ver.ReadPrimary(db)
           && MduMain::SameText(ver.Cell(QStringLiteral("F_APPNAME")).Text(), AppPaths::programName());
}

// The due steps and the new version stamp, committed together; False when a step failed.
bool upgrade(dao::Database& db, ClsTVer& ver, const QString& storedKey, const QList<UpgradeStep>& steps)
{
    // Leaving this function without reaching commit, by return or by exception, gives up the
    // changes of the steps that already ran, so the file never keeps half an upgrade.
    dao::Transaction transaction(db);
    for (const UpgradeStep& step : steps) {
        // With the threshold "000100010031", a stored "000100010030" runs the step and
        // "000100010032" skips it; an equal key runs it unless the step is strict.
        if (storedKey > step.threshold || (step.strict && storedKey == step.threshold))
            continue;
        for (const UpgradeAction& action : step.actions)
            if (!action(db))
                return false;
    }
    // The stamp comes after the steps and before the commit, so a file carries the new version
    // only together with the changes belonging to it.
    const ProgramVersion running = ProgramVersion::running();
    ver.COLDATA(QStringLiteral("F_MAJOR"), Variant(running.Major));
    ver.COLDATA(QStringLiteral("F_MINOR"), Variant(running.Minor));
    ver.COLDATA(QStringLiteral("F_REVISION"), Variant(running.Revision));
    ver.UpdateRec(db);
    transaction.commit();
    return true;
}

void showConversionError()
{
    MessageService::show(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ変換中にｴﾗｰが発生しました。\r\n何度実行しても同様の場合は\r\n"
                                        "テスバルソフトウェアまで御連絡ください。"),
                         AppPaths::programName(), MessageIcon::Critical);
}

// Adds the owner's write bit and keeps the other permission bits, so 0444 becomes 0644. A file
// whose status cannot be read is left alone.
void allowWriting(const QString& path)
{
    const QByteArray bytes = NativeName::encode(path);
    struct stat status {};
    if (::stat(bytes.constData(), &status) == 0 && !(status.st_mode & S_IWUSR))
        ::chmod(bytes.constData(), (status.st_mode & 07777) | S_IWUSR);
}

// The arguments of one item copy, bundled so that the templates below can hand them on unchanged
// for each entry.
struct ItemCopy {
    QString condition;
    QString source;
    QString target;
    bool clear;
};

// Calls fn with each row of the entry table whose column holds the value, loaded into an entry.
template <class Entry, class F>
void forEachEntry(dao::Database& db, const QString& column, const Variant& value, F&& fn)
{
    // One entry object serves all rows: the reference given to fn holds the current row only until
    // the next RsToObj.
    Entry entry;
    // Table and column names cannot be bound as parameters, so they are quoted into the text; the
    // value itself is bound.
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                  .arg(dao::quoteIdent(entry.TableName()), dao::quoteIdent(column)),
                              {value});
    for (; !rs->eof(); rs->moveNext()) {
        entry.RsToObj(*rs);
        fn(entry);
    }
}

// The copy for every entry of the table whose column holds the value, one pair of rows for all.
template <class Entry, class Row>
void copyForEntries(dao::Database& db, const QString& column, const Variant& value, const ItemCopy& c)
{
    Row source, target;
    forEachEntry<Entry>(db, column, value, [&](const Entry& entry) {
        CopyFactorRow(db, c.condition, c.source, c.target, c.clear, entry, source, target);
    });
}

} // namespace

QString VersionKey(qint32 major, qint32 minor, qint32 revision)
{
    // The zero padding makes text order agree with number order: unpadded, "10" would sort before
    // "9". This holds while each number stays between 0 and 9999.
    return QString::asprintf("%04d%04d%04d", major, minor, revision);
}

void RunUpgrade(const QString& folder, const QString& fileName, const QList<UpgradeStep>& steps, StepErrors errors,
                bool makeWritable)
{
    const QString path = MduMain::AddPathSep(folder) + fileName;
    if (!MduMain::IsFile(path))
        return;
    // Has to happen before the file is opened for writing below.
    if (makeWritable)
        allowWriting(path);
    // Declared outside the try block so that the handler and the closing lines after it can still
    // reach the database.
    dao::DatabasePtr db;
    try {
        ClsTVer ver;
        if (!MduDBCom::OpenDB(db, path, false, false, false) || !readVersionRow(*db, ver)) {
            MduDBCom::CloseDB(db, true);
            return;
        }
        const QString stored = VersionKey(number(ver, QStringLiteral("F_MAJOR")), number(ver, QStringLiteral("F_MINOR")),
                                          number(ver, QStringLiteral("F_REVISION")));
        const ProgramVersion running = ProgramVersion::running();
        // Only equality stops here. A file stamped with a higher version goes on to upgrade, where
        // its key decides which steps are skipped, and receives the running version.
        if (stored == VersionKey(running.Major, running.Minor, running.Revision)) {
            MduDBCom::CloseDB(db, false);
            return;
        }
        if (upgrade(*db, ver, stored, steps)) {
            MduDBCom::CloseDB(db, true);
            return;
        }
    } catch (const std::exception&) {
        // Covers errors from opening and reading the version as well as from the steps. The
        // database is released before the original exception goes on to the caller.
        if (errors == StepErrors::Raised) {
            MduDBCom::CloseObj(db);
            throw;
        }
    }
    // Reached when a step returned False or when an error is to be reported; the file is closed
    // before the box waits for the user.
    MduDBCom::CloseDB(db, true);
    showConversionError();
}

UpgradeAction CreateTableStep(const QString& table)
{
    // The answer of CreateTable is not passed on, because it is also False for a table that exists
    // already, and that must not stop the upgrade.
    return [table](dao::Database& db) {
        CreateTable(db, table);
        return true;
    };
}

UpgradeAction ExecuteStep(const QString& sql, const QList<Variant>& params)
{
    // Captured by value, since the action runs after the arguments of this call are gone. A
    // failing statement has to raise to fail the step, as the action itself returns True.
    return [sql, params](dao::Database& db) {
        db.execute(sql, params);
        return true;
    };
}

UpgradeAction CopyFactorItemsStep(QList<FactorItemCopy> rows, int factorKind, const QString& fileName)
{
    // The list is owned by the closure, but its QStringView members only point at their text,
    // which must therefore live until the step has run.
    return [rows = std::move(rows), factorKind, fileName](dao::Database& db) {
        for (const FactorItemCopy& r : rows)
            CopyFactorItem(db, fileName, factorKind, r.regionKind, r.condition.toString(), r.sourceItem.toString(),
                           r.targetItem.toString(), r.clear);
        return true;
    };
}

void CopyFactorItem(dao::Database& db, const QString& fileName, int factorKind, int regionKind,
                    const QString& conditionName, const QString& sourceItem, const QString& targetItem, bool clear)
{
    const ItemCopy c{conditionName, sourceItem, targetItem, clear};
    const QString regionColumn = QStringLiteral("F_CHIIKI_KBN");
    const QString neighbourhoodColumn = QStringLiteral("F_JYOKYO_CODE");
    const Variant region{qint32(regionKind)};
    // The pair of factor kind and file name picks the tables, and the name is compared with case.
    // A pair without a branch, such as kind 2 with "Hikaku.MDB", changes nothing.
    if (factorKind == 1 && fileName == QLatin1String("Hikaku.MDB")) {
        copyForEntries<ClsTKouji, ClsTKoujiHyojun>(db, regionColumn, region, c);
        copyForEntries<ClsTKijun, ClsTKijunHyojun>(db, regionColumn, region, c);
        copyForEntries<ClsTToriJirei, ClsTToriJireiHyojun>(db, regionColumn, region, c);
        copyForEntries<ClsTShueki, ClsTShuekiHyojun>(db, regionColumn, region, c);
    } else if (factorKind == 1 && fileName == QLatin1String("Terrion.MDB")) {
        ClsTTRJyokyoHyojun source, target;
        forEachEntry<ClsTTRJyokyo>(db, regionColumn, region, [&](const ClsTTRJyokyo& neighbourhood) {
            CopyFactorRow(db, conditionName, sourceItem, targetItem, clear, neighbourhood, source, target);
            // Similar regions and subject lands have no region kind in this query; they are
            // reached through the F_CODE of their neighbourhood.
            const Variant code(neighbourhood.Cell(kCode).Whole().value.value_or(-1));
            copyForEntries<ClsTTRRuiji, ClsTTRRuijiHyojun>(db, neighbourhoodColumn, code, c);
            copyForEntries<ClsTTRTaisho, ClsTTRTaishoHyojun>(db, neighbourhoodColumn, code, c);
        });
    } else if (factorKind == 2 && fileName == QLatin1String("Terrion.MDB")) {
        ClsTTRJyokyoChiiki source, target;
        forEachEntry<ClsTTRJyokyo>(db, regionColumn, region, [&](const ClsTTRJyokyo& neighbourhood) {
            CopyFactorRow(db, conditionName, sourceItem, targetItem, clear, neighbourhood, source, target);
            copyForEntries<ClsTTRRuiji, ClsTTRRuijiChiiki>(db, neighbourhoodColumn,
                                                           Variant(neighbourhood.Cell(kCode).Whole().value.value_or(-1)), c);
        });
    }
}

void CopyFactorRow(dao::Database& db, const QString& conditionName, const QString& sourceItem,
                   const QString& targetItem, bool clear, const RecordBase& parent, FactorRowRecord& sourceRow,
                   FactorRowRecord& targetRow)
{
    const QString item = QStringLiteral("F_KOMOKU_NAME");
    // Parent code, condition and item together identify a factor row; ReadOtherKey relies on all
    // three being set.
    const auto setKey = [&](FactorRowRecord& row, const QString& itemName) {
        row.COLDATA(QStringLiteral("F_PARENT_CODE"), parent.Cell(kCode).Copy());
        row.COLDATA(QStringLiteral("F_JYOKEN_NAME"), Variant(conditionName));
        row.COLDATA(item, Variant(itemName));
    };
    setKey(sourceRow, sourceItem);
    if (!sourceRow.ReadOtherKey(db))
        return;
    setKey(targetRow, targetItem);
    const bool exists = targetRow.ReadOtherKey(db);
    if (!exists) {
        // The record is reused from entry to entry, so it is emptied before it takes the source's
        // columns. The item name is set last because the copied row belongs to the source item.
        targetRow.Clear();
        targetRow.CopyData(sourceRow);
        targetRow.COLDATA(item, Variant(targetItem));
    }
    // In a row that exists already, F_DATA is the only column that changes unless clear is set.
    targetRow.COLDATA(QStringLiteral("F_DATA"), sourceRow.Cell(QStringLiteral("F_DATA")).Copy());
    if (clear) {
        targetRow.COLDATA(QStringLiteral("F_RANK"), Variant(QString()));
        targetRow.COLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), Variant(qint32(0)));
        targetRow.COLDATA(QStringLiteral("F_CALC_KAKUSA"), Variant(qint32(0)));
    }
    if (exists)
        targetRow.UpdateRec(db);
    else
        targetRow.InsertRec(db);
}

} // namespace MduStartUp
