#include "platform/jet/JetReader.h"

#include "platform/database/Dao.h"

#include <QFile>
#include <memory>
#include <vector>

#include <mdbtools.h>

namespace jet {

namespace {

constexpr size_t BindSize = 16 * 1024;

struct MdbClose {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFree {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbClose>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFree>;

[[noreturn]] void refuse(const QString& path)
{
    throw dao::DaoError(dao::DaoError::UnrecognisedFormat,
                        QStringLiteral("'%1' は読み取れるデータベースではありません。").arg(path));
}

// Opens the file read-only with its texts decoded to UTF-8; Jet 3 texts from `jet3Encoding`.
MdbPtr openJet(const QString& path, const QByteArray& jet3Encoding)
{
    if (!IsJetFile(path))
        refuse(path);
    MdbPtr mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb)
        refuse(path);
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
        refuse(path);
    return mdb;
}

// The classic type of a libmdb column type; None for the types that are not copied.
dao::FieldType typeOf(int colType)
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
    default: return dao::FieldType::None;
    }
}

struct BoundColumn {
    QString name;
    dao::FieldType type;
    const MdbColumn* column;
    std::vector<char> buffer;
    int length = 0;
};

// The column's value as its classic type; Null for a value libmdb gives as empty.
Variant valueOf(MdbHandle* mdb, const BoundColumn& column)
{
    if (column.length <= 0)
        return Variant::null();
    // A date is taken as stored, the serial day number: libmdb's calendar is wrong before 1900-03-01.
    if (column.type == dao::FieldType::Date)
        return Variant(Variant::DateValue{mdb_get_double(mdb->pg_buf, column.column->cur_value_start)});
    const Variant text(QString::fromUtf8(column.buffer.data(), column.length));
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

void copyTable(MdbCatalogEntry* entry, dao::Database& db)
{
    TablePtr table(mdb_read_table(entry));
    if (!table)
        return;
    mdb_read_columns(table.get());
    mdb_rewind_table(table.get());

    std::vector<BoundColumn> columns;
    QList<dao::FieldDef> fields;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const dao::FieldType type = typeOf(col->col_type);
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
        if (typeOf(col->col_type) == dao::FieldType::None)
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
    while (mdb_fetch_row(table.get())) {
        for (size_t i = 0; i < columns.size(); ++i)
            values[qsizetype(i)] = valueOf(entry->mdb, columns[i]);
        db.execute(insert, values);
    }
}

} // namespace

bool IsJetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(0x15);
    return head.size() == 0x15 && head.mid(4, 16) == QByteArray("Standard Jet DB\0", 16)
        && (head[0x14] == 0 || head[0x14] == 1);
}

void CopyToSqlite(const QString& source, const QString& destination, const QByteArray& jet3Encoding)
{
    const MdbPtr mdb = openJet(source, jet3Encoding);
    dao::DatabasePtr db = dao::Database::create(destination);
    try {
        dao::Transaction transaction(*db);
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
                copyTable(entry, *db);
        }
        transaction.commit();
        db->close();
    } catch (...) {
        db->close();
        db.reset();
        QFile::remove(destination);
        throw;
    }
}

} // namespace jet
