#include "platform/LzhReader.h"

#include "platform/Cp932.h"
#include "platform/LzhCrc16.h"

#include <lhasa.h>

namespace {
// A level-2 header holds the CRC of its own bytes, taken with that field as 0, in the
// extended header of type 0. The library does not check it.
bool headerCrcHolds(const LHAFileHeader& header)
{
    if (header.header_level != 2 || !LHA_FILE_HAVE_EXTRA(&header, LHA_FILE_COMMON_CRC))
        return true;
    QByteArray raw(reinterpret_cast<const char*>(header.raw_data), qsizetype(header.raw_data_len));
    constexpr qsizetype kFirstExtended = 24;
    for (qsizetype pos = kFirstExtended; pos + 5 <= raw.size();) {
        const int size = quint8(raw[pos]) | quint8(raw[pos + 1]) << 8;
        if (size < 3)
            break;
        if (raw[pos + 2] == '\0') {
            raw[pos + 3] = raw[pos + 4] = '\0';
            return LzhCrc16::of(raw) == header.common_crc;
        }
        pos += size;
    }
    return false;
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
                || (m_archive.seek(m_nextHeader) && m_archive.getChar(&mark) && mark == 0);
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
    const QByteArray raw = QByteArray(m_header->path) + QByteArray(m_header->filename);
    m_path = Cp932::decode(raw);
    while (m_path.endsWith(u'/'))
        m_path.chop(1);
    *entry = LzhEntry();
    entry->path = m_path;
    entry->method = QByteArray(m_header->compress_method);
    entry->isFolder = entry->method == LHA_COMPRESS_TYPE_DIR;
    entry->size = qint64(m_header->length);
    entry->packedSize = qint64(m_header->compressed_length);
    entry->modified = QDateTime::fromSecsSinceEpoch(m_header->timestamp);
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

bool LzhReader::extractTo(QIODevice& out)
{
    Q_ASSERT(m_header);
    LzhCrc16 crc;
    qint64 total = 0;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    while (const size_t n = lha_reader_read(m_reader, chunk.data(), size_t(chunk.size()))) {
        crc.update(chunk.constData(), qsizetype(n));
        total += qint64(n);
        if (out.write(chunk.constData(), qint64(n)) != qint64(n)) {
            m_error = out.errorString();
            return false;
        }
    }
    if (total != qint64(m_header->length) || crc.value() != m_header->crc) {
        m_error = QStringLiteral("The data of %1 is damaged (%2).").arg(m_path, QString::fromLatin1(m_header->compress_method));
        return false;
    }
    return true;
}
