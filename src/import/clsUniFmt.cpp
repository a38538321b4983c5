/*
 * Reads and writes comma-separated lines of the 2006 form and puts the items of older line
 * versions where the present field layout expects them. Under survey kind 2, place looks up the
 * file name and item count in a fixed table; the row found sets the format version and the
 * old-format mark, and its segments, if it has some, say which field an item goes to. A line
 * without segments goes through placeStraight, and placesStraight answers from the same table, so
 * the two agree.
 */
#include "import/clsUniFmt.h"

#include <vector>

namespace {

// Items first..last go to fields from `to` on; `to` 0 drops them.
struct Segment {
    qsizetype first, last;
    std::int32_t to;
};

// Unchanged leaves m_formatVer as it was before the line; the other values overwrite it.
enum class Ver { Unchanged, H11, H16, H18 };

struct Remap {
    std::vector<const char16_t*> fileNames;
    qsizetype items; // -1: any other count
    Ver ver;
    bool old;
    std::vector<Segment> segments; // empty: item i to field i
};

// Survey kind 2: older item orders by file name and item count, first match wins.
const std::vector<Remap>& remaps()
{
    static const std::vector<const char16_t*> takuti2x{u"TAKUTI2A.TXT", u"TAKUTI2B.TXT", u"TAKUTI2C.TXT",
                                                       u"TAKUTI2D.TXT", u"TAKUTI2E.TXT"};
    static const std::vector<const char16_t*> mikomi2x{u"MIKOMI2A.TXT", u"MIKOMI2B.TXT", u"MIKOMI2C.TXT",
                                                       u"MIKOMI2D.TXT", u"MIKOMI2E.TXT"};
    // Items and fields both count from 1. In the 94-item TAKUT111.TXT, items 26 and 27 are
    // dropped, item 28 goes to field 26, item 59 to field 58 (field 57 gets nothing) and item 94
    // to 98 + 3 = 101. A row with -1 must follow the exact counts of its file, or it would hide
    // them.
    static const std::vector<Remap> rows{
        {{u"TAKUT111.TXT"}, 94, Ver::H11, true,
         {{1, 25, 1}, {26, 27, 0}, {28, 58, 26}, {59, 85, 58}, {86, 86, 89}, {87, 90, 91}, {91, 94, 98}}},
        {{u"TAKUT111.TXT"}, 93, Ver::H16, true, {{1, 84, 1}, {85, 85, 89}, {86, 89, 91}, {90, 93, 98}}},
        {{u"TAKUT111.TXT"}, 101, Ver::H18, false, {}},
        {{u"TAKUT111.TXT"}, -1, Ver::Unchanged, false, {}},
        {takuti2x, 141, Ver::H11, true, {{1, 37, 1}, {38, 141, 39}}},
        {{u"MIKOM111.TXT"}, 88, Ver::H11, true,
         {{1, 25, 1}, {26, 27, 0}, {28, 52, 26}, {53, 79, 52}, {80, 80, 83}, {81, 84, 85}, {85, 88, 92}}},
        {{u"MIKOM111.TXT"}, 87, Ver::H16, false, {{1, 78, 1}, {79, 79, 83}, {80, 83, 85}, {84, 87, 92}}},
        {{u"MIKOM111.TXT"}, 95, Ver::H18, false, {}},
        {{u"MIKOM111.TXT"}, -1, Ver::Unchanged, false, {}},
        {mikomi2x, 133, Ver::H11, true, {{1, 34, 1}, {35, 133, 36}}},
        {{u"MIKOMI31.TXT"}, 125, Ver::H11, true, {{1, 26, 1}, {27, 125, 28}}},
        {{u"RINCH111.TXT"}, 74, Ver::Unchanged, true, {{1, 25, 1}, {26, 27, 0}, {28, 68, 26}, {69, 71, 0}, {72, 74, 73}}},
        // The 73-item form: item 73 finds no field, so the line reads as a count mismatch.
        {{u"RINCH111.TXT"}, 73, Ver::Unchanged, true, {{1, 68, 1}, {69, 71, 0}, {72, 72, 75}, {73, 73, 0}}},
        {{u"RINCH111.TXT"}, -1, Ver::Unchanged, false, {}},
        {{u"RINCHI31.TXT"}, 124, Ver::H11, true, {{1, 26, 1}, {27, 124, 28}}},
        {{u"RINCHI4.TXT"}, 27, Ver::H11, true, {{1, 8, 1}, {9, 27, 10}}},
        {{u"JIREI10.TXT"}, 185, Ver::H11, true, {{1, 184, 1}, {185, 185, 186}}},
    };
    return rows;
}

bool named(const Remap& r, const QString& name)
{
    for (const char16_t* n : r.fileNames)
        if (name == QStringView(n))
            return true;
    return false;
}

// The remap of a line of that many items in the file, nullptr when it is placed straight.
const Remap* remapOf(const QString& fileName, qsizetype items)
{
    for (const Remap& r : remaps())
        if (named(r, fileName) && (r.items == items || r.items == -1))
            return &r;
    return nullptr;
}

} // namespace

clsUniFmt::clsUniFmt() : UniFmtEngine(UniFmtLayouts::Form::F2006) {}

// The result indexes the two-element arrays of DispatchRow; -1 stands for a kind without a column.
int clsUniFmt::kindColumn(std::int32_t nKouki) const
{
    return nKouki == 1 ? 0 : nKouki == 2 ? 1 : -1;
}

bool clsUniFmt::placesStraight(qsizetype items) const
{
    const Remap* hit = m_kouki == 2 ? remapOf(TextFileName(), items) : nullptr;
    return !hit || hit->segments.empty();
}

std::int16_t clsUniFmt::place(const QList<QStringView>& items)
{
    m_oldFormat = 0;
    // Other kinds keep the m_formatVer they had, since the table applies to kind 2 alone.
    if (m_kouki != 2)
        return placeStraight(items);
    const Remap* hit = remapOf(TextFileName(), items.size());
    if (!hit) {
        m_formatVer = FORMAT_VER_H18;
        return placeStraight(items);
    }
    switch (hit->ver) {
    case Ver::H11: m_formatVer = FORMAT_VER_H11; break;
    case Ver::H16: m_formatVer = FORMAT_VER_H16; break;
    case Ver::H18: m_formatVer = FORMAT_VER_H18; break;
    case Ver::Unchanged: break;
    }
    m_oldFormat = hit->old ? -1 : 0;
    if (hit->segments.empty())
        return placeStraight(items);
    // lastField remembers where the final item went. The line counts as complete (0) when that is
    // field DataCnt(), otherwise the result is -3; a dropped item or one beyond the layout counts
    // as 0. With a layout of 101 fields, the 94-item TAKUT111.TXT line ends at field 101 and
    // passes.
    std::int32_t lastField = 0;
    for (const Segment& s : hit->segments) {
        for (qsizetype i = s.first; i <= s.last && i <= items.size(); ++i) {
            const std::int32_t field = s.to == 0 ? 0 : s.to + std::int32_t(i - s.first);
            if (field >= 1 && field <= DataCnt())
                store(field, items[i - 1]);
            lastField = field <= DataCnt() ? field : 0;
        }
    }
    return lastField == DataCnt() ? 0 : -3;
}

std::int16_t clsUniFmt::FileReadEx(bool) { return readLine(QLatin1Char(separator())); }

std::int16_t clsUniFmt::FileWrite(bool bNomalEnd) { return writeRecord(separator(), bNomalEnd); }

void clsUniFmt::EraseRin()
{
    struct RinRow {
        const char16_t* fileName;
        std::initializer_list<std::int32_t> fields;
    };
    static const RinRow rows[] = {
        {u"RINCH111.TXT", {4, 9}}, {u"RINCH112.TXT", {4}}, {u"RINCHI12.TXT", {4, 11}}, {u"RINCHI20.TXT", {4}},
        {u"RINCHI2A.TXT", {4}},    {u"RINCHI2B.TXT", {4}}, {u"RINCHI2C.TXT", {4}},     {u"RINCHI2D.TXT", {4}},
        {u"RINCHI2E.TXT", {4}},    {u"RINCHI32.TXT", {4}}, {u"RINCHI3A.TXT", {4}},     {u"RINCHI3B.TXT", {4}},
        {u"RINCHI3C.TXT", {4}},    {u"RINCHI4.TXT", {4}},
    };
    // The second field of this file depends on the survey kind, 73 for kind 1 and 74 otherwise, so
    // it cannot be a plain row of the table. A file found in neither place has nothing erased.
    if (TextFileName() == u"RINCHI31.TXT")
        return m_kouki == 1 ? eraseRinFields({4, 73}) : eraseRinFields({4, 74});
    for (const RinRow& row : rows)
        if (TextFileName() == QStringView(row.fileName))
            return eraseRinFields(row.fields);
}
