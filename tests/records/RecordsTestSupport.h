#pragma once
#include "ErrorOf.h"
#include "records/RecordAccess.h"
#include "Printers.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

// Appends one row with bound values.
inline void addRow(dao::Database& db, const QString& table, const QList<std::pair<QString, Variant>>& values)
{
    QStringList names, marks;
    QList<Variant> params;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
}

// The first column of every row a query gives, as numbers.
inline QList<qint32> numbers(dao::Database& db, const QString& sql)
{
    QList<qint32> out;
    for (auto rs = db.openSnapshot(sql); !rs->eof(); rs->moveNext())
        out << RecordAccess::Field(*rs, rs->fieldNames().first()).toLong();
    return out;
}

inline qint32 countRows(dao::Database& db, const QString& table)
{
    return numbers(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).first();
}

// A fresh card database in a fresh folder.
struct RecordsDb : ::testing::Test {
    TempDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.file("Terrion.MDB"));
};

template <typename Base, typename T>
std::unique_ptr<Base> make()
{
    return std::make_unique<T>();
}
