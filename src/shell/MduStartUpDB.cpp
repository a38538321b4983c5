/*
 * Builds the database files from nothing and recognises folders that already hold them. Each
 * Create function first settles what happens to an existing file, then build makes the file,
 * creates its tables in list order inside one transaction and closes it. Mst.MDB is the exception
 * that also gets rows, through SeedMstDB. All of them answer true for "the file is there, go on",
 * whether it was built or kept, which lets CreateRootDB and CreateCardDB chain them with && and
 * stop at the first failure.
 */
#include "shell/MduStartUpDB.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "shell/MduStartUpSeed.h"
#include "shell/MduStartUpTables.h"

#include <QDir>
#include <functional>

namespace MduStartUp {

namespace {

// SeedMstDB also searches for kMst in its argument to tell a file path from a folder.
const QString kMst = QStringLiteral("Mst.MDB");
const QString kHijun = QStringLiteral("Hijun.MDB");
const QString kHikaku = QStringLiteral("Hikaku.MDB");
const QString kTerrion = QStringLiteral("Terrion.MDB");

QString fileIn(const QString& folder, const QString& name)
{
    return MduMain::AddPathSep(folder) + name;
}

// Both separators count, and "a//b" or "a/./b" name the same file as "a/b".
bool samePath(const QString& a, const QString& b)
{
    // The backslashes must go first, because cleanPath treats them as separators only on Windows.
    // "/card\.\Mst.MDB" becomes "/card/./Mst.MDB" and then "/card/Mst.MDB". The lambda takes its
    // text by value, so the caller's path keeps its form.
    const auto clean = [](QString p) { return QDir::cleanPath(p.replace(QLatin1Char('\\'), QLatin1Char('/'))); };
    return MduMain::SameText(clean(a), clean(b));
}

// The card folder is read from the settings at each call, so the answer follows a change of the
// setting.
bool isCardStorageFile(const QString& path, const QString& name)
{
    return samePath(path, fileIn(MduValmora::GetCardFolder(), name));
}

// The overwrite question for an existing file: True to go on building (the file is deleted),
// False to keep it.
bool overwrite(const QString& path, const QString& holds)
{
    const QString text = QStringLiteral("『") + path + QStringLiteral("』\r\n")
                         + QStringLiteral("には同名のﾌｧｲﾙが存在します。上書きしますか？\r\n") + holds;
    // Any answer other than Yes keeps the file.
    if (MessageService::show(text, AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                             MessageAnswer::No)
        != MessageAnswer::Yes)
        return false;
    // The old file has to go before build runs, because an existing file is one of the errors
    // creation can end in.
    MduMain::DeleteFile(path);
    return true;
}

// Runs the steps in one transaction that is committed whatever they answer, so that the work of
// the steps before a failing one stays, as it would without a transaction, at one write's cost.
bool committed(dao::Database& db, const std::function<bool()>& steps)
{
    dao::Transaction transaction(db);
    // An exception from the steps passes over the commit; only a plain false answer keeps the work
    // done so far.
    const bool done = steps();
    transaction.commit();
    return done;
}

// A new file with the tables, each created when the one before it succeeded, then the counted close.
bool build(const QString& path, const QStringList& tables)
{
    dao::DatabasePtr db;
    // CreateDB has already told the user why it failed, so nothing more is shown here.
    if (!CreateDB(db, path))
        return false;
    bool built = false;
    try {
        // The first table that fails ends the loop, and the tables before it are still committed.
        // CreateTable turns its own VbErrors into false; the catch below is for one raised around
        // it, for instance by the transaction.
        built = committed(*db, [&] {
            for (const QString& table : tables)
                if (!CreateTable(*db, table))
                    return false;
            return true;
        });
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
    }
    if (built)
        MduDBCom::CloseDB(db, true);
    else
        MduDBCom::CloseObj(db);
    return built;
}

} // namespace

// T_VER stands last for a reason: CreateTable writes the version row together with that table, so
// a file whose building stopped earlier carries no version row. Every name listed here needs a
// record class in newRecordOf, otherwise build stops at it.
QStringList MstTables()
{
    return {QStringLiteral("T_ERA"), QStringLiteral("T_KEN"), QStringLiteral("T_SHI"), QStringLiteral("T_YOUTOCHIIKI"),
            QStringLiteral("T_TOCHIYOUTO"), QStringLiteral("T_BUNSHO"), QStringLiteral("T_VER")};
}

QStringList HijunTables()
{
    return {QStringLiteral("T_MAIN"), QStringLiteral("T_MIDASHI"), QStringLiteral("T_KAKUSA"),
            QStringLiteral("T_JYOKEN"), QStringLiteral("T_HIJUNSETTEI"), QStringLiteral("T_VER")};
}

// Also the list of tables whose indexes ConvertHikakuDB completes; a table left out here would be
// neither created nor indexed.
QStringList HikakuTables()
{
    return {QStringLiteral("T_KOUJI"), QStringLiteral("T_KIJUN"), QStringLiteral("T_TORIJIREI"),
            QStringLiteral("T_SHUEKI"), QStringLiteral("T_KOUJI_HYOJUN"), QStringLiteral("T_KIJUN_HYOJUN"),
            QStringLiteral("T_TORIJIREI_HYOJUN"), QStringLiteral("T_SHUEKI_HYOJUN"), QStringLiteral("T_VER")};
}

QStringList TerrionTables()
{
    return {QStringLiteral("T_TITLE"), QStringLiteral("T_TAISHO"), QStringLiteral("T_TAISHO_HYOJUN"),
            QStringLiteral("T_JYOKYO"), QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("T_JYOKYO_CHIIKI"),
            QStringLiteral("T_RUIJI"), QStringLiteral("T_RUIJI_HYOJUN"), QStringLiteral("T_RUIJI_CHIIKI"),
            QStringLiteral("T_SHUEKICHOKU"), QStringLiteral("T_SHUEKIKAN"), QStringLiteral("T_SEKISAN"),
            QStringLiteral("T_JITENSHUSEICALC"), QStringLiteral("T_OPTION02"), QStringLiteral("T_KOBETSUSETTEI"),
            QStringLiteral("T_VER")};
}

bool ExistsRootDB(const QString& folder)
{
    return MduMain::IsFile(fileIn(folder, kMst)) && MduMain::IsFile(fileIn(folder, kHijun))
           && MduMain::IsFile(fileIn(folder, kHikaku));
}

bool IsCardFolder(const QString& folder)
{
    return ExistsRootDB(folder) && MduMain::IsFile(fileIn(folder, kTerrion));
}

bool CreateMstDB(const QString& path)
{
    if (MduMain::IsFile(path)) {
        // Comes before the question, so the master file shared by all cards is never offered for
        // deletion here.
        if (isCardStorageFile(path, kMst))
            return true;
        if (!overwrite(path, QStringLiteral("（マスタデータです。）")))
            return true;
    }
    // Seeding needs the finished, closed file. Outside the card storage SeedMstDB then replaces
    // the file just built with a copy of the card-storage one.
    return build(path, MstTables()) && SeedMstDB(path);
}

bool CreateHijunDB(const QString& path)
{
    if (MduMain::IsFile(path)) {
        if (isCardStorageFile(path, kHijun))
            return true;
        if (!overwrite(path, QStringLiteral("（比準表に関するﾃﾞｰﾀです。）")))
            return true;
    }
    return build(path, HijunTables());
}

// Has no exception for the card storage, so an existing Hikaku.MDB brings the question there too.
bool CreateHikakuDB(const QString& path)
{
    if (MduMain::IsFile(path) && !overwrite(path, QStringLiteral("（公示地・基準地・取引事例・収益還元地のﾃﾞｰﾀです。）")))
        return true;
    return build(path, HikakuTables());
}

bool CreateTerrionDB(const QString& path)
{
    if (MduMain::IsFile(path)
        && !overwrite(path, QStringLiteral("（同一状況地域・標準地・類似地域を始め,算定に関するﾃﾞｰﾀです。）")))
        return true;
    return build(path, TerrionTables());
}

bool SeedMstDB(const QString& pathOrFolder)
{
    // "/card/mst.mdb" contains the file name and is taken as it is; "/card" does not and becomes
    // "/card/Mst.MDB".
    const QString target = pathOrFolder.contains(kMst, Qt::CaseInsensitive) ? pathOrFolder : fileIn(pathOrFolder, kMst);
    const QString source = fileIn(MduValmora::GetCardFolder(), kMst);
    try {
        // This comparison picks the way of filling: the card-storage file cannot be a copy of
        // itself, so it alone gets the initial rows.
        if (!samePath(target, source)) {
            if (!MduMain::IsFile(source))
                throw VbError::about(VbError::FileNotFound, source);
            if (!MduMain::CopyFileSafe(source, target))
                throw VbError(75, QStringLiteral("Path/File access error"));
            return true;
        }
        dao::DatabasePtr db;
        // A database that does not open is never seeded. The seeders run in order up to the first
        // that answers false, and the commit keeps the rows written until then.
        const bool seeded = MduDBCom::OpenDB(db, target, false, false, true) && committed(*db, [&] {
            return SeedEra(*db) && SeedKen(*db) && SeedYoutoChiiki(*db) && SeedTochiYouto(*db);
        });
        MduDBCom::CloseObj(db);
        return seeded;
    } catch (const VbError& e) {
        MduMain::ShowErrMsg(e);
        return false;
    }
}

// Mst.MDB comes first; a file already present goes through its builder's own rule, so a partly
// filled folder is completed.
bool CreateRootDB(const QString& folder)
{
    return CreateMstDB(fileIn(folder, kMst)) && CreateHijunDB(fileIn(folder, kHijun))
           && CreateHikakuDB(fileIn(folder, kHikaku));
}

bool CreateCardDB(const QString& folder)
{
    return CreateTerrionDB(fileIn(folder, kTerrion)) && CreateRootDB(folder);
}

} // namespace MduStartUp
