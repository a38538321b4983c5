// 20,000 rows inserted through a record class (one transaction) and read back by primary key,
// against the same work on raw sqlite3 prepared statements.
#include "platform/database/Dao.h"
#include "records/ClsTShi.h"
#include "records/MduClsTSub.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
constexpr int kRows = 20000;

struct Shi : ClsTShi {
    using RecordBase::InsertRec;
    using RecordBase::ReadPrimary;
};

void createTable(dao::Database& db)
{
    Shi shi;
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= shi.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(shi, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {QStringLiteral("F_CODE")};
    key.primary = key.unique = key.required = true;
    db.createTable(shi.TableName(), fields, {key});
}

void RecordClass(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        auto db = dao::Database::create(dir.filePath(QStringLiteral("Mst.MDB")));
        createTable(*db);
        Shi shi;
        shi.Clear();
        {
            dao::Transaction tx(*db);
            for (int i = 1; i <= kRows; ++i) {
                shi.COLDATA(QStringLiteral("F_PARENT_CODE"), i % 47);
                shi.COLDATA(QStringLiteral("F_DISPCODE"), i);
                shi.COLDATA(QStringLiteral("F_NAME"), QStringLiteral("市区町村%1").arg(i));
                if (!shi.InsertRec(*db))
                    state.SkipWithError("InsertRec failed");
            }
            tx.commit();
        }
        for (int i = 1; i <= kRows; ++i) {
            shi.COLDATA(QStringLiteral("F_CODE"), i);
            if (!shi.ReadPrimary(*db))
                state.SkipWithError("ReadPrimary failed");
        }
        db->close();
    }
}

void RawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        {
            auto db = dao::Database::create(dir.filePath(QStringLiteral("Mst.MDB")));
            createTable(*db); // the same schema
        }
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("Mst.MDB")).toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME, F_PRINT_NAME, "
                           "F_HYOJUN_NAME, F_KIJUN_NAME) VALUES (?, ?, ?, ?, '', '', '')",
                           -1, &ins, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            const QByteArray name = QStringLiteral("市区町村%1").arg(i).toUtf8();
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_int(ins, 2, i % 47);
            sqlite3_bind_int(ins, 3, i);
            sqlite3_bind_text(ins, 4, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(ins) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM T_SHI WHERE F_CODE = ?", -1, &sel, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            sqlite3_bind_int(sel, 1, i);
            if (sqlite3_step(sel) != SQLITE_ROW)
                state.SkipWithError("select failed");
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(sel, c));
            sqlite3_reset(sel);
        }
        sqlite3_finalize(sel);
        sqlite3_close(db);
    }
}
}

BENCHMARK(RecordClass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
