/*
 * Checks the copying of Jet 3 and Jet 4 databases into SQLite, with databases built in memory and
 * with public sample files. A built image is written to a temporary folder, copied by
 * jet::CopyToSqlite and read back through dao, each row turned into one line of text for
 * comparison. Damaged images take the other path: the copy has to throw a DaoError, leave the
 * destination's folder empty and end within a time bound. The byte offsets used for the damage
 * depend on the page order of the built image and on the contents of tables(), so a change to
 * either moves them.
 */
#include "ErrorOf.h"
#include "records/RecordAccess.h"
#include "JetImage.h"
#include "platform/database/Dao.h"
#include "platform/jet/JetReader.h"
#include "TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace JetImage;

// Two tables with every type the wizard copies; Japanese texts, Nulls and a memo.
QList<Table> tables()
{
    // The tests below count on this exact shape: 9 columns and 3 rows in T_ITEM, of which the
    // three columns NAME, NOTE and PIC are of variable length, and CNT at index 6. Offsets,
    // expected rows and the "8x3" and "2x2" of the crafted files follow from it. Currency is given
    // in ten-thousandths, so 323800 is 32.38.
    return {{"T_ITEM",
             {{"ID", Long}, {"NAME", Text}, {"PRICE", JetImage::Currency}, {"RATE", Double}, {"DAY", DateTime},
              {"FLAG", Boolean}, {"CNT", Integer}, {"NOTE", Memo}, {"PIC", Ole}},
             {{1, "標準住宅地域", qint64(323800), 0.5, 36526.0, true, 7, "幅員は４ｍ", QByteArray("\x01\x02")},
              {2, "最寄商店街への接近性", QVariant(), -1.25, 2.0, false, QVariant(), QVariant(), QVariant()},
              {3, QVariant(), qint64(-10000), QVariant(), QVariant(), true, -3, "a", QVariant()}}},
            {"T_CODE", {{"CODE", Integer}, {"LABEL", Text}}, {{10, "A"}, {20, "B"}}}};
}

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(VALMORA_JET_FIXTURES)).filePath(name);
}

class JetReaderTest : public ::testing::Test {
protected:
    dao::DatabasePtr copy(const QString& source, const QByteArray& encoding = "CP932")
    {
        // The destination is named after the source, v0.mdb giving v0.mdb.sqlite, and CopyToSqlite
        // refuses a destination that exists. A test that copies twice therefore needs sources of
        // different file names.
        const QString out = dir.file(QFileInfo(source).fileName() + ".sqlite");
        jet::CopyToSqlite(source, out, encoding);
        return dao::Database::open(out, false, true);
    }

    static QStringList rows(dao::Database& db, const QString& sql)
    {
        // One string per row, its values joined by "|" in the order of the fields. Null becomes
        // "<null>", which keeps it apart from an empty text.
        QStringList out;
        for (const auto rs = db.openSnapshot(sql); !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (const QString& name : rs->fieldNames())
                values << (RecordAccess::Field(*rs, name).isNull() ? QStringLiteral("<null>") : RecordAccess::Field(*rs, name).toString());
            out << values.join('|');
        }
        return out;
    }

    // The copy of a damaged file: its error, and the destination's folder left as it was. A
    // damaged file is told in the words of every such refusal.
    int refusal(const QByteArray& bytes, const jet::Limits& limits = bounds)
    {
        // The source lies in the fixture's folder and the destination in a folder of its own, so
        // whatever is found there afterwards, hidden files included, was left by the copy. A copy
        // that succeeds returns 0 and also fails the check of the empty folder.
        const QString source = dir.write("Hijun.MDB", bytes);
        TempDir target;
        int error = 0;
        try {
            jet::CopyToSqlite(source, target.file("Hijun.MDB"), "CP932", limits);
        } catch (const dao::DaoError& e) {
            error = e.code();
            if (error == dao::DaoError::CannotOpen) {
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("'%1' は壊れているため読み込めません（").arg(source)))
                    << e.description().toStdString();
            }
        }
        EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        return error;
    }

    // Bounds of the copies of damaged files; a loaded machine may take a while to start the child.
    static constexpr jet::Limits bounds{20, qint64(256) << 20};
    // In milliseconds, while the limit it is added to is in seconds: with bounds a copy may take
    // 20 * 1000 + 30000 = 50000 ms before a test calls it too slow.
    static constexpr int startMargin = 30000;
    TempDir dir;
};

TEST_F(JetReaderTest, CopiesEveryUserTableWithItsTypesFromJet3AndJet4)
{
    for (const Version version : {Jet3, Jet4}) {
        SCOPED_TRACE(version);
        const auto db = copy(dir.write(QStringLiteral("v%1.mdb").arg(version), build(version, tables())));
        EXPECT_EQ(db->tableNames(), (QStringList{"T_ITEM", "T_CODE"}));   // the catalogue is not copied
        // The values show the conversions: 323800 ten-thousandths read 32.38 and -10000 read -1;
        // serial day 36526 is 2000/01/01 and day 2 is 1900/01/01, since day 0 is 1899/12/30. PIC
        // has no value here because its column is not copied.
        EXPECT_EQ(rows(*db, "SELECT * FROM T_ITEM ORDER BY ID"),
                  (QStringList{"1|標準住宅地域|32.38|0.5|2000/01/01|True|7|幅員は４ｍ",
                               "2|最寄商店街への接近性|<null>|-1.25|1900/01/01|False|<null>|<null>",
                               "3|<null>|-1|<null>|<null>|True|-3|a"}));
        EXPECT_EQ(rows(*db, "SELECT * FROM T_CODE ORDER BY CODE"), (QStringList{"10|A", "20|B"}));
        QStringList types;
        for (const dao::FieldDef& f : db->fields("T_ITEM"))
            types << QString::number(int(f.type));
        // The numbers are those of JetImage::Type in column order, Long 4 to Memo 12; eight are
        // left of the nine columns.
        EXPECT_EQ(types, (QStringList{"4", "10", "5", "7", "8", "1", "3", "12"}));   // OLE is left out
    }
}

TEST_F(JetReaderTest, TellsJetFilesByTheirHeader)
{
    EXPECT_TRUE(jet::IsJetFile(dir.write("3.mdb", build(Jet3, {}))));
    EXPECT_TRUE(jet::IsJetFile(dir.write("4.mdb", build(Jet4, {}))));
    // A SQLite file under an .MDB name: the answer has to come from the content, not from the
    // extension.
    const QString sqlite = dir.file("Hijun.MDB");
    dao::Database::create(sqlite)->close();
    EXPECT_FALSE(jet::IsJetFile(sqlite));
    // The text begins like a Jet header but ends after 16 bytes. The length is passed because the
    // literal starts with a NUL, at which a plain C string would end.
    EXPECT_FALSE(jet::IsJetFile(dir.write("short.mdb", QByteArray("\0\1\0\0Standard Jet", 16))));
    EXPECT_FALSE(jet::IsJetFile(dir.file("missing.mdb")));
}

TEST_F(JetReaderTest, RefusesWhatIsNoJetFileOrCannotBeDecodedAndWritesNothing)
{
    EXPECT_EQ(refusal(QByteArray(4096, 'x')), dao::DaoError::UnrecognisedFormat);
    QByteArray unknownVersion = build(Jet4, tables());
    // The header's byte 0x14 holds the version. Everything else in the file is intact, so the
    // refusal can come from this byte alone.
    unknownVersion[0x14] = 7;
    EXPECT_EQ(refusal(unknownVersion), dao::DaoError::UnrecognisedFormat);
    // An unknown code page is refused before anything is written.
    const QString source = dir.write("3.mdb", build(Jet3, tables()));
    const QString out = dir.file("copy.sqlite");
    EXPECT_EQ(errorOf([&] { jet::CopyToSqlite(source, out, "NO-SUCH-CODEPAGE"); }), dao::DaoError::InvalidArgument);
    EXPECT_FALSE(QFileInfo::exists(out));
    // An existing destination stays as it was.
    const QString existing = dir.write("existing.sqlite", "keep");
    // The error alone would not prove that the destination was left alone, so its content is
    // compared too.
    EXPECT_EQ(errorOf([&] { jet::CopyToSqlite(source, existing); }), dao::DaoError::DatabaseExists);
    EXPECT_EQ(TempDir::read(existing), "keep");
}

// Pages of the built files: 0 header, 1 usage maps, 2-3 catalogue, 4-5 T_ITEM, 6-7 T_CODE.
TEST_F(JetReaderTest, RefusesDamagedFilesInBoundedTimeAndLeavesTheTargetUntouched)
{
    for (const Version version : {Jet3, Jet4}) {
        const QByteArray good = build(version, tables());
        // The offset of the row count in a definition page, and the bytes one character of a name
        // takes: two in Jet 4, one in Jet 3.
        const int page = pageSize(version), rowCount = version == Jet4 ? 16 : 12, wide = version == Jet4 ? 2 : 1;
        // T_CODE's row in the catalogue: its first column, Id, names the page of its definition.
        const int countAt = version == Jet4 ? 12 : 8;
        // A data page holds its row count at countAt, followed by one 2-byte offset per row.
        // T_CODE is the catalogue's third row, index 2, so its offset is read at 3 * page + 18 in
        // Jet 4 and at 3 * page + 14 in Jet 3.
        const int codeRow = qFromLittleEndian<quint16>(good.constData() + 3 * page + countAt + 2 + 2 * 2);
        // Each damage is made on a fresh copy of the good image, so the cases do not add up.
        const auto flipped = [&](qsizetype at, char mask) {
            QByteArray bytes = good;
            bytes[at] = char(bytes[at] ^ mask);
            return bytes;
        };
        // T_ITEM's definition: its counts, the entries and the names of its columns.
        const int varCount = 4 * page + (version == Jet4 ? 43 : 23), colCount = varCount + 2;
        // A column's entry starts with its type and takes 25 bytes in Jet 4, 18 in Jet 3. The
        // entries begin at 63 or 43, as the tables have no indexes. CNT is at index 6, which gives
        // 213 and 151 within the page.
        const int cntType = 4 * page + (version == Jet4 ? 63 + 6 * 25 : 43 + 6 * 18);   // CNT, an Integer
        // Bytes set from `at`, one character each of a name's width for a text.
        const auto set = [&](qsizetype at, const QByteArray& values, int step = 1) {
            QByteArray bytes = good;
            for (qsizetype i = 0; i < values.size(); ++i)
                bytes[at + i * step] = values[i];
            return bytes;
        };
        char day[8];
        qToLittleEndian(36526.0, day);   // T_ITEM's first DAY, on its data page
        // The date is found by its eight bytes, searched from T_ITEM's data page on. Its highest
        // byte is 0x40; the last case below sets it to 0x7f, which makes a finite number near
        // 1e308, far past any calendar date.
        const qsizetype dayAt = good.indexOf(QByteArray(day, 8), 5 * page);
        ASSERT_GT(dayAt, 5 * page);
        const auto nameAt = [&](const char* name) {
            // The name is searched in the form the version stores, which in Jet 4 puts a zero byte
            // after each ASCII character. The search starts at T_ITEM's definition, so that a
            // match in the catalogue is not taken.
            const QByteArray ascii(name);
            QByteArray stored = ascii;
            if (version == Jet4) {
                stored.clear();
                for (char c : ascii)
                    stored += QByteArray(1, c) + '\0';
            }
            const qsizetype at = good.indexOf(stored, 4 * page);
            EXPECT_GT(at, 4 * page);
            return at;
        };
        // Flipping 0x04 turns T_ITEM's 3 rows into 7, and 0x02 turns T_CODE's 2 rows into 0. In
        // the catalogue the row begins with a column count as wide as a character, then the Id; a
        // flip in the Id's second byte moves the definition from page 6 to 262. "AM" written over
        // the second and third characters of NOTE makes a second NAME. The counts set replace 3
        // variable columns and 9 columns in all.
        const struct {
            const char* what;
            QByteArray bytes;
        } cases[] = {
            {"cut inside a page", good.left(good.size() / 2 + 100)},
            {"cut to half, at a page end", good.left(good.size() / 2)},
            {"cut to a quarter", good.left(good.size() / 4)},
            {"the last data page missing", good.left(good.size() - page)},
            {"a table counting a row more", flipped(4 * page + rowCount, 0x04)},
            {"a table counting a row less", flipped(6 * page + rowCount, 0x02)},
            {"the catalogue counting a row more", flipped(2 * page + rowCount, 0x04)},
            {"a table's definition no definition", flipped(6 * page, 0x07)},
            {"a table's definition on a page past the end", flipped(3 * page + codeRow + wide + 1, 0x01)},
            {"a usage map pointing past the end", flipped(page + page - 3, 0x7f)},
            {"variable columns counted as none", set(varCount, QByteArray(1, 0))},
            {"a variable column more counted", set(varCount, "\x04")},
            {"a column less counted", set(colCount, "\x08")},
            {"a column name beginning with NUL", set(nameAt("PRICE"), QByteArray(1, 0))},
            {"a column name with a control character", set(nameAt("RATE") + wide, "\x07")},
            {"a column name given twice", set(nameAt("NOTE") + wide, "AM", wide)},
            {"a column of a type no Jet version has", set(cntType, "\x1f")},
            {"a date past the last day", set(dayAt + 7, "\x7f")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (version == Jet4 ? " (Jet 4)" : " (Jet 3)"));
            QElapsedTimer timer;
            timer.start();
            EXPECT_EQ(refusal(c.bytes), dao::DaoError::CannotOpen);
            // A refusal that comes too late fails as well: the damage must not send the reader
            // round in circles.
            EXPECT_LT(timer.elapsed(), bounds.seconds * 1000 + startMargin);
        }
    }
}

TEST_F(JetReaderTest, StopsACopyThatRunsPastItsTimeAndSaysWhy)
{
    // A memo whose chain of pages links back to itself: libmdb follows it forever.
    QByteArray bytes = build(Jet4, tables());
    const int page = pageSize(Jet4);
    // The memo's first four bytes are its length and, in the top byte, 0x80 for a text that
    // follows inline. Five characters of two bytes make the 10 of "0a".
    const qsizetype memo = bytes.indexOf(QByteArray::fromHex("0a000080"), 5 * page);   // "幅員は４ｍ", inline
    ASSERT_GT(memo, 0);
    const quint32 link = (1 << 8) | 6;   // the map page's seventh row
    // A length of 100 without the inline flag makes the reader fetch the text through the link in
    // the next four bytes, here page 1, row 6.
    qToLittleEndian<quint32>(100, bytes.data() + memo);
    qToLittleEndian<quint32>(link, bytes.data() + memo + 4);
    char* maps = bytes.data() + page;
    const quint16 count = qFromLittleEndian<quint16>(maps + 12);
    // Rows fill a page from its end towards the front, so the new 4-byte row goes just below the
    // last one.
    const quint16 start = qFromLittleEndian<quint16>(maps + 14 + 2 * (count - 1)) - 4;
    // A row of such a chain begins with the link to the next. This one names itself and carries no
    // text, so the 100 bytes are never reached.
    qToLittleEndian<quint32>(link, maps + start);
    // The row's offset goes in the slot after the last one, and the raised count makes it a row of
    // the page.
    qToLittleEndian<quint16>(start, maps + 14 + 2 * count);
    qToLittleEndian<quint16>(count + 1, maps + 12);

    const QString source = dir.write("loop.mdb", bytes);
    TempDir target;
    QElapsedTimer timer;
    timer.start();
    try {
        jet::CopyToSqlite(source, target.file("Hijun.MDB"), "CP932", {2, qint64(256) << 20});
        ADD_FAILURE() << "copied";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.code(), dao::DaoError::CannotOpen);
        // The message names the limit that was passed, 2 seconds, so the user can tell this from
        // other damage.
        EXPECT_EQ(e.description(), QStringLiteral("'%1' は壊れているため読み込めません（2 秒以内に読み終わりません）。").arg(source));
    }
    EXPECT_LT(timer.elapsed(), 2000 + startMargin);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Files cut and bit-flipped at offsets drawn with a fixed seed: each is refused with nothing
// written, or copied whole, within its bound. VALMORA_JET_SAMPLES sets how many (20 by default).
TEST_F(JetReaderTest, CraftedFilesAreRefusedOrCopiedWhole)
{
    const int samples = qEnvironmentVariableIntValue("VALMORA_JET_SAMPLES") > 0
                            ? qEnvironmentVariableIntValue("VALMORA_JET_SAMPLES") : 20;
    // The fixed seed draws the same offsets on every run, so a failing sample comes back under the
    // same number.
    QRandomGenerator random(34);
    int refused[2] = {}, copied[2] = {};   // cuts, flips
    qint64 slowest = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < samples; ++i) {
        // Four samples make a round: a cut in Jet 3, a cut in Jet 4, a flip in Jet 3, a flip in
        // Jet 4.
        const Version version = i % 2 ? Jet4 : Jet3;
        QByteArray bytes = build(version, tables());
        // The offset is below the size, so a cut takes at least one byte and may leave an empty
        // file.
        const qsizetype at = random.bounded(bytes.size());
        const bool cut = i % 4 < 2;
        if (cut)
            bytes.truncate(at);
        else
            bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
        SCOPED_TRACE(QStringLiteral("sample %1: %2 at %3").arg(i).arg(cut ? "cut" : "flip").arg(at).toStdString());
        const QString source = dir.write("sample.mdb", bytes);
        TempDir target;
        const QString out = target.file("Hijun.MDB");
        QElapsedTimer timer;
        timer.start();
        try {
            jet::CopyToSqlite(source, out, "CP932", bounds);
            ++copied[cut ? 0 : 1];
            // Whole: each table with as many columns and rows as it was built with.
            const auto db = dao::Database::open(out, false, true);
            QStringList shape;
            for (const QString& table : db->tableNames())
                shape << QStringLiteral("%1x%2").arg(db->fields(table).size()).arg(
                    rows(*db, QStringLiteral("SELECT * FROM %1").arg(dao::quoteIdent(table))).size());
            // Only the shape is compared: a flipped bit inside a value may change that value and
            // still give a file that copies.
            EXPECT_EQ(shape, (QStringList{"8x3", "2x2"}));
        } catch (const dao::DaoError& e) {
            ++refused[cut ? 0 : 1];
            EXPECT_TRUE(e.code() == dao::DaoError::CannotOpen || e.code() == dao::DaoError::UnrecognisedFormat)
                << e.code();
            EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
        }
        slowest = qMax(slowest, timer.elapsed());
    }
    EXPECT_LT(slowest, bounds.seconds * 1000 + startMargin);
    std::printf("%d crafted files: cut %d refused, %d copied; flipped %d refused, %d copied; %lld ms in all, "
                "slowest %lld ms\n", samples, refused[0], copied[0], refused[1], copied[1],
                static_cast<long long>(all.elapsed()), static_cast<long long>(slowest));
}

// The public sample files, where they are beside the project.
class JetFixtureTest : public JetReaderTest {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(fixture("nwind.mdb")))
            GTEST_SKIP() << "the public Jet files are not beside the project";
    }

    static QString one(dao::Database& db, const QString& sql)
    {
        const QStringList all = rows(db, sql);
        return all.isEmpty() ? QStringLiteral("<none>") : all.first();
    }
};

TEST_F(JetFixtureTest, CopiesAJet3FileWithItsCodePage)
{
    EXPECT_TRUE(jet::IsJetFile(fixture("nwind.mdb")));
    const auto db = copy(fixture("nwind.mdb"), "CP1252");
    EXPECT_TRUE(db->hasTable("Umsätze"));
    EXPECT_EQ(one(*db, "SELECT COUNT(*) FROM \"Customers\""), "91");
    EXPECT_EQ(one(*db, "SELECT COUNT(*) FROM \"Orders\""), "830");
    EXPECT_EQ(one(*db, "SELECT COUNT(*) FROM \"Umsätze\""), "830");
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'BERGS'"), "Berglunds snabbköp");
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'ANTON'"),
              "Antonio Moreno Taquería");
    // The wizard's queries run on the copy: DISTINCT and ORDER BY over the copied texts.
    EXPECT_EQ(one(*db, "SELECT DISTINCT \"Country\" FROM \"Customers\" ORDER BY \"Country\""), "Argentina");
    // Typed columns: a date, a currency and a whole number.
    EXPECT_EQ(one(*db, "SELECT \"OrderDate\" FROM \"Orders\" WHERE \"OrderID\" = 10248"), "1994/08/04");
    EXPECT_EQ(db->fields("Orders")[0].type, dao::FieldType::Long);
    const auto freight = db->openSnapshot("SELECT \"Freight\" FROM \"Orders\" WHERE \"OrderID\" = 10248");
    EXPECT_EQ(freight->fieldType("Freight"), dao::FieldType::Currency);
    EXPECT_EQ(RecordAccess::Field(*freight, "Freight").toString(), "32.38");
}

TEST_F(JetFixtureTest, DecodesJet3TextsFromTheCodePageGiven)
{
    // The byte 0xF6 is "ö" in CP1252 and "ц" in CP1251. The odd name expected below proves that
    // the code page passed in is the one used.
    const auto db = copy(fixture("nwind.mdb"), "CP1251");   // Cyrillic: the byte of "ö" reads "ц"
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'BERGS'"), "Berglunds snabbkцp");
}

TEST_F(JetFixtureTest, CopiesTheDatesOfAJet4File)
{
    const auto db = copy(fixture("DateTestDatabase.mdb"), "CP1252");
    // The dates reach from year 632 to 9999, on both sides of serial day 0. The "\\r\\n" expected
    // here is a backslash and a letter in the text; the real line break is checked below.
    EXPECT_EQ(rows(*db, "SELECT \"DateTimeCol\", \"DateCol\", \"ShortTextCol\" FROM \"DateTest\" ORDER BY \"IDCol\""),
              (QStringList{
                  "2021/12/02|2021/12/02|Hello",
                  "9999/01/01|9999/01/01|Year 1999",
                  "1898/01/01|1899/01/01|Pre-1900 years",
                  "0632/01/01|0633/01/01|Pre-1000 years",
                  "2021/12/02|2021/12/02|Escaped new line \\r\\n in field",
                  "2021/12/02|2021/12/02|No new line",
              }));
    EXPECT_EQ(one(*db, "SELECT \"LongTextCol\" FROM \"DateTest\" WHERE \"IDCol\" = 6"), "New line\r\nin field");
}

// The public sample cut short, as the fault was found: every cut is refused.
TEST_F(JetFixtureTest, RefusesTheSampleCutShort)
{
    const QByteArray nwind = TempDir::read(fixture("nwind.mdb"));
    // The last size cannot end at a page boundary: three quarters of a file of 2048-byte pages is
    // a multiple of 512, and 100 more is not.
    for (const qsizetype size : {nwind.size() / 2, nwind.size() / 4, nwind.size() * 3 / 4 + 100})
        EXPECT_EQ(refusal(nwind.left(size)), dao::DaoError::CannotOpen) << size;
}

} // namespace
