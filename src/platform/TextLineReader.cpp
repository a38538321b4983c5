#include "platform/TextLineReader.h"

#include "platform/CardFile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool TextLineReader::open(const QString& path)
{
    // A file the user names is opened as a card's are: no link followed, no wait on a FIFO.
    const int fd = CardFile::open(path, O_RDONLY);
    auto file = std::make_unique<QFile>(path);
    if (fd < 0 || !file->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    close();
    m_file = std::move(file);
    return true;
}

QString TextLineReader::lineTooLongMessage(qint64 line)
{
    return QStringLiteral("%1 行目が長すぎます（%2 バイトを超えています）。このファイルは読み込めません。").arg(line).arg(kMaxLineBytes);
}

void TextLineReader::close()
{
    m_file.reset();
    m_buffer.clear();
    m_pos = 0;
    m_lines = 0;
    m_error.clear();
}

bool TextLineReader::atEnd() const
{
    return !m_error.isEmpty() || (m_pos >= m_buffer.size() && (!m_file || m_file->atEnd()));
}

qint64 TextLineReader::lineCountEstimate() const
{
    if (!m_file || m_lines == 0)
        return 0;
    const qint64 taken = bytesTaken();
    return taken > 0 ? qint64(double(m_lines) * double(m_file->size()) / double(taken)) : m_lines;
}

qint64 TextLineReader::bytesTaken() const
{
    return m_file ? m_file->pos() - (m_buffer.size() - m_pos) : 0;
}

// Moves the unread bytes to the front and appends the next chunk; false when nothing was added.
bool TextLineReader::fill()
{
    if (!m_file)
        return false;
    const qsizetype kept = m_buffer.size() - m_pos;
    std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(kept));
    m_pos = 0;
    m_buffer.resize(kept + m_chunk);
    const qint64 read = m_file->read(m_buffer.data() + kept, m_chunk);
    m_buffer.resize(kept + std::max<qint64>(read, 0));
    return read > 0;
}

bool TextLineReader::next(QByteArrayView& line)
{
    // A line is taken when its CR is followed by another byte, which tells whether an LF
    // belongs to the line end, or when the file holds no more.
    if (!m_error.isEmpty())
        return false;
    qsizetype from = m_pos;
    qsizetype end = -1;
    for (;;) {
        end = m_buffer.indexOf('\r', from);
        if (end >= 0 && end + 1 < m_buffer.size())
            break;
        const qsizetype searched = (end >= 0 ? end : m_buffer.size()) - m_pos;
        if (searched > kMaxLineBytes) {
            m_error = lineTooLongMessage(m_lines + 1);
            return false;
        }
        const bool more = fill();
        if (!more) {
            end = end >= 0 ? searched : m_buffer.size();
            break;
        }
        from = searched;
    }
    if (m_pos >= m_buffer.size())
        return false;
    if (end - m_pos > kMaxLineBytes) {
        m_error = lineTooLongMessage(m_lines + 1);
        return false;
    }
    ++m_lines;
    line = QByteArrayView(m_buffer).sliced(m_pos, end - m_pos);
    m_pos = std::min(end + 1, m_buffer.size());
    if (m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
        ++m_pos;
    return true;
}
