#pragma once
#include "../records/RecordTestSupport.h"
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "Printers.h"
#include "records/ClsTVer.h"
#include "ScriptedMessages.h"

#include <QProcess>
#include <gtest/gtest.h>

// A program folder of its own (its TsSystem.ini) and a card-storage folder that the settings name.
struct ShellTest : ::testing::Test {
    TempDir program;
    TempDir storage;
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        MduValmora::SetCardFolder(storage.path());
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

// The lines the sqlite3 tool prints for a query on a database file ("|" between columns).
inline QStringList sqlite3(const QString& path, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-noheader"), path, sql});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed on " << path.toStdString() << ": " << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The tables of a database file in the order they were created.
inline QStringList tablesOf(const QString& path)
{
    return sqlite3(path, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid"));
}

// The version row as "F_CODE|F_MAJOR|F_MINOR|F_REVISION|F_APPNAME" lines.
inline QStringList versionRows(const QString& path)
{
    return sqlite3(path, QStringLiteral("SELECT * FROM T_VER"));
}

// The count of counted closes of the database file (TsSystem.ini beside it).
inline QString closeCount(const QString& path)
{
    return MduMain::ReadIniString(QStringLiteral("RepairCompact"), QFileInfo(path).fileName(),
                                  QFileInfo(path).path() + QStringLiteral("/TsSystem.ini"));
}

// The table of a record class as an older program made it: without the columns named.
inline void createOldTable(dao::Database& db, const RecordBase& obj, const QStringList& missing = {})
{
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        if (!missing.contains(obj.ColName(i)))
            fields << MduClsTSub::FieldDefOf(obj, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {QStringLiteral("F_CODE")};
    key.primary = key.unique = key.required = true;
    db.createTable(obj.TableName(), fields, {key});
}

// The version row of an older program (or of another one).
inline void stamp(dao::Database& db, qint32 major, qint32 minor, qint32 revision,
                  const QString& appName = QStringLiteral("VALMORA_V7"))
{
    if (!db.hasTable(QStringLiteral("T_VER")))
        createTableOf(db, ClsTVer());
    db.execute(QStringLiteral("DELETE FROM T_VER"));
    db.execute(QStringLiteral("INSERT INTO T_VER VALUES (1, ?, ?, ?, ?)"),
               {Variant(major), Variant(minor), Variant(revision), Variant(appName)});
}

inline QStringList columnsOf(const QString& path, const QString& table)
{
    return sqlite3(path, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

// Appends one row with bound values.
inline void insertRow(dao::Database& db, const QString& table, const QList<std::pair<QString, Variant>>& values)
{
    QStringList names, marks;
    QList<Variant> params;
    for (const auto& [name, value] : values) {
        names << dao::quoteIdent(name);
        marks << QStringLiteral("?");
        params << value;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(dao::quoteIdent(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               params);
}
