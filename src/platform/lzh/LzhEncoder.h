#pragma once
// Compressor of the -lh5- method: LZSS over an 8 KB window (matches found through hash
// chains, decided one position late so a longer match at the next byte wins) coded in static
// Huffman blocks. Data goes in by pieces; the code stream goes to the device block by block.
#include "platform/lzh/LzhBlock.h"

#include <QIODevice>
#include <vector>

class LzhEncoder {
public:
    explicit LzhEncoder(QIODevice& out);

    // False when the device refuses a write.
    bool write(const char* data, qint64 size);
    // Codes what is left and ends the stream.
    bool finish();

    qint64 packedSize() const { return m_packed; }

private:
    void code(bool toEnd);
    int insert(int pos);
    int longestMatch(int pos, int candidate, int limit, int* distance) const;
    void slide();
    bool sendBlock(bool last);

    QIODevice& m_out;
    std::vector<quint8> m_buf;
    std::vector<int> m_head; // latest position of each hash, -1 for none
    std::vector<int> m_prev; // previous position of the same hash, by position modulo the window
    int m_end = 0;           // bytes held in m_buf
    int m_pos = 0;           // next position to code
    int m_pendingLength = 0; // match found at m_pos - 1, not yet coded
    int m_pendingDistance = 0;
    bool m_pending = false;  // the byte at m_pos - 1 is not yet coded
    LzhBlock m_block;
    QByteArray m_bytes;
    LzhBitWriter m_bits{m_bytes};
    qint64 m_packed = 0;
    bool m_ok = true;
};
