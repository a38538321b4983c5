/*
 * Builds the list of entries from the databases: entry 1 from the record passed in, then the
 * lands, regions or cases compared with it. LoadData settles the kind, region kind and use name,
 * and has the row templates built before addTbl copies them into an entry. One of three loaders
 * then adds the other entries, with readStoredRows laying stored values over the template rows.
 * Condition totals follow once an entry's rows are in place. If m_loadHijunCalc is set, the
 * differences are calculated again from the comparison table after all entries exist.
 */
#include "youin/ClsYouinAll.h"

#include "foundation/MduMain.h"
#include "platform/database/Dao.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTShueki.h"
#include "records/ClsTShuekiHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/MduDBCom.h"
#include "records/MduValmoraCase.h"
#include "youin/YouinItemCatalogue.h"
#include "youin/YouinSlots.h"

#include <QScopeGuard>
#include <QSet>

namespace {

const QString kCode = QStringLiteral("F_CODE");
const QString kKakuchi = QStringLiteral("画地条件");

// Individual items flagged as comparison-table items of a region kind without a catalogue item.
bool fixedKakuchiItem(qint32 chiikiKbn, const QString& komoku)
{
    switch (chiikiKbn) {
    case 1:
    case 3:
        return komoku == QStringLiteral("袋地") || komoku == QStringLiteral("崖地等");
    case 5:
        return komoku == QStringLiteral("高圧線下地-総面積に対し");
    case 7:
    case 8:
        return komoku == QStringLiteral("高圧線下地減価") || komoku == QStringLiteral("無道路地減価");
    default:
        return false;
    }
}

// A stored rank of 面大増価 in the wording of a higher value.
QString menDaiRank(const QString& rank)
{
    static const QHash<QString, QString> map{{QStringLiteral("やや劣る"), QStringLiteral("やや優る")},
                                             {QStringLiteral("劣る"), QStringLiteral("優る")},
                                             {QStringLiteral("相当に劣る"), QStringLiteral("相当に優る")},
                                             {QStringLiteral("極端に劣る"), QStringLiteral("特に優る")}};
    return map.value(rank, rank);
}

} // namespace

// Picks the record type whose table holds an entry's factor rows. Area factors exist here for
// kinds 1 and 2 only. Null means there is no such table, and readStoredRows then leaves the
// template rows untouched.
std::unique_ptr<FactorRowRecord> ClsYouinAll::factorRowOf(qint32 dataKbn, qint32 youinKbn)
{
    if (youinKbn == 2) {
        switch (dataKbn) {
        case 1: return std::make_unique<ClsTTRJyokyoChiiki>();
        case 2: return std::make_unique<ClsTTRRuijiChiiki>();
        default: return nullptr;
        }
    }
    if (youinKbn != 1)
        return nullptr;
    switch (dataKbn) {
    case 1: return std::make_unique<ClsTTRJyokyoHyojun>();
    case 2: return std::make_unique<ClsTTRRuijiHyojun>();
    case 3: return std::make_unique<ClsTKoujiHyojun>();
    case 4: return std::make_unique<ClsTKijunHyojun>();
    case 5: return std::make_unique<ClsTToriJireiHyojun>();
    case 6: return std::make_unique<ClsTTRTaishoHyojun>();
    case 7: return std::make_unique<ClsTShuekiHyojun>();
    default: return nullptr;
    }
}

// The order of steps matters: region kind and use name first, then templates, then entry 1, then
// the adopted table, which is looked up through entry 1, and only then the compared entries.
void ClsYouinAll::LoadData(RecordBase& obTFmt)
{
    // Entry 1's kind, the region kind and the use name.
    qint32 kind = 0;
    QString youtoName;
    std::unique_ptr<RecordBase> top;
    if (m_hyojunHikakuKbn == 1 && (m_santeiKbn == 1 || m_santeiKbn == 3 || m_santeiKbn == 4)) {
        kind = 1;
        ChiikiKbn(obTFmt.Cell(QStringLiteral("F_CHIIKI_KBN")));
        youtoName = obTFmt.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
        top = std::make_unique<ClsTTRJyokyo>();
    } else if (m_hyojunHikakuKbn == 1 && m_santeiKbn == 2) {
        // For calculation kind 2 the region kind and use name are taken from the parent record,
        // found through F_JYOKYO_CODE. If the parent cannot be read, the method returns before the
        // entries are cleared, so those of an earlier load remain.
        ClsTTRJyokyo parent;
        parent.COLDATA(kCode, obTFmt.Cell(QStringLiteral("F_JYOKYO_CODE")).Copy());
        if (!parent.ReadPrimary(*m_db))
            return;
        kind = 2;
        ChiikiKbn(parent.Cell(QStringLiteral("F_CHIIKI_KBN")));
        youtoName = parent.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
        top = std::make_unique<ClsTTRRuiji>();
    } else if (m_hyojunHikakuKbn == 2 && m_hikakuKbn >= 1 && m_hikakuKbn <= 4) {
        // Maps the comparison kinds 1 to 4 to the data kinds 3, 4, 5 and 7, so kind 4 becomes 7.
        // The range test above keeps the index inside the array.
        kind = std::array<qint32, 4>{3, 4, 5, 7}[m_hikakuKbn - 1];
        top = YouinSlots::newCase(kind);
    }

    // Results of an earlier load go before the configuration is tested, so an unsupported one
    // leaves an empty list and not old entries.
    m_tbls.clear();
    m_missingCases.clear();
    m_hijunName.clear();
    if (kind == 0 || m_tree != (m_hyojunHikakuKbn == 1))
        return; // a configuration no caller uses: no entries

    // Each file read in one state, its shared lock taken once for the whole load; a handle that
    // cannot begin one (closed) is read as before, its reads answering for themselves.
    const auto reading = [](const dao::DatabasePtr& db) -> std::unique_ptr<dao::ReadTransaction> {
        try {
            return db ? std::make_unique<dao::ReadTransaction>(*db) : nullptr;
        } catch (const dao::DaoError&) {
            return nullptr;
        }
    };
    // These are never used by name. They only have to live until the method returns, so that all
    // reads below fall inside them.
    const auto cardRead = reading(m_db), tablesRead = reading(m_hijunDB), casesRead = reading(m_hikakuDB);
    top->CopyData(obTFmt);
    buildRowTemplates(youtoName);
    YouinTbl& first = addTbl(kind, std::move(top), youtoName);
    adoptHijun();
    // Without a tree there is a single entry, and only its individual factor rows are read.
    if (!m_tree) {
        readStoredRows(first, *m_db, Read::Full, 1, false);
        return;
    }
    // The checks above leave calculation kinds 1 to 4 here, so the default branch serves 2 and 4.
    switch (m_santeiKbn) {
    case 1: loadTaishoEntries(); break;
    case 3: loadRuijiEntries(); break;
    default: loadJireiEntries(); break;
    }
    if (m_loadHijunCalc) {
        // The totals depend only on the rows: computed once per entry after every row is set.
        // The items the rows ask for are read together first.
        const auto readTogether = qScopeGuard([this] { m_hijunRead.clear(); });
        readHijunOfRows();
        const QVector<YouinRow>* list = rows(first);
        // Passing entry 1 makes CalcHijunKakusa fill the row in all the other entries, so one pass
        // over entry 1's rows covers the set.
        for (qint32 i = 1; list && i <= list->size(); ++i)
            CalcHijunKakusa(1, i, Totals::Later);
        m_hijunRead.clear();
        for (qint32 t = 2; list && t <= TreeCnt(); ++t)
            calcAllJyoken(t);
    }
}

// Prepares, for both factor kinds, the rows that each new entry starts from, with lookup tables
// beside them. The work is skipped while region kind and use name are unchanged. rows, firstRow
// and jyokenNo must stay equally long, since they are read with the same index.
void ClsYouinAll::buildRowTemplates(const QString& youtoName)
{
    if (m_template.chiikiKbn == m_chiikiKbn && m_template.youtoName == youtoName)
        return;
    m_template.chiikiKbn = m_chiikiKbn;
    m_template.youtoName = youtoName;
    for (qint32 youinKbn = 1; youinKbn <= 2; ++youinKbn) {
        const qint32 kind = youinKbn - 1;
        QVector<YouinRow>& list = m_template.rows[kind];
        auto& index = m_template.index[kind];
        list.clear();
        index.clear();
        m_template.firstRow[kind].clear();
        m_template.jyokenNames[kind].clear();
        m_template.jyokenNo[kind].clear();
        // The comparison-table items of the use in each region kind.
        std::array<QSet<std::pair<QString, QString>>, 9> catalogued;
        for (qint32 k = 1; k <= 8; ++k) {
            if (!m_komokuData.SeekJyokenKomoku(k, youtoName, youinKbn))
                continue;
            for (qint32 i = 1; i <= m_komokuData.KomokuCnt(); ++i)
                catalogued[k].insert({m_komokuData.JyokenName(i), m_komokuData.KomokuName(i)});
        }
        for (const YouinItem& item : YouinItemCatalogue::items(youinKbn, m_chiikiKbn)) {
            YouinRow row;
            row.JyokenName = item.jyokenName;
            row.KomokuName = item.komokuName;
            row.HojyoText = item.hojyoText;
            row.UnitText = item.unitText;
            const std::pair key{row.JyokenName, row.KomokuName};
            for (qint32 k = 1; k <= 8; ++k) {
                // An item is flagged if the catalogue has it for that region kind or, for
                // individual factors under 画地条件 only, if it is one of the fixed items.
                row.HijunFlg[k] = catalogued[k].contains(key)
                    || (youinKbn == 1 && row.JyokenName == kKakuchi && fixedKakuchiItem(k, row.KomokuName));
            }
            list << row;
            // The row is already in the list, so its size is the row's number counted from 1. A
            // key seen before keeps its first number: at rows 3 and 8, firstRow holds 3 for both.
            auto first = index.constFind(key);
            if (first == index.cend())
                first = index.insert(key, qint32(list.size()));
            m_template.firstRow[kind] << *first;
            // Conditions are numbered from 1 in order of first appearance, so rows with conditions
            // A, A, B, A get 1, 1, 2, 1. CalcJyokenKakusa compares these numbers and not the
            // names.
            qint32 no = qint32(m_template.jyokenNames[kind].indexOf(row.JyokenName)) + 1;
            if (no == 0) {
                m_template.jyokenNames[kind] << row.JyokenName;
                no = qint32(m_template.jyokenNames[kind].size());
            }
            m_template.jyokenNo[kind] << no;
        }
    }
}

// Appends an entry that takes ownership of the record and starts with copies of the template rows.
// The templates must therefore be built for this region kind and use before the call.
YouinTbl& ClsYouinAll::addTbl(qint32 dataKbn, std::unique_ptr<RecordBase> record, const QString& youtoName)
{
    auto t = std::make_unique<YouinTbl>();
    t->KobetsuRows = m_template.rows[0];
    t->ChiikiRows = m_template.rows[1];
    t->DataKbn = dataKbn;
    t->DataObj = std::move(record);
    t->YoutoName = youtoName;
    // Columns run on from the entry before. In a tree each entry takes six: the first has 7 to 12
    // and the second starts at 13. Without a tree the two difference columns are 0.
    const qint32 start = m_tbls.empty() ? 7 : m_tbls.back()->CalcKakusaCol + 1;
    t->HojyoCol = start;
    t->DataCol = start + 1;
    t->UnitCol = start + 2;
    t->RankCol = start + 3;
    t->ShuseiKakusaCol = m_tree ? start + 4 : 0;
    t->CalcKakusaCol = m_tree ? start + 5 : 0;
    if (m_tbls.empty()) {
        for (auto [settei, youinKbn] : {std::pair{&t->KobetsuHijunSettei, 1}, std::pair{&t->ChiikiHijunSettei, 2}}) {
            settei->YouinKbn(youinKbn);
            settei->ChiikiKbn(m_chiikiKbn);
            settei->YoutoName(youtoName);
            settei->DBObj(m_hijunDB);
            // The settings are read only after factor kind, region kind, use name and database
            // have been set.
            settei->SetData();
        }
    } else {
        // Every entry has entry 1's group, read once: entry 1 holds no differences while loading,
        // and the condition totals of the new entry are computed right after its rows are read.
        t->KobetsuHijunSettei = m_tbls.front()->KobetsuHijunSettei;
        t->ChiikiHijunSettei = m_tbls.front()->ChiikiHijunSettei;
    }
    // The list holds pointers, so a reference to an entry stays valid when more are added. The
    // loaders rely on this when they keep entry 1 by reference.
    m_tbls.push_back(std::move(t));
    return *m_tbls.back();
}

// Lays the stored rows of one factor kind over the entry's template rows. A stored row with no
// place in the template is dropped, and a template row with nothing stored keeps its initial
// values. No totals are computed here, so the caller runs calcAllJyoken where they are needed.
void ClsYouinAll::readStoredRows(YouinTbl& t, dao::Database& db, Read read, qint32 youinKbn, bool menDaiConversion)
{
    const std::unique_ptr<FactorRowRecord> table = factorRowOf(t.DataKbn, youinKbn);
    if (!table)
        return;
    QVector<YouinRow>& list = *rows(t, youinKbn);
    ClsHijunSettei& settei = youinKbn == 1 ? t.KobetsuHijunSettei : t.ChiikiHijunSettei;
    // The columns in the order selected.
    enum { Jyoken, Komoku, Data, Rank, ShuseiKakusa };
    const QString menDai = QStringLiteral("面大増価");
    const QString kShusei = QStringLiteral("F_SHUSEI_KAKUSA");
    qint32 next = 1;
    // A code that cannot be read as a whole number is replaced by -1 for the query.
    const Variant parent(t.DataObj->Cell(kCode).Whole().value.value_or(-1));
    db.readRows(
        QStringLiteral("SELECT \"F_JYOKEN_NAME\", \"F_KOMOKU_NAME\", \"F_DATA\", \"F_RANK\", \"F_SHUSEI_KAKUSA\" "
                       "FROM %1 WHERE \"F_PARENT_CODE\" = ?")
            .arg(dao::quoteIdent(table->TableName())),
        {&parent, 1}, [&](const dao::FieldPlaces&, const Variant* fields) {
            // each value read as a cell of its column
            const auto textOf = [&](int field, const QString& column) {
                table->COLDATA(column, fields[field]);
                return table->Cell(column).Text();
            };
            const QString komoku = textOf(Komoku, QStringLiteral("F_KOMOKU_NAME"));
            // storedRow receives the number after the last matched row along with the names, and
            // returns 0 when the pair has no row. A row that is skipped leaves next as it was.
            const qint32 r = storedRow(textOf(Jyoken, QStringLiteral("F_JYOKEN_NAME")), komoku, youinKbn, next);
            if (r == 0)
                return;
            next = r + 1;
            YouinRow& row = list[r - 1];
            row.DataValue = textOf(Data, QStringLiteral("F_DATA"));
            // Data only: rank and adjusted difference keep the template's values, so these rows
            // bring in no stored differences.
            if (read == Read::DataOnly)
                return;
            const QString rank = textOf(Rank, QStringLiteral("F_RANK"));
            row.RankValue = menDaiConversion && komoku == menDai ? menDaiRank(rank) : rank;
            // A computed column: Null or a value no conversion takes is no figure, carried into the totals.
            table->COLDATA(kShusei, fields[ShuseiKakusa]);
            row.ShuseiKakusa = settei.GetKakusa(table->Cell(kShusei).Number());
        });
}

// Each condition is passed by name, so the row number 0 is never used as an index.
void ClsYouinAll::calcAllJyoken(qint32 lnTBLIndex)
{
    ClsHijunSettei* s = settei(*tbl(lnTBLIndex));
    for (qint32 n = 1; s && n <= s->JyokenCnt(); ++n)
        CalcJyokenKakusa(lnTBLIndex, s->JyokenNameFromIndex(n), 0);
}

// Entry 1 and the lands are all read from the same database, with the rank wording of 面大増価
// converted in each.
void ClsYouinAll::loadTaishoEntries()
{
    readStoredRows(*m_tbls.front(), *m_db, Read::Full, m_youinKbn, true);
    std::vector<std::unique_ptr<RecordBase>> lands;
    dao::RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM \"T_TAISHO\" WHERE \"F_JYOKYO_CODE\" = ? ORDER BY \"F_GYO\""),
        {m_tbls.front()->DataObj->Cell(kCode).Whole().value.value_or(-1)});
    for (; !rs->eof(); rs->moveNext()) {
        auto land = std::make_unique<ClsTTRTaisho>();
        land->RsToObj(*rs);
        lands.push_back(std::move(land));
    }
    // The records are gathered first and the recordset closed, so it is not open while the factor
    // rows of each land are queried. F_GYO sets the order of the entries.
    MduDBCom::CloseObj(rs);
    for (auto& land : lands) {
        YouinTbl& t = addTbl(6, std::move(land), m_tbls.front()->YoutoName);
        readStoredRows(t, *m_db, Read::Full, m_youinKbn, true);
        // The entry just added is the last one, so TreeCnt() is its index.
        calcAllJyoken(TreeCnt());
    }
}

// Fixes the factor kind at area factors, since the regions are compared on those. Individual rows
// are read for their data alone, which gives CopyKobetsuToChiiki its source values.
void ClsYouinAll::loadRuijiEntries()
{
    m_youinKbn = 2;
    YouinTbl& first = *m_tbls.front();
    readStoredRows(first, *m_db, Read::Full, 2, false);
    readStoredRows(first, *m_db, Read::DataOnly, 1, false);
    std::vector<std::unique_ptr<RecordBase>> regions;
    dao::RecordsetPtr rs = m_db->openSnapshot(
        QStringLiteral("SELECT * FROM \"T_RUIJI\" WHERE \"F_JYOKYO_CODE\" = ? ORDER BY \"F_GYO\""),
        {first.DataObj->Cell(kCode).Whole().value.value_or(-1)});
    for (; !rs->eof(); rs->moveNext()) {
        auto region = std::make_unique<ClsTTRRuiji>();
        // Attached before the copy: its area difference reprices its case slots from then on.
        region->DBHikakuObj(m_hikakuDB);
        region->RsToObj(*rs);
        regions.push_back(std::move(region));
    }
    MduDBCom::CloseObj(rs);
    for (auto& region : regions) {
        YouinTbl& t = addTbl(2, std::move(region), first.YoutoName);
        readStoredRows(t, *m_db, Read::Full, 2, false);
        readStoredRows(t, *m_db, Read::DataOnly, 1, false);
        // Besides the condition totals, this writes the region's overall area difference into its
        // record when the column is there, so it has to wait until the area rows are read.
        calcAllJyoken(TreeCnt());
    }
}

// Goes through the twelve case slots of entry 1 and adds an entry for each case that can be read.
// Empty slots are passed over, and filled ones without a readable case go to m_missingCases.
void ClsYouinAll::loadJireiEntries()
{
    YouinTbl& first = *m_tbls.front();
    readStoredRows(first, *m_db, Read::Full, m_youinKbn, false);
    struct Found {
        const YouinSlots::Slot* slot;
        std::unique_ptr<ComparisonCaseRecord> kase;
    };
    std::vector<Found> found;
    for (qint32 n = 1; n <= 12; ++n) {
        const YouinSlots::Slot& slot = *YouinSlots::slot(n);
        if (first.DataObj->Cell(slot.no1).Text().isEmpty())
            continue;
        auto kase = YouinSlots::caseOf(slot, *first.DataObj);
        // Without a comparison database nothing is found, and nothing is reported as missing
        // either, because absence cannot be told from not having looked.
        if (m_hikakuDB && kase && kase->ReadSlotNo(*m_hikakuDB))
            found.push_back({&slot, std::move(kase)});
        else if (m_hikakuDB)
            m_missingCases.append({slot.no1,
                                   MduValmora::SlotNumberText(*first.DataObj, slot.no1, slot.no2, slot.no3, YouinSlots::caseKind(slot)),
                                   !first.DataObj->Cell(slot.jiten).Date().read(),
                                   MduValmora::SlotNumberUnread(*first.DataObj, slot.no2, slot.no3)});
    }
    for (Found& f : found) {
        YouinTbl& t = addTbl(f.slot->dataKbn, std::move(f.kase), first.YoutoName);
        // Entries are numbered without gaps, so the slot number is kept separately: if only slots
        // 1 and 4 are found, they become entries 2 and 3 with SlotNo 1 and 4.
        t.SlotNo = f.slot->number;
        // Case rows come from the comparison database, unlike entry 1's, and the factor kind is
        // fixed at 1: factorRowOf has no area table for the kinds above 2.
        readStoredRows(t, *m_hikakuDB, Read::Full, 1, false);
        calcAllJyoken(TreeCnt());
    }
}
