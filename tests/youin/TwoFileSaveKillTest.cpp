// The saves that write the card and the case file at once, killed at random moments while they
// write: afterwards both files hold the same version, never one file new and the other old.
#include "youin/CaseStore.h"
#include "YouinFixture.h"

#include <QDir>

#include <chrono>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace youin;

namespace {

// How many kills a loop needs to have come mid-write, and how many runs it may take.
constexpr int kMidWriteKills = 30;
constexpr int kMaxRuns = 200;

// Whether a kill left a save half done: a rollback journal of either file.
bool journalLeft(const QString& folder)
{
    return !QDir(folder).entryList({u"*-journal"_s, u"*-mj*"_s}, QDir::Files).isEmpty();
}

// Runs `save(version)` for versions from `last` + 1 in a child process, kills it at a random
// moment after its first save, and calls `check`, which answers the version the files hold (it
// fails the test on a mix). Until kMidWriteKills kills came mid-write. Answers the kills that did.
int killLoop(const QString& folder, qint32 last, const std::function<void()>& openInChild,
             const std::function<void(qint32)>& save, const std::function<qint32()>& check)
{
    std::mt19937 random(20250101);
    int midWrite = 0;
    for (int run = 1; run <= kMaxRuns && midWrite < kMidWriteKills; ++run) {
        SCOPED_TRACE(run);
        int ready[2];
        if (pipe(ready) != 0)
            return midWrite;
        const pid_t writer = fork();
        if (writer == 0) {
            close(ready[0]);
            try {
                openInChild();
                for (qint32 version = last + 1;; ++version) {
                    save(version);
                    if (version == last + 1 && write(ready[1], "s", 1) != 1)
                        _exit(1);
                }
            } catch (...) {
                _exit(2);
            }
        }
        close(ready[1]);
        char started = 0;
        const bool saving = read(ready[0], &started, 1) == 1;
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(saving) << "the writer saved once before it was killed";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (!saving)
            return midWrite;
        midWrite += journalLeft(folder);
        const qint32 version = check();
        if (::testing::Test::HasFailure())
            return midWrite;
        EXPECT_GT(version, last) << "the writer's first save was complete";
        last = version;
    }
    return midWrite;
}

struct TwoFileSave : CardFolder {
    // Closes the fixture's databases: the child opens its own, the checks open them anew.
    void closeAll()
    {
        for (dao::DatabasePtr* db : {&card, &hikaku, &hijun}) {
            (*db)->close();
            db->reset();
        }
    }
    static QString number(dao::Database& db, const QString& sql, const QList<Variant>& params = {})
    {
        const auto rs = db.openSnapshot(sql, params);
        return rs->eof() ? u"(none)"_s : rs->field(rs->fieldNames().first()).toString();
    }
};

TEST_F(TwoFileSave, AFactorSaveOfARegionAndItsCasesKilledMidWriteIsNeverAMix)
{
    CaseDb::Values values{{"F_TJIREI_01_NO1", u"A12"_s}, {"F_TJIREI_01_NO2", 3}, {"F_TJIREI_01_JITEN", u""_s},
                          {"F_TJIREI_01_FUGOU", u"取1"_s}};
    const qint32 jyokyo = addNeighbourhood(1, 100000, values);
    CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A12"_s, 0, 3, {});
    // Version v: the region's own data (card), the case's difference (case file) and the slot
    // total the card keeps of it.
    std::unique_ptr<ClsYouinAll> obj;
    const auto load = [&] {
        obj = treeObject(4);
        obj->LoadData(*readRegion<ClsTTRJyokyo>(jyokyo));
    };
    const auto save = [&](qint32 version) {
        obj->DataValue(1, kGairo, kFukuin, QString::number(version));
        obj->ShuseiKakusa(2, kGairo, kFukuin, version);
        obj->SaveData();
    };
    load();
    save(1);
    obj.reset();
    closeAll();
    const int midWrite = killLoop(
        dir.path(), 1,
        [&] {
            card = dao::Database::open(dir.file(u"Terrion.MDB"_s));
            load();
        },
        save,
        [&] {
            auto cardDb = dao::Database::open(dir.file(u"Terrion.MDB"_s));
            auto caseDb = dao::Database::open(dir.file(u"Hikaku.MDB"_s));
            const QList<Variant> key{kGairo, kFukuin};
            const QStringList versions{
                number(*cardDb, u"SELECT F_DATA FROM T_JYOKYO_HYOJUN WHERE F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ?"_s, key),
                number(*cardDb, u"SELECT CAST(F_TJ01_SHUSEI_KAKUSA AS INTEGER) FROM T_JYOKYO"_s),
                number(*caseDb, u"SELECT CAST(F_SHUSEI_KAKUSA AS INTEGER) FROM T_TORIJIREI_HYOJUN "
                                "WHERE F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ?"_s, key)};
            EXPECT_EQ(QSet<QString>(versions.begin(), versions.end()).size(), 1) << versions.join(u" "_s).toStdString();
            EXPECT_EQ(countRows(*cardDb, u"T_JYOKYO_HYOJUN"_s), countRows(*caseDb, u"T_TORIJIREI_HYOJUN"_s));
            cardDb->close();
            caseDb->close();
            return versions.first().toInt();
        });
    RecordProperty("midWriteKills", midWrite);
    EXPECT_GE(midWrite, kMidWriteKills);
}

TEST_F(TwoFileSave, ACaseRenameKilledMidWriteMovesTheCaseAndItsSlotsTogether)
{
    const qint32 code = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A"_s, 0, 1, {});
    addNeighbourhood(1, 100000, {{"F_TJIREI_02_NO1", u"A"_s}, {"F_TJIREI_02_NO2", 1}, {"F_TJIREI_02_JITEN", u""_s},
                                 {"F_TJIREI_02_FUGOU", u"取2"_s}});
    closeAll();
    // Version v: the case's third number part and the slot's copy of it.
    const auto rename = [&](qint32 version) {
        auto kase = CaseDb::newCase(CaseDb::ToriJirei);
        kase->COLDATA("F_CODE", code);
        if (!kase->ReadPrimary(*hikaku))
            throw std::runtime_error("case gone");
        kase->COLDATA("F_NUMBER3", version);
        if (!CaseStore::Rename(*hikaku, card.get(), *kase, CaseDb::ToriJirei, {u"A"_s, 0, version - 1, QString()}))
            throw std::runtime_error("not renamed");
    };
    const int midWrite = killLoop(
        dir.path(), 1,
        [&] {
            card = dao::Database::open(dir.file(u"Terrion.MDB"_s));
            hikaku = dao::Database::open(dir.file(u"Hikaku.MDB"_s));
        },
        rename,
        [&] {
            auto cardDb = dao::Database::open(dir.file(u"Terrion.MDB"_s));
            auto caseDb = dao::Database::open(dir.file(u"Hikaku.MDB"_s));
            const QString kase = CaseDb::column(*caseDb, u"T_TORIJIREI"_s, code, u"F_NUMBER3"_s);
            const QString slot = number(*cardDb, u"SELECT F_TJIREI_02_NO2 FROM T_JYOKYO"_s);
            EXPECT_EQ(kase, slot) << "the case and its slot hold different keys";
            cardDb->close();
            caseDb->close();
            return kase.toInt();
        });
    RecordProperty("midWriteKills", midWrite);
    EXPECT_GE(midWrite, kMidWriteKills);
}

} // namespace
