#pragma once
// Bits packed most significant first into a byte buffer, as the LZH code streams store them.
#include <QByteArray>
#include <cstdint>

class LzhBitWriter {
public:
    explicit LzhBitWriter(QByteArray& out) : m_out(out) {}

    // Appends the low `count` bits of `bits` (count at most 32).
    void put(int count, quint32 bits)
    {
        m_acc = (m_acc << count) | (bits & ((quint64(1) << count) - 1));
        m_count += count;
        if (m_count >= 32) {
            m_count -= 32;
            const quint32 word = quint32(m_acc >> m_count);
            const char bytes[4] = {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
            m_out.append(bytes, 4);
        }
    }

    // Writes out the whole bytes held back; a partial last byte stays unless `padLastByte`
    // fills it with zero bits.
    void flush(bool padLastByte)
    {
        while (m_count >= 8) {
            m_count -= 8;
            m_out.append(char(m_acc >> m_count));
        }
        if (padLastByte && m_count > 0) {
            m_out.append(char(m_acc << (8 - m_count)));
            m_count = 0;
        }
    }

private:
    QByteArray& m_out;
    quint64 m_acc = 0;
    int m_count = 0; // bits of m_acc not yet written (below 32 between calls)
};
