#include "platform/AppPaths.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AppPaths, FindsFixedFileNamesWithoutRegardToCase)
{
    TempDir dir;
    dir.write(u"code.INI"_s, "x");
    dir.write(u"Mst.MDB"_s, "x");
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"Code.Ini"_s), dir.path() + u"/code.INI"_s);
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"Mst.MDB"_s), dir.path() + u"/Mst.MDB"_s);
    EXPECT_EQ(AppPaths::findFile(dir.path(), u"TsSystem.ini"_s), dir.path() + u"/TsSystem.ini"_s);
}

TEST(AppPaths, ProgramFolderCanBeMovedAndRestored)
{
    EXPECT_EQ(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
    AppPaths::setProgramFolder(u"/opt/valmora"_s);
    EXPECT_EQ(AppPaths::programFolder(), u"/opt/valmora"_s);
    AppPaths::setProgramFolder(QString());
    EXPECT_EQ(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
}
