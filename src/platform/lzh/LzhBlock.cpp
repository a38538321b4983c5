#include "platform/lzh/LzhBlock.h"

#include "platform/lzh/LzhHuffman.h"

#include <bit>

namespace {
constexpr int kCodeSymbols = 256 + LzhBlock::kMaxMatch - LzhBlock::kMinMatch + 1; // 510
constexpr int kPositionSymbols = 14;  // bit lengths 0..13 of a position
constexpr int kLengthSymbols = 19;    // the code-length table: 3 run kinds + lengths 1..16
constexpr int kCodeCountBits = 9;
constexpr int kPositionCountBits = 4;
constexpr int kLengthCountBits = 5;

// The position symbol is the bit length of the position; the bits below its top bit follow.
int positionSymbol(int position) { return position == 0 ? 0 : std::bit_width(unsigned(position)); }

// Writes a table of lengths of the length and position tables: 3 bits each, lengths from 7 on
// as 7 followed by one bit 1 per step above 7 and a 0. With `zeroRunAfterThird`, 2 bits after
// the third length tell how many of the next three lengths are 0.
void writeSmallTable(LzhBitWriter& bits, const std::vector<quint8>& len, int countBits, bool zeroRunAfterThird)
{
    int n = int(len.size());
    while (n > 0 && len[n - 1] == 0)
        --n;
    bits.put(countBits, quint32(n));
    int i = 0;
    while (i < n) {
        const int k = len[i++];
        if (k <= 6)
            bits.put(3, quint32(k));
        else
            bits.put(k - 3, (1u << (k - 3)) - 2);
        if (zeroRunAfterThird && i == 3) {
            int zeros = 0;
            while (zeros < 3 && i < n && len[i] == 0) {
                ++i;
                ++zeros;
            }
            bits.put(2, quint32(zeros));
        }
    }
}

// Walks the literal and length table as the code-length symbols that carry it: a length k
// as symbol k + 2; runs of zeros as symbol 0 (one zero), symbol 1 with 4 bits (3..18 zeros)
// or symbol 2 with 9 bits (20 zeros and more). `token`(symbol, extra bit count, extra bits).
template <typename Token>
void walkCodeLengths(const std::vector<quint8>& len, Token token)
{
    int n = int(len.size());
    while (n > 0 && len[n - 1] == 0)
        --n;
    int i = 0;
    while (i < n) {
        if (len[i] != 0) {
            token(len[i++] + 2, 0, 0);
            continue;
        }
        int run = 0;
        while (i < n && len[i] == 0) {
            ++i;
            ++run;
        }
        if (run <= 2) {
            for (int k = 0; k < run; ++k)
                token(0, 0, 0);
        } else if (run <= 18) {
            token(1, 4, run - 3);
        } else if (run == 19) {
            token(0, 0, 0);
            token(1, 4, 15);
        } else {
            token(2, kCodeCountBits, run - 20);
        }
    }
}

int usedSymbol(const std::vector<quint32>& freq, int* used)
{
    int last = 0;
    *used = 0;
    for (int s = 0; s < int(freq.size()); ++s)
        if (freq[s] > 0) {
            ++*used;
            last = s;
        }
    return last;
}

// A Huffman table ready to write codes with.
struct Table {
    std::vector<quint8> len;
    std::vector<quint16> code;
    void put(LzhBitWriter& bits, int symbol) const { bits.put(len[symbol], code[symbol]); }
};

// A table of one used symbol (or none) is sent as its symbol alone: its code is 0 bits long.
Table makeTable(const std::vector<quint32>& freq, int* single)
{
    int used = 0;
    const int last = usedSymbol(freq, &used);
    Table table;
    if (used < 2) {
        *single = last;
        table.len.assign(freq.size(), 0);
        table.code.assign(freq.size(), 0);
    } else {
        *single = -1;
        table.len = LzhHuffman::lengths(freq);
        table.code = LzhHuffman::codes(table.len);
    }
    return table;
}
} // namespace

LzhBlock::LzhBlock() : m_codeFreq(kCodeSymbols, 0), m_positionFreq(kPositionSymbols, 0) {}

void LzhBlock::addLiteral(quint8 byte)
{
    m_codes.push_back(byte);
    ++m_codeFreq[byte];
}

void LzhBlock::addMatch(int length, int distance)
{
    const int code = 256 + length - kMinMatch;
    m_codes.push_back(quint16(code));
    ++m_codeFreq[code];
    m_positions.push_back(quint16(distance - 1));
    ++m_positionFreq[positionSymbol(distance - 1)];
}

void LzhBlock::write(LzhBitWriter& bits)
{
    bits.put(16, quint32(m_codes.size()));

    int singleCode = 0;
    const Table codeTable = makeTable(m_codeFreq, &singleCode);
    if (singleCode >= 0) {
        bits.put(kLengthCountBits, 0);
        bits.put(kLengthCountBits, 0);
        bits.put(kCodeCountBits, 0);
        bits.put(kCodeCountBits, quint32(singleCode));
    } else {
        std::vector<quint32> lengthFreq(kLengthSymbols, 0);
        walkCodeLengths(codeTable.len, [&](int symbol, int, int) { ++lengthFreq[symbol]; });
        int singleLength = 0;
        const Table lengthTable = makeTable(lengthFreq, &singleLength);
        if (singleLength >= 0) {
            bits.put(kLengthCountBits, 0);
            bits.put(kLengthCountBits, quint32(singleLength));
        } else {
            writeSmallTable(bits, lengthTable.len, kLengthCountBits, true);
        }
        int n = kCodeSymbols;
        while (codeTable.len[n - 1] == 0)
            --n;
        bits.put(kCodeCountBits, quint32(n));
        walkCodeLengths(codeTable.len, [&](int symbol, int extraBits, int extra) {
            lengthTable.put(bits, symbol);
            if (extraBits > 0)
                bits.put(extraBits, quint32(extra));
        });
    }

    int singlePosition = 0;
    const Table positionTable = makeTable(m_positionFreq, &singlePosition);
    if (singlePosition >= 0) {
        bits.put(kPositionCountBits, 0);
        bits.put(kPositionCountBits, quint32(singlePosition));
    } else {
        writeSmallTable(bits, positionTable.len, kPositionCountBits, false);
    }

    auto position = m_positions.cbegin();
    for (quint16 code : m_codes) {
        codeTable.put(bits, code);
        if (code < 256)
            continue;
        const int p = *position++;
        const int symbol = positionSymbol(p);
        positionTable.put(bits, symbol);
        if (symbol > 1)
            bits.put(symbol - 1, quint32(p));
    }

    m_codes.clear();
    m_positions.clear();
    std::fill(m_codeFreq.begin(), m_codeFreq.end(), 0);
    std::fill(m_positionFreq.begin(), m_positionFreq.end(), 0);
}
