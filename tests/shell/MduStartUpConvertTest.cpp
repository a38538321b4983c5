/*
 * Tests the conversion that brings database files of earlier versions up to the running one. Apart
 * from the last test, which strips the indexes from a newly created card, a test builds a file in
 * a temporary folder, stamps it with an old version, runs a MduStartUp conversion and reads the
 * result back with helpers such as sqlite3, columnsOf and versionRows. The stamped version decides
 * which steps run, so several tests put their cases on both sides of a step's revision. The handle
 * that builds a file goes out of scope before the conversion opens that file. Failing conversions
 * are checked for leaving the old state behind.
 */
#include "records/ClsTBunsho.h"
#include "records/ClsTEra.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunSettei.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKijunHyojun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTKoujiHyojun.h"
#include "records/ClsTToriJirei.h"
#include "records/ClsTToriJireiHyojun.h"
#include "records/ClsTTRJitenShuseiCalc.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRJyokyoChiiki.h"
#include "records/ClsTTRJyokyoHyojun.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRRuijiChiiki.h"
#include "records/ClsTTRRuijiHyojun.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ClsTTRTaisho.h"
#include "records/ClsTTRTaishoHyojun.h"
#include "records/ClsTTRTitle.h"
#include "shell/MduStartUpConvert.h"
#include "shell/MduStartUpDB.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A version row in the form versionRows returns: code 1, then major 2025, minor 1, revision 1 and
// the name. A successful conversion has to leave exactly this one row, whatever version the file
// was stamped with.
const QString kRunning = u"1|2025|1|1|VALMORA_V7"_s;
// The road item's name before and after the conversion. Only the name changes: the row's data,
// rank and differences are expected back as they were written.
const QString kRoadOld = u"道路の位置・規模・系統等-接面距離"_s;
const QString kRoadNew = u"道路の位置・規模・系統等-接面のとき"_s;

// The last n columns of a class: columns that later versions added.
QStringList lastColumns(const RecordBase& obj, int n)
{
    // Column numbers start at 1 and ItemCount() is itself a valid number, hence the + 1: with 10
    // columns and n = 3 the loop takes 8, 9 and 10. With n = 0 the list stays empty.
    QStringList names;
    for (qint32 i = obj.ItemCount() - n + 1; i <= obj.ItemCount(); ++i)
        names << obj.ColName(i);
    return names;
}

QStringList allColumns(const RecordBase& obj)
{
    // The names keep the order of the class. That matters to callers that cut names off the end,
    // or that compare the list with a file without sorting it first.
    QStringList names;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        names << obj.ColName(i);
    return names;
}

void addFactorRow(dao::Database& db, const QString& table, qint32 code, qint32 parent, const QString& condition,
                  const QString& item, const QString& data, const QString& rank = {}, double kakusa = 0)
{
    // The one kakusa value goes into both difference columns, so 1.5 comes back from factorRows as
    // "1.5/1.5" and the default as "0/0". F_PRINT_KBN is fixed at 1, the third field of the
    // expected rows.
    insertRow(db, table,
              {{u"F_CODE"_s, code}, {u"F_PARENT_CODE"_s, parent}, {u"F_JYOKEN_NAME"_s, condition},
               {u"F_KOMOKU_NAME"_s, item}, {u"F_PRINT_KBN"_s, qint32(1)}, {u"F_DATA"_s, data}, {u"F_RANK"_s, rank},
               {u"F_SHUSEI_KAKUSA"_s, kakusa}, {u"F_CALC_KAKUSA"_s, kakusa}});
}

// "parent|item|print|data|rank|differences" of every factor row of the table.
QStringList factorRows(const QString& path, const QString& table)
{
    // Ordering by parent and then code puts the rows a conversion adds behind those the test
    // wrote, since the added ones get higher codes. The %g format drops trailing zeros: -2.0
    // prints as -2 and 0.0 as 0.
    return sqlite3(path, u"SELECT F_PARENT_CODE, F_KOMOKU_NAME, F_PRINT_KBN, F_DATA, F_RANK, "
                         "printf('%g/%g', F_SHUSEI_KAKUSA, F_CALC_KAKUSA) FROM %1 ORDER BY F_PARENT_CODE, F_CODE"_s
                             .arg(table));
}

// Named one by one instead of taken with lastColumns, so the list does not depend on where the
// class places these columns. The card test reads the same nine back to see which values the
// conversion gave them.
const QStringList kJyokyoLater = {u"F_FIRSTROW_KBN"_s, u"F_JITENSHUSEI_PRINT01"_s, u"F_JITENSHUSEI_PRINT02"_s,
                                  u"F_JITENSHUSEI_PRINT03"_s, u"F_JITENSHUSEI_PRINT04"_s, u"F_JITENSHUSEI_PRINT05"_s,
                                  u"F_JITENSHUSEI_PRINT06"_s, u"F_JITENSHUSEI_PRINT07"_s, u"F_JITENSHUSEI_PRINT08"_s};

// A card database as an old version left it: later columns and tables missing, the old road item,
// a paddy-field neighbourhood (kind 7) with a similar region and a subject land, and a residential
// one (kind 1) with the same items.
QString oldCard(const TempDir& dir, qint32 major, qint32 minor, qint32 revision, bool withSimilarRegions = true)
{
    const QString path = dir.file(u"Terrion.MDB"_s);
    auto db = dao::Database::create(path);
    // The list passed to createOldTable holds the columns to leave out. The counts for T_TAISHO
    // and T_RUIJI, 2 each, are repeated in the card test, which expects exactly those columns to
    // be lacking when no step adds them; change both places together.
    createOldTable(*db, ClsTTRTitle(), lastColumns(ClsTTRTitle(), 3));
    createOldTable(*db, ClsTTRTaisho(), lastColumns(ClsTTRTaisho(), 2));
    createOldTable(*db, ClsTTRTaishoHyojun());
    createOldTable(*db, ClsTTRJyokyo(), kJyokyoLater);
    createOldTable(*db, ClsTTRJyokyoHyojun());
    createOldTable(*db, ClsTTRJyokyoChiiki());
    // Without T_RUIJI a step that needs the table fails, which is how the test of a broken card
    // provokes its error. Its two factor tables are still created.
    if (withSimilarRegions)
        createOldTable(*db, ClsTTRRuiji(), lastColumns(ClsTTRRuiji(), 2));
    createOldTable(*db, ClsTTRRuijiHyojun());
    createOldTable(*db, ClsTTRRuijiChiiki());
    createOldTable(*db, ClsTTRShuekiChoku());
    createOldTable(*db, ClsTTRShuekiKan());
    createOldTable(*db, ClsTTRSekisan());
    createOldTable(*db, ClsTTRJitenShuseiCalc(), lastColumns(ClsTTRJitenShuseiCalc(), 1));
    stamp(*db, major, minor, revision);

    // Two neighbourhoods that differ in kind: entry 1 is the one whose hazard items are converted,
    // entry 2 is the control that has to stay as it is.
    insertRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_CHIIKI_KBN"_s, qint32(7)}});
    insertRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, qint32(2)}, {u"F_CHIIKI_KBN"_s, qint32(1)}});
    // The subject land sets no kind of its own here; it refers to neighbourhood 1 through
    // F_JYOKYO_CODE, and its hazard item is converted like that neighbourhood's.
    insertRow(*db, u"T_TAISHO"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_JYOKYO_CODE"_s, qint32(1)}});
    const QString nature = u"自然的条件"_s;
    const QString flood = u"水害の危険性"_s;
    // Rank and differences are set only on the plain item, so the test can tell what moves. After
    // conversion this row holds the data of the "-有" row but still 普通 and 1.5, while 旧区分 turns up
    // in a new "-区分" row with no rank and zero differences.
    addFactorRow(*db, u"T_JYOKYO_HYOJUN"_s, 1, 1, nature, flood, u"旧区分"_s, u"普通"_s, 1.5);
    addFactorRow(*db, u"T_JYOKYO_HYOJUN"_s, 2, 1, nature, flood + u"-有"_s, u"有の文言"_s);
    addFactorRow(*db, u"T_JYOKYO_HYOJUN"_s, 3, 1, u"街路条件"_s, kRoadOld, u"接面"_s);
    // The same two item names under the kind 1 neighbourhood. A conversion that matched on the
    // item name alone would change these rows as well.
    addFactorRow(*db, u"T_JYOKYO_HYOJUN"_s, 4, 2, nature, flood, u"別地域"_s, u"普通"_s, 1);
    addFactorRow(*db, u"T_JYOKYO_HYOJUN"_s, 5, 2, nature, flood + u"-有"_s, u"別の文言"_s);
    // The regional table carries its hazard under a longer item name, so it shows that the
    // conversion covers this name too. The negative difference has to survive with its sign.
    addFactorRow(*db, u"T_JYOKYO_CHIIKI"_s, 1, 1, nature, u"その他の災害の危険性"_s, u"地域の区分"_s, u"劣る"_s, -2);
    addFactorRow(*db, u"T_JYOKYO_CHIIKI"_s, 2, 1, nature, u"その他の災害の危険性-有"_s, u"地域の文言"_s);
    // No "-有" row is written for the subject land, so there is no text to take over and the plain
    // item has to keep its own data.
    addFactorRow(*db, u"T_TAISHO_HYOJUN"_s, 1, 1, nature, flood, u"対象の区分"_s);
    addFactorRow(*db, u"T_TAISHO_HYOJUN"_s, 2, 1, u"街路条件"_s, kRoadOld, u"接面"_s);
    // The similar region's rows depend on T_RUIJI for their link to neighbourhood 1, so they are
    // written only when that table exists.
    if (withSimilarRegions) {
        insertRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_JYOKYO_CODE"_s, qint32(1)}});
        addFactorRow(*db, u"T_RUIJI_HYOJUN"_s, 1, 1, nature, flood, u"類似の区分"_s);
        addFactorRow(*db, u"T_RUIJI_HYOJUN"_s, 2, 1, nature, flood + u"-有"_s, u"類似の文言"_s);
    }
    return path;
}

} // namespace

TEST_F(ShellTest, OldCardDatabaseGetsTheStepsItMissed)
{
    struct Case {
        qint32 major, minor, revision;
        bool printFlagsSet;       // step "000100010018"
        bool newTables;           // steps "000100010022" (with T_TAISHO's columns) and "000100010023"
    };
    // Revision 17 lies below 18, 22 and 23, so the steps named above still run; revision 34 is
    // past them all. The item conversion is expected in both cases, so it has to come from steps
    // later than 34.
    const Case cases[] = {{1, 1, 17, true, true}, {1, 1, 34, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision);
        TempDir card;
        const QString path = oldCard(card, c.major, c.minor, c.revision);
        MduStartUp::ConvertCardDB(card.path());

        EXPECT_EQ(versionRows(path), QStringList{kRunning});
        // Synchronised tables have every column of their class (added ones at the end); the
        // similar regions were last synchronised before these versions.
        const auto columnsLacking = [&](const RecordBase& obj, int missing) {
            QStringList have = columnsOf(path, obj.TableName()), want = allColumns(obj);
            // The cut has to come before the sort: while the names are in class order, the last
            // ones are those lastColumns left out of the old table.
            want.resize(want.size() - missing);
            // Both lists are sorted because an added column stands at the end of the file's table,
            // whatever its place in the class.
            have.sort();
            want.sort();
            EXPECT_EQ(have, want) << obj.TableName().toStdString();
        };
        columnsLacking(ClsTTRTitle(), 0);
        columnsLacking(ClsTTRJyokyo(), 0);
        columnsLacking(ClsTTRJitenShuseiCalc(), 0);
        columnsLacking(ClsTTRTaisho(), c.newTables ? 0 : 2);
        // Still two short in both cases: a step that synchronised T_RUIJI for these versions would
        // make this fail.
        columnsLacking(ClsTTRRuiji(), 2);
        EXPECT_EQ(tablesOf(path).contains(u"T_OPTION02"_s), c.newTables);
        EXPECT_EQ(tablesOf(path).contains(u"T_KOBETSUSETTEI"_s), c.newTables);
        // The first-row flag is 1 in both cases; only the eight print flags depend on the step.
        // Where that step is skipped the columns are still added, but hold 0. One line is expected
        // for each of the two neighbourhoods.
        const QString flags = c.printFlagsSet ? u"1|1|1|1|1|1|1|1"_s : u"0|0|0|0|0|0|0|0"_s;
        EXPECT_EQ(sqlite3(path, u"SELECT F_FIRSTROW_KBN, F_JITENSHUSEI_PRINT01, F_JITENSHUSEI_PRINT02, "
                                "F_JITENSHUSEI_PRINT03, F_JITENSHUSEI_PRINT04, F_JITENSHUSEI_PRINT05, "
                                "F_JITENSHUSEI_PRINT06, F_JITENSHUSEI_PRINT07, F_JITENSHUSEI_PRINT08 FROM T_JYOKYO"_s),
                  (QStringList{u"1|"_s + flags, u"1|"_s + flags}));

        // The paddy-field neighbourhood's old item becomes a kind item with an empty rank; the text
        // item takes the "-有" data and keeps its rank. The residential one is not touched.
        EXPECT_EQ(factorRows(path, u"T_JYOKYO_HYOJUN"_s),
                  (QStringList{u"1|水害の危険性|1|有の文言|普通|1.5/1.5"_s, u"1|水害の危険性-有|1|有の文言||0/0"_s,
                               u"1|"_s + kRoadNew + u"|1|接面||0/0"_s, u"1|水害の危険性-区分|1|旧区分||0/0"_s,
                               u"2|水害の危険性|1|別地域|普通|1/1"_s, u"2|水害の危険性-有|1|別の文言||0/0"_s}));
        // Here the plain item had no rank, so its rank stays empty while its data becomes that of
        // the "-有" row, and the former data moves to the new "-区分" row.
        EXPECT_EQ(factorRows(path, u"T_RUIJI_HYOJUN"_s),
                  (QStringList{u"1|水害の危険性|1|類似の文言||0/0"_s, u"1|水害の危険性-有|1|類似の文言||0/0"_s,
                               u"1|水害の危険性-区分|1|類似の区分||0/0"_s}));
        // a subject land without the "-有" row keeps its data; its kind item is made all the same
        EXPECT_EQ(factorRows(path, u"T_TAISHO_HYOJUN"_s),
                  (QStringList{u"1|水害の危険性|1|対象の区分||0/0"_s, u"1|"_s + kRoadNew + u"|1|接面||0/0"_s,
                               u"1|水害の危険性-区分|1|対象の区分||0/0"_s}));
        // The regional item keeps 劣る and -2 on the plain row; the new "-区分" row starts with an
        // empty rank and 0/0.
        EXPECT_EQ(factorRows(path, u"T_JYOKYO_CHIIKI"_s),
                  (QStringList{u"1|その他の災害の危険性|1|地域の文言|劣る|-2/-2"_s,
                               u"1|その他の災害の危険性-有|1|地域の文言||0/0"_s,
                               u"1|その他の災害の危険性-区分|1|地域の区分||0/0"_s}));

        // A second opening finds the running version and changes nothing.
        const QByteArray bytes = TempDir::read(path);
        MduStartUp::ConvertCardDB(card.path());
        // Comparing bytes is stricter than comparing the version row: a second "-区分" row or a
        // rewritten stamp would show here too.
        EXPECT_EQ(TempDir::read(path), bytes);
    }
}

TEST_F(ShellTest, CardDatabaseMissingATableIsLeftAsItWas)
{
    TempDir card;
    // Revision 7 is old enough for a step that needs T_RUIJI to be due; by revision 17 the last
    // synchronisation of that table has passed, and its absence might go unnoticed.
    const QString path = oldCard(card, 1, 1, 7, false);
    const QStringList before = columnsOf(path, u"T_JYOKYO"_s);
    ScriptedMessages boxes;
    // Two answers for two boxes: the first reports the error itself, the second that the
    // conversion failed.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    MduStartUp::ConvertTerrionDB(card.path());
    // This has to be an ASSERT: with fewer boxes the test must stop here, because the next lines
    // index the list at 0 and 1.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s)); // the missing T_RUIJI
    EXPECT_EQ(boxes.shown()[1].text, u"ﾃﾞｰﾀﾍﾞｰｽ変換中にｴﾗｰが発生しました。\r\n何度実行しても同様の場合は\r\n"
                                     "テスバルソフトウェアまで御連絡ください。"_s);
    EXPECT_EQ(columnsOf(path, u"T_JYOKYO"_s), before);
    // The old stamp stays, so the next opening finds the card still unconverted and tries again.
    EXPECT_EQ(versionRows(path), QStringList{u"1|1|1|7|VALMORA_V7"_s});
}

TEST_F(ShellTest, OldMastersGetPhrasesAndTheNewEra)
{
    // One masters file: its version, whether it already has the phrase table, its eras as code,
    // boundary day and name, and the eras expected after the conversion.
    struct Case {
        const char* name;
        qint32 major, minor, revision;
        bool phrasesBefore;
        QList<std::tuple<qint32, qint32, QString>> eras;
        QStringList erasAfter;
    };
    const std::tuple<qint32, qint32, QString> showa{1, 19261224, u"昭和"_s}, heisei{2, 19890107, u"平成"_s};
    const QStringList three = {u"1|19261224|昭和"_s, u"2|19890107|平成"_s, u"3|20190430|令和"_s};
    // The first file lacks 令和 and gets it as code 3. The other two already have it, once as code 3
    // and once as code 7, and must not get a second one; in the last case no code 3 may appear.
    const Case cases[] = {
        {"before phrases and 令和", 1, 0, 3, false, {showa, heisei}, three},
        {"令和 added by the user", 2019, 4, 1, true, {showa, heisei, {3, 20190430, u"令和"_s}}, three},
        {"令和 under another code", 2019, 4, 1, true, {showa, heisei, {7, 20190430, u"令和"_s}},
         {u"1|19261224|昭和"_s, u"2|19890107|平成"_s, u"7|20190430|令和"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const QString path = folder.file(u"Mst.MDB"_s);
        {
            // The handle lives only in this block, so it is gone before the conversion opens the
            // same file.
            auto db = dao::Database::create(path);
            createTableOf(*db, ClsTEra());
            if (c.phrasesBefore)
                createTableOf(*db, ClsTBunsho());
            for (const auto& [code, day, name] : c.eras)
                insertRow(*db, u"T_ERA"_s, {{u"F_CODE"_s, code}, {u"F_DISPCODE"_s, day}, {u"F_NAME"_s, name}});
            stamp(*db, c.major, c.minor, c.revision);
        }
        // The folder holds nothing but Mst.MDB, so the conversion also has to cope with a folder
        // that lacks the other databases.
        MduStartUp::ConvertCardDB(folder.path());
        EXPECT_TRUE(tablesOf(path).contains(u"T_BUNSHO"_s));
        EXPECT_EQ(sqlite3(path, u"SELECT * FROM T_ERA ORDER BY F_CODE"_s), c.erasAfter);
        EXPECT_EQ(versionRows(path), QStringList{kRunning});
    }
}

// Code 3 belongs to another era here, so adding 令和 under that code breaks the unique key. Unlike
// the failing card conversion, which shows boxes, this error reaches the caller as a DaoError, and
// the steps already done are undone with it.
TEST_F(ShellTest, MastersWhoseEraCodeIsTakenRaiseAndStayAsTheyWere)
{
    TempDir folder;
    const QString path = folder.file(u"Mst.MDB"_s);
    {
        auto db = dao::Database::create(path);
        createTableOf(*db, ClsTEra());
        insertRow(*db, u"T_ERA"_s, {{u"F_CODE"_s, qint32(3)}, {u"F_DISPCODE"_s, qint32(20300101)}, {u"F_NAME"_s, u"新元号"_s}});
        // The same version as the first case of the test before, so the phrase table is due as
        // well as the era, and there is earlier work to undo.
        stamp(*db, 1, 0, 3);
    }
    const QByteArray before = TempDir::read(path);
    // A try block instead of EXPECT_THROW, because the error number has to be checked too: another
    // DaoError would mean the conversion failed for a different reason.
    try {
        MduStartUp::ConvertCardDB(folder.path());
        ADD_FAILURE() << "no error reached the caller";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::DaoError::DuplicateKey);
    }
    EXPECT_EQ(TempDir::read(path), before); // T_BUNSHO of the first step is gone with the rest
    // The file was made without a close count, and the failed conversion must not leave one
    // either.
    EXPECT_TRUE(closeCount(path).isEmpty());
}

TEST_F(ShellTest, OldComparisonTablesGetTheirSettingsReset)
{
    struct Case {
        qint32 major, minor, revision;
        bool mainSynchronised;
        QString calcKijun;
    };
    // The cases close in on the two steps. F_CALC_KIJUN starts as 2 and is reset to 0 up to
    // revision 31, but kept from 32 on. T_MAIN gets its two columns back only in the oldest file.
    const Case cases[] = {{1, 0, 2, true, u"0"_s}, {1, 1, 31, false, u"0"_s}, {1, 1, 32, false, u"2"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision);
        TempDir folder;
        const QString path = folder.file(u"Hijun.MDB"_s);
        {
            auto db = dao::Database::create(path);
            createOldTable(*db, ClsTHijunMain(), {u"F_KETA"_s, u"F_HASU"_s});
            createTableOf(*db, ClsTHijunSettei());
            insertRow(*db, u"T_HIJUNSETTEI"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_CALC_KIJUN"_s, qint32(2)}});
            stamp(*db, c.major, c.minor, c.revision);
        }
        MduStartUp::ConvertCardDB(folder.path());
        // The table was created two columns short, so its size equals ItemCount() only if a step
        // added them. Comparing with the flag also checks that the later versions do not get them.
        EXPECT_EQ(columnsOf(path, u"T_MAIN"_s).size() == ClsTHijunMain().ItemCount(), c.mainSynchronised);
        EXPECT_EQ(sqlite3(path, u"SELECT F_CALC_KIJUN FROM T_HIJUNSETTEI"_s), QStringList{c.calcKijun});
        EXPECT_EQ(versionRows(path), QStringList{kRunning});
    }
}

TEST_F(ShellTest, OldComparisonCasesGetIncomeTablesRenamesAndCopies)
{
    TempDir folder;
    const QString path = folder.file(u"Hikaku.MDB"_s);
    {
        auto db = dao::Database::create(path);
        createTableOf(*db, ClsTKouji());
        createTableOf(*db, ClsTKijun());
        createOldTable(*db, ClsTToriJirei(), lastColumns(ClsTToriJirei(), 1));
        createTableOf(*db, ClsTKoujiHyojun());
        createTableOf(*db, ClsTKijunHyojun());
        createTableOf(*db, ClsTToriJireiHyojun());
        stamp(*db, 1, 1, 13);
        // Kind 8, where the card test uses 7: the hazard items are converted for this kind as
        // well.
        insertRow(*db, u"T_KOUJI"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_CHIIKI_KBN"_s, qint32(8)}});
        addFactorRow(*db, u"T_KOUJI_HYOJUN"_s, 1, 1, u"自然的条件"_s, u"災害の危険性"_s, u"旧"_s, u"劣る"_s, -3);
        addFactorRow(*db, u"T_KOUJI_HYOJUN"_s, 2, 1, u"自然的条件"_s, u"災害の危険性-有"_s, u"有り"_s);
        // T_KIJUN has no entry with code 1, so this row has no parent to take a kind from. The
        // road item has to be renamed all the same.
        addFactorRow(*db, u"T_KIJUN_HYOJUN"_s, 1, 1, u"街路条件"_s, kRoadOld, u"接面"_s);
        // The two texts differ only by the last character. The first is replaced as a whole, the
        // second must stay, so the conversion may not replace 売り進み inside a longer text.
        insertRow(*db, u"T_TORIJIREI"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_JIREI_JIJYO_NAIYO"_s, u"売り進み"_s}});
        insertRow(*db, u"T_TORIJIREI"_s, {{u"F_CODE"_s, qint32(2)}, {u"F_JIREI_JIJYO_NAIYO"_s, u"売り進み済"_s}});
    }
    MduStartUp::ConvertCardDB(folder.path());
    // The new tables are the last ones created, so they are looked for at the end of the list.
    EXPECT_EQ(tablesOf(path).mid(tablesOf(path).size() - 2), (QStringList{u"T_SHUEKI"_s, u"T_SHUEKI_HYOJUN"_s}));
    // Compared without sorting: the one column left out was the last of the class, so adding it at
    // the end restores the class order.
    EXPECT_EQ(columnsOf(path, u"T_TORIJIREI"_s), allColumns(ClsTToriJirei()));
    EXPECT_EQ(sqlite3(path, u"SELECT F_JIREI_JIJYO_NAIYO FROM T_TORIJIREI ORDER BY F_CODE"_s),
              (QStringList{u"売り急ぎ"_s, u"売り進み済"_s}));
    EXPECT_EQ(factorRows(path, u"T_KIJUN_HYOJUN"_s), QStringList{u"1|"_s + kRoadNew + u"|1|接面||0/0"_s});
    EXPECT_EQ(factorRows(path, u"T_KOUJI_HYOJUN"_s),
              (QStringList{u"1|災害の危険性|1|有り|劣る|-3/-3"_s, u"1|災害の危険性-有|1|有り||0/0"_s,
                           u"1|災害の危険性-区分|1|旧||0/0"_s}));
    EXPECT_EQ(versionRows(path), QStringList{kRunning});
}

TEST_F(ShellTest, ShippedComparisonTablesGetOnlyTheSixthRevisionCorrections)
{
    struct Case {
        qint32 revision;
        QString kakusa;
    };
    // Revisions 83 and 84 stand on either side of the correction: the first file has its 9.0
    // changed to 5.0, the second keeps the value it came with.
    for (const Case& c : {Case{83, u"5.0"_s}, Case{84, u"9.0"_s}}) {
        SCOPED_TRACE(c.revision);
        const QString kihon = program.path() + u"/Kihon"_s;
        QDir().mkpath(kihon);
        const QString path = kihon + u"/Hijun.MDB"_s;
        // Both cases use the same path in the program folder, so the file of the first has to go
        // before the second is built.
        QFile::remove(path);
        {
            auto db = dao::Database::create(path);
            createTableOf(*db, ClsTHijunMain());
            createTableOf(*db, ClsTHijunKakusa());
            createTableOf(*db, ClsTHijunSettei());
            // The corrected cell is found through two tables: this row names the table and item,
            // and the T_KAKUSA row below points to it with F_PARENT_CODE 1 and gives row 5, column
            // 1.
            insertRow(*db, u"T_MAIN"_s,
                      {{u"F_CODE"_s, qint32(1)}, {u"F_KBN"_s, qint32(2)}, {u"F_CHIIKI_KBN"_s, qint32(1)},
                       {u"F_YOUTO_NAME"_s, u"優良住宅地域"_s}, {u"F_HIJUN_NAME"_s, u"六次改訂"_s},
                       {u"F_JYOKEN_NAME"_s, u"環境条件"_s}, {u"F_KOMOKU_NAME"_s, u"洪水・地すべり等"_s}});
            insertRow(*db, u"T_KAKUSA"_s,
                      {{u"F_CODE"_s, qint32(1)}, {u"F_PARENT_CODE"_s, qint32(1)}, {u"F_ROW"_s, qint32(5)},
                       {u"F_COL"_s, qint32(1)}, {u"F_KAKUSA"_s, 9.0}});
            insertRow(*db, u"T_HIJUNSETTEI"_s, {{u"F_CODE"_s, qint32(1)}, {u"F_CALC_KIJUN"_s, qint32(2)}});
            stamp(*db, 1, 1, c.revision);
        }
        // The file is made read-only before the conversion, which therefore has to lift the
        // protection before it can write. The last check of the loop expects the file to be left
        // writable.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        MduStartUp::ConvertKihonHijunDB(kihon);
        EXPECT_EQ(sqlite3(path, u"SELECT F_KAKUSA FROM T_KAKUSA"_s), QStringList{c.kakusa});
        EXPECT_EQ(sqlite3(path, u"SELECT F_CALC_KIJUN FROM T_HIJUNSETTEI"_s), QStringList{u"2"_s});
        EXPECT_EQ(versionRows(path), QStringList{kRunning});
        EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
    }
}

// A card made before its tables had the indexes of their lookups, or by an import that indexed the
// case numbers under a name of its own: opening it adds each index it lacks, once, and a case is
// then found by its number, a factor row by its entry and item, through an index instead of a scan
// of the table. A card another window holds is left as it is.
TEST_F(ShellTest, OpeningACardAddsTheLookupIndexesItLacks)
{
    // The card's masters are copied from the card storage, so the storage databases have to exist
    // before CreateCardDB can succeed.
    ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    TempDir card;
    ASSERT_TRUE(MduStartUp::CreateCardDB(card.path()));
    const QString hikaku = card.file(u"Hikaku.MDB"_s);
    const QString terrion = card.file(u"Terrion.MDB"_s);
    // The values need not match any row: the conditions are only explained by SQLite, never run,
    // and the plan depends on the columns they name.
    const QString caseNumber = u"\"F_NUMBER1\" = 'T' AND \"F_NUMBER2\" = 5 AND \"F_NUMBER3\" = 12 AND \"F_JITEN\" = ''"_s;
    const QString entryItem = u"\"F_PARENT_CODE\" = 3 AND \"F_JYOKEN_NAME\" = '街路条件' AND \"F_KOMOKU_NAME\" = '幅員'"_s;
    // The last lookup gives the parent code alone. An index that starts with F_PARENT_CODE serves
    // it as well as the full entry and item condition.
    const struct {
        QString path, table, lookup;
    } lookups[] = {{hikaku, u"T_KOUJI"_s, caseNumber},           {hikaku, u"T_KIJUN"_s, caseNumber},
                   {hikaku, u"T_TORIJIREI"_s, caseNumber},       {hikaku, u"T_SHUEKI"_s, caseNumber},
                   {hikaku, u"T_TORIJIREI_HYOJUN"_s, entryItem}, {hikaku, u"T_SHUEKI_HYOJUN"_s, entryItem},
                   {terrion, u"T_JYOKYO_HYOJUN"_s, entryItem},   {terrion, u"T_RUIJI_CHIIKI"_s, entryItem},
                   {terrion, u"T_TAISHO_HYOJUN"_s, u"\"F_PARENT_CODE\" = 3"_s}};
    // SQLite's query plan says USING INDEX when a lookup goes through an index, and describes a
    // plain scan without those words. Passing false checks the opposite, that no index helps.
    const auto expectSearched = [&](bool indexed) {
        for (const auto& l : lookups) {
            const QString plan = sqlite3(l.path, u"EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE %2"_s.arg(l.table, l.lookup)).join(' ');
            EXPECT_EQ(plan.contains(u"USING INDEX"_s), indexed) << l.table.toStdString() << ": " << plan.toStdString();
        }
    };
    expectSearched(true);

    // the older card: no lookup indexes, the transaction cases' numbers indexed by an import
    for (const auto& l : lookups)
        sqlite3(l.path, u"DROP INDEX IF EXISTS \"%1_CaseNumber\"; DROP INDEX IF EXISTS \"%1_EntryItem\""_s.arg(l.table));
    // DROP INDEX IF EXISTS is silent about a name it does not find, so this proves that the
    // indexes are really gone and the later success is the conversion's work.
    expectSearched(false);
    // The same four columns as the regular case-number index but under another name, so the
    // conversion has to recognise an index by its columns.
    sqlite3(hikaku, u"CREATE INDEX \"T_TORIJIREI_ImportCaseNumber\" ON \"T_TORIJIREI\" (F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN)"_s);

    dao::Database::setFolderReadOnly(card.path(), true, u"他のウィンドウが開いています。"_s);
    MduStartUp::ConvertCardDB(card.path());
    // The folder has to be released again, or the next conversion would leave the card alone as
    // well.
    dao::Database::setFolderReadOnly(card.path(), false);
    for (const auto& l : lookups)
        EXPECT_EQ(sqlite3(l.path, u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1'"_s.arg(l.table)),
                  QStringList{l.table == u"T_TORIJIREI"_s ? u"2"_s : u"1"_s})
            << l.table.toStdString() << " of a card another window holds";

    // The card already carries the running version, so the indexes have to be added independently
    // of the version steps.
    MduStartUp::ConvertCardDB(card.path());
    expectSearched(true);
    // No T_TORIJIREI_CaseNumber appears beside the imported index, which already covers those
    // columns.
    EXPECT_EQ(sqlite3(hikaku, u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'T_TORIJIREI' ORDER BY name"_s),
              (QStringList{u"T_TORIJIREI_ImportCaseNumber"_s, u"T_TORIJIREI_PrimaryKey"_s}));
    EXPECT_EQ(versionRows(hikaku), QStringList{kRunning});
}
