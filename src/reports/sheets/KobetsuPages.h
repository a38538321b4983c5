#pragma once
// The survey pages of the individual-factor sheets: one per pair of compared entries as the
// sheets print them two at a time (a neighbourhood's subject lands, then every similar region's
// filled case slots), numbered from 1. The survey-date screen lists them; the sheets find the
// stored survey row (T_KOBETSUSETTEI, row k for page k) of the entry they print in column 2.
#include "platform/database/Dao.h"
#include "records/StoredCell.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class ClsTKobetsuSettei;
class SheetSet;

namespace KobetsuPages {

// An entry of a page: a subject land by its symbol, or a case by its key.
struct Column {
    qint32 kind = 0; // DataKbn: 6 subject land, 3 published, 4 base, 5 transaction, 7 income; 0 none
    QString fugou;
    QString no1;
    qint32 no2 = 0;
    qint32 no3 = 0;
    StoredCopy jiten;
};

struct Page {
    qint32 regionKind = 0; // 1 neighbourhood, 2 similar region
    QString regionFugou;
    std::array<Column, 3> columns; // column 1 is the region itself and stays empty
};

// Subject-land pages of every neighbourhood (by symbol), in pairs by F_GYO; an odd last one
// stands alone.
QList<Page> ListTaishoPages(dao::Database& db);
// Case pages of every similar region (neighbourhoods by symbol, similar regions by F_GYO): the
// filled slots in the order transaction 01 to 05, published, base, income 01 to 05, in pairs.
QList<Page> ListJireiPages(dao::Database& db);
// Both, numbered on from the first.
QList<Page> List(dao::Database& db);

// What the page holds, as the survey-date screen shows it.
QString PageInfo(const Page& page);

// The index (from 0) of the page whose column 2 or 3 holds the set's entry: the region and the
// entry compared by value, and the page of the set's own region kind; -1 when none does.
int FindPage(const QList<Page>& pages, const SheetSet& set, qint32 entry, qint32 regionKind);

// The stored rows and the page list, read at the first lookup and kept for the builder's life.
class Lookup {
public:
    explicit Lookup(dao::Database* db);
    ~Lookup();
    // Copies the stored row of the entry's page into target, row 1 when no page holds it;
    // nothing when the table holds no row or the page has no stored row.
    void GetKobetsuSettei(const SheetSet& set, qint32 entry, qint32 regionKind, ClsTKobetsuSettei& target);

private:
    dao::Database* m_db;
    std::vector<std::unique_ptr<ClsTKobetsuSettei>> m_rows;
    QList<Page> m_pages;
    bool m_listed = false;
};

} // namespace KobetsuPages
