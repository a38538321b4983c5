/*
 * Reads table definitions from SQLite, caches them as TableInfo and creates tables, fields and
 * indexes. Lookups go through find(), which first lets refresh() drop the cache if the schema has
 * changed, then calls load() for a table not yet known. TableInfo also builds and keeps the INSERT
 * and UPDATE texts for each set of marked columns. Changes run through change() inside a savepoint
 * and leave the cache alone; the next refresh() notices them.
 */
#include "platform/database/DaoSchema.h"

#include "platform/database/DaoErrors.h"
#include "platform/database/DaoValue.h"

#include <QSet>

#include <algorithm>

namespace dao::detail {

namespace {
QString text(const Statement& statement, int column)
{
    const Variant v = statement.value(column, FieldType::Text);
    return v.isNull() ? QString() : v.toString();
}

// Index names are global in SQLite: each is stored under its table's name.
QString storedIndexName(const QString& table, const QString& index)
{
    return table + QLatin1Char('_') + index;
}

QString columnDefinition(const FieldDef& field, bool notNull)
{
    // This temporary column exists so that toFieldValue() can convert the default, given as text,
    // to the field's type before it is written as a literal.
    ColumnInfo column;
    column.name = field.name;
    column.type = field.type;
    column.size = field.size;
    QString sql = quoteIdent(field.name);
    if (const QString type = declaredType(field.type, field.size); !type.isEmpty())
        sql += QLatin1Char(' ') + type;
    if (notNull)
        sql += QLatin1String(" NOT NULL");
    if (!field.defaultValue.isEmpty())
        sql += QLatin1String(" DEFAULT ") + sqlLiteral(toFieldValue(column, Variant(field.defaultValue)));
    return sql;
}

QString indexStatement(const QString& qualifiedIndex, const QString& table, const IndexDef& index)
{
    QStringList fields;
    for (const QString& f : index.fields)
        fields.append(quoteIdent(f));
    // The schema name belongs on the index, as SQLite takes only a bare table name after ON. A
    // primary index is an ordinary unique index here, told apart later by its name.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
             qualifiedIndex, quoteIdent(table), fields.join(QLatin1String(", ")));
}
}

// Names are compared without regard to case. The pointer is into this TableInfo, so it must not
// outlive it.
const IndexDef* TableInfo::index(const QString& name) const
{
    for (const IndexDef& index : indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

template <typename Build>
const QString& TableInfo::textFor(Texts& texts, std::span<const bool> marked, Build build) const
{
    // Rows written in a row mostly mark the same columns, so comparing with the last set spares
    // building a key and a hash lookup. The reference returned is to texts.last, which the next
    // call with other marks overwrites.
    if (!texts.last.isEmpty() && std::ranges::equal(marked, texts.lastColumns))
        return texts.last;
    const QList<bool> key(marked.begin(), marked.end());
    auto it = texts.byColumns.constFind(key);
    if (it == texts.byColumns.constEnd()) {
        QStringList names;
        for (size_t i = 0; i < marked.size(); ++i)
            if (marked[i])
                names.append(quotedColumns[qsizetype(i)]);
        it = texts.byColumns.insert(key, build(names));
    }
    texts.lastColumns = key;
    texts.last = *it;
    return texts.last;
}

const QString& TableInfo::insertText(std::span<const bool> marked) const
{
    // With A and C marked out of A, B and C the text ends in (A, C) VALUES (?, ?), one "?" plus
    // names.size() - 1 repeats. No mark at all needs DEFAULT VALUES, since SQLite accepts no empty
    // column list.
    return textFor(m_insertTexts, marked, [&](const QStringList& names) {
        return names.isEmpty() ? QLatin1String("INSERT INTO ") + quotedName + QLatin1String(" DEFAULT VALUES")
                               : QLatin1String("INSERT INTO ") + quotedName + QLatin1String(" (")
                                     + names.join(QLatin1String(", ")) + QLatin1String(") VALUES (?")
                                     + QString(QLatin1String(", ?")).repeated(names.size() - 1) + QLatin1Char(')');
    });
}

const QString& TableInfo::updateText(std::span<const bool> marked) const
{
    // A and C marked give SET A = ?, C = ? WHERE rowid = ?, so the rowid is bound after the
    // values, here as the third parameter. At least one column must be marked, or the SET clause
    // has no name.
    return textFor(m_updateTexts, marked, [&](const QStringList& names) {
        return QLatin1String("UPDATE ") + quotedName + QLatin1String(" SET ") + names.join(QLatin1String(" = ?, "))
               + QLatin1String(" = ? WHERE rowid = ?");
    });
}

void Schema::refresh()
{
    if (m_generation != m_connection.schemaGeneration()) {
        // This connection changed the schema, or the engine found it changed and reloaded it.
        forget();
        m_generation = m_connection.schemaGeneration();
    }
    // Once checked, the version is not read again while the database is exclusive or in a
    // transaction. The generation test above still runs, so changes made through this connection
    // are noticed there too.
    if (m_checked && (m_exclusive || m_connection.inTransaction()))
        return;
    int version;
    {
        // The block ends this statement before the cached statements are cleared below.
        Statement st = m_connection.prepare(QStringLiteral("PRAGMA %1.schema_version").arg(quoteIdent(m_database)));
        st.step();
        version = int(st.integer(0));
    }
    if (version != m_version) {
        forget();
        m_connection.clearStatements();   // a statement's result columns may have changed
        // SQLite reloads its own copy of the schema once a statement reads sqlite_schema;
        // until then new statements would still be prepared against the old one.
        m_connection.exec(QStringLiteral("SELECT count(*) FROM ") + qualified(QStringLiteral("sqlite_schema")));
        m_version = version;
        // Taken again because the reload just forced may have raised the generation; otherwise the
        // next call would empty the cache once more for nothing.
        m_generation = m_connection.schemaGeneration();
    }
    m_checked = true;
}

void Schema::forget()
{
    // Holders of a TableInfo keep theirs through the shared pointer; only later lookups get a
    // fresh one.
    m_tables.clear();
    m_last.clear();
}

std::shared_ptr<const TableInfo> Schema::find(const QString& table)
{
    // Must come before both caches are asked, or a definition from before a schema change could be
    // answered.
    refresh();
    if (const auto* info = m_last.find(table))
        return *info;
    auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd()) {
        auto info = load(table);
        // A missing table is not remembered, so it is looked for again at the next call.
        if (!info)
            return nullptr;
        it = m_tables.insert(table, info);
    }
    m_last.keep(table, *it);
    return *it;
}

std::shared_ptr<const TableInfo> Schema::table(const QString& table, DaoError::Code missing)
{
    auto info = find(table);
    if (!info)
        throw error(missing, table);
    return info;
}

std::shared_ptr<const TableInfo> Schema::load(const QString& table)
{
    auto info = std::make_shared<TableInfo>();
    {
        Statement st = m_connection.prepare(QStringLiteral("SELECT name FROM %1 WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                                                .arg(qualified(QStringLiteral("sqlite_schema"))));
        st.bind(1, table);
        if (!st.step())
            return nullptr;
        // The stored spelling replaces the caller's, which may differ in case, and is used for the
        // names and index prefix below.
        info->name = text(st, 0);
        info->quotedName = qualified(info->name);
    }
    {
        Statement st = m_connection.prepare(
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?1, ?2)"));
        st.bind(1, info->name);
        st.bind(2, m_database);
        while (st.step()) {
            ColumnInfo column;
            column.name = text(st, 0);
            column.type = typeOfDeclared(text(st, 1), &column.size);
            column.required = st.integer(2) != 0;
            readDefault(text(st, 3), column);
            info->columns.append(column);
            info->quotedColumns.append(quoteIdent(column.name));
        }
    }
    // The rowid comes first and the columns follow in table order, the layout TableRows::load()
    // expects.
    info->selectRows = QLatin1String("SELECT rowid, ") + info->quotedColumns.join(QLatin1String(", "))
                       + QLatin1String(" FROM ") + info->quotedName;

    // The names are gathered first so that this statement is finished before another is run for
    // each index. Origin 'c' restricts the list to indexes made by CREATE INDEX, leaving out those
    // SQLite makes for constraints.
    QList<std::pair<QString, bool>> stored;
    {
        Statement st = m_connection.prepare(
            QStringLiteral("SELECT l.name, l.\"unique\" FROM pragma_index_list(?1, ?2) AS l JOIN %1 AS s ON s.name = l.name "
                           "WHERE l.origin = 'c' ORDER BY s.rowid")
                .arg(qualified(QStringLiteral("sqlite_schema"))));
        st.bind(1, info->name);
        st.bind(2, m_database);
        while (st.step())
            stored.append({text(st, 0), st.integer(1) != 0});
    }
    const QString prefix = storedIndexName(info->name, QString());
    for (const auto& [name, unique] : stored) {
        IndexDef index;
        // In table T_KEN the stored name "T_KEN_PrimaryKey" becomes "PrimaryKey". An index without
        // the prefix keeps its full name.
        index.name = name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name;
        index.unique = unique;
        index.primary = index.name == QLatin1String("PrimaryKey");
        Statement st = m_connection.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno"));
        st.bind(1, name);
        st.bind(2, m_database);
        // SQLite stores no such flag for an index, so it is worked out: it stays true only while
        // every field is a known NOT NULL column. createTable() sets NOT NULL on key fields, which
        // makes the flag come back on reading.
        index.required = true;
        while (st.step()) {
            index.fields.append(text(st, 0));
            const int c = info->columns.indexOf(index.fields.last());
            index.required = index.required && c >= 0 && info->columns[c].required;
        }
        info->indexes.append(index);
    }
    return info;
}

QStringList Schema::tableNames()
{
    refresh();
    // The underscore is escaped because LIKE takes a bare one for any character. SQLite's own
    // tables, such as sqlite_sequence, are left out.
    Statement st = m_connection.prepare(
        QStringLiteral("SELECT name FROM %1 WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
            .arg(qualified(QStringLiteral("sqlite_schema"))));
    QStringList names;
    while (st.step())
        names.append(text(st, 0));
    return names;
}

void Schema::createTable(const QString& table, const QList<FieldDef>& fields, const QList<IndexDef>& indexes)
{
    if (find(table))
        throw error(DaoError::TableExists, table);
    QSet<QString> keyFields;   // the fields of a primary or required index hold no Null
    for (const IndexDef& index : indexes)
        if (index.primary || index.required)
            for (const QString& f : index.fields)
                keyFields.insert(f.toLower());
    QStringList columns;
    for (const FieldDef& field : fields)
        columns.append(columnDefinition(field, field.required || keyFields.contains(field.name.toLower())));
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(table), columns.join(QLatin1String(", ")))};
    for (const IndexDef& index : indexes)
        statements.append(indexStatement(qualified(storedIndexName(table, index.name)), table, index));
    // The table and its indexes go in together: if one index fails, the table is not left behind.
    change(statements);
}

void Schema::appendField(const QString& table, const FieldDef& field)
{
    const auto info = this->table(table, DaoError::ItemNotFound);
    // SQLite refuses a NOT NULL column without a default on a table that has rows, so a required
    // field needs a default there.
    change({QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(info->quotedName, columnDefinition(field, field.required))});
}

void Schema::createIndex(const QString& table, const IndexDef& index)
{
    // The table's stored spelling is used, so the index name begins with the same prefix that
    // load() strips.
    const QString name = this->table(table, DaoError::ItemNotFound)->name;
    change({indexStatement(qualified(storedIndexName(name, index.name)), name, index)});
}

QString Schema::qualified(const QString& name) const
{
    // Names of the connection's own file stay bare, so its statements read as they always did.
    return m_database == QLatin1String("main") ? quoteIdent(name) : quoteIdent(m_database) + QLatin1Char('.') + quoteIdent(name);
}

void Schema::change(const QStringList& statements)
{
    // A savepoint, unlike BEGIN, also works inside a transaction already open. With none open it
    // starts one, and the RELEASE commits it.
    m_connection.exec(QStringLiteral("SAVEPOINT dao_schema"));
    try {
        for (const QString& sql : statements)
            m_connection.exec(sql);
    } catch (const DaoError&) {
        // ROLLBACK TO undoes the statements but leaves the savepoint open, so it must be released
        // as well before the error goes on.
        m_connection.exec(QStringLiteral("ROLLBACK TO dao_schema; RELEASE dao_schema"));
        throw;
    }
    m_connection.exec(QStringLiteral("RELEASE dao_schema"));
}

} // namespace dao::detail
