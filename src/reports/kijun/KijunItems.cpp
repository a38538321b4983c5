/*
 * Reads the JSON item tables under :/kijun into Family objects and lays out the cells of the
 * numbered grid types. The table set is built on first use through readFamily, which descends from
 * pages to items to cells; Find and All then serve lookups from that one set. An item's cells come
 * either from its table, parsed by readCell, or from GridCells, given a type and two columns. Both
 * routes yield the same Cell, whose suffix() ends the field name, so the parser and suffix() must
 * agree on the order of position and slot.
 */
#include "reports/kijun/KijunItems.h"

#include "foundation/MduValmora.h"
#include "reports/kit/ItemTableJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>

namespace KijunItems {

namespace {

using ItemTableJson::str;
using ItemTableJson::strings;

// A cell read cell by cell: [first, second, suffix, format]; `columnFirst` tells whether the
// pair is (column, row) or (row, column). The item's format unless the cell names "text" or
// its own.
Cell readCell(const QJsonArray& a, bool columnFirst, const QString& itemFormat)
{
    Cell cell;
    cell.row = a.at(columnFirst ? 1 : 0).toInt();
    cell.col = a.at(columnFirst ? 0 : 1).toInt();
    // The suffix is the reverse of Cell::suffix(): the slot comes last and a position, if there is
    // one, before it. "_2_3" splits into 2 and 3, giving position 2 in slot 3; "_3" gives slot 3
    // and position 0, a single cell.
    const QStringList parts = a.at(2).toString().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    cell.slot = parts.last().toInt();
    cell.pos = parts.size() > 1 ? parts.first().toInt() : 0;
    // A fourth element overrides the item's format. "text" is needed to get a plain text cell
    // inside an item that has a number format; an item without a format gives text cells anyway.
    const QString format = a.size() > 3 ? a.at(3).toString() : itemFormat;
    cell.format = format == QLatin1String("text") ? QString() : format;
    cell.kind = cell.format.isEmpty() ? CellKind::Text : CellKind::Number;
    return cell;
}

Item readItem(const QJsonObject& o)
{
    Item it;
    it.n = o.value(QLatin1String("n")).toInt();
    it.cond = str(o, "cond");
    it.item = str(o, "item");
    const QJsonObject itemFor = o.value(QLatin1String("itemFor")).toObject();
    for (auto i = itemFor.begin(); i != itemFor.end(); ++i)
        it.itemFor.insert(i.key(), i.value().toString());
    // A missing type reads as 0, which marks the item as read cell by cell.
    it.type = o.value(QLatin1String("type")).toInt();
    const QJsonObject typeFor = o.value(QLatin1String("typeFor")).toObject();
    for (auto i = typeFor.begin(); i != typeFor.end(); ++i)
        it.typeFor.insert(i.key(), i.value().toInt());
    // The flag is on unless the table turns it off, unlike the page's youto, which is off when
    // absent.
    it.zero = o.value(QLatin1String("zero")).toBool(true);
    it.skipFor = strings(o.value(QLatin1String("skipFor")));
    it.onlyFor = strings(o.value(QLatin1String("onlyFor")));
    const QString format = str(o, "format");
    // The "rc" cells are appended before the "cr" cells wherever the two keys stand in the table,
    // so cells mixed across both do not keep their written order.
    for (const char* order : {"rc", "cr"})
        for (const QJsonValue& c : o.value(QLatin1String(order)).toArray())
            it.cells.append(readCell(c.toArray(), order[0] == 'c', format));
    it.hook = str(o, "hook");
    const QJsonObject sw = o.value(QLatin1String("switch")).toObject();
    it.sw = {str(sw, "column"), strings(sw.value(QLatin1String("labels")))};
    return it;
}

Page readPage(const QJsonObject& o)
{
    Page p;
    const QJsonObject templates = o.value(QLatin1String("templates")).toObject();
    // QJsonObject iterates in key order, so the list follows the sorted use names and not the
    // order in the table.
    for (auto t = templates.begin(); t != templates.end(); ++t)
        p.templates.append({t.key(), t.value().toString()});
    p.youto = o.value(QLatin1String("youto")).toBool();
    for (const QJsonValue& t : o.value(QLatin1String("titles")).toArray()) {
        const QJsonObject to = t.toObject();
        // The braces fill Title by position, as those below fill Label, so a member added or moved
        // in the struct must be moved here too.
        p.titles.append({str(to, "key"), str(to, "field"), str(to, "append"), to.value(QLatin1String("item")).toInt(),
                         str(to, "default"), strings(to.value(QLatin1String("skipFor"))),
                         strings(to.value(QLatin1String("onlyFor")))});
    }
    for (const QJsonValue& l : o.value(QLatin1String("labels")).toArray()) {
        const QJsonObject lo = l.toObject();
        p.labels.append({str(lo, "field"), str(lo, "text"), lo.value(QLatin1String("item")).toInt(),
                         lo.value(QLatin1String("slot")).toInt()});
    }
    for (const QJsonValue& i : o.value(QLatin1String("items")).toArray())
        p.items.append(readItem(i.toObject()));
    return p;
}

std::unique_ptr<Family> readFamily(const QString& path)
{
    const std::optional<QJsonObject> table = ItemTableJson::Read(path, QStringLiteral("基準表の項目表"));
    if (!table)
        return nullptr;
    const QJsonObject& o = *table;
    auto family = std::make_unique<Family>();
    ItemTableJson::ReadHead(o, *family);
    for (const QJsonValue& p : o.value(QLatin1String("pages")).toArray())
        family->pages.append(readPage(p.toObject()));
    return family;
}

// Every table read once, on first use.
const ItemTableJson::Families<Family, Factor>& tables()
{
    // If building the set throws, the static stays uninitialised and the next call tries again.
    static const ItemTableJson::Families<Family, Factor> families(QStringLiteral(":/kijun"), readFamily);
    return families;
}

// The format stays empty: grid cells carry their way of writing in the kind alone.
Cell cell(int row, int col, int slot, int pos, CellKind kind) { return {row, col, slot, pos, kind, QString()}; }

// Text rows: rank row k (from 1) into slot rankSlots[k - 1].
QList<Cell> textCells(std::initializer_list<int> rankSlots)
{
    QList<Cell> cells;
    int r = 0;
    // The row advances by one whatever the slot: {1, 3, 5} puts rows 1, 2 and 3 into _1, _3 and
    // _5.
    for (int slot : rankSlots)
        cells << cell(++r, 1, slot, 0, CellKind::Text);
    return cells;
}

// Columns 1 to last of a rank row into positions 1 to last of a slot.
void row(QList<Cell>& cells, int r, int slot, int last, CellKind kind)
{
    for (int c = 1; c <= last; ++c)
        cells << cell(r, c, slot, c, kind);
}

} // namespace

// Position 0 is left out of the name: slot 3 alone gives "_3", position 2 of slot 3 gives "_2_3".
QString Cell::suffix() const
{
    return pos == 0 ? QStringLiteral("_%1").arg(slot) : QStringLiteral("_%1_%2").arg(pos).arg(slot);
}

// Rows count the ranks stored in the table and slots the printed rows, so a type with three ranks
// may spread them over slots 1, 3 and 5. Only types 7, 10, 12, 14 and 17 use e1 and e5, for the
// single value of their first and last rank; the others ignore them.
QList<Cell> GridCells(int type, int e1, int e5)
{
    using K = CellKind;
    QList<Cell> cells;
    switch (type) {
    case 1: return textCells({1, 2, 3, 4, 5});
    case 2: return textCells({1, 3, 5});
    case 3: return textCells({1, 2, 3});
    case 4: return textCells({3, 4, 5});
    case 5: return textCells({1, 2, 3, 4, 5, 6});
    case 6: return textCells({1, 2, 3, 4});
    // Types 20 and 21 print upside down: the first rank goes to slot 5 and the last to slot 1.
    case 20: return textCells({5, 4, 3, 2, 1});
    case 21: return textCells({5, 3, 1});
    case 7:
        cells << cell(1, e1, 1, 0, K::Single);
        for (int r = 2; r <= 4; ++r)
            row(cells, r, r, 2, K::Pair);
        cells << cell(5, e5, 5, 0, K::Single);
        break;
    case 8:
        // The outer ranks have two columns and the three between them four, 16 cells in all.
        for (int r = 1; r <= 5; ++r)
            row(cells, r, r, r == 1 || r == 5 ? 2 : 4, K::Pair);
        break;
    case 9:
        // Neighbouring ranks share a column: rank 2 reads columns 1 and 2, rank 3 columns 2 and 3.
        // In ranks 3 and 4 the positions are swapped, the higher column taking position 1, so
        // column 3 of rank 3 goes to _1_3; row() cannot express this.
        cells << cell(1, 1, 1, 0, K::Number) << cell(2, 1, 2, 1, K::Number) << cell(2, 2, 2, 2, K::Number)
              << cell(3, 2, 3, 2, K::Number) << cell(3, 3, 3, 1, K::Number) << cell(4, 3, 4, 2, K::Number)
              << cell(4, 4, 4, 1, K::Number) << cell(5, 4, 5, 0, K::Number);
        break;
    case 10:
        cells << cell(1, e1, 1, 0, K::Number);
        row(cells, 2, 2, 2, K::Number);
        row(cells, 3, 3, 2, K::Number);
        // e5 is the column of the last rank, here row 4, not of a fifth one.
        cells << cell(4, e5, 4, 0, K::Number);
        break;
    case 11:
        for (int r = 1; r <= 4; ++r)
            row(cells, r, r, r == 1 || r == 4 ? 2 : 4, K::Number);
        break;
    case 12:
        cells << cell(1, e1, 1, 0, K::Single);
        // The middle rank is stored in row 2 but printed in slot 3: its columns 1 and 2 go to _1_3
        // and _2_3.
        row(cells, 2, 3, 2, K::Pair12);
        cells << cell(3, e5, 5, 0, K::Single);
        break;
    case 13:
        row(cells, 1, 1, 2, K::Pair);
        row(cells, 2, 3, 4, K::Pair);
        row(cells, 3, 5, 2, K::Pair);
        break;
    case 14:
        cells << cell(1, e1, 1, 0, K::Number);
        row(cells, 2, 2, 2, K::Number);
        cells << cell(3, e5, 3, 0, K::Number);
        break;
    case 15:
        row(cells, 1, 1, 2, K::Number);
        row(cells, 2, 2, 4, K::Number);
        row(cells, 3, 3, 2, K::Number);
        break;
    case 16:
        row(cells, 1, 1, 2, K::Number);
        row(cells, 2, 2, 4, K::Number);
        row(cells, 3, 3, 4, K::Number);
        break;
    case 17:
        // The same three ranks as type 14, moved down to slots 3 to 5.
        cells << cell(1, e1, 3, 0, K::Number);
        row(cells, 2, 4, 2, K::Number);
        cells << cell(3, e5, 5, 0, K::Number);
        break;
    default: break;
    }
    return cells;
}

QString Page::templateFor(const QString& use) const { return ItemTableJson::TemplateFor(templates, use); }

const Family* Find(Factor factor, int kind) { return tables().find(factor, kind); }

QList<const Family*> All() { return tables().all(); }

// Works backwards by asking each page for the template of every candidate use, so the "*" rule
// stays in templateFor alone. Uses come in page order, then usage number, each listed once even
// when several pages share the template.
QStringList UsesOf(const Family& family, const QString& templateName)
{
    QStringList candidates;
    for (int u = 1; u <= MduValmora::UsageCount(family.kind); ++u)
        candidates << MduValmora::UsageName(family.kind, u);
    // The empty use stands for a region without a use name and is tried last.
    candidates << QString();
    QStringList uses;
    for (const Page& page : family.pages)
        for (const QString& use : candidates)
            if (page.templateFor(use) == templateName && !uses.contains(use))
                uses << use;
    return uses;
}

} // namespace KijunItems
