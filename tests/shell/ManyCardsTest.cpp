// A storage folder of more cards than the usual limit of open files (1,024): the program raises its
// soft limit at start, so copy over, restore over and the trash take it whole; where the hard limit
// is the usual one too, each refuses it naming that cause, and the folder stays as it was.
#include "OtherProcess.h"
#include "SmallCard.h"
#include "TempDir.h"
#include "UserTrash.h"
#include "platform/AppPaths.h"
#include "platform/FolderLock.h"
#include "platform/MessageService.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace MduFileOperation;

namespace {

const char kLimited[] = "ManyCardsOther.DISABLED_RunsUnderTheUsualLimit";
constexpr rlim_t kUsualLimit = 1024;
constexpr int kCards = 1030;

// The boxes of the other process, printed and answered OK.
class LimitedBoxes : public MessageService {
protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        std::printf("box: %s\n", request.text.toUtf8().constData());
        return MessageAnswer::Ok;
    }

private:
    Override m_override{*this};
};

// The other process: VALMORA_OTHER is "soft" or "hard" (which limits start at 1,024), the test's
// folder and the program folder. It starts as the program does, then copies a card over the
// storage folder, restores a set over it and moves it to the trash, printing what each did.
TEST(ManyCardsOther, DISABLED_RunsUnderTheUsualLimit)
{
    const QStringList args = OtherProcess::value().split(u'|');
    if (args.size() != 3)
        GTEST_SKIP() << "runs as the other process of the many-cards test";
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = kUsualLimit;
    if (args[0] == u"hard"_s)
        limit.rlim_max = kUsualLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    FolderLock::raiseOpenFileLimit();

    const QString root = args[1];
    const QString storage = root + u"/保管"_s;
    AppPaths::setProgramFolder(args[2]);
    const ScopedEnv home("HOME", root);
    const ScopedEnv data("XDG_DATA_HOME", root + u"/data"_s);
    LimitedBoxes boxes;
    const auto say = [](const char* what, bool done) {
        std::printf("%s: %s\n", what, done ? "done" : "refused");
        std::fflush(stdout);
    };
    say("copy over", ShCopyFolder(root + u"/card"_s, storage, kSmallCardCopyFlags) == ShOk);
    say("restore over", MduMain::RestoreBackup(root + u"/disk"_s, storage, kSmallCardSet));
    say("trash", ShDeleteFolder(storage, FofNoConfirmation | FofAllowUndo) == ShOk);
}

TEST(ManyCards, TheUsualLimitOfOpenFilesTakesAStorageFolderOfMoreCardsOrSaysWhy)
{
    const struct {
        const char* limits;
        bool done;
    } rows[] = {
        {"soft", true},    // raised at start to the hard limit
        {"hard", false},   // nothing to raise it to
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.limits);
        TempDir root, program;
        AppPaths::setProgramFolder(program.path());
        const QString storage = root.file(u"保管"_s);
        for (int i = 0; i < kCards; ++i)
            root.write(u"保管/カード%1/memo.txt"_s.arg(i), QByteArray::number(i));
        makeSmallCard(root.file(u"card"_s), u"copied"_s);
        makeSmallCard(root.file(u"set"_s), u"restored"_s);
        QDir().mkpath(root.file(u"disk"_s));
        ASSERT_TRUE(MduMain::MakeBackup(root.file(u"set"_s), root.file(u"disk"_s), kSmallCardSet, 0, false));
        AppPaths::setProgramFolder(QString());

        OtherProcess other(kLimited, QStringList{QString::fromLatin1(row.limits), root.path(), program.path()}.join(u'|'));
        EXPECT_EQ(other.end(), 0);
        const QString output = QString::fromUtf8(other.output());
        const QString outcome = row.done ? u"done"_s : u"refused"_s;
        for (const char* operation : {"copy over", "restore over", "trash"})
            EXPECT_TRUE(output.contains(QString::fromLatin1(operation) + u": "_s + outcome)) << output.toStdString();
        if (row.done) {
            EXPECT_FALSE(output.contains(u"box: "_s)) << output.toStdString();
            const QString trashed = root.file(u"data/Trash/files/保管"_s);
            EXPECT_EQ(QDir(trashed).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), kCards);
            EXPECT_EQ(databaseText(trashed), u"restored"_s);
        } else {
            EXPECT_EQ(output.count(u"box: "_s), 3) << output.toStdString();
            EXPECT_EQ(output.count(FolderLock::NoDescriptorText), 3) << output.toStdString();
            EXPECT_EQ(QDir(storage).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), kCards);
            EXPECT_EQ(QDir(storage).entryList({FolderLock::FileName}, QDir::Files | QDir::Hidden).size(), 0);
        }
    }
}

} // namespace
