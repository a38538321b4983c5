#include "platform/jet/JetReader.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"
#include "platform/WorkFolder.h"
#include "platform/database/Dao.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mdbtools.h>

namespace jet {

namespace {

constexpr size_t BindSize = 16 * 1024;
// The hidden first argument that makes the program a copying child, and the names of the
// files the child leaves in its work folder.
constexpr char Request[] = "--valmora-jet-copy";
constexpr char CopyName[] = "copy.sqlite", RefusalName[] = "refusal", LogName[] = "log";
enum ExitCode { Copied = 0, Refused = 3, Stopped = 4 };
constexpr unsigned long CataloguePage = 2;   // the definition of MSysObjects

struct MdbClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbClose>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFree>;

// The size of the file, by the bytes of its path; 0 when there is none.
qint64 sizeOf(const QString& path)
{
    struct stat status {};
    return ::stat(NativeName::encode(path).constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

// A path as the child's argument: its bytes, percent-encoded, for the arguments of a process
// started through Qt go by the locale's encoding, which holds no bytes that are not UTF-8.
QString asArgument(const QString& path)
{
    return QString::fromLatin1(NativeName::encode(path).toPercentEncoding("/"));
}

[[noreturn]] void refuse(const QString& path)
{
    throw dao::DaoError(dao::DaoError::UnrecognisedFormat,
                        QStringLiteral("'%1' は読み取れるデータベースではありません。").arg(path));
}

[[noreturn]] void damaged(const QString& path, const QString& reason)
{
    throw dao::DaoError(dao::DaoError::CannotOpen,
                        QStringLiteral("'%1' は壊れているため読み込めません（%2）。").arg(path, reason));
}

// ---- The child: libmdb reads the file, SQLite writes the copy.

// Opens the file read-only with its texts decoded to UTF-8; Jet 3 texts from `jet3Encoding`.
MdbPtr openJet(const QString& path, const QByteArray& jet3Encoding)
{
    MdbPtr mdb(mdb_open(NativeName::encode(path).constData(), MDB_NOFLAGS));
    if (!mdb)
        refuse(path);
    // Jet writes whole pages: anything else was cut short.
    if (sizeOf(path) % mdb->fmt->pg_size != 0)
        damaged(path, QStringLiteral("ファイルが途中で切れています"));
    if (IS_JET3(mdb.get())) {
        const iconv_t in = iconv_open("UTF-8", jet3Encoding.constData());
        const iconv_t out = iconv_open(jet3Encoding.constData(), "UTF-8");
        if (in == iconv_t(-1) || out == iconv_t(-1)) {
            if (in != iconv_t(-1))
                iconv_close(in);
            if (out != iconv_t(-1))
                iconv_close(out);
            throw dao::DaoError(dao::DaoError::InvalidArgument,
                                QStringLiteral("文字コード '%1' は使えません。").arg(QString::fromLatin1(jet3Encoding)));
        }
        mdb_iconv_close(mdb.get());
        mdb->iconv_in = in;
        mdb->iconv_out = out;
    }
    mdb_set_bind_size(mdb.get(), BindSize);
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        damaged(path, QStringLiteral("テーブルの一覧が読み取れません"));
    return mdb;
}

// True for a name a table or column can have: not empty, no control characters.
bool validName(const QString& name)
{
    return !name.isEmpty() && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The classic type of a libmdb column type; None for the binary types, which are not copied;
// nothing for a code that no Jet version has.
std::optional<dao::FieldType> typeOf(int colType)
{
    switch (colType) {
    case MDB_BOOL: return dao::FieldType::Boolean;
    case MDB_BYTE: return dao::FieldType::Byte;
    case MDB_INT: return dao::FieldType::Integer;
    case MDB_LONGINT: return dao::FieldType::Long;
    case MDB_MONEY: return dao::FieldType::Currency;
    case MDB_FLOAT: return dao::FieldType::Single;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return dao::FieldType::Double;
    case MDB_DATETIME: return dao::FieldType::Date;
    case MDB_TEXT:
    case MDB_REPID: return dao::FieldType::Text;
    case MDB_MEMO: return dao::FieldType::Memo;
    case MDB_BINARY:
    case MDB_OLE:
    case MDB_COMPLEX: return dao::FieldType::None;
    default: return std::nullopt;
    }
}

// The table's definition with its columns. A table libmdb cannot read, or whose definition
// contradicts itself, makes the file damaged: the column count is not the number of columns,
// the count of variable-length columns is not theirs, a column number is given twice, a column
// name is empty, holds control characters or is given twice, a column has a type no Jet has.
TablePtr readTable(MdbCatalogEntry* entry, const QString& path)
{
    const QString name = QString::fromUtf8(entry->object_name);
    TablePtr table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()) || table->columns->len != table->num_cols)
        damaged(path, QStringLiteral("テーブル「%1」の定義が読み取れません").arg(name));
    QSet<QString> names;
    QSet<int> numbers, variables;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        const QString column = QString::fromUtf8(col->name);
        const bool fresh = validName(column) && !names.contains(column.toCaseFolded()) && !numbers.contains(col->col_num)
                           && (col->is_fixed || !variables.contains(int(col->var_col_num)));
        if (!fresh)
            damaged(path, QStringLiteral("テーブル「%1」の列の定義が矛盾しています").arg(name));
        if (!typeOf(col->col_type))
            damaged(path, QStringLiteral("テーブル「%1」の列「%2」の型が正しくありません").arg(name, column));
        names.insert(column.toCaseFolded());
        numbers.insert(col->col_num);
        if (!col->is_fixed)
            variables.insert(int(col->var_col_num));
    }
    if (unsigned(variables.size()) != table->num_var_cols)
        damaged(path, QStringLiteral("テーブル「%1」の可変長の列の数が定義と合いません").arg(name));
    mdb_rewind_table(table.get());
    return table;
}

// Fetches the next row, as long as the table's definition counts one more: a damaged file
// can give rows past that count without end, or end early.
bool fetchRow(MdbTableDef* table, unsigned& fetched, const QString& path)
{
    const bool more = mdb_fetch_row(table) != 0;
    if (more ? ++fetched > table->num_rows : fetched != table->num_rows)
        damaged(path, QStringLiteral("テーブル「%1」の行数が定義と合いません").arg(QString::fromUtf8(table->name)));
    return more;
}

// The catalogue is a table too: all of its rows must be there for the list of tables to be whole.
void checkCatalogue(MdbHandle* mdb, const QString& path)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->table_pg != CataloguePage)
            continue;
        const TablePtr table = readTable(entry, path);
        unsigned fetched = 0;
        while (fetchRow(table.get(), fetched, path)) {
        }
        return;
    }
    damaged(path, QStringLiteral("テーブルの一覧が読み取れません"));
}

struct BoundColumn {
    QString name;
    dao::FieldType type;
    const MdbColumn* column;
    std::vector<char> buffer;
    int length = 0;
};

// The column's value as its classic type; Null for a value libmdb gives as empty.
Variant valueOf(MdbHandle* mdb, const BoundColumn& column, const QString& path)
{
    if (column.length <= 0)
        return Variant::null();
    // A date is taken as stored, the serial day number: libmdb's calendar is wrong before 1900-03-01.
    if (column.type == dao::FieldType::Date) {
        const int start = column.column->cur_value_start;
        if (start < 0 || start + 8 > mdb->fmt->pg_size)
            damaged(path, QStringLiteral("日付の位置が正しくありません"));
        const Variant date(Variant::DateValue{mdb_get_double(mdb->pg_buf, start)});
        date.toDate();   // raises Overflow for a day no date holds
        return date;
    }
    const Variant text(QString::fromUtf8(column.buffer.data(), qMin(column.length, int(BindSize))));
    switch (column.type) {
    case dao::FieldType::Boolean: return Variant(text.toString() != QLatin1String("0"));
    case dao::FieldType::Byte: return Variant(text.toByte());
    case dao::FieldType::Integer: return Variant(text.toInteger());
    case dao::FieldType::Long: return Variant(text.toLong());
    case dao::FieldType::Currency: return Variant(text.toCurrency());
    case dao::FieldType::Single: return Variant(text.toSingle());
    case dao::FieldType::Double: return Variant(text.toDouble());
    default: return text;
    }
}

void copyTable(MdbCatalogEntry* entry, dao::Database& db, const QString& path)
{
    const TablePtr table = readTable(entry, path);
    std::vector<BoundColumn> columns;
    QList<dao::FieldDef> fields;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const dao::FieldType type = *typeOf(col->col_type);
        if (type == dao::FieldType::None)
            continue;
        dao::FieldDef field;
        field.name = QString::fromUtf8(col->name);
        field.type = type;
        field.size = type == dao::FieldType::Text ? 255 : 0;   // Jet texts hold up to 255 characters
        field.allowZeroLength = type == dao::FieldType::Text || type == dao::FieldType::Memo;
        fields.append(field);
        columns.push_back({field.name, type, col, std::vector<char>(BindSize + 1), 0});
    }
    const QString name = QString::fromUtf8(entry->object_name);
    db.createTable(name, fields);
    // Bound after the vector stops growing: libmdb keeps the buffer addresses.
    int boundIndex = 0;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (*typeOf(col->col_type) == dao::FieldType::None)
            continue;
        BoundColumn& c = columns[boundIndex++];
        mdb_bind_column(table.get(), int(i) + 1, c.buffer.data(), &c.length);
    }
    QStringList names, marks;
    for (const BoundColumn& c : columns) {
        names << dao::quoteIdent(c.name);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(dao::quoteIdent(name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QList<Variant> values(qsizetype(columns.size()));
    unsigned fetched = 0;
    while (fetchRow(table.get(), fetched, path)) {
        for (size_t i = 0; i < columns.size(); ++i) {
            try {
                values[qsizetype(i)] = valueOf(entry->mdb, columns[i], path);
            } catch (const dao::DaoError&) {
                throw;
            } catch (const VbError&) {   // a value its column's type cannot hold, a day no date holds
                damaged(path, QStringLiteral("テーブル「%1」の列「%2」の値が読み取れません").arg(name, columns[i].name));
            }
        }
        db.execute(insert, values);
    }
}

void copyAll(const QString& source, const QString& destination, const QByteArray& jet3Encoding)
{
    const MdbPtr mdb = openJet(source, jet3Encoding);
    checkCatalogue(mdb.get(), source);
    dao::DatabasePtr db = dao::Database::create(destination);
    dao::Transaction transaction(*db);
    QSet<QString> names;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        const QString name = QString::fromUtf8(entry->object_name);
        if (!validName(name) || names.contains(name.toCaseFolded()))
            damaged(source, QStringLiteral("テーブルの一覧が矛盾しています"));
        names.insert(name.toCaseFolded());
        copyTable(entry, *db, source);
    }
    transaction.commit();
    db->close();
}

// The heap this process holds now, in bytes (the data segment and private writable mappings).
qint64 dataSize()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("VmData:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

// Bounds the child: heap, processor time (should the parent be gone), size of the files it
// writes; it ends with its parent.
void bound(qint64 memory, int seconds, qint64 sourceSize)
{
    const auto set = [](int resource, qint64 value) {
        const rlimit limit{rlim_t(value), rlim_t(value)};
        setrlimit(resource, &limit);
    };
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
    memory += qint64(1) << 30;   // AddressSanitizer holds freed memory back, up to 256 MB, and more
#endif
    set(RLIMIT_DATA, dataSize() + memory);
    set(RLIMIT_CPU, seconds + 1);
    set(RLIMIT_FSIZE, 16 * sourceSize + (64 << 20));   // a copy is not much larger than its source
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// ---- The parent.

// Reads what the child wrote into a file of its work folder, at most 64 KB.
QByteArray childFile(const WorkFolder& work, const char* name)
{
    QFile file;
    return CardFile::open(file, work.filePath(QLatin1String(name)), QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

Limits Limits::forFile(qint64 size)
{
    return Limits{int(120 + 10 * (size >> 20)), qint64(512) << 20};
}

bool IsJetFile(const QString& path)
{
    QFile file;
    if (!CardFile::open(file, path, QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(0x15);
    return head.size() == 0x15 && head.mid(4, 16) == QByteArray("Standard Jet DB\0", 16)
        && (head[0x14] == 0 || head[0x14] == 1);
}

void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding)
{
    CopyToSqlite(source, destination, jet3Encoding, Limits::forFile(sizeOf(source)));
}

void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding,
                  const Limits& limits)
{
    if (!IsJetFile(source))
        refuse(source);
    if (NativeName::exists(destination))
        throw dao::error(dao::DaoError::DatabaseExists, destination);
    // The child writes into a work folder beside the destination; only a whole copy moves over.
    const WorkFolder work(QFileInfo(destination).absolutePath(), QStringLiteral("jet-copy"));
    if (!work.isValid())
        throw dao::error(dao::DaoError::NoWriteAccess, destination);

    QProcess child;   // its output goes into its log, which it opens itself
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QStringLiteral("/proc/self/exe"),
                {QString::fromLatin1(Request), asArgument(source), asArgument(work.path()),
                 QString::fromLatin1(jet3Encoding), QString::number(limits.memory), QString::number(limits.seconds)});
    if (!child.waitForStarted())
        throw dao::DaoError(dao::DaoError::Other, QStringLiteral("読み込み用の処理を起動できません。"));
    if (!child.waitForFinished(limits.seconds * 1000)) {
        child.kill();
        child.waitForFinished();
        damaged(source, QStringLiteral("%1 秒以内に読み終わりません").arg(limits.seconds));
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == Refused) {
        const QString refusal = NativeName::decode(childFile(work, RefusalName));
        throw dao::DaoError(dao::DaoError::Code(refusal.section(QLatin1Char('\n'), 0, 0).toInt()),
                            refusal.section(QLatin1Char('\n'), 1));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != Copied)
        damaged(source, QStringLiteral("読み込みが途中で止まりました"));
    // libmdb tells of pages it could not read only on its error output.
    if (!childFile(work, LogName).isEmpty())
        damaged(source, QStringLiteral("読み取れない箇所があります"));
    if (::renameat2(AT_FDCWD, NativeName::encode(work.filePath(QLatin1String(CopyName))).constData(), AT_FDCWD,
                    NativeName::encode(destination).constData(), RENAME_NOREPLACE) != 0)
        throw dao::error(dao::DaoError::DatabaseExists, destination);
}

std::optional<int> RunCopyRequest(int argc, char** argv)
{
    if (argc != 7 || qstrcmp(argv[1], Request) != 0)
        return std::nullopt;
    const QString source = NativeName::decode(QByteArray::fromPercentEncoding(argv[2]));
    const QByteArray work = QByteArray::fromPercentEncoding(argv[3]) + '/';
    const auto made = [&](const char* name) {
        return ::open((work + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    // What the child and libmdb print goes into its log.
    const FileDescriptor log(made(LogName));
    if (log.get() < 0 || ::dup2(log.get(), STDOUT_FILENO) < 0 || ::dup2(log.get(), STDERR_FILENO) < 0)
        return Stopped;
    bound(QByteArray(argv[5]).toLongLong(), QByteArray(argv[6]).toInt(), sizeOf(source));
    try {
        copyAll(source, NativeName::decode(work + CopyName), QByteArray(argv[4]));
    } catch (const VbError& e) {
        // A file's name in the text goes by its bytes.
        const QByteArray refusal = QByteArray::number(e.number()) + '\n' + NativeName::encode(e.description());
        const FileDescriptor fd(made(RefusalName));
        const bool told = fd.get() >= 0 && ::write(fd.get(), refusal.constData(), size_t(refusal.size())) == refusal.size();
        return told ? Refused : Stopped;
    }
    return Copied;
}

} // namespace jet
