// INI files: any file reads; writing a key keeps every other line byte for byte, adds no section
// beyond its own, and the key then reads back its value.
#include "FuzzSupport.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

// The lines of the bytes, each without its line break.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

qsizetype headerCount(const QList<QByteArray>& lines)
{
    qsizetype n = 0;
    for (const QByteArray& line : lines)
        n += Cp932::decode(line).trimmed().startsWith(u'[');
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static const QString sections[] = {QStringLiteral("s"), QStringLiteral("Sect"), QStringLiteral("資格")};
    static const QString keys[] = {QStringLiteral("k"), QStringLiteral("Key"), QStringLiteral("名前")};
    const QString section = sections[data[0] % 3];
    const QString key = keys[data[0] / 3 % 3];
    // The value: up to 16 signs from a set that holds line breaks and the INI marks.
    static const char16_t signs[] = u"ab[]=\r\n \tあ";
    const size_t valueLength = std::min<size_t>(data[1] % 17, size - 2);
    QString value;
    for (size_t i = 0; i < valueLength; ++i)
        value += QChar(signs[data[2 + i] % (std::size(signs) - 1)]);
    const QString path = FuzzSupport::writeFile(QStringLiteral("fuzz.ini"), data + 2 + valueLength,
                                                size - 2 - valueLength);
    const QByteArray before = FuzzSupport::readFile(path);

    IniFile::readString(path, section, key);
    IniFile::readSection(path, section);
    if (!IniFile::writeString(path, section, key, value))
        abort();

    QString expect = value;
    expect.remove(u'\r').remove(u'\n');
    while (!expect.isEmpty() && (expect.front() == u' ' || expect.front() == u'\t'))
        expect.remove(0, 1);
    while (!expect.isEmpty() && (expect.back() == u' ' || expect.back() == u'\t'))
        expect.chop(1);
    if (IniFile::readString(path, section, key, QString(), 1000) != expect)
        abort();

    // One line changed, or one key line (and its section header) added; every other line stays.
    const QList<QByteArray> old = linesOf(before), now = linesOf(FuzzSupport::readFile(path));
    const qsizetype added = now.size() - old.size();
    if (added < 0 || added > 2 || headerCount(now) - headerCount(old) != (added == 2 ? 1 : 0))
        abort();
    qsizetype i = 0, j = 0, changed = 0;
    while (i < old.size() && j < now.size()) {
        if (old[i] == now[j]) {
            ++i, ++j;
        } else if (added > 0 && j - i < added) {
            ++j; // an added line
        } else {
            ++i, ++j, ++changed;
        }
    }
    if (changed + (now.size() - j) + (old.size() - i) > (added > 0 ? added : 1))
        abort();
    return 0;
}
