/*
 * These tests run folder copy and delete on real files in a temporary folder and compare whole
 * directory trees before and after each call. A card folder built by one helper is the usual
 * source, and another helper turns a folder into a sorted map, so a single comparison covers
 * names, structure and contents. Deletion also depends on process-wide environment variables,
 * which are redirected for the length of a test, and on message answers that must be queued before
 * the call that asks.
 */
#include "foundation/MduFileOperation.h"

#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

constexpr std::int32_t CopyCardFolder = FofMultiDestFiles | FofNoConfirmation | FofNoConfirmMkdir; // 529
// The build stops if a flag's value changes so that the combination no longer makes 529.
static_assert(CopyCardFolder == 529);

// Every entry under the folder with its contents ("/" ending a folder).
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    // Without QDir::Hidden the iterator would skip dot files such as .設定, and a copy that lost
    // them would still compare equal.
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        // The trailing slash keeps an empty folder apart from an empty file, since both are stored
        // with empty contents.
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
    // No file write creates this folder, so it needs its own mkpath. With it tree() finds five
    // entries: three files and the folders 資料 and 空; the card folder itself is not counted.
    QDir().mkpath(dir.file(u"カード１/空"_s));
    return dir.file(u"カード１"_s);
}

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a bare pointer, so it must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    // qgetenv gives an empty array for an unset variable too, so m_had decides between putting
    // back an empty value and removing the variable.
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// The user's home and data folder inside the test's folder, so the trash is there too.
class Trash {
public:
    // Create this after the TempDir and before the delete under test. Locals are destroyed in
    // reverse order, so the environment is restored before the temporary folder goes.
    explicit Trash(const TempDir& dir, const QString& dataHome)
        : m_home("HOME", dir.path()), m_data("XDG_DATA_HOME", dataHome), m_trash(dataHome + u"/Trash"_s)
    {
    }
    // A folder that does not exist lists as empty, so an empty result also covers a trash that was
    // never created.
    QStringList files() const { return QDir(m_trash + u"/files"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QString path() const { return m_trash; }

private:
    ScopedEnv m_home;
    ScopedEnv m_data;
    QString m_trash;
};

} // namespace

TEST(ShCopyFolder, CopiesTheWholeTreeUnderTheTargetName)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    const QString target = dir.file(u"保管/コピー～カード１"_s);
    EXPECT_EQ(ShCopyFolder(source, target, CopyCardFolder), ShOk);
    EXPECT_EQ(tree(target), tree(source));
    // The fixed count keeps the comparison above from passing on two empty trees.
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
    // The snapshot covers the whole temporary folder, so a refused call that had already created 先
    // or 中 would show up in the last check.
    const auto before = tree(dir.path());
    EXPECT_EQ(ShCopyFolder(dir.file(u"無い"_s), dir.file(u"先"_s), CopyCardFolder), ShNotFound);
    EXPECT_EQ(ShCopyFolder(source, source, CopyCardFolder), ShBadTarget);
    EXPECT_EQ(ShCopyFolder(source, source + u"/資料/中"_s, CopyCardFolder), ShBadTarget);
    // Without FofMultiDestFiles the copy would go to カード１ inside this folder, which is the source
    // itself.
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"."_s), FofNoConfirmation), ShBadTarget) << "into its own folder";
    EXPECT_EQ(tree(dir.path()), before);
}

TEST(ShCopyFolder, AFailedCopyLeavesNoHalfFolder)
{
    TempDir dir;
    const QString source = cardFolder(dir);
    dir.write(u"先/資料"_s, "a file where the copy needs a folder");
    EXPECT_EQ(ShCopyFolder(source, dir.file(u"先"_s), CopyCardFolder), ShFailed);
    EXPECT_TRUE(QFileInfo::exists(dir.file(u"先/資料"_s))) << "what was there stays";

    // A path deep in the source that grows too long for the file system under a longer name.
    QString deep = source;
    // Each round adds 101 bytes, so the path ends between 4000 and 4100 bytes. The target's name
    // takes 240 bytes where カード１ takes 12, which makes the copied path 228 bytes longer and puts
    // it past Linux's limit of 4096.
    while (deep.toUtf8().size() < 4000)
        deep += u"/"_s + QString(100, u'x');
    ASSERT_TRUE(QDir().mkpath(deep));
    // 80 characters of three bytes make 240, still within the usual limit of 255 for one name, so
    // the copy can begin and fails only deeper down.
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
    // FofNoConfirmation is left out here, so the question is asked and uses the queued answer.
    EXPECT_EQ(ShDeleteFolder(folder, FofAllowUndo), ShOk);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"「カード１」をごみ箱に移動しますか？"_s);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(trash.files(), QStringList{u"カード１"_s});
    EXPECT_EQ(tree(trash.path() + u"/files/カード１"_s).size(), 5);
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
    // A failed move to the trash must not turn into a permanent delete, so the call fails and all
    // five entries remain.
    EXPECT_EQ(ShDeleteFolder(folder, FofAllowUndo | FofNoConfirmation), ShFailed);
    EXPECT_EQ(tree(folder).size(), 5);
}

TEST(ShDeleteFolder, WithoutUndoTheFolderIsRemovedForGood)
{
    TempDir dir;
    const Trash trash(dir, dir.file(u"data"_s));
    const QString folder = cardFolder(dir);
    EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation), ShOk);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(trash.files().isEmpty());
    EXPECT_EQ(ShDeleteFolder(folder, FofNoConfirmation), ShNotFound);
}
