/*
 * These tests check that each setting is read from and written to its own section and key of an
 * INI file in the program folder. The fixture points the process-wide program folder at a
 * temporary one, so the getters and setters need no path. File contents are compared as CP932
 * bytes, which checks the encoding and the layout together.
 */
#include "foundation/MduValmora.h"

#include "platform/AppPaths.h"
#include "platform/Cp932.h"

#include "TempDir.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// TearDown runs before the member folder is destroyed, so the global path is reset while the
// folder still exists.
class MduValmoraSettings : public ::testing::Test {
protected:
    TempDir program;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

} // namespace

TEST_F(MduValmoraSettings, ReadEachItsOwnKeyOfTsSystemIni)
{
    // KenName holds Name ahead of Code, so a getter that took the section's first entry would
    // return 東京都 instead of 13.
    program.write(u"TsSystem.ini"_s, Cp932::encode(u"[KenName]\r\nName=東京都\r\nCode=13\r\n"
                                                   "[Company]\r\nPath=(株)ﾃｽﾊﾞﾙ鑑定\r\n"
                                                   "[Address]\r\nPath=東京都千代田区１－１\r\n"
                                                   "[KenShiFDCDPath]\r\nMode=/media/cdrom\r\n"_s));
    EXPECT_EQ(MduValmora::GetKenCode(), u"13"_s);
    EXPECT_EQ(MduValmora::GetCompany(), u"(株)ﾃｽﾊﾞﾙ鑑定"_s);
    EXPECT_EQ(MduValmora::GetAddress(), u"東京都千代田区１－１"_s);
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), u"/media/cdrom"_s);
}

TEST_F(MduValmoraSettings, MissingFileOrKeysReadEmpty)
{
    EXPECT_EQ(MduValmora::GetKenCode(), QString());
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), QString());
    // The section now exists but its Code key does not, which must read as empty just like a
    // missing file.
    program.write(u"TsSystem.ini"_s, "[KenName]\r\nName=x\r\n");
    EXPECT_EQ(MduValmora::GetKenCode(), QString());
    EXPECT_EQ(MduValmora::GetCompany(), QString());
}

TEST_F(MduValmoraSettings, FolderChoiceIsStoredInTheFileWhateverItsSpelling)
{
    MduValmora::SetKenShiFDCDPath(u"/media/フロッピー"_s);
    EXPECT_EQ(TempDir::read(program.file(u"TsSystem.ini"_s)),
              Cp932::encode(u"[KenShiFDCDPath]\r\nMode=/media/フロッピー\r\n"_s));

    // On a case-sensitive file system the next write must find the renamed file; otherwise it
    // would create a second one beside it, which the file list would show.
    ASSERT_TRUE(QDir(program.path()).rename(u"TsSystem.ini"_s, u"TSSYSTEM.INI"_s));
    MduValmora::SetKenShiFDCDPath(u"/media/cd"_s);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList{u"TSSYSTEM.INI"_s});
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), u"/media/cd"_s);
}

TEST_F(MduValmoraSettings, EverySettingHasItsOwnSectionAndKey)
{
    using namespace MduValmora;
    // The stored text is kept apart from the argument because some setters take a number:
    // SetViewMode(2) writes "2" and its getter returns that as text.
    struct Setting {
        QString file, section, key, stored;
        std::function<void()> write;
        std::function<QString()> read;
    };
    const QString system = u"TsSystem.ini"_s;
    const QString v = u"値"_s;
    const Setting settings[] = {
        {system, u"RootPath"_s, u"Path"_s, v, [&] { SetRootPath(v); }, GetRootPath},
        {system, u"CardMDBPath"_s, u"Path"_s, v, [&] { SetCardFolder(v); }, GetCardFolder},
        {system, u"Address"_s, u"Path"_s, v, [&] { SetAddress(v); }, GetAddress},
        {system, u"Company"_s, u"Path"_s, v, [&] { SetCompany(v); }, GetCompany},
        {system, u"Tel"_s, u"Path"_s, v, [&] { SetTel(v); }, GetTel},
        {system, u"FAX"_s, u"Path"_s, v, [&] { SetFax(v); }, GetFax},
        {system, u"KenName"_s, u"Code"_s, u"13"_s, [] { SetKenCode(u"13"_s); }, GetKenCode},
        {system, u"KenName"_s, u"Name"_s, v, [&] { SetKenName(v); }, GetKenName},
        {system, u"View"_s, u"Mode"_s, u"2"_s, [] { SetViewMode(2); }, GetViewMode},
        {system, u"SearchFolder"_s, u"Mode"_s, v, [&] { SetSearchFolder(v); }, GetSearchFolder},
        {system, u"SearchValue"_s, u"Mode"_s, v, [&] { SetSearchValue(v); }, GetSearchValue},
        {system, u"SearchPlace"_s, u"Mode"_s, v, [&] { SetSearchPlace(v); }, GetSearchPlace},
        {system, u"BaishuTensoHouhou"_s, u"Mode"_s, v, [&] { SetBaishuTensoHouhou(v); }, GetBaishuTensoHouhou},
        {system, u"SpreadDirect"_s, u"FrmHijun"_s, u"4"_s, [] { SetSpreadDirect(u"FrmHijun"_s, 4); },
         [] { return GetSpreadDirect(u"FrmHijun"_s); }},
        {u"History.ini"_s, u"History"_s, u"Path"_s, v, [&] { SetHistoryPath(v); }, GetHistoryPath},
    };
    // All files are removed before each round. A value left by an earlier setting therefore cannot
    // satisfy a later read, and the file holds just the one entry.
    for (const Setting& s : settings) {
        SCOPED_TRACE((s.section + u"/"_s + s.key).toStdString());
        for (const QString& name : QDir(program.path()).entryList(QDir::Files))
            QFile::remove(program.file(name));
        EXPECT_EQ(s.read(), QString()); // no file yet
        s.write();
        // The whole file is compared, so a setter that also touched another key or section would
        // fail here.
        EXPECT_EQ(TempDir::read(program.file(s.file)), Cp932::encode(u"[%1]\r\n%2=%3\r\n"_s.arg(s.section, s.key, s.stored)));
        EXPECT_EQ(s.read(), s.stored);
    }
}

TEST_F(MduValmoraSettings, LongValuesReadBackCutTo254Bytes)
{
    // Each 鑑 takes two bytes in CP932, so 200 of them make 400 bytes; the 254 that come back hold
    // 127 characters.
    MduValmora::SetCompany(QString(200, u'鑑'));
    EXPECT_EQ(MduValmora::GetCompany(), QString(127, u'鑑'));
}
