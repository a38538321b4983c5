/*
 * Holds one table row as values in column order and moves it between the object, recordsets, new
 * rows and text files. Columns are addressed by number from 1 or by name, and both go through
 * resolveKey. Fields are matched to columns by a list of places, so a row may lack columns or
 * order them differently. Reads, updates and deletes find their rows by the values the object
 * holds in its key columns, which must therefore be set first.
 */
#include "records/RecordBase.h"

#include "records/RecordAccess.h"

#include "foundation/StoredNumber.h"
#include "records/ClsTextFile.h"
#include "records/MduClsTSub.h"
#include "records/MduDBCom.h"
#include "records/NewCodes.h"

#include <QMutex>

#include <algorithm>

using MduClsTSub::ColValueToField;
using MduClsTSub::FieldValueToCol;

// m_values takes its size from m_table, so m_table has to be initialised first. The values start
// as default Variants; Clear puts in the table's empty row.
RecordBase::RecordBase(const QString& tableName)
    : m_table(ColumnTable::of(tableName)), m_values(m_table->columns().size())
{
}

// Defined here, where ClsTextFile is a complete type, as destroying m_text requires.
RecordBase::~RecordBase() = default;

// Made at first use, so a record that never touches a text file carries none. Even CloseText or
// EOFText creates it.
ClsTextFile& RecordBase::textFile()
{
    if (!m_text)
        m_text = std::make_unique<ClsTextFile>();
    return *m_text;
}

bool RecordBase::ReadOpenText(const QString& szPath) { return textFile().ReadOpenText(szPath); }
bool RecordBase::WriteOpenText(const QString& szPath, bool bOpenOutPut) { return textFile().WriteOpenText(szPath, bOpenOutPut); }
void RecordBase::CloseText() { textFile().CloseText(); }
bool RecordBase::EOFText() { return textFile().EOFText(); }
bool RecordBase::FileWrite() { return textFile().FileWrite(*this); }

qint16 RecordBase::FileRead()
{
    try {
        return textFile().FileRead(*this);
    } catch (const std::exception&) {
        // An exception during the read becomes -1 for the caller.
        return -1;
    }
}

qint16 RecordBase::FileReadEx(bool bSkipFlg)
{
    try {
        return textFile().FileReadEx(*this, bSkipFlg);
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {
// Column names start with a letter, which no number does: they skip the number parse.
bool startsWithLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    // ASCII letters are settled by comparison; other characters, such as Japanese column names,
    // ask Qt.
    return (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z') || (first >= 0x80 && text.front().isLetter());
}

// Text that reads as a number counts as a column number: "3" means column 3, the same as 3.
bool isColumnNumber(const Variant& key)
{
    if (key.isNumber())
        return true;
    const QString* text = key.stringIf();
    return text && !startsWithLetter(*text) && key.isNumeric();
}

QString nameOf(const Variant& key)
{
    // Empty and Null become the empty name instead of being converted.
    return key.isEmpty() || key.isNull() ? QString() : key.toString();
}
}

// Gives a position that is not yet range-checked; callers must test it against 1 and ItemCount().
qint32 RecordBase::resolveKey(const Variant& key) const
{
    if (const QString* name = key.stringIf(); name && startsWithLetter(*name))
        return ColIndex(*name);
    if (isColumnNumber(key)) {
        try {
            return key.toLong();
        } catch (const VbError&) {
            // A number too large for 32 bits becomes -1, which fails the callers' range test like
            // any other bad position.
            return -1;
        }
    }
    return ColIndex(nameOf(key));
}

qint32 RecordBase::usedKey(const Variant& key) const
{
    const qint32 index = resolveKey(key);
    // ColIndex answers ItemCount() + 1 for an unknown name, so a misspelt name is reported here. A
    // number out of range is no misspelling and is not.
    if (index > ItemCount() && !isColumnNumber(key))
        MisspeltName::report(QStringLiteral("%1 has no column \"%2\"").arg(TableName(), nameOf(key)));
    return index;
}

const ColInfo& RecordBase::columnAt(const Variant& key) const
{
    const qint32 index = usedKey(key);
    if (index < 1 || index > ItemCount())
        throw VbError(VbError::SubscriptOutOfRange);
    return m_table->columns()[index - 1];
}

// Uses resolveKey rather than usedKey, so asking whether a column exists does not report a
// misspelt name.
bool RecordBase::CheckIndex(const Variant& key) const
{
    const qint32 index = resolveKey(key);
    return index >= 1 && index <= ItemCount();
}

Variant RecordBase::stored(const Variant& key) const
{
    const qint32 index = usedKey(key);
    if (index < 1 || index > ItemCount())
        throw VbError(VbError::SubscriptOutOfRange);
    return m_values[index - 1];
}

StoredCell RecordBase::Cell(const Variant& key) const
{
    const qint32 index = usedKey(key);
    if (index < 1 || index > ItemCount())
        throw VbError(VbError::SubscriptOutOfRange);
    return StoredCell(m_table->columns()[index - 1], m_values[index - 1]);
}

// Unlike the reads, which raise, a key that fits no column leaves the record unchanged; a misspelt
// name is still reported.
void RecordBase::COLDATA(const Variant& key, const Variant& vData)
{
    const qint32 index = usedKey(key);
    if (index >= 1 && index <= ItemCount())
        m_values[index - 1] = vData;
}

QString RecordBase::ColTitle(const Variant& key) const { return columnAt(key).caption; }
QString RecordBase::ColType(const Variant& key) const { return columnAt(key).typeName; }
dao::FieldType RecordBase::ColTypeDB(const Variant& key) const { return MduClsTSub::GetColTypeDB(*this, key); }
qint32 RecordBase::FieldLength(const Variant& key) const { return columnAt(key).textLength; }
qint32 RecordBase::FieldDBLength(const Variant& key) const { return columnAt(key).dbLength; }
QString RecordBase::ColName(qint32 lnIndex) const { return columnAt(Variant(lnIndex)).fieldName; }
qint32 RecordBase::ColIndex(const QString& szName) const
{
    if (const qint32* index = m_recentNames.find(szName))
        return *index;
    const int found = m_table->indexOf(szName);
    // indexOf gives 0 for an unknown name. One past the last column fails every range check and
    // lets usedKey recognise the case; it is remembered like a real position.
    const qint32 index = found ? found : ItemCount() + 1;
    m_recentNames.keep(szName, index);
    return index;
}

void RecordBase::Clear()
{
    m_values = m_table->emptyRow();
    // Called after the values are reset, so whatever it does starts from the emptied row.
    cleared();
}
bool RecordBase::SynchroTable(dao::Database& obDB) { return MduClsTSub::SynchroTableCore(obDB, *this); }

void RecordBase::EnsureIndexes(dao::Database& obDB) const
{
    const QList<dao::IndexDef> wanted = indexes();
    if (wanted.isEmpty())
        return;
    const QList<dao::IndexDef> present = obDB.indexes(TableName());
    // Compared by fields alone: an existing index on the same fields is enough, whatever else
    // differs.
    for (const dao::IndexDef& index : wanted)
        if (std::none_of(present.cbegin(), present.cend(), [&](const dao::IndexDef& p) { return p.fields == index.fields; }))
            obDB.createIndex(TableName(), index);
}
void RecordBase::CopyData(const RecordBase& obTFmt) { MduClsTSub::CopyDataCore(obTFmt, *this); }
void RecordBase::CopyDataETC(RecordBase& obTFmt) { MduClsTSub::CopyDataETCCore(obTFmt, *this); }

// Entry i is the row position of column i, negative when the row lacks it. The list is looked up
// again when the row's field shape changes, so reading many rows of one query finds it once.
const std::vector<int>& RecordBase::placesIn(const dao::FieldPlaces& row)
{
    const quint64 shape = row.fieldShape();
    if (!m_places || shape != m_placesShape) {
        m_places = &m_table->placesIn(row);
        m_placesShape = shape;
    }
    return *m_places;
}

void RecordBase::readFields(const std::vector<int>& places, const Variant* row)
{
    const auto& cols = m_table->columns();
    Variant* values = m_values.data();
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (const int place = places[size_t(i)]; place >= 0) // a field the row lacks keeps the column's value
            values[i] = FieldValueToCol(cols[i], row[place]);
    }
}

bool RecordBase::RsToObj(dao::Recordset& obRs)
{
    // Done outside the try, so an error in matching the fields reaches the caller, unlike a row
    // that is gone.
    const std::vector<int>& places = placesIn(obRs);
    const Variant* row = nullptr;
    try {
        row = RecordAccess::FieldValues(obRs);
    } catch (const std::exception&) {
        return true; // a row that is gone keeps the columns' values
    }
    readFields(places, row);
    return true;
}

// Shared by recordsets and new rows. Columns the row lacks are passed over, and the try stands
// inside the loop so that one refused value does not stop the rest.
template <typename Row>
void RecordBase::writeFields(Row& row)
{
    const auto& cols = m_table->columns();
    const std::vector<int>& places = placesIn(row);
    const Variant* values = m_values.constData();
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (places[size_t(i)] < 0)
            continue;
        try {
            row.setFieldAt(places[size_t(i)], ColValueToField(cols[i], values[i]));
        } catch (const std::exception&) {
            // a value the field refuses is skipped; the other columns are still written
        }
    }
}

// Sets the fields only; the caller calls edit before and update after, as UpdateRec does.
bool RecordBase::ObjToRs(dao::Recordset& obRs)
{
    writeFields(obRs);
    return true;
}

bool RecordBase::ObjToRow(dao::NewRow& obRow)
{
    writeFields(obRow);
    return true;
}

namespace {

const QString kCode = QStringLiteral("F_CODE");
const QStringList kCodeKey{kCode};

// A statement on a table restricted by key columns: "<verb> <table> WHERE "c1" = ? AND ...".
struct KeyedStatement {
    // Kept in a map that lasts as long as the program, so it must be a string literal or live as
    // long.
    const char* verb;
    QString table;
    QStringList keyColumns;
    // Compares the verb by its characters, not its address, and qHash hashes the same characters;
    // the two must stay in step.
    bool operator==(const KeyedStatement& o) const
    {
        return qstrcmp(verb, o.verb) == 0 && table == o.table && keyColumns == o.keyColumns;
    }
};

size_t qHash(const KeyedStatement& s, size_t seed = 0)
{
    return qHashMulti(seed, QByteArrayView(s.verb), s.table, s.keyColumns);
}

// Its text, built once per table, verb and key columns (the connection caches the prepared
// statement by that text); valid until the next call on the thread.
const QString& keyedText(const char* verb, const QString& table, const QStringList& keyColumns)
{
    // Rows are mostly read one after another through one statement: the last one is kept.
    thread_local KeyedStatement last{"", {}, {}};
    thread_local QString lastText;
    // The common case returns without taking the lock, since these copies belong to the thread.
    if (qstrcmp(verb, last.verb) == 0 && table == last.table && keyColumns == last.keyColumns)
        return lastText;
    const KeyedStatement statement{verb, table, keyColumns};
    static QMutex mutex;
    static QHash<KeyedStatement, QString> texts;
    QMutexLocker lock(&mutex);
    auto it = texts.constFind(statement);
    if (it == texts.constEnd()) {
        // keyColumns must not be empty, or the text would end in a bare WHERE.
        QStringList conditions;
        for (const QString& key : statement.keyColumns)
            conditions << dao::quoteIdent(key) + QStringLiteral(" = ?");
        // The three parts are filled in by one call to arg, so a percent sign in a table name is
        // not taken for a placeholder.
        it = texts.insert(statement, QStringLiteral("%1 %2 WHERE %3")
                                         .arg(QLatin1String(statement.verb), dao::quoteIdent(statement.table),
                                              conditions.join(QStringLiteral(" AND "))));
    }
    last = statement;
    // Copied while the lock is held: a later insert by another thread may move the map's entries,
    // so no reference into it may leave.
    lastText = *it;
    return lastText;
}

// The object's values in the key columns, for the statement's placeholders.
QVarLengthArray<Variant, 4> keyValues(const RecordBase& obj, const QStringList& keyColumns)
{
    // In the order of keyColumns, which is the order of the placeholders.
    QVarLengthArray<Variant, 4> params;
    for (const QString& key : keyColumns)
        params.append(RecordAccess::Value(obj, key));
    return params;
}

QList<Variant> keyList(const RecordBase& obj, const QStringList& keyColumns)
{
    const auto values = keyValues(obj, keyColumns);
    return QList<Variant>(values.cbegin(), values.cend());
}

} // namespace

dao::RecordsetPtr RecordBase::openByColumns(dao::Database& obDB, const QStringList& keyColumns) const
{
    return obDB.openSnapshot(keyedText("SELECT * FROM", TableName(), keyColumns), keyList(*this, keyColumns));
}

bool RecordBase::readByColumns(dao::Database& obDB, const QStringList& keyColumns)
{
    const auto read = [this](const dao::FieldPlaces& fields, const Variant* row) { RowToObj(fields, row); };
    if (obDB.readFirstRow(keyedText("SELECT * FROM", TableName(), keyColumns), keyValues(*this, keyColumns), read))
        return true;
    // A text key read from bytes that are not UTF-8 holds U+FFFD for them and matches no stored
    // text: the row is found by the other keys and that key as read.
    QStringList plain, decoded;
    // Sorts the keys: text containing U+FFFD goes to decoded, the rest to plain, which can still
    // be searched by the engine.
    for (const QString& key : keyColumns)
        (stored(key).isString() && stored(key).toString().contains(QChar::ReplacementCharacter) ? decoded : plain) << key;
    if (decoded.isEmpty())
        return false;
    // With no plain key left the whole table is scanned, because a statement without key columns
    // would have no condition.
    auto rs = plain.isEmpty() ? obDB.openSnapshot(QStringLiteral("SELECT * FROM ") + dao::quoteIdent(TableName()))
                         : openByColumns(obDB, plain);
    for (; !rs->eof(); rs->moveNext()) {
        // Compares the decoded text on both sides. The object's own values stay untouched until a
        // row matches, so the keys hold through the scan; the first match is taken.
        if (std::all_of(decoded.cbegin(), decoded.cend(),
                        [&](const QString& key) { return RecordAccess::Field(*rs, key).toString() == stored(key).toString(); }))
            return RsToObj(*rs);
    }
    return false;
}

bool RecordBase::deleteByColumn(dao::Database& obDB, const QString& column)
{
    return deleteByColumns(obDB, {column});
}

bool RecordBase::deleteByColumns(dao::Database& obDB, const QStringList& keyColumns)
{
    // Having no matching row is not an error: the result is True whether or not anything was
    // deleted.
    obDB.execute(keyedText("DELETE FROM", TableName(), keyColumns), keyList(*this, keyColumns));
    return true;
}

bool RecordBase::ReadPrimary(dao::Database& obDB)
{
    return guarded([&] { return readByColumns(obDB, kCodeKey); });
}

bool RecordBase::UpdateRec(dao::Database& obDB)
{
    return guarded([&] {
        // Takes the code from column 1, so the class must have F_CODE as its first column.
        auto rs = obDB.openDynaset(TableName(), QStringLiteral("\"F_CODE\" = ?"), {stored(1)});
        // False when no row has this code; nothing is inserted instead.
        if (rs->eof())
            return false;
        rs->edit();
        ObjToRs(*rs);
        rs->update();
        return true;
    });
}

bool RecordBase::InsertRec(dao::Database& obDB)
{
    return guarded([&] {
        dao::NewRow row(obDB, TableName());
        // Writes the object's old code as well; the new one replaces it below, so this has to come
        // first.
        writeFields(row);
        NewCodes codes(obDB, TableName());
        const Variant code(codes.next());
        // The code by its place; a table without the field refuses it by name.
        const qint32 column = m_table->codeColumn();
        const bool held = column > 0;
        // The object takes the new code before the insert, so the caller can read it afterwards;
        // it keeps that code even if the insert fails.
        if (held)
            m_values[column - 1] = code;
        // By place when both the class and the row have the column, otherwise by name.
        if (const int place = held ? placesIn(row)[size_t(column - 1)] : -1; place >= 0)
            row.setFieldAt(place, code);
        else
            row.setField(kCode, code);
        row.insert();
        // Must follow the insert: with a highest code of 41 the row gets 42, and 42 is kept as the
        // highest only once the row exists.
        codes.written();
        return true;
    });
}

// Runs outside guarded, so an engine error reaches the caller.
bool RecordBase::DeletePrimary(dao::Database& obDB) { return deleteByColumn(obDB, kCode); }
bool RecordBase::DeleteParentCode(dao::Database& obDB) { return deleteByColumn(obDB, QStringLiteral("F_PARENT_CODE")); }
