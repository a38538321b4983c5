// Aim: the import as a user pays it, a file into the grid a user then checks and takes in with
// every cell read, costs at most 2x the least any reader has to do, whatever its lines' shape;
// reading into records and writing back stay a small multiple.
// Work: a 2011 transaction-case file (JIREI10, 210 items a line; Args: its lines and the items of
// each, 210 whole, fewer a line stopping short) read through the unified-format engine. The path
// each figure measures:
// - UniFmtGridFillReadAll (the headline): the file into the import screen's grid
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
#include "import/clsUniFmt2011.h"
#include "import/wizards/UniFmtGrid.h"
#include "platform/Cp932.h"
#include "platform/TextLineReader.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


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
// items. Made once for each count of lines and items.
QString inputPath(int lines, int items)
{
    const QString path = folder().filePath(QStringLiteral("%1-%2/").arg(lines).arg(items) + kName);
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
        for (QByteArray line; !(line = in.readLine()).isEmpty();) {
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

} // namespace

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
