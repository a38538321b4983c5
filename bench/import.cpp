// Aim: the case import costs at most a small multiple of raw SQLite doing the same writes, so that
// a national-size price list imports in seconds.
// Work: a price list of 26,000 published land prices imported into the Hikaku.MDB of a
// card-storage folder through the case import run: per record a look-up of the case by its
// number, the case and its 22 factor rows, each case in a savepoint of its own, the whole run in
// one transaction.
// Baseline: raw sqlite3 prepared statements doing the same, the savepoint journals in memory as
// the project keeps them: the import's two indexes created, per case a savepoint, the look-up by
// number on that index, the case insert and the 22 factor row inserts, release; one commit.
#include "import/CaseFolderCopy.h"
#include "import/CaseImportRules.h"
#include "import/CaseImportRun.h"
#include "records/ClsTesvarKouki.h"
#include "records/MduClsTSub.h"

#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Size of the list and of both benchmarks' work. Cell, the Written check and the rate counters all
// follow it; at 22 factor rows per case it makes 572,000 factor rows.
constexpr int kRecords = 26000;

// The generated list: every record of its own number, with the fields the import reads.
class GeneratedList : public CaseImportSource {
public:
    // Takes the field names from the record layout, so the list keeps the column order that the
    // layout defines. Fields count from 1 and sit one column further right: field 1 is in column
    // 2, and column 1 has no field name.
    GeneratedList()
    {
        ClsTesvarKouki layout;
        m_cols = layout.ItemCount() + 1;
        for (qint32 k = 1; k <= layout.ItemCount(); ++k)
            m_fieldOfCol.insert(k + 1, layout.ColName(k));
    }
    qint32 RowCount() const override { return kRecords; }
    qint32 ColCount() const override { return m_cols; }
    bool Marked(qint32) const override { return true; }
    // Computes each value from the row number instead of storing it. Row 12345 gets 市123 as
    // F_NUMBER1 and 45 as F_NUMBER3, a pair no other row has, so no record looks like a duplicate
    // of an earlier one. A column without a field name finds an empty string in the hash and falls
    // through to the last line, as do fields not named here.
    Variant Cell(qint32 col, qint32 row) const override
    {
        const QString& f = m_fieldOfCol[col];
        if (f == QLatin1String("F_NUMBER1"))
            return Variant(QStringLiteral("市%1").arg(row / 100));
        if (f == QLatin1String("F_NUMBER3"))
            return Variant(qint32(row % 100));
        if (f == QLatin1String("F_JITEN"))
            return Variant(QStringLiteral("2023/01/01"));
        if (f == QLatin1String("F_YOUTO"))
            return Variant(QStringLiteral("１住居"));
        if (f == QLatin1String("F_KEN_NAME") || f == QLatin1String("F_SHI_NAME") || f == QLatin1String("F_SHOZAI1"))
            return Variant(QStringLiteral("東京都千代田区"));
        return Variant(qint32(row % 997));
    }

private:
    qint32 m_cols = 0;
    QHash<qint32, QString> m_fieldOfCol;
};

// Makes both empty tables from the record classes' own field lists, so the import and the raw
// baseline write to the same schema. The file is closed at the end because each benchmark opens it
// again in its own way.
void createTables(const QString& path)
{
    auto db = dao::Database::create(path);
    for (const auto& record : {std::unique_ptr<RecordBase>(CaseFolderCopy::NewCase(1)),
                               std::unique_ptr<RecordBase>(CaseFolderCopy::NewFactorRow(1))}) {
        QList<dao::FieldDef> fields;
        for (qint32 i = 1; i <= record->ItemCount(); ++i)
            fields << MduClsTSub::FieldDefOf(*record, i);
        dao::IndexDef key;
        key.name = QStringLiteral("PrimaryKey");
        key.fields = {QStringLiteral("F_CODE")};
        key.primary = key.unique = key.required = true;
        db->createTable(record->TableName(), fields, {key});
    }
    db->close();
}

void ImportRun(benchmark::State& state)
{
    const GeneratedList list;
    for (auto _ : state) {
        // Every iteration needs an empty database, since a second import into the same file would
        // find its cases already there. Making the folder and the tables stays outside the timing.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Hikaku.MDB"));
        createTables(path);
        auto db = dao::Database::open(path);
        state.ResumeTiming();
        CaseImportRun run(*db, 1, CaseImportFile::PriceList, 2);
        const CaseImportReport report = run.Run(list);
        // A run that left records out would look faster than it is, so it counts as an error.
        if (report.Written != kRecords)
            state.SkipWithError("not every record was written");
        db->close();
    }
    // The counter multiplies by the iterations before dividing by the time: three runs in 6 s give
    // 26,000 * 3 / 6 = 13,000 records per second.
    state.counters["records/s"] = benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}

void RawSqlite(benchmark::State& state)
{
    const GeneratedList list;
    // The count comes from the rule table, so the baseline grows with it.
    const int factorRows = int(CaseImportRules::KoukiFactorRows().size());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Hikaku.MDB"));
        createTables(path);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // The project's setting: the savepoint journals stay in memory.
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        // The first index covers the four columns that the look-up compares; without it every
        // look-up would scan all cases written so far. No query here reads the second, but each
        // factor insert has to maintain it.
        sqlite3_exec(db,
                     "CREATE INDEX T_KOUJI_ImportCaseNumber ON T_KOUJI (F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN);"
                     "CREATE INDEX T_KOUJI_HYOJUN_EntryItem ON T_KOUJI_HYOJUN (F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME)",
                     nullptr, nullptr, nullptr);
        // With this outer transaction, releasing a savepoint commits nothing. Without it, each
        // RELEASE would be a commit of its own, 26,000 in all.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT F_CODE FROM T_KOUJI WHERE F_NUMBER1 = ? AND F_NUMBER2 = ? AND F_NUMBER3 = ?"
                           " AND F_JITEN = ?",
                           -1, &find, nullptr);
        sqlite3_stmt* kase = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T_KOUJI (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_KEN, F_SHI,"
                           " F_SHOZAI, F_JYUKYO_HYOJI, F_KOUKI_KAKAKU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &kase, nullptr);
        sqlite3_stmt* factor = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO T_KOUJI_HYOJUN (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME,"
                           " F_PRINT_KBN, F_DATA, F_RANK, F_SHUSEI_KAKUSA, F_CALC_KAKUSA) VALUES (?, ?, ?, ?, 1, ?, ?, 0, 0)",
                           -1, &factor, nullptr);
        const QByteArray text = QStringLiteral("東京都千代田区").toUtf8();
        // Runs on across the cases because F_CODE is the primary key: with 22 rows each, case 1
        // gets 1 to 22 and case 2 starts at 23.
        int factorCode = 0;
        for (int row = 1; row <= kRecords; ++row) {
            sqlite3_exec(db, "SAVEPOINT kase", nullptr, nullptr, nullptr);
            // Column 6 is the layout's fifth field. The same bytes serve the look-up and the
            // insert below.
            const QByteArray number = list.Cell(6, row).toString().toUtf8();
            sqlite3_bind_text(find, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(find, 2, row % 997);
            sqlite3_bind_int(find, 3, row % 100);
            sqlite3_bind_text(find, 4, "20230101", 8, SQLITE_STATIC);
            // SQLITE_DONE on the first step means no row matched, the expected answer for a new
            // number.
            if (sqlite3_step(find) != SQLITE_DONE)
                state.SkipWithError("a case was there already");
            // A stepped statement must be reset before it takes new bindings; the same holds for
            // the two inserts.
            sqlite3_reset(find);
            sqlite3_bind_int(kase, 1, row);
            sqlite3_bind_text(kase, 2, number.constData(), int(number.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(kase, 3, row % 997);
            sqlite3_bind_int(kase, 4, row % 100);
            sqlite3_bind_text(kase, 5, "20230101", 8, SQLITE_STATIC);
            // SQLite may keep a pointer to this text because it outlives the statements. The
            // strings made inside the loops are bound as SQLITE_TRANSIENT, so SQLite copies them.
            for (int c = 6; c <= 9; ++c)
                sqlite3_bind_text(kase, c, text.constData(), int(text.size()), SQLITE_STATIC);
            sqlite3_bind_int(kase, 10, row % 997);
            if (sqlite3_step(kase) != SQLITE_DONE)
                state.SkipWithError("case insert failed");
            sqlite3_reset(kase);
            for (int f = 0; f < factorRows; ++f) {
                const auto& rule = CaseImportRules::KoukiFactorRows()[f];
                const QByteArray condition = rule.Condition.toUtf8(), item = rule.Item.toUtf8(), rank = rule.Rank.toUtf8();
                const QByteArray data = QByteArray::number(row % 997);
                sqlite3_bind_int(factor, 1, ++factorCode);
                sqlite3_bind_int(factor, 2, row);
                sqlite3_bind_text(factor, 3, condition.constData(), int(condition.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(factor, 4, item.constData(), int(item.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(factor, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(factor, 6, rank.constData(), int(rank.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(factor) != SQLITE_DONE)
                    state.SkipWithError("factor insert failed");
                sqlite3_reset(factor);
            }
            sqlite3_exec(db, "RELEASE kase", nullptr, nullptr, nullptr);
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(find);
        sqlite3_finalize(kase);
        sqlite3_finalize(factor);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.counters["records/s"] = benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// A fixed count keeps the library from repeating such long runs until its own minimum time is
// reached.
BENCHMARK(ImportRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
