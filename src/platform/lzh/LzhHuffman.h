#pragma once
// Huffman codes of the LZH block format: lengths limited to 16 bits, codes assigned canonically
// (shorter codes first, equal lengths in symbol order), as the decoders rebuild them.
#include <QtGlobal>
#include <vector>

namespace LzhHuffman {

constexpr int kMaxBits = 16;

// Code lengths for the symbol frequencies: 0 for unused symbols, a complete prefix code of at
// most kMaxBits over the used ones. Needs at least two used symbols.
std::vector<quint8> lengths(const std::vector<quint32>& freq);

// The code of each symbol for the given lengths.
std::vector<quint16> codes(const std::vector<quint8>& lengths);

} // namespace LzhHuffman
