// Reading and writing the rows that screens list: filters, order, the check for a value another
// row holds, and the listed rows written all or nothing.
#include "RecordsTestSupport.h"
#include "records/RecordAccess.h"
#include "platform/VbError.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "records/RegionList.h"
#include "records/TableRows.h"

using namespace Qt::StringLiterals;

namespace {

// Gives each test a fresh T_TAISHO with the same four rows. The member land supplies the table's
// columns and is also the object that rows are read into, so its values change with each row read.
struct TableRows : RecordsDb {
    ClsTTRTaisho land;
    void SetUp() override
    {
        createTableOf(*db, land);
        // Codes 1..4: parent 7 holds 1, 2 and 4 (rows 3, 1, 2), parent 8 holds 3.
        addRow(*db, u"T_TAISHO"_s, {{u"F_CODE"_s, 1}, {u"F_JYOKYO_CODE"_s, 7}, {u"F_GYO"_s, 3}, {u"F_FUGOU"_s, u"c"_s}});
        // The only row with a note, which lets a later test see whether rewriting a row keeps the
        // columns it was not given.
        addRow(*db, u"T_TAISHO"_s,
               {{u"F_CODE"_s, 2}, {u"F_JYOKYO_CODE"_s, 7}, {u"F_GYO"_s, 1}, {u"F_FUGOU"_s, u"a"_s}, {u"F_BIKOU"_s, u"kept"_s}});
        addRow(*db, u"T_TAISHO"_s, {{u"F_CODE"_s, 3}, {u"F_JYOKYO_CODE"_s, 8}, {u"F_GYO"_s, 1}, {u"F_FUGOU"_s, u"a"_s}});
        addRow(*db, u"T_TAISHO"_s, {{u"F_CODE"_s, 4}, {u"F_JYOKYO_CODE"_s, 7}, {u"F_GYO"_s, 2}});
    }
    // "code:parent:row:symbol:note" of every row by code.
    QStringList stored()
    {
        // Reads through land and so overwrites what it held. Row 2 comes out as "2:7:1:a:kept",
        // and a column without a value leaves its part empty, as in "4:7:2::".
        QStringList rows;
        forEachRow(*db, land, {}, {u"F_CODE"_s}, [&] {
            QStringList parts;
            for (const char* f : {"F_CODE", "F_JYOKYO_CODE", "F_GYO", "F_FUGOU", "F_BIKOU"})
                parts << RecordAccess::Value(land, QString::fromLatin1(f)).toString();
            rows << parts.join(u':');
        });
        return rows;
    }
};

TEST_F(TableRows, RowsAreReadByTheirFilterInTheirOrder)
{
    QList<qint32> codes;
    forEachRow(*db, land, {{u"F_JYOKYO_CODE"_s, 7}}, {u"F_GYO"_s}, [&] { codes << RecordAccess::Value(land, u"F_CODE"_s).toLong(); });
    // Ordered by F_GYO 1, 2, 3 and not by code, which would give 1, 2, 4.
    EXPECT_EQ(codes, (QList<qint32>{2, 4, 1}));
    codes.clear();
    // Both conditions must hold: code 3 also has the symbol "a", but under parent 8.
    forEachRow(*db, land, {{u"F_JYOKYO_CODE"_s, 7}, {u"F_FUGOU"_s, u"a"_s}}, {}, [&] { codes << RecordAccess::Value(land, u"F_CODE"_s).toLong(); });
    EXPECT_EQ(codes, QList<qint32>{2});

    EXPECT_TRUE(readRow(*db, land, {{u"F_CODE"_s, 3}}));
    EXPECT_EQ(RecordAccess::Value(land, u"F_JYOKYO_CODE"_s).toLong(), 8);
    EXPECT_FALSE(readRow(*db, land, {{u"F_CODE"_s, 9}}));

    // Codes 2 and 3 share "a", which is listed once.
    EXPECT_EQ(distinctTexts(*db, u"T_TAISHO"_s, u"F_FUGOU"_s), (QStringList{u"a"_s, u"c"_s})); // row 4 has none
    EXPECT_EQ(largestNumber(*db, u"T_TAISHO"_s, u"F_GYO"_s), 3);
    db->execute(u"DELETE FROM T_TAISHO"_s);
    // An empty table gives 0, not an error or a NULL.
    EXPECT_EQ(largestNumber(*db, u"T_TAISHO"_s, u"F_GYO"_s), 0);
}

TEST_F(TableRows, AValueAnotherRowHolds)
{
    struct Case {
        ColumnValues match;
        // Code of the row left out of the search, as when a row is checked against the others; 0
        // leaves out none, since the codes here start at 1.
        qint32 except;
        bool held;
    };
    // In the third case only code 2 holds "a" under parent 7, and it is the one left out, so the
    // answer is false. The last case has no condition, so any row other than 4 counts.
    const Case cases[] = {
        {{{u"F_FUGOU"_s, u"a"_s}}, 0, true},
        {{{u"F_FUGOU"_s, u"a"_s}}, 2, true}, // row 3 holds it as well
        {{{u"F_FUGOU"_s, u"a"_s}, {u"F_JYOKYO_CODE"_s, 7}}, 2, false},
        {{{u"F_FUGOU"_s, u"c"_s}}, 1, false},
        {{{u"F_FUGOU"_s, u"x' OR 1=1 --"_s}}, 0, false}, // a value, never SQL
        {{}, 4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(otherRowHolds(*db, u"T_TAISHO"_s, c.match, c.except), c.held) << c.match.size() << ' ' << c.except;
}

TEST_F(TableRows, ListedRowsAreRewrittenOrAddedUnderTheParent)
{
    // Stored row 2 moves to row 2; a new row and a row whose code is gone are added.
    QList<ListedRow> rows{{2, 2}, {0, 3}, {99, 5}};
    // Matched to the listed rows by index, which is what the callback receives.
    const QStringList symbols{u"A"_s, u"N"_s, u"G"_s};
    writeListedRows(*db, land, u"F_JYOKYO_CODE"_s, Variant(7), rows,
                    [&](qsizetype i) { land.COLDATA(u"F_FUGOU"_s, symbols[i]); });
    EXPECT_EQ(rows[0].code, 2);
    // The codes of added rows are written back into the list. The largest stored code is 4, so the
    // new ones are 5 and 6; the lost code 99 is not used again.
    EXPECT_EQ(rows[1].code, 5);
    EXPECT_EQ(rows[2].code, 6);
    // Codes 1 and 4 belong to the same parent but are not listed, and they stay as they were: the
    // write deletes nothing. Code 2 keeps its note, while 5 and 6 have none, so nothing carries
    // over from the row written before them.
    EXPECT_EQ(stored(), (QStringList{u"1:7:3:c:"_s, u"2:7:2:A:kept"_s, u"3:8:1:a:"_s, u"4:7:2::"_s, u"5:7:3:N:"_s,
                                     u"6:7:5:G:"_s}));
}

TEST_F(TableRows, AFailedWriteLeavesTheRowsAsTheyWere)
{
    const QStringList before = stored();
    // One row to rewrite, one to add, and one whose callback fails, so both kinds of change have
    // to be undone.
    QList<ListedRow> rows{{2, 1}, {0, 2}, {1, 3}};
    try {
        writeListedRows(*db, land, u"F_JYOKYO_CODE"_s, Variant(7), rows, [&](qsizetype i) {
            if (i == 2)
                throw VbError(3163, u"The field is too small"_s);
            land.COLDATA(u"F_FUGOU"_s, u"changed"_s);
        });
        // Without this line an error swallowed by writeListedRows would let the test pass.
        ADD_FAILURE() << "the error did not reach the caller";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 3163);
    }
    EXPECT_EQ(stored(), before);
    // The list has to go back along with the table, or the caller would hold the code of a row
    // that does not exist.
    EXPECT_EQ(rows[1].code, 0) << "a code of a row that was rolled back";
}

TEST_F(TableRows, RegionListsJoinTheirNeighbourhood)
{
    createTableOf(*db, ClsTTRJyokyo());
    createTableOf(*db, ClsTTRRuiji());
    // The symbols run against the codes, 20 for code 1 and 10 for code 2, so that the order by
    // symbol shows.
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 1}, {u"F_FUGOU"_s, 20}, {u"F_HYOJUN_FUGOU"_s, 5}, {u"F_CHIIKI_KBN"_s, 2}, {u"F_YOUTO_NAME"_s, u"商業地域"_s}});
    addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, 2}, {u"F_FUGOU"_s, 10}, {u"F_HYOJUN_FUGOU"_s, 0}, {u"F_CHIIKI_KBN"_s, 1}, {u"F_YOUTO_NAME"_s, u"住宅地域"_s}});
    addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, 1}, {u"F_JYOKYO_CODE"_s, 1}, {u"F_FUGOU"_s, u"R2"_s}, {u"F_GYO"_s, 1}, {u"F_HYOJUN_FUGOU"_s, u"S"_s}});
    addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, 2}, {u"F_JYOKYO_CODE"_s, 2}, {u"F_FUGOU"_s, u"R1"_s}, {u"F_GYO"_s, 2}});
    // Parent 9 has no row in T_JYOKYO. An inner join would drop this line; it must stay, with kind
    // 0 and no name.
    addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, 3}, {u"F_JYOKYO_CODE"_s, 9}, {u"F_FUGOU"_s, u"R1"_s}, {u"F_GYO"_s, 1}});
    // True lists the neighbourhoods themselves, false the similar regions, whose kind and use name
    // come from their neighbourhood. A code or kind without a value would print as -1, which keeps
    // it apart from a real 0.
    const auto lines = [&](bool neighbourhoods) {
        QStringList out;
        for (const RegionListEntry& e : ReadRegionList(*db, neighbourhoods))
            out << u"%1:%2:%3:%4:%5"_s.arg(e.code.value_or(-1)).arg(e.fugou, e.hyojunFugou).arg(e.chiikiKbn.value_or(-1)).arg(e.youtoName);
        return out;
    };
    EXPECT_EQ(lines(true), (QStringList{u"2:10:0:1:住宅地域"_s, u"1:20:5:2:商業地域"_s}));
    // Ordered by symbol, then row; a region whose neighbourhood is gone keeps its line.
    EXPECT_EQ(lines(false), (QStringList{u"3:R1::0:"_s, u"2:R1::1:住宅地域"_s, u"1:R2:S:2:商業地域"_s}));
}

// A region kind or code the list cannot read shows blank, and the list names it once, by the
// line's symbol and the column's caption: never a conversion error that keeps the screen shut.
TEST_F(TableRows, RegionListShowsWhatItCannotReadBlankAndNamed)
{
    createTableOf(*db, ClsTTRJyokyo());
    createTableOf(*db, ClsTTRRuiji());
    const struct {
        // Variants, so that texts can be put into the number columns.
        Variant code, kind;
        const char16_t* kindName; // as the list shows it
        const char16_t* unread;   // "" when every value shows
    } cases[] = {
        {1, 1, u"住宅地域", u""},
        {2, 8, u"畑地地域", u""},
        {3, Variant::null(), u"", u""}, // no kind chosen
        {4, 99, u"", u"地域名（99：該当する地域名がありません）"},
        {5, u"abc"_s, u"", u"地域名（abc：数値ではありません）"},
        {6, u"1e999"_s, u"", u"地域名（範囲外の数値です）"}, // the column keeps it as infinity, which has no text
        {u"x"_s, 2, u"別荘地域", u"内部ｺｰﾄﾞ（x：数値ではありません）"},
    };
    // Symbols count up from 1 in the order of the cases. The list is sorted by symbol, so entry i
    // belongs to case i and its note line carries i + 1.
    int symbol = 0;
    for (const auto& c : cases)
        addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, c.code}, {u"F_FUGOU"_s, ++symbol}, {u"F_CHIIKI_KBN"_s, c.kind}});
    // Its neighbourhood is the one with kind "abc", so the unreadable kind has to come through the
    // join.
    addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, 1}, {u"F_JYOKYO_CODE"_s, 5}, {u"F_FUGOU"_s, u"R1"_s}, {u"F_GYO"_s, 1}});
    const QList<RegionListEntry> entries = ReadRegionList(*db, true);
    // Stops the test on a mismatch, since the loop below uses the entry index on the array of
    // cases.
    ASSERT_EQ(entries.size(), std::size(cases));
    QStringList named;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].kindName(), QString::fromUtf16(c.kindName));
        EXPECT_EQ(entries[i].unread.join(u'/'), QString::fromUtf16(c.unread));
        EXPECT_EQ(entries[i].itemKey().isEmpty(), !c.code.isNumber()) << "a line whose code is no number opens nothing";
        // Collects the expected note lines: case 4 gives "近隣地域 4：" followed by its unread text,
        // and cases that show every value add none.
        if (*c.unread)
            named << u"近隣地域 %1：%2"_s.arg(i + 1).arg(QString::fromUtf16(c.unread));
    }
    EXPECT_EQ(RegionListNote(entries, u"近隣地域"_s),
              u"次の値は表示できないため、空欄にしました。\r\n\r\n"_s + named.join(u"\r\n"_s));
    // a similar region shows its neighbourhood's kind so
    const QList<RegionListEntry> similar = ReadRegionList(*db, false);
    ASSERT_EQ(similar.size(), 1);
    EXPECT_EQ(similar[0].kindName(), QString());
    EXPECT_EQ(similar[0].unread, QStringList{u"地域名（abc：数値ではありません）"_s});
    // The first three entries include the NULL kind, which is blank without counting as
    // unreadable, so the note is empty.
    EXPECT_EQ(RegionListNote(entries.mid(0, 3), u"近隣地域"_s), QString()) << "lines that show every value say nothing";
}

} // namespace
