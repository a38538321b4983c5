// Aim: reading a unified-format file into records costs at most a small multiple of the least any
// reader has to do, and writing it back as much again.
// Work: a 100,000-line 2011 transaction-case file (JIREI10, 210 items a line) read into records,
// and read and written back, through the unified-format engine.
// Baseline: the least any reader does: the same file read line by line, each line decoded by the
// project's own CP932 decoder into one reused string and split into views of its items.
// The engine hands each line's values out as an import takes them: numbers as numbers, texts as
// views of the line (UniFmtRead). Shown beside it: the engine's values also kept in a record as
// COLDATA gives them (UniFmtReadKept; a text then shares its line's storage), and the floor with
// each item kept in a record as a string of its own (DecodeSplitKeepFloor).
#include "import/clsUniFmt2011.h"
#include "platform/Cp932.h"
#include "platform/TextLineReader.h"

#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

constexpr int kLines = 100000;
const QString kName = QStringLiteral("JIREI10.TXT");

using Record = QList<Variant>;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString inputPath() { return folder().filePath(kName); }

// Lines the writer makes from varied values: codes, Japanese texts up to 20 characters (every
// third text left empty), numbers with and without decimals.
void makeInput()
{
    clsUniFmt2011 e;
    e.InitClass(2, kName);
    const QList<UniFmtField>& fields = *UniFmtLayouts::Layout(UniFmtLayouts::Form::F2011, QStringLiteral("SetLayoutJirei10"));
    e.FileWriteOpenText(inputPath());
    for (int line = 0; line < kLines; ++line) {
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
}

// Reads every line as an import takes it: each number as a number and each text as a view of
// the line while it is handed out, as the floor's items are; with `keep` each value is also kept
// in a record as COLDATA gives it, and with `writeBack` each line is written to a new file again.
// Gives the number of lines read.
int readRecords(bool keep, bool writeBack)
{
    clsUniFmt2011 in;
    clsUniFmt2011 out;
    in.InitClass(2, kName);
    out.InitClass(2, kName);
    in.FileReadOpenText(inputPath());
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

void perLine(benchmark::State& state)
{
    state.counters["lines_per_s"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
}

void UniFmtRead(benchmark::State& state)
{
    for (auto _ : state)
        if (readRecords(false, false) != kLines)
            state.SkipWithError("line count");
    perLine(state);
}

void UniFmtReadKept(benchmark::State& state)
{
    for (auto _ : state)
        if (readRecords(true, false) != kLines)
            state.SkipWithError("line count");
    perLine(state);
}

void UniFmtReadWrite(benchmark::State& state)
{
    for (auto _ : state)
        if (readRecords(true, true) != kLines)
            state.SkipWithError("line count");
    perLine(state);
    if (QFile(folder().filePath(QStringLiteral("out.TXT"))).size() != QFile(inputPath()).size())
        state.SkipWithError("written file differs in size");
}

// What any reader has to do at least: the file read line by line, each line decoded from CP932
// and split into views of its items.
void DecodeSplitFloor(benchmark::State& state)
{
    QString text;
    for (auto _ : state) {
        TextLineReader file;
        file.open(inputPath());
        qsizetype items = 0;
        qsizetype lines = 0;
        for (QByteArrayView line; file.next(line); ++lines) {
            Cp932::decodeInto(line, text);
            for (QStringView item : QStringView(text).tokenize(QLatin1Char(',')))
                items += item.size() >= 0;
        }
        benchmark::DoNotOptimize(items);
        if (lines != kLines)
            state.SkipWithError("line count");
    }
    perLine(state);
}

// The floor, each item then kept in a record as a string of its own.
void DecodeSplitKeepFloor(benchmark::State& state)
{
    QString text;
    Record record;
    for (auto _ : state) {
        TextLineReader file;
        file.open(inputPath());
        qsizetype lines = 0;
        for (QByteArrayView line; file.next(line); ++lines) {
            Cp932::decodeInto(line, text);
            record.resize(0);
            for (QStringView item : QStringView(text).tokenize(QLatin1Char(',')))
                record.append(Variant(item.toString()));
        }
        benchmark::DoNotOptimize(record);
        if (lines != kLines)
            state.SkipWithError("line count");
    }
    perLine(state);
}

} // namespace

BENCHMARK(UniFmtRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UniFmtReadKept)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UniFmtReadWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeSplitFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DecodeSplitKeepFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    makeInput();
    return runBenchmarks<QCoreApplication>(argc, argv);
}
