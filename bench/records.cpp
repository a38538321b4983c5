// Aim: the record layer costs at most 1.2x raw SQLite for the same work, with normal locking and
// with the file opened exclusively (where locking costs nothing and only CPU is left).
// Work: 20,000 rows inserted through a record class's InsertRec (new codes handed out, one
// transaction), then read back one by one by primary key with ReadPrimary.
// Baseline: raw sqlite3 prepared statements on the same schema: the same inserts with the codes
// counted by hand, then one bound SELECT * per key with every column read; in the exclusive
// variant the raw connection sets PRAGMA locking_mode = EXCLUSIVE as the record side's open does.
// Run with --benchmark_repetitions=9 and compare the medians of one run: the two sides'
// repetitions alternate (the benches' default), and a machine that speeds up or slows down during
// the run weighs on both alike.
#include "platform/database/Dao.h"
#include "records/ClsTShi.h"
#include "records/MduClsTSub.h"

#include "QtBenchMain.h"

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

// A new database file holding the empty table, closed again.
QString createTable(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("Mst.MDB"));
    auto db = dao::Database::create(path);
    Shi shi;
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= shi.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(shi, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {QStringLiteral("F_CODE")};
    key.primary = key.unique = key.required = true;
    db->createTable(shi.TableName(), fields, {key});
    db->close();
    return path;
}

void RecordClass(benchmark::State& state, bool exclusive)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = createTable(dir);
        state.ResumeTiming();
        auto db = dao::Database::open(path, exclusive);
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

void RawSqlite(benchmark::State& state, bool exclusive)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = createTable(dir);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        if (exclusive)
            sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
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

BENCHMARK_CAPTURE(RecordClass, normal, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RawSqlite, normal, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordClass, exclusive, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RawSqlite, exclusive, true)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
