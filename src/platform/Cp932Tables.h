#pragma once
// The CP932 code page as lookup tables, taken from iconv so that both directions give exactly
// what iconv gives. The build writes them into the program (tools/cp932_table); Cp932 reads them.
#include <cstdint>

namespace Cp932 {

constexpr char16_t kNoChar = 0xFFFF;      // a byte sequence that is no character
constexpr std::uint16_t kNoCode = 0xFFFF; // a character CP932 cannot hold

struct Tables {
    char16_t single[256];
    char16_t pair[256][256];     // by lead and trail byte
    std::uint16_t code[0x10000]; // by UTF-16 unit: one byte below 0x100, else lead and trail
};

} // namespace Cp932
