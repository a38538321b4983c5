/*
 * Fills a temporary Mst.MDB, loads it into the cache of MduTBL and checks what the cache answers:
 * western dates turned into era dates and back, names looked up by code, and entries put into
 * combo and list boxes. The cache is shared by the whole program, so the MasterCache fixture loads
 * it again before each test. Loading needs an open master database, but the lookups run after
 * CloseMstDB and so depend on the loaded data alone. A last group reads dates that a record keeps
 * as era, year, month and day.
 */
#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "Printers.h"
#include "records/ClsTEra.h"
#include "records/ClsTKen.h"
#include "records/ClsTKouji.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTShi.h"
#include "records/ClsTTRTitle.h"
#include "records/ClsTTochiYouto.h"
#include "records/ClsTVer.h"
#include "records/ClsTYoutoChiiki.h"
#include "records/MduTBL.h"
#include "records/StoredCell.h"
#include "RecordTestSupport.h"
#include "ScriptedMessages.h"
#include "widgets/ListControlOf.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {
using Entries = QList<std::pair<QString, int>>;

Entries entries(const QComboBox& box)
{
    Entries out;
    for (int i = 0; i < box.count(); ++i)
        out << std::pair{box.itemText(i), box.itemData(i).toInt()};
    return out;
}

// Reads the code from Qt::UserRole, the role that itemData of a combo box uses by default, so both
// kinds of box can be compared with the same expected lists.
Entries entries(const QListWidget& box)
{
    Entries out;
    for (int i = 0; i < box.count(); ++i)
        out << std::pair{box.item(i)->text(), box.item(i)->data(Qt::UserRole).toInt()};
    return out;
}

// A master database in the folder; with rows, the seeded eras and a few of each other master.
void makeMst(const QString& folder, bool withRows)
{
    auto db = dao::Database::create(folder + "/Mst.MDB");
    dao::Transaction work(*db);
    createTableOf(*db, ClsTVer());
    db->execute("INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')");
    createTableOf(*db, ClsTEra());
    createTableOf(*db, ClsTYoutoChiiki());
    createTableOf(*db, ClsTTochiYouto());
    createTableOf(*db, ClsTKen());
    createTableOf(*db, ClsTShi());
    if (withRows) {
        const char* eras = "INSERT INTO T_ERA VALUES (?, ?, ?)";
        // The second column holds the day before the era begins: 20190430 belongs to the era that
        // starts on 1 May 2019. The date tests depend on this offset of one day.
        db->execute(eras, {1, 19261224, "昭和"});
        db->execute(eras, {2, 19890107, "平成"});
        db->execute(eras, {3, 20190430, "令和"});
        // Rows go in out of display order, so the order seen in the lists cannot come from the
        // order of insertion.
        db->execute("INSERT INTO T_YOUTOCHIIKI VALUES (9, 9, '商業地域'), (1, 1, '第１種低層住居専用地域')");
        db->execute("INSERT INTO T_TOCHIYOUTO VALUES (3, 5, '商業地'), (1, 0, '住宅地'), (2, 3, '宅地見込地')");
        // F_CODE and F_DISPCODE differ except for 北海道; 孤立町 points to no prefecture
        db->execute("INSERT INTO T_KEN VALUES (3, 14, '神奈川県'), (2, 13, '東京都'), (1, 1, '北海道')");
        db->execute("INSERT INTO T_SHI VALUES (1, 2, 101, '千代田区', '千代田区', '千代田', '千代田B'),"
                    " (2, 2, 102, '中央区', '中央区', '', '中央B'), (3, 3, 201, '横浜市', '横浜市', '横浜', NULL),"
                    " (4, 1, 1, '札幌市', '札幌市', '札幌', '札幌B'), (5, 13, 301, '孤立町', '孤立町', '', '')");
    }
    // Commits before the file is closed, because loadFrom opens it anew and has to find the rows.
    work.commit();
    db->close();
}

void loadFrom(const QString& folder)
{
    // The loaders read from the database opened here, so they must stand between OpenMstDB and
    // CloseMstDB.
    MduTBL::OpenMstDB(folder);
    MduTBL::LoadCodeTables();
    MduTBL::LoadKen();
    MduTBL::LoadShi();
    MduTBL::CloseMstDB();
}

class MasterCache : public ::testing::Test {
protected:
    TempDir program;
    TempDir card;

    void SetUp() override
    {
        // Comes before loading, because a TsSystem.ini in the program folder can limit which
        // municipalities are loaded. The folder is new and holds none, so the tests start without
        // a limit.
        AppPaths::setProgramFolder(program.path());
        makeMst(card.path(), true);
        loadFrom(card.path());
    }
    // The setting is global and the folder belongs to this fixture, so it is reset for the tests
    // that follow.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

// The default of -1 is no stored era code, so a result of -1 shows that the conversion left the
// field alone.
MduTBL::EraDate fromSeireki(const QString& seireki, qint32 eraCode = -1)
{
    MduTBL::EraDate d;
    d.EraCode = eraCode;
    d.Seireki = seireki;
    MduTBL::SeirekiToWareki(d);
    return d;
}

QString toSeireki(const QString& eraName, const QString& wareki)
{
    MduTBL::EraDate d;
    d.EraName = eraName;
    d.Wareki = wareki;
    // Starts with a wrong value, so that an empty result proves that the conversion cleared it
    // when it failed.
    d.Seireki = "stale";
    MduTBL::WarekiToSeireki(d);
    return d.Seireki;
}
} // namespace

TEST_F(MasterCache, EraOfADateIsTheNewestWhoseStoredDayIsEarlier)
{
    struct Case { QString seireki; qint32 eraCode; QString eraName; QString wareki; };
    // The comparison with the stored day is strict. 19890107 equals the stored day of 平成 and so
    // still counts as 昭和, year 1989 - 1926 + 1 = 64. One day later 平成 applies, with year 1.
    const Case cases[] = {
        {"19261224", -1, "", "001224"}, // the stored day itself is still before the oldest era
        {"19261225", 19261224, "昭和", "011225"},
        {"19890107", 19261224, "昭和", "640107"},
        {"19890108", 19890107, "平成", "010108"},
        {"20190430", 19890107, "平成", "310430"},
        {"20190501", 20190430, "令和", "010501"},
        {"20240401", 20190430, "令和", "060401"},
    };
    for (const auto& c : cases) {
        const auto d = fromSeireki(c.seireki);
        EXPECT_EQ(d.EraCode, c.eraCode) << c.seireki.toStdString();
        EXPECT_EQ(d.EraName, c.eraName) << c.seireki.toStdString();
        EXPECT_EQ(d.Wareki, c.wareki) << c.seireki.toStdString();
        // Without an era there is nothing to convert back, so the round trip is limited to dates
        // that found one.
        if (!c.eraName.isEmpty()) {
            EXPECT_EQ(toSeireki(c.eraName, c.wareki), c.seireki);
        }
    }
}

TEST_F(MasterCache, MalformedEraDatesGiveEmptyResults)
{
    // When no era is found, the result is 00 followed by whatever stands after the first four
    // characters: 2019051 gives 00 and 051. The third text has a letter O in place of a zero and
    // is cut the same way.
    for (const auto& [seireki, wareki] : {std::pair<QString, QString>{"", "00"}, {"2019051", "00051"}, {"2019O501", "00O501"}}) {
        const auto d = fromSeireki(seireki, 12345);
        EXPECT_EQ(d.EraName, "") << seireki.toStdString();
        EXPECT_EQ(d.Wareki, wareki) << seireki.toStdString();
        EXPECT_EQ(d.EraCode, 12345); // kept when no era is found
    }
    // The way back needs a known era name and six digits. An empty name, an era that is not in the
    // table and a text of five digits each give an empty date.
    EXPECT_EQ(toSeireki("", "310430"), "");
    EXPECT_EQ(toSeireki("明治", "010101"), "");
    EXPECT_EQ(toSeireki("平成", "31043"), "");
    EXPECT_EQ(toSeireki("平成", "320501"), "20200501"); // the day is not checked against the next era
}

TEST_F(MasterCache, EraDatesThatDoNotExistAreNamedWithTheEraLimits)
{
    struct Case { QString era; int y, m, d; QString error; };
    // Empty text means the date is fine. Two checks can refuse a date of a known era, with
    // different messages: whether the calendar has the day at all, and whether the day lies inside
    // the era. 平成31年5月1日 is 1988 + 31 = 2019, a real day, but past 30 April and so refused with
    // the era's limits. In that second message year 1 is written 元, while the first keeps plain
    // numbers, even year 0.
    const Case cases[] = {
        {"平成", 31, 4, 30, ""},
        {"平成", 1, 1, 8, ""},
        {"令和", 1, 5, 1, ""},
        {"令和", 99, 12, 31, ""}, // the newest era has no end
        {"昭和", 63, 2, 29, ""},  // 1988 is a leap year
        {"平成", 31, 2, 30, "平成31年2月30日という日付はありません。"},
        {"平成", 3, 2, 29, "平成3年2月29日という日付はありません。"},
        {"令和", 6, 13, 1, "令和6年13月1日という日付はありません。"},
        {"令和", 0, 5, 1, "令和0年5月1日という日付はありません。"},
        {"平成", 31, 5, 1, "平成31年5月1日はありません。平成は元年1月8日から31年4月30日までです。"},
        {"平成", 1, 1, 7, "平成元年1月7日はありません。平成は元年1月8日から31年4月30日までです。"},
        {"令和", 1, 4, 30, "令和元年4月30日はありません。令和は元年5月1日からです。"},
        {"明治", 1, 1, 1, "元号を選んでください。"},
        {"", 1, 1, 1, "元号を選んでください。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MduTBL::EraDateError(c.era, c.y, c.m, c.d), c.error) << c.era.toStdString() << c.y << "/" << c.m << "/" << c.d;
}

TEST_F(MasterCache, FormatWarekiPrintsTwoDigitPartsAndYearOneAsGan)
{
    // Month and day keep two digits and so does the year, except that year 1 becomes 元. An empty
    // date gives empty text.
    EXPECT_EQ(MduTBL::FormatWareki("20190501"), "令和元年05月01日");
    EXPECT_EQ(MduTBL::FormatWareki("20240401"), "令和06年04月01日");
    EXPECT_EQ(MduTBL::FormatWareki("19890107"), "昭和64年01月07日");
    EXPECT_EQ(MduTBL::FormatWareki("19261225"), "昭和元年12月25日");
    EXPECT_EQ(MduTBL::FormatWareki(""), "");
    // no day: none, and no error; a screen shows a stored one's reason in its place, and reads a
    // time-correction row's period as days, never as raw text
    ClsTKouji kase;
    ClsTTRJitenShuseiCalc period;
    // Each text fails for its own reason: separators, letters throughout, a day 0, a letter in the
    // last place, and 29 February in a year that is no leap year.
    for (const char* stored : {"2023/1/1", "abcdef", "20251000", "2023010a", "20250229"}) {
        EXPECT_EQ(MduTBL::FormatWareki(stored), "") << stored;
        kase.COLDATA(QStringLiteral("F_JITEN"), QString::fromLatin1(stored));
        EXPECT_EQ(MduTBL::FormatWareki(kase.Cell(QStringLiteral("F_JITEN"))), "（日付になりません）") << stored;
        period.COLDATA(QStringLiteral("F_FROM"), QString::fromLatin1(stored));
        EXPECT_EQ(period.From(), QString()) << stored;
    }
    // Null and empty text both mean that no date was set, so they must give empty text and not the
    // message for a bad date.
    for (const Variant& none : {Variant::null(), Variant(QString())}) {
        kase.COLDATA(QStringLiteral("F_JITEN"), none);
        EXPECT_EQ(MduTBL::FormatWareki(kase.Cell(QStringLiteral("F_JITEN"))), ""); // no date set
    }
    kase.COLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20240401"));
    EXPECT_EQ(MduTBL::FormatWareki(kase.Cell(QStringLiteral("F_JITEN"))), "令和06年04月01日");
    period.COLDATA(QStringLiteral("F_TO"), QStringLiteral("20240401"));
    EXPECT_EQ(period.To(), "20240401");
    // the era date feeds the other forms of the kanji date as well
    const QString first = fromSeireki("20190501").Wareki;
    // The first flag chooses wide digits. The second drops the leading zeros and writes year 1 as
    // 元; without it, as in the last line, the zeros stay.
    EXPECT_EQ(MduMain::YMDToKanjiDate(first, false, true), "元年5月1日");
    EXPECT_EQ(MduMain::YMDToKanjiDate(first, true, true), "元年５月１日");
    EXPECT_EQ(MduMain::YMDToKanjiDate(fromSeireki("20240401").Wareki, true, false), "０６年０４月０１日");
}

TEST_F(MasterCache, CodeTableLookups)
{
    // The first argument picks the table: 1 eras, 2 zones, 3 land uses. A code missing from a
    // known table gives the text 0, while an unknown table gives empty text. 住宅地 has F_CODE 1 but
    // display code 0, so asking for 1 must not find it.
    EXPECT_EQ(MduTBL::GetCodeTableName(3, 0), "住宅地"); // looked up by display code
    EXPECT_EQ(MduTBL::GetCodeTableName(3, 1), "0");
    EXPECT_EQ(MduTBL::GetCodeTableName(2, 9), "商業地域");
    EXPECT_EQ(MduTBL::GetCodeTableName(1, 19890107), "平成");
    EXPECT_EQ(MduTBL::GetCodeTableName(4, 0), "");

    // Here the second argument is a position counted from 1 in display order, not a code.
    // Positions 0, 4 and -1 fall outside the three eras and give 0, as does an unknown table.
    EXPECT_EQ(MduTBL::GetCodeTableDispCode(1, 1), 20190430); // eras newest first
    EXPECT_EQ(MduTBL::GetCodeTableDispCode(1, 3), 19261224);
    EXPECT_EQ(MduTBL::GetCodeTableDispCode(3, 2), 3);
    for (const auto& [kind, n] : {std::pair{1, 0}, {1, 4}, {1, -1}, {0, 1}})
        EXPECT_EQ(MduTBL::GetCodeTableDispCode(kind, n), 0) << kind << "," << n;

    EXPECT_EQ(MduTBL::GetCodeTableNameList(1), "令和\t平成\t昭和");
    EXPECT_EQ(MduTBL::GetCodeTableNameList(3), "住宅地\t宅地見込地\t商業地");
    EXPECT_EQ(MduTBL::GetCodeTableNameList(0), "");
}

TEST_F(MasterCache, PrefectureAndMunicipalityNamesByDisplayCodes)
{
    EXPECT_EQ(MduTBL::GetKenName(13), "東京都");
    EXPECT_EQ(MduTBL::GetKenName(2), ""); // 東京都's F_CODE is no display code
    // The first argument is the prefecture's display code. 13 leads to 東京都 with F_CODE 2, and the
    // municipality is then sought among the rows whose parent is 2.
    EXPECT_EQ(MduTBL::GetShiName(13, 101), "千代田区");
    EXPECT_EQ(MduTBL::GetShiName(14, 201), "横浜市");
    EXPECT_EQ(MduTBL::GetShiName(14, 102), ""); // 102 lies in another prefecture
    EXPECT_EQ(MduTBL::GetShiName(99, 101), "");
}

TEST_F(MasterCache, FillersReplaceTheEntriesOfComboAndListBoxes)
{
    QComboBox combo;
    QListWidget list;
    // Old entries are put in first, so the exact comparisons below also prove that a filler
    // empties the box before it adds anything.
    combo.addItem("old", 99);
    list.addItem("old");

    // Code tables store the display code with each entry, so the first entry here carries 0 and
    // not its F_CODE 1.
    MduTBL::SetCodeTableList(3, ListControlOf(combo));
    EXPECT_EQ(entries(combo), (Entries{{"住宅地", 0}, {"宅地見込地", 3}, {"商業地", 5}}));
    MduTBL::SetCodeTableList2(1, ListControlOf(list));
    EXPECT_EQ(entries(list), (Entries{{"令和", 20190430}, {"平成", 19890107}, {"昭和", 19261224}}));
    // An unknown table still clears the box, so no entries of the previous table stay selectable.
    MduTBL::SetCodeTableList(7, ListControlOf(combo));
    EXPECT_EQ(combo.count(), 0);

    MduTBL::SetKenList(ListControlOf(list));
    EXPECT_EQ(entries(list), (Entries{{"北海道", 1}, {"東京都", 2}, {"神奈川県", 3}}));
    // Prefecture and municipality lists work with F_CODE, both as argument and as stored value,
    // unlike the two name lists further down, which use display codes.
    MduTBL::SetShiList(ListControlOf(combo), 2); // the prefecture's F_CODE
    EXPECT_EQ(entries(combo), (Entries{{"千代田区", 1}, {"中央区", 2}}));
    MduTBL::SetShiList(ListControlOf(combo), 13); // its display code finds nothing
    EXPECT_EQ(combo.count(), 0);
    MduTBL::SetShiList(ListControlOf(combo), 1); // unless the two are equal
    EXPECT_EQ(entries(combo), (Entries{{"札幌市", 4}}));

    MduTBL::SetHyojunNameList(ListControlOf(combo), 0); // every prefecture, empty names left out
    EXPECT_EQ(entries(combo), (Entries{{"札幌", 1}, {"千代田", 101}, {"横浜", 201}}));
    MduTBL::SetHyojunNameList(ListControlOf(list), 13);
    EXPECT_EQ(entries(list), (Entries{{"千代田", 101}}));
    // 中央区 has no F_HYOJUN_NAME but does have an F_KIJUN_NAME, so it appears here although the list
    // before left it out.
    MduTBL::SetKijunNameList(ListControlOf(combo), 13);
    EXPECT_EQ(entries(combo), (Entries{{"千代田B", 101}, {"中央B", 102}}));
    MduTBL::SetKijunNameList(ListControlOf(combo), 14); // a Null name is empty
    EXPECT_EQ(combo.count(), 0);
    // 2 is the F_CODE of 東京都 and no prefecture's display code, so nothing matches.
    MduTBL::SetKijunNameList(ListControlOf(combo), 2);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(MasterCache, HomePrefectureLimitsTheMunicipalities)
{
    program.write("TsSystem.ini", "[KenName]\r\nCode=2\r\n"); // 東京都's F_CODE
    // The ini is written after SetUp has filled the cache, so the limit shows only once the tables
    // are loaded again.
    loadFrom(card.path());
    QComboBox combo;
    // 0 asks for every prefecture, but the cache now holds just the municipalities of 東京都, and the
    // one of them without this name is left out.
    MduTBL::SetHyojunNameList(ListControlOf(combo), 0);
    EXPECT_EQ(entries(combo), (Entries{{"千代田", 101}}));
    EXPECT_EQ(MduTBL::GetShiName(14, 201), "");
    EXPECT_EQ(MduTBL::GetShiName(13, 102), "中央区");
    MduTBL::SetKenList(ListControlOf(combo)); // prefectures are not limited
    EXPECT_EQ(combo.count(), 3);
}

TEST_F(MasterCache, ReloadReplacesTheCacheAndNeedsAnOpenDatabase)
{
    TempDir other;
    // The tables exist but are empty, so whatever is still found after the reload would be a
    // remnant of the first folder.
    makeMst(other.path(), false);
    {
        // an era whose stored day ends a year begins its year 1 in the next year
        auto db = dao::Database::open(other.file("Mst.MDB"));
        db->execute("INSERT INTO T_ERA VALUES (1, 19991231, '試験')");
    }
    loadFrom(other.path());
    EXPECT_EQ(MduTBL::GetCodeTableName(1, 19890107), "0");
    EXPECT_EQ(MduTBL::GetCodeTableNameList(1), "試験");
    EXPECT_EQ(MduTBL::GetKenName(13), "");
    // The first day of this era is 1 January 2000, so 2019 is year 2019 - 2000 + 1 = 20. Counting
    // from the year of the stored day would give 21.
    EXPECT_EQ(fromSeireki("20190501").Wareki, "200501");
    EXPECT_EQ(fromSeireki("19991231").EraName, "");
    EXPECT_EQ(toSeireki("試験", "010101"), "20000101");
    QListWidget list;
    MduTBL::SetHyojunNameList(ListControlOf(list), 0);
    EXPECT_EQ(list.count(), 0);

    TempDir none;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok); // the open's own box for the missing file
    MduTBL::OpenMstDB(none.path());
    EXPECT_EQ(boxes.shown().size(), 1);
    // After the failed open there is no database to read, and the loader has to raise an error
    // rather than go on with the old cache.
    EXPECT_THROW(MduTBL::LoadCodeTables(), VbError);
    MduTBL::CloseMstDB();
}

// A date kept in parts names a day of its era's calendar, or none, named; parts all 0 are no
// date set, the era kept.
TEST_F(MasterCache, DatePartsNameADayOrAreNamed)
{
    const Variant null = Variant::null();
    // Two outcomes are told apart: named true means that no value comes back but a text saying
    // why, while named false means a value whose date may be null because no date was set. The day
    // past the end of 平成 is accepted here, although EraDateError refuses it. The text 1e999 is too
    // large for a double and must end up among the named cases.
    const struct {
        const char* what;
        Variant era, year, month, day;
        QDate date; // null: no day
        bool named;
    } cases[] = {
        {"令和6年2月29日", "令和", 6, 2, 29, QDate(2024, 2, 29), false},
        {"令和元年5月1日", "令和", 1, 5, 1, QDate(2019, 5, 1), false},
        {"平成31年5月1日 (past its era, a day of its calendar)", "平成", 31, 5, 1, QDate(2019, 5, 1), false},
        {"令和7年2月29日", "令和", 7, 2, 29, {}, true},
        {"day 0", "令和", 5, 13, 0, {}, true},
        {"month 13", "令和", 5, 13, 1, {}, true},
        {"year 0", "令和", 0, 5, 1, {}, true},
        {"abc", "令和", "abc", 5, 1, {}, true},
        {"1e999", "令和", 5, "1e999", 1, {}, true},
        {"unknown era", "大正", 5, 5, 1, {}, true},
        {"no era", "", 5, 5, 1, {}, true},
        {"no date set", "令和", 0, 0, 0, {}, false},
        {"no date set, NULL", null, null, null, null, {}, false},
    };
    ClsTTRTitle title;
    // Passes the parts through a real record, so they are read by way of Cell as in a stored row.
    // All four columns are written on each call, so nothing is carried over from the case before.
    const auto read = [&](const Variant& era, const Variant& year, const Variant& month, const Variant& day) {
        const char* const columns[] = {"F_JITEN_ERA", "F_JITEN_YEAR", "F_JITEN_MONTH", "F_JITEN_DAY"};
        const Variant* const values[] = {&era, &year, &month, &day};
        for (int i = 0; i < 4; ++i)
            title.COLDATA(QString::fromLatin1(columns[i]), *values[i]);
        return DateOfParts(title.Cell(QString::fromLatin1(columns[0])), title.Cell(QString::fromLatin1(columns[1])),
                           title.Cell(QString::fromLatin1(columns[2])), title.Cell(QString::fromLatin1(columns[3])));
    };
    for (const auto& c : cases) {
        const auto reading = read(c.era, c.year, c.month, c.day);
        EXPECT_EQ(!reading.blank.isEmpty(), c.named) << c.what;
        // Exactly one of the two must be present: a reading with a reason has no value, and one
        // with a value has no reason.
        EXPECT_EQ(reading.value.has_value(), !c.named) << c.what;
        if (reading.value) {
            EXPECT_EQ(reading.value->date, c.date) << c.what;
        }
    }
    EXPECT_EQ(read(Variant("令和"), Variant(0), Variant(0), Variant(0)).value->era, "令和");
    // a part read as another kind is refused
    EXPECT_ANY_THROW(title.Cell(QStringLiteral("F_JITEN_YEAR")).Code());
}
