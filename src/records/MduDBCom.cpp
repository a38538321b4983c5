/*
 * Opens, closes and compacts database files and hands out new record codes. OpenDB accepts a file
 * only if its version table names this program, and tries a compaction when the file cannot be
 * opened or recognised. CloseDB counts closings per file in an ini file beside it and compacts
 * after enough of them. Compaction first checks the open databases, so a handle must be closed
 * before its file can be compacted.
 */
#include "records/MduDBCom.h"
#include "records/RecordAccess.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "platform/Val.h"
#include "platform/database/TransactionValues.h"
#include "records/ClsTVer.h"
#include "records/NewCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <limits>

namespace MduDBCom {

namespace {
constexpr qint32 kMaxCode = std::numeric_limits<qint32>::max();

void refuse(const QString& path, const QString& reason)
{
    using Conventions::CrLf;
    MessageService::show(NativeName::shown(path) + CrLf + CrLf + QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。") + CrLf + reason,
                         AppPaths::programName(), MessageIcon::Warning);
}

void inUse(const QString& path)
{
    using Conventions::CrLf;
    MessageService::show(QDir::toNativeSeparators(NativeName::shown(path)) + CrLf + CrLf
                             + QStringLiteral("このﾌｧｲﾙは他のｳｨﾝﾄﾞｳまたはﾌﾟﾛｸﾞﾗﾑが使用中のため、開けません。") + CrLf
                             + QStringLiteral("使用しているｳｨﾝﾄﾞｳまたはﾌﾟﾛｸﾞﾗﾑを閉じてから、もう一度実行してください。"),
                         AppPaths::programName(), MessageIcon::Warning);
}

// Falls back to the absolute path when no real path is found, so there is a text to compare in
// either case.
QString canonical(const QString& path)
{
    const QString c = NativeName::realPath(path);
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// Both sides go through canonical, so two spellings of one path count as the same file.
bool isOpenAnywhere(const QString& path)
{
    const QString target = canonical(path);
    for (const auto& db : dao::Database::openDatabases())
        if (canonical(db->name()) == target)
            return true;
    return false;
}
}

bool OpenDB(dao::DatabasePtr& obDB, const QString& szPath, bool bExclusive, bool, bool bShowMsg)
{
    try {
        obDB = dao::Database::open(szPath, bExclusive);
        ClsTVer ver;
        auto rs = obDB->openTable(ver.TableName());
        if (rs->eof()) {
            if (bShowMsg)
                refuse(szPath, QStringLiteral("指定し直してください。(T_VERなし)"));
            return false;
        }
        // The row must be loaded before the recordset is closed; the name check below reads the
        // record object.
        ver.RsToObj(*rs);
        CloseObj(rs);
        // Null becomes a text first, and both names are put in capitals, so case does not matter.
        if (MduMain::NullToStr(RecordAccess::Value(ver, QStringLiteral("F_APPNAME"))).toString().toUpper()
            == AppPaths::programName().toUpper())
            return true;
        if (bShowMsg)
            refuse(szPath, QStringLiteral("指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)"));
        return false;
    } catch (const dao::DaoError& e) {
        switch (e.number()) {
        case dao::DaoError::CannotOpen:
        case dao::DaoError::UnrecognisedFormat:
            RepairCompactDB(szPath);
            // An exception thrown inside a handler is not caught by the handlers beside it.
            obDB = dao::Database::open(szPath, bExclusive); // a second failure reaches the caller
            return false;
        case dao::DaoError::OpenedExclusively:
        case dao::DaoError::Locked:
            // Only a shared open tells the user that the file is in use; an exclusive one fails
            // silently and leaves the message to its caller.
            if (!bExclusive)
                inUse(szPath);
            return false;
        default:
            break;
        }
        MduMain::ShowErrMsg(e);
        return false;
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
}

// A null pointer is accepted and does nothing. With bCount the closing is counted, and errors in
// the counting are swallowed because the database is closed by then.
void CloseDB(dao::DatabasePtr& obDB, bool bCount)
{
    if (!obDB)
        return;
    // The name is copied first, since CloseObj resets the pointer.
    const QString name = obDB->name();
    CloseObj(obDB);
    if (!bCount || dao::Database::isFolderReadOnly(QFileInfo(name).absolutePath()))
        return;   // a folder another process edits keeps its count
    try {
        const QFileInfo info(name);
        const QString key = info.fileName();
        const QString ini = AppPaths::findFile(info.path(), QStringLiteral("TsSystem.ini"));
        const QString section = QStringLiteral("RepairCompact");
        // The bounds keep the conversion to int and the added 1 in range whatever number the ini
        // file holds.
        int count = int(qBound(-1e9, ValLeading(MduMain::ReadIniString(section, key, ini)), 1e9)) + 1;
        // A stored 9 becomes 10 and is just written; a stored 10 becomes 11, which compacts the
        // file and restarts the count at 1.
        if (count > 10) {
            RepairCompactDB(name);
            count = 1;
        }
        MduMain::WriteIniString(section, key, ini, QString::number(count));
    } catch (const std::exception&) {
    }
}

// Numbers are tried upwards until a name is free: for "case.dat" first "case.000", then
// "case.001". The name is only found, not reserved.
QString CompactTempName(const QString& szPath)
{
    const qsizetype dot = szPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? szPath : szPath.left(dot);
    for (int n = 0;; ++n) {
        const QString candidate = stem + QLatin1Char('.') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!NativeName::exists(candidate))
            return candidate;
    }
}

bool RepairCompactDB(const QString& szPath)
{
    // A file someone still holds open is left alone: replacing it would lose their writes.
    if (isOpenAnywhere(szPath))
        return false;
    try {
        QCoreApplication::processEvents();
        dao::Database::compactInPlace(szPath, CompactTempName(szPath));
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        // the file stays as it was
    }
    return false;
}

// The pointer is reset even when closing fails, so the caller never keeps a half-closed object; a
// null one is accepted.
void CloseObj(dao::DatabasePtr& obj)
{
    if (obj) {
        try {
            obj->close();
        } catch (const std::exception&) {
        }
    }
    obj.reset();
}

void CloseObj(dao::RecordsetPtr& obj)
{
    if (obj) {
        try {
            obj->close();
        } catch (const std::exception&) {
        }
    }
    obj.reset();
}

void CloseDBsInFolder(const QString& szFolder)
{
    const QString folder = QDir(QDir::fromNativeSeparators(szFolder)).absolutePath();
    // The loop variable is a copy because CloseDB resets the pointer it is given.
    for (auto db : dao::Database::openDatabases()) {
        if (QFileInfo(db->name()).absolutePath() == folder)
            CloseDB(db, true);
    }
}

// Searches upwards from a starting code until the primary key has no such row. With 0 in
// lnLastCode the start is the highest stored code: if that is 41, 42 is tried first.
qint32 GetNewCode(dao::Database& obDB, const QString& szTable, qint32& lnLastCode)
{
    QString table = szTable;
    // Trailing spaces would otherwise become part of the quoted table name and of the key for the
    // kept value.
    while (table.endsWith(QLatin1Char(' ')))
        table.chop(1);
    auto rs = obDB.openTable(table);
    // Seek looks in the current index, so this has to be set before the first one.
    rs->setIndex(QStringLiteral("PrimaryKey"));
    qint64 code;
    if (lnLastCode == 0) {
        // Within a transaction the highest code is kept once read (NewCodes moves it on).
        const QString& key = NewCodes::HighestCodeKey(table);
        std::optional<qint64> highest = dao::TransactionValues::kept(obDB, key);
        if (!highest) {
            auto max = obDB.openSnapshot(QStringLiteral("SELECT MAX(\"F_CODE\") AS F_MAX FROM %1").arg(dao::quoteIdent(table)));
            const Variant v = max->eof() ? Variant() : RecordAccess::Field(*max, QStringLiteral("F_MAX"));
            // MAX over an empty table is Null and counts as 0, which makes 1 the first code.
            highest = v.isNull() || v.isEmpty() ? 0 : v.toLong();
            dao::TransactionValues::keep(obDB, key, *highest);
        }
        code = *highest;
    } else {
        // Widened before adding, so the largest qint32 does not overflow.
        code = qint64(lnLastCode) + 1;
    }
    // At the top of the range the search starts over at 1 and looks for a gap among the lower
    // codes.
    if (code >= kMaxCode)
        code = 0;
    ++code;
    rs->seek(QStringLiteral("="), Variant(qint32(code)));
    while (!rs->noMatch()) {
        if (code == kMaxCode)
            code = 0;
        ++code;
        rs->seek(QStringLiteral("="), Variant(qint32(code)));
    }
    CloseObj(rs);
    // The code is also written back, so a caller passing the same variable again skips the query
    // for the highest code.
    lnLastCode = qint32(code);
    return lnLastCode;
}

} // namespace MduDBCom
