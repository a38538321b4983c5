#pragma once
// The lines of a text file, read a chunk at a time: a line ends at CR or CR LF (a lone LF
// stays inside the line), the last line may have no end. Lines come as bytes, undecoded.
// A line longer than kMaxLineBytes ends the reading with an error that names it.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

class TextLineReader {
public:
    // The longest line the text readers take: far above any record, far below the memory.
    static constexpr qsizetype kMaxLineBytes = 1 << 20;
    // The error of a line past kMaxLineBytes, by its number from 1.
    static QString lineTooLongMessage(qint64 line);

    explicit TextLineReader(qsizetype chunkBytes = 1 << 20) : m_chunk(chunkBytes) {}

    // False when the file cannot be opened; a file being read then stays open.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // True when no line is left (or no file is open, or a line was too long).
    bool atEnd() const;
    // The next line without its end, valid until the next call; false when no line is left or
    // the next line is too long.
    bool next(QByteArrayView& line);
    // The lines the whole file holds, judged from the bytes the lines given so far took; 0
    // before the first line.
    qint64 lineCountEstimate() const;
    // The bytes of the lines given so far, and of the whole file.
    qint64 bytesTaken() const;
    qint64 size() const { return m_file ? m_file->size() : 0; }
    // Why reading stopped early; empty when it did not.
    QString error() const { return m_error; }

private:
    bool fill();

    qsizetype m_chunk;
    std::unique_ptr<QFile> m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0; // start of the unread bytes in m_buffer
    qint64 m_lines = 0;  // lines given
    QString m_error;
};
