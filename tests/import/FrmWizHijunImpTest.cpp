#include "WizardTestSupport.h"
#include "foundation/MduValmora.h"
#include "import/wizards/FrmWizHijunImp.h"
#include "platform/grid/SpreadGrid.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMidashi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace wiztest;

namespace {

// A shared folder's Hijun.MDB (of another program when `foreign`) and its items:
// (F_CODE, F_KBN, region kind, use, table name, item name), each with one rank, difference and
// condition row.
void makeHijun(const QString& folder, const QList<std::tuple<int, int, int, QString, QString, QString>>& items,
               bool foreign = false)
{
    auto db = newDb(folder + "/Hijun.MDB");
    if (foreign)
        db->execute("UPDATE T_VER SET F_APPNAME = 'TERRION_V6'");
    createTableOf(*db, ClsTHijunMain());
    createTableOf(*db, ClsTHijunMidashi());
    createTableOf(*db, ClsTHijunKakusa());
    createTableOf(*db, ClsTHijunJyoken());
    for (const auto& [code, kbn, kind, use, name, item] : items) {
        db->execute("INSERT INTO T_MAIN (F_CODE, F_KBN, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU, F_CHIIKI_KBN,"
                    " F_YOUTO_NAME, F_HIJUN_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME, F_SEQ) VALUES (?, ?, 0, 0, '', ?, ?, ?, '街路条件', ?, ?)",
                    {code, kbn, kind, use, name, item, code});
        db->execute("INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE) VALUES (?, ?, 1, ?)",
                    {code, code, QString("%1見出し").arg(folder.right(3))});
        db->execute("INSERT INTO T_JYOKEN (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_VALUE) VALUES (?, ?, 1, 1, 'src')", {code, code});
    }
    db->close();
}

class HijunWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        MduValmora::SetCardFolder(target.path());   // a shared target
        makeHijun(target.path(), {{1, 1, 1, "標準住宅地域", "表A", "幅員"}});
        makeHijun(source.path(), {{5, 1, 1, "標準住宅地域", "表A", "幅員"}, {6, 1, 1, "標準住宅地域", "表A", "舗装"},
                                  {7, 2, 1, "優良住宅地域", "表A", "最寄商店街の性格"}, {8, 1, 3, "高度商業地域", "表A", "幅員"}});
    }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Source option, source folder, 次へ to page 1, the list shown and every item ticked, 次へ to page 2.
    void toStart(FrmWizHijunImp& w, int option, const QString& folder)
    {
        w.Prepare(target.path());
        w.OptPath[option]->click();
        w.ImTxtMotoPath->setText(folder);
        w.CmdNext->click();
        ASSERT_EQ(w.CurrentPage(), 1);
        w.CsCmdDisp->click();
        w.findChild<QPushButton*>("CmdCheck0")->click();
        w.CmdNext->click();
        ASSERT_EQ(w.CurrentPage(), 2);
    }

    QStringList targetItems()
    {
        auto db = dao::Database::open(target.file("Hijun.MDB"));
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
    TempDir noHijun, empty, emptyTarget;
    makeHijun(empty.path(), {});
    const QString missing = source.file("none");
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
        EXPECT_EQ(messages.shown().value(0).text, c.message);
    }
    FrmWizHijunImp w;
    w.Prepare(target.path());
    w.OptPath[1]->click();
    w.ImTxtMotoPath->setText(source.path());
    EXPECT_TRUE(w.CheckFolders());
}

TEST_F(HijunWizardTest, SharedTargetOverwritesSkipsOrCancelsAsAnswered)
{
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
            CopyAnswers answers(c.buttons);
            w.CmdOK->click();
        }
        EXPECT_EQ(messages.shown()[0].text, "選択された4件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？\r\n\r\n"
                                            "（※地域・用途が違うところに関しては取り込みをしません。）");
        const QStringList items = targetItems();
        EXPECT_EQ(items.size(), c.items) << c.buttons.join(',').toStdString();
        const QString expectedRank = (c.buttons.first() == "CsCmdOverWriteAll" ? source : target).path().right(3) + "見出し";
        EXPECT_TRUE(items.contains("1|標準住宅地域|幅員|" + expectedRank)) << items.join(' ').toStdString();
    }
}

TEST_F(HijunWizardTest, OlderEditionItemsAreRenamedWithoutTheIdentityWarning)
{
    TempDir old;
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
    HijunImportStore::Source source;
    EXPECT_EQ(source.Path(old.path(), false), old.file("Hijun.MDB"));   // another source is read as it stands
    const QString copy = source.Path(old.path(), true);
    ASSERT_NE(copy, old.file("Hijun.MDB"));
    auto db = dao::Database::open(copy, false, true);
    EXPECT_EQ(countRows(*db, "Customers"), 91);
}

} // namespace
