#include "ErrorOf.h"
#include "TempDir.h"
#include "platform/database/Dao.h"
#include "platform/jet/JetReader.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(VALMORA_JET_FIXTURES)).filePath(name);
}

class JetReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(fixture("nwind.mdb")))
            GTEST_SKIP() << "the public Jet files are not beside the project";
    }

    dao::DatabasePtr copy(const QString& name, const QByteArray& encoding)
    {
        const QString out = dir.file(name + ".sqlite");
        jet::CopyToSqlite(fixture(name), out, encoding);
        return dao::Database::open(out, false, true);
    }

    static QString one(dao::Database& db, const QString& sql, const QString& field)
    {
        const auto rs = db.openSnapshot(sql);
        return rs->eof() ? QStringLiteral("<none>") : rs->field(field).toString();
    }

    TempDir dir;
};

TEST_F(JetReaderTest, TellsJetFilesByTheirHeader)
{
    EXPECT_TRUE(jet::IsJetFile(fixture("nwind.mdb")));               // Jet 3
    EXPECT_TRUE(jet::IsJetFile(fixture("DateTestDatabase.mdb")));    // Jet 4
    const QString sqlite = dir.file("Hijun.MDB");
    dao::Database::create(sqlite)->close();
    EXPECT_FALSE(jet::IsJetFile(sqlite));
    EXPECT_FALSE(jet::IsJetFile(dir.write("short.mdb", QByteArray("\0\1\0\0Standard Jet", 16))));
    EXPECT_FALSE(jet::IsJetFile(dir.file("missing.mdb")));
}

TEST_F(JetReaderTest, CopiesAJet3FileWithItsCodePage)
{
    const auto db = copy("nwind.mdb", "CP1252");
    EXPECT_TRUE(db->hasTable("Umsätze"));
    EXPECT_EQ(one(*db, "SELECT COUNT(*) AS n FROM \"Customers\"", "n"), "91");
    EXPECT_EQ(one(*db, "SELECT COUNT(*) AS n FROM \"Orders\"", "n"), "830");
    EXPECT_EQ(one(*db, "SELECT COUNT(*) AS n FROM \"Umsätze\"", "n"), "830");
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'BERGS'", "CompanyName"),
              "Berglunds snabbköp");
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'ANTON'", "CompanyName"),
              "Antonio Moreno Taquería");
    // The wizard's queries run on the copy: DISTINCT and ORDER BY over the copied texts.
    EXPECT_EQ(one(*db, "SELECT DISTINCT \"Country\" FROM \"Customers\" ORDER BY \"Country\"", "Country"), "Argentina");
    // Typed columns: a date, a currency and a whole number.
    EXPECT_EQ(one(*db, "SELECT \"OrderDate\" FROM \"Orders\" WHERE \"OrderID\" = 10248", "OrderDate"), "1994/08/04");
    EXPECT_EQ(db->fields("Orders")[0].type, dao::FieldType::Long);
    const auto freight = db->openSnapshot("SELECT \"Freight\" FROM \"Orders\" WHERE \"OrderID\" = 10248");
    EXPECT_EQ(freight->fieldType("Freight"), dao::FieldType::Currency);
    EXPECT_EQ(freight->field("Freight").toString(), "32.38");
}

TEST_F(JetReaderTest, DecodesJet3TextsFromTheCodePageGiven)
{
    const auto db = copy("nwind.mdb", "CP1251");   // Cyrillic: the byte of "ö" reads "ц"
    EXPECT_EQ(one(*db, "SELECT \"CompanyName\" FROM \"Customers\" WHERE \"CustomerID\" = 'BERGS'", "CompanyName"),
              "Berglunds snabbkцp");
}

TEST_F(JetReaderTest, CopiesTheDatesOfAJet4File)
{
    const auto db = copy("DateTestDatabase.mdb", "CP1252");
    const auto rs = db->openSnapshot("SELECT * FROM \"DateTest\" ORDER BY \"IDCol\"");
    QStringList rows;
    for (; !rs->eof(); rs->moveNext())
        rows << QStringList{rs->field("DateTimeCol").toString(), rs->field("DateCol").toString(),
                            rs->field("ShortTextCol").toString()}.join('|');
    EXPECT_EQ(rows, (QStringList{
                        "2021/12/02|2021/12/02|Hello",
                        "9999/01/01|9999/01/01|Year 1999",
                        "1898/01/01|1899/01/01|Pre-1900 years",
                        "0632/01/01|0633/01/01|Pre-1000 years",
                        "2021/12/02|2021/12/02|Escaped new line \\r\\n in field",
                        "2021/12/02|2021/12/02|No new line",
                    }));
    EXPECT_EQ(one(*db, "SELECT \"LongTextCol\" FROM \"DateTest\" WHERE \"IDCol\" = 6", "LongTextCol"),
              "New line\r\nin field");
}

TEST_F(JetReaderTest, RefusesAFileThatIsNoJetDatabaseAndLeavesNothing)
{
    const QString notJet = dir.write("Hijun.MDB", QByteArray(4096, 'x'));
    const QString out = dir.file("copy.sqlite");
    EXPECT_EQ(errorOf([&] { jet::CopyToSqlite(notJet, out); }), dao::DaoError::UnrecognisedFormat);
    EXPECT_FALSE(QFileInfo::exists(out));
    // An unknown code page is refused before anything is written.
    EXPECT_NE(errorOf([&] { jet::CopyToSqlite(fixture("nwind.mdb"), out, "NO-SUCH-CODEPAGE"); }), 0);
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
