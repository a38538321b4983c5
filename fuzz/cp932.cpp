// The CP932 codec: decoding any bytes and encoding any text end, and what they give is stable.
#include "platform/Cp932.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Cp932::decode(bytes);
    // Decoding what encoding gave back changes nothing more.
    const QByteArray encoded = Cp932::encode(text);
    if (Cp932::decode(Cp932::encode(Cp932::decode(encoded))) != Cp932::decode(encoded))
        abort();

    // Any UTF-16 text, unpaired surrogates included, encodes to bytes that decode cleanly.
    const QString any(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QByteArray anyBytes = Cp932::encode(any);
    if (Cp932::decode(anyBytes).contains(QChar(0xFFFD)))
        abort();

    // Cuts stay within the limit, on a character boundary, as a start of the whole.
    const int limit = size > 0 ? data[0] : 0;
    const QByteArray left = Cp932::leftBytes(encoded, limit);
    if (left.size() > limit || !encoded.startsWith(left) || (left.size() < encoded.size() && left.size() + 2 <= limit))
        abort();
    // The cut of a text is the cut of its bytes.
    const QString leftText = Cp932::leftBytes(text, limit);
    if (!text.startsWith(leftText) || Cp932::encode(leftText) != left)
        abort();
    Cp932::toFullWidth(any);
    return 0;
}
