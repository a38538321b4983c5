// Choosing a layout, key lookup, reading lines and writing records of both unified forms.
#include "import/clsUniFmt.h"
#include "records/RecordAccess.h"
#include "import/clsUniFmt2011.h"
#include "import/mdlUniFmt2011.h"
#include "platform/Cp932.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// CP932 lines ended by CR LF.
QByteArray lines(const QStringList& texts)
{
    // Every text gets its line end, the last one too, so an empty text becomes an empty line and
    // not the end of the file.
    QByteArray out;
    for (const QString& t : texts)
        out += Cp932::encode(t) + "\r\n";
    return out;
}

// Gives count items with count - 1 separators between them and none at either end; a caller that
// puts an item in front adds the joining separator itself.
QString items(int count, const QString& separator, const QString& fill = QStringLiteral("1"))
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(fill);
    return list.join(separator);
}

} // namespace

// InitClass answers -1 when it finds a layout and 0 when it does not. The file name and the kind
// choose together: in the 2006 form JIREI10 has 186 fields as kind 2 but 185 as kind 1.
TEST(UniFmtEngine, InitClassChoosesByNameAndKind)
{
    struct Case {
        bool form2011;
        std::int32_t kind;
        // May carry a folder with either kind of slash; the last part alone decides.
        QString path;
        std::int16_t result;
        std::int32_t count;
    };
    const Case cases[] = {
        {true, 2, QStringLiteral("/data/in/JIREI10.TXT"), -1, 210},
        {true, 1, QStringLiteral("C:\\in\\JIREI10.TXT"), -1, 210},
        {true, 4, QStringLiteral("JIREI31.TXT"), -1, 124},
        {true, 2, QStringLiteral("jirei10.txt"), 0, 0},    // 2011 compares case-sensitively
        {true, 5, QStringLiteral("JIREI10.TXT"), 0, 0},
        {true, 2, QString(), 0, 0},
        {true, 2, QStringLiteral("TAKUTI14_k.TXT"), 0, 0}, // no kind-2 layout
        {false, 2, QStringLiteral("jirei10.txt"), -1, 186}, // 2006 upper-cases
        {false, 1, QStringLiteral("Jirei10.Txt"), -1, 185},
        {false, 3, QStringLiteral("JIREI10.TXT"), 0, 0},
        {false, 2, QStringLiteral("TAKUTI13.TXT"), 0, 0},
        {false, 2, QStringLiteral("JIREI31.TXT"), -1, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " kind " + std::to_string(c.kind));
        // New engines for each case, since a failed InitClass keeps the former layout and the
        // expected count of 0 would not hold on a used one.
        clsUniFmt2011 e2011;
        clsUniFmt e2006;
        // Both forms are driven through their common base, so one table covers them.
        UniFmtEngine& e = c.form2011 ? static_cast<UniFmtEngine&>(e2011) : e2006;
        EXPECT_EQ(e.InitClass(c.kind, c.path), c.result);
        EXPECT_EQ(e.DataCnt(), c.count);
        // Without a third argument the start column is 3 once a layout is chosen; an engine that
        // never had one reports 0.
        EXPECT_EQ(e.StartColNo(), c.result ? 3 : 0);
    }
}

TEST(UniFmtEngine, FailedInitClassKeepsLayoutAndValues)
{
    clsUniFmt e;
    // The third argument replaces the default start column of 3, so a failed call that reset it
    // would be noticed.
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI31.TXT"), 5), -1);
    e.COLDATA(1, QStringLiteral("A1"));
    // A failed choice must change nothing: count, start column, file name and the values already
    // set all stay from the successful call.
    EXPECT_EQ(e.InitClass(2, QStringLiteral("NOSUCH.TXT")), 0);
    EXPECT_EQ(e.DataCnt(), 124);
    EXPECT_EQ(e.StartColNo(), 5);
    EXPECT_EQ(e.TextFileName(), QStringLiteral("JIREI31.TXT"));
    EXPECT_EQ(RecordAccess::Value(e, 1).toString(), QStringLiteral("A1"));
}

// A field can be named by its number, by that number as text, by its COLDATA name or by its
// bracketed path. Fractions round half to even, so 2.5 is field 2 and 3.5 is field 4. Names are
// matched exactly, case included, with at least two digits: field 100 is COLDATA100, and neither
// COLDATA9 nor COLDATA0100 names anything.
TEST(UniFmtEngine, KeysNameFieldsByNumberNameAndPathOfEitherWidth)
{
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
    struct Case {
        Variant key;
        QString fieldName; // empty: names no field
    };
    const Case cases[] = {
        {Variant(std::int32_t(1)), QStringLiteral("COLDATA01")},
        {Variant(QStringLiteral("1")), QStringLiteral("COLDATA01")},
        {Variant(2.5), QStringLiteral("COLDATA02")}, // half to even
        {Variant(3.5), QStringLiteral("COLDATA04")},
        {Variant(QStringLiteral("COLDATA01")), QStringLiteral("COLDATA01")},
        {Variant(QStringLiteral("COLDATA100")), QStringLiteral("COLDATA100")},
        {Variant(QStringLiteral("[取引事例番号][事例区分]")), QStringLiteral("COLDATA01")},
        {Variant(QStringLiteral("[標準化補正][標準化補正の内訳][交通・接近]")), QStringLiteral("COLDATA61")},
        {Variant(QStringLiteral("[標準化補正][標準化補正の内訳][詳細項目１][コード]")), QStringLiteral("COLDATA66")},
        {Variant(QStringLiteral("[座標][位置座標][Y]")), QStringLiteral("COLDATA210")},
        {Variant(QStringLiteral("[座標][座標ｺｰﾄﾞ]")), QStringLiteral("COLDATA208")},
        {Variant(QStringLiteral("coldata01")), QString()},
        {Variant(QStringLiteral("COLDATA9")), QString()},
        {Variant(QStringLiteral("COLDATA0100")), QString()},
        {Variant(std::int32_t(0)), QString()},
        {Variant(std::int32_t(211)), QString()},
        {Variant(QStringLiteral("[取引事例番号]")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.debugText().toStdString());
        EXPECT_EQ(e.FieldName(c.key), c.fieldName);
        // Setting through a key that names no field raises no error and stores nothing: reading it
        // back gives an empty text, even though fields set by earlier cases still hold "x".
        e.COLDATA(c.key, QStringLiteral("x"));
        EXPECT_EQ(RecordAccess::Value(e, c.key), c.fieldName.isEmpty() ? Variant(QString()) : Variant(QStringLiteral("x")));
        if (c.fieldName.isEmpty()) {
            EXPECT_EQ(e.FieldType(c.key), QStringLiteral("0"));
            EXPECT_EQ(e.Length(c.key), 0);
        }
    }
}

TEST(UniFmtEngine, KeyOfTheOtherFileWordingFails)
{
    // JIREI50 writes the code paths with the half-width "ｺｰﾄﾞ", JIREI42 the district path without
    // the middle dot: the widened key must match the whole path, not a look-alike.
    clsUniFmt2011 e;
    // The same engine is given a second layout further down; a successful InitClass replaces the
    // first.
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI50.TXT")), -1);
    // The key is written full-width throughout and still finds the path that the layout spells
    // with half-width letters.
    EXPECT_EQ(e.FieldName(QStringLiteral("[市区町村コード][県コード]")), QStringLiteral("COLDATA06"));
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI42.TXT")), -1);
    EXPECT_EQ(e.FieldName(QStringLiteral("[行政的条件][その他の地域・地区等][(1)ｺｰﾄﾞ]")), QString());
}

// FileReadEx answers 0 for a line with the right number of items, -3 for a wrong number, -2 at the
// end of the file and -1 when no file is open. A line answered with -3 has still been read and has
// filled the fields it reached.
TEST(UniFmtEngine, ReaderSplitsQuotesAndCountsItems)
{
    TempDir dir;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1); // 35 fields: 1 and 35 texts, 34 a number
    // Begins with a separator, so one quoted item in front of it makes the 35 items the layout
    // wants.
    const QString rest = QStringLiteral("|") + items(34, QStringLiteral("|"), QStringLiteral("2"));
    const QString path = dir.write(QStringLiteral("JIREI33.TXT"),
        lines({QStringLiteral("\"a|b\"") + rest,                      // separator inside quotes
               QStringLiteral("\"say \"hi\" ok\"") + rest,            // stray quotes kept
               QStringLiteral("\"”“，\"") + rest,                     // marker characters
               items(34, QStringLiteral("|"), QStringLiteral("7")),   // one short
               items(36, QStringLiteral("|"), QStringLiteral("8")),   // one over
               QString()}));                                          // empty line
    ASSERT_EQ(e.FileReadOpenText(path), -1);
    EXPECT_NE(e.TextFileNo(), 0);
    EXPECT_EQ(e.FileReadEx(), 0);
    EXPECT_EQ(RecordAccess::Value(e, 1), Variant(QStringLiteral("a|b")));
    // Field 2 is a number field, so the item "2" comes back as a double and not as text.
    EXPECT_EQ(RecordAccess::Value(e, 2), Variant(2.0));
    EXPECT_EQ(e.FileReadEx(), 0);
    EXPECT_EQ(RecordAccess::Value(e, 1), Variant(QStringLiteral("say \"hi\" ok")));
    EXPECT_EQ(e.FileReadEx(), 0);
    EXPECT_EQ(RecordAccess::Value(e, 1), Variant(QStringLiteral("”“，")));
    // 34 items for 35 fields: field 34 takes its 7, and field 35 still has the "2" of the line
    // before.
    EXPECT_EQ(e.FileReadEx(), -3);
    EXPECT_EQ(RecordAccess::Value(e, 34), Variant(7.0));
    EXPECT_EQ(RecordAccess::Value(e, 35), Variant(QStringLiteral("2"))); // not reached: keeps the earlier value
    // 36 items: the first 35 fill the fields and the surplus one is dropped.
    EXPECT_EQ(e.FileReadEx(), -3);
    EXPECT_EQ(RecordAccess::Value(e, 35), Variant(QStringLiteral("8")));
    // The empty line counts as a line with too few items, not as the end of the file, and leaves
    // field 35 alone.
    EXPECT_EQ(e.FileReadEx(), -3);
    EXPECT_EQ(RecordAccess::Value(e, 35), Variant(QStringLiteral("8")));
    EXPECT_EQ(e.FileEOFText(), -1);
    EXPECT_EQ(e.FileReadEx(), -2);
    e.FileCloseText();
    EXPECT_EQ(e.TextFileNo(), 0);
    // After closing, the reader reports that no file is open, which differs from the -2 of a file
    // read to its end.
    EXPECT_EQ(e.FileReadEx(), -1);
    EXPECT_EQ(e.FileReadOpenText(dir.file(QStringLiteral("missing.txt"))), 0);
}

// A field that later lines do not reach keeps what the line that reached it gave, however
// many lines follow; its value is the same however often it is asked for.
TEST(UniFmtEngine, AFieldLaterLinesDoNotReachKeepsItsValue)
{
    TempDir dir;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1); // 35 fields: 1 and 35 texts
    // Makes a line of count items, the first quoted. With 34 it stops just before field 35; the
    // first line below gets its 35th item added by hand.
    const auto line = [](const QString& first, int count, const QString& number) {
        return QLatin1Char('"') + first + QStringLiteral("\"|") + items(count - 1, QStringLiteral("|"), number);
    };
    const QString path = dir.write(QStringLiteral("JIREI33.TXT"),
        lines({line(QStringLiteral("最初の行"), 34, QStringLiteral("2")) + QStringLiteral("|\"終わりの項目\""),
               line(QStringLiteral("二行目の長い項目です"), 34, QStringLiteral("3")),
               line(QStringLiteral("三行目の長い項目です"), 34, QStringLiteral("4")),
               line(QStringLiteral("四"), 34, QStringLiteral("5"))}));
    ASSERT_EQ(e.FileReadOpenText(path), -1);
    EXPECT_EQ(e.FileReadEx(), 0);
    const Variant last(QStringLiteral("終わりの項目"));
    EXPECT_EQ(RecordAccess::Value(e, 35), last);
    const std::pair<QString, double> later[] = {
        {QStringLiteral("二行目の長い項目です"), 3}, {QStringLiteral("三行目の長い項目です"), 4}, {QStringLiteral("四"), 5}};
    // Each line differs in length from the one before, so a kept value that still pointed into the
    // reader's line would change. Field 1 is read twice to show that asking does not alter it.
    for (const auto& [first, number] : later) {
        EXPECT_EQ(e.FileReadEx(), -3);
        EXPECT_EQ(RecordAccess::Value(e, 1), Variant(first));
        EXPECT_EQ(RecordAccess::Value(e, 1), Variant(first));
        EXPECT_EQ(RecordAccess::Value(e, 34), Variant(number));
        EXPECT_EQ(RecordAccess::Value(e, 35), last) << first.toStdString();
    }
    // Set by hand, a field keeps that value over the lines that do not reach it.
    e.COLDATA(35, Variant(QStringLiteral("手入力")));
    // Opening again starts at the first line, which reaches field 35 and so replaces the value
    // just set by hand.
    ASSERT_EQ(e.FileReadOpenText(path), -1);
    EXPECT_EQ(e.FileReadEx(), 0);
    EXPECT_EQ(e.FileReadEx(), -3);
    // Set again after the second line; the third has 34 items and must leave it.
    e.COLDATA(35, Variant(QStringLiteral("手入力")));
    EXPECT_EQ(e.FileReadEx(), -3);
    EXPECT_EQ(RecordAccess::Value(e, 35), Variant(QStringLiteral("手入力")));
    // Shows that the third line really was read and that field 35 was passed over, not the whole
    // line.
    EXPECT_EQ(RecordAccess::Value(e, 1), Variant(QStringLiteral("三行目の長い項目です")));
}

// Each line's values as an import takes them, field by field: a number as its number, a text as
// a view of the line, a field the line did not reach as what it holds; they are the values
// COLDATA gives after the same read.
TEST(UniFmtEngine, ValuesHandedOutAreTheLinesValues)
{
    TempDir dir;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, u"JIREI33.TXT"_s), -1); // 35 fields: 1 and 35 texts
    // The second line's last item, "()@@@@@()", reads as a single quote mark, while the bare
    // "@@@@@" between x and y stays as it is. The third has 1 + 10 = 11 items, so its fields 34
    // and 35 still give the 7 and the quote mark of the second line.
    const QString path = dir.write(u"JIREI33.TXT"_s,
        lines({u"\"長い項目です\"|"_s + items(33, u"|"_s, u"12.5"_s) + u"|\"末尾\""_s,
               u"\"x@@@@@y\"|"_s + items(33, u"|"_s, u"7kg"_s) + u"|\"()@@@@@()\""_s,
               u"\"短い行\"|"_s + items(10, u"|"_s, u"3"_s),
               items(36, u"|"_s, u"8"_s)}));
    struct Line {
        std::int16_t result;
        Variant first, number, last;
        qsizetype reached; // fields the line reached; the rest are handed what they hold
    };
    const Line expected[] = {
        {0, Variant(u"長い項目です"_s), Variant(12.5), Variant(u"末尾"_s), 35},
        {0, Variant(u"x@@@@@y"_s), Variant(7.0), Variant(u"\""_s), 35},
        {-3, Variant(u"短い行"_s), Variant(7.0), Variant(u"\""_s), 11},
        {-3, Variant(u"8"_s), Variant(8.0), Variant(u"8"_s), 35},
    };
    ASSERT_EQ(e.FileReadOpenText(path), -1);
    for (const Line& line : expected) {
        QList<Variant> handed;
        qsizetype reached = 0;
        // Called once for each field of the layout in order, with an index from 0, also for fields
        // the line did not reach.
        const auto take = [&](qsizetype i, const UniFmtEngine::Value& v) {
            // A failed ASSERT leaves this lambda only, so the size is checked again after the
            // read.
            ASSERT_EQ(i, handed.size());
            // held() is set for a field the line did not reach and points to its present value.
            // Otherwise the value comes from the line, and a text is copied out because it is a
            // view.
            if (v.held())
                handed << *v.held();
            else
                handed << (v.isText() ? Variant(v.text().toString()) : Variant(v.number()));
            reached += v.held() ? 0 : 1;
            EXPECT_EQ(v.variant(), handed.last());
        };
        // The separator is passed in here, and the answers are those of FileReadEx: 0, -3 or -2.
        ASSERT_EQ(e.ReadValues(u'|', take), line.result);
        ASSERT_EQ(handed.size(), e.DataCnt());
        EXPECT_EQ(reached, line.reached);
        EXPECT_EQ(handed[0], line.first);
        EXPECT_EQ(handed[33], line.number);
        EXPECT_EQ(handed[34], line.last);
        // Field keys start at 1 while the list starts at 0.
        for (std::int32_t k = 1; k <= e.DataCnt(); ++k)
            EXPECT_EQ(RecordAccess::Value(e, k), handed[k - 1]) << k;
    }
    bool called = false;
    // At the end of the file the callback must not run at all, or an import would take the last
    // line's values a second time.
    EXPECT_EQ(e.ReadValues(u'|', [&](qsizetype, const UniFmtEngine::Value&) { called = true; }), -2);
    EXPECT_FALSE(called);
}

// A text taken from a line stays that text, ended by a zero as any string's is, however many
// lines are read after it and after the reader is gone; the line with "@@@@@" is split the way
// of the escape markers.
TEST(UniFmtEngine, TextsTakenFromALineOutliveIt)
{
    const QString firsts[] = {u"一行目の項目"_s, u"x@@@@@y,z"_s, u"三行目"_s, u"四行目の長い項目です"_s};
    QStringList texts;
    // First item, 33 ones and a last item make 35, so each line reads with 0 and the loop below
    // goes on.
    for (const QString& first : firsts)
        texts.append(u"\""_s + first + u"\"|"_s + items(33, u"|"_s) + u"|\"末尾"_s + first + u"\""_s);
    TempDir dir;
    QList<Variant> kept;
    {
        // Lives in its own block, so the engine is gone before the kept texts are compared.
        clsUniFmt2011 e;
        ASSERT_EQ(e.InitClass(2, u"JIREI33.TXT"_s), -1);
        ASSERT_EQ(e.FileReadOpenText(dir.write(u"JIREI33.TXT"_s, lines(texts))), -1);
        // Stops at the first answer other than 0; the size check after the block makes sure that
        // was the end and not a bad line.
        while (e.FileReadEx() == 0)
            kept << RecordAccess::Value(e, 1) << RecordAccess::Value(e, 35);
    }
    ASSERT_EQ(kept.size(), 2 * std::size(firsts));
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QString text = kept[i].toString();
        // Two values were kept per line: even positions hold field 1, odd ones field 35, which has
        // 末尾 in front of the same text.
        const QString expected = (i % 2 ? u"末尾"_s : QString()) + firsts[i / 2];
        EXPECT_EQ(text, expected);
        // No length is passed, so the text is read up to its zero; without one at the right place
        // the result would run on or fall short.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text.utf16())), expected);
    }
}

// Short codes share their storage; each still reads as the text it is.
TEST(UniFmtEngine, ShortTextItemsReadAsTheyStand)
{
    // These look almost like two-digit codes: "/" and ":" stand directly before "0" and after "9"
    // in ASCII, so a loose digit check would take "/0" or "9:" for a number.
    QStringList codes = {u"0a"_s, u"a0"_s, u"9:"_s, u"/0"_s, u"~"_s, u" "_s, u"ｱ"_s, u"１"_s, u"001"_s};
    // All codes from "00" to "99", with the leading zero that a conversion to a number would lose.
    for (int n = 0; n < 100; ++n)
        codes.append(QString::number(n).rightJustified(2, u'0'));
    // The printable ASCII characters as one-character items. The quote and the separator are left
    // out because they have a meaning in the line itself; the blank is in the list above.
    for (char c = 33; c < 127; ++c)
        if (c != '"' && c != '|')
            codes.append(QString(QLatin1Char(c)));
    QStringList texts;
    for (const QString& code : codes)
        texts.append(u"\""_s + code + u"\"|"_s + items(34, u"|"_s));
    TempDir dir;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, u"JIREI33.TXT"_s), -1);
    ASSERT_EQ(e.FileReadOpenText(dir.write(u"JIREI33.TXT"_s, lines(texts))), -1);
    for (const QString& code : codes) {
        ASSERT_EQ(e.FileReadEx(), 0);
        EXPECT_EQ(RecordAccess::Value(e, 1).toString(), code);
    }
}

// Reading goes as far as the text still forms a number and drops the rest: "7kg" is 7, "1,000" is
// 1 and "2.5e" is 2.5, its exponent having no digits. Text without a leading number gives 0, as do
// full-width digits, and a value too large for a double becomes infinity. In "1\t0.\n5 x9" the
// blanks vanish, leaving 10.5 before the x.
TEST(UniFmtEngine, NumberItemsReadTheirLeadingNumber)
{
    const std::pair<QString, double> cases[] = {
        {QString(), 0}, {QStringLiteral("abc"), 0}, {QStringLiteral(" 12.5"), 12.5},
        {QStringLiteral("-3"), -3}, {QStringLiteral("1,000"), 1}, {QStringLiteral("7kg"), 7},
        {QStringLiteral("1.5E3"), 1500}, {QStringLiteral("2.5e"), 2.5}, {QStringLiteral("12e+3x"), 12000},
        {QStringLiteral("+7"), 7}, {QStringLiteral("-.5"), -0.5}, {QStringLiteral("1."), 1},
        {QStringLiteral("0.1"), 0.1}, {QStringLiteral("\u300012"), 12}, {QStringLiteral("１２"), 0},
        {QStringLiteral("-1234.56789"), -1234.56789}, {QStringLiteral("0.000000000000003"), 3e-15},
        {QStringLiteral("98765432.1098765"), 98765432.1098765}, {QStringLiteral("9876543.21098765x"), 9876543.21098765},
        {QStringLiteral("0.1234567890123456"), 0.1234567890123456}, {QStringLiteral("1.23e2"), 123},
        {QStringLiteral("123456789012345678"), 123456789012345678.0},
        {QStringLiteral("12345678901234567890123"), 1.2345678901234567890123e22},
        {QStringLiteral("1e400"), std::numeric_limits<double>::infinity()},
        // blanks, tabs and line feeds anywhere are ignored
        {QStringLiteral("1 2"), 12}, {QStringLiteral("- 5"), -5}, {QStringLiteral("1\t0.\n5 x9"), 10.5},
        {QStringLiteral("3 e 2"), 300},
    };
    TempDir dir;
    for (const auto& [item, value] : cases) {
        clsUniFmt e; // JIREI33: field 2 is a number
        ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1);
        QStringList parts(35, QStringLiteral("0"));
        // Index 1 is field 2. The quotes keep the comma of "1,000" inside the item, as the 2006
        // form separates by commas.
        parts[1] = QLatin1Char('"') + item + QLatin1Char('"');
        ASSERT_EQ(e.FileReadOpenText(dir.write(QStringLiteral("n.txt"), lines({parts.join(u',')}))), -1);
        EXPECT_EQ(e.FileReadEx(), 0);
        // Compared as exact doubles, so the long decimals also check that no last digit is lost.
        EXPECT_EQ(RecordAccess::Value(e, 2), Variant(value)) << item.toStdString();
    }
}

TEST(UniFmtEngine, BytesThatAreNoCharacterDoNotStallTheReader)
{
    TempDir dir;
    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
    // 0x85 0x40 is no CP932 character; a lone LF stays inside the line.
    const QByteArray bad = "\"\x85\x40x\"," + Cp932::encode(items(209, QStringLiteral(","))) + "\r\n";
    // The middle line ends with a lone CR, which closes a line as CR LF does. It has one item and
    // so gives -3, and the line after it must again read with 0.
    const QString path = dir.write(QStringLiteral("JIREI10.TXT"), bad + "\"a\nb\"\r" + bad);
    ASSERT_EQ(e.FileReadOpenText(path), -1);
    EXPECT_EQ(e.FileReadExJIREI(), 0);
    EXPECT_EQ(e.FormatVer(), clsUniFmt2011::FORMAT_VER_H23KO);
    // The bytes that could not be decoded turn into the replacement character, and the x behind
    // them survives.
    EXPECT_TRUE(RecordAccess::Value(e, 1).toString().endsWith(QStringLiteral("x")));
    EXPECT_TRUE(RecordAccess::Value(e, 1).toString().contains(QChar(0xFFFD)));
    EXPECT_EQ(e.FileReadExJIREI(), -3);
    EXPECT_EQ(RecordAccess::Value(e, 1), Variant(QStringLiteral("a\nb")));
    EXPECT_EQ(e.FileReadExJIREI(), 0);
    EXPECT_EQ(e.FileReadExJIREI(), -2);
}

// A file name is recognised without being made: as made for each kind, and not with another
// kind's letter, cut short or lengthened.
TEST(UniFmtEngine, FileNamesAreRecognisedAsTheyAreMade)
{
    const QString patterns[] = {QStringLiteral("TAKUTI11_{x}.TXT"), QStringLiteral("{x}RINCHI32.TXT"),
                                QStringLiteral("JIREI10.TXT"), QStringLiteral("{x}A{x}.TXT")};
    for (std::int32_t kind = 0; kind <= 4; ++kind) {
        // Sets the kind that FileName and IsFileName work with from here on.
        mdlUniFmt2011::SetFileNames(kind);
        for (const QString& pattern : patterns) {
            QStringList names;
            for (const std::int32_t other : {0, 1, 2, 3}) {
                // A fresh copy each time, because replace changes the string it is called on. The
                // last pattern has two places, and both must get the letter.
                QString name = pattern;
                names << name.replace(QStringLiteral("{x}"), mdlUniFmt2011::KindLetter(other));
            }
            const QString made = mdlUniFmt2011::FileName(pattern);
            // The correct name, then one character short, one too many at the end, one too many in
            // front, and nothing.
            names << made << made.chopped(1) << made + u'T' << u'k' + made << QString();
            // The expected answer is plain equality with the made name, so kinds that should share
            // a letter need no special case.
            for (const QString& name : names)
                EXPECT_EQ(mdlUniFmt2011::IsFileName(pattern, name), made == name) << kind << " " << name.toStdString();
        }
    }
    // The chosen kind belongs to no object here and would carry over into later tests.
    mdlUniFmt2011::SetFileNames(0);
}

TEST(UniFmtEngine, VersionLabelsAndOlderItemOrders)
{
    TempDir dir;
    {   // 2011: kind 2 labels exact counts, kind 1 and 4 never.
        struct Case { std::int32_t kind; int count; QString ver; std::int16_t result; };
        // The label and the result are separate: kind 1 with 210 items is a correct line, yet it
        // stays at H18, and kind 2 with 209 or 211 gets H18 together with -3.
        const Case cases[] = {{2, 210, QStringLiteral("H23KO"), 0}, {2, 209, QStringLiteral("H18"), -3},
                              {2, 211, QStringLiteral("H18"), -3}, {1, 210, QStringLiteral("H18"), 0},
                              {4, 210, QStringLiteral("H18"), 0}};
        for (const Case& c : cases) {
            clsUniFmt2011 e;
            ASSERT_EQ(e.InitClass(c.kind, QStringLiteral("JIREI10.TXT")), -1);
            ASSERT_EQ(e.FileReadOpenText(dir.write(QStringLiteral("j.txt"), lines({items(c.count, QStringLiteral(","))}))), -1);
            EXPECT_EQ(e.FileReadExJIREI(), c.result) << c.count;
            EXPECT_EQ(e.FormatVer(), c.ver) << c.count;
            EXPECT_EQ(e.OldFormat(), 0);
        }
    }
    {   // 2006 kind 2: a 185-item JIREI10 line is the older order, its last item in field 186.
        clsUniFmt e;
        ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
        // The older order has no item for field 185, so its 185th and last item, "remark", belongs
        // in field 186.
        QStringList h11(185, QStringLiteral("\"1\""));
        h11[184] = QStringLiteral("\"remark\"");
        QStringList h18(186, QStringLiteral("\"1\""));
        h18[184] = QStringLiteral("\"01\"");
        // The newer line comes first to put "01" into field 185, which lets the older line after
        // it show that it leaves that field alone.
        const QString path = dir.write(QStringLiteral("J10.TXT"),
                                       lines({h18.join(u','), h11.join(u','), items(187, QStringLiteral(","))}));
        ASSERT_EQ(e.FileReadOpenText(path), -1);
        EXPECT_EQ(e.FileReadEx(), 0);
        EXPECT_EQ(e.FormatVer(), QStringLiteral("H18"));
        EXPECT_EQ(e.FileReadEx(), 0);
        EXPECT_EQ(e.FormatVer(), QStringLiteral("H11"));
        EXPECT_EQ(e.OldFormat(), -1);
        EXPECT_EQ(RecordAccess::Value(e, 185), Variant(QStringLiteral("01"))); // untouched
        EXPECT_EQ(RecordAccess::Value(e, 186), Variant(QStringLiteral("remark")));
        EXPECT_EQ(e.FileReadEx(), -3);
        EXPECT_EQ(e.FormatVer(), QStringLiteral("H18"));
        // The mark for the older order is set anew for each line, so the 187-item line clears it.
        EXPECT_EQ(e.OldFormat(), 0);
    }
    {   // 2006 kind 1 never labels: FormatVer keeps its earlier (empty) value.
        clsUniFmt e;
        ASSERT_EQ(e.InitClass(1, QStringLiteral("JIREI10.TXT")), -1);
        ASSERT_EQ(e.FileReadOpenText(dir.write(QStringLiteral("k1.txt"), lines({items(186, QStringLiteral(","))}))), -1);
        EXPECT_EQ(e.FileReadEx(), -3);
        EXPECT_EQ(e.FormatVer(), QString());
    }
}

// Writes one record per case with a single field set and looks at that field's item. Padded fields
// are filled with zeros up to their length, sign included, so -5 in three places is "-05"; digits
// beyond the length are not cut, and text that is no number goes out as it is.
TEST(UniFmtEngine, WriterFormsItemsAsTheFieldSays)
{
    TempDir dir;
    struct Case {
        Variant key;
        // Plain texts lose tabs and line ends, and one of blanks alone becomes empty. They are cut
        // at twice the length in bytes: with length 20 the limit is 40, so one half-width kana and
        // 19 two-byte characters make 39, and the next would reach 41.
        Variant value;
        // Number items carry no quotes. A negative value in an unsigned field becomes 0, an unset
        // one too, and a signed field keeps at most 15 significant digits, changing to the E form
        // for very large or small values.
        QByteArray item2011; // item 2011-form; 2006 differs only for empty texts
    };
    // JIREI10 (2011): 1 pad len 1, 6 pad len 2, 2 text len 20, 3 Long unsigned, 56 signed Currency.
    const Case cases[] = {
        {std::int32_t(6), QStringLiteral("5"), "\"05\""},
        {std::int32_t(6), QStringLiteral("123"), "\"123\""},
        {std::int32_t(6), QString(), "\"\""},
        {std::int32_t(6), QStringLiteral("12345678901234567890"), "\"12345678901234567890\""}, // no number holds it
        {std::int32_t(6), QStringLiteral("ab"), "\"ab\""},
        {std::int32_t(2), QString(50, QLatin1Char('a')), "\"" + QByteArray(40, 'a') + "\""}, // 2 x Length bytes
        {std::int32_t(2), QString(21, QChar(0x3042)), Cp932::encode(QLatin1Char('"') + QString(20, QChar(0x3042)) + QLatin1Char('"'))},
        {std::int32_t(2), QStringLiteral("ｱ") + QString(20, QChar(0x3042)),
         Cp932::encode(QStringLiteral("\"ｱ") + QString(19, QChar(0x3042)) + QLatin1Char('"'))}, // the cut never splits
        {std::int32_t(2), QStringLiteral("   "), "\"\""},
        {std::int32_t(2), QStringLiteral("a\r\nb\tc\n"), "\"abc\""},
        {std::int32_t(7), QStringLiteral("-5"), "\"-05\""}, // 7 pad len 3
        {std::int32_t(7), QStringLiteral("7.6"), "\"008\""},
        {std::int32_t(7), QStringLiteral("2.5"), "\"002\""}, // half to even
        {std::int32_t(7), QStringLiteral("3.5"), "\"004\""},
        {std::int32_t(7), QStringLiteral("12"), "\"012\""},
        {std::int32_t(3), -12.0, "0"},
        {std::int32_t(3), QStringLiteral("1,000"), "1000"},
        {std::int32_t(56), -12.5, "-12.5"},
        {std::int32_t(56), 0.1, "0.1"},
        {std::int32_t(56), 123456789012345.6, "123456789012346"},
        {std::int32_t(56), -1e15, "-1E+15"},
        {std::int32_t(56), 1.5e-7, "1.5E-07"},
        {std::int32_t(3), Variant(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString());
        clsUniFmt2011 e;
        ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
        const QString path = dir.file(QStringLiteral("w.txt"));
        ASSERT_EQ(e.FileWriteOpenText(path), -1);
        e.COLDATA(c.key, c.value);
        EXPECT_EQ(e.FileWrite(), 0);
        e.FileCloseText();
        // The two bytes taken off are the CR LF; left on, they would become part of item 210.
        const QList<QByteArray> written = TempDir::read(path).chopped(2).split('|');
        ASSERT_EQ(written.size(), 210);
        EXPECT_EQ(written[c.key.toLong() - 1], c.item2011);
    }
}

TEST(UniFmtEngine, WriterFailsOnTextInANumberAndContinuesOpenLines)
{
    TempDir dir;
    clsUniFmt e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI33.TXT")), -1);
    const QString path = dir.file(QStringLiteral("w.txt"));
    ASSERT_EQ(e.FileWriteOpenText(path), -1);
    // With false the line is left open, and the next record goes on after a separator.
    EXPECT_EQ(e.FileWrite(false), 0);
    EXPECT_EQ(e.FileWrite(), 0);
    // COLDATA accepts any text, even for a number field; the refusal comes when the record is
    // written.
    e.COLDATA(2, QStringLiteral("abc"));
    EXPECT_EQ(e.FileWrite(), -1);
    e.FileCloseText();
    const QByteArray out = TempDir::read(path);
    // The refused record must not add a finished line.
    EXPECT_EQ(out.count("\r\n"), 1);
    // Two records of 35 items give 70 items and therefore 69 commas, one of them between the
    // records.
    EXPECT_EQ(out.left(out.indexOf("\r\n")).count(','), 69); // two records on one line
    EXPECT_TRUE(out.startsWith(",0,")); // empty texts are nothing in the 2006 form
}

TEST(UniFmtEngine, PathsAndForestMarks)
{
    // A path ending in a slash has an empty file name, and its folder comes back without that
    // slash.
    EXPECT_EQ(UniFmtEngine::GetFileName(QStringLiteral("C:\\a\\")), QString());
    EXPECT_EQ(UniFmtEngine::GetDirName(QStringLiteral("C:\\a\\")), QStringLiteral("C:\\a"));
    EXPECT_EQ(UniFmtEngine::GetFileName(QStringLiteral("/in/JIREI10.TXT")), QStringLiteral("JIREI10.TXT"));
    EXPECT_EQ(UniFmtEngine::GetDirName(QStringLiteral("JIREI10.TXT")), QString());
    // Only the last extension is taken off; a name without one stays whole.
    EXPECT_EQ(UniFmtEngine::GetExistSimbolNameFromFileName(QStringLiteral("a.b.TXT")), QStringLiteral("a.b"));
    EXPECT_EQ(UniFmtEngine::GetExistSimbolNameFromFileName(QStringLiteral("JIREI10")), QStringLiteral("JIREI10"));

    clsUniFmt2011 e;
    ASSERT_EQ(e.InitClass(2, QStringLiteral("JIREI10.TXT")), -1);
    e.COLDATA(4, QStringLiteral("森(林)町（林）"));
    e.EraseRin();
    // EraseRin leaves the marks in this field of JIREI10 alone, in half-width and in full-width
    // brackets.
    EXPECT_EQ(RecordAccess::Value(e, 4), Variant(QStringLiteral("森(林)町（林）")));
    // Answers -1 for success and empties each field by its type: texts become empty, numbers 0.
    EXPECT_EQ(e.ClearData(), -1);
    EXPECT_EQ(RecordAccess::Value(e, 4), Variant(QString()));
    EXPECT_EQ(RecordAccess::Value(e, 3), Variant(0.0));
}

// Sheets written with fewer items than the present layout are recognised by their count. For some
// the items move to other fields: in the 94-item TAKUT111, item 86 goes to field 89 and fields 85
// to 88 keep what they had. The 168-item TAKUTI4 is labelled H22 but read straight through, so it
// still answers -3.
TEST(UniFmtEngine, SheetLinesOfOlderItemCounts)
{
    struct Case {
        bool form2011;
        QString fileName;
        int items;
        QString ver;
        std::int16_t oldFormat;
        std::int16_t result;
        // Fields that no item of the line reaches.
        std::vector<std::int32_t> untouched;
        std::vector<std::pair<std::int32_t, int>> moved; // field: the item it holds
    };
    const Case cases[] = {
        {false, QStringLiteral("TAKUT111.TXT"), 94, QStringLiteral("H11"), -1, 0,
         {57, 85, 86, 87, 88, 90, 95, 96, 97}, {{25, 25}, {26, 28}, {56, 58}, {58, 59}, {84, 85}, {89, 86}, {94, 90}, {101, 94}}},
        {false, QStringLiteral("MIKOM111.TXT"), 87, QStringLiteral("H16"), 0, 0,
         {79, 80, 81, 82, 84, 89, 90, 91}, {{78, 78}, {83, 79}, {85, 80}, {88, 83}, {92, 84}, {95, 87}}},
        {true, QStringLiteral("TAKUTI4.TXT"), 168, QStringLiteral("H22"), 0, -3,
         {169, 170, 171, 172, 173, 174, 175}, {{1, 1}, {168, 168}}},
        {true, QStringLiteral("TAKUTI4.TXT"), 175, QStringLiteral("H18"), 0, 0, {}, {{175, 175}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString() + " " + std::to_string(c.items));
        clsUniFmt2011 e2011;
        clsUniFmt e2006;
        UniFmtEngine& e = c.form2011 ? static_cast<UniFmtEngine&>(e2011) : e2006;
        ASSERT_EQ(e.InitClass(2, c.fileName), -1);
        // Marks every field beforehand, so one the line does not fill can be told from one it
        // does.
        for (std::int32_t i = 1; i <= e.DataCnt(); ++i)
            e.COLDATA(i, QStringLiteral("keep"));
        QStringList line;
        // Each item is its own position, so a field's value tells which item landed there.
        for (int i = 1; i <= c.items; ++i)
            line.append(QStringLiteral("\"%1\"").arg(i));
        const QString separator = c.form2011 ? QStringLiteral("|") : QStringLiteral(",");
        ASSERT_EQ(e.FileReadOpenText(dir.write(c.fileName, lines({line.join(separator)}))), -1);
        EXPECT_EQ(e.FileReadEx(), c.result);
        EXPECT_EQ(e.FormatVer(), c.ver);
        EXPECT_EQ(e.OldFormat(), c.oldFormat);
        std::int32_t kept = 0;
        for (std::int32_t i = 1; i <= e.DataCnt(); ++i)
            kept += RecordAccess::Value(e, i) == Variant(QStringLiteral("keep"));
        // The total is checked as well, which catches a field left unfilled that the list does not
        // name.
        EXPECT_EQ(kept, std::int32_t(c.untouched.size()));
        for (const std::int32_t f : c.untouched)
            EXPECT_EQ(RecordAccess::Value(e, f), Variant(QStringLiteral("keep"))) << f;
        // Compared as text because a number field gives a double where a text field gives the
        // digits.
        for (const auto& [f, item] : c.moved)
            EXPECT_EQ(RecordAccess::Value(e, f).toString(), QString::number(item)) << f;
    }
}
