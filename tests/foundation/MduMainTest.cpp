/*
 * These tests pin down small shared helpers: path checks, null conversion, INI access and the
 * error boxes. The INI tests write through one helper and read back through its counterpart on a
 * real file. The error tests queue one answer for each expected box, trigger the boxes, then
 * inspect the recorded requests. One of them also marks a folder read-only through a static
 * database call, a state it has to lift again itself.
 */
#include "foundation/MduMain.h"
#include "platform/database/Dao.h"

#include "ScriptedMessages.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Either slash counts as a separator already present, and spaces after it are ignored but kept:
// "/data/  " stays as it is, while "/da ta" gains a slash. Empty input gives "/".
TEST(MduMainPaths, AddPathSepAppendsOnlyWhenMissing)
{
    struct Case { const char16_t* in; const char16_t* out; };
    const Case cases[] = {
        {u"/data/card", u"/data/card/"}, {u"/data/card/", u"/data/card/"}, {u"C:\\card\\", u"C:\\card\\"},
        {u"C:\\card\\  ", u"C:\\card\\  "}, {u"/data/  ", u"/data/  "}, {u"/da ta", u"/da ta/"}, {u"", u"/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MduMain::AddPathSep(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(MduMainPaths, IsFolderAndIsFileTellFoldersFilesAndMissingPathsApart)
{
    TempDir dir;
    const QString file = dir.write(u"Mst.MDB"_s, "x");
    EXPECT_TRUE(MduMain::IsFolder(dir.path()));
    EXPECT_FALSE(MduMain::IsFile(dir.path()));
    EXPECT_TRUE(MduMain::IsFile(file));
    EXPECT_FALSE(MduMain::IsFolder(file));
    EXPECT_FALSE(MduMain::IsFolder(dir.file(u"missing"_s)));
    EXPECT_FALSE(MduMain::IsFile(dir.file(u"missing"_s)));
    EXPECT_FALSE(MduMain::IsFolder(QString()));
    EXPECT_FALSE(MduMain::IsFile(QString()));
}

// Only null is replaced by NullToStr, so a numeric 0 keeps its type. NullToZero also turns empty
// text into a number, but a single space is not empty and comes back unchanged.
TEST(MduMainNulls, NullBecomesEmptyTextOrZero)
{
    EXPECT_EQ(MduMain::NullToStr(Variant::null()), Variant(QString()));
    EXPECT_EQ(MduMain::NullToStr(Variant(std::int16_t(0))), Variant(std::int16_t(0)));
    EXPECT_EQ(MduMain::NullToStr(Variant(u"x"_s)), Variant(u"x"_s));
    EXPECT_EQ(MduMain::NullToZero(Variant::null()).toDouble(), 0);
    EXPECT_TRUE(MduMain::NullToZero(Variant::null()).isNumber());
    EXPECT_TRUE(MduMain::NullToZero(Variant(QString())).isNumber());
    EXPECT_EQ(MduMain::NullToZero(Variant(2.5)), Variant(2.5));
    EXPECT_EQ(MduMain::NullToZero(Variant(u" "_s)), Variant(u" "_s));
}

TEST(MduMainIni, EntriesTakeSectionKeyFileValueInThatOrder)
{
    TempDir dir;
    const QString file = dir.file(u"TsSystem.ini"_s);
    // The file comes before the value. Both are strings, so swapping them would still compile. A
    // result other than 0 means the entry was written.
    EXPECT_NE(MduMain::WriteIniString(u"Company"_s, u"Path"_s, file, u"(株)ﾃｽﾄ鑑定"_s), 0);
    // Section and key are found whatever their case: written as Company and Path, read as company
    // and path.
    EXPECT_EQ(MduMain::ReadIniString(u"company"_s, u"path"_s, file), u"(株)ﾃｽﾄ鑑定"_s);
    EXPECT_EQ(MduMain::ReadIniString(u"Company"_s, u"Missing"_s, file), QString());
    EXPECT_EQ(MduMain::ReadIniSection(u"Missing"_s, file), QString());

    EXPECT_NE(MduMain::WriteIniSection(u"平坦"_s, file, u"1,平坦\r\n0,その他"_s), 0);
    // Entries go in separated by CR LF and come back separated by one null character, with none
    // after the last.
    EXPECT_EQ(MduMain::ReadIniSection(u"平坦"_s, file), u"1,平坦"_s + QChar(0) + u"0,その他"_s);

    // The parent folder does not exist, so the file cannot be created and both writers report 0.
    const QString unwritable = dir.file(u"missing/TsSystem.ini"_s);
    EXPECT_EQ(MduMain::WriteIniString(u"Company"_s, u"Path"_s, unwritable, u"x"_s), 0);
    EXPECT_EQ(MduMain::WriteIniSection(u"平坦"_s, unwritable, u"x"_s), 0);
}

TEST(MduMainErrors, UnexpectedErrorBoxShowsNumberAndCause)
{
    ScriptedMessages messages;
    // Two boxes are expected, one from each form of ShowErrMsg: an error object, then a number
    // with its text.
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    MduMain::ShowErrMsg(VbError(VbError::FileNotFound));
    MduMain::ShowErrMsg(-2147467259, u"原因"_s);

    ASSERT_EQ(messages.shown().size(), 2);
    const MessageRequest& box = messages.shown()[0];
    EXPECT_EQ(box.text, u"原因不明のｴﾗｰが発生しました。\r\n"
                        "続行しても同じｴﾗｰが出るようでしたら\r\n"
                        "このﾒｯｾｰｼﾞの内容を\r\n"
                        "ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。\r\n"
                        "\r\n"
                        "ｴﾗｰ番号：53\r\n"
                        "ｴﾗｰ原因：File not found"_s);
    EXPECT_EQ(box.title, u"原因不明ｴﾗｰ"_s);
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_TRUE(messages.shown()[1].text.endsWith(u"\r\nｴﾗｰ番号：-2147467259\r\nｴﾗｰ原因：原因"_s));
}

// Two refusals of the database are states the user can act on: told as such, never as an
// unexpected error with a call to the maker. The read-only refusal is known by its number, also
// once the folder is writable again; a ReadOnly error of another cause stays unexpected, whatever
// its text.
TEST(MduMainErrors, RefusalsOfTheDatabaseTellTheStateOfTheData)
{
    TempDir card;
    const QString holder = u"このﾃﾞｰﾀは次の利用者が編集中です。\r\n\r\n利用者：yamada"_s;
    // The call is static, so the mark belongs to the folder's path and not to an object, and has
    // to be taken off again below.
    dao::Database::setFolderReadOnly(card.path(), true, holder);
    const QString unexpected = u"原因不明ｴﾗｰ"_s;
    // The table is filled while the folder is still marked, so the refusal in the first case can
    // pick up the holder's text. The last case carries that same text under the plain ReadOnly
    // number and must still count as unexpected.
    const struct {
        dao::DaoError error;
        QString title;
        QStringList parts;
    } cases[] = {
        {dao::readOnlyRefusal(card.file(u"Terrion.MDB"_s)), u"Valmora_V7"_s,
         {u"読み取り専用で開いているため、変更を保存できません。"_s, holder}},
        {dao::error(dao::DaoError::Locked), u"Valmora_V7"_s,
         {u"他のｳｨﾝﾄﾞｳまたは他のｺﾝﾋﾟｭｰﾀが使用中"_s, u"もう一度実行してください。"_s}},
        {dao::error(dao::DaoError::ReadOnly), unexpected, {u"ｴﾗｰ番号：3027"_s}},
        {dao::DaoError(dao::DaoError::ReadOnly, holder), unexpected, {u"ｴﾗｰ番号：3027"_s}},
    };
    // Lifted before any error is shown, so the first message has to rely on what the error itself
    // carries.
    dao::Database::setFolderReadOnly(card.path(), false);
    for (const auto& c : cases) {
        // A fresh recorder for each case makes entry 0 that case's own box.
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        MduMain::ShowErrMsg(c.error);
        ASSERT_EQ(messages.shown().size(), 1);
        const MessageRequest& box = messages.shown()[0];
        EXPECT_EQ(box.title, c.title) << box.text.toStdString();
        EXPECT_EQ(box.text.contains(u"ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ"_s), c.title == unexpected) << box.text.toStdString();
        for (const QString& part : c.parts)
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString() << " lacks " << part.toStdString();
    }
}

// Number 0 stands for no error in both forms, even when a text comes with it.
TEST(MduMainErrors, ErrorNumberZeroShowsNoBox)
{
    ScriptedMessages messages; // any box fails the test
    MduMain::ShowErrMsg(0, u"ignored"_s);
    MduMain::ShowErrMsg(VbError(0, QString()));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Unlike ShowErrMsg, number 0 with an empty cause still brings up a box, and the text ends in a
// line break after the cause.
TEST(MduMainErrors, FatalErrorBoxIsShownWhateverTheNumber)
{
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    MduMain::ShowFatalErrMsg(VbError(VbError::Overflow));
    MduMain::ShowFatalErrMsg(0, QString());

    ASSERT_EQ(messages.shown().size(), 2);
    const MessageRequest& box = messages.shown()[0];
    EXPECT_EQ(box.text, u"このﾒｯｾｰｼﾞの内容を\r\n"
                        "ﾃｽﾊﾞﾙｿﾌﾄｳｪｱ迄ご連絡ください。\r\n"
                        "\r\n"
                        "ｴﾗｰ番号：6\r\n"
                        "ｴﾗｰ原因：Overflow\r\n"_s);
    EXPECT_EQ(box.title, u"致命的ｴﾗｰ"_s);
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.shown()[1].text.endsWith(u"ｴﾗｰ番号：0\r\nｴﾗｰ原因：\r\n"_s));
}
