#pragma once
// A card folder for the region and comparison-case screens, made through the record classes:
// the comparison-case database Hikaku.MDB (the four case tables with their factor-row tables)
// and the card database Terrion.MDB (title, neighbourhoods, similar regions, subject lands and
// the rows a neighbourhood owns), each with the version row that names this program.
#include "../records/RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "foundation/MduMain.h"
#include "records/ClsTEra.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTROpt02.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduDBCom.h"
#include "records/MduTBL.h"

#include <memory>
#include <utility>

namespace CaseDb {

using Values = QList<std::pair<QString, Variant>>;

// The case kinds as the screens number them.
enum Kind { Kouji = 1, Kijun = 2, ToriJirei = 3, Shueki = 4 };

inline std::unique_ptr<ComparisonCaseRecord> newCase(int kind)
{
    switch (kind) {
    case Kouji: return std::make_unique<ClsTKouji>();
    case Kijun: return std::make_unique<ClsTKijun>();
    case ToriJirei: return std::make_unique<ClsTToriJirei>();
    default: return std::make_unique<ClsTShueki>();
    }
}

inline void addVersion(dao::Database& db)
{
    ClsTVer version;
    createTableOf(db, version);
    addRow(db, QStringLiteral("T_VER"), {{"F_CODE", 1}, {"F_MAJOR", 2025}, {"F_MINOR", 1}, {"F_REVISION", 1},
                                         {"F_APPNAME", "VALMORA_V7"}});
}

inline void createTables(dao::Database& db, std::initializer_list<const RecordBase*> tables)
{
    for (const RecordBase* table : tables)
        createTableOf(db, *table);
}

// Loads the eras 昭和, 平成 and 令和 into the master cache through a Mst.MDB made in the folder.
inline void loadEras(const QString& folder)
{
    {
        auto mst = dao::Database::create(MduMain::AddPathSep(folder) + QStringLiteral("Mst.MDB"));
        addVersion(*mst);
        const ClsTEra era;
        const ClsTYoutoChiiki youto;
        const ClsTTochiYouto tochi;
        createTables(*mst, {&era, &youto, &tochi});
        mst->execute(QStringLiteral("INSERT INTO T_ERA VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')"));
        mst->close();
    }
    MduTBL::OpenMstDB(folder);
    MduTBL::LoadCodeTables();
    MduTBL::CloseMstDB();
}

// A new Hikaku.MDB in the folder, left open for the caller.
inline dao::DatabasePtr createHikaku(const QString& folder)
{
    auto db = dao::Database::create(MduMain::AddPathSep(folder) + QStringLiteral("Hikaku.MDB"));
    addVersion(*db);
    const ClsTKouji kouji;
    const ClsTKijun kijun;
    const ClsTToriJirei toriJirei;
    const ClsTShueki shueki;
    const ClsTKoujiHyojun koujiHyojun;
    const ClsTKijunHyojun kijunHyojun;
    const ClsTToriJireiHyojun toriJireiHyojun;
    const ClsTShuekiHyojun shuekiHyojun;
    createTables(*db, {&kouji, &kijun, &toriJirei, &shueki, &koujiHyojun, &kijunHyojun, &toriJireiHyojun, &shuekiHyojun});
    return db;
}

// A new Hijun.MDB in the folder with the comparison-table tables and no rows, left open.
inline dao::DatabasePtr createHijun(const QString& folder)
{
    auto db = dao::Database::create(MduMain::AddPathSep(folder) + QStringLiteral("Hijun.MDB"));
    addVersion(*db);
    const ClsTHijunMain main;
    const ClsTHijunMidashi midashi;
    const ClsTHijunKakusa kakusa;
    const ClsTHijunJyoken jyoken;
    const ClsTHijunSettei settei;
    createTables(*db, {&main, &midashi, &kakusa, &jyoken, &settei});
    return db;
}

// Every row of the tables ordered by F_CODE, one text per row: what a failed write must leave.
inline QStringList dump(dao::Database& db, const QStringList& tables)
{
    QStringList rows;
    for (const QString& table : tables) {
        for (auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_CODE").arg(table)); !rs->eof();
             rs->moveNext()) {
            QStringList fields;
            for (const QString& name : rs->fieldNames())
                fields << RecordAccess::Field(*rs, name).debugText();
            rows << table + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        }
    }
    return rows;
}

// One column of the row of a code as text; "<none>" without the row.
inline QString column(dao::Database& db, const QString& table, qint32 code, const QString& field)
{
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(table), {code});
    return rs->eof() ? QStringLiteral("<none>") : RecordAccess::Field(*rs, field).toString();
}

// A new Terrion.MDB in the folder with the title row (F_CODE 1), left open for the caller.
inline dao::DatabasePtr createCard(const QString& folder)
{
    auto db = dao::Database::create(MduMain::AddPathSep(folder) + QStringLiteral("Terrion.MDB"));
    addVersion(*db);
    const ClsTTRTitle title;
    const ClsTTRJyokyo jyokyo;
    const ClsTTRRuiji ruiji;
    const ClsTTRTaisho taisho;
    const ClsTTRTaishoHyojun taishoHyojun;
    const ClsTTRRuijiHyojun ruijiHyojun;
    const ClsTTRRuijiChiiki ruijiChiiki;
    const ClsTTRJyokyoHyojun jyokyoHyojun;
    const ClsTTRJyokyoChiiki jyokyoChiiki;
    const ClsTTRJitenShuseiCalc jiten;
    const ClsTTROpt02 option;
    const ClsTTRShuekiChoku choku;
    const ClsTTRShuekiKan kan;
    const ClsTTRSekisan sekisan;
    createTables(*db, {&title, &jyokyo, &ruiji, &taisho, &taishoHyojun, &ruijiHyojun, &ruijiChiiki, &jyokyoHyojun,
                       &jyokyoChiiki, &jiten, &option, &choku, &kan, &sekisan});
    addRow(*db, QStringLiteral("T_TITLE"), {{"F_CODE", 1}});
    return db;
}

// One comparison case of a kind by its number (F_NUMBER2 is 0 for transaction and income cases,
// F_JITEN empty) with further columns; its F_CODE.
inline qint32 addCase(dao::Database& db, int kind, const QString& number1, qint32 number2, qint32 number3,
                      const QString& jiten, const Values& values = {})
{
    auto kase = newCase(kind);
    kase->Clear();
    Values all{{"F_NUMBER1", number1}, {"F_NUMBER2", number2}, {"F_NUMBER3", number3}, {"F_JITEN", jiten}};
    all << values;
    for (const auto& [field, value] : all)
        kase->COLDATA(field, value);
    EXPECT_TRUE(kase->InsertRec(db)) << kase->TableName().toStdString();
    return RecordAccess::Value(*kase, QStringLiteral("F_CODE")).toLong();
}

// A neighbourhood region with its symbol, region kind and use; its F_CODE.
inline qint32 addNeighbourhood(dao::Database& db, qint32 fugou, qint32 chiikiKbn, const QString& youtoName,
                               const Values& values = {})
{
    qint32 last = 0;
    const qint32 code = MduDBCom::GetNewCode(db, QStringLiteral("T_JYOKYO"), last);
    ClsTTRJyokyo region;
    region.Clear();
    Values all{{"F_CODE", code}, {"F_FUGOU", fugou}, {"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youtoName}};
    all << values;
    for (const auto& [field, value] : all)
        region.COLDATA(field, value);
    auto rs = db.openTable(region.TableName());
    rs->addNew();
    region.ObjToRs(*rs);
    rs->update();
    return code;
}

// A similar region of a neighbourhood with its symbol and row order; its F_CODE.
inline qint32 addSimilar(dao::Database& db, qint32 jyokyoCode, const QString& fugou, qint32 gyo,
                         const Values& values = {})
{
    qint32 last = 0;
    const qint32 code = MduDBCom::GetNewCode(db, QStringLiteral("T_RUIJI"), last);
    ClsTTRRuiji region;
    region.Clear();
    Values all{{"F_CODE", code}, {"F_JYOKYO_CODE", jyokyoCode}, {"F_FUGOU", fugou}, {"F_GYO", gyo}};
    all << values;
    for (const auto& [field, value] : all)
        region.COLDATA(field, value);
    auto rs = db.openTable(region.TableName());
    rs->addNew();
    region.ObjToRs(*rs);
    rs->update();
    return code;
}

// A region's first transaction and income slots and its published and base land slots naming the
// cases T1, S1, P1 (5－1 of 20230101) and B1 (5－1 of 20230701), printed as 1 to 4.
inline Values firstSlots()
{
    return {{"F_TJIREI_01_NO1", QStringLiteral("T1")}, {"F_TJIREI_01_NO2", 1}, {"F_TJIREI_01_FUGOU", QStringLiteral("1")},
            {"F_SJIREI_01_NO1", QStringLiteral("S1")}, {"F_SJIREI_01_NO2", 1}, {"F_SJIREI_01_FUGOU", QStringLiteral("2")},
            {"F_KOUJI_NO1", QStringLiteral("P1")},     {"F_KOUJI_NO2", 5},     {"F_KOUJI_NO3", 1},
            {"F_KOUJI_JITEN", QStringLiteral("20230101")}, {"F_KOUJI_FUGOU", QStringLiteral("3")},
            {"F_KIJUN_NO1", QStringLiteral("B1")},     {"F_KIJUN_NO2", 5},     {"F_KIJUN_NO3", 1},
            {"F_KIJUN_JITEN", QStringLiteral("20230701")}, {"F_KIJUN_FUGOU", QStringLiteral("4")}};
}

} // namespace CaseDb
