#pragma once
// Reads LZH archives of every header level and method through liblhasa: the entries one by
// one, names decoded from CP932, and each file's bytes checked against its length and CRC.
#include "platform/lzh/LzhEntry.h"

#include <QByteArrayView>
#include <QIODevice>

#include <functional>

struct _LHAInputStream;
struct _LHAReader;
struct _LHAFileHeader;

class LzhReader {
public:
    // archive is open for reading at the archive's first byte.
    explicit LzhReader(QIODevice& archive);
    ~LzhReader();
    LzhReader(const LzhReader&) = delete;
    LzhReader& operator=(const LzhReader&) = delete;

    // Moves to the next entry: false at the end of the archive, and when the archive is
    // damaged (then errorString() tells so; it stays empty at a sound end).
    bool next(LzhEntry* entry);
    // Hands the original bytes of the current file entry to `write`, block by block; false when
    // they do not decode to the entry's length and CRC (errorString() says so), or when `write`
    // refuses a block (which says why itself).
    bool extractTo(const std::function<bool(QByteArrayView)>& write);

    QString errorString() const { return m_error; }

private:
    static int readStream(void* handle, void* buf, size_t size);
    static int skipStream(void* handle, size_t size);
    // Gives the decoder the current entry's packed bytes, read from the archive in chunks.
    static size_t readPacked(void* buf, size_t size, void* handle);
    static constexpr qsizetype kPackedChunk = 1 << 16;
    static constexpr qsizetype kDecodedChunk = 1 << 16;
    bool followHeader();

    QIODevice& m_archive;
    _LHAInputStream* m_stream = nullptr;
    _LHAReader* m_reader = nullptr;
    _LHAFileHeader* m_header = nullptr;
    QString m_path;
    QString m_error;
    qint64 m_nextHeader = 0; // where the header after the current entry starts
    QByteArray m_packed;     // packed bytes read for the decoder, from m_packedAt on not yet given
    qsizetype m_packedAt = 0;
    qint64 m_packedLeft = 0; // of the current entry, not yet read
    QByteArray m_decoded;    // the block being handed on, kept for the next entry
};
