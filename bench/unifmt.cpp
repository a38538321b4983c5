// Aim: the import as a user runs it, the wizard's listing of a file and its transfer of every line
// into a card, costs at most a raw prepared-statement write of the same rows plus 1.5x the least
// any reader has to do; the grid's fill and read at most 2x that least; reading into records and
// writing back a small multiple.
// Work: a 2011 transaction-case file (JIREI10, 210 items a line; Args: its lines and the items of
// each, 210 whole, fewer a line stopping short after a whole first line) read through the
// unified-format engine. The path each figure measures:
// - WizardImport (the headline): the import wizard of a card for transaction cases, the file
//   listed (copied to the work folder, looked over, filled into the grid), every line marked and
//   taken in (each a case with its factor rows, the whole run one transaction); list_ms and
//   transfer_ms split it.
// - RawWrite (its baseline for the transfer): the rows the wizard wrote, read back, written into a
//   fresh card by raw sqlite3 prepared statements with the project's pragmas and the import's
//   indexes: per case a savepoint, the look-up by number, the case insert and its factor row
//   inserts, release; one transaction.
// - UniFmtGridFillReadAll: the file into the import screen's grid
//   (File2SpreadJIREI), then every field cell of every row read as the transfer to the card reads
//   it, a row at a time through ClaSpread::RowReader (the row's items decoded once, each text a
//   view of them, which the transfer then writes into its record's own text): what a user's
//   import pays. Beside whole
//   lines, lines one item short and lines of 12 items, whose other fields hold what earlier lines
//   gave them.
// - UniFmtGridFill: the fill alone: each row keeps its line as the file's bytes and where its
//   items start, a row's items are decoded when it is read; 20,000 lines, as the grid holds every
//   line at once, and large files whose peak memory is read from a run of one of them apart.
// - UniFmtRead: the engine alone, each line's values handed out and dropped (numbers as numbers,
//   texts as views of the line).
// - UniFmtReadKept: the engine's values kept in a record of Variants as COLDATA gives them (a text
//   then shares its line's storage).
// - UniFmtReadWrite: that, each record then written to a new file.
// Baseline: the least any reader does (DecodeSplitFloor): the same file read line by line, each
// line decoded by the project's own CP932 decoder into one reused string and split into views of
// its items; beside it the floor with each item kept in a record as a string of its own
// (DecodeSplitKeepFloor).
#include "import/CaseFolderCopy.h"
#include "import/clsUniFmt2011.h"
#include "import/wizards/FrmWizHikakuImport.h"
#include "import/wizards/UniFmtGrid.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/MessageService.h"
#include "platform/TextLineReader.h"
#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTShi.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduClsTSub.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>


namespace {

const QString kName = QStringLiteral("JIREI10.TXT");

using Record = QList<Variant>;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Lines the writer makes from varied values: codes, Japanese texts up to 20 characters (every
// third text left empty), numbers with and without decimals; each line then cut after `items`
// items, but for the first with `firstWhole`. Made once for each count of lines and items.
QString inputPath(int lines, int items, bool firstWhole = false)
{
    const QString path = folder().filePath(QStringLiteral("%1-%2%3/").arg(lines).arg(items).arg(firstWhole ? "w" : "") + kName);
    static QSet<QString> made;
    if (made.contains(path))
        return path;
    made.insert(path);
    QDir().mkpath(QFileInfo(path).path());
    clsUniFmt2011 e;
    e.InitClass(2, kName);
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutJirei10"));
    const QString whole = folder().filePath(QStringLiteral("whole.TXT"));
    e.FileWriteOpenText(items < fields.size() ? whole : path);
    for (int line = 0; line < lines; ++line) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const UniFmtField& f = fields[i];
            const std::int32_t key = std::int32_t(i + 1);
            if (!f.isText())
                e.COLDATA(key, double((line * 7 + i) % 1000) + (f.SmallNum ? 0.5 : 0));
            else if (f.ZeroPad)
                e.COLDATA(key, QString::number((line + i) % 9 + 1));
            else if ((line + i) % 3 == 0)
                e.COLDATA(key, QString());
            else
                e.COLDATA(key, QStringLiteral("千代田区①丁目%1番ｱﾊﾟｰﾄ").arg(line).left(std::min(f.Length, 20)));
        }
        e.FileWrite_JireiH23();
    }
    e.FileCloseText();
    if (items < fields.size()) { // no item holds the separator
        QFile in(whole);
        QFile out(path);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        for (QByteArray line; !(line = in.readLine()).isEmpty(); firstWhole = false) {
            if (firstWhole) {
                out.write(line);
                continue;
            }
            qsizetype cut = -1;
            for (int n = 0; n < items; ++n)
                cut = line.indexOf(',', cut + 1);
            out.write(line.first(cut) + "\r\n");
        }
    }
    return path;
}

// Reads every line as an import takes it: each number as a number and each text as a view of
// the line while it is handed out, as the floor's items are; with `keep` each value is also kept
// in a record as COLDATA gives it, and with `writeBack` each line is written to a new file again.
// Gives the number of lines read.
int readRecords(const QString& path, bool keep, bool writeBack)
{
    clsUniFmt2011 in;
    clsUniFmt2011 out;
    in.InitClass(2, kName);
    out.InitClass(2, kName);
    in.FileReadOpenText(path);
    if (writeBack)
        out.FileWriteOpenText(folder().filePath(QStringLiteral("out.TXT")));
    Record record(in.DataCnt());
    qsizetype taken = 0;
    const auto take = [&](qsizetype i, const UniFmtEngine::Value& v) {
        if (keep)
            record[i] = v.variant();
        else
            taken += v.isText() ? v.text().size() : v.number() != 0;
    };
    int lines = 0;
    for (std::int16_t read; (read = in.ReadValues(u',', take)) == 0 || read == -3; ++lines) {
        if (writeBack) {
            for (std::int32_t i = 1; i <= out.DataCnt(); ++i)
                out.COLDATA(i, record[i - 1]);
            out.FileWrite_JireiH23();
        }
    }
    benchmark::DoNotOptimize(taken);
    in.FileCloseText();
    out.FileCloseText();
    return lines;
}

int lineCount(const benchmark::State& state) { return int(state.range(0)); }
QString inputPath(const benchmark::State& state) { return inputPath(lineCount(state), int(state.range(1))); }

// Lines a second, and the path the figure measures.
void perLine(benchmark::State& state, const char* path)
{
    state.SetLabel(path);
    state.counters["lines_per_s"] = benchmark::Counter(double(lineCount(state)) * state.iterations(), benchmark::Counter::kIsRate);
}

void UniFmtRead(benchmark::State& state)
{
    const QString path = inputPath(state);
    for (auto _ : state)
        if (readRecords(path, false, false) != lineCount(state))
            state.SkipWithError("line count");
    perLine(state, "engine: values handed out, dropped");
}

void UniFmtReadKept(benchmark::State& state)
{
    const QString path = inputPath(state);
    for (auto _ : state)
        if (readRecords(path, true, false) != lineCount(state))
            state.SkipWithError("line count");
    perLine(state, "engine: values kept as Variants");
}

void UniFmtReadWrite(benchmark::State& state)
{
    const QString path = inputPath(state);
    for (auto _ : state)
        if (readRecords(path, true, true) != lineCount(state))
            state.SkipWithError("line count");
    perLine(state, "engine: values kept, written back");
    if (QFile(folder().filePath(QStringLiteral("out.TXT"))).size() != QFile(path).size())
        state.SkipWithError("written file differs in size");
}

// The bytes of the file's text decoded (UTF-16), the measure of a store that keeps all of it.
double decodedBytes(const QString& path)
{
    TextLineReader file;
    file.open(path);
    QString text;
    double bytes = 0;
    for (QByteArrayView line; file.next(line);) {
        Cp932::decodeInto(line, text);
        bytes += double(text.size()) * 2;
    }
    return bytes;
}

// The import screen's read: the grid laid out for the layout, then the file into its rows; with
// `readAll` every field cell then read as the transfer reads it.
void fillGrid(benchmark::State& state, bool readAll)
{
    const QString path = inputPath(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<SpreadGrid>();
        ClaSpread spd;
        spd.StartObject(grid.get());
        clsUniFmt2011 e;
        e.InitClass(2, kName);
        state.ResumeTiming();
        if (UniFmtGrid::InitSpread(e, spd) != -1 || UniFmtGrid::File2SpreadJIREI(e, spd, path) != -1
            || grid->maxRows() != lineCount(state))
            state.SkipWithError("grid not filled");
        if (readAll) {
            qsizetype read = 0;
            for (std::int32_t r = 1; r <= grid->maxRows(); ++r) {
                ClaSpread::RowReader cells(spd, r);
                for (std::int32_t c = e.StartColNo(); c < e.StartColNo() + e.DataCnt(); ++c) {
                    const SpreadWritten value = cells.Value(c);
                    const QStringView* text = std::get_if<QStringView>(&value);
                    read += text ? text->size() : std::get<double>(value) != 0;
                }
            }
            benchmark::DoNotOptimize(read);
        }
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    perLine(state, readAll ? "import grid: lines kept, every cell read" : "import grid: lines kept");
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["decoded_MB"] = decodedBytes(path) / 1e6;
}

// Answers every box with its first button (Yes to the import's question) and keeps nothing.
class FirstButton : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override { return answersOf(request.buttons).first(); }
};

void createTable(dao::Database& db, RecordBase&& record)
{
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= record.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(record, i);
    dao::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.fields = {record.ColName(1)};
    key.primary = key.unique = key.required = true;
    db.createTable(record.TableName(), fields, {key});
}

dao::DatabasePtr newDb(const QString& path)
{
    auto db = dao::Database::create(path);
    createTable(*db, ClsTVer());
    db->execute(QStringLiteral("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')"));
    return db;
}

// A titled card with the eras, Tokyo and its wards, and no comparison case yet.
void makeCard(const QString& card)
{
    QDir().mkpath(card);
    auto mst = newDb(card + QStringLiteral("/Mst.MDB"));
    createTable(*mst, ClsTEra());
    createTable(*mst, ClsTKen());
    createTable(*mst, ClsTShi());
    createTable(*mst, ClsTYoutoChiiki());
    createTable(*mst, ClsTTochiYouto());
    mst->execute(QStringLiteral("INSERT INTO T_ERA VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')"));
    mst->execute(QStringLiteral("INSERT INTO T_KEN VALUES (2, 13, '東京都')"));
    mst->close();
    auto hikaku = newDb(card + QStringLiteral("/Hikaku.MDB"));
    for (qint32 kind = 1; kind <= 4; ++kind) {
        createTable(*hikaku, std::move(*std::unique_ptr<RecordBase>(CaseFolderCopy::NewCase(kind))));
        createTable(*hikaku, std::move(*std::unique_ptr<RecordBase>(CaseFolderCopy::NewFactorRow(kind))));
    }
    hikaku->close();
    auto terrion = newDb(card + QStringLiteral("/Terrion.MDB"));
    createTable(*terrion, ClsTTRTitle());
    terrion->execute(QStringLiteral("INSERT INTO T_TITLE (F_CODE) VALUES (1)"));
    terrion->close();
}

bool firstWhole(const benchmark::State& state) { return state.range(1) < 210; }

// The headline: the wizard's listing and transfer of every line into a fresh card.
void WizardImport(benchmark::State& state)
{
    const QString path = inputPath(lineCount(state), int(state.range(1)), firstWhole(state));
    FirstButton answers;
    const MessageService::Override answering(answers);
    double listMs = 0, transferMs = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir program, card;
        AppPaths::setProgramFolder(program.path());
        makeCard(card.path());
        auto wizard = std::make_unique<FrmWizHikakuImport>();
        if (!wizard->Prepare(card.path(), 3))
            state.SkipWithError("card refused");
        wizard->OptDataKbn[1]->click();
        wizard->ImTxtMotoPath->setText(QFileInfo(path).path());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        wizard->CmdNext->click();
        listMs += double(clock.nsecsElapsed()) / 1e6;
        if (wizard->Spd->maxRows() != lineCount(state))
            state.SkipWithError("not every line listed");
        wizard->findChild<QPushButton*>(QStringLiteral("CmdCheck0"))->click();
        clock.restart();
        wizard->CmdOK->click();
        transferMs += double(clock.nsecsElapsed()) / 1e6;
        ++n;
        state.PauseTiming();
        wizard.reset();
        AppPaths::setProgramFolder(QString());
        state.ResumeTiming();
    }
    perLine(state, "wizard: listed, every line taken into a card");
    state.counters["list_ms"] = listMs / n;
    state.counters["transfer_ms"] = transferMs / n;
}

// A table's rows as the import wrote them, each a list of copied values, grouped by `group`
// (the case of a factor row), in the order of their codes.
struct TableRows {
    QByteArray insert; // INSERT with every column
    std::vector<std::vector<sqlite3_value*>> rows;
    ~TableRows()
    {
        for (auto& row : rows)
            for (sqlite3_value* v : row)
                sqlite3_value_free(v);
    }
};

void readBack(sqlite3* db, const char* table, TableRows& out)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QByteArray("SELECT * FROM ").append(table).append(" ORDER BY F_CODE").constData(), -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    QByteArray names, marks;
    for (int c = 0; c < cols; ++c) {
        names += QByteArray(c ? ", \"" : "\"") + sqlite3_column_name(st, c) + '"';
        marks += c ? ", ?" : "?";
    }
    out.insert = "INSERT INTO " + QByteArray(table) + " (" + names + ") VALUES (" + marks + ")";
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<sqlite3_value*> row;
        for (int c = 0; c < cols; ++c)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
        out.rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
}

// The baseline of the transfer: the same rows by raw prepared statements.
void RawWrite(benchmark::State& state)
{
    const QString path = inputPath(lineCount(state), int(state.range(1)), firstWhole(state));
    // The rows the wizard writes, from one import.
    QTemporaryDir program, card;
    AppPaths::setProgramFolder(program.path());
    makeCard(card.path());
    {
        FirstButton answers;
        const MessageService::Override answering(answers);
        FrmWizHikakuImport wizard;
        wizard.Prepare(card.path(), 3);
        wizard.OptDataKbn[1]->click();
        wizard.ImTxtMotoPath->setText(QFileInfo(path).path());
        wizard.CmdNext->click();
        wizard.findChild<QPushButton*>(QStringLiteral("CmdCheck0"))->click();
        wizard.CmdOK->click();
    }
    AppPaths::setProgramFolder(QString());
    TableRows cases, factors;
    QList<QByteArray> indexes;
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(card.filePath(QStringLiteral("Hikaku.MDB"))).constData(), &db);
        readBack(db, "T_TORIJIREI", cases);
        readBack(db, "T_TORIJIREI_HYOJUN", factors);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
                               " AND tbl_name IN ('T_TORIJIREI', 'T_TORIJIREI_HYOJUN') AND name NOT LIKE '%PrimaryKey%'",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (cases.rows.empty())
        state.SkipWithError("the wizard wrote no case");
    const auto bindRow = [](sqlite3_stmt* st, const std::vector<sqlite3_value*>& row) {
        for (size_t c = 0; c < row.size(); ++c)
            sqlite3_bind_value(st, int(c) + 1, row[c]);
    };
    const auto column = [](const char* name, sqlite3_stmt* shape) {
        for (int c = 0; c < sqlite3_column_count(shape); ++c)
            if (qstrcmp(sqlite3_column_name(shape, c), name) == 0)
                return c;
        return -1;
    };
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir target;
        makeCard(target.path());
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(target.filePath(QStringLiteral("Hikaku.MDB"))).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        for (const QByteArray& sql : indexes)
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *find = nullptr, *kase = nullptr, *factor = nullptr, *shape = nullptr;
        sqlite3_prepare_v2(db, "SELECT F_CODE FROM T_TORIJIREI WHERE F_NUMBER1 = ? AND F_NUMBER2 = ? AND F_NUMBER3 = ? AND F_JITEN = ?",
                           -1, &find, nullptr);
        sqlite3_prepare_v2(db, cases.insert.constData(), -1, &kase, nullptr);
        sqlite3_prepare_v2(db, factors.insert.constData(), -1, &factor, nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM T_TORIJIREI", -1, &shape, nullptr);
        const int keyCols[4] = {column("F_NUMBER1", shape), column("F_NUMBER2", shape), column("F_NUMBER3", shape),
                                column("F_JITEN", shape)};
        sqlite3_finalize(shape);
        size_t f = 0;
        for (const auto& row : cases.rows) {
            sqlite3_exec(db, "SAVEPOINT kase", nullptr, nullptr, nullptr);
            for (int k = 0; k < 4; ++k)
                sqlite3_bind_value(find, k + 1, row[size_t(keyCols[k])]);
            if (sqlite3_step(find) != SQLITE_DONE)
                state.SkipWithError("a case was there already");
            sqlite3_reset(find);
            bindRow(kase, row);
            if (sqlite3_step(kase) != SQLITE_DONE)
                state.SkipWithError("case insert failed");
            sqlite3_reset(kase);
            const sqlite3_int64 code = sqlite3_value_int64(row[0]);
            for (; f < factors.rows.size() && sqlite3_value_int64(factors.rows[f][1]) == code; ++f) {
                bindRow(factor, factors.rows[f]);
                if (sqlite3_step(factor) != SQLITE_DONE)
                    state.SkipWithError("factor insert failed");
                sqlite3_reset(factor);
            }
            sqlite3_exec(db, "RELEASE kase", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(find);
        sqlite3_finalize(kase);
        sqlite3_finalize(factor);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    perLine(state, "raw sqlite3: the rows the wizard wrote");
    state.counters["cases"] = double(cases.rows.size());
    state.counters["factor_rows"] = double(factors.rows.size());
}

void UniFmtGridFill(benchmark::State& state) { fillGrid(state, false); }
void UniFmtGridFillReadAll(benchmark::State& state) { fillGrid(state, true); }

// What any reader has to do at least: the file read line by line, each line decoded from CP932
// and split into views of its items.
void DecodeSplitFloor(benchmark::State& state)
{
    const QString path = inputPath(state);
    QString text;
    for (auto _ : state) {
        TextLineReader file;
        file.open(path);
        qsizetype items = 0;
        qsizetype lines = 0;
        for (QByteArrayView line; file.next(line); ++lines) {
            Cp932::decodeInto(line, text);
            for (QStringView item : QStringView(text).tokenize(QLatin1Char(',')))
                items += item.size() >= 0;
        }
        benchmark::DoNotOptimize(items);
        if (lines != qsizetype(state.range(0)))
            state.SkipWithError("line count");
    }
    perLine(state, "floor: decode, split into views");
}

// The floor, each item then kept in a record as a string of its own.
void DecodeSplitKeepFloor(benchmark::State& state)
{
    const QString path = inputPath(state);
    QString text;
    Record record;
    for (auto _ : state) {
        TextLineReader file;
        file.open(path);
        qsizetype lines = 0;
        for (QByteArrayView line; file.next(line); ++lines) {
            Cp932::decodeInto(line, text);
            record.resize(0);
            for (QStringView item : QStringView(text).tokenize(QLatin1Char(',')))
                record.append(Variant(item.toString()));
        }
        benchmark::DoNotOptimize(record);
        if (lines != qsizetype(state.range(0)))
            state.SkipWithError("line count");
    }
    perLine(state, "floor: items kept as strings");
}

// The files a user imports through the wizard: a month's cases, the same with every line after
// the first one item short, and a year of a prefecture's.
void wizardShapes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"lines", "items"})->Args({7000, 210})->Args({7000, 209})->Args({100000, 210});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK(WizardImport)->Apply(wizardShapes);
BENCHMARK(RawWrite)->Apply(wizardShapes);
BENCHMARK(DecodeSplitFloor)->ArgNames({"lines", "items"})->Args({7000, 210})->Args({7000, 209})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UniFmtGridFillReadAll)
    ->ArgNames({"lines", "items"})
    ->Args({20000, 210})
    ->Args({20000, 209})
    ->Args({20000, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(UniFmtGridFill)->ArgNames({"lines", "items"})->Args({20000, 210})->Unit(benchmark::kMillisecond)->Iterations(3);
// Large files, for the memory a fill takes (run one apart and read its peak).
BENCHMARK(UniFmtGridFill)
    ->ArgNames({"lines", "items"})
    ->Args({100000, 210})
    ->Args({100000, 209})
    ->Args({1000000, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(UniFmtRead)->ArgNames({"lines", "items"})->Args({100000, 210})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UniFmtReadKept)->ArgNames({"lines", "items"})->Args({100000, 210})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UniFmtReadWrite)->ArgNames({"lines", "items"})->Args({100000, 210})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeSplitFloor)
    ->ArgNames({"lines", "items"})
    ->Args({100000, 210})
    ->Args({20000, 210})
    ->Args({20000, 209})
    ->Args({20000, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(DecodeSplitKeepFloor)
    ->ArgNames({"lines", "items"})
    ->Args({100000, 210})
    ->Args({20000, 210})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
