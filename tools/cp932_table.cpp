// Writes the CP932 tables, as iconv converts each byte sequence and each UTF-16 unit, into the
// file the program embeds.
//   cp932_table OUTPUT
#include "platform/Cp932Tables.h"

#include <QChar>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

using namespace Cp932;

namespace {

// The byte order is named explicitly so that iconv neither writes nor expects a byte order mark,
// and so that two output bytes can be copied straight into a native char16_t.
constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor does not
        // run, so iconv_close never gets the bad descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(m_cd); }
    // The object owns its descriptor; a copy would close it a second time.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input; the output bytes, or nothing with errno set.
    std::optional<std::string> operator()(const void* data, size_t size)
    {
        // Returns the descriptor to its initial shift state, so a sequence that failed before
        // cannot affect this one. It comes before errno is cleared because buildTables reads errno
        // afterwards.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        errno = 0;
        char out[8];
        char* in = static_cast<char*>(const_cast<void*>(data));
        char* dst = out;
        size_t outLeft = sizeof out;
        if (iconv(m_cd, &in, &size, &dst, &outLeft) == size_t(-1) || size != 0)
            return std::nullopt;
        return std::string(out, size_t(dst - out));
    }

private:
    iconv_t m_cd;
};

// The one UTF-16 unit that iconv makes of a byte sequence, kNoChar when it makes none.
char16_t decoded(Iconv& decoder, const unsigned char* bytes, size_t size)
{
    const auto out = decoder(bytes, size);
    if (!out || out->size() != 2)
        return kNoChar;
    char16_t c;
    std::memcpy(&c, out->data(), 2);
    return c;
}

std::unique_ptr<Tables> buildTables()
{
    auto t = std::make_unique<Tables>();
    Iconv decoder(kUtf16, "CP932");
    for (int lead = 0; lead < 256; ++lead) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(lead), 0};
        t->single[lead] = decoded(decoder, bytes, 1);
        // EINVAL means the input ended inside a character, so this byte opens a pair; an invalid
        // byte gives EILSEQ and its row stays kNoChar.
        const bool incomplete = t->single[lead] == kNoChar && errno == EINVAL;
        for (int trail = 0; trail < 256; ++trail) {
            const unsigned char pair[2] = {bytes[0], static_cast<unsigned char>(trail)};
            t->pair[lead][trail] = incomplete ? decoded(decoder, pair, 2) : kNoChar;
        }
    }
    Iconv encoder("CP932", kUtf16);
    // The counter is wider than 16 bits because a char16_t would wrap to 0 after 0xFFFF and the
    // loop would not end.
    for (char32_t u = 0; u < 0x10000; ++u) {
        const char16_t c = char16_t(u);
        const auto out = QChar::isSurrogate(c) ? std::nullopt : encoder(&c, 2);
        const auto* b = out ? reinterpret_cast<const unsigned char*>(out->data()) : nullptr;
        t->code[u] = !out || out->empty() || out->size() > 2 ? kNoCode
                     : out->size() == 1                      ? b[0]
                                                             : std::uint16_t(b[0] << 8 | b[1]);
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp932_table OUTPUT\n");
        return 2;
    }
    // Built before the output is opened, so a missing converter throws without truncating an
    // existing file.
    const std::unique_ptr<Tables> tables = buildTables();
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(tables.get(), sizeof(Tables), 1, out) == 1;
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "cp932_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
