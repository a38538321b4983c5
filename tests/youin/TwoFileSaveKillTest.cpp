// The saves that write the card and the case file at once, killed while they write: afterwards
// both files hold the same version, never one file new and the other old.
#include "youin/CaseStore.h"
#include "YouinFixture.h"

#include "KillPoint.h"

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
        const qint32 before = kase->COLDATA("F_NUMBER3").toLong();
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

} // namespace
