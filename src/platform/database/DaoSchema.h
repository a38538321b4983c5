#pragma once
// What the database file declares: tables, their columns and indexes, read once and kept
// until the schema changes; and the statements that change it.
#include "platform/RecentByText.h"
#include "platform/database/DaoConnection.h"

#include <span>

namespace dao::detail {

struct TableInfo {
    QString name;               // as the schema spells it
    QString quotedName;
    ColumnSet columns;
    QStringList quotedColumns;
    QList<IndexDef> indexes;    // by the names callers gave them
    QString selectRows;         // SELECT rowid and every column, in column order, FROM the table

    const IndexDef* index(const QString& name) const;
    // The INSERT of the columns marked (the others get their defaults), and the UPDATE of
    // them by rowid (?n+1): each text built once per set of columns.
    const QString& insertText(std::span<const bool> marked) const;
    const QString& updateText(std::span<const bool> marked) const;

private:
    // Texts by the columns they set; rows mostly come one after another with the same columns,
    // so the text asked for last is kept at hand.
    struct Texts {
        QHash<QList<bool>, QString> byColumns;
        QList<bool> lastColumns;
        QString last;
    };
    template <typename Build>
    const QString& textFor(Texts& texts, std::span<const bool> marked, Build build) const;

    mutable Texts m_insertTexts;
    mutable Texts m_updateTexts;
};

class Schema {
public:
    // `exclusive`: no other connection can change the schema. `database`: the file's name on
    // the connection ("main" for its own file, else the name it was attached under).
    Schema(Connection& connection, bool exclusive, const QString& database = QStringLiteral("main"))
        : m_connection(connection), m_exclusive(exclusive), m_database(database)
    {
    }

    // Forgets what was read when the schema changed since. Changes this connection made or
    // that the engine met while running a statement are known without asking; another
    // connection's are asked for (the schema version read) unless none can have been made
    // since the last check: on an exclusive connection, or within a transaction that checked.
    void refresh();
    // Another connection may have changed the schema since the last check (a new transaction).
    void mayHaveChanged() { m_checked = false; }
    // The table of that name (letter case ignored); nullptr when there is none.
    std::shared_ptr<const TableInfo> find(const QString& table);
    // The same; the error `missing` when there is none.
    std::shared_ptr<const TableInfo> table(const QString& table, DaoError::Code missing = DaoError::TableNotFound);
    QStringList tableNames();

    void createTable(const QString& table, const QList<FieldDef>& fields, const QList<IndexDef>& indexes);
    void appendField(const QString& table, const FieldDef& field);
    void createIndex(const QString& table, const IndexDef& index);

private:
    std::shared_ptr<const TableInfo> load(const QString& table);
    void forget();   // what was read of every table
    // Runs DDL statements as one step: all of them or none.
    void change(const QStringList& statements);
    // The name of an object of the file, as statements on the connection must write it.
    QString qualified(const QString& name) const;

    Connection& m_connection;
    bool m_exclusive;
    const QString m_database;
    bool m_checked = false;
    int m_version = -1;
    quint64 m_generation = 0;   // the connection's schema generation that m_tables reflects
    QHash<QString, std::shared_ptr<const TableInfo>> m_tables;   // by the names callers used
    RecentByText<std::shared_ptr<const TableInfo>> m_last;       // mostly one table row after row
};

} // namespace dao::detail
