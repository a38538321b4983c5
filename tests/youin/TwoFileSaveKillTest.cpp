// The saves that write the card and the case file at once, killed while they write: afterwards
// both files hold the same version, never one file new and the other old. A case deletion killed
// leaves the case with the slots that name it, or neither.
#include "youin/CaseStore.h"
#include "records/RecordAccess.h"
#include "YouinFixture.h"

#include "KillPoint.h"

#include <QDir>

#include <functional>

using namespace youin;

namespace {

// Kills saves at steps spread over a save, each opening the files in the child first: `check`
// answers the version the files hold, 0 for a mix; no kill leaves a mix.
void killLoop(const std::function<void()>& openInChild, const std::function<void(qint32)>& save,
              const std::function<qint32()>& check)
{
    const auto child = [&](int version) -> std::function<void()> {
        return [&, version] {
            openInChild();
            save(version);
        };
    };
    const KillPoint::Outcome outcome = KillPoint::KillSaves(child, check, 26, 4);
    EXPECT_EQ(outcome.mixed, 0);
    EXPECT_GT(outcome.rolledBack, 20) << "most kills come before the commit";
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
        return rs->eof() ? u"(none)"_s : RecordAccess::Field(*rs, rs->fieldNames().first()).toString();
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
    closeAll();
    killLoop(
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
            const bool one = QSet<QString>(versions.begin(), versions.end()).size() == 1
                             && countRows(*cardDb, u"T_JYOKYO_HYOJUN"_s) == countRows(*caseDb, u"T_TORIJIREI_HYOJUN"_s);
            EXPECT_TRUE(one) << versions.join(u" "_s).toStdString();
            cardDb->close();
            caseDb->close();
            return one ? versions.first().toInt() : 0;
        });
}

TEST_F(TwoFileSave, ACaseRenameKilledMidWriteMovesTheCaseAndItsSlotsTogether)
{
    const qint32 code = CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"A"_s, 0, 0, {});
    addNeighbourhood(1, 100000, {{"F_TJIREI_02_NO1", u"A"_s}, {"F_TJIREI_02_NO2", 0}, {"F_TJIREI_02_JITEN", u""_s},
                                 {"F_TJIREI_02_FUGOU", u"取2"_s}});
    closeAll();
    // Version v: the case's third number part and the slot's copy of it.
    const auto rename = [&](qint32 version) {
        auto kase = CaseDb::newCase(CaseDb::ToriJirei);
        kase->COLDATA("F_CODE", code);
        if (!kase->ReadPrimary(*hikaku))
            throw std::runtime_error("case gone");
        const qint32 before = RecordAccess::Value(*kase, "F_NUMBER3").toLong();
        kase->COLDATA("F_NUMBER3", version);
        if (!CaseStore::Rename(*hikaku, card.get(), *kase, CaseDb::ToriJirei, {u"A"_s, 0, before, QString()}))
            throw std::runtime_error("not renamed");
    };
    killLoop(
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
            return kase == slot ? kase.toInt() : 0;
        });
}

TEST_F(TwoFileSave, ACaseDeletionKilledMidWriteLeavesTheCaseWithItsSlotsOrNeither)
{
    closeAll();
    // Each run in a folder of its own: a case with a factor row, named by slot 03 of a
    // neighbourhood and of its similar region.
    qint32 code = 0;
    int made = 0;
    const auto folder = [&] {
        const QString path = dir.file(u"run%1"_s.arg(++made));
        QDir().mkpath(path);
        auto cardDb = CaseDb::createCard(path);
        auto caseDb = CaseDb::createHikaku(path);
        code = CaseDb::addCase(*caseDb, CaseDb::ToriJirei, u"桶川"_s, 0, 3, {});
        addFactor(*caseDb, u"T_TORIJIREI_HYOJUN"_s, code, kGairo, kFukuin, u"4.0"_s, u"やや劣る"_s, 98);
        const CaseDb::Values slot{{"F_TJIREI_03_NO1", u"桶川"_s}, {"F_TJIREI_03_NO2", 3}, {"F_TJIREI_03_JITEN", u""_s},
                                  {"F_TJIREI_03_FUGOU", u"C"_s}, {"F_TJ03_SHUSEI_KAKUSA", 98.0}};
        CaseDb::addSimilar(*cardDb, CaseDb::addNeighbourhood(*cardDb, 1, 1, kYouto, slot), u"b"_s, 1, slot);
        cardDb->close();
        caseDb->close();
        return path;
    };
    const auto deletion = [&](const QString& path) -> std::function<void()> {
        return [&, path] {
            auto cardDb = dao::Database::open(QDir(path).filePath(u"Terrion.MDB"_s));
            auto caseDb = dao::Database::open(QDir(path).filePath(u"Hikaku.MDB"_s));
            if (!CaseStore::Delete(*caseDb, cardDb.get(), CaseDb::ToriJirei, code))
                throw std::runtime_error("not deleted");
        };
    };
    // 1: the case, its factor row and both slots are there; 2: none of them; 0: a mix.
    const auto held = [](const QString& path) {
        auto cardDb = dao::Database::open(QDir(path).filePath(u"Terrion.MDB"_s));
        auto caseDb = dao::Database::open(QDir(path).filePath(u"Hikaku.MDB"_s));
        const QString named = u"SELECT COUNT(*) FROM %1 WHERE F_TJIREI_03_NO1 = '桶川' OR F_TJIREI_03_FUGOU = 'C' "
                              "OR F_TJ03_SHUSEI_KAKUSA <> 0"_s;
        const QList<qint32> found{countRows(*caseDb, u"T_TORIJIREI"_s), countRows(*caseDb, u"T_TORIJIREI_HYOJUN"_s),
                                  numbers(*cardDb, named.arg(u"T_JYOKYO"_s)).first(),
                                  numbers(*cardDb, named.arg(u"T_RUIJI"_s)).first()};
        cardDb->close();
        caseDb->close();
        return found == QList<qint32>{1, 1, 1, 1} ? 1 : found == QList<qint32>{0, 0, 0, 0} ? 2 : 0;
    };

    const QString first = folder();
    const int steps = KillPoint::Steps(deletion(first));
    ASSERT_GT(steps, 4);
    EXPECT_EQ(held(first), 2) << "the deletion run to its end";
    const int runs = 20, lastSteps = 4;
    int before = 0;
    for (int run = 0; run < runs + lastSteps; ++run) {
        const int k = run < runs ? KillPoint::Spread(run, runs, steps - lastSteps) : steps - (runs + lastSteps - 1 - run);
        SCOPED_TRACE(k);
        const QString path = folder();
        ASSERT_EQ(KillPoint::KilledAt(k, deletion(path)), KillPoint::End::Killed);
        const int state = held(path);
        EXPECT_NE(state, 0) << "the case and its slots apart";
        before += state == 1;
    }
    EXPECT_GT(before, runs / 2) << "most kills come before the commit";
}

} // namespace
