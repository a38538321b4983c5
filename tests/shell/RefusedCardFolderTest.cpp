// A card folder holding an entry named as a journal that is no file (a FIFO, a folder): opening it
// in the browser, copying it or backing it up ends at once with a message naming the entry, and
// nothing is locked, copied, written or removed.
#include "BrowserFixture.h"
#include "platform/FolderLock.h"
#include "screens/MduFileOperation.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"

#include <QDir>
#include <QFileInfo>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Once `ms` passed, opens the FIFO for writing again and again until stopped: a reader blocked on
// it goes on, so that a test of an open that blocks fails instead of hanging.
class Unblocker {
public:
    Unblocker(const QString& fifo, int ms)
        : m_thread([this, path = QFile::encodeName(fifo), ms] {
              std::unique_lock lock(m_mutex);
              if (m_stop.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; }))
                  return;
              for (m_fired = true; !m_stop.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; });) {
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0)
                      ::close(fd);
              }
          })
    {
    }
    ~Unblocker() { blocked(); }
    Unblocker(const Unblocker&) = delete;
    Unblocker& operator=(const Unblocker&) = delete;

    // Stops; whether anything was blocked until then.
    bool blocked()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_stop.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace

TEST_F(Browser, ACardFolderWithAJournalThatIsNoFileIsRefusedNamingIt)
{
    const struct {
        const char* what;
        std::function<void(const QString& entry)> plant;
    } cases[] = {
        {"a FIFO", [](const QString& entry) { ASSERT_EQ(mkfifo(QFile::encodeName(entry).constData(), 0600), 0); }},
        {"a folder", [](const QString& entry) { ASSERT_TRUE(QDir().mkpath(entry)); }},
    };
    start();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dat() + u"/Odd%1"_s.arg(++n);
        makeCard(folder, {});
        const QString entry = folder + u"/Terrion.MDB-journal"_s;
        c.plant(entry);
        const auto namesIt = [](const ScriptedMessages& boxes) {
            return boxes.shown().size() == 1
                && boxes.shown()[0].text.contains(u"「Terrion.MDB-journal」はﾌｧｲﾙではないため、このﾌｫﾙﾀﾞを開けません。"_s);
        };

        ScriptedMessages opening;
        opening.answer(MessageAnswer::Ok);
        Unblocker openUnblocker(entry, 5000);
        browser->OpenFolder(folder, FrmFileSelect::Ordinary);
        EXPECT_FALSE(openUnblocker.blocked()) << "the opening waited on the entry";
        EXPECT_TRUE(namesIt(opening));
        EXPECT_EQ(pane(), u"caption"_s);
        EXPECT_FALSE(QFileInfo::exists(folder + u"/"_s + FolderLock::FileName)) << "a refused card is not locked";

        ScriptedMessages copying;
        copying.answer(MessageAnswer::Ok);
        const QString copy = dat() + u"/Copy%1"_s.arg(n);
        Unblocker copyUnblocker(entry, 5000);
        EXPECT_EQ(MduFileOperation::ShCopyFolder(folder, copy,
                                                 MduFileOperation::FofMultiDestFiles | MduFileOperation::FofNoConfirmMkdir),
                  MduFileOperation::ShFailed);
        EXPECT_FALSE(copyUnblocker.blocked()) << "the copy waited on the entry";
        EXPECT_TRUE(namesIt(copying));
        EXPECT_FALSE(QFileInfo::exists(copy));

        ScriptedMessages backingUp;
        backingUp.answer(MessageAnswer::Ok);
        const QString disk = dat() + u"/Disk%1"_s.arg(n);
        ASSERT_TRUE(QDir().mkpath(disk));
        QFile earlierSet(folder + u"/Ts_Valmora_V7.LST"_s);
        ASSERT_TRUE(earlierSet.open(QIODevice::WriteOnly));
        earlierSet.close();
        Unblocker backupUnblocker(entry, 5000);
        EXPECT_FALSE(MduMain::MakeBackup(folder, disk, u"Ts_Valmora_V7"_s, 0, false));
        EXPECT_FALSE(backupUnblocker.blocked()) << "the backup waited on the entry";
        EXPECT_TRUE(namesIt(backingUp));
        EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_TRUE(earlierSet.exists()) << "a refused backup removes nothing";
    }
}

// The files of a backup set are the user's to name: a FIFO (or a link to one) in the set's folder is
// passed over, and one in the list file's place refuses the set; neither is waited on.
TEST(RefusedBackupSet, ARestoreNeverWaitsOnAFifoOfTheSet)
{
    TempDir program, root;
    AppPaths::setProgramFolder(program.path());
    const QString card = root.file(u"card"_s), disk = root.file(u"disk"_s), list = disk + u"/Ts_Valmora_V7.LST"_s;
    QDir().mkpath(card);
    {
        const auto db = dao::Database::create(card + u"/Hijun.MDB"_s);
        db->execute(u"CREATE TABLE T (F_CODE INTEGER)"_s);
        db->close();
    }
    QDir().mkpath(disk);
    {
        ScriptedMessages none;
        ASSERT_TRUE(MduMain::MakeBackup(card, disk, u"Ts_Valmora_V7"_s, 0, false));
    }
    ASSERT_EQ(mkfifo(QFile::encodeName(disk + u"/other"_s).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(disk + u"/other"_s, disk + u"/link"_s));
    {
        ScriptedMessages none;
        Unblocker unblocker(disk + u"/other"_s, 5000);
        EXPECT_TRUE(MduMain::RestoreBackup(disk, root.file(u"restored"_s), u"Ts_Valmora_V7"_s));
        EXPECT_FALSE(unblocker.blocked()) << "the restore waited on the FIFO";
    }
    ASSERT_TRUE(QFile::remove(list));
    ASSERT_EQ(mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        Unblocker unblocker(list, 5000);
        EXPECT_FALSE(MduMain::RestoreBackup(disk, root.file(u"again"_s), u"Ts_Valmora_V7"_s));
        EXPECT_FALSE(unblocker.blocked()) << "the restore waited on the list file";
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(u"１枚目のディスクではありません"_s)) << boxes.shown()[0].text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(root.file(u"again"_s)));
    AppPaths::setProgramFolder(QString());
}
