/*
 * Tests the Huffman code builder on its own, then the whole path of an archive. The first two
 * tests check properties of the code lengths and the exact code values. The last one sends data of
 * many shapes through roundTrip, which writes a one-entry archive to a temporary folder, reads it
 * back and returns what it found, leaving its caller to judge content, method and size. The random
 * inputs come from a fixed seed, so each run packs the same bytes.
 */
#include "platform/lzh/LzhHuffman.h"
#include "platform/lzh/LzhReader.h"
#include "platform/lzh/LzhWriter.h"

#include "TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Sum over the used symbols of 2^-length, scaled by 2^16: 65536 for a complete code.
quint64 kraftSum(const std::vector<quint8>& lengths)
{
    quint64 sum = 0;
    // Lengths 2, 1, 3, 0, 3 give 16384 + 32768 + 8192 + 0 + 8192 = 65536. A zero length marks an
    // unused symbol; counted, it would add 65536 by itself.
    for (quint8 len : lengths)
        if (len > 0)
            sum += quint64(1) << (LzhHuffman::kMaxBits - len);
    return sum;
}

// Left at its defaults when a file does not open or no entry is found; the empty method then fails
// the caller's comparison.
struct Packed {
    QByteArray method;
    qint64 packedSize = 0;
    QByteArray decoded;
};

// Writes data as one entry and reads it back through the library's decoder.
Packed roundTrip(const QByteArray& data)
{
    TempDir dir;
    const QString archivePath = dir.file(u"t.lzh"_s);
    QFile out(archivePath);
    QBuffer source;
    source.setData(data);
    if (!out.open(QIODevice::WriteOnly) || !source.open(QIODevice::ReadOnly))
        return {};
    LzhWriter writer(out);
    EXPECT_TRUE(writer.addFile(u"data.bin"_s, source, QDateTime::currentDateTime()));
    EXPECT_TRUE(writer.finish());
    // Flushes what QFile still buffers, so that the second QFile on the same path sees the whole
    // archive.
    out.close();

    QFile in(archivePath);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    LzhReader reader(in);
    LzhEntry entry;
    Packed packed;
    if (!reader.next(&entry))
        return {};
    EXPECT_TRUE(reader.extractTo([&](QByteArrayView bytes) {
        packed.decoded += bytes;
        return true;
    })) << reader.errorString().toStdString();
    packed.method = entry.method;
    packed.packedSize = entry.packedSize;
    // Only one entry was written: a second call must find none, and the empty error string tells
    // the archive's end from a failed read.
    EXPECT_FALSE(reader.next(&entry));
    EXPECT_TRUE(reader.errorString().isEmpty());
    return packed;
}

} // namespace

TEST(LzhHuffman, LengthsStayWithinSixteenBitsAndFormACompleteCode)
{
    // Fibonacci frequencies give the deepest Huffman tree: 40 symbols would need codes of up to 39
    // bits without a limit.
    std::vector<quint32> fibonacci(40, 0);
    fibonacci[0] = fibonacci[1] = 1;
    for (size_t i = 2; i < fibonacci.size(); ++i)
        fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    std::vector<quint32> sparse(510, 0);
    sparse[3] = 1;
    sparse[509] = 1000000;
    sparse[256] = 7;

    for (const auto& freq : {fibonacci, sparse, std::vector<quint32>{5, 0, 9}}) {
        const std::vector<quint8> len = LzhHuffman::lengths(freq);
        EXPECT_EQ(kraftSum(len), quint64(1) << LzhHuffman::kMaxBits);
        for (size_t a = 0; a < freq.size(); ++a) {
            EXPECT_EQ(len[a] == 0, freq[a] == 0);
            EXPECT_LE(len[a], LzhHuffman::kMaxBits);
            for (size_t b = 0; b < freq.size(); ++b) {
                // A more frequent symbol may not get a longer code. Unused ones are left out, as
                // their length 0 would break the comparison.
                if (freq[a] > freq[b] && freq[b] > 0) {
                    EXPECT_LE(len[a], len[b]);
                }
            }
        }
    }
}

TEST(LzhHuffman, CodesAreCanonicalShortestFirst)
{
    // The one-bit symbol 1 takes 0; the next length starts at (0 + 1) << 1 = 10, the one after at
    // (10 + 1) << 1 = 110, then 111. The unused symbol 3 keeps 0.
    const std::vector<quint16> codes = LzhHuffman::codes({2, 1, 3, 0, 3});
    EXPECT_EQ(codes, (std::vector<quint16>{0b10, 0b0, 0b110, 0, 0b111}));
}

TEST(LzhEncoder, DataOfEveryShapeDecodesToItself)
{
    QRandomGenerator random(11);
    auto bytes = [&](qsizetype size, auto next) {
        QByteArray b(size, Qt::Uninitialized);
        for (char& c : b)
            c = char(next());
        return b;
    };
    // Symbols of widely different frequencies: codes longer than 16 bits before limiting.
    const QByteArray skewed = bytes(400000, [&] { return std::countr_zero(random.generate() | 0x80000000u); });
    // Starting at 0, left makes the first call draw a value. A drawn left of 2 gives three equal
    // bytes, so runs are 1 to 1000 long.
    const QByteArray runs = bytes(200000, [&, c = 0, left = 0]() mutable {
        if (left-- == 0) {
            c = int(random.bounded(256));
            left = int(random.bounded(1000));
        }
        return c;
    });
    const QByteArray noise = bytes(8191, [&] { return random.generate(); });
    // The first 8191 bytes hardly shrink, which leaves about as much again for the other 19 copies
    // under the limit of 10% of 163820.
    const QByteArray farPeriod = noise.repeated(20); // matches at the farthest distance

    struct Case { const char* what; QByteArray data; const char* method; double maxRatio; };
    const Case cases[] = {
        {"empty", QByteArray(), "-lh0-", 1.0},
        {"one byte", "z", "-lh0-", 1.0},
        {"three equal bytes", "aaa", "-lh0-", 1.0},
        {"random", bytes(70000, [&] { return random.generate(); }), "-lh0-", 1.0},
        {"skewed symbols", skewed, "-lh5-", 0.33},
        {"long runs", runs, "-lh5-", 0.05},
        {"period at the window's edge", farPeriod, "-lh5-", 0.10},
        // The second block holds nothing but full matches: one-symbol tables.
        {"one value, several blocks", QByteArray(1 + 256 * 40000, '\x5c'), "-lh5-", 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Packed packed = roundTrip(c.data);
        EXPECT_EQ(packed.method, c.method);
        // Compared inside EXPECT_TRUE, so a mismatch does not print millions of bytes.
        EXPECT_TRUE(packed.decoded == c.data);
        EXPECT_LE(packed.packedSize, qint64(c.data.size() * c.maxRatio));
    }
}
