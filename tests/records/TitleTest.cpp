/*
 * Exercises the title record against databases built in temporary folders: what Clear presets and
 * what ReadPrimary does on a hit and on a miss. The fixture points the program folder at an empty
 * temporary one and creates the title table. A test then adds the settings file and the eras if it
 * needs them, before it calls Clear, since the presets come from both and from today's date.
 * Lookups go by the F_CODE already set in the record.
 */
#include "platform/AppPaths.h"
#include "records/RecordAccess.h"
#include "platform/Cp932.h"
#include "records/ClsTEra.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduTBL.h"
#include "RecordsTestSupport.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

struct TitleFixture : RecordsDb {
    TempDir program;
    TempDir master;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        createTableOf(*db, ClsTTRTitle());
    }
    // The program folder is static state, so without this reset later tests in the process would
    // keep this test's path.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Loads the three eras of the master into the era cache.
    void loadEras()
    {
        {
            // The inner block closes and releases the new database before OpenMstDB opens the same
            // folder.
            auto mst = dao::Database::create(master.file(u"Mst.MDB"_s));
            createTableOf(*mst, ClsTVer());
            mst->execute("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')");
            createTableOf(*mst, ClsTEra());
            createTableOf(*mst, ClsTYoutoChiiki());
            createTableOf(*mst, ClsTTochiYouto());
            // The second column is a date as yyyymmdd, the day before the era began: 20190430 for
            // 令和, which started on 1 May.
            mst->execute("INSERT INTO T_ERA VALUES (1, 19261224, '昭和'), (2, 19890107, '平成'), (3, 20190430, '令和')");
            mst->close();
        }
        MduTBL::OpenMstDB(master.path());
        MduTBL::LoadCodeTables();
        MduTBL::CloseMstDB();
    }
};

// Pads with zeros to two places: 7 gives "07", 12 stays "12".
QString twoDigits(int n) { return u"%1"_s.arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

TEST_F(TitleFixture, ClearPresetsANewTitle)
{
    program.write(u"TsSystem.ini"_s,
                  Cp932::encode(u"[Company]\r\nPath=(株)ﾃｽﾊﾞﾙ鑑定\r\n[Address]\r\nPath=東京都千代田区１－１\r\n"_s));
    loadEras();

    ClsTTRTitle title;
    title.COLDATA("F_CODE", 1);
    EXPECT_FALSE(title.ReadPrimary(*db)); // an empty table
    // A value other than zero, so that the later check proves Clear resets it.
    title.COLDATA("F_M1", 5);
    title.Clear();

    const QDate today = QDate::currentDate();
    EXPECT_EQ(RecordAccess::Value(title, "F_JITEN_ERA"), Variant(u"令和"_s));
    // 令和 1 is 2019, hence the 2018: the year 2025 gives "07".
    EXPECT_EQ(RecordAccess::Value(title, "F_JITEN_YEAR"), Variant(twoDigits(today.year() - 2018)));
    EXPECT_EQ(RecordAccess::Value(title, "F_JITEN_MONTH"), Variant(twoDigits(today.month())));
    EXPECT_EQ(RecordAccess::Value(title, "F_JITEN_DAY"), Variant(twoDigits(today.day())));
    EXPECT_EQ(RecordAccess::Value(title, "F_SAKUSEI"), Variant(u"(株)ﾃｽﾊﾞﾙ鑑定"_s));
    EXPECT_EQ(RecordAccess::Value(title, "F_ADDRESS"), Variant(u"東京都千代田区１－１"_s));
    const QStringList documents{u"１　標準地価格調書（別記様式及び付表）"_s,
                                u"２　同一状況地域区分図（縮尺１／２，５００程度）"_s,
                                u"３　事例地等略図（縮尺１／５００程度）"_s,
                                u"４　用地実測平面図（縮尺１／２５０～縮尺１／５００程度）"_s,
                                u"５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）"_s};
    // i runs from 0 to 4, so the fields are F_TENPU01 to F_TENPU05; the sixth is expected empty.
    for (int i = 0; i < documents.size(); ++i)
        EXPECT_EQ(RecordAccess::Value(title, u"F_TENPU0%1"_s.arg(i + 1)), Variant(documents[i]));
    EXPECT_EQ(RecordAccess::Value(title, "F_TENPU06"), Variant(QString()));
    EXPECT_EQ(RecordAccess::Value(title, "F_KAMI3"), Variant(1));
    EXPECT_EQ(RecordAccess::Value(title, "F_M1"), Variant(std::int16_t(0)));
    EXPECT_EQ(RecordAccess::Value(title, "F_CODE"), Variant(std::int16_t(0)));

    // What Clear gives is stored as the title row and read back as numbers.
    title.COLDATA("F_CODE", 1);
    // Clear also reset F_CODE to 0, so the code had to be set again before the row is stored.
    auto rs = db->openTable(u"T_TITLE"_s);
    rs->addNew();
    title.ObjToRs(*rs);
    rs->update();
    ClsTTRTitle stored;
    stored.COLDATA("F_CODE", 1);
    ASSERT_TRUE(stored.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(stored, "F_JITEN_DAY").toLong(), today.day());
    EXPECT_EQ(RecordAccess::Value(stored, "F_TENPU05"), Variant(documents[4]));
}

TEST_F(TitleFixture, ClearWithoutSettingsLeavesAuthorAndAddressEmpty)
{
    ClsTTRTitle title;
    title.Clear();
    EXPECT_EQ(RecordAccess::Value(title, "F_SAKUSEI"), Variant(QString()));
    EXPECT_EQ(RecordAccess::Value(title, "F_ADDRESS"), Variant(QString()));
    EXPECT_EQ(RecordAccess::Value(title, "F_KAMI3"), Variant(1));
}

TEST_F(TitleFixture, ReadPrimaryOfAnotherCodeLeavesTheObject)
{
    addRow(*db, "T_TITLE", {{"F_CODE", 1}, {"F_JIMUSHO_NAME", u"事務所"_s}});
    ClsTTRTitle title;
    title.COLDATA("F_CODE", 2);
    // A marker text that shows whether a failed read touches the fields.
    title.COLDATA("F_JIMUSHO_NAME", u"元のまま"_s);
    EXPECT_FALSE(title.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(title, "F_JIMUSHO_NAME"), Variant(u"元のまま"_s));
    title.COLDATA("F_CODE", 1);
    ASSERT_TRUE(title.ReadPrimary(*db));
    EXPECT_EQ(RecordAccess::Value(title, "F_JIMUSHO_NAME"), Variant(u"事務所"_s));
}
