// A file's name goes from its bytes to a QString and back to the very same bytes, whether or not
// they are UTF-8.
#include "platform/NativeName.h"

#include <gtest/gtest.h>

TEST(NativeName, EveryNameGoesBackToItsBytes)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } rows[] = {
        {"UTF-8", QByteArray("\xE5\x9C\xB0\xE5\x9B\xB3.txt"), QStringLiteral("地図.txt")},
        {"Shift_JIS", QByteArray("\x92\x6E\x90\x7D.txt"), QStringLiteral("\uFFFDn\uFFFD}.txt")},
        {"overlong", QByteArray("\xC0\xAF"), QStringLiteral("\uFFFD\uFFFD")},
        {"a surrogate in UTF-8", QByteArray("\xED\xA0\x80"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"cut short", QByteArray("a\xE5\x9C"), QStringLiteral("a\uFFFD\uFFFD")},
        {"past the last code point", QByteArray("\xF4\x90\x80\x80"), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
        // U+10080: its low half is one of those that stand for a byte, yet it is a character
        {"outside the first plane", QByteArray("\xF0\x90\x82\x80"), QString::fromUtf8("\xF0\x90\x82\x80")},
    };
    for (const auto& row : rows) {
        const QString name = NativeName::decode(row.bytes);
        EXPECT_EQ(NativeName::encode(name), row.bytes) << row.what;
        EXPECT_EQ(NativeName::shown(name), row.shown) << row.what;
    }
    EXPECT_NE(NativeName::decode("\x92\x6E"), NativeName::decode("\x93\x6E")) << "two names stay two";
}
