/*
 * Creates database files and their tables from the record classes, so a table's fields and indexes
 * are defined in one place. CreateTable looks up the record class by table name, lets
 * CreateTableFromClass turn its columns into a definition, adds the primary key and the class's
 * own indexes, and creates it all in one call. T_VER also gets its version row there, and
 * AddMissingIndexes later reads that row to recognise the program's own files. Failures to create
 * a file are explained to the user, while failures at a table mostly just give false.
 */
#include "shell/MduStartUpTables.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "records/ClsTBunsho.h"
#include "records/ClsTEra.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTKen.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShi.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduClsTSub.h"
#include "records/MduDBCom.h"
#include "shell/ProgramVersion.h"

#include <QFileInfo>
#include <QHash>
#include <functional>
#include <memory>
#include <unistd.h>

namespace MduStartUp {

namespace {

using RecordFactory = std::function<std::unique_ptr<RecordBase>()>;

// Stores how to make the record instead of a record, so every look-up gets a fresh object that
// nobody else holds.
template <class Record>
std::pair<QString, RecordFactory> entry(const QString& table)
{
    return {table, [] { return std::make_unique<Record>(); }};
}

// The record class of every table the builders and upgrade steps create.
std::unique_ptr<RecordBase> newRecordOf(const QString& table)
{
    // Built once, at the first call. A new table needs its line here: without it CreateTable
    // answers false for the name and AddMissingIndexes passes over it. Names are matched exactly,
    // case included.
    static const QHash<QString, RecordFactory> classes{
        entry<ClsTEra>(QStringLiteral("T_ERA")),
        entry<ClsTKen>(QStringLiteral("T_KEN")),
        entry<ClsTShi>(QStringLiteral("T_SHI")),
        entry<ClsTYoutoChiiki>(QStringLiteral("T_YOUTOCHIIKI")),
        entry<ClsTTochiYouto>(QStringLiteral("T_TOCHIYOUTO")),
        entry<ClsTBunsho>(QStringLiteral("T_BUNSHO")),
        entry<ClsTVer>(QStringLiteral("T_VER")),
        entry<ClsTHijunMain>(QStringLiteral("T_MAIN")),
        entry<ClsTHijunMidashi>(QStringLiteral("T_MIDASHI")),
        entry<ClsTHijunKakusa>(QStringLiteral("T_KAKUSA")),
        entry<ClsTHijunJyoken>(QStringLiteral("T_JYOKEN")),
        entry<ClsTHijunSettei>(QStringLiteral("T_HIJUNSETTEI")),
        entry<ClsTKouji>(QStringLiteral("T_KOUJI")),
        entry<ClsTKijun>(QStringLiteral("T_KIJUN")),
        entry<ClsTToriJirei>(QStringLiteral("T_TORIJIREI")),
        entry<ClsTShueki>(QStringLiteral("T_SHUEKI")),
        entry<ClsTKoujiHyojun>(QStringLiteral("T_KOUJI_HYOJUN")),
        entry<ClsTKijunHyojun>(QStringLiteral("T_KIJUN_HYOJUN")),
        entry<ClsTToriJireiHyojun>(QStringLiteral("T_TORIJIREI_HYOJUN")),
        entry<ClsTShuekiHyojun>(QStringLiteral("T_SHUEKI_HYOJUN")),
        entry<ClsTTRTitle>(QStringLiteral("T_TITLE")),
        entry<ClsTTRTaisho>(QStringLiteral("T_TAISHO")),
        entry<ClsTTRTaishoHyojun>(QStringLiteral("T_TAISHO_HYOJUN")),
        entry<ClsTTRJyokyo>(QStringLiteral("T_JYOKYO")),
        entry<ClsTTRJyokyoHyojun>(QStringLiteral("T_JYOKYO_HYOJUN")),
        entry<ClsTTRJyokyoChiiki>(QStringLiteral("T_JYOKYO_CHIIKI")),
        entry<ClsTTRRuiji>(QStringLiteral("T_RUIJI")),
        entry<ClsTTRRuijiHyojun>(QStringLiteral("T_RUIJI_HYOJUN")),
        entry<ClsTTRRuijiChiiki>(QStringLiteral("T_RUIJI_CHIIKI")),
        entry<ClsTTRShuekiChoku>(QStringLiteral("T_SHUEKICHOKU")),
        entry<ClsTTRShuekiKan>(QStringLiteral("T_SHUEKIKAN")),
        entry<ClsTTRSekisan>(QStringLiteral("T_SEKISAN")),
        entry<ClsTTRJitenShuseiCalc>(QStringLiteral("T_JITENSHUSEICALC")),
        entry<ClsTTROpt02>(QStringLiteral("T_OPTION02")),
        entry<ClsTKobetsuSettei>(QStringLiteral("T_KOBETSUSETTEI")),
    };
    // For an unknown name value() gives an empty function, which must not be called; the test
    // turns it into a null record.
    const auto factory = classes.value(table);
    return factory ? factory() : nullptr;
}

// The classic engine number of a failed creation: a path whose folder is missing is no valid
// file name, a folder that takes no new file no place to write.
dao::DaoError::Code creationErrorNumber(const dao::DaoError& e, const QString& path)
{
    // Only the general CannotOpen is looked into further; a more precise code is passed on as it
    // is.
    if (e.code() != dao::DaoError::CannotOpen)
        return e.code();
    const QString folder = QFileInfo(path).absolutePath();   // by its bytes: it may be named in Shift_JIS
    if (!MduMain::IsFolder(folder))
        return dao::DaoError::InvalidPath;
    // For "/none/x.MDB" without a folder /none, InvalidPath has already been returned above. If
    // the folder exists but refuses writing, the answer is NoWriteAccess; if it accepts writing,
    // the cause lies elsewhere and CannotOpen stays, which showCreationError reports with number
    // and description.
    return ::access(NativeName::encode(folder).constData(), W_OK) == 0 ? e.code() : dao::DaoError::NoWriteAccess;
}

// Known causes get a plain sentence; only the default branch shows the number and the description,
// so those matter just for codes without a case here.
void showCreationError(dao::DaoError::Code number, const QString& description)
{
    QString text;
    MessageIcon icon = MessageIcon::None;
    switch (number) {
    case dao::DaoError::DiskFullOnCreate:
    case dao::DaoError::DiskFull:
        text = QStringLiteral("ディスクの容量が不足しています。");
        break;
    case dao::DaoError::InvalidPath:
    case dao::DaoError::InvalidFileName:
        text = QStringLiteral("ファイル名が不正です。");
        break;
    case dao::DaoError::NoWriteAccess:
        text = QStringLiteral("指定した場所は書き込みが行えない場所です。") + Conventions::CrLf + QStringLiteral("指定し直してください。");
        icon = MessageIcon::Warning;
        break;
    case dao::DaoError::DatabaseExists:
        text = QStringLiteral("指定ファイルは既に存在します。");
        break;
    default:
        text = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽの作成に失敗しました。原因は以下の通りです。") + Conventions::CrLf
               + QStringLiteral("ｴﾗｰ番号：") + QString::number(number) + Conventions::CrLf + QStringLiteral("ｴﾗｰ原因：")
               + description + Conventions::CrLf;
        icon = MessageIcon::Critical;
        break;
    }
    MessageService::show(text, AppPaths::programName(), icon);
}

} // namespace

bool CreateDB(dao::DatabasePtr& db, const QString& path)
{
    // Emptied first, so after a failure the caller holds no database, not even an earlier one.
    db.reset();
    // "/card/" ends in a separator and has an empty file name, so it is refused here.
    if (QFileInfo(path).fileName().isEmpty()) { // no file named: SQLite would make a temporary database
        showCreationError(dao::DaoError::InvalidPath, QString());
        return false;
    }
    try {
        db = dao::Database::create(path);
        return true;
    } catch (const dao::DaoError& e) {
        showCreationError(creationErrorNumber(e, path), e.description());
        return false;
    }
}

// Fills a definition without creating anything. It answers true in both cases; what tells them
// apart is tableDef, which is left untouched when the table already exists. The caller therefore
// has to pass it in empty and test it afterwards.
bool CreateTableFromClass(dao::Database& db, std::optional<TableDef>& tableDef, const RecordBase& recordObject)
{
    const QString table = recordObject.TableName();
    // SQLite does not distinguish case in table names, so T_Era and T_ERA would collide.
    for (const QString& existing : db.tableNames())
        if (existing.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    TableDef def{table, {}, {}};
    // Record columns count from 1, and ItemCount itself is the last one.
    for (qint32 i = 1; i <= recordObject.ItemCount(); ++i)
        def.fields.append(MduClsTSub::FieldDefOf(recordObject, i));
    tableDef = std::move(def);
    return true;
}

bool CreateTable(dao::Database& db, const QString& tableName)
{
    const auto record = newRecordOf(tableName);
    // No record class is known for the name, so there is nothing to build the table from.
    if (!record)
        return false;
    try {
        std::optional<TableDef> def;
        CreateTableFromClass(db, def, *record);
        // An empty definition means the table is already there. That counts as a failure here, and
        // the existing table is not changed.
        if (!def)
            return false;
        dao::IndexDef key;
        // The name matters: WriteVersionRow selects its index as "PrimaryKey".
        key.name = QStringLiteral("PrimaryKey");
        // The first column of every record class is its key, so the column order in those classes
        // must keep it in front.
        key.fields = {record->ColName(1)};
        key.primary = key.unique = key.required = true;
        def->indexes.append(key);
        // The class's further indexes follow the key and are created together with the table.
        def->indexes.append(record->indexes());
        db.createTable(def->name, def->fields, def->indexes);
    } catch (const VbError& e) {
        // Of all the creators only this one reports its error.
        if (tableName == QLatin1String("T_KOUJI_HYOJUN"))
            MduMain::ShowErrMsg(e);
        return false;
    }
    // For every other table the work is done and the answer is true. T_VER counts as created only
    // when its version row is written too.
    return tableName != QLatin1String("T_VER") || WriteVersionRow(db);
}

void AddMissingIndexes(const QString& path, const QStringList& tables)
{
    // An absent file or a folder that cannot be written to is no error: there is simply nothing to
    // add.
    if (!MduMain::IsFile(path) || dao::Database::isFolderReadOnly(QFileInfo(path).absolutePath()))
        return;
    try {
        const dao::DatabasePtr db = dao::Database::open(path);
        ClsTVer ver;
        // ReadPrimary looks the row up by the key set in the object, so F_CODE has to be filled
        // first; the version row is the one with code 1.
        ver.COLDATA(QStringLiteral("F_CODE"), Variant(qint32(1)));
        // A file without a version row, or with the name of another program in it, is left as it
        // is.
        if (!ver.ReadPrimary(*db)
            || !MduMain::SameText(ver.Cell(QStringLiteral("F_APPNAME")).Text(), AppPaths::programName()))
            return;
        const QStringList present = db->tableNames();
        // Tables the file does not have are skipped, not created; an older file may lack some that
        // came with later upgrade steps.
        for (const QString& table : tables)
            if (const auto record = newRecordOf(table); record && present.contains(table, Qt::CaseInsensitive))
                record->EnsureIndexes(*db);
    } catch (const std::exception&) {
        // the card works without them, more slowly
    }
}

// Writes the running program's version and name into the row with key 1, adding the row if there
// is none. CreateTable relies on it for a new T_VER. An error gives false without a message.
bool WriteVersionRow(dao::Database& db)
{
    dao::RecordsetPtr rs;
    try {
        ClsTVer ver;
        rs = db.openTable(ver.TableName());
        // seek works on the index selected here, so this has to come first.
        rs->setIndex(QStringLiteral("PrimaryKey"));
        rs->seek(QStringLiteral("="), Variant(qint32(1)));
        if (rs->noMatch()) {
            rs->addNew();
            ver.Clear();
            qint32 last = 0;
            ver.COLDATA(QStringLiteral("F_CODE"), Variant(MduDBCom::GetNewCode(db, ver.TableName(), last)));
        } else {
            // The existing row is loaded into the object before it is changed, because ObjToRs
            // writes the object back and columns not set below would otherwise lose their values.
            rs->edit();
            ver.RsToObj(*rs);
        }
        const ProgramVersion running = ProgramVersion::running();
        // Columns 2 to 5 are addressed by position: major, minor, revision and program name.
        // Inserting a column before them in ClsTVer would shift these writes.
        ver.COLDATA(2, Variant(running.Major));
        ver.COLDATA(3, Variant(running.Minor));
        ver.COLDATA(4, Variant(running.Revision));
        // Stored in capitals; AddMissingIndexes compares the name with SameText, which ignores
        // case, so the row is still recognised.
        ver.COLDATA(5, Variant(AppPaths::programName().toUpper()));
        ver.ObjToRs(*rs);
        rs->update();
        MduDBCom::CloseObj(rs);
        return true;
    } catch (const VbError&) {
        MduDBCom::CloseObj(rs);
        return false;
    }
}

} // namespace MduStartUp
