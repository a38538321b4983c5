/*
 * Builds the numbered list of survey pages from the region, land and case-slot records, and finds
 * the page that holds a given entry of a sheet set. ListTaishoPages and ListJireiPages collect the
 * entries of each region and hand them to pairInto; List joins the two, so a page's number is its
 * index plus one. Lookup keeps the stored rows and the list from earlier calls and takes the row
 * at the index FindPage returns. Rows and pages are tied by position alone, so changing the order
 * of regions, lands or slots here changes which stored row a page gets.
 */
#include "reports/sheets/KobetsuPages.h"

#include "foundation/MduValmora.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "records/MduValmoraCase.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/kit/PageContext.h"
#include "reports/sheets/SheetSet.h"

namespace KobetsuPages {

namespace {

const QString kFugou = QStringLiteral("F_FUGOU");

QString text(const RecordBase& rec, const QString& column) { return rec.Cell(column).Text(); }
// A part without a readable number becomes -1, when the list is built as well as when an entry is
// compared with it, so both sides still agree.
qint32 number(const RecordBase& rec, const QString& column) { return rec.Cell(column).CaseNumber().value.value_or(-1); }
// A region's or subject land's symbol, kept as a number or a text.
QString fugou(const RecordBase& rec) { return SymbolText(rec.Cell(kFugou)); }

// The slotList of a region in page order: the slot's columns and the entry kind of its case.
struct Slot {
    qint32 kind;
    QString no1, no2, no3, jiten; // no2 empty: part 2 is 0 and part 3 is the slot's second number
};

QList<Slot> slotOrder()
{
    QList<Slot> slotList;
    for (int n = 1; n <= 5; ++n) {
        // Pads the slot number to two digits: n = 3 gives F_TJIREI_03_NO1, F_TJIREI_03_NO2 and
        // F_TJIREI_03_JITEN.
        const QString p = QStringLiteral("F_TJIREI_%1_").arg(n, 2, 10, QLatin1Char('0'));
        slotList.append({5, p + QStringLiteral("NO1"), QString(), p + QStringLiteral("NO2"), p + QStringLiteral("JITEN")});
    }
    slotList.append({3, QStringLiteral("F_KOUJI_NO1"), QStringLiteral("F_KOUJI_NO2"), QStringLiteral("F_KOUJI_NO3"), QStringLiteral("F_KOUJI_JITEN")});
    slotList.append({4, QStringLiteral("F_KIJUN_NO1"), QStringLiteral("F_KIJUN_NO2"), QStringLiteral("F_KIJUN_NO3"), QStringLiteral("F_KIJUN_JITEN")});
    for (int n = 1; n <= 5; ++n) {
        const QString p = QStringLiteral("F_SJIREI_%1_").arg(n, 2, 10, QLatin1Char('0'));
        slotList.append({7, p + QStringLiteral("NO1"), QString(), p + QStringLiteral("NO2"), p + QStringLiteral("JITEN")});
    }
    return slotList;
}

// Pairs the entries of one region: the first of a pair opens a page, the second fills column 3.
void pairInto(QList<Page>& pages, qint32 regionKind, const QString& regionFugou, const QList<Column>& entries)
{
    // Three entries give two pages: entries 0 and 1 go to columns[1] and columns[2] of the first,
    // entry 2 to columns[1] of the second. A region without entries adds no page and so uses up no
    // page number.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i % 2 == 0) {
            Page page;
            page.regionKind = regionKind;
            page.regionFugou = regionFugou;
            pages.append(page);
        }
        pages.last().columns[i % 2 + 1] = entries[i];
    }
}

// The number text of a case as the survey-date screen shows it.
QString caseNumber(const Column& column)
{
    // The key is put into an empty record of the matching case type, because CaseNumberText takes
    // a record and a number that goes with its type.
    std::unique_ptr<RecordBase> rec;
    int hikakuKbn = 0;
    switch (column.kind) {
    case 3: rec = std::make_unique<ClsTKouji>(); hikakuKbn = 1; break;
    case 4: rec = std::make_unique<ClsTKijun>(); hikakuKbn = 2; break;
    case 5: rec = std::make_unique<ClsTToriJirei>(); hikakuKbn = 3; break;
    // Only filled columns of case pages come here, with the kinds slotOrder gives, so this branch
    // stands for kind 7.
    default: rec = std::make_unique<ClsTShueki>(); hikakuKbn = 4; break;
    }
    rec->COLDATA(QStringLiteral("F_NUMBER1"), column.no1);
    rec->COLDATA(QStringLiteral("F_NUMBER2"), column.no2);
    rec->COLDATA(QStringLiteral("F_NUMBER3"), column.no3);
    rec->COLDATA(QStringLiteral("F_JITEN"), column.jiten);
    return MduValmora::CaseNumberText(*rec, hikakuKbn);
}

bool holds(const Column& column, const RecordBase& entry, qint32 kind)
{
    if (column.kind != kind)
        return false;
    // A land's column carries only its symbol; the number parts and the jiten are left at their
    // defaults and say nothing about it.
    if (kind == 6)
        return column.fugou == fugou(entry);
    // The parts are read through the same helpers that filled the column in ListJireiPages;
    // reading one side differently would make equal cases miss each other.
    return column.no1 == text(entry, QStringLiteral("F_NUMBER1")) && column.no2 == number(entry, QStringLiteral("F_NUMBER2"))
           && column.no3 == number(entry, QStringLiteral("F_NUMBER3")) && column.jiten == entry.Cell(QStringLiteral("F_JITEN")).Copy();
}

} // namespace

QList<Page> ListTaishoPages(dao::Database& db)
{
    QList<Page> pages;
    ClsTTRJyokyo jyokyo;
    ClsTTRTaisho taisho;
    forEachRow(db, jyokyo, {}, {kFugou}, [&] {
        QList<Column> lands;
        // The one taisho record is refilled for each row, so the symbol is copied out into a
        // Column before the next row is read.
        forEachRow(db, taisho, OwnedBy(jyokyo), {QStringLiteral("F_GYO")}, [&] { lands.append({6, fugou(taisho), QString(), 0, 0, {}}); });
        pairInto(pages, 1, fugou(jyokyo), lands);
    });
    return pages;
}

QList<Page> ListJireiPages(dao::Database& db)
{
    static const QList<Slot> slotList = slotOrder();
    QList<Page> pages;
    ClsTTRJyokyo jyokyo;
    ClsTTRRuiji ruiji;
    forEachRow(db, jyokyo, {}, {kFugou}, [&] {
        forEachRow(db, ruiji, OwnedBy(jyokyo), {QStringLiteral("F_GYO")}, [&] {
            QList<Column> cases;
            for (const Slot& slot : slotList) {
                // The first number part alone decides whether a slot is filled. Empty slots are
                // closed up: with transactions 01 and 03 and the published case filled, 01 and 03
                // share a page and the published case opens the next.
                if (text(ruiji, slot.no1).isEmpty())
                    continue;
                // The test for an empty no2 name keeps number from asking the record for a column
                // without a name.
                cases.append({slot.kind, QString(), text(ruiji, slot.no1), slot.no2.isEmpty() ? 0 : number(ruiji, slot.no2),
                              number(ruiji, slot.no3), ruiji.Cell(slot.jiten).Copy()});
            }
            pairInto(pages, 2, fugou(ruiji), cases);
        });
    });
    return pages;
}

// Land pages come first, so they shift the case pages: a single neighbourhood with three lands
// takes pages 1 and 2, and the first case page is number 3.
QList<Page> List(dao::Database& db) { return ListTaishoPages(db) + ListJireiPages(db); }

// Lands A and B of neighbourhood 1 give "近隣地域(1)に属する対象地：A,B". KobetsuSettei::Load compares this
// text with the one stored on each row, so a change of wording here makes rows saved earlier look
// moved.
QString PageInfo(const Page& page)
{
    const bool lands = page.regionKind == 1;
    QString info = lands ? QStringLiteral("近隣地域(") + page.regionFugou + QStringLiteral(")に属する対象地：")
                         : QStringLiteral("類似地域(") + page.regionFugou + QStringLiteral(")に属する：");
    for (int c = 1; c <= 2; ++c) {
        const Column& column = page.columns[c];
        // pairInto fills the columns from the left, so nothing can follow an empty one.
        if (column.kind == 0)
            break;
        if (c == 2)
            info += QLatin1Char(',');
        info += lands ? column.fugou : caseNumber(column);
    }
    return info;
}

int FindPage(const QList<Page>& pages, const SheetSet& set, qint32 entry, qint32 regionKind)
{
    const qint32 kind = set.DataKbn(entry);
    const RecordBase* region = set.DataObj(1);
    const RecordBase* rec = set.DataObj(entry);
    if (!region || !rec || (kind != 6 && kind != 3 && kind != 4 && kind != 5 && kind != 7))
        return -1;
    const QString regionFugou = fugou(*region);
    for (int k = 0; k < pages.size(); ++k) {
        const Page& page = pages[k];
        // The kind is tested along with the symbol because a neighbourhood and a similar region
        // may bear the same symbol.
        if (page.regionKind != regionKind || page.regionFugou != regionFugou)
            continue;
        // The first page that matches wins, which matters when a region names the same case in two
        // slots.
        if (holds(page.columns[1], *rec, kind) || holds(page.columns[2], *rec, kind))
            return k;
    }
    return -1;
}

Lookup::Lookup(dao::Database* db) : m_db(db) {}
Lookup::~Lookup() = default;

void Lookup::GetKobetsuSettei(const SheetSet& set, qint32 entry, qint32 regionKind, ClsTKobetsuSettei& target)
{
    if (!m_db)
        return;
    if (m_rows.empty()) {
        ClsTKobetsuSettei row;
        // Sorting by F_PAGE is what lets a vector index stand for a page; it holds for rows
        // numbered 1 to n without gaps, as KobetsuSettei::Save writes them.
        forEachRow(*m_db, row, {}, {QStringLiteral("F_PAGE")}, [&] {
            // The loop overwrites row at each step, so every stored row gets a record of its own.
            m_rows.push_back(std::make_unique<ClsTKobetsuSettei>());
            m_rows.back()->CopyData(row);
        });
        if (m_rows.empty())
            return;
    }
    // A separate flag is needed because an empty page list is a valid result and can't be told
    // from one not yet read.
    if (!m_listed) {
        m_pages = List(*m_db);
        m_listed = true;
    }
    const int k = FindPage(m_pages, set, entry, regionKind);
    // An entry on no page gives -1 and falls back to index 0. Index 4 with only three stored rows
    // fails the test below and leaves target as the caller passed it.
    const size_t row = k < 0 ? 0 : size_t(k);
    if (row < m_rows.size())
        target.CopyData(*m_rows[row]);
}

} // namespace KobetsuPages
