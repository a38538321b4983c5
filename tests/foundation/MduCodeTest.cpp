/*
 * Checks the default code file and the loader that turns its sections into numbered lists of codes
 * and names. Each test works in a program folder of its own: it writes Code.ini or single sections
 * there, loads lists through MduCode and compares the result with fixed counts and texts. The
 * loaded lists are shared static state, so a change to the file shows only after another load. The
 * file's text is also decoded by an outside converter, so that the program's own reading and
 * writing do not vouch for each other.
 */
#include "foundation/MduCode.h"
#include "foundation/MduMain.h"
#include "foundation/MduStartUp.h"

#include "platform/AppPaths.h"

#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lines of each default list, in list order.
constexpr int kDefaultLines[MduCode::ListCount] = {
    2, 3, 7, 9, 2, 6, 9, 3, 2, 14, 5, 2, 2, 2, 4, 4, 16, 3, 21, 3, 4, 3, 4, 30, 21, 39, 36, 8, 21, 15, 16, 6, 4, 23,
    8, 2, 4, 10, 2, 4, 3, 5, 4, 4, 3, 3, 2, 3, 3, 3, 3, 5, 17, 4, 3, 3, 4, 3, 4, 6, 3, 6, 2, 4, 3, 3, 2};

// The program folder is a process-wide setting. TearDown resets it before the member folder is
// removed, so the next test does not inherit a path that is gone.
class CodeLists : public ::testing::Test {
protected:
    TempDir program;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    void loadAll()
    {
        for (int n = 1; n <= MduCode::ListCount; ++n)
            MduCode::LoadCodeList(n);
    }
};

// The file as the system's own converter reads it.
QString iconvToUtf8(const QString& path)
{
    // An iconv that is missing, fails or meets bytes outside the code page gives a null string.
    // The callers see that as empty text or as a wrong number of sections.
    QProcess iconv;
    iconv.start(u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-8"_s, path});
    if (!iconv.waitForFinished() || iconv.exitCode() != 0)
        return QString();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

} // namespace

TEST_F(CodeLists, DefaultFileHoldsTheSixtySevenListsInOrder)
{
    const QString path = program.file(u"Code.ini"_s);
    ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(path));
    const QByteArray bytes = TempDir::read(path);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Each CR LF pair contains one LF, so equal counts mean that no LF stands alone.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";

    const QString text = iconvToUtf8(path);
    ASSERT_FALSE(text.isEmpty()) << "iconv refused the file";
    // The text ends with a line break, so the split leaves one empty piece at the end. It is taken
    // off here, and any other empty line fails in the loop.
    QStringList lines = text.split(u"\r\n"_s);
    ASSERT_EQ(lines.takeLast(), QString());

    QStringList sections;
    QList<QStringList> bodies;
    for (const QString& line : lines) {
        ASSERT_FALSE(line.isEmpty());
        // A header opens a new body, and the lines after it go to the last body. "[資格]" has four
        // characters; taking two from position 1 leaves 資格. The two lists grow together, so one
        // index serves both.
        if (line.startsWith(u'[')) {
            sections.append(line.mid(1, line.size() - 2));
            bodies.append(QStringList());
        } else {
            ASSERT_FALSE(bodies.isEmpty()) << "a line before the first section";
            bodies.last().append(line);
        }
    }
    ASSERT_EQ(sections.size(), 67);
    // Lists are numbered from 1 and the containers from 0, so list 6 is bodies[5], which must hold
    // kDefaultLines[5], that is 6 lines.
    for (int n = 1; n <= 67; ++n)
        EXPECT_EQ(bodies[n - 1].size(), kDefaultLines[n - 1]) << "list " << n;
    // There are 67 headers and 487 entries, the sum of kDefaultLines, so 554 lines in all. This
    // catches a change in the file's total size that the samples below would not show.
    EXPECT_EQ(lines.size(), 67 + 487);

    struct Expected { int list; const char16_t* section; int line; const char16_t* text; };
    const Expected expected[] = {
        {1, u"資格", 1, u"1,不動産鑑定士"},
        {3, u"土地用途区分", 1, u"00,住宅地"},
        {6, u"構造", 6, u"8,その他"},
        {10, u"道路の種類", 14, u"00,道路"},
        {17, u"用途地域", 9, u"11,第１種低層住居専用地域"},
        {19, u"その他の地域・地区等", 17, u"17,住宅付置に関する指導要綱"},
        {24, u"公園法", 5, u"14,国立公園（普通地域）"},
        {26, u"宅地－個別要因", 1, u"1111,街路,道路の系統・連続性"},
        {29, u"宅地見込－地域要因", 16, u"2231,宅地造成,造成の難易・必要の程度"},
        {31, u"林地－地域要因", 16, u"3251,その他,その他"},
        {34, u"土地の種別", 23, u"00,その他"},
        {53, u"保安林の種類", 11, u"11,なだれ防止保安林"},
        {67, u"新築中古", 2, u"2,中古"},
    };
    for (const auto& e : expected) {
        // The samples lie across the file, many on the last line of their list, where a shifted or
        // cut list would show. value() gives an empty string for a line that does not exist, so a
        // short list fails the comparison instead of stopping the program.
        EXPECT_EQ(sections[e.list - 1], QString::fromUtf16(e.section)) << "list " << e.list;
        EXPECT_EQ(bodies[e.list - 1].value(e.line - 1), QString::fromUtf16(e.text)) << "list " << e.list;
    }
}

TEST_F(CodeLists, DefaultFileIsWhatWritingItsSectionsOneByOneGives)
{
    const QString defaults = program.file(u"defaults.ini"_s);
    const QString bySection = program.file(u"sections.ini"_s);
    ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(defaults));
    // Only the header lines are kept, in file order. The second file must be written in that same
    // order for the bytes to match.
    const QStringList sections = iconvToUtf8(defaults).split(u"\r\n"_s).filter(QRegularExpression(u"^\\["_s));
    ASSERT_EQ(sections.size(), 67);
    for (QString section : sections) {
        section = section.mid(1, section.size() - 2);
        // ReadIniSection returns the lines of a section with a null character between them, while
        // WriteIniSection is given them with CR LF. Each null is therefore replaced before the
        // lines are written to the other file.
        const QString lines = MduMain::ReadIniSection(section, defaults).replace(QChar(0), u"\r\n"_s);
        ASSERT_NE(MduMain::WriteIniSection(section, bySection, lines), 0);
    }
    // Comparing raw bytes covers the encoding, line ends and section order as well as the text.
    EXPECT_EQ(TempDir::read(bySection), TempDir::read(defaults));
}

TEST_F(CodeLists, DefaultListsLoadWithCodesAndNames)
{
    ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(program.file(u"Code.ini"_s)));
    loadAll();
    for (int n = 1; n <= MduCode::ListCount; ++n)
        EXPECT_EQ(MduCode::CodeCount(n), kDefaultLines[n - 1]) << "list " << n;

    EXPECT_EQ(MduCode::CodeNameAt(6, 1), u"鉄骨鉄筋コンクリート造"_s);
    EXPECT_EQ(MduCode::CodeNameAt(6, 6), u"その他"_s);
    // List 6 has six entries, numbered from 1. Both 7, just past the end, and 0, just before the
    // start, give a null or empty name rather than an error.
    EXPECT_EQ(MduCode::CodeNameAt(6, 7), QString());
    EXPECT_EQ(MduCode::CodeNameAt(6, 0), QString());
    EXPECT_EQ(MduCode::CodeItems(3).first().code, u"00"_s);

    // Lists 26 to 31 hold a code, a group and an item: the item is the name.
    struct Entry { int list; int n; const char16_t* code; const char16_t* name; };
    const Entry entries[] = {
        {25, 21, u"00", u"その他"},
        {26, 1, u"1111", u"道路の系統・連続性"},
        {27, 36, u"1264", u"その他"},
        {28, 4, u"2121", u"用途地域"},
        {30, 12, u"3141", u"保安林"},
        {31, 16, u"3251", u"その他"},
        {32, 1, u"1", u"人力"},
    };
    for (const auto& e : entries) {
        // CodeItems is indexed from 0 and CodeNameAt from 1, so entry 36 of list 27 is at(35) in
        // the one and 36 in the other. Both ways must give the same name.
        const CodeItem& item = MduCode::CodeItems(e.list).at(e.n - 1);
        EXPECT_EQ(item.code, QString::fromUtf16(e.code)) << "list " << e.list;
        EXPECT_EQ(item.name, QString::fromUtf16(e.name)) << "list " << e.list;
        EXPECT_EQ(MduCode::CodeNameAt(e.list, e.n), QString::fromUtf16(e.name));
    }

    // Valid numbers run from 1 to 67. The values just outside and a negative one must load nothing
    // and read as an empty list.
    for (int outside : {0, 68, -1}) {
        MduCode::LoadCodeList(outside);
        EXPECT_EQ(MduCode::CodeCount(outside), 0);
        EXPECT_EQ(MduCode::CodeNameAt(outside, 1), QString());
    }
}

TEST_F(CodeLists, FileIsFoundWhateverTheCaseOfItsName)
{
    // Each spelling gets a fresh folder, so the file found can only be the one just written. On a
    // file system that tells case apart, a plain open by one fixed spelling would miss the others.
    for (const QString& name : {u"code.ini"_s, u"CODE.INI"_s, u"Code.ini"_s}) {
        TempDir folder;
        AppPaths::setProgramFolder(folder.path());
        ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(folder.file(name)));
        MduCode::LoadCodeList(6);
        EXPECT_EQ(MduCode::CodeCount(6), 6) << name.toStdString();
    }
}

TEST_F(CodeLists, ReloadReplacesTheListAndAMissingFileOrSectionEmptiesIt)
{
    const QString path = program.file(u"Code.ini"_s);
    ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(path));
    MduCode::LoadCodeList(1);
    MduCode::LoadCodeList(2);
    ASSERT_EQ(MduCode::CodeCount(1), 2);

    // Writing the section replaces its two lines with one. The load that follows must drop the old
    // entries too: adding to them would give 3 instead of 1.
    ASSERT_NE(MduMain::WriteIniSection(u"資格"_s, path, u"7,鑑定士"_s), 0);
    MduCode::LoadCodeList(1);
    ASSERT_EQ(MduCode::CodeCount(1), 1);
    EXPECT_EQ(MduCode::CodeNameAt(1, 1), u"鑑定士"_s);
    // List 2 was loaded before the change and is not loaded again, so its 3 entries show that
    // loading list 1 touches no other list.
    EXPECT_EQ(MduCode::CodeCount(2), 3) << "other lists stay as loaded";

    ASSERT_TRUE(QFile::remove(path));
    MduCode::LoadCodeList(1);
    EXPECT_EQ(MduCode::CodeCount(1), 0);
}

TEST_F(CodeLists, FirstLineSetsTheLayoutOfEveryLine)
{
    // Each case gives the lines of one section and the items expected from them. The number of
    // commas in the first line decides where the name is: "1,g,n" has two, so in "3,i,j,k" the
    // name is "j,k".
    struct Case { const char16_t* lines; QList<CodeItem> items; };
    const Case cases[] = {
        // one comma first: the rest of a later line, commas included, is the name
        {u"1,a\r\n2,b,c", {{u"1"_s, u"a"_s}, {u"2"_s, u"b,c"_s}}},
        // two commas first: the third field, holding the rest of the line, is the name
        {u"1,g,n\r\n3,i,j,k", {{u"1"_s, u"n"_s}, {u"3"_s, u"j,k"_s}}},
        // three commas first: the third field is the name, the fourth is dropped
        {u"1,g,n,x\r\n2,h,m,y,z", {{u"1"_s, u"n"_s}, {u"2"_s, u"m"_s}}},
        // a line with fewer commas keeps the fields the line before left
        {u"1,g,n\r\n2,h", {{u"1"_s, u"n"_s}, {u"2"_s, u"n"_s}}},
        {u"1,a\r\n2", {{u"1"_s, u"a"_s}, {u"2"_s, u"a"_s}}},
        {u"1,a\r\n,", {{u"1"_s, u"a"_s}, {QString(), QString()}}},
        // no comma in the first line: no name field, nothing loads
        {u"abc\r\n1,x", {}},
    };
    const QString path = program.file(u"Code.ini"_s);
    for (const auto& c : cases) {
        // The write replaces the section left by the case before, so the cases do not add up. The
        // sizes are asserted before the loop because it indexes both lists.
        ASSERT_NE(MduMain::WriteIniSection(u"資格"_s, path, QString::fromUtf16(c.lines)), 0);
        MduCode::LoadCodeList(1);
        const QList<CodeItem>& items = MduCode::CodeItems(1);
        ASSERT_EQ(items.size(), c.items.size()) << QString::fromUtf16(c.lines).toStdString();
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].code, c.items[i].code) << QString::fromUtf16(c.lines).toStdString();
            EXPECT_EQ(items[i].name, c.items[i].name) << QString::fromUtf16(c.lines).toStdString();
        }
    }
}

TEST_F(CodeLists, OneReadOfAllListsMatchesListByList)
{
    const QString path = program.file(u"Code.ini"_s);
    ASSERT_TRUE(MduStartUp::WriteDefaultCodeIni(path));
    // One section is changed from its default, so the comparison also covers a list that only the
    // file on disk can explain.
    ASSERT_NE(MduMain::WriteIniSection(u"資格"_s, path, u"7,鑑定士"_s), 0);
    MduCode::LoadCodeLists();
    // The lists are copied out here because loadAll() below refills the same shared storage;
    // without copies the comparison would set the second load against itself.
    QList<QList<CodeItem>> together;
    for (int n = 1; n <= MduCode::ListCount; ++n)
        together.append(MduCode::CodeItems(n));
    // Index 0 is list 1, now with its single changed line, and index 1 is list 2 with its 3
    // default lines.
    EXPECT_EQ(together[0].size(), 1);
    EXPECT_EQ(together[1].size(), 3);

    loadAll();
    for (int n = 1; n <= MduCode::ListCount; ++n) {
        const QList<CodeItem>& single = MduCode::CodeItems(n);
        ASSERT_EQ(together[n - 1].size(), single.size()) << "list " << n;
        for (qsizetype i = 0; i < single.size(); ++i) {
            EXPECT_EQ(together[n - 1][i].code, single[i].code) << "list " << n;
            EXPECT_EQ(together[n - 1][i].name, single[i].name) << "list " << n;
        }
    }

    // Every list was filled just before, so the zero counts show that a load without a file clears
    // old entries instead of keeping them.
    ASSERT_TRUE(QFile::remove(path));
    MduCode::LoadCodeLists();
    for (int n = 1; n <= MduCode::ListCount; ++n)
        EXPECT_EQ(MduCode::CodeCount(n), 0) << "list " << n;
}
