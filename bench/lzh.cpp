// Aim: a backup packs with our LZH encoder in a time and size of the order of a common packer; a
// restore unpacks the set within 1.05x of the LZH decoder alone.
// Work: a folder of about 20 MB as a backup sees it (card databases and CP932 / UTF-8 text files)
// packed into an LZH archive by our encoder (OurLh5Encoder); that set unpacked into a new folder
// as a restore does, every entry checked (Restore).
// Baseline: tar | gzip -6 over the same files in the same run (TarGzip6). The packed sizes are
// reported as counters beside the times. For the restore: liblhasa's decoder alone over the same
// set, every entry decoded into memory and dropped (LzhDecoderAlone), and `lha xq` unpacking it
// into a new folder (LhaX).
#include "platform/Cp932.h"
#include "platform/database/Dao.h"
#include "platform/lzh/LzhArchive.h"

#include "QtBenchMain.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

#include <lhasa.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int kDatabases = 4;
constexpr int kRowsPerDatabase = 15000;
constexpr int kTextLines = 72000; // per text file

const QStringList kPlaces = {u"千代田区丸の内"_s, u"中央区銀座"_s, u"港区赤坂"_s, u"新宿区西新宿"_s,
                             u"横浜市中区"_s, u"ｻｲﾀﾏｼ浦和区"_s, u"大阪市北区梅田"_s, u"札幌市中央区"_s};
const QStringList kWords = {u"路線価"_s, u"間口狭小補正"_s, u"奥行価格補正"_s, u"不整形地"_s, u"側方路線影響加算"_s,
                            u"地積"_s, u"㎡"_s, u"評価額"_s, u"～"_s, u"宅地"_s, u"貸家建付地"_s, u"私道"_s};

QString phrase(QRandomGenerator& random, int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += kWords[random.bounded(int(kWords.size()))];
    return text;
}

void writeDatabase(const QString& path, quint32 seed)
{
    QRandomGenerator random(seed);
    auto db = dao::Database::create(path);
    auto field = [](const QString& name, dao::FieldType type, int size = 0) {
        dao::FieldDef def;
        def.name = name;
        def.type = type;
        def.size = size;
        def.allowZeroLength = type == dao::FieldType::Memo;
        return def;
    };
    const QList<dao::FieldDef> fields = {
        field(u"F_CODE"_s, dao::FieldType::Long),       field(u"F_NAME"_s, dao::FieldType::Text, 50),
        field(u"F_PLACE"_s, dao::FieldType::Text, 100), field(u"F_PRICE"_s, dao::FieldType::Currency),
        field(u"F_AREA"_s, dao::FieldType::Double),     field(u"F_DATE"_s, dao::FieldType::Date),
        field(u"F_NOTE"_s, dao::FieldType::Memo),
    };
    dao::IndexDef key;
    key.name = u"PrimaryKey"_s;
    key.fields = {u"F_CODE"_s};
    key.primary = key.unique = key.required = true;
    db->createTable(u"T_CARD"_s, fields, {key});
    dao::Transaction tx(*db);
    for (int i = 1; i <= kRowsPerDatabase; ++i) {
        const QString place = kPlaces[random.bounded(int(kPlaces.size()))];
        db->execute(u"INSERT INTO T_CARD VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {Variant(qint32(i)), Variant(u"評価地%1"_s.arg(i)),
                     Variant(place + u"%1丁目%2番"_s.arg(random.bounded(9) + 1).arg(random.bounded(40) + 1)),
                     Variant(Currency::fromInt(random.bounded(100000, 5000000))),
                     Variant(30.0 + random.bounded(870.0)),
                     Variant(Variant::DateValue{45000.0 + random.bounded(1000)}),
                     Variant(phrase(random, 3 + random.bounded(12)))});
    }
    tx.commit();
    db->close();
}

// Lines of a price list: code, place, price, area, date and a remark.
QString priceList(quint32 seed)
{
    QRandomGenerator random(seed);
    QString text;
    for (int i = 0; i < kTextLines; ++i)
        text += u"%1,%2,%3,%4,2024/%5/%6,%7\r\n"_s.arg(13101 + random.bounded(60))
                    .arg(kPlaces[random.bounded(int(kPlaces.size()))])
                    .arg(random.bounded(100000, 3000000))
                    .arg(random.bounded(3000, 90000) / 100.0, 0, 'f', 2)
                    .arg(random.bounded(12) + 1)
                    .arg(random.bounded(28) + 1)
                    .arg(phrase(random, random.bounded(4)));
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The folder, made once for the whole run.
struct Corpus {
    QTemporaryDir dir;
    QString folder = dir.filePath(u"cards"_s);
    qint64 bytes = 0;

    Corpus()
    {
        QDir().mkpath(folder + u"/sub"_s);
        for (int i = 0; i < kDatabases; ++i)
            writeDatabase(folder + (i % 2 ? u"/sub"_s : QString()) + u"/Card%1.MDB"_s.arg(i), quint32(i + 1));
        writeFile(folder + u"/価格表.csv"_s, Cp932::encode(priceList(100)));
        writeFile(folder + u"/sub/price-list-utf8.csv"_s, priceList(200).toUtf8());
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            bytes += it.nextFileInfo().size();
    }
};

const Corpus& corpus()
{
    static const Corpus instance;
    return instance;
}

// The corpus packed once by our encoder: the set the restore benchmarks unpack.
const QString& packedSet()
{
    static const QString archive = [] {
        const QString path = corpus().dir.filePath(u"restore.lzh"_s);
        LzhArchive lzh(path);
        if (!lzh.update(corpus().folder, true))
            qFatal("%s", qPrintable(lzh.errorString()));
        return path;
    }();
    return archive;
}

void report(benchmark::State& state, qint64 packed)
{
    const qint64 original = corpus().bytes;
    state.SetBytesProcessed(state.iterations() * original);
    state.counters["original_MB"] = double(original) / 1e6;
    state.counters["packed_MB"] = double(packed) / 1e6;
    state.counters["ratio_%"] = 100.0 * double(packed) / double(original);
}

void OurLh5Encoder(benchmark::State& state)
{
    const Corpus& c = corpus();
    const QString archive = c.dir.filePath(u"set.lzh"_s);
    for (auto _ : state) {
        QFile::remove(archive);
        LzhArchive lzh(archive);
        if (!lzh.update(c.folder, true))
            state.SkipWithError(qPrintable(lzh.errorString()));
    }
    report(state, QFileInfo(archive).size());
}

void TarGzip6(benchmark::State& state)
{
    const Corpus& c = corpus();
    const QString archive = c.dir.filePath(u"set.tar.gz"_s);
    for (auto _ : state) {
        QProcess pipeline;
        pipeline.setWorkingDirectory(c.folder);
        pipeline.start(u"sh"_s, {u"-c"_s, u"tar -cf - . | gzip -6 > \"$0\""_s, archive});
        if (!pipeline.waitForFinished(120000) || pipeline.exitCode() != 0)
            state.SkipWithError("tar | gzip -6 failed");
    }
    report(state, QFileInfo(archive).size());
}
// Runs unpack(target) into a new folder per iteration.
template <class Unpack>
void unpacked(benchmark::State& state, Unpack unpack)
{
    const QString& archive = packedSet();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = corpus().dir.filePath(u"restored%1"_s.arg(++run));
        QDir().mkpath(target);
        state.ResumeTiming();
        if (!unpack(archive, target))
            state.SkipWithError("unpacking failed");
        state.PauseTiming();
        QProcess::execute(u"rm"_s, {u"-rf"_s, target}); // names in CP932 too, as `lha` writes them
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * corpus().bytes);
}

void Restore(benchmark::State& state)
{
    unpacked(state, [](const QString& archive, const QString& target) { return LzhArchive(archive).extractAll(target); });
}

void LzhDecoderAlone(benchmark::State& state)
{
    unpacked(state, [](const QString& archive, const QString&) {
        LHAInputStream* stream = lha_input_stream_from(QFile::encodeName(archive).data());
        LHAReader* reader = stream ? lha_reader_new(stream) : nullptr;
        if (!reader)
            return false;
        std::vector<char> chunk(1 << 16);
        qint64 total = 0;
        while (lha_reader_next_file(reader)) {
            while (const size_t n = lha_reader_read(reader, chunk.data(), chunk.size()))
                total += qint64(n);
        }
        lha_reader_free(reader);
        lha_input_stream_free(stream);
        return total == corpus().bytes;
    });
}

void LhaX(benchmark::State& state)
{
    unpacked(state, [](const QString& archive, const QString& target) {
        QProcess lha;
        lha.setWorkingDirectory(target);
        lha.start(u"lha"_s, {u"xq"_s, archive});
        return lha.waitForFinished(120000) && lha.exitCode() == 0;
    });
}
} // namespace

BENCHMARK(OurLh5Encoder)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(TarGzip6)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(LzhDecoderAlone)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(LhaX)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
