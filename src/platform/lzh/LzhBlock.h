#pragma once
// One block of an -lh5- code stream: a run of literals and matches, written as the block's
// code count, its three Huffman tables (the table coding the code lengths, the literal and
// length table, the position table) and the codes.
#include "platform/lzh/LzhBitWriter.h"

#include <vector>

class LzhBlock {
public:
    static constexpr int kMinMatch = 3;
    static constexpr int kMaxMatch = 256;
    static constexpr int kWindow = 8192; // farthest distance of a match

    LzhBlock();

    void addLiteral(quint8 byte);
    // length kMinMatch..kMaxMatch, distance 1..kWindow
    void addMatch(int length, int distance);

    int size() const { return int(m_codes.size()); }

    // Writes the block and empties it; a block holds at least one code.
    void write(LzhBitWriter& bits);

private:
    std::vector<quint16> m_codes;     // 0..255 literal, 256 + length - kMinMatch a match
    std::vector<quint16> m_positions; // distance - 1 of each match, in order
    std::vector<quint32> m_codeFreq;
    std::vector<quint32> m_positionFreq;
};
