/*
 * Drives the comparison-table wizard FrmWizHijunImp through its own controls, with real database
 * files in temporary folders and scripted answers to its message boxes. The fixture builds a
 * shared target and a source; a test then walks the pages with toStart for an import or toCopy for
 * a copy inside one folder, presses CmdOK and reads the target database back as text lines. Rank
 * titles are made from the folder an item was created in, so a result shows where its data came
 * from as well as that it exists. Answers have to be scripted before the click that raises the
 * box. Database handles opened by a test are closed or go out of scope before the wizard uses the
 * file.
 */
#include "AdoptionStates.h"
#include "foundation/MduValmora.h"
#include "import/wizards/FrmWizHijunImp.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "ShiftJisFolder.h"
#include "widgets/grid/SpreadGrid.h"
#include "WizardTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace wiztest;

namespace {

// An item of a Hijun.MDB: a shared folder's unless side and symbols are given.
struct Item {
    // Serves as F_CODE and F_SEQ of the item and also as the code and parent code of its rank and
    // condition rows, so it must be unique within one folder.
    int code;
    // 1 for individual factors, 2 for area factors; OptKbn[3] and OptKbn[4] choose between them
    // when copying.
    int kbn;
    int kind;
    QString use;
    QString name;
    QString item;
    // 0 is a shared folder's item, 1 belongs to a neighbourhood and 2 to a similar region. With 1
    // the region is named by jyokyoFugou, with 2 by ruijiFugou.
    int side = 0;
    int jyokyoFugou = 0;
    QString ruijiFugou {};
};

// A Hijun.MDB (of another program when `foreign`) and its items, each with one rank and one
// condition row.
void makeHijun(const QString& folder, const QList<Item>& items, bool foreign = false)
{
    auto db = newDb(folder + "/Hijun.MDB");
    // Only the program name in T_VER is changed, so the file differs from one of this program by
    // its identity and not by its tables.
    if (foreign)
        db->execute("UPDATE T_VER SET F_APPNAME = 'TERRION_V6'");
    createTableOf(*db, ClsTHijunMain());
    createTableOf(*db, ClsTHijunMidashi());
    createTableOf(*db, ClsTHijunKakusa());
    createTableOf(*db, ClsTHijunJyoken());
    for (const auto& [code, kbn, kind, use, name, item, side, jyokyoFugou, ruijiFugou] : items) {
        db->execute("INSERT INTO T_MAIN (F_CODE, F_KBN, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU, F_CHIIKI_KBN,"
                    " F_YOUTO_NAME, F_HIJUN_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME, F_SEQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '街路条件', ?, ?)",
                    {code, kbn, side, jyokyoFugou, ruijiFugou, kind, use, name, item, code});
        // The last three characters of the folder path mark the title with its origin. After an
        // import, a target item whose title carries the source's mark was really taken from there.
        db->execute("INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE) VALUES (?, ?, 1, ?)",
                    {code, code, QString("%1見出し").arg(folder.right(3))});
        db->execute("INSERT INTO T_JYOKEN (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_VALUE) VALUES (?, ?, 1, 1, 'src')", {code, code});
    }
    db->close();
}

// A card folder: Hijun.MDB with the items, and Terrion.MDB with neighbourhoods 1 and 2 (housing,
// standard), 3 (housing, superior) and 4 (commercial), and similar regions A (of 1) and B (of 3).
void makeCardFolder(const QString& folder, const QList<Item>& items)
{
    makeHijun(folder, items);
    auto db = newDb(folder + "/Terrion.MDB");
    createTableOf(*db, ClsTTRJyokyo());
    createTableOf(*db, ClsTTRRuiji());
    // F_CODE and F_FUGOU differ on purpose, 11 against 1 for example, so code that mixes up the
    // key and the symbol finds no row.
    db->execute("INSERT INTO T_JYOKYO (F_CODE, F_FUGOU, F_GYO, F_CHIIKI_KBN, F_YOUTO_NAME) VALUES"
                " (11, 1, 1, 1, '標準住宅地域'), (12, 2, 2, 1, '標準住宅地域'), (13, 3, 3, 1, '優良住宅地域'),"
                " (14, 4, 4, 3, '高度商業地域')");
    // F_JYOKYO_CODE refers to the neighbourhood's F_CODE: 11 ties A to neighbourhood 1 and 13 ties
    // B to neighbourhood 3.
    db->execute("INSERT INTO T_RUIJI (F_CODE, F_FUGOU, F_JYOKYO_CODE, F_HYOJUN_FUGOU, F_GYO) VALUES"
                " (21, 'A', 11, 'a1', 1), (22, 'B', 13, 'b1', 2)");
    db->close();
}

// Chooses a combo entry by its text as a user does.
void choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // findText gives -1 for an absent entry. A failed ASSERT leaves only this helper, so the
    // calling test goes on with the old choice and may report further failures.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand for handlers that listen to it.
    emit combo->activated(index);
}

// The items of a Hijun.MDB: "side|symbol|similar symbol|kind|use|table|item|rank titles", the
// rank titles made in `origin` read as "src見出し".
QStringList items(const QString& folder, const QString& origin)
{
    auto db = dao::Database::open(folder + "/Hijun.MDB");
    // The titles are joined per item by a subquery, which keeps one line for each item of T_MAIN.
    // The ordering by the seven columns makes the result independent of the order of insertion.
    const QStringList all = rows(*db, "SELECT m.F_JR_KBN, m.F_JYOKYO_FUGOU, m.F_RUIJI_FUGOU, m.F_CHIIKI_KBN, m.F_YOUTO_NAME,"
                                      " m.F_HIJUN_NAME, m.F_KOMOKU_NAME, (SELECT GROUP_CONCAT(F_ROW_TITLE) FROM T_MIDASHI d"
                                      " WHERE d.F_PARENT_CODE = m.F_CODE) FROM T_MAIN m ORDER BY 1, 2, 3, 4, 5, 6, 7");
    db->close();
    // replaceInStrings changes the list it is called on, hence the copy. Titles made in another
    // folder than `origin` keep their own mark and so fail the comparison.
    return QStringList(all).replaceInStrings(origin.right(3) + "見出し", "src見出し");
}

const QString kNoRegion = "取り込み先の地域が選択されていません。取り込み先の地域にチェックを入れてください。";

class HijunWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is set before the card folder because the choice of card folder is
        // kept with the program's settings.
        AppPaths::setProgramFolder(program.path());
        MduValmora::SetCardFolder(target.path());   // a shared target
        makeHijun(target.path(), {{1, 1, 1, "標準住宅地域", "表A", "幅員"}});
        // Source item 5 matches the target's only item in kind, use, table and name, so importing
        // it raises the overwrite question. The other three are new to the target.
        makeHijun(source.path(), {{5, 1, 1, "標準住宅地域", "表A", "幅員"}, {6, 1, 1, "標準住宅地域", "表A", "舗装"},
                                  {7, 2, 1, "優良住宅地域", "表A", "最寄商店街の性格"}, {8, 1, 3, "高度商業地域", "表A", "幅員"}});
    }
    // The program folder is global state that outlives the fixture, so it is cleared before the
    // temporary folder goes away.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Source option, source folder (null: the one the option proposes), 次へ to page 1, the list
    // shown and every item ticked, 次へ to page 2.
    void toStart(FrmWizHijunImp& w, int option, const QString& folder, const QString& into = {})
    {
        w.Prepare(into.isEmpty() ? target.path() : into);
        w.OptPath[option]->click();
        // A null string keeps the folder proposed by the option, whereas an empty but non-null one
        // would overwrite the box with nothing.
        if (!folder.isNull())
            w.ImTxtMotoPath->setText(folder);
        w.CmdNext->click();
        // This ASSERT ends toStart but not the test that called it, so after a failure here the
        // later checks run on a wizard that is still on the wrong page.
        ASSERT_EQ(w.CurrentPage(), 1);
        w.CsCmdDisp->click();
        w.findChild<QPushButton*>("CmdCheck0")->click();
        w.CmdNext->click();
        ASSERT_EQ(w.CurrentPage(), 2);
    }

    QStringList targetItems()
    {
        auto db = dao::Database::open(target.file("Hijun.MDB"));
        // Unlike items, this leaves the titles as stored, so the caller can tell the source's
        // title from the target's. Side and symbols are left out, as the target is a shared
        // folder.
        const QStringList items = rows(*db, "SELECT m.F_CHIIKI_KBN, m.F_YOUTO_NAME, m.F_KOMOKU_NAME,"
                                            " (SELECT GROUP_CONCAT(F_ROW_TITLE) FROM T_MIDASHI d WHERE d.F_PARENT_CODE = m.F_CODE)"
                                            " FROM T_MAIN m ORDER BY m.F_CHIIKI_KBN, m.F_YOUTO_NAME, m.F_KOMOKU_NAME");
        db->close();
        return items;
    }

    TempDir program, target, source;
};

TEST_F(HijunWizardTest, CheckFoldersMessages)
{
    // noHijun has no database at all, while `empty` gets one with tables and no items; the two
    // lead to different messages.
    TempDir noHijun, empty, emptyTarget;
    makeHijun(empty.path(), {});
    const QString missing = source.file("none");
    // The fourth case pairs an empty source database with a missing target and expects the message
    // about the source, which fixes the order: the source is checked in full before the target.
    const struct {
        QString source;
        QString target;
        QString message;
    } cases[] = {
        {"   ", target.path(), "指定した取り込み元のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。"},
        {missing, target.path(), "指定したﾌｫﾙﾀﾞ\r\n" + missing + "\r\nは存在しません。指定し直してください。"},
        {noHijun.path(), target.path(),
         "指定したﾌｫﾙﾀﾞ\r\n" + noHijun.path() + "/Hijun.MDB\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"},
        {empty.path(), missing,
         "指定したﾌｫﾙﾀﾞ\r\n" + empty.path() + "/Hijun.MDB\r\nにある比準ﾃﾞｰﾀは0件なので取り込むことができません。\r\n指定し直してください。"},
        {source.path(), "", "指定した取り込み先のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。"},
        {source.path(), missing, "指定したﾌｫﾙﾀﾞ\r\n" + missing + "\r\nは存在しません。指定し直してください。"},
        {source.path(), emptyTarget.path(),
         "指定したﾌｫﾙﾀﾞ\r\n" + emptyTarget.path() + "/Hijun.MDB\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"},
    };
    for (const auto& c : cases) {
        FrmWizHijunImp w;
        w.Prepare(target.path());
        w.OptPath[1]->click();
        w.ImTxtMotoPath->setText(c.source);
        w.ImTxtSakiPath->setText(c.target);
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(w.CheckFolders());
        // value(0) yields a default message when none was shown, so a missing box fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(messages.shown().value(0).text, c.message);
    }
    // The target box is left as Prepare filled it, which shows that the proposed target passes
    // together with a valid source.
    FrmWizHijunImp w;
    w.Prepare(target.path());
    w.OptPath[1]->click();
    w.ImTxtMotoPath->setText(source.path());
    EXPECT_TRUE(w.CheckFolders());
}

TEST_F(HijunWizardTest, SharedTargetOverwritesSkipsOrCancelsAsAnswered)
{
    // Overwriting and skipping both end with 4 items, the 1 already there plus the 3 new ones,
    // because the matching item never adds a row. Cancelling leaves the 1.
    const struct {
        QStringList buttons;
        bool completes;
        int items;
    } cases[] = {
        {{"CsCmdOverWriteAll"}, true, 4},
        {{"CsCmdNonOverWriteAll"}, true, 4},
        {{"CsCmdCancel"}, true, 1},   // the cancel ends this target's items; the run completes
    };
    for (const auto& c : cases) {
        // The fixture is reset by hand so that every answer starts from the same data. The old
        // files go first because SetUp creates both databases anew.
        TearDown();
        QFile::remove(target.file("Hijun.MDB"));
        QFile::remove(source.file("Hijun.MDB"));
        SetUp();
        FrmWizHijunImp w;
        toStart(w, 1, source.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        if (c.completes)
            messages.answer(MessageAnswer::Ok);
        {
            // The scripted presses in the copy question are needed only while the click runs, so
            // their object lives in this inner block.
            CopyAnswers answers(c.buttons);
            w.CmdOK->click();
        }
        EXPECT_EQ(messages.shown()[0].text, "選択された4件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？\r\n\r\n"
                                            "（※地域・用途が違うところに関しては取り込みをしません。）");
        const QStringList items = targetItems();
        EXPECT_EQ(items.size(), c.items) << c.buttons.join(',').toStdString();
        // The count cannot tell overwriting from skipping, but the rank title can: it bears the
        // source's mark after overwriting and the target's own after skipping or cancelling.
        const QString expectedRank = (c.buttons.first() == "CsCmdOverWriteAll" ? source : target).path().right(3) + "見出し";
        EXPECT_TRUE(items.contains("1|標準住宅地域|幅員|" + expectedRank)) << items.join(' ').toStdString();
    }
}

// Kihon of a program folder named by another system in Shift_JIS is proposed as its text (プログラム),
// which names it back by its bytes: its items are imported from there.
TEST_F(HijunWizardTest, KihonOfAProgramFolderNamedInShiftJisIsProposedAndImportedFrom)
{
    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    // The folder is made with the raw bytes of its name, since Qt would encode a path in the
    // locale's encoding and so address a different folder.
    ASSERT_EQ(::mkdir(named.bytes("Kihon").constData(), 0755), 0);
    makeHijun(named.path() + "/Kihon", {{5, 1, 1, "標準住宅地域", "表A", "舗装"}});
    AppPaths::setProgramFolder(named.path());
    MduValmora::SetCardFolder(target.path());   // the settings there name the shared target too
    FrmWizHijunImp w;
    // The null folder keeps the path that option 4 proposes, which is what the next check looks
    // at.
    toStart(w, 4, QString());
    EXPECT_EQ(w.ImTxtMotoPath->text(), program.path() + "/プログラム/Kihon");
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    w.CmdOK->click();
    // The shared target starts without a 舗装 item, so the single match can only come from the Kihon
    // folder.
    EXPECT_EQ(targetItems().filter("1|標準住宅地域|舗装|").size(), 1) << targetItems().join(' ').toStdString();
}

TEST_F(HijunWizardTest, OlderEditionItemsAreRenamedWithoutTheIdentityWarning)
{
    TempDir old;
    // The same item name appears with F_KBN 1 and 2 for one use, because the renaming depends on
    // more than the name: the individual factor becomes 最寄商業施設への接近性 while the area factor keeps
    // 最寄商店街への接近性. For 農家集落地域 the ending also changes, from 分 to 距離.
    makeHijun(old.path(),
              {{1, 1, 1, "標準住宅地域", "旧表", "最寄商店街への接近性"}, {2, 2, 1, "標準住宅地域", "旧表", "最寄商店街への接近性"},
               {3, 2, 1, "農家集落地域", "旧表", "最寄商店街への接近性-分"}, {4, 2, 2, "小規模開発地域", "旧表", "最寄商店街の性格"},
               {5, 2, 1, "標準住宅地域", "旧表", "最寄商店街の性格"}},
              true);
    FrmWizHijunImp w;
    toStart(w, 3, old.path());   // no box about the file's identity
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    w.CmdOK->click();
    auto db = dao::Database::open(target.file("Hijun.MDB"));
    // Filtering by 旧表 leaves out the item already in the target, and the order by F_CODE lists the
    // five in the order they were written.
    EXPECT_EQ(rows(*db, "SELECT F_KBN, F_YOUTO_NAME, F_KOMOKU_NAME FROM T_MAIN WHERE F_HIJUN_NAME = '旧表' ORDER BY F_CODE"),
              (QStringList{"1|標準住宅地域|最寄商業施設への接近性", "2|標準住宅地域|最寄商店街への接近性",
                           "2|農家集落地域|最寄商業施設への接近性-距離", "2|小規模開発地域|最寄商業施設の性格",
                           "2|標準住宅地域|最寄商業施設の性格"}));
}

TEST_F(HijunWizardTest, TheOlderEditionsJetFileIsReadThroughACopy)
{
    const QString nwind = QDir(QStringLiteral(VALMORA_JET_FIXTURES)).filePath("nwind.mdb");
    if (!QFileInfo::exists(nwind))
        GTEST_SKIP() << "the public Jet files are not beside the project";
    TempDir old;
    QFile::copy(nwind, old.file("Hijun.MDB"));
    // This local hides the fixture's folder of the same name. It stays in scope until the rows are
    // counted, so the copy it handed out is used while its owner still exists.
    HijunImportStore::Source source;
    EXPECT_EQ(source.Path(old.path(), false), old.file("Hijun.MDB"));   // another source is read as it stands
    const QString copy = source.Path(old.path(), true);
    ASSERT_NE(copy, old.file("Hijun.MDB"));
    auto db = dao::Database::open(copy, false, true);
    // The sample's Customers table has 91 rows, so the count shows that the copy holds the data
    // and not just an empty set of tables.
    EXPECT_EQ(countRows(*db, "Customers"), 91);
}

// The older edition's file damaged (its pages patched or cut off): the wizard names the file and
// says that it is damaged, not that an unexpected error happened, and stays on its first page.
TEST_F(HijunWizardTest, ADamagedJetFileOfTheOlderEditionIsToldAsDamaged)
{
    const QString nwind = QDir(QStringLiteral(VALMORA_JET_FIXTURES)).filePath("nwind.mdb");
    if (!QFileInfo::exists(nwind))
        GTEST_SKIP() << "the public Jet files are not beside the project";
    QFile sample(nwind);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    QByteArray catalogueLost = bytes;
    // Page 2 starts at byte 4096 with pages of 2048 bytes. Pages 0 and 1 stay intact, so the file
    // still begins like a proper database and the damage shows only when its tables are looked up.
    catalogueLost.replace(2 * 2048, 2048, QByteArray(2048, '\xff'));   // the page of the table list
    // The second variant keeps the first half of the file, so the beginning is sound but pages
    // further on are missing.
    for (const QByteArray& damaged : {catalogueLost, bytes.left(bytes.size() / 2)}) {
        TempDir old;
        QFile file(old.file("Hijun.MDB"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        FrmWizHijunImp w;
        w.Prepare(target.path());
        w.OptPath[3]->click();
        w.ImTxtMotoPath->setText(old.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        w.CmdNext->click();
        EXPECT_EQ(w.CurrentPage(), 0);
        // Exactly one box may appear: a general error following the specific one would fail here.
        ASSERT_EQ(messages.shown().size(), 1);
        const QString text = messages.shown()[0].text;
        EXPECT_TRUE(text.contains(old.file("Hijun.MDB")) && text.contains(QStringLiteral("壊れている")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("原因不明"))) << text.toStdString();
    }
}

} // namespace

namespace {

TEST_F(HijunWizardTest, CardTargetsTakeTheItemsOfTheirKindAndUse)
{
    // Rows 1 and 3 are neighbourhoods 1 (standard) and 3 (superior), and similar row 1 is A. The
    // two standard items go to neighbourhood 1 and to A, the superior one to 3, which makes 2 + 2
    // + 1 = 5 lines. The commercial item matches no ticked region and is passed over without a
    // message.
    const struct {
        QList<int> neighbourhoods;   // rows of the target grids ticked
        QList<int> similar;
        QStringList messages;
        QStringList items;
    } cases[] = {
        {{1, 3}, {1},
         {"選択された4件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？\r\n\r\n（※地域・用途が違うところに関しては取り込みをしません。）",
          "取り込み終了しました！"},
         {"1|1||1|標準住宅地域|表A|幅員|src見出し", "1|1||1|標準住宅地域|表A|舗装|src見出し",
          "1|3||1|優良住宅地域|表A|最寄商店街の性格|src見出し", "2|0|A|1|標準住宅地域|表A|幅員|src見出し",
          "2|0|A|1|標準住宅地域|表A|舗装|src見出し"}},
        {{}, {}, {kNoRegion}, {}},   // no region ticked: nothing, and the choice is asked for
    };
    for (const auto& c : cases) {
        TempDir card;
        // The card starts without items, so every line read back at the end was put there by the
        // import.
        makeCardFolder(card.path(), {});
        FrmWizHijunImp w;
        toStart(w, 1, source.path(), card.path());
        ASSERT_TRUE(w.FraSakiGrid->isVisibleTo(&w));
        ASSERT_EQ(w.Spd_Kinrin->maxRows(), 4);
        ASSERT_EQ(w.Spd_Ruiji->maxRows(), 2);
        // Cells are addressed by column, then row. Column 3 joins the region's symbol with its
        // standard lot's, and column 4 names the neighbourhood found through F_JYOKYO_CODE.
        EXPECT_EQ(w.Spd_Ruiji->text(3, 1), "A-a1");
        EXPECT_EQ(w.Spd_Ruiji->text(4, 1), "近隣地域1-標準住宅地域");
        for (const int row : c.neighbourhoods)
            w.Spd_Kinrin->setChecked(SpreadBlock(1, row), true);
        for (const int row : c.similar)
            w.Spd_Ruiji->setChecked(SpreadBlock(1, row), true);
        ScriptedMessages messages;
        // Only the first of several messages is the yes/no question; the lone message about the
        // missing region takes Ok.
        for (int i = 0; i < c.messages.size(); ++i)
            messages.answer(i == 0 && c.messages.size() > 1 ? MessageAnswer::Yes : MessageAnswer::Ok);
        w.CmdOK->click();
        QStringList shown;
        for (const auto& m : messages.shown())
            shown << m.text;
        EXPECT_EQ(shown, c.messages);   // one question for every target
        EXPECT_EQ(w.CurrentPage(), 2);
        EXPECT_EQ(items(card.path(), source.path()), c.items);
        // Opening with counting writes TsSystem.ini beside the database, as the tests of
        // PatchHijunData show, so its absence means the source was not opened that way.
        EXPECT_FALSE(QFileInfo::exists(source.file("TsSystem.ini")));   // the source is only read
    }
}

// 開始 on the data page, before a target region is ticked: nothing is imported, the wizard says
// what is missing and shows the region choice.
TEST_F(HijunWizardTest, StartBeforeATargetRegionIsTickedShowsTheRegionChoice)
{
    TempDir card;
    makeCardFolder(card.path(), {});
    FrmWizHijunImp w;
    w.Prepare(card.path());
    w.OptPath[1]->click();
    w.ImTxtMotoPath->setText(source.path());
    w.CmdNext->click();
    ASSERT_EQ(w.CurrentPage(), 1);
    w.CsCmdDisp->click();
    w.findChild<QPushButton*>("CmdCheck0")->click();
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    // Pressed while page 1 is still shown, so the region grids have not been visited. The wizard
    // has to move to page 2 by itself.
    w.CmdOK->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, kNoRegion);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_TRUE(w.FraSakiGrid->isVisibleTo(&w));
    EXPECT_EQ(items(card.path(), source.path()), QStringList());
}

// Tests the copy inside one folder, option 2, where Prepare's folder is both source and target. It
// reuses the fixture's folders, and toCopy replaces toStart because this route asks for no path
// and skips the listing page.
class HijunCopyTest : public HijunWizardTest {
protected:
    // To page 2 of the copy inside the folder.
    void toCopy(FrmWizHijunImp& w, const QString& folder)
    {
        w.Prepare(folder);
        w.OptPath[2]->click();
        EXPECT_FALSE(w.PanPath->isVisibleTo(&w));
        w.CmdNext->click();
        ASSERT_EQ(w.CurrentPage(), 2);
        EXPECT_TRUE(w.PanCopyMsg->isVisibleTo(&w));
        EXPECT_FALSE(w.PanNormalMsg->isVisibleTo(&w));
    }
};

TEST_F(HijunCopyTest, SharedFolderCopiesATableToAnotherNameKindOrUse)
{
    const QString housing = MduValmora::RegionKindName(1);
    const QString commerce = MduValmora::RegionKindName(3);
    const QString all = "(全ての用途)";
    const QString allKinds = "(全ての地域)";
    // A shared folder's items carry side 0, symbol 0 and an empty similar symbol. The lines stand
    // in the order that items returns.
    const QStringList before{"0|0||1|優良住宅地域|表A|最寄商店街の性格|src見出し", "0|0||1|標準住宅地域|表A|幅員|src見出し",
                             "0|0||1|標準住宅地域|表A|舗装|src見出し", "0|0||3|高度商業地域|表A|幅員|src見出し"};
    // The quote in 表'B would end a text literal if the name were pasted into a statement as it
    // stands, so this case also covers how names reach the database. The last case copies a table
    // onto itself through the choice of all uses, which the check for an identical source and
    // target does not catch.
    const struct {
        QStringList from;   // table, kind, use
        QStringList to;
        QStringList messages;   // after the question
        QStringList added;
    } cases[] = {
        {{"表A", housing, "標準住宅地域"}, {"表'B", housing, "優良住宅地域"}, {"完了しました。"},
         {"0|0||1|優良住宅地域|表'B|幅員|src見出し", "0|0||1|優良住宅地域|表'B|舗装|src見出し"}},
        // its own name, kind and use (trailing blanks do not make another name)
        {{"表A", housing, "標準住宅地域"}, {"表A  ", housing, "標準住宅地域"}, {"取込元と取込先が同じです。"}, {}},
        {{"表A", allKinds, all}, {"表C", housing, all},
         {"取込元と取込先の地域が一致しません。",
          "違う地域のﾃﾞｰﾀは取り込めません。\r\n例えば住宅地の比準表を商業地に取り込むといったことは行えません。"},
         {}},
        {{"表A", housing, all}, {"表C", housing, all}, {"完了しました。"},
         {"0|0||1|優良住宅地域|表C|最寄商店街の性格|src見出し", "0|0||1|標準住宅地域|表C|幅員|src見出し",
          "0|0||1|標準住宅地域|表C|舗装|src見出し"}},
        // every item would land on itself: nothing is copied and nothing lost
        {{"表A", commerce, "高度商業地域"}, {"表A", commerce, all}, {"完了しました。"}, {}},
    };
    for (const auto& c : cases) {
        TempDir folder;
        makeHijun(folder.path(), {{5, 1, 1, "標準住宅地域", "表A", "幅員"}, {6, 1, 1, "標準住宅地域", "表A", "舗装"},
                                  {7, 2, 1, "優良住宅地域", "表A", "最寄商店街の性格"}, {8, 1, 3, "高度商業地域", "表A", "幅員"}});
        MduValmora::SetCardFolder(folder.path());
        FrmWizHijunImp w;
        toCopy(w, folder.path());
        EXPECT_EQ(w.LblChiiki[2]->text(), "地域名");
        choose(w.CboHijunMoto, c.from[0]);
        choose(w.CboChiikiMoto, c.from[1]);
        choose(w.CboYoutoMoto, c.from[2]);
        // The target name is typed, not chosen, since a copy may create a table that no list
        // contains yet.
        w.CboHijunSaki->setEditText(c.to[0]);
        choose(w.CboChiikiSaki[0], c.to[1]);
        choose(w.CboYoutoSaki[0], c.to[2]);
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        for (int i = 0; i < c.messages.size(); ++i)
            messages.answer(MessageAnswer::Ok);
        {
            const CopyAnswers none({});   // no overwrite question is expected
            w.CmdOK->click();
        }
        QStringList shown;
        for (const auto& m : messages.shown())
            shown << m.text;
        ASSERT_FALSE(shown.isEmpty());
        // The question shows the target name trimmed, so 表A with trailing blanks reads 表A, in line
        // with the later check that treats both as the same name.
        EXPECT_EQ(shown.first(), "選択された\r\n\r\n比準表名：『" + c.from[0] + "』\r\n地域名：『" + c.from[1]
                                     + "』\r\n用途名：『" + c.from[2] + "』\r\n\r\nの比準表を\r\n\r\n比準表名：『"
                                     + c.to[0].trimmed() + "』\r\n地域名：『" + c.to[1] + "』\r\n用途名：『" + c.to[2]
                                     + "』\r\n\r\nにコピーします。\r\n\r\nよろしいですか？");
        EXPECT_EQ(shown.mid(1), c.messages) << c.to.join('/').toStdString();
        QStringList expected = before + c.added;
        // The added lines are appended after the old ones, while items returns them ordered by the
        // database. For these values, sorting whole lines gives the same order as sorting by
        // columns.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(items(folder.path(), folder.path()), expected) << c.to.join('/').toStdString();
    }
}

TEST_F(HijunCopyTest, ACopyAgainMeetsTheOverwriteQuestionAndAddsNoItem)
{
    const QString housing = MduValmora::RegionKindName(1);
    FrmWizHijunImp w;
    toCopy(w, target.path());
    // The first round creates 表'B and expects no overwrite question; the second meets the copy
    // just made and overwrites it. One wizard serves both rounds, so its state after a finished
    // copy is tested too.
    for (const QStringList& buttons : {QStringList{}, QStringList{"CsCmdOverWriteAll"}}) {
        choose(w.CboHijunMoto, "表A");   // the lists are filled again after every copy
        choose(w.CboChiikiMoto, housing);
        choose(w.CboYoutoMoto, "標準住宅地域");
        w.CboHijunSaki->setEditText("表'B");
        choose(w.CboChiikiSaki[0], housing);
        choose(w.CboYoutoSaki[0], "標準住宅地域");
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
        CopyAnswers answers(buttons);
        w.CmdOK->click();
    }
    // Two lines remain after two copies, the source item and one copy, so overwriting replaces the
    // earlier copy and does not add another.
    EXPECT_EQ(items(target.path(), target.path()),
              (QStringList{"0|0||1|標準住宅地域|表'B|幅員|src見出し", "0|0||1|標準住宅地域|表A|幅員|src見出し"}));
}

TEST_F(HijunCopyTest, StartNeedsATargetNameAndBackReturnsToTheSource)
{
    FrmWizHijunImp w;
    toCopy(w, target.path());
    // Blanks alone count as no name. The check comes before the question, so a single Ok is all
    // that has to be scripted.
    w.CboHijunSaki->setEditText("   ");
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    w.CmdOK->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "コピー先の比準表名が未入力です。入力してください。");
    w.CmdBack->click();
    EXPECT_EQ(w.CurrentPage(), 0);   // the listing page is never shown
    EXPECT_TRUE(w.CmdNext->isEnabled());
}

TEST_F(HijunCopyTest, CardFolderCopiesToTheTickedRegionsOfTheSameSideAndUse)
{
    TempDir card;
    makeCardFolder(card.path(), {{5, 1, 1, "標準住宅地域", "表K", "幅員", 1, 1}, {6, 2, 1, "標準住宅地域", "表K", "街路", 1, 1},
                                 {7, 1, 1, "優良住宅地域", "表K", "幅員", 1, 3}});
    {
        auto db = dao::Database::open(card.file("Terrion.MDB"));
        // Stores 表K as the individual table of neighbourhoods 1 and 3. Neighbourhood 2 has neither
        // a name nor items of its own and is the one that receives the copy.
        db->execute("UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表K' WHERE F_FUGOU IN (1, 3)");
        db->close();
    }
    FrmWizHijunImp w;
    toCopy(w, card.path());
    EXPECT_EQ(w.LblChiiki[3]->text(), "近・類区分");
    EXPECT_TRUE(w.Spd->isVisibleTo(&w));
    EXPECT_FALSE(w.CboYoutoSaki[0]->isVisibleTo(&w));
    choose(w.CboHijunMoto, "表K");
    // For a card folder the same combo boxes change their role: the kind box holds the side,
    // neighbourhood or similar region, and the use box holds the region's symbol.
    choose(w.CboChiikiMoto, "近隣地域");
    choose(w.CboYoutoMoto, "1");
    EXPECT_EQ(w.LblYoutoName->text(), "標準住宅地域");
    EXPECT_EQ(w.CboChiikiSaki[0]->currentText(), "近隣地域");
    // The target side follows the source side and cannot be changed, so a neighbourhood's table is
    // copied only to neighbourhoods here.
    EXPECT_FALSE(w.CboChiikiSaki[0]->isEnabled());
    ASSERT_EQ(w.Spd->maxRows(), 2);   // the neighbourhoods of the same use
    EXPECT_EQ(w.Spd->text(3, 2), "2");
    w.CboHijunSaki->setEditText("表K");
    w.OptKbn[3]->click();   // individual factors only
    // Row 1 is the source region itself, ticked on purpose: it must be refused with its own
    // message without stopping the copy to row 2.
    for (const int row : {1, 2})
        w.Spd->setChecked(SpreadBlock(1, row), true);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    w.CmdOK->click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].text,
              "選択された\r\n\r\n比準表名：『表K』\r\n近隣地域・類似地域区分：『近隣地域』\r\n符号：『1』\r\n\r\n"
              "の比準表を\r\n\r\n比準表名：『表K』\r\n近隣地域・類似地域区分：『近隣地域』\r\n\r\nにコピーします。\r\n\r\nよろしいですか？");
    EXPECT_EQ(messages.shown()[1].text, "取込元と取込先が同じです。");   // the source region itself
    EXPECT_EQ(messages.shown()[2].text, "完了しました。");
    // The three original items are joined by just one, 幅員 of neighbourhood 2. The area factor 街路
    // is not copied because OptKbn[3] limits the copy to individual factors.
    EXPECT_EQ(items(card.path(), card.path()), (QStringList{"1|1||1|標準住宅地域|表K|幅員|src見出し", "1|1||1|標準住宅地域|表K|街路|src見出し",
                                               "1|2||1|標準住宅地域|表K|幅員|src見出し", "1|3||1|優良住宅地域|表K|幅員|src見出し"}));
}

// The regions listed as using a table are those that adopt it, whichever way they store it: by its
// name, by nothing (the first table holding their items) or, for area factors, by the individual
// name alone; a region naming another table is not listed.
TEST_F(HijunCopyTest, TheRegionsUsingATableAreThoseThatAdoptIt)
{
    TempDir card;
    QList<Item> tables;
    for (const int fugou : {1, 2, 3})
        for (const int kbn : {1, 2})
            tables.append({fugou * 10 + kbn, kbn, 1, fugou == 3 ? "優良住宅地域" : "標準住宅地域", "表K", "幅員", 1, fugou});
    // Each of regions 1 to 3 holds 表K with one individual and one area item, under codes such as
    // 21 and 22 for region 2. The use follows the region's own, so region 3 gets the superior one.
    makeCardFolder(card.path(), tables);
    {
        auto db = dao::Database::open(card.file("Terrion.MDB"));
        // Region 1 stores both names and region 3 the individual one alone. Region 2 is not
        // touched and stores nothing, while region 4 names 表Z and so must stay out of every list.
        db->execute("UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表K', F_CHIIKI_HIJUN_NAME = '表K' WHERE F_FUGOU = 1");
        db->execute("UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表K' WHERE F_FUGOU = 3");
        db->execute("UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = '表Z', F_CHIIKI_HIJUN_NAME = '表Z' WHERE F_FUGOU = 4");
        db->close();
    }
    const struct {
        int option; // OptKbn: 5 both kinds, 3 individual, 4 area
        QStringList regions;
    } cases[] = {{5, {"1", "2", "3"}}, {3, {"1", "2", "3"}}, {4, {"1", "2", "3"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        FrmWizHijunImp w;
        toCopy(w, card.path());
        // Option 5 is not clicked because it is expected to be the state the page opens with. The
        // kind is set before the table is chosen, as the list of regions depends on both.
        if (c.option != 5)
            w.OptKbn[c.option]->click();
        choose(w.CboHijunMoto, "表K");
        choose(w.CboChiikiMoto, "近隣地域");
        QStringList listed;
        for (int i = 0; i < w.CboYoutoMoto->count(); ++i)
            listed << w.CboYoutoMoto->itemText(i);
        EXPECT_EQ(listed, c.regions);
    }
}

// Over the seven ways a region stores its tables' names, the regions listed as using a table are
// those that adopt it for the factor kinds chosen: neighbourhood 1 and its similar region A, whose
// items both tables hold.
TEST_F(HijunCopyTest, TheRegionsUsingATableAreThoseThatAdoptItWhateverTheyStore)
{
    TempDir card;
    QList<Item> tables;
    int code = 0;
    // Two tables, two factor kinds and two regions give 8 items. As both tables hold the same
    // items for both regions, only the stored names decide which table a region adopts.
    for (const QString& name : {AdoptionStates::kFirst, AdoptionStates::kSecond})
        for (const int kbn : {1, 2}) {
            tables.append({++code, kbn, 1, "標準住宅地域", name, "幅員", 1, 1});
            tables.append({++code, kbn, 1, "標準住宅地域", name, "幅員", 2, 0, "A"});
        }
    makeCardFolder(card.path(), tables);
    for (const AdoptionStates::State& state : AdoptionStates::All()) {
        SCOPED_TRACE(state.label);
        {
            auto db = dao::Database::open(card.file("Terrion.MDB"));
            // One statement serves both tables: 11 is neighbourhood 1 in T_JYOKYO and 21 is region
            // A in T_RUIJI, and neither code occurs in the other table.
            for (const char* table : {"T_JYOKYO", "T_RUIJI"})
                db->execute(QString("UPDATE %1 SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ? WHERE F_CODE IN (11, 21)").arg(table),
                            {state.hyojun, state.chiiki});
            db->close();
        }
        for (const int option : {3, 4, 5}) { // OptKbn: individual, area, both kinds
            FrmWizHijunImp w;
            toCopy(w, card.path());
            if (option != 5)
                w.OptKbn[option]->click();
            for (const QString& name : {AdoptionStates::kFirst, AdoptionStates::kSecond}) {
                // With one factor kind chosen, the table adopted for that kind alone must match.
                // With both kinds, the state itself tells whether the region adopts the table.
                const bool adopts = option == 3 ? state.kobetsu == name : option == 4 ? state.area == name : state.adopts(name);
                // The two sides label their regions differently: a neighbourhood by its bare
                // symbol, a similar region by its symbol and its neighbourhood.
                for (const auto& [side, region] : {std::pair{"近隣地域", "1"}, std::pair{"類似地域", "A-近隣地域1"}}) {
                    SCOPED_TRACE(QString("option %1, %2, %3").arg(option).arg(name, side).toStdString());
                    choose(w.CboHijunMoto, name);
                    choose(w.CboChiikiMoto, side);
                    QStringList listed;
                    for (int i = 0; i < w.CboYoutoMoto->count(); ++i)
                        listed << w.CboYoutoMoto->itemText(i);
                    // A table that the region does not adopt must leave the list empty. The same
                    // wizard goes through both tables and sides, so entries left over from the
                    // previous choice would fail here.
                    EXPECT_EQ(listed, adopts ? QStringList{region} : QStringList{});
                }
            }
        }
    }
}

} // namespace

namespace {

TEST_F(HijunCopyTest, EveryPageShowsItsCaptionsWhole)
{
    TempDir card;
    // The copy page for a card needs a table to offer, so neighbourhood 1 gets one item of 表K.
    makeCardFolder(card.path(), {{5, 1, 1, "標準住宅地域", "表K", "幅員", 1, 1}});
    FrmWizHijunImp w;
    w.Prepare(target.path());
    checkPicture(w, "hijun-page0");
    toStart(w, 1, source.path());
    checkPicture(w, "hijun-page2-shared");
    // Page 1 is pictured on the way back from page 2, since toStart passes it without stopping; by
    // then its list is filled and ticked.
    w.CmdBack->click();
    checkPicture(w, "hijun-page1");
    // Shared and card targets lay out page 2 differently, as do the two kinds of copy, so each
    // gets a wizard of its own and no panel carries over from an earlier picture.
    FrmWizHijunImp toCard;
    toStart(toCard, 1, source.path(), card.path());
    checkPicture(toCard, "hijun-page2-card");
    FrmWizHijunImp copy;
    toCopy(copy, target.path());
    checkPicture(copy, "hijun-copy-shared");
    FrmWizHijunImp copyCard;
    toCopy(copyCard, card.path());
    checkPicture(copyCard, "hijun-copy-card");
}

} // namespace
