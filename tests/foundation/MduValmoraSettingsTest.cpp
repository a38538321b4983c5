#include "foundation/MduValmora.h"

#include "platform/AppPaths.h"
#include "platform/Cp932.h"

#include "TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MduValmoraSettings : public ::testing::Test {
protected:
    TempDir program;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

} // namespace

TEST_F(MduValmoraSettings, ReadEachItsOwnKeyOfTsSystemIni)
{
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
    program.write(u"TsSystem.ini"_s, "[KenName]\r\nName=x\r\n");
    EXPECT_EQ(MduValmora::GetKenCode(), QString());
    EXPECT_EQ(MduValmora::GetCompany(), QString());
}

TEST_F(MduValmoraSettings, FolderChoiceIsStoredInTheFileWhateverItsSpelling)
{
    MduValmora::SetKenShiFDCDPath(u"/media/フロッピー"_s);
    EXPECT_EQ(TempDir::read(program.file(u"TsSystem.ini"_s)),
              Cp932::encode(u"[KenShiFDCDPath]\r\nMode=/media/フロッピー\r\n"_s));

    ASSERT_TRUE(QDir(program.path()).rename(u"TsSystem.ini"_s, u"TSSYSTEM.INI"_s));
    MduValmora::SetKenShiFDCDPath(u"/media/cd"_s);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList{u"TSSYSTEM.INI"_s});
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), u"/media/cd"_s);
}
