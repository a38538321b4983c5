#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
std::string hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}
}

TEST(Cp932, EncodesWindowsFormsOfSignsAndNecExtensions)
{
    struct Case { const char16_t* text; const char* bytes; };
    const Case cases[] = {
        {u"～－①㎡", "81 60 81 7c 87 40 87 75"},
        {u"∥￢≒", "81 61 81 ca 81 e0"},
        {u"ｱｰﾟ", "b1 b0 df"},
        {u"a\\~", "61 5c 7e"},
        {u"ソ表", "83 5c 95 5c"},
        {u"髙﨑", "fb fc fa b1"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(hex(Cp932::encode(text)), c.bytes) << text.toStdString();
        EXPECT_EQ(Cp932::decode(Cp932::encode(text)), text) << text.toStdString();
    }
}

TEST(Cp932, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // é, the euro sign, an emoji (one surrogate pair) and a lone surrogate.
    const QString text = u"aéb€c😀d"_s + QChar(0xD800) + u"e"_s;
    EXPECT_EQ(Cp932::encode(text), "a?b?c?d?e");
    EXPECT_EQ(Cp932::byteLength(u"😀あ"_s), 3);
}

TEST(Cp932, BytesThatAreNoCharacterReadAsReplacementCharacters)
{
    const QChar bad(0xFFFD);
    EXPECT_EQ(Cp932::decode(QByteArray("A\x85\x40" "B")), u"A"_s + bad + u"B"_s); // unassigned row
    EXPECT_EQ(Cp932::decode(QByteArray("A\x80" "B")), u"A"_s + bad + u"B"_s);
    EXPECT_EQ(Cp932::decode(QByteArray("A\x82")), u"A"_s + bad); // lead byte at the end
    EXPECT_EQ(Cp932::decode(QByteArray()), QString());
}

TEST(Cp932, ByteLengthCountsDoubleByteCharactersTwice)
{
    EXPECT_EQ(Cp932::byteLength(u"あいう"_s), 6);
    EXPECT_EQ(Cp932::byteLength(u"ｱｲｳ"_s), 3);
    EXPECT_EQ(Cp932::byteLength(u"a①㎡"_s), 5);
    EXPECT_EQ(Cp932::byteLength(QString()), 0);
}

TEST(Cp932, CutsNeverSplitADoubleByteCharacter)
{
    struct Case { const char16_t* text; int bytes; const char16_t* expect; };
    const Case cases[] = {
        {u"あいう", 5, u"あい"}, {u"あいう", 6, u"あいう"}, {u"aあ", 2, u"a"}, {u"aソb", 2, u"a"},
        {u"ｱｲｳ", 2, u"ｱｲ"},     {u"abc", 0, u""},          {u"aéb", 2, u"aé"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(Cp932::leftBytes(text, c.bytes), QString::fromUtf16(c.expect)) << text.toStdString() << c.bytes;
    }
    // On bytes: the trail byte 0x5C of "ソ" is not taken for a single-byte character.
    EXPECT_EQ(hex(Cp932::leftBytes(Cp932::encode(u"aソ\\"_s), 2)), "61");
    EXPECT_EQ(hex(Cp932::leftBytes(Cp932::encode(u"aソ\\"_s), 3)), "61 83 5c");
}

TEST(Cp932, FullWidthForms)
{
    struct Case { const char16_t* in; const char16_t* out; };
    const Case cases[] = {
        {u"[取引事例番号1]", u"［取引事例番号１］"},
        {u"ｺｰﾄﾞ", u"コード"},
        {u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", u"パピプペポ"},
        {u"ｶﾞｻﾞﾀﾞﾊﾞ", u"ガザダバ"},
        {u"ｳﾞ", u"ヴ"},
        {u"ｱﾞﾏﾟﾞ", u"ア゛マ゜゛"}, // marks that join nothing stand alone
        {u"･｢｣｡､ｦｯｧ", u"・「」。、ヲッァ"},
        {u"a B~\\", u"ａ　Ｂ～＼"},
        {u"ｒ－ｇ①㎡あ漢", u"ｒ－ｇ①㎡あ漢"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932::toFullWidth(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}
