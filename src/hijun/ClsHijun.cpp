/*
 * Loads comparison items from the database and answers lookups on them from memory. An item is one
 * main row plus three lists read from child tables: ranks, cells by column and row, and condition
 * values. LoadData fills one object from a complete key, while LoadItems builds many objects that
 * share a table; both end in readChildren, which hands each child row to the item whose code it
 * names. The lookups read only these members, so before a load the lists give just their empty
 * answers, 0 or an empty text.
 */
#include "hijun/ClsHijun.h"

#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"
#include "records/MduDBCom.h"
#include "records/StoredRows.h"

#include <QHash>

#include <algorithm>

namespace {

// A value that yields no whole number becomes -1, so the "row > 0" tests in readChildren drop it
// together with row 0.
qint32 longOf(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Whole().value.value_or(-1);
}

// Unlike longOf this goes through the cell's key reading. A failed reading is -1, which isItemKey
// does not take for a missing part, since it looks for 0.
qint32 keyOf(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Key().value.value_or(-1);
}

QString textOf(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Text();
}

double doubleOf(const RecordBase& record, const QString& column)
{
    return record.Cell(column).Number();
}

// A key names an item with its factor kind, region kind, table, use, condition and item name;
// the side and the symbols may be 0 or empty (a table tied to no region).
const QStringList kKeyTexts{QStringLiteral("F_RUIJI_FUGOU"), QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_YOUTO_NAME"),
                            QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")};

// Both loaders ask this before any query. F_JR_KBN, F_JYOKYO_FUGOU and F_RUIJI_FUGOU are not
// tested, because they may be 0 or empty in a valid key.
bool isItemKey(const RecordBase& key)
{
    for (const QString& column : {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN")}) {
        if (keyOf(key, column) == 0)
            return false;
    }
    for (const QString& column : {QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_YOUTO_NAME"),
                                  QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")}) {
        if (textOf(key, column).isEmpty())
            return false;
    }
    return true;
}

} // namespace

// Needs the database set beforehand, otherwise it returns false without touching the object. The
// key is copied into m_main first because ReadOtherKey searches with what m_main holds; the child
// lists are read only once the main row is found, as they hang on its F_CODE.
bool ClsHijun::LoadData(ClsTHijunMain& obTFmt)
{
    if (!m_db || !isItemKey(obTFmt))
        return false;
    m_main.CopyData(obTFmt);
    if (!m_main.ReadOtherKey(*m_db))
        return false;
    readChildren(*m_db, {this});
    return true;
}

// The table gives the key parts common to all items, and each name pair adds condition and item
// name. Every requested pair gets an entry in the result, null where nothing could be loaded, so
// callers must test the pointer.
std::map<ClsHijun::Names, std::unique_ptr<ClsHijun>> ClsHijun::LoadItems(const dao::DatabasePtr& db,
                                                                         const ClsTHijunMain& table,
                                                                         const QList<Names>& names)
{
    std::map<Names, std::unique_ptr<ClsHijun>> items;
    std::map<Names, Names> keys; // the names read together, by the names as their keys hold them
    const auto unreadable = [](const QString& text) { return text.contains(QChar::ReplacementCharacter); };
    const auto keyOf = [&table](ClsTHijunMain& key, const Names& name) {
        key.CopyData(table);
        key.COLDATA(QStringLiteral("F_JYOKEN_NAME"), name.first);
        key.COLDATA(QStringLiteral("F_KOMOKU_NAME"), name.second);
    };
    for (const Names& name : names) {
        items[name] = nullptr;
        ClsTHijunMain key;
        keyOf(key, name);
        if (!db || !isItemKey(key))
            continue;
        // All five key texts count here, not just the two names: one replacement character in a
        // text of the table sends every pair down the single-item path.
        const bool byItself = std::any_of(kKeyTexts.cbegin(), kKeyTexts.cend(),
                                          [&](const QString& column) { return unreadable(textOf(key, column)); });
        if (!byItself) {
            keys.emplace(Names{textOf(key, QStringLiteral("F_JYOKEN_NAME")), textOf(key, QStringLiteral("F_KOMOKU_NAME"))},
                         name);
            continue;
        }
        // A text read from bytes that are not UTF-8 is matched as ReadOtherKey matches it.
        auto item = std::make_unique<ClsHijun>();
        // Must come before LoadData, which refuses to work without a database.
        item->DBObj(db);
        if (item->LoadData(key))
            items[name] = std::move(item);
    }
    if (keys.empty())
        return items;

    // The first item row of each name, as ReadOtherKey finds it; any error finds none.
    std::vector<ClsHijun*> found;
    try {
        dao::RecordsetPtr rs = table.OpenTableItems(*db);
        for (const StoredRows cells(*rs, {table.TableName()}); !rs->eof(); rs->moveNext()) {
            const StoredCell jyoken = cells.Cell(QStringLiteral("F_JYOKEN_NAME"));
            const StoredCell komoku = cells.Cell(QStringLiteral("F_KOMOKU_NAME"));
            if (jyoken.IsNull() || komoku.IsNull())
                continue;
            const auto wanted = keys.find({jyoken.Text(), komoku.Text()});
            // An entry already filled means an earlier row won, so later duplicates of the name
            // are passed over.
            if (wanted == keys.end() || items[wanted->second])
                continue;
            auto item = std::make_unique<ClsHijun>();
            item->DBObj(db);
            keyOf(item->m_main, wanted->second);
            item->m_main.RsToObj(*rs);
            // The raw pointer stays valid after the move below, since moving a unique_ptr does not
            // move the object it owns.
            found.push_back(item.get());
            items[wanted->second] = std::move(item);
        }
        MduDBCom::CloseObj(rs);
    } catch (const std::exception&) {
        // Drops even the items built before the error, so that none is returned without its child
        // lists. Items loaded singly are not in keys and stay. The pointers in found dangle from
        // here on, hence the return before readChildren.
        for (const auto& [stored, name] : keys)
            items[name] = nullptr;
        return items;
    }
    if (!found.empty())
        readChildren(*db, found);
    return items;
}

// Takes all items at once so that each child table is gone through for the whole set of codes
// instead of once per item. The lists are cleared first, so loading an object again does not
// append to its old rows.
void ClsHijun::readChildren(dao::Database& db, const std::vector<ClsHijun*>& items)
{
    QList<Variant> codes;
    QHash<qint32, ClsHijun*> byCode;
    for (ClsHijun* item : items) {
        item->m_ranks.clear();
        item->m_cells.clear();
        item->m_values.clear();
        const StoredCell code = item->m_main.Cell(QStringLiteral("F_CODE"));
        // An item whose code is Null or no whole number is left out of the query and keeps empty
        // lists.
        if (const std::optional<qint32> read = code.IsNull() ? std::nullopt : code.Whole().value) {
            codes << Variant(*read);
            byCode.insert(*read, item);
        }
    }
    const QStringList byColRow{QStringLiteral("F_COL"), QStringLiteral("F_ROW")};
    // Each row goes to the item it points at.
    const auto toOwner = [&](auto take) {
        return [&byCode, take](const RecordBase& r) {
            // QHash::value gives a null pointer for a code not in the hash, so a row with an
            // unknown parent is skipped.
            if (ClsHijun* item = byCode.value(longOf(r, QStringLiteral("F_PARENT_CODE"))))
                take(*item, r);
        };
    };
    HijunChildRecord::ForEachOfParents<ClsTHijunMidashi>(db, codes, {QStringLiteral("F_ROW")}, toOwner([](ClsHijun& item, const RecordBase& r) {
        // The row number is not stored; Midashi and Kakusa use the position in the list instead,
        // which is why the order by F_ROW matters. With rows 0, 1 and 2, row 0 is dropped and row
        // 1 lands at index 0, where Midashi(1) looks.
        if (longOf(r, QStringLiteral("F_ROW")) > 0)
            item.m_ranks.append({textOf(r, QStringLiteral("F_ROW_TITLE")), doubleOf(r, QStringLiteral("F_KAKUSA"))});
    }));
    HijunChildRecord::ForEachOfParents<ClsTHijunKakusa>(db, codes, byColRow, toOwner([](ClsHijun& item, const RecordBase& r) {
        const qint32 row = longOf(r, QStringLiteral("F_ROW"));
        if (row > 0)
            item.m_cells.append({longOf(r, QStringLiteral("F_COL")), row, textOf(r, QStringLiteral("F_ROW_TITLE")),
                                 textOf(r, QStringLiteral("F_COL_TITLE")), doubleOf(r, QStringLiteral("F_KAKUSA"))});
    }));
    HijunChildRecord::ForEachOfParents<ClsTHijunJyoken>(db, codes, byColRow, toOwner([](ClsHijun& item, const RecordBase& r) {
        item.m_values.append({longOf(r, QStringLiteral("F_COL")), longOf(r, QStringLiteral("F_ROW")),
                              textOf(r, QStringLiteral("F_VALUE"))});
    }));
}

// Titles are compared exactly, and equal titles give 0 before any cell is looked at, even if one
// is stored for them. The loop runs on after a match, so the last one counts: two cells of the
// same titles with 5 and then 3 give 3. No match gives 0.
double ClsHijun::GetKakusa(const QString& szRowTitle, const QString& szColTitle) const
{
    if (szRowTitle == szColTitle)
        return 0;
    double kakusa = 0;
    for (const Cell& cell : m_cells) {
        if (cell.rowTitle == szRowTitle && cell.colTitle == szColTitle)
            kakusa = cell.kakusa;
    }
    return kakusa;
}

QString ClsHijun::GetRank(const QString&) const
{
    return QString();
}

qint32 ClsHijun::Kbn() const { return keyOf(m_main, QStringLiteral("F_KBN")); }
qint32 ClsHijun::ChiikiKbn() const { return keyOf(m_main, QStringLiteral("F_CHIIKI_KBN")); }
qint32 ClsHijun::JRKbn() const { return keyOf(m_main, QStringLiteral("F_JR_KBN")); }
qint32 ClsHijun::JyokyoFugou() const { return longOf(m_main, QStringLiteral("F_JYOKYO_FUGOU")); }
QString ClsHijun::RuijiFugou() const { return textOf(m_main, QStringLiteral("F_RUIJI_FUGOU")); }
QString ClsHijun::YoutoName() const { return textOf(m_main, QStringLiteral("F_YOUTO_NAME")); }
QString ClsHijun::HijunName() const { return textOf(m_main, QStringLiteral("F_HIJUN_NAME")); }
QString ClsHijun::JyokenName() const { return textOf(m_main, QStringLiteral("F_JYOKEN_NAME")); }
QString ClsHijun::KomokuName() const { return textOf(m_main, QStringLiteral("F_KOMOKU_NAME")); }

// Rows count from 1; a number outside 1 to the list's size gives an empty text rather than an
// access past the list.
QString ClsHijun::Midashi(qint32 lnRow) const
{
    return lnRow >= 1 && lnRow <= m_ranks.size() ? m_ranks[lnRow - 1].title : QString();
}

double ClsHijun::Kakusa(qint32 lnRow) const
{
    return lnRow >= 1 && lnRow <= m_ranks.size() ? m_ranks[lnRow - 1].kakusa : 0;
}

// Finds by position where GetKakusa finds by title, and stops at the first match. The 0 for a
// missing cell cannot be told from a stored 0.
double ClsHijun::HijunKakusa(qint32 lnCol, qint32 lnRow) const
{
    for (const Cell& cell : m_cells) {
        if (cell.col == lnCol && cell.row == lnRow)
            return cell.kakusa;
    }
    return 0;
}

// Row 0 can be asked for here, because readChildren keeps condition values of any row, unlike
// ranks and cells.
QString ClsHijun::JyokenTitle(qint32 lnCol, qint32 lnRow) const
{
    for (const Value& value : m_values) {
        if (value.col == lnCol && value.row == lnRow)
            return value.value;
    }
    return QString();
}
