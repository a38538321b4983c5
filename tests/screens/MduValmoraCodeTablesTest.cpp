/*
 * Checks the fixed code tables of MduValmora, which turn small numbers into Japanese names and
 * back, and the combo box fillers built on them. One table of accessors with their code ranges
 * lets a single loop test the edges and the way back from name to code. Separate rows pin down
 * exact wordings. The filler tests read a box back as pairs of text and number, and put an entry
 * in beforehand to tell fillers that add from those that clear first.
 */
#include "foundation/MduValmora.h"
#include "screens/MduValmoraCombos.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace MduValmora;

namespace {

// One combo box row. The defaulted comparison lets whole lists be checked in one step, order
// included.
struct Entry {
    QString text;
    int data;
    bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print the text and number of an entry; without it GoogleTest would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << '{' << e.text.toStdString() << ", " << e.data << '}';
}

// Reads the box from top to bottom. A row without item data counts as 0.
QList<Entry> entries(const QComboBox& box)
{
    QList<Entry> result;
    for (int i = 0; i < box.count(); ++i)
        result.append({box.itemText(i), box.itemData(i).toInt()});
    return result;
}

// Describes one table by its accessors and its first and last valid code, both inclusive. A new
// table needs just one more row to get the edge and round-trip checks.
struct Table {
    const char* name;
    std::function<QString(int)> nameOf;
    std::function<int(const QString&)> codeOf; // empty where the table has no code accessor
    int first;
    int last;
};

const Table tables[] = {
    {"region kind", [](int c) { return RegionKindName(c); }, RegionKindCode, 1, 8},
    {"land type", LandTypeName, {}, 1, 8},
    {"factor kind", YouinKindName, {}, 1, 2},
    {"factor condition", FactorCondName, {}, 1, 9},
    {"region side", RegionSideName, {}, 1, 2},
    {"rounding kind", RoundMethodName, RoundMethodCode, 1, 7},
    {"combination", CombineMethodName, CombineMethodCode, 1, 2},
    {"rounding base", RoundTargetName, RoundTargetCode, 0, 1},
    {"standard-phrase category", BunshoKindName, BunshoKindCode, 1, 18},
};

} // namespace

TEST(MduValmoraCodeTables, NamesOfCodes)
{
    struct Case { std::function<QString(int)> accessor; int code; const char16_t* name; };
    // With true as second argument the region names are merged: 7 and 8 both become 農地地域, while
    // the plain wording keeps 田地地域 for 7. Codes outside a table give an empty name, not an error.
    const Case cases[] = {
        {[](int c) { return RegionKindName(c); }, 5, u"宅地見込地地域"},
        {[](int c) { return RegionKindName(c, true); }, 7, u"農地地域"},
        {[](int c) { return RegionKindName(c, true); }, 8, u"農地地域"},
        {[](int c) { return RegionKindName(c, true); }, 6, u"林地地域"},
        {[](int c) { return RegionKindName(c); }, 7, u"田地地域"},
        {[](int c) { return RegionKindName(c); }, 9, u""},
        {[](int c) { return RegionKindName(c); }, 0, u""},
        {LandTypeName, 5, u"宅地見込地"},
        {YouinKindName, 2, u"地域要因"},
        {FactorCondName, 2, u"交通・接近条件"},
        {FactorCondName, 10, u""},
        {RegionSideName, 1, u"近隣地域"},
        {RoundMethodName, 3, u"上３桁丸め"},
        {CombineMethodName, 2, u"積"},
        {RoundTargetName, 0, u"格差(+,-)に対しての丸め計算を実行"},
        {RoundTargetName, 1, u"格差(100基準)に対しての丸め計算を実行"},
        {RoundTargetName, 2, u""},
        {BunshoKindName, 15, u"収益価格算出表（直接）：備考"},
        {BunshoKindName, 19, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accessor(c.code), QString::fromUtf16(c.name)) << c.code;
}

TEST(MduValmoraCodeTables, EveryCodeHasANameAndCodesComeBackFromNames)
{
    for (const Table& t : tables) {
        // One step below and one above the range. For the rounding base, which starts at 0, the
        // lower probe is -1.
        EXPECT_EQ(t.nameOf(t.first - 1), QString()) << t.name;
        EXPECT_EQ(t.nameOf(t.last + 1), QString()) << t.name;
        for (int code = t.first; code <= t.last; ++code) {
            const QString name = t.nameOf(code);
            EXPECT_FALSE(name.isEmpty()) << t.name << ' ' << code;
            // An empty std::function must not be called, so tables without a way back are skipped.
            if (t.codeOf) {
                EXPECT_EQ(t.codeOf(name), code) << t.name << ' ' << name.toStdString();
            }
        }
        if (t.codeOf) {
            // An unknown or empty name gives 0. For the rounding base 0 is also a real code, so
            // there the result alone does not tell the two apart.
            EXPECT_EQ(t.codeOf(u"なし"_s), 0) << t.name;
            EXPECT_EQ(t.codeOf(QString()), 0) << t.name;
        }
    }
    // The merged wording belongs to two codes, so it cannot be turned back and counts as unknown.
    EXPECT_EQ(RegionKindCode(u"農地地域"_s), 0);
    EXPECT_EQ(RoundMethodCode(u"上3桁丸め"_s), 0) << "names compare exactly, full-width digits included";
}

TEST(MduValmoraCodeTables, UsesOfRegionKinds)
{
    // Indexed by region kind. The zeros at both ends are kinds 0 and 9, just outside the valid
    // range, for which UsageFirst must give 0 as well.
    const int counts[] = {0, 4, 1, 5, 2, 2, 4, 1, 1, 0};
    for (int kind = 0; kind <= 9; ++kind) {
        EXPECT_EQ(UsageCount(kind), counts[kind]) << kind;
        EXPECT_EQ(UsageFirst(kind), counts[kind] > 0 ? 1 : 0) << kind;
        // Uses are numbered from 1 within their region kind, so a name has to be looked up
        // together with its kind.
        for (int use = 1; use <= counts[kind]; ++use)
            EXPECT_EQ(UsageCode(kind, UsageName(kind, use)), use) << kind << ' ' << use;
    }
    EXPECT_EQ(UsageName(3, 5), u"郊外路線商業地域"_s);
    EXPECT_EQ(UsageName(1, 1), u"優良住宅地域"_s);
    EXPECT_EQ(UsageName(3, 6), QString());
    EXPECT_EQ(UsageName(9, 1), QString());
    EXPECT_EQ(UsageCode(6, u"農村林地地域"_s), 2);
    // The same name is tried under three kinds: it is use 1 of kind 2 and unknown to the others.
    EXPECT_EQ(UsageCode(1, u"別荘地域"_s), 0);
    EXPECT_EQ(UsageCode(2, u"別荘地域"_s), 1);
    EXPECT_EQ(UsageCode(0, u"別荘地域"_s), 0);
}

TEST(MduValmoraCodeTables, DigitSettings)
{
    struct Case { int code; int places; const char16_t* max; const char16_t* min; const char16_t* format; };
    // In the valid rows the places are one less than the code: code 3 gives two places and 999.99.
    // Code 1 and an invalid code both give 0 places; just the empty texts tell them apart.
    const Case cases[] = {
        {1, 0, u"999", u"-999", u"##0"},
        {3, 2, u"999.99", u"-999.99", u"##0.00"},
        {5, 4, u"999.9999", u"-999.9999", u"##0.0000"},
        {0, 0, u"", u"", u""},
        {6, 0, u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalCodeToPlaces(c.code), c.places) << c.code;
        EXPECT_EQ(MaxValueText(c.code), QString::fromUtf16(c.max)) << c.code;
        EXPECT_EQ(MinValueText(c.code), QString::fromUtf16(c.min)) << c.code;
        EXPECT_EQ(NumberFormatText(c.code), QString::fromUtf16(c.format)) << c.code;
    }
}

TEST(MduValmoraCodeTables, TabSeparatedListsStartWithABlankEntry)
{
    // The blank entry is a single space before the first tab, unlike the combo box fillers, whose
    // blank entry is an empty text.
    EXPECT_EQ(LandCondList(), u" \t更地\t建付地\t借地\t底地"_s);
    EXPECT_EQ(FloorKindList(), u" \t地下\t塔屋\t一括\t駐車"_s);
}

TEST(MduValmoraCodeTables, FillersThatAddToTheBox)
{
    QComboBox box;
    // An entry from before the call; it must survive at index 0, which also makes each region's
    // index equal to its code.
    box.addItem(u"既存"_s, 99);
    FillRegionCombo(&box);
    const QList<Entry> regions = entries(box);
    ASSERT_EQ(regions.size(), 9);
    EXPECT_EQ(regions[0], (Entry{u"既存"_s, 99}));
    for (int code = 1; code <= 8; ++code)
        EXPECT_EQ(regions[code], (Entry{RegionKindName(code), code}));
    EXPECT_EQ(regions[7].text, u"田地地域"_s) << "plain wording";

    QComboBox uses;
    FillUsageCombo(&uses, 2);
    EXPECT_EQ(entries(uses), (QList<Entry>{{u"別荘地域"_s, 1}}));
    // Second call on the same box: the entries pile up and the numbers start again at 1, so 別荘地域
    // and 大工場地域 both carry 1. A caller that changes the kind has to clear the box itself.
    FillUsageCombo(&uses, 4);
    EXPECT_EQ(entries(uses), (QList<Entry>{{u"別荘地域"_s, 1}, {u"大工場地域"_s, 1}, {u"中小工場地域"_s, 2}}));

    QComboBox none;
    // A kind without uses still adds one blank row with the number 0, so the box is not left
    // empty.
    FillUsageCombo(&none, 9);
    EXPECT_EQ(entries(none), (QList<Entry>{{QString(), 0}}));
}

TEST(MduValmoraCodeTables, FillersThatClearTheBoxFirst)
{
    QComboBox box;
    // Must be gone after the first filler, in contrast to the fillers that add.
    box.addItem(u"既存"_s, 99);
    FillLandCondCombo(&box);
    EXPECT_EQ(entries(box),
              (QList<Entry>{{QString(), 0}, {u"更地"_s, 1}, {u"建付地"_s, 2}, {u"借地"_s, 3}, {u"底地"_s, 4}}));

    // Runs on the box still holding the five land conditions; nine rows, not fourteen, show that
    // it was cleared.
    FillInfoSourceCombo(&box);
    const QList<Entry> sources = entries(box);
    ASSERT_EQ(sources.size(), 9);
    EXPECT_EQ(sources[0], (Entry{QString(), 0}));
    EXPECT_EQ(sources[1], (Entry{u"売主"_s, 1}));
    EXPECT_EQ(sources[8], (Entry{u"その他"_s, 8}));

    // This list has no blank row, so its index is one less than the number: 正常 is at index 0 with
    // 1.
    FillJijyoCombo(&box);
    EXPECT_EQ(entries(box),
              (QList<Entry>{{u"正常"_s, 1}, {u"売り急ぎ"_s, 2}, {u"買い進み"_s, 3}, {u"その他"_s, 4}}));
}
