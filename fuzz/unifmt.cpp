// The unified-format reader: each line of any file splits into the items that setting,
// splitting and restoring the escape markers give, and the engines read any file to its end,
// handing out the values their fields then hold.
#include "FuzzSupport.h"
#include "foundation/EscapeMarkers.h"
#include "import/clsUniFmt.h"
#include "import/clsUniFmt2011.h"
#include "platform/Cp932.h"
#include "platform/TextLineReader.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void checkSplit(QByteArrayView line, QChar separator)
{
    QString buffer;
    QList<QStringView> views;
    EscapeMarkers::Split(line, separator, buffer, views);
    const QStringList expected = EscapeMarkers::SplitMarked(Cp932::decode(line), separator);
    if (views.size() != expected.size())
        abort();
    for (qsizetype i = 0; i < views.size(); ++i)
        if (views[i] != expected[i])
            abort();
    // Found undecoded, then decoded an item at a time, the items are the same.
    std::vector<qint32> starts;
    if (!EscapeMarkers::SplitUndecoded(line, char(separator.unicode()), starts))
        return;
    QString decoded(line.size() + 1, Qt::Uninitialized);
    std::vector<qint32> decodedStarts(starts.size());
    const qsizetype written = EscapeMarkers::DecodeItems(line, std::span<const qint32>(starts),
                                                         reinterpret_cast<char16_t*>(decoded.data()), decodedStarts.data());
    if (qsizetype(starts.size()) != expected.size() + (expected.isEmpty() ? 0 : 1) || written > line.size() + 1)
        abort();
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (QStringView(decoded).sliced(decodedStarts[size_t(i)], decodedStarts[size_t(i) + 1] - decodedStarts[size_t(i)] - 1) != expected[i])
            abort();
}

// Reads the file to its end, asking every other line for each field's value, which stays what
// the line gave (or an earlier one, when a line is short) however often it is asked for. Each
// read takes a line, so it ends within lines + 1 reads.
template <typename Read>
void readAll(UniFmtEngine& engine, const QString& path, size_t lines, Read read)
{
    if (engine.FileReadOpenText(path) != -1)
        abort();
    for (size_t reads = 0;; ++reads) {
        const std::int16_t result = read();
        if (result == -2)
            break;
        if (result == -1 || reads > lines)
            abort();
        if (reads % 2 == 0)
            for (std::int32_t i = 1; i <= engine.DataCnt(); ++i)
                if (!(engine.COLDATA(i) == engine.COLDATA(i)))
                    abort();
    }
    engine.FileCloseText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeFile(QStringLiteral("JIREI10.TXT"), data, size);
    TextLineReader reader;
    if (!reader.open(path))
        abort();
    size_t lines = 0;
    for (QByteArrayView line; reader.next(line); ++lines)
        for (const QChar separator : {QLatin1Char(','), QLatin1Char('|')})
            checkSplit(line, separator);

    clsUniFmt2011 form2011;
    if (form2011.InitClass(2, path) != -1)
        abort();
    readAll(form2011, path, lines, [&] { return form2011.FileReadExJIREI(); });
    readAll(form2011, path, lines, [&] { return form2011.FileReadEx(); });
    // The values handed out while a line is read are the values its fields then give.
    QList<Variant> handed;
    readAll(form2011, path, lines, [&] {
        handed.clear();
        const std::int16_t result =
            form2011.ReadValues(QLatin1Char(','), [&](qsizetype, const UniFmtEngine::Value& v) { handed << v.variant(); });
        for (qsizetype i = 0; i < handed.size(); ++i)
            if (!(handed[i] == form2011.COLDATA(std::int32_t(i + 1))))
                abort();
        return result;
    });
    clsUniFmt form2006;
    if (form2006.InitClass(2, path) != -1)
        abort();
    readAll(form2006, path, lines, [&] { return form2006.FileReadEx(); });
    return 0;
}
