/*
 * Folds data into a running checksum bytewise through a table built at compile time, so pieces fed
 * in order give the same value as one call.
 */
#include "platform/lzh/LzhCrc16.h"

#include <array>

namespace {
constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        // Index 1 becomes 0xA001 after one step and 0xC0C1 after all eight.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = quint16(crc);
    }
    return table;
}
constexpr std::array<quint16, 256> kTable = makeTable();
} // namespace

void LzhCrc16::update(const char* data, qsizetype size)
{
    // With size 0 the sum stays unchanged.
    quint16 crc = m_crc;
    for (qsizetype i = 0; i < size; ++i)
        crc = quint16((crc >> 8) ^ kTable[(crc ^ quint8(data[i])) & 0xFF]);
    m_crc = crc;
}

quint16 LzhCrc16::of(const QByteArray& bytes)
{
    LzhCrc16 crc;
    crc.update(bytes);
    return crc.value();
}
