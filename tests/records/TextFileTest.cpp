#include "foundation/EscapeMarkers.h"
#include "records/RecordAccess.h"
#include "platform/Cp932.h"
#include "platform/TextLineReader.h"
#include "Printers.h"
#include "records/ClsTextFile.h"
#include "records/ClsTShi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Columns of ClsTShi: F_CODE, F_PARENT_CODE, F_DISPCODE (Long), F_NAME, F_PRINT_NAME,
// F_HYOJUN_NAME, F_KIJUN_NAME (String).
struct Reader : ::testing::Test {
    TempDir dir;
    ClsTShi shi;
    void open(const QString& text)
    {
        ASSERT_TRUE(shi.ReadOpenText(dir.write("in.csv", Cp932::encode(text))));
    }
};
}

TEST(EscapeMarkers, SplitProtectsQuotedSeparatorsAndFullWidthMarks)
{
    struct Case { QString line; QStringList items; };
    const Case cases[] = {
        {"1,\"a,b\",3,", {"1", "a,b", "3", ""}},
        {"1,\"say \"hi\" now\",3", {"1", "say \"hi\" now", "3"}},  // quote not before a comma stays
        {"\"a\"\"b\",c", {"a\"\"b", "c"}},                         // doubled quote stays two quotes
        {"x，y,“q”", {"x，y", "“q”"}},                             // full-width comma never splits
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeMarkers::Split(c.line), c.items) << c.line.toStdString();
    EXPECT_EQ(EscapeMarkers::Split("a|\"b|c\"|d", QLatin1Char('|')), QStringList({"a", "b|c", "d"}));
}

TEST(EscapeMarkers, SplitGivesWhatTheMarkersGive)
{
    // The markers set, the quotes removed, the line split and the markers restored.
    const auto byMarkers = [](const QString& line, QChar separator) {
        QString marked = EscapeMarkers::Set(line, separator);
        marked.remove(QLatin1Char('"'));
        marked.remove(QChar(0xFF02));
        QStringList items = marked.isEmpty() ? QStringList() : marked.split(separator);
        for (QString& item : items)
            item = EscapeMarkers::Restore(item, separator);
        return items;
    };
    // The items of a line in CP932, read as views into one buffer that held something before.
    const auto splitBytes = [](QByteArrayView line, QChar separator) {
        QString buffer(QStringLiteral("stale"));
        QList<QStringView> views{QStringView(u"stale")};
        EscapeMarkers::Split(line, separator, buffer, views);
        QStringList items;
        for (const QStringView item : views)
            items.append(item.toString());
        return items;
    };
    // The items found in CP932, then decoded; nothing where the split leaves them to decoding.
    const auto splitUndecoded = [](QByteArrayView line, QChar separator) -> std::optional<QStringList> {
        std::vector<qint32> starts{7};
        if (!EscapeMarkers::SplitUndecoded(line, char(separator.unicode()), starts))
            return std::nullopt;
        QString buffer(line.size() + 1, u'x');
        std::vector<qint32> decoded(starts.size());
        const qsizetype written = EscapeMarkers::DecodeItems(line, std::span<const qint32>(starts),
                                                             reinterpret_cast<char16_t*>(buffer.data()), decoded.data());
        EXPECT_EQ(decoded.back(), written);
        QStringList items;
        for (size_t k = 0; k + 1 < decoded.size(); ++k) {
            EXPECT_EQ(buffer[decoded[k + 1] - 1], QChar(0));
            items.append(buffer.sliced(decoded[k], decoded[k + 1] - decoded[k] - 1));
        }
        return items;
    };
    // It leaves them only for a line holding five "@" in a row once its quotes go (or five bytes
    // 0x40, some closing a character), or one that may hold no item.
    const auto undecodedAsSplit = [&](QByteArrayView line, QChar separator, const QStringList& expected) {
        const std::optional<QStringList> undecoded = splitUndecoded(line, separator);
        if (undecoded)
            EXPECT_EQ(*undecoded, expected) << line.toByteArray().toHex().toStdString();
        else
            EXPECT_TRUE(Cp932::decode(line).remove(QLatin1Char('"')).remove(QChar(0xFF02)).contains(QLatin1String("@@@@@"))
                        || line.toByteArray().replace('"', "").contains("@@@@@") || expected.size() <= 1)
                << line.toByteArray().toHex().toStdString();
        return undecoded.has_value();
    };
    const QString lines[] = {
        "", "\"\"", "\"\",\"\"", ",", "\"", "a\"", "\"a,b\"\"", "\"a\"b\",c", "＂x＂,y", "＂", "\"，\"“”,\"",
        "\"a,\"b\"", "1,,\"\",", "\"\"\"\"", "x,\"y", "()@@@@@(),\"a\"", "\"q\"\"\",z",
        "a@@@@,\"b,c\"", "@@\"@@@\",\"d,e\"", "\"x@@@@@y\",\"f,g\"",
        // quotes and separators at item ends, an empty last item, double-byte characters whose
        // second byte is "|" (－) or "@" (　), in CP932 five "@" in a row that are no marker
        "\"a,\",\"b\"\",c", "a,\"\"", "\"a\",", "\"a\"\",", "\"a\"b,c\"", "－,\"－,ソ\",－",
        "\"　　　　　\",\"x,y\"", "　@@@@,\"x,y\"", "＂\"a,b\"＂,＂",
        // second bytes "\\" (ソ, 表), half-width kana, runs of ASCII longer than sixteen bytes
        "ソ表,\"表,ソ\",\"ソ\"\"表\"", "ｿﾞｰｽ,\"ｶﾅ,ﾃﾞｽ\",ｱ", "0123456789abcdefghij,\"klmnopqrstuvwxyz,0123\",\"\"",
        "ASCII over sixteen bytes then 表 and ソ,\"and again, ASCII over sixteen bytes\"\"\",@@",
    };
    QList<QString> cases(std::begin(lines), std::end(lines));
    // Each character the split acts on at each place of a sixteen-byte step.
    for (const char* mark : {"\"", ",", "@@@@@", "ソ", "＂", "ｱ"})
        for (int at = 0; at < 34; ++at)
            cases.append(QString(at, QLatin1Char('x')) + mark + QStringLiteral("0123456789abcdef,\"y,z\"") + mark);
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('|'), QLatin1Char('\\'), QLatin1Char('\t')})
        for (QString line : cases) {
            line.replace(QLatin1Char(','), separator);
            const QStringList expected = byMarkers(line, separator);
            EXPECT_EQ(EscapeMarkers::Split(line, separator), expected) << line.toStdString();
            EXPECT_EQ(splitBytes(Cp932::encode(line), separator), expected) << line.toStdString();
            undecodedAsSplit(Cp932::encode(line), separator, expected);
        }
    // Every ASCII byte reads as itself.
    QByteArray ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii += char(b);
    for (const QByteArray& line : {ascii, "\"" + ascii + "\"," + ascii}) {
        EXPECT_EQ(splitBytes(line, QLatin1Char(',')), byMarkers(QString::fromLatin1(line), QLatin1Char(','))) << line.toHex().toStdString();
        EXPECT_TRUE(undecodedAsSplit(line, QLatin1Char(','), byMarkers(QString::fromLatin1(line), QLatin1Char(','))));
    }
    // Bytes that are no character read as their replacement, "@" second bytes included.
    for (const QByteArray& line : {QByteArray("\x85@\x85@\x85@\x85@\x85@,\"a,b\""), QByteArray("\"\x85,\",x\x81")})
        EXPECT_EQ(splitBytes(line, QLatin1Char(',')), byMarkers(Cp932::decode(line), QLatin1Char(','))) << line.toHex().toStdString();
    // Found in CP932 and decoded an item at a time, such a byte decodes as it did in the line, a
    // quote dropped beside it or not.
    for (const QByteArray& line : {QByteArray("\x85@\x85@\x85@\x85@\x85@,\"a,b\""), QByteArray("\"\x85,\",x\x81"),
                                   QByteArray("\x88,\x88\x9F,\x80\xA0\xFF"), QByteArray("\"a\x88\",b"), QByteArray("a\x88\"b\",c"),
                                   QByteArray("\x80\xEE\xFC\x9F,x"), QByteArray("x\xFF\xFA\x57,y"), QByteArray("\"a\x88\"\"b\",c")})
        EXPECT_TRUE(undecodedAsSplit(line, QLatin1Char(','), byMarkers(Cp932::decode(line), QLatin1Char(','))))
            << line.toHex().toStdString();
    // Lines of pieces drawn at random, so that each lies astride sixteen-byte steps: pieces the
    // split acts on, characters whose second byte is a separator, "@" or a quote's byte neighbour.
    const char* const pieces[] = {"a", "|", ",", "\"", "@", "ポ", "－", "①", "＂", "ｱ", "表", "\"\"", "　", "0123456789"};
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) { return (seed = seed * 1103515245u + 12345u) / 65536u % below; };
    for (int n = 0; n < 3000; ++n) {
        QString line;
        for (std::uint32_t k = next(60); k > 0; --k)
            line += QString::fromUtf8(pieces[next(std::size(pieces))]);
        for (const QChar separator : {QLatin1Char(','), QLatin1Char('|')})
            undecodedAsSplit(Cp932::encode(line), separator, byMarkers(line, separator));
    }
    // A separator that closes double-byte characters (－ is 0x81 0x7C) splits only where it stands alone.
    EXPECT_EQ(splitUndecoded(Cp932::encode(QStringLiteral("－|ポ|\"ポ|－\"")), QLatin1Char('|')),
              std::optional(QStringList({"－", "ポ", "ポ|－"})));
}

TEST_F(Reader, FileReadExFillsAllButTheLastItem)
{
    open("1,2,3,\"港区,芝\",\r\n"
         "1,2,3,\"港区,芝\"\r\n"
         "abc,,3,x,y\r\n"
         "\r\n");
    shi.COLDATA("F_KIJUN_NAME", "old");
    ASSERT_EQ(shi.FileReadEx(false), 0);
    EXPECT_EQ(RecordAccess::Value(shi, 3), Variant(3));
    EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant("港区,芝"));
    EXPECT_EQ(RecordAccess::Value(shi, "F_KIJUN_NAME"), Variant(QString())); // cleared first

    ASSERT_EQ(shi.FileReadEx(false), 0); // without the trailing comma the last item is lost
    EXPECT_EQ(RecordAccess::Value(shi, 3), Variant(3));
    EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant(QString()));

    ASSERT_EQ(shi.FileReadEx(false), 0); // a word into a Long column gives 0
    EXPECT_EQ(RecordAccess::Value(shi, 1), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(shi, 2), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant("x"));

    shi.COLDATA(1, 9);
    ASSERT_EQ(shi.FileReadEx(false), 0); // an empty line clears the object
    EXPECT_EQ(RecordAccess::Value(shi, 1), Variant(std::int16_t(0)));
    EXPECT_EQ(shi.FileReadEx(false), -2);
}

TEST_F(Reader, SkippedLinesLeaveTheObject)
{
    open("1,2,3,x,\r\n");
    shi.COLDATA(1, 42);
    EXPECT_EQ(shi.FileReadEx(true), 0);
    EXPECT_EQ(RecordAccess::Value(shi, 1), Variant(42));
    EXPECT_TRUE(shi.EOFText());
    EXPECT_EQ(shi.FileReadEx(true), -2);
}

TEST_F(Reader, FileReadTakesItemsAcrossLines)
{
    open("1, 2 ,3,\"a,\r\nb\"  ,e\r\nf,g,8,9\r\n");
    ASSERT_EQ(shi.FileRead(), 0);
    EXPECT_EQ(RecordAccess::Value(shi, 2), Variant(2));
    EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant("a,\r\nb"));
    EXPECT_EQ(RecordAccess::Value(shi, "F_PRINT_NAME"), Variant("e"));
    EXPECT_EQ(RecordAccess::Value(shi, "F_HYOJUN_NAME"), Variant("f"));
    EXPECT_EQ(RecordAccess::Value(shi, "F_KIJUN_NAME"), Variant("g"));
    EXPECT_EQ(shi.FileRead(), -1); // the file ends inside the next record
    EXPECT_EQ(RecordAccess::Value(shi, 1), Variant(8));
}

TEST(TextReader, ClosedAndFailedStates)
{
    TempDir dir;
    ClsTShi shi;
    EXPECT_TRUE(shi.EOFText());
    EXPECT_EQ(shi.FileReadEx(false), -2);
    EXPECT_FALSE(shi.ReadOpenText(dir.file("missing.csv")));
    EXPECT_EQ(shi.FileReadEx(false), -1);
    EXPECT_EQ(shi.FileRead(), -1);
    EXPECT_THROW(shi.EOFText(), VbError);
    shi.CloseText();
    EXPECT_TRUE(shi.EOFText());
    EXPECT_TRUE(shi.FileWrite());
}

TEST(TextReader, LargeFilesReadTheSameAcrossBlocks)
{
    // Many blocks: lines with every kind of end and double-byte characters at every offset.
    TempDir dir;
    const QString ends[] = {"\r\n", "\r", "\n"};
    QString text;
    QStringList lines;
    for (int i = 0; i < 20000; ++i) {
        lines << QString::number(i) + "," + QString(i % 37, QChar(u'あ')) + ",㎡";
        text += lines.last() + ends[i % 3];
    }
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(dir.write("lines.csv", Cp932::encode(text))));
    QStringList read;
    while (!file.EOFText())
        read << file.FileReadGetLine();
    EXPECT_EQ(read, lines);
    EXPECT_TRUE(file.ErrorText().isEmpty());

    // Quoted items that run over a line end, wherever the blocks break.
    QString records;
    for (int i = 0; i < 3000; ++i)
        records += QString("%1,2,3,\"%2\r\n名\",e,f,g\r\n").arg(i).arg(QString(i % 41, QChar(u'地')));
    ClsTShi shi;
    ASSERT_TRUE(shi.ReadOpenText(dir.write("records.csv", Cp932::encode(records))));
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(shi.FileRead(), 0) << i;
        EXPECT_EQ(RecordAccess::Value(shi, "F_NAME"), Variant(QString(i % 41, QChar(u'地')) + "\r\n名")) << i;
    }
    EXPECT_TRUE(shi.EOFText());
}

TEST(TextReader, ALineOrItemTooLongEndsTheReadingWithItsLineNumber)
{
    TempDir dir;
    const QByteArray tooLong(TextLineReader::kMaxLineBytes + 1, 'x');
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(dir.write("long.csv", "a\r\nb\n" + tooLong + "\r\nc\r\n")));
    EXPECT_EQ(file.FileReadGetLine(), "a");
    EXPECT_EQ(file.FileReadGetLine(), "b");
    EXPECT_EQ(file.FileReadGetLine(), QString());
    EXPECT_EQ(file.ErrorText(), TextLineReader::lineTooLongMessage(3));
    EXPECT_TRUE(file.EOFText());

    // A quote that never closes runs on over many short lines.
    ClsTShi shi;
    ASSERT_TRUE(shi.ReadOpenText(dir.write("quote.csv", "1,2,3,\"" + QByteArray("y\r\n").repeated(TextLineReader::kMaxLineBytes / 2))));
    EXPECT_EQ(shi.FileRead(), -1);
    EXPECT_TRUE(shi.EOFText());
    ASSERT_TRUE(file.ReadOpenText(dir.write("short.csv", "a\r\n")));
    EXPECT_TRUE(file.ErrorText().isEmpty()); // a new file starts without the error
}
