/*
 * Tests the building of new database files for the card-storage folder and for cards, and the
 * checks that recognise such folders. The card storage gets masters, comparison tables and
 * comparison cases; a card gets these and its own Terrion.MDB, with its masters copied from the
 * card storage. CreateRootDB therefore has to run before CreateCardDB, and one test leaves it out
 * to see the failure. Files holding a marker table show whether a builder kept or replaced what it
 * found, and scripted message boxes supply the answers and record the questions.
 */
#include "records/MduTBL.h"
#include "shell/MduStartUpDB.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString kOverwrite = u"には同名のﾌｧｲﾙが存在します。上書きしますか？"_s;

// A database file holding one marker table, to tell a kept file from a rebuilt one.
void writeMarkedFile(const QString& path)
{
    // A rebuilt file has only the tables of its kind and so loses MARK; a kept file still has it.
    auto db = dao::Database::create(path);
    db->execute(u"CREATE TABLE MARK (X INT)"_s);
}

bool isMarked(const QString& path)
{
    return tablesOf(path).contains(u"MARK"_s);
}

QString mst(const QString& folder) { return folder + u"/Mst.MDB"_s; }
QString hijun(const QString& folder) { return folder + u"/Hijun.MDB"_s; }
QString hikaku(const QString& folder) { return folder + u"/Hikaku.MDB"_s; }
QString terrion(const QString& folder) { return folder + u"/Terrion.MDB"_s; }

} // namespace

TEST_F(ShellTest, NewDatabasesHoldExactlyTheTablesOfTheirKind)
{
    ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    TempDir card;
    ASSERT_TRUE(MduStartUp::CreateCardDB(card.path()));
    const QString running = u"1|2025|1|1|VALMORA_V7"_s;
    // The three files common to both folders are checked in one loop; Terrion.MDB exists only in
    // the card and follows separately.
    for (const QString& folder : {storage.path(), card.path()}) {
        EXPECT_EQ(tablesOf(mst(folder)), MduStartUp::MstTables());
        EXPECT_EQ(tablesOf(hijun(folder)), MduStartUp::HijunTables());
        EXPECT_EQ(tablesOf(hikaku(folder)), MduStartUp::HikakuTables());
        for (const QString& path : {mst(folder), hijun(folder), hikaku(folder)}) {
            EXPECT_EQ(versionRows(path), QStringList{running}) << path.toStdString();
            EXPECT_EQ(closeCount(path), u"1"_s); // built files are closed with counting
        }
    }
    EXPECT_EQ(tablesOf(terrion(card.path())), MduStartUp::TerrionTables());
    EXPECT_EQ(versionRows(terrion(card.path())), QStringList{running});
    // the card's tables are empty besides its version row
    const std::pair<QString, QStringList> files[] = {{terrion(card.path()), MduStartUp::TerrionTables()},
                                                     {hijun(card.path()), MduStartUp::HijunTables()},
                                                     {hikaku(card.path()), MduStartUp::HikakuTables()}};
    // The masters are left out of this list because they are filled with codes. In the other files
    // a table may hold no row, apart from the single one in T_VER.
    for (const auto& [path, tables] : files)
        for (const QString& table : tables)
            EXPECT_EQ(sqlite3(path, u"SELECT COUNT(*) FROM "_s + table), QStringList{table == u"T_VER"_s ? u"1"_s : u"0"_s})
                << table.toStdString();
}

TEST_F(ShellTest, CardStorageMastersAreSeededAndCardsGetACopy)
{
    ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    const QString path = mst(storage.path());
    EXPECT_EQ(sqlite3(path, u"SELECT * FROM T_ERA ORDER BY F_CODE"_s),
              (QStringList{u"1|19261224|昭和"_s, u"2|19890107|平成"_s, u"3|20190430|令和"_s}));
    // SQLite counts a true comparison as 1, so the SUM is the number of rows whose display code
    // equals their code. 47 rows between 1 and 47 with a sum of 47 mean the two codes agree
    // throughout.
    EXPECT_EQ(sqlite3(path, u"SELECT COUNT(*), MIN(F_CODE), MAX(F_CODE), SUM(F_CODE = F_DISPCODE) FROM T_KEN"_s),
              QStringList{u"47|1|47|47"_s});
    EXPECT_EQ(sqlite3(path, u"SELECT F_NAME FROM T_KEN WHERE F_CODE IN (1, 13, 47) ORDER BY F_CODE"_s),
              (QStringList{u"北海道"_s, u"東京都"_s, u"沖縄県"_s}));
    EXPECT_EQ(sqlite3(path, u"SELECT COUNT(*), SUM(F_CODE = F_DISPCODE) FROM T_YOUTOCHIIKI"_s), QStringList{u"13|13"_s});
    EXPECT_EQ(sqlite3(path, u"SELECT F_NAME FROM T_YOUTOCHIIKI WHERE F_CODE IN (1, 13) ORDER BY F_CODE"_s),
              (QStringList{u"第１種低層住居専用地域"_s, u"用途地域の指定はない"_s}));
    // Here display code and code differ, as in 2:3 or 8:20, so a lookup that mixed the two up
    // would return the wrong name. The era test makes use of this.
    EXPECT_EQ(sqlite3(path, u"SELECT F_CODE || ':' || F_DISPCODE || ':' || F_NAME FROM T_TOCHIYOUTO ORDER BY F_CODE"_s),
              (QStringList{u"1:0:住宅地"_s, u"2:3:宅地見込地"_s, u"3:5:商業地"_s, u"4:7:準工業地"_s, u"5:9:工業地"_s,
                           u"6:10:調整区域内宅地"_s, u"7:13:現況林地"_s, u"8:20:林地"_s}));
    // Neither count can be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(sqlite3(path, u"SELECT (SELECT COUNT(*) FROM T_SHI) + (SELECT COUNT(*) FROM T_BUNSHO)"_s),
              QStringList{u"0"_s});

    // A card's masters are the card-storage file byte for byte, rows the user added included.
    {
        // The row goes in after seeding and before the card is made, so a card filled from
        // built-in values instead of the file would lack it. The block releases the handle before
        // the copy.
        auto db = dao::Database::open(path);
        db->execute(u"INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (1, 13, 101, '千代田区')"_s);
    }
    TempDir card;
    ASSERT_TRUE(MduStartUp::CreateCardDB(card.path()));
    EXPECT_EQ(TempDir::read(mst(card.path())), TempDir::read(path));
}

TEST_F(ShellTest, EraDatesOfNewMastersFollowTheStoredBoundaries)
{
    ASSERT_TRUE(MduStartUp::CreateRootDB(storage.path()));
    // The code tables are read into memory while the masters are open. The conversions below run
    // after the file has been closed and rely on what was loaded.
    MduTBL::OpenMstDB(storage.path());
    MduTBL::LoadCodeTables();
    MduTBL::CloseMstDB();
    // The stored day is the last one of the era before: 平成 is stored with 19890107, yet that day
    // still counts as 昭和 and 平成 starts on 19890108. The cases test the days around each boundary.
    const std::pair<QString, QString> cases[] = {
        {u"19261225"_s, u"昭和"_s}, {u"19890106"_s, u"昭和"_s}, {u"19890107"_s, u"昭和"_s}, {u"19890108"_s, u"平成"_s},
        {u"20190429"_s, u"平成"_s}, {u"20190430"_s, u"平成"_s}, {u"20190501"_s, u"令和"_s}, {u"20250101"_s, u"令和"_s},
    };
    for (const auto& [seireki, era] : cases) {
        MduTBL::EraDate date;
        date.Seireki = seireki;
        // The date is passed as one struct: Seireki goes in, and the era name comes back in the
        // same object.
        MduTBL::SeirekiToWareki(date);
        EXPECT_EQ(date.EraName, era) << seireki.toStdString();
    }
    // The second argument is the display code, not F_CODE: 0 finds 住宅地, which is stored with code
    // 1.
    EXPECT_EQ(MduTBL::GetCodeTableName(3, 0), u"住宅地"_s);
    EXPECT_EQ(MduTBL::GetCodeTableName(3, 1), u"0"_s); // display code 1 names no land-use kind
}

// Which files the builders keep, rebuild or ask about, folder by folder.
TEST_F(ShellTest, BuildersKeepOrOverwriteAsTheirRulesSay)
{
    enum Kind { Root, Card };
    struct Case {
        const char* name;
        Kind kind;
        bool cardStorage;           // the folder is the configured card-storage folder
        QStringList present;        // marked files in the folder before
        QList<MessageAnswer> answers;
        QStringList askedAbout;     // files named by the questions, in order
        QStringList keptMarked;     // files still marked afterwards
    };
    // In the card storage, masters and comparison tables are kept without a question, while the
    // comparison cases are asked about even there. In a card folder each file already present is
    // asked about, in the order Terrion, Mst, Hijun, Hikaku, so the answers of the last case have
    // to follow that order.
    const Case cases[] = {
        {"empty card storage", Root, true, {}, {}, {}, {}},
        {"card storage keeps its masters and tables", Root, true, {u"Mst.MDB"_s, u"Hijun.MDB"_s}, {}, {},
         {u"Mst.MDB"_s, u"Hijun.MDB"_s}},
        {"comparison cases rebuilt on Yes", Root, true, {u"Hikaku.MDB"_s}, {MessageAnswer::Yes}, {u"Hikaku.MDB"_s}, {}},
        {"comparison cases kept on No", Root, true, {u"Hikaku.MDB"_s}, {MessageAnswer::No}, {u"Hikaku.MDB"_s},
         {u"Hikaku.MDB"_s}},
        {"new card", Card, false, {}, {}, {}, {}},
        {"card keeps its comparison cases on No", Card, false, {u"Hikaku.MDB"_s}, {MessageAnswer::No},
         {u"Hikaku.MDB"_s}, {u"Hikaku.MDB"_s}},
        {"card folder asks for every file", Card, false,
         {u"Terrion.MDB"_s, u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s},
         {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes},
         {u"Terrion.MDB"_s, u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s}, {u"Terrion.MDB"_s, u"Hijun.MDB"_s}},
    };
    // The third line of each question, which tells the user what the file holds.
    const QMap<QString, QString> holds{
        {u"Mst.MDB"_s, u"（マスタデータです。）"_s},
        {u"Hijun.MDB"_s, u"（比準表に関するﾃﾞｰﾀです。）"_s},
        {u"Hikaku.MDB"_s, u"（公示地・基準地・取引事例・収益還元地のﾃﾞｰﾀです。）"_s},
        {u"Terrion.MDB"_s, u"（同一状況地域・標準地・類似地域を始め,算定に関するﾃﾞｰﾀです。）"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir cardStorage, other;
        MduValmora::SetCardFolder(cardStorage.path());
        ASSERT_TRUE(MduStartUp::CreateRootDB(cardStorage.path())); // the masters a card copies
        const QString folder = c.cardStorage ? cardStorage.path() : other.path();
        // The folder has to start with just the files the case names. For the card storage this
        // removes what CreateRootDB made a moment ago; the other folder is still empty, so nothing
        // happens there.
        for (const QString& name : {u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s, u"Terrion.MDB"_s})
            QFile::remove(folder + u"/"_s + name);
        for (const QString& name : c.present)
            writeMarkedFile(folder + u"/"_s + name);

        ScriptedMessages boxes;
        for (MessageAnswer a : c.answers)
            boxes.answer(a);
        // The result is true even where the user answers No: keeping a file is not a failure.
        EXPECT_TRUE(c.kind == Root ? MduStartUp::CreateRootDB(folder) : MduStartUp::CreateCardDB(folder));

        QStringList asked;
        for (const MessageRequest& r : boxes.shown()) {
            const QStringList lines = r.text.split(u"\r\n"_s);
            // The lines are indexed below, so a text of another shape has to end the test here.
            ASSERT_EQ(lines.size(), 3);
            // Cuts off the first and last character, the brackets 『 and 』 around the path.
            const QString path = lines[0].mid(1, lines[0].size() - 2);
            asked << QFileInfo(path).fileName();
            EXPECT_EQ(lines[0], u"『"_s + folder + u"/"_s + asked.last() + u"』"_s);
            EXPECT_EQ(lines[1], kOverwrite);
            EXPECT_EQ(lines[2], holds.value(asked.last()));
            EXPECT_EQ(r.icon, MessageIcon::Question);
            EXPECT_EQ(r.buttons, MessageButtons::YesNo);
            // No is the default, so confirming the box without choosing leaves the existing file
            // alone.
            EXPECT_EQ(r.defaultButton, MessageAnswer::No);
        }
        EXPECT_EQ(asked, c.askedAbout);
        QStringList marked;
        for (const QString& name : {u"Terrion.MDB"_s, u"Mst.MDB"_s, u"Hijun.MDB"_s, u"Hikaku.MDB"_s}) {
            const QString path = folder + u"/"_s + name;
            if (QFileInfo::exists(path) && isMarked(path))
                marked << name;
        }
        EXPECT_EQ(marked, c.keptMarked);
        // Kept or rebuilt, the full set of files has to be there in the end.
        EXPECT_TRUE(c.kind == Root ? MduStartUp::ExistsRootDB(folder) : MduStartUp::IsCardFolder(folder));
        // Masters that were not kept have to be the copy from the card storage. Where the user
        // kept the marked file, the two differ by design.
        if (c.kind == Card && !c.keptMarked.contains(u"Mst.MDB"_s)) {
            EXPECT_EQ(TempDir::read(mst(folder)), TempDir::read(mst(cardStorage.path())));
        }
    }
}

TEST_F(ShellTest, CardStorageFilesAreKeptWhateverTheLetterCaseOfTheirPath)
{
    writeMarkedFile(mst(storage.path()));
    writeMarkedFile(hijun(storage.path()));
    // The configured folder differs from the real path in letter case and in its trailing
    // backslash. It still has to count as the card storage, where masters and comparison tables
    // are kept without a question.
    MduValmora::SetCardFolder(storage.path().toUpper() + u"\\"_s);
    EXPECT_TRUE(MduStartUp::CreateMstDB(mst(storage.path())));
    EXPECT_TRUE(MduStartUp::CreateHijunDB(hijun(storage.path())));
    EXPECT_TRUE(isMarked(mst(storage.path())));
    EXPECT_TRUE(isMarked(hijun(storage.path())));
}

TEST_F(ShellTest, FolderTestsNeedEveryFile)
{
    const QString folder = storage.path();
    EXPECT_FALSE(MduStartUp::ExistsRootDB(folder));
    // A single byte is enough as content: the folder tests look only at whether the files exist
    // and do not open them as databases.
    storage.write(u"Mst.MDB"_s, "x");
    storage.write(u"Hijun.MDB"_s, "x");
    EXPECT_FALSE(MduStartUp::ExistsRootDB(folder));
    QDir(folder).mkdir(u"Hikaku.MDB"_s); // a folder of that name is no file
    EXPECT_FALSE(MduStartUp::ExistsRootDB(folder));
    // The folder has to go before a file of the same name can be written.
    QDir(folder).rmdir(u"Hikaku.MDB"_s);
    storage.write(u"Hikaku.MDB"_s, "x");
    EXPECT_TRUE(MduStartUp::ExistsRootDB(folder));
    // The three files make a card storage but not a card, which also needs Terrion.MDB.
    EXPECT_FALSE(MduStartUp::IsCardFolder(folder));
    storage.write(u"Terrion.MDB"_s, "x");
    EXPECT_TRUE(MduStartUp::IsCardFolder(folder));
    // With Terrion.MDB still there, one other missing file is enough for the folder not to count
    // as a card.
    QFile::remove(hijun(folder));
    EXPECT_FALSE(MduStartUp::IsCardFolder(folder));
}

TEST_F(ShellTest, CardCreationFailsWithoutCardStorageMasters)
{
    TempDir card;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_FALSE(MduStartUp::CreateCardDB(card.path()));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"原因不明のｴﾗｰが発生しました。"_s));
    // the box names the file it missed
    const QString missed = QDir::cleanPath(MduValmora::GetCardFolder() + u"/Mst.MDB"_s);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(u"ｴﾗｰ原因：File not found: 「"_s + missed + u"」"_s))
        << boxes.shown()[0].text.toStdString();
    // the card database and masters with empty tables stay; nothing after them was built
    EXPECT_EQ(tablesOf(terrion(card.path())), MduStartUp::TerrionTables());
    // A count of 0 instead of an error means that T_ERA exists but was not filled.
    EXPECT_EQ(sqlite3(mst(card.path()), u"SELECT COUNT(*) FROM T_ERA"_s), QStringList{u"0"_s});
    EXPECT_FALSE(QFileInfo::exists(hijun(card.path())));
}
