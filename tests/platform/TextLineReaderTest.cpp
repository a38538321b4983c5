#include "platform/TextLineReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QList<QByteArray> allLines(TextLineReader& reader)
{
    QList<QByteArray> lines;
    for (QByteArrayView line; reader.next(line);)
        lines.append(line.toByteArray());
    return lines;
}

} // namespace

TEST(TextLineReader, LinesEndAtCrOrCrLfWhereverTheChunksBreak)
{
    struct Case {
        QByteArray file;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nbc\r\n", {"a", "bc"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},       // lone CR, empty line, no end on the last
        {"a\nb\r\n", {"a\nb"}},                      // a lone LF stays inside the line
        {"a\r\n\n", {"a", "\n"}},
        {"\r", {""}},
        {"ab\r", {"ab"}},
        {"\r\n\r\n", {"", ""}},
        {QByteArray(50, 'x') + "\r\n" + QByteArray(3, 'y'), {QByteArray(50, 'x'), "yyy"}}, // longer than a chunk
    };
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("lines.txt"), c.file);
        for (const qsizetype chunk : {1, 2, 3, 7, 1 << 20}) {
            SCOPED_TRACE(c.file.toStdString() + " chunk " + std::to_string(chunk));
            TextLineReader reader(chunk);
            ASSERT_TRUE(reader.open(path));
            EXPECT_EQ(reader.atEnd(), c.lines.isEmpty());
            EXPECT_EQ(allLines(reader), c.lines);
            EXPECT_TRUE(reader.atEnd());
            QByteArrayView line;
            EXPECT_FALSE(reader.next(line));
        }
    }
}

// The estimate scales the lines given by the bytes they took, line ends included, whatever was
// read ahead; once every line is given it is their count.
TEST(TextLineReader, TheLineCountIsForetoldFromTheLinesGiven)
{
    struct Case {
        QByteArray file;
        QList<qint64> estimates; // before the first line, then after each
    };
    const Case cases[] = {
        {"ab\r\ncd\r\nef\r\n", {0, 3, 3, 3}},
        {"a\r\nbbbbbbbbb\r\n", {0, 4, 2}},       // a short first line foretells many
        {"aaaaaaaaa\r\nb\r\nc\r\n", {0, 1, 2, 3}}, // a long one few
        {"a\rb\nc\r", {0, 3, 2}},                 // a lone LF stays in its line
        {"ab\r\ncd", {0, 1, 2}},                   // no end on the last line
    };
    TempDir dir;
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("lines.txt"), c.file);
        for (const qsizetype chunk : {1, 3, 1 << 20}) {
            SCOPED_TRACE(c.file.toStdString() + " chunk " + std::to_string(chunk));
            TextLineReader reader(chunk);
            ASSERT_TRUE(reader.open(path));
            QList<qint64> estimates{reader.lineCountEstimate()};
            for (QByteArrayView line; reader.next(line);)
                estimates.append(reader.lineCountEstimate());
            EXPECT_EQ(estimates, c.estimates);
        }
    }
    TextLineReader closed;
    EXPECT_EQ(closed.lineCountEstimate(), 0);
}

TEST(TextLineReader, AFailedOpenKeepsTheFileBeingRead)
{
    TempDir dir;
    TextLineReader reader(2);
    QByteArrayView line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_TRUE(reader.atEnd());
    ASSERT_TRUE(reader.open(dir.write(QStringLiteral("a.txt"), "one\r\ntwo\r\n")));
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line, "one");
    EXPECT_FALSE(reader.open(dir.file(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(allLines(reader), QList<QByteArray>{"two"});
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.atEnd());
}

TEST(TextLineReader, ALineTooLongEndsTheReadingWithItsNumber)
{
    TempDir dir;
    const qsizetype max = TextLineReader::kMaxLineBytes;
    for (const bool lineEnd : {false, true}) {
        SCOPED_TRACE(lineEnd);
        const QByteArray longest(max, 'x');
        const QByteArray tooLong(max + 1, 'y');
        const QString path = dir.write(QStringLiteral("long.txt"), "a\r\n" + longest + "\r\n" + tooLong + (lineEnd ? "\r\nz" : ""));
        TextLineReader reader(4096);
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(allLines(reader), (QList<QByteArray>{"a", longest}));
        EXPECT_TRUE(reader.atEnd());
        EXPECT_EQ(reader.error(), TextLineReader::lineTooLongMessage(3));
        EXPECT_TRUE(reader.error().startsWith(QStringLiteral("3 行目が長すぎます")));
    }
}

// A file the user names is opened without waiting or following a link: a FIFO, or a link to a
// file, is not opened.
TEST(TextLineReader, NeitherAFifoNorALinkIsOpened)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("lines.txt"), "a\r\n");
    const QString fifo = dir.file(QStringLiteral("fifo.txt")), link = dir.file(QStringLiteral("link.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(file, link));
    // A writer keeps the FIFO open, so that an open that would wait for one returns instead of hanging.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    TextLineReader reader;
    EXPECT_FALSE(reader.open(fifo));
    ::close(writer);
    EXPECT_FALSE(reader.open(link));
    ASSERT_TRUE(reader.open(file));
    EXPECT_EQ(allLines(reader), QList<QByteArray>{"a"});
}
