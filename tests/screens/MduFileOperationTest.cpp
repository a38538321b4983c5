#include "screens/MduFileOperation.h"

#include "ScriptedMessages.h"
#include "ShiftJisFolder.h"
#include "TempDir.h"
#include "UserTrash.h"

#include "platform/FolderLock.h"
#include "platform/database/Dao.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

constexpr std::int32_t CopyCardFolder = FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir; // 529
static_assert(CopyCardFolder == 529);

// Every entry under the folder with its contents ("/" ending a folder).
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        entries.insert(info.isDir() ? name + u"/"_s : name, info.isDir() ? QByteArray() : TempDir::read(info.filePath()));
    }
    return entries;
}

// A card folder with Japanese names, a sub-folder, an empty folder and a hidden file.
QString cardFolder(const TempDir& dir)
{
    dir.write(u"カード１/物件.MDB"_s, "database");
    dir.write(u"カード１/資料/メモ　１.txt"_s, "\x83\x81\x83\x82");
    dir.write(u"カード１/.設定"_s, "hidden");
    QDir().mkpath(dir.file(u"カード１/空"_s));
    return dir.file(u"カード１"_s);
}

} // namespace

TEST(ShCopyFolder, CopiesTheWholeTreeUnderTheTargetName)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    const QString target = dir.file(u"保管/コピー～カード１"_s);
    EXPECT_EQ(ShCopyFolder(source, target, CopyCardFolder), ShOk);
    EXPECT_EQ(tree(target), tree(source));
    EXPECT_EQ(tree(source).size(), 5);

    // Without FofMultiDestFiles the target is the folder the copy goes into.
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"保管"_s), FofNoConfirmation), ShOk);
    EXPECT_EQ(tree(dir.file(u"保管/カード１"_s)), tree(source));
}

TEST(ShCopyFolder, ExistingTargetReceivesTheFilesReplacingItsOwn)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    dir.write(u"先/物件.MDB"_s, "old");
    dir.write(u"先/他.txt"_s, "kept");
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"先"_s), CopyCardFolder), ShOk);
    EXPECT_EQ(TempDir::read(dir.file(u"先/物件.MDB"_s)), "database");
    EXPECT_EQ(TempDir::read(dir.file(u"先/他.txt"_s)), "kept");
}

TEST(ShCopyFolder, RefusesAMissingSourceAndATargetInsideTheSource)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    const auto before = tree(dir.path());
    ScriptedMessages boxes;
    for (int i = 0; i < 4; ++i)
        boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(ShCopyFolder(dir.file(u"無い"_s), dir.file(u"先"_s), CopyCardFolder), ShNotFound);
    EXPECT_EQ(ShCopyFolder(source, source, CopyCardFolder), ShBadTarget);
    EXPECT_EQ(ShCopyFolder(source, source + u"/資料/中"_s, CopyCardFolder), ShBadTarget);
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"."_s), FofNoConfirmation), ShBadTarget) << "into its own folder";
    EXPECT_EQ(ShCopyFolder(source, source, CopyCardFolder | FofNoErrorUi), ShBadTarget) << "no box";
    EXPECT_EQ(tree(dir.path()), before);
    ASSERT_EQ(boxes.shown().size(), 4);
    EXPECT_EQ(boxes.shown()[0].text, u"「無い」が見つかりません。"_s);
    EXPECT_EQ(boxes.shown()[1].text, u"コピー先がコピー元のフォルダと同じか、その中にあります。"_s);
    EXPECT_EQ(boxes.shown()[1].title, u"フォルダのコピー"_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Critical);
}

TEST(ShCopyFolder, AFailedCopyLeavesNoHalfFolder)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    dir.write(u"先/資料"_s, "a file where the copy needs a folder");
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"先"_s), CopyCardFolder), ShFailed);
    EXPECT_EQ(boxes.shown().value(0).text, u"「"_s + QFileInfo(source).fileName() + u"」をコピーできませんでした。"_s);
    EXPECT_TRUE(QFileInfo::exists(dir.file(u"先/資料"_s))) << "what was there stays";

    // A path deep in the source that grows too long for the file system where the copy is built
    // (a sibling named longer than the source).
    QString deep = source;
    while (deep.toUtf8().size() < 3990)
        deep += u"/"_s + QString(100, u'x');
    deep += u"/"_s + QString(4090 - deep.toUtf8().size() - 1, u'y');
    ASSERT_EQ(deep.toUtf8().size(), 4090);
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString target = dir.file(QString(80, u'コ'));
    EXPECT_EQ(ShCopyFolder(source, target, CopyCardFolder), ShFailed);
    EXPECT_FALSE(QFileInfo::exists(target)) << "the copy it began is gone";
}

TEST(ShDeleteFolder, MovesTheFolderIntoTheTrashAfterAsking)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString folder = cardFolder(dir);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes);
    EXPECT_EQ(ShDeleteFolder(folder, FofAllowUndo), ShOk);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"「カード１」をごみ箱に移動しますか？"_s);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(trash.files(), QStringList{u"カード１"_s});
    EXPECT_EQ(tree(trash.path() + u"/files/カード１"_s).size(), 5);
}

// The trash lies in the data folder the freedesktop.org rule names, reached by its bytes: a home or
// data folder named by another system in Shift_JIS holds it too.
TEST(ShDeleteFolder, TheTrashLiesInTheDataFolderByItsBytes)
{
    TempDir dir;
    const ShiftJisFolder named(dir.path());   // プログラム
    ASSERT_TRUE(named.made());
    const struct {
        const char* what;
        QString home, dataHome;   // a null data home: unset
        QByteArray trashed;       // in the Shift_JIS folder
    } rows[] = {
        {"XDG_DATA_HOME", dir.path(), named.path() + u"/data"_s, "data/Trash/files/カード１"},
        {"HOME without XDG_DATA_HOME", named.path(), QString(), ".local/share/Trash/files/カード１"},
        {"HOME when XDG_DATA_HOME is not absolute", named.path(), u"relative/data"_s, ".local/share/Trash/files/カード１.2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ScopedEnv home("HOME", row.home), data("XDG_DATA_HOME", row.dataHome);
        const QString folder = cardFolder(dir);
        ScriptedMessages none;
        ASSERT_EQ(ShDeleteFolder(folder, FofAllowUndo | FofNoConfirmation), ShOk);
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(named.read(row.trashed + "/物件.MDB"), "database");
        const QByteArray info = named.read(QByteArray(row.trashed).replace("/files/", "/info/") + ".trashinfo");
        EXPECT_TRUE(info.contains("\nPath=" + QFile::encodeName(folder).toPercentEncoding("/") + '\n')) << info.toStdString();
    }
}

TEST(ShDeleteFolder, NoMeansNothingIsDeleted)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString folder = cardFolder(dir);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No);
    EXPECT_EQ(ShDeleteFolder(folder, FofAllowUndo), ShCancelled);
    EXPECT_EQ(tree(folder).size(), 5);
    EXPECT_TRUE(trash.files().isEmpty());
}

TEST(ShDeleteFolder, WithoutATrashNothingIsDeleted)
{
    TempDir dir;
    // The data folder is a file: no trash can be made there.
    const Trash trash(dir, dir.write(u"data"_s, "not a folder"));
    const QString folder = cardFolder(dir);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(ShDeleteFolder(folder, FofAllowUndo | FofNoConfirmation), ShFailed);
    EXPECT_EQ(tree(folder).size(), 5);
    EXPECT_EQ(boxes.shown().value(0).text, u"「"_s + QFileInfo(folder).fileName() + u"」をごみ箱に移動できませんでした。"_s);
}

TEST(ShDeleteFolder, WithoutUndoTheFolderIsRemovedForGood)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString folder = cardFolder(dir);
    EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation), ShOk);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(trash.files().isEmpty());
    EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation | FofNoErrorUi), ShNotFound);
}

// A card this process holds (its lock, or a database of it open here) is neither copied over nor
// deleted: the windows holding it would lose their files under them.
TEST(ShCopyFolder, ACardThisProcessHoldsIsNeitherCopiedOverNorDeleted)
{
    const struct {
        const char* what;
        std::function<std::shared_ptr<void>(const QString& card)> hold;
    } cases[] = {
        {"its lock",
         [](const QString& card) {
             auto lock = std::make_shared<FolderLock>(card);
             EXPECT_EQ(lock->lock(), FolderLock::Result::Taken);
             return std::shared_ptr<void>(lock);
         }},
        {"a database open",
         [](const QString& card) { return std::shared_ptr<void>(dao::Database::open(card + u"/物件.MDB"_s)); }},
        {"a database of a folder in it open",
         [](const QString& card) {
             QDir().mkpath(card + u"/資料"_s);
             dao::Database::create(card + u"/資料/Hikaku.MDB"_s)->close();
             return std::shared_ptr<void>(dao::Database::open(card + u"/資料/Hikaku.MDB"_s));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString source = cardFolder(dir);
        const QString card = dir.file(u"先"_s);
        QDir().mkpath(card);
        dao::Database::create(card + u"/物件.MDB"_s)->close();
        const auto held = c.hold(card);
        const auto before = tree(card);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        EXPECT_EQ(ShCopyFolder(source, card, CopyCardFolder), ShInUse);
        EXPECT_EQ(ShDeleteFolder(card, FofNoConfirmation), ShInUse);
        EXPECT_EQ(tree(card), before);
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown()[0].text.contains(FolderLock::HeldElsewhereText));
    }
}

// A card another window edits whose lock file has a second name in a linked copy (cp -al): while the
// lock is held, neither folder is deleted, moved to the trash nor copied over (either may be the one
// edited); the card's refusal says a window edits it, the copy's names the shared lock file. Once it
// is let go, the copy's lock is a leftover and the copy goes.
TEST(ShDeleteFolder, ACardHeldThroughALockWithOtherNamesStays)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString card = cardFolder(dir), copy = dir.file(u"コピー"_s), source = dir.file(u"元"_s);
    QDir().mkpath(copy);
    QDir().mkpath(source);
    auto editor = std::make_unique<FolderLock>(card);
    ASSERT_EQ(editor->lock(), FolderLock::Result::Taken);
    ASSERT_EQ(::link(QFile::encodeName(card + u'/' + FolderLock::FileName).constData(),
                     QFile::encodeName(copy + u'/' + FolderLock::FileName).constData()),
              0);
    const QString edited = FolderLock::HeldElsewhereText, shared = FolderLock::sharedLockText(copy);
    const struct {
        const char* what;
        std::function<std::int32_t()> run;
        QString folder;
        QString why;
    } rows[] = {
        {"the card deleted", [&] { return ShDeleteFolder(card, FofNoConfirmation); }, card, edited},
        {"the card to the trash", [&] { return ShDeleteFolder(card, FofNoConfirmation | FofAllowUndo); }, card, edited},
        {"the card copied over", [&] { return ShCopyFolder(source, card, CopyCardFolder); }, card, edited},
        {"the copy deleted", [&] { return ShDeleteFolder(copy, FofNoConfirmation); }, copy, shared},
        {"the copy to the trash", [&] { return ShDeleteFolder(copy, FofNoConfirmation | FofAllowUndo); }, copy, shared},
        {"the copy copied over", [&] { return ShCopyFolder(source, copy, CopyCardFolder); }, copy, shared},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_EQ(row.run(), ShInUse);
        EXPECT_TRUE(QFileInfo::exists(row.folder + u'/' + FolderLock::FileName));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(row.why)) << boxes.shown()[0].text.toStdString();
    }
    EXPECT_TRUE(shared.contains(copy + u'/' + FolderLock::FileName)) << shared.toStdString();
    EXPECT_EQ(FolderLock::heldBy(copy), FolderLock::Holder::Others) << "a rename keeps off too";
    EXPECT_EQ(FolderLock::heldBy(card), FolderLock::Holder::ThisProcess) << "the card's lock is this process's";
    editor.reset();
    EXPECT_EQ(ShDeleteFolder(copy, FofNoConfirmation | FofAllowUndo), ShOk);
    EXPECT_EQ(trash.files(), QStringList{u"コピー"_s});
}

// A folder of more cards than this process may open files at once (a lock file held in each): the
// refusal names that cause, not another's edit, and the folder stays whole; with the limit raised
// as the program raises it at start, the folder goes.
TEST(ShDeleteFolder, AFolderOfMoreCardsThanOpenFilesSaysSo)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString folder = dir.file(u"保管"_s);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(QDir().mkpath(folder + u"/カード%1"_s.arg(i)));
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto open = QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
    rlimit low = before;
    low.rlim_cur = rlim_t(open + 40);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    const std::int32_t result = ShDeleteFolder(folder, FofNoConfirmation | FofAllowUndo);
    FolderLock::raiseOpenFileLimit();
    EXPECT_EQ(result, ShInUse);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"「保管」\r\n"_s + FolderLock::NoDescriptorText + u"削除できません。"_s);
    EXPECT_EQ(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 80);

    EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation | FofAllowUndo), ShOk);
    EXPECT_EQ(trash.files(), QStringList{u"保管"_s});
    ::setrlimit(RLIMIT_NOFILE, &before);
}

// A card whose name is near a name's 255 bytes goes to the trash under a name cut by whole characters
// of the name's own encoding (its information file, ".trashinfo" added, must fit too), the information
// keeping the whole name. A Shift_JIS character whose second byte is 0x5C ("\\") stays whole.
TEST(ShDeleteFolder, ACardOfANameNear255BytesGoesToTheTrash)
{
    const auto times = [](const QByteArray& character, int n) { return character.repeated(n); };
    const QByteArray a = u"あ"_s.toUtf8(), hyo = "\x95\x5C", so = "\x83\x5C";   // 表, ソ in Shift_JIS
    const struct {
        const char* what;
        QByteArray name;
        QByteArray kept;
    } rows[] = {
        {"UTF-8, 243 bytes", times(a, 81), times(a, 81)},
        {"UTF-8, 246 bytes", times(a, 82), times(a, 81)},
        {"UTF-8, 255 bytes", times(a, 85), times(a, 81)},
        {"Shift_JIS 0x5C trail bytes, 254 bytes", times(hyo, 127), times(hyo, 122)},
        {"Shift_JIS after one ASCII, 255 bytes", "x" + times(so, 127), "x" + times(so, 122)},
        {"Shift_JIS with a half-width kana, 255 bytes", times(hyo, 122) + "\xB1" + times(hyo, 5), times(hyo, 122) + "\xB1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const Trash trash(dir, dir.file(u"data"_s));
        const QString folder = NativeName::decode(NativeName::encode(dir.path()) + '/' + row.name);
        ASSERT_EQ(::mkdir(NativeName::encode(folder).constData(), 0755), 0);
        ASSERT_EQ(::mkdir(NativeName::encode(folder + u"/資料"_s).constData(), 0755), 0);
        EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation | FofAllowUndo | FofNoErrorUi), ShOk);
        EXPECT_FALSE(NativeName::exists(folder));
        const QStringList kept = NativeName::namesIn(trash.path() + u"/files"_s);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(NativeName::encode(kept.front()), row.kept);
        EXPECT_TRUE(NativeName::exists(trash.path() + u"/files/"_s + kept.front() + u"/資料"_s));
        std::ifstream file((NativeName::encode(trash.path()) + "/info/" + row.kept + ".trashinfo").constData(), std::ios::binary);
        const std::string info((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(info.find("Path=" + NativeName::encode(folder).toPercentEncoding("/").toStdString()), std::string::npos) << info;
    }
}

// A folder that is another disk's entry point (a mount point) stays, deleted or to the trash, and the
// box says why.
TEST(ShDeleteFolder, AMountPointStaysAndTheBoxSaysWhy)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString point = dir.file(u"ディスク"_s);
    ASSERT_TRUE(QDir().mkpath(point));
    if (::mount("none", QFile::encodeName(point).constData(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "mounting a disk needs the right to";
    dir.write(u"ディスク/メモ.txt"_s, "memo");
    const struct {
        std::int32_t flags;
        QString text;
    } rows[] = {
        {FofAllowUndo, u"「ディスク」は別のﾃﾞｨｽｸの接続先（ﾏｳﾝﾄﾎﾟｲﾝﾄ）のため、ごみ箱に移動できません。"_s},
        {0, u"「ディスク」は別のﾃﾞｨｽｸの接続先（ﾏｳﾝﾄﾎﾟｲﾝﾄ）のため、削除できません。"_s},
    };
    for (const auto& row : rows) {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        EXPECT_EQ(ShDeleteFolder(point, FofNoConfirmation | row.flags), ShFailed);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, row.text);
        EXPECT_EQ(TempDir::read(point + u"/メモ.txt"_s), "memo");
    }
    ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
}
