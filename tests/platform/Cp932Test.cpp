/*
 * Checks the conversion between UTF-16 text and CP932 bytes, the byte counts and cuts built on it,
 * and the full-width forms. Small tables with known bytes come first; then the converter is
 * compared with iconv over single bytes, byte pairs, UTF-16 units and random texts. byIconv is the
 * loop shared by both directions: decodedByIconv and encodedByIconv hand it a descriptor, a
 * replacement and a rule for how much input to pass where iconv stops.
 */
#include "platform/Cp932.h"

#include <QRandomGenerator>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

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
    // Both ソ (83 5c) and 表 (95 5c) end in 5c, the byte that is a backslash when it stands alone.
    // Each text must also come back unchanged from its own bytes.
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
    // One question mark stands for one character, not for one UTF-16 unit: the emoji's two units
    // give a single mark.
    EXPECT_EQ(Cp932::encode(text), "a?b?c?d?e");
    // 1 byte for the emoji's question mark and 2 for あ.
    EXPECT_EQ(Cp932::byteLength(u"😀あ"_s), 3);
}

TEST(Cp932, BytesThatAreNoCharacterReadAsReplacementCharacters)
{
    const QChar bad(0xFFFD);
    // The literal is split before B because B is a hex digit and would otherwise be read as part
    // of the escape \x40. 85 40 has the shape of a pair, so it gives one replacement character,
    // not two.
    EXPECT_EQ(Cp932::decode(QByteArray("A\x85\x40" "B")), u"A"_s + bad + u"B"_s); // unassigned row
    EXPECT_EQ(Cp932::decode(QByteArray("A\x80" "B")), u"A"_s + bad + u"B"_s);
    EXPECT_EQ(Cp932::decode(QByteArray("A\x82")), u"A"_s + bad); // lead byte at the end
    EXPECT_EQ(Cp932::decode(QByteArray()), QString());
}

TEST(Cp932, ByteLengthCountsDoubleByteCharactersTwice)
{
    EXPECT_EQ(Cp932::byteLength(u"あいう"_s), 6);
    EXPECT_EQ(Cp932::byteLength(u"ｱｲｳ"_s), 3);
    // a takes 1 byte, ① and ㎡ take 2 each.
    EXPECT_EQ(Cp932::byteLength(u"a①㎡"_s), 5);
    EXPECT_EQ(Cp932::byteLength(QString()), 0);
}

TEST(Cp932, CutsNeverSplitADoubleByteCharacter)
{
    struct Case { const char16_t* text; int bytes; const char16_t* expect; };
    // A character that does not fit is dropped whole: 5 bytes of あいう hold two characters and the
    // fifth byte stays unused. é counts as the 1 byte of its question mark, yet the head keeps é
    // itself, so "aéb" cut at 2 is "aé".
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
    // The bytes are 61, 83 5c, 5c. A cut at 3 falls just behind ソ and keeps its trail byte; the
    // real backslash after it is left out.
    EXPECT_EQ(hex(Cp932::leftBytes(Cp932::encode(u"aソ\\"_s), 3)), "61 83 5c");
}

TEST(Cp932, FullWidthForms)
{
    struct Case { const char16_t* in; const char16_t* out; };
    // A half-width kana and the sound mark after it join into one character, so the two units of
    // ｶﾞ become the single ガ. Text that is full-width already passes unchanged.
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

namespace {

// iconv run over a whole text as the reference: where it stops at a sequence it cannot convert,
// `replacement` goes out and skip(position, bytes left) input bytes are passed.
template <typename Skip>
QByteArray byIconv(iconv_t cd, QByteArrayView in, QByteArrayView replacement, Skip skip)
{
    // Null buffers put the descriptor back into its initial state. The callers keep their
    // descriptors for all texts, so nothing may carry over from the one before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    char* src = const_cast<char*>(in.data());
    size_t left = size_t(in.size());
    while (left > 0) {
        char buffer[256];
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t result = iconv(cd, &src, &left, &dst, &room);
        // errno is taken at once, before the append below can change it.
        const int error = errno;
        out.append(buffer, dst - buffer);
        // E2BIG only says that the 256-byte buffer is full: its content is already appended and
        // iconv goes on from src. Other errors mean an invalid or incomplete sequence at src and
        // fall through to the replacement.
        if (result != size_t(-1) || error == E2BIG)
            continue;
        out += replacement;
        // left is unsigned; without the limit, a skip longer than the rest would wrap it around
        // and the loop would run past the input.
        const size_t n = std::min(skip(src, left), left);
        src += n;
        left -= n;
    }
    return out;
}

// With the byte order named, iconv writes no byte order mark, and its output can be read directly
// as this machine's char16_t units.
constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

QString decodedByIconv(QByteArrayView bytes)
{
    const auto lead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
    const auto trail = [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
    const char16_t replacement = 0xFFFD;
    // Opened once and kept, since the exhaustive test below calls this function more than a
    // hundred thousand times.
    static const iconv_t cd = iconv_open(kUtf16, "CP932");
    const QByteArray utf16 = byIconv(cd, bytes, QByteArrayView(reinterpret_cast<const char*>(&replacement), 2),
                                     [&](const char* at, size_t left) -> size_t {
                                         const auto* b = reinterpret_cast<const unsigned char*>(at);
                                         // A lead and a trail byte without a character are passed
                                         // together and give one U+FFFD. Otherwise only one byte
                                         // is passed and the next is read afresh: 82 20 gives a
                                         // replacement and then a space.
                                         return left >= 2 && lead(b[0]) && trail(b[1]) ? 2 : 1;
                                     });
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray encodedByIconv(const QString& text)
{
    static const iconv_t cd = iconv_open("CP932", kUtf16);
    return byIconv(cd, QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2), "?",
                   [](const char* at, size_t left) -> size_t {
                       char16_t first, second;
                       // memcpy reads the unit without requiring the char pointer to be aligned
                       // for char16_t.
                       std::memcpy(&first, at, 2);
                       // A whole surrogate pair is passed as 4 bytes for one question mark. A lone
                       // surrogate is passed as 2, so the unit after it is still converted.
                       if (left >= 4 && QChar::isHighSurrogate(first)) {
                           std::memcpy(&second, at + 2, 2);
                           if (QChar::isLowSurrogate(second))
                               return 4;
                       }
                       return 2;
                   });
}

} // namespace

TEST(Cp932, DecodesEveryByteAndBytePairAsIconvDoes)
{
    for (int first = 0; first < 256; ++first) {
        // 'A' is 0x41 and thus a possible trail byte, so the two-byte view also shows what a lead
        // byte does with the letter after it.
        const char single[] = {char(first), 'A'};
        ASSERT_EQ(Cp932::decode(QByteArrayView(single, 1)), decodedByIconv(QByteArrayView(single, 1))) << first;
        ASSERT_EQ(Cp932::decode(QByteArrayView(single, 2)), decodedByIconv(QByteArrayView(single, 2))) << first;
        for (int second = 0; second < 256; ++second) {
            const char pair[] = {char(first), char(second), 'A'};
            // Size 2 ends the text right behind the pair; size 3 adds an 'A', which shows whether
            // the decoder is still in step afterwards.
            for (const qsizetype size : {2, 3})
                ASSERT_EQ(Cp932::decode(QByteArrayView(pair, size)), decodedByIconv(QByteArrayView(pair, size)))
                    << hex(QByteArray(pair, size));
        }
    }
}

// What a reader of undecoded bytes relies on: every ASCII byte is itself, and two bytes make one
// character exactly when a lead byte comes before a trail byte.
TEST(Cp932, OnlyALeadAndATrailByteMakeOneCharacter)
{
    for (int first = 0; first < 256; ++first) {
        const char one[] = {char(first)};
        if (first < 0x80)
            ASSERT_EQ(Cp932::decode(QByteArrayView(one, 1)), QString(QChar(first))) << first;
        for (int second = 0; second < 256; ++second) {
            const char pair[] = {char(first), char(second)};
            Cp932::Decoder chars(QByteArrayView(pair, 2));
            chars.next();
            // After one next() the decoder is at the end only if that step took both bytes.
            // Unassigned pairs count too: 85 40 is one step although it stands for no character.
            ASSERT_EQ(chars.atEnd(), Cp932::isLeadByte(char(first)) && Cp932::isTrailByte(std::uint8_t(second)))
                << hex(QByteArray(pair, 2));
        }
    }
}

TEST(Cp932, EncodesEveryUtf16UnitAsIconvDoes)
{
    for (int unit = 0; unit < 0x10000; ++unit) {
        // The 'a' behind the unit keeps a high surrogate alone and shows that the unit after it is
        // not swallowed.
        const QString text = QString(QChar(char16_t(unit))) + u"a"_s;
        ASSERT_EQ(Cp932::encode(text), encodedByIconv(text)) << unit;
        ASSERT_EQ(Cp932::byteLength(text), encodedByIconv(text).size()) << unit;
    }
    // The reversed pair is two lone surrogates. In the last text the first D800 is alone and the
    // second forms a pair with DC00, so two question marks follow the a.
    for (const QString& text : {u"😀"_s, QString(QChar(0xD800)), u"\xDC00\xD800"_s, u"a\xD800\xD800\xDC00"_s}) {
        EXPECT_EQ(Cp932::encode(text), encodedByIconv(text));
        EXPECT_EQ(Cp932::byteLength(text), encodedByIconv(text).size());
    }
}

TEST(Cp932, MixedTextsRoundTripAndCutAsIconvDoes)
{
    // Random texts of ASCII, kana of both widths, CP932-only signs, kanji, characters outside
    // the code page and surrogates; random bytes of every kind.
    const QString pool = u"aZ5 \\~\r\nｱﾞﾟあ漢①㎡～－髙﨑é€\U0001F600"_s + QChar(0xD800) + QChar(0xDC00);
    // The fixed seed draws the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(932);
    for (int n = 0; n < 20000; ++n) {
        QString text;
        for (int i = random.bounded(12); i > 0; --i)
            text += pool[random.bounded(int(pool.size()))];
        const QByteArray bytes = encodedByIconv(text);
        ASSERT_EQ(Cp932::encode(text), bytes) << text.toStdString();
        ASSERT_EQ(Cp932::decode(bytes), decodedByIconv(bytes)) << hex(bytes);
        // bounded() excludes its limit; the + 1 lets the cut also fall at the very end.
        const int cut = random.bounded(int(bytes.size()) + 1);
        QString head; // the longest head whose bytes fit, character by character
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            // The head is encoded anew for each character, which is affordable at 11 units at most
            // and keeps the expected cut independent of the byte counting in leftBytes.
            if (encodedByIconv(head + text.mid(i, units)).size() > cut)
                break;
            head += text.mid(i, units);
            i += units;
        }
        ASSERT_EQ(Cp932::leftBytes(text, cut), head) << text.toStdString() << ' ' << cut;
        QByteArray random8(random.bounded(10), Qt::Uninitialized);
        for (char& b : random8)
            b = char(random.bounded(256));
        ASSERT_EQ(Cp932::decode(random8), decodedByIconv(random8)) << hex(random8);
    }
}
