#include "platform/lzh/LzhReader.h"

#include "platform/Cp932.h"
#include "platform/NativeName.h"
#include "platform/lzh/LzhCrc16.h"

#include <QtEndian>

#include <memory>
#include <optional>

#include <lhasa.h>

namespace {
constexpr qsizetype kNameLength = 21; // levels 0 and 1: the name's length, then the name
constexpr char kCrcHeader = 0x00;
constexpr char kNameHeader = 0x01;
constexpr char kFolderHeader = 0x02;

struct Extended {
    char type;
    qsizetype data; // where its data starts in the raw header
    qsizetype size; // bytes of data
};

// The extended headers of a level-1, -2 or -3 header in order. Each is announced by the size
// field before it (4 bytes wide at level 3, else 2); a size of 0 ends them.
QList<Extended> extendedHeaders(const QByteArray& raw, int level)
{
    QList<Extended> result;
    if (level < 1 || level > 3 || raw.size() <= kNameLength)
        return result;
    const int width = level == 3 ? 4 : 2;
    qsizetype pos = level == 1 ? kNameLength + 1 + quint8(raw[kNameLength]) + 3 : level == 2 ? 24 : 28;
    while (pos + width <= raw.size()) {
        const qint64 size = width == 4 ? qint64(qFromLittleEndian<quint32>(raw.constData() + pos))
                                       : qint64(qFromLittleEndian<quint16>(raw.constData() + pos));
        pos += width;
        if (size < 1 + width || pos + size > raw.size())
            break;
        result.append({raw[pos], pos + 1, qsizetype(size) - 1 - width});
        pos += size - width;
    }
    return result;
}

// The header's bytes as read, not copied: they live until the next header is read.
QByteArray rawHeader(const LHAFileHeader& header)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(header.raw_data), qsizetype(header.raw_data_len));
}

// A level-2 header holds the CRC of its own bytes, taken with that field as 0, in the
// extended header of type 0. The library does not check it.
bool headerCrcHolds(const LHAFileHeader& header)
{
    if (header.header_level != 2 || !LHA_FILE_HAVE_EXTRA(&header, LHA_FILE_COMMON_CRC))
        return true;
    QByteArray raw = rawHeader(header);   // copied where the CRC field is cleared
    for (const Extended& extended : extendedHeaders(raw, 2)) {
        if (extended.type == kCrcHeader && extended.size >= 2) {
            raw[extended.data] = raw[extended.data + 1] = '\0';
            return LzhCrc16::of(raw) == header.common_crc;
        }
    }
    return false;
}

// The entry's path as the system held it, when the header says so (nullopt otherwise).
std::optional<QByteArray> nativePath(const LHAFileHeader& header)
{
    const QByteArray raw = rawHeader(header);
    for (const Extended& extended : extendedHeaders(raw, header.header_level)) {
        if (extended.type == kLzhNativePathHeader)
            return raw.mid(extended.data, extended.size);
    }
    return std::nullopt;
}

// The entry's CP932 path with "/" between folders, read from the header's own bytes: the
// library splits level-0 and -1 names at every 0x5C, the second byte of 表, ソ or 能
// included, and drops ".." parts that the caller must see to refuse them. Folders are
// separated by 0xFF, or by "\" outside a double-byte character.
QByteArray headerPath(const LHAFileHeader& header)
{
    const QByteArray raw = rawHeader(header);
    QByteArray name;
    QByteArray path;
    if (header.header_level <= 1 && raw.size() > kNameLength)
        name = raw.mid(kNameLength + 1, quint8(raw[kNameLength]));
    for (const Extended& extended : extendedHeaders(raw, header.header_level)) {
        if (extended.type == kNameHeader)
            name = raw.mid(extended.data, extended.size);
        else if (extended.type == kFolderHeader)
            path = raw.mid(extended.data, extended.size);
    }
    if (!path.isEmpty() && !path.endsWith('\xFF'))
        path += '\xFF';
    path += name;
    path.replace('\xFF', '/');
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (Cp932::isLeadByte(path[i]))
            ++i;
        else if (path[i] == '\\')
            path[i] = '/';
    }
    return path;
}
} // namespace

int LzhReader::readStream(void* handle, void* buf, size_t size)
{
    return int(static_cast<LzhReader*>(handle)->m_archive.read(static_cast<char*>(buf), qint64(size)));
}

int LzhReader::skipStream(void* handle, size_t size)
{
    QIODevice& archive = static_cast<LzhReader*>(handle)->m_archive;
    const qint64 target = archive.pos() + qint64(size);
    return target <= archive.size() && archive.seek(target) ? 1 : 0;
}

LzhReader::LzhReader(QIODevice& archive) : m_archive(archive)
{
    static const LHAInputStreamType streamType = {&readStream, &skipStream, nullptr};
    m_stream = lha_input_stream_new(&streamType, this);
    if (m_stream) {
        m_reader = lha_reader_new(m_stream);
        if (m_reader)
            lha_reader_set_dir_policy(m_reader, LHA_READER_DIR_PLAIN);
    }
}

LzhReader::~LzhReader()
{
    if (m_reader)
        lha_reader_free(m_reader);
    if (m_stream)
        lha_input_stream_free(m_stream);
}

bool LzhReader::next(LzhEntry* entry)
{
    for (;;) {
        m_header = m_reader ? lha_reader_next_file(m_reader) : nullptr;
        if (!m_header) {
            // The library stops alike at the end mark and at a header it cannot read: the end
            // is sound when the end mark (or, after an entry, the end of the file) follows.
            char mark = 1;
            const bool atEnd = (m_nextHeader > 0 && m_nextHeader == m_archive.size())
                || (m_nextHeader < m_archive.size() && m_archive.seek(m_nextHeader) && m_archive.getChar(&mark) && mark == 0);
            if (!atEnd)
                m_error = QStringLiteral("The archive is damaged or is no LZH archive.");
            return false;
        }
        if (!followHeader() || !headerCrcHolds(*m_header)) {
            m_header = nullptr;
            m_error = QStringLiteral("The archive is damaged.");
            return false;
        }
        if (!m_header->symlink_target) // symbolic links of Unix archives are passed over
            break;
    }
    const auto native = nativePath(*m_header);
    m_path = native ? NativeName::decode(*native) : Cp932::decode(headerPath(*m_header));
    while (m_path.endsWith(u'/'))
        m_path.chop(1);
    *entry = LzhEntry();
    entry->path = m_path;
    entry->method = QByteArray(m_header->compress_method);
    entry->isFolder = entry->method == LHA_COMPRESS_TYPE_DIR;
    entry->size = qint64(m_header->length);
    entry->packedSize = qint64(m_header->compressed_length);
    entry->modified = QDateTime::fromSecsSinceEpoch(m_header->timestamp, Qt::UTC);   // no look at the local zone
    entry->crc = m_header->crc;
    return true;
}

// Whether the header just read starts where the previous entry ended (the library passes
// over unreadable bytes in silence); notes where the next one must start.
bool LzhReader::followHeader()
{
    const qint64 end = m_archive.pos();
    const bool follows = end - qint64(m_header->raw_data_len) == m_nextHeader;
    m_nextHeader = end + qint64(m_header->compressed_length);
    return follows;
}

bool LzhReader::extractTo(const std::function<bool(QByteArrayView)>& write)
{
    Q_ASSERT(m_header);
    // The library stops every entry at its declared length; stored data of another length
    // would be cut short or run into the next entry.
    const QByteArrayView method(m_header->compress_method);
    const bool stored = method == "-lh0-" || method == "-lz4-" || method == "-pm0-";
    if (stored && m_header->compressed_length != m_header->length) {
        m_error = QStringLiteral("The stored data of %1 is not as long as its header says.").arg(m_path);
        return false;
    }
    // Decoded here rather than through the reader, whose decoder is out of reach: the decoder
    // keeps the CRC of what it gives, so the bytes are summed once.
    const qint64 dataStart = m_archive.pos();
    m_packedLeft = m_nextHeader - dataStart;
    m_packed.resize(0);
    m_packedAt = 0;
    LHADecoderType* type = lha_decoder_for_name(m_header->compress_method);
    const std::unique_ptr<LHADecoder, void (*)(LHADecoder*)> decoder(
        type ? lha_decoder_new(type, &readPacked, this, m_header->length) : nullptr, &lha_decoder_free);
    qint64 total = 0;
    bool written = true;
    if (decoder) {
        m_decoded.resize(kDecodedChunk);
        while (written) {
            const size_t n = lha_decoder_read(decoder.get(), reinterpret_cast<uint8_t*>(m_decoded.data()), size_t(m_decoded.size()));
            if (n == 0)
                break;
            total += qint64(n);
            written = write(QByteArrayView(m_decoded.constData(), qsizetype(n)));
        }
    }
    // The library passes over the entry's data from where it starts.
    const bool rewound = m_archive.seek(dataStart);
    if (!written)
        return false;
    if (!rewound || !decoder || total != qint64(m_header->length) || lha_decoder_get_crc(decoder.get()) != m_header->crc) {
        m_error = QStringLiteral("The data of %1 is damaged (%2).").arg(m_path, QString::fromLatin1(m_header->compress_method));
        return false;
    }
    return true;
}

size_t LzhReader::readPacked(void* buf, size_t size, void* handle)
{
    auto* reader = static_cast<LzhReader*>(handle);
    char* to = static_cast<char*>(buf);
    size_t given = 0;
    while (given < size) {
        if (reader->m_packedAt == reader->m_packed.size()) {
            if (reader->m_packedLeft <= 0)
                break;
            reader->m_packed.resize(qsizetype(qMin(qint64(kPackedChunk), reader->m_packedLeft)));
            const qint64 n = reader->m_archive.read(reader->m_packed.data(), reader->m_packed.size());
            reader->m_packed.resize(qsizetype(qMax(n, qint64(0))));
            reader->m_packedAt = 0;
            if (n <= 0)
                break;
            reader->m_packedLeft -= n;
        }
        const size_t n = qMin(size - given, size_t(reader->m_packed.size() - reader->m_packedAt));
        memcpy(to + given, reader->m_packed.constData() + reader->m_packedAt, n);
        reader->m_packedAt += qsizetype(n);
        given += n;
    }
    return given;
}
