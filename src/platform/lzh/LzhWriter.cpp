#include "platform/lzh/LzhWriter.h"

#include "platform/Cp932.h"
#include "platform/NativeName.h"
#include "platform/lzh/LzhCrc16.h"
#include "platform/lzh/LzhEncoder.h"

#include <QtEndian>
#include <algorithm>

namespace {
constexpr char kOsWindowsNt = 'W'; // readers take names of MS-DOS ('M') in capitals for lower case
constexpr quint16 kAttrArchive = 0x20;
constexpr quint16 kAttrFolder = 0x10;
constexpr qint64 kIoChunk = 1 << 16;
constexpr int kCrcOffset = 27; // data of the first extended header, the header's CRC

void appendLe16(QByteArray& bytes, quint16 value)
{
    const char le[2] = {char(value), char(value >> 8)};
    bytes.append(le, 2);
}

void appendLe32(QByteArray& bytes, quint32 value)
{
    appendLe16(bytes, quint16(value));
    appendLe16(bytes, quint16(value >> 16));
}

// An extended header: its size (including the size field and the type), type and data.
void appendExtended(QByteArray& header, char type, const QByteArray& data)
{
    appendLe16(header, quint16(data.size() + 3));
    header.append(type);
    header.append(data);
}

quint32 unixTime(const QDateTime& time)
{
    return quint32(std::clamp<qint64>(time.toSecsSinceEpoch(), 0, 0xFFFFFFFF));
}

// The level-2 header: the fixed part, then the header CRC, file name, folder path and
// attribute as extended headers, closed by a zero size. A total size whose low byte is 0
// gets one byte of padding, so that no reader takes the header for the end of the archive.
QByteArray level2Header(const LzhEntry& entry, const QByteArray& name, const QByteArray& folders)
{
    QByteArray header;
    appendLe16(header, 0);
    header.append(entry.method);
    appendLe32(header, quint32(entry.packedSize));
    appendLe32(header, quint32(entry.size));
    appendLe32(header, unixTime(entry.modified));
    header.append(char(0x20));
    header.append(char(2));
    appendLe16(header, entry.crc);
    header.append(kOsWindowsNt);
    appendExtended(header, 0x00, QByteArray(2, '\0'));
    if (!name.isEmpty())
        appendExtended(header, 0x01, name);
    if (!folders.isEmpty())
        appendExtended(header, 0x02, folders);
    if (NativeName::shown(entry.path) != entry.path)
        appendExtended(header, kLzhNativePathHeader, NativeName::encode(entry.path));
    QByteArray attribute;
    appendLe16(attribute, entry.isFolder ? kAttrFolder : kAttrArchive);
    appendExtended(header, 0x40, attribute);
    appendLe16(header, 0);
    if ((header.size() & 0xFF) == 0)
        header.append('\0');
    qToLittleEndian(quint16(header.size()), header.data());
    qToLittleEndian(LzhCrc16::of(header), header.data() + kCrcOffset);
    return header;
}

// CP932 form of a name; a name that is not UTF-8 as the system held it (Shift_JIS, most likely).
// Empty when the name cannot be held.
QByteArray nameBytes(const QString& name)
{
    if (NativeName::shown(name) != name)
        return NativeName::encode(name);
    const QByteArray encoded = Cp932::encode(name);
    return Cp932::decode(encoded) == name ? encoded : QByteArray();
}

// The form of a path's folders: each followed by 0xFF. Empty when a name cannot be held.
QByteArray folderBytes(const QStringList& folders)
{
    QByteArray bytes;
    for (const QString& folder : folders) {
        const QByteArray encoded = nameBytes(folder);
        if (encoded.isEmpty())
            return {};
        bytes += encoded + char(0xFF);
    }
    return bytes;
}
} // namespace

bool LzhWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool LzhWriter::writeHeader(const LzhEntry& entry, const QByteArray& name, const QByteArray& folders)
{
    const QByteArray header = level2Header(entry, name, folders);
    if (header.size() > 0xFFFF)
        return fail(QStringLiteral("The path is too long for an LZH header: %1").arg(entry.path));
    if (m_out.write(header) != header.size())
        return fail(m_out.errorString());
    return true;
}

bool LzhWriter::addFile(const QString& path, QIODevice& source, const QDateTime& modified)
{
    QStringList folders = path.split(u'/');
    const QString fileName = folders.takeLast();
    const QByteArray name = nameBytes(fileName);
    const QByteArray folderPath = folderBytes(folders);
    if (name.isEmpty() || folderPath.isEmpty() != folders.isEmpty())
        return fail(QStringLiteral("The name cannot be written in CP932: %1").arg(path));
    if (source.size() > 0xFFFFFFFFLL)
        return fail(QStringLiteral("The file is too large for an LZH archive: %1").arg(path));

    LzhEntry entry;
    entry.path = path;
    entry.method = "-lh5-";
    entry.modified = modified;
    const qint64 headerPos = m_out.pos();
    if (!writeHeader(entry, name, folderPath))
        return false;
    const qint64 dataPos = m_out.pos();

    LzhEncoder encoder(m_out);
    LzhCrc16 crc;
    QByteArray chunk(kIoChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(chunk.data(), kIoChunk);
        if (n < 0)
            return fail(source.errorString());
        if (n == 0)
            break;
        crc.update(chunk.constData(), n);
        entry.size += n;
        if (!encoder.write(chunk.constData(), n))
            return fail(m_out.errorString());
    }
    if (!encoder.finish())
        return fail(m_out.errorString());
    if (entry.size > 0xFFFFFFFFLL)
        return fail(QStringLiteral("The file is too large for an LZH archive: %1").arg(path));
    entry.crc = crc.value();
    entry.packedSize = encoder.packedSize();
    if (entry.packedSize >= entry.size) {
        entry.method = "-lh0-";
        entry.packedSize = entry.size;
        if (!storeInstead(dataPos, source, entry.size))
            return false;
    }

    const qint64 endPos = m_out.pos();
    return m_out.seek(headerPos) && writeHeader(entry, name, folderPath) && m_out.seek(endPos);
}

// Replaces the coded data by the source's bytes as they are.
bool LzhWriter::storeInstead(qint64 dataPos, QIODevice& source, qint64 size)
{
    if (!source.seek(0) || !m_out.seek(dataPos))
        return fail(QStringLiteral("Cannot rewind to store the file as it is."));
    QByteArray chunk(kIoChunk, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const qint64 n = source.read(chunk.data(), std::min(left, kIoChunk));
        if (n <= 0)
            return fail(source.errorString());
        if (m_out.write(chunk.constData(), n) != n)
            return fail(m_out.errorString());
        left -= n;
    }
    if (!m_out.resize(dataPos + size))
        return fail(m_out.errorString());
    return m_out.seek(dataPos + size);
}

bool LzhWriter::addFolder(const QString& path, const QDateTime& modified)
{
    const QByteArray folders = folderBytes(path.split(u'/'));
    if (folders.isEmpty())
        return fail(QStringLiteral("The name cannot be written in CP932: %1").arg(path));
    LzhEntry entry;
    entry.path = path;
    entry.isFolder = true;
    entry.method = "-lhd-";
    entry.modified = modified;
    return writeHeader(entry, QByteArray(), folders);
}

bool LzhWriter::finish()
{
    if (m_out.write("\0", 1) != 1)
        return fail(m_out.errorString());
    return true;
}
