#pragma once
// A card folder for the factor data, made through the record classes: Terrion.MDB and
// Hikaku.MDB as the region screens' fixture makes them, and Hijun.MDB with the comparison-table
// tables and no settings rows (default settings). Helpers add neighbourhoods, subject lands,
// stored factor rows and comparison-table items with their cells and condition values.
#include "../regions/CaseDbFixture.h"
#include "youin/ClsYouinAll.h"
#include "youin/YouinItemCatalogue.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace youin {

inline const QString kYouto = u"標準住宅地域"_s;
inline const QString kHijun = u"表A"_s;
inline const QString kGairo = u"街路条件"_s;
inline const QString kFukuin = u"幅員"_s;
inline const QString kKoutsu = u"交通・接近条件"_s;
inline const QString kEki = u"最寄駅への接近性"_s;
inline const QString kKakuchi = u"画地条件"_s;

// One event of the factor data: "D" or "R", entry, condition, item.
struct Event {
    QString kind;
    qint32 entry;
    QString jyoken;
    QString komoku;
    bool operator==(const Event&) const = default;
};

inline void PrintTo(const Event& e, std::ostream* os)
{
    *os << e.kind.toStdString() << "(" << e.entry << "," << e.jyoken.toStdString() << "," << e.komoku.toStdString()
        << ")";
}

struct CardFolder : ::testing::Test {
    TempDir dir;
    dao::DatabasePtr card = CaseDb::createCard(dir.path());
    dao::DatabasePtr hikaku = CaseDb::createHikaku(dir.path());
    dao::DatabasePtr hijun = CaseDb::createHijun(dir.path());
    qint32 nextHijunCode = 1;


    // A neighbourhood of region kind 1 and the standard use with its table name and valuation.
    qint32 addNeighbourhood(qint32 fugou = 1, qint32 hyoka = 100000, const CaseDb::Values& more = {})
    {
        CaseDb::Values values{{"F_HYOJUN_HIJUN_NAME", kHijun}, {"F_CHIIKI_HIJUN_NAME", kHijun},
                              {"F_HYOKA_KAKAKU", hyoka}, {"F_HYOJUN_FUGOU", 7}};
        values << more;
        return CaseDb::addNeighbourhood(*card, fugou, 1, kYouto, values);
    }

    qint32 addLand(qint32 jyokyoCode, const QString& fugou, qint32 gyo)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(*card, u"T_TAISHO"_s, last);
        addRow(*card, u"T_TAISHO"_s, {{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyoCode}, {"F_FUGOU", fugou},
                                       {"F_GYO", gyo}});
        return code;
    }

    // One stored factor row.
    static void addFactor(dao::Database& db, const QString& table, qint32 parent, const QString& jyoken,
                          const QString& komoku, const QString& data, const QString& rank, double shusei = 0,
                          double calc = 0)
    {
        qint32 last = 0;
        const qint32 code = MduDBCom::GetNewCode(db, table, last);
        addRow(db, table, {{"F_CODE", code}, {"F_PARENT_CODE", parent}, {"F_JYOKEN_NAME", jyoken},
                           {"F_KOMOKU_NAME", komoku}, {"F_PRINT_KBN", 0}, {"F_DATA", data}, {"F_RANK", rank},
                           {"F_SHUSEI_KAKUSA", shusei}, {"F_CALC_KAKUSA", calc}});
    }

    // A comparison-table item of the standard table of neighbourhood `fugou`; its T_MAIN code.
    qint32 addItem(const QString& jyoken, const QString& komoku, qint32 fugou = 1, qint32 kbn = 1)
    {
        const qint32 code = nextHijunCode++;
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", code}, {"F_KBN", kbn}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", 1},
                                      {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", u""_s}, {"F_HIJUN_NAME", kHijun},
                                      {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", jyoken},
                                      {"F_KOMOKU_NAME", komoku}});
        return code;
    }
    // The difference of column rank `col` (the compared entry's) against row rank `row` (entry 1's).
    void addCell(qint32 item, const QString& row, const QString& col, double kakusa)
    {
        addRow(*hijun, u"T_KAKUSA"_s, {{"F_CODE", nextHijunCode++}, {"F_PARENT_CODE", item}, {"F_ROW", 1},
                                        {"F_COL", 1}, {"F_ROW_TITLE", row}, {"F_COL_TITLE", col},
                                        {"F_KAKUSA", kakusa}});
    }
    void addValue(qint32 item, qint32 col, qint32 rank, const QString& value)
    {
        addRow(*hijun, u"T_JYOKEN"_s, {{"F_CODE", nextHijunCode++}, {"F_PARENT_CODE", item}, {"F_ROW", rank},
                                        {"F_COL", col}, {"F_VALUE", value}});
    }

    // A tree-mode object of the folder.
    std::unique_ptr<ClsYouinAll> treeObject(qint32 santeiKbn, qint32 youinKbn = 1)
    {
        auto obj = std::make_unique<ClsYouinAll>();
        obj->Tree(true);
        obj->DBPath(dir.path());
        obj->YouinKbn(youinKbn);
        obj->HyojunHikakuKbn(1);
        obj->DBObj(card);
        obj->SanteiKbn(santeiKbn);
        return obj;
    }

    template <typename Region>
    std::unique_ptr<Region> readRegion(qint32 code)
    {
        auto region = std::make_unique<Region>();
        region->COLDATA("F_CODE", code);
        EXPECT_TRUE(region->ReadPrimary(*card));
        return region;
    }

    // Every ChangeData ("D") and ChangeRank ("R") the object raises, in order.
    static std::shared_ptr<QList<Event>> record(ClsYouinAll& obj)
    {
        auto events = std::make_shared<QList<Event>>();
        QObject::connect(&obj, &ClsYouinAll::ChangeData, [events](qint32 e, const QString& j, const QString& k) {
            events->append({u"D"_s, e, j, k});
        });
        QObject::connect(&obj, &ClsYouinAll::ChangeRank, [events](qint32 e, const QString& j, const QString& k) {
            events->append({u"R"_s, e, j, k});
        });
        return events;
    }
};

} // namespace youin
