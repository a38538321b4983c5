#pragma once
// The lines of a text file, read a chunk at a time: a line ends at CR or CR LF (a lone LF
// stays inside the line), the last line may have no end. Lines come as bytes, undecoded.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

class TextLineReader {
public:
    explicit TextLineReader(qsizetype chunkBytes = 1 << 20) : m_chunk(chunkBytes) {}

    // False when the file cannot be opened; a file being read then stays open.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // True when no line is left (or no file is open).
    bool atEnd() const;
    // The next line without its end, valid until the next call; false when no line is left.
    bool next(QByteArrayView& line);

private:
    bool fill();

    qsizetype m_chunk;
    std::unique_ptr<QFile> m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0; // start of the unread bytes in m_buffer
};
