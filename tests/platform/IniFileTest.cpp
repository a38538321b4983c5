/*
 * Pins down how INI files are read and written: names matched regardless of case, limits counted
 * in CP932 bytes, and edits that leave the other lines as they were. A test lays down a file in
 * its own temporary folder, calls IniFile on the path, then compares the returned text or the raw
 * bytes on disk. Expected CP932 bytes come from an outside tool, so an error in the program's
 * codec cannot cancel itself out. Within a test the writes build on one another, so their order is
 * part of the expected result.
 */
#include "platform/IniFile.h"

#include "TempDir.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// CP932 bytes of a text by the system's iconv tool, independent of our codec.
QByteArray iconvCp932(const QString& text)
{
    QProcess iconv;
    iconv.start(u"iconv"_s, {u"-f"_s, u"UTF-8"_s, u"-t"_s, u"CP932"_s});
    iconv.write(text.toUtf8());
    // Closing the channel is the end of input for iconv; without it the tool would go on waiting
    // for text and waitForFinished would run into its timeout.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

class IniFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString path = dir.file(u"Test.ini"_s);

    void writeText(const QString& text) const { dir.write(u"Test.ini"_s, iconvCp932(text)); }
    QByteArray bytes() const { return TempDir::read(path); }
};

} // namespace

TEST_F(IniFileTest, WritesJapaneseTextAsCp932WithCrLf)
{
    // The file does not exist yet: the first write creates it along with the section, the second
    // finds the section and adds its key below. ① and ㎡ lie in the CP932 extensions, which plain
    // Shift_JIS lacks.
    ASSERT_TRUE(IniFile::writeString(path, u"資格"_s, u"名前①"_s, u"不動産鑑定士～－㎡"_s));
    ASSERT_TRUE(IniFile::writeString(path, u"資格"_s, u"ｶﾅ"_s, u"ﾃｽﾄ"_s));
    const QByteArray expected = iconvCp932(u"[資格]\r\n名前①=不動産鑑定士～－㎡\r\nｶﾅ=ﾃｽﾄ\r\n"_s);
    // If iconv is not installed its output is empty; this stops the test there instead of blaming
    // the writer for the difference.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(IniFile::readString(path, u"資格"_s, u"名前①"_s), u"不動産鑑定士～－㎡"_s);
}

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo)
{
    // Each line is a special case: a lone LF as line end, blanks around names and values, a pair
    // of quotes against a single one, a line without "=", a repeated key and a repeated section.
    writeText(u"top=before any section\n"
              "[ Main ]\n"
              "  Key  =  spaced value  \r\n"
              "quoted=\"  kept  \"\r\n"
              "single='x'\r\n"
              "half=\"open\r\n"
              "plain line\r\n"
              "ｷｰ=kana\r\n"
              "ＡＢＣ=wide\r\n"
              "dup=first\r\n"
              "DUP=second\r\n"
              "empty=\r\n"
              "[main]\r\n"
              "other=second section\r\n"_s);
    struct Case { const char16_t* section; const char16_t* key; const char16_t* expect; };
    // Blanks around the names asked for are ignored, and case is folded for full-width letters
    // too. The first of two equal keys or sections wins: "dup" gives "first", and "other" is not
    // found because it stands under the second [main].
    const Case cases[] = {
        {u"Main", u"Key", u"spaced value"},  {u"MAIN", u"key", u"spaced value"}, {u" main ", u" KEY ", u"spaced value"},
        {u"main", u"quoted", u"  kept  "},   {u"main", u"single", u"x"},         {u"main", u"half", u"\"open"},
        {u"main", u"ｷｰ", u"kana"},           {u"main", u"ａｂｃ", u"wide"},       {u"main", u"dup", u"first"},
        {u"main", u"plain line", u""},        {u"main", u"other", u""},           {u"main", u"missing", u""},
        {u"missing", u"Key", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::readString(path, QString::fromUtf16(c.section), QString::fromUtf16(c.key)),
                  QString::fromUtf16(c.expect))
            << QString::fromUtf16(c.key).toStdString();

    // The default loses its trailing blanks like a value does. It stands in only for a key that is
    // absent: "empty=" is present, so it reads as empty and not as "def".
    EXPECT_EQ(IniFile::readString(path, u"main"_s, u"missing"_s, u"def  "_s), u"def"_s);
    EXPECT_EQ(IniFile::readString(path, u"main"_s, u"empty"_s, u"def"_s), u""_s);
    EXPECT_EQ(IniFile::readString(dir.file(u"none.ini"_s), u"main"_s, u"Key"_s), u""_s);
}

TEST_F(IniFileTest, ReadCutsAt254BytesOnACharacterBoundary)
{
    // 127 kana of two bytes make exactly 254 bytes and fit. With "a" in front they make 255, and a
    // cut at 254 would halve the last kana, so it is dropped whole: "a" and 126 kana, 253 bytes.
    const QString twoByte254 = QString(127, QChar(u'あ'));
    const QString twoByte255 = u"a"_s + QString(127, QChar(u'あ'));
    writeText(u"[s]\r\nascii="_s + QString(300, u'x') + u"\r\nfits="_s + twoByte254 + u"\r\nedge="_s + twoByte255 +
              u"\r\n"_s);
    EXPECT_EQ(IniFile::readString(path, u"s"_s, u"ascii"_s), QString(254, u'x'));
    EXPECT_EQ(IniFile::readString(path, u"s"_s, u"fits"_s), twoByte254);
    EXPECT_EQ(IniFile::readString(path, u"s"_s, u"edge"_s), u"a"_s + QString(126, QChar(u'あ')));
    // The last argument is a buffer size with one byte kept for the terminator: 10 leaves 9
    // characters.
    EXPECT_EQ(IniFile::readString(path, u"s"_s, u"ascii"_s, QString(), 10), QString(9, u'x'));
}

TEST_F(IniFileTest, WriteEditsInPlaceAndKeepsEveryOtherLine)
{
    writeText(u"; comment\r\n"
              "[First]\r\n"
              "Alpha=1\r\n"
              "Beta=2\r\n"
              "\r\n"
              "[Second]\r\n"
              "Gamma=3\r\n"_s);
    // A replaced key keeps the spelling it has in the file and the value is stored with its
    // blanks; only reading trims them. A new key goes after the section's last filled line, ahead
    // of the blank one, and a new section goes to the end of the file.
    ASSERT_TRUE(IniFile::writeString(path, u"FIRST"_s, u"alpha"_s, u" new "_s));
    ASSERT_TRUE(IniFile::writeString(path, u"first"_s, u"Delta"_s, u"4"_s));
    ASSERT_TRUE(IniFile::writeString(path, u"Third"_s, u"Eps"_s, u"5"_s));
    EXPECT_EQ(bytes(), iconvCp932(u"; comment\r\n"
                                  "[First]\r\n"
                                  "Alpha= new \r\n"
                                  "Beta=2\r\n"
                                  "Delta=4\r\n"
                                  "\r\n"
                                  "[Second]\r\n"
                                  "Gamma=3\r\n"
                                  "[Third]\r\n"
                                  "Eps=5\r\n"_s));
    EXPECT_EQ(IniFile::readString(path, u"first"_s, u"alpha"_s), u"new"_s);
}

TEST_F(IniFileTest, WriteFailsWhenTheFolderIsMissing)
{
    // Writing creates a missing file but not a missing folder.
    EXPECT_FALSE(IniFile::writeString(dir.file(u"no/such/Test.ini"_s), u"s"_s, u"k"_s, u"v"_s));
    EXPECT_FALSE(IniFile::writeSection(dir.file(u"no/such/Test.ini"_s), u"s"_s, u"a"_s));
}

TEST_F(IniFileTest, SectionOfKeylessLinesRoundTrips)
{
    ASSERT_TRUE(IniFile::writeSection(path, u"資格"_s, u"1,不動産鑑定士\r\n2,不動産鑑定士補"_s));
    ASSERT_TRUE(IniFile::writeSection(path, u"役職"_s, u"1,代表幹事\r\n2,分科会幹事\r\n3,一般評価員"_s));
    EXPECT_EQ(bytes(), iconvCp932(u"[資格]\r\n1,不動産鑑定士\r\n2,不動産鑑定士補\r\n"
                                  "[役職]\r\n1,代表幹事\r\n2,分科会幹事\r\n3,一般評価員\r\n"_s));
    // Lines go in separated by CRLF and come back separated by NUL, with none after the last.
    EXPECT_EQ(IniFile::readSection(path, u"資格"_s), u"1,不動産鑑定士"_s + QChar(0) + u"2,不動産鑑定士補"_s);
    EXPECT_EQ(IniFile::readSection(path, u"missing"_s), QString());
    EXPECT_EQ(IniFile::readSection(dir.file(u"none.ini"_s), u"資格"_s), QString());
}

TEST_F(IniFileTest, SectionsReadTogetherAsOneByOne)
{
    // "top" precedes any header and belongs to no section, not even the nameless one under "[]".
    // The second [a] is passed over, and "end" counts although no line break follows it.
    writeText(u"top\r\n[A]\r\nx=1\r\n[ 資格 ]\r\n1,鑑定士\r\n[a]\r\nrepeated\r\n[]\r\nnameless\r\n[Last]\r\nend"_s);
    const QStringList names = {u"a"_s, u"資格"_s, u"LAST"_s, QString(), u"missing"_s, u"A"_s};
    const QStringList expected = {u"x=1"_s, u"1,鑑定士"_s, u"end"_s, u"nameless"_s, QString(), u"x=1"_s};
    EXPECT_EQ(IniFile::readSections(path, names), expected);
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(IniFile::readSection(path, names[i]), expected[i]) << names[i].toStdString();
    // The result keeps one entry per name asked for, even without a file, so callers can go by
    // index.
    EXPECT_EQ(IniFile::readSections(dir.file(u"none.ini"_s), names), QStringList(names.size()));
}

TEST_F(IniFileTest, WriteSectionReplacesOnlyThatSection)
{
    writeText(u"[A]\r\nx=1\r\ny = 2 \r\n\r\n[b]\r\nz=3\r\n[C]\r\n"_s);
    // Blanks inside "y = 2" stay, those at its end go, and the blank line is not returned.
    EXPECT_EQ(IniFile::readSection(path, u"a"_s), u"x=1"_s + QChar(0) + u"y = 2"_s);
    // NUL separates lines here just as CRLF does, so what readSection returns can be written back.
    // The break ending "only" below adds no empty line.
    ASSERT_TRUE(IniFile::writeSection(path, u"B"_s, u"p\0q"_s));
    ASSERT_TRUE(IniFile::writeSection(path, u"a"_s, u"only\r\n"_s));
    ASSERT_TRUE(IniFile::writeSection(path, u"c"_s, u"last"_s));
    EXPECT_EQ(bytes(), iconvCp932(u"[A]\r\nonly\r\n\r\n[b]\r\np\r\nq\r\n[C]\r\nlast\r\n"_s));
}

TEST_F(IniFileTest, SectionReadStopsTwoBytesShortOfTheBuffer)
{
    writeText(u"[s]\r\nあい\r\nう\r\n"_s);
    // "あい" takes 4 bytes and its NUL 1, "う" 2 and its NUL 1, the closing NUL 1: 9 in all. Size 5
    // leaves 3 bytes for text, which is "あ" and half of "い", so the half is dropped.
    EXPECT_EQ(IniFile::readSection(path, u"s"_s, 9), u"あい"_s + QChar(0) + u"う"_s);
    EXPECT_EQ(IniFile::readSection(path, u"s"_s, 8), u"あい"_s); // no room for "う" and the terminators
    EXPECT_EQ(IniFile::readSection(path, u"s"_s, 5), u"あ"_s);
}

TEST_F(IniFileTest, WriteKeepsLinesOfOtherEncodingsAndLineBreaksByteForByte)
{
    // These bytes are not valid CP932, so decoding and encoding the whole file again would change
    // them; untouched lines have to be carried over as raw bytes.
    const QByteArray before = QByteArray("[A]\r\nbad=\x81\x20\xFF\xA0\x82\r\n")
        + u"utf8=日本語テキスト"_s.toUtf8() + "\n; lf only\n[B]\r\nx=1\r\nlast=cr only\r";
    dir.write(u"Test.ini"_s, before);
    ASSERT_TRUE(IniFile::writeString(path, u"b"_s, u"X"_s, u"2"_s));
    // The lone CR already ends the last line, so "y=3" follows it directly with no further break
    // put in.
    ASSERT_TRUE(IniFile::writeString(path, u"b"_s, u"y"_s, u"3"_s));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nbad=\x81\x20\xFF\xA0\x82\r\n") + u"utf8=日本語テキスト"_s.toUtf8()
                           + "\n; lf only\n[B]\r\nx=2\r\nlast=cr only\r\ny=3\r\n");
    ASSERT_TRUE(IniFile::writeSection(path, u"c"_s, u"z"_s));
    // Compared only up to [B], since the two writes above changed that section.
    EXPECT_TRUE(bytes().startsWith(before.left(before.indexOf("[B]"))));
}

TEST_F(IniFileTest, LineBreaksNeverAddSectionsOrKeys)
{
    writeText(u"[s]\r\nk=old\r\n"_s);
    // Breaks in a value are dropped and the rest is stored on one line. Breaks in a key or section
    // name, tried below, make the write fail and leave the file untouched.
    ASSERT_TRUE(IniFile::writeString(path, u"s"_s, u"k"_s, u"a\r\n[evil]\r\nk=v"_s));
    ASSERT_TRUE(IniFile::writeString(path, u"s"_s, u"new"_s, u"b\n[evil2]\rk=v"_s));
    EXPECT_EQ(bytes(), iconvCp932(u"[s]\r\nk=a[evil]k=v\r\nnew=b[evil2]k=v\r\n"_s));
    EXPECT_EQ(IniFile::readSection(path, u"evil"_s), QString());

    const QByteArray kept = bytes();
    struct Case { const char16_t* section; const char16_t* key; };
    for (const Case& c : {Case{u"s", u"k\r\n[evil]"}, Case{u"s\n[evil]", u"k"}, Case{u"s", u"k\r"}}) {
        EXPECT_FALSE(IniFile::writeString(path, QString::fromUtf16(c.section), QString::fromUtf16(c.key), u"v"_s));
        EXPECT_EQ(bytes(), kept);
    }
    EXPECT_FALSE(IniFile::writeSection(path, u"s]\r\n[evil"_s, u"x"_s));
    EXPECT_EQ(bytes(), kept);
}

// A settings file of the program folder that is a link to a regular file is read and written through,
// the link staying a link; a link to anything else, or one in another folder (a card's), is never
// followed: it reads as missing and takes no write.
TEST_F(IniFileTest, ALinkInTheProgramFolderToAFileIsReadAndWrittenThrough)
{
    TempDir program, elsewhere;
    AppPaths::setProgramFolder(program.path());
    elsewhere.write(u"Kept.ini"_s, "[Path]\r\nRootPath=/data\r\n");
    QDir().mkpath(elsewhere.file(u"folder"_s));
    // symlink does not require its target to exist, which is what makes the dangling link to
    // "none" possible.
    const auto link = [](const QString& target, const QString& at) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
    };
    ASSERT_TRUE(link(elsewhere.file(u"Kept.ini"_s), program.file(u"TsSystem.ini"_s)));
    ASSERT_TRUE(link(elsewhere.file(u"folder"_s), program.file(u"History.ini"_s)));
    ASSERT_TRUE(link(elsewhere.file(u"none"_s), program.file(u"VR_PRINT.Ini"_s)));
    // Same target as the TsSystem.ini link, so only the folder the link lies in can make the
    // outcome differ.
    ASSERT_TRUE(link(elsewhere.file(u"Kept.ini"_s), dir.file(u"Option.ini"_s)));
    const struct {
        QString file;
        bool through;
    } rows[] = {
        {program.file(u"TsSystem.ini"_s), true},
        {program.file(u"History.ini"_s), false},
        {program.file(u"VR_PRINT.Ini"_s), false},
        {dir.file(u"Option.ini"_s), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        EXPECT_EQ(IniFile::readString(row.file, u"Path"_s, u"RootPath"_s), row.through ? u"/data"_s : QString());
        EXPECT_EQ(IniFile::writeString(row.file, u"Path"_s, u"CardMDBPath"_s, u"/cards"_s), row.through);
        // Replacing the file under the link's own name would leave a regular file here, and the
        // target would miss the change.
        EXPECT_TRUE(QFileInfo(row.file).isSymLink());
    }
    EXPECT_EQ(TempDir::read(elsewhere.file(u"Kept.ini"_s)), "[Path]\r\nRootPath=/data\r\nCardMDBPath=/cards\r\n");
    // The setting belongs to the process and not to the fixture, so it is reset for the tests that
    // run afterwards.
    AppPaths::setProgramFolder(QString());
}
