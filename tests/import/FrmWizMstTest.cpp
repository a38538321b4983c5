/*
 * Runs the master import wizard by clicking its own controls against small databases in temporary
 * folders, then reads the target back with SQL. The fixture prepares a target and a source that
 * differ in a few planned rows, and run() takes one wizard from its folder page to the closing
 * message. Answers to message boxes and choosers are scripted before the click that raises them,
 * and databases are closed before a wizard works on them.
 */
#include "ShiftJisFolder.h"
#include "WizardTestSupport.h"
#include "import/wizards/FrmWizMst.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace wiztest;

namespace {

class MasterWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        makeMst(target.path());
        makeMst(source.path());
        auto src = dao::Database::open(source.file("Mst.MDB"));
        // Source eras: 平成 and 令和 renamed, one new era; Tokyo under another code, with wards.
        src->execute("UPDATE T_ERA SET F_NAME = F_NAME || '改' WHERE F_DISPCODE IN (19890107, 20190430)");
        src->execute("INSERT INTO T_ERA VALUES (9, 20991231, '新元号')");
        // The target has code 2 for the same prefecture, so wards copied with their source parent
        // would show up as 7.
        src->execute("UPDATE T_KEN SET F_CODE = 7");
        src->execute("UPDATE T_SHI SET F_PARENT_CODE = 7, F_NAME = F_NAME || '新'");
        // Inserted after the renaming above, so 港区 carries no 新 and stands for a ward the target
        // lacks.
        src->execute("INSERT INTO T_SHI VALUES (3, 7, 103, '港区', '港区', '', '')");
        src->close();
    }
    // The setting outlives the fixture, so it is cleared before the temporary folder it names is
    // removed.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    // Opens on the master, lists the source, marks every row and starts with the overwrite option.
    QList<MessageRequest> run(const QString& master, const QString& ken, bool overwrite)
    {
        FrmWizMst w;
        w.Prepare(target.path(), master, ken);
        w.ImTxtMotoPath->setText(source.path());
        w.CmdNext->click();
        EXPECT_EQ(w.CurrentPage(), 1);
        w.findChild<QPushButton*>("CmdCheck0")->click();
        w.CmdNext->click();
        // Index 0 overwrites matched rows, index 1 leaves them as they are.
        w.OptOverwrite[overwrite ? 0 : 1]->click();
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        w.CmdOK->click();
        return messages.shown();
    }

    TempDir program, target, source;
};

TEST_F(MasterWizardTest, OverwritesOrIgnoresMatchedRowsAsChosen)
{
    const struct {
        bool overwrite;
        QStringList eras;
    } cases[] = {
        {true, {"1|19261224|昭和", "2|19890107|平成改", "3|20190430|令和改", "4|20991231|新元号"}},
        {false, {"1|19261224|昭和", "2|19890107|平成", "3|20190430|令和", "4|20991231|新元号"}},
    };
    for (const auto& c : cases) {
        // Both files go first, otherwise the second option would start from the rows the first one
        // imported.
        QFile::remove(target.file("Mst.MDB"));
        QFile::remove(source.file("Mst.MDB"));
        SetUp();   // fresh folders for each option
        const auto shown = run("T_ERA", "", c.overwrite);
        EXPECT_EQ(shown.last().text, "取り込み終了しました！");
        auto db = dao::Database::open(target.file("Mst.MDB"));
        // The new era has code 9 in the source but arrives as 4, the number after the target's
        // last, under either option.
        EXPECT_EQ(rows(*db, "SELECT * FROM T_ERA ORDER BY F_CODE"), c.eras);
        db->close();
    }
}

TEST_F(MasterWizardTest, MunicipalitiesLandUnderTheTargetPrefectureOfTheSameName)
{
    const auto shown = run("T_KEN", "東京都", true);
    EXPECT_EQ(shown.last().text, "取り込み終了しました！");
    auto db = dao::Database::open(target.file("Mst.MDB"));
    EXPECT_EQ(rows(*db, "SELECT F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME FROM T_SHI ORDER BY F_CODE"),
              (QStringList{"1|2|101|千代田区新", "2|2|102|中央区新", "3|2|103|港区"}));
    // With no prefecture left in the target, the name given to Prepare has no row to put the wards
    // under.
    db->execute("DELETE FROM T_KEN");
    db->close();
    FrmWizMst w;
    w.Prepare(target.path(), "T_KEN", "東京都");
    w.ImTxtMotoPath->setText(source.path());
    w.CmdNext->click();
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    w.CmdOK->click();   // nothing marked
    EXPECT_EQ(messages.shown().last().text, "取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。");
    w.findChild<QPushButton*>("CmdCheck0")->click();
    messages.answer(MessageAnswer::Ok);
    w.CmdOK->click();
    EXPECT_EQ(messages.shown().last().text,
              "取り込み先に『東京都』\r\nが存在しません。このｳｨﾝﾄﾞｳを閉じて都道府県の\r\n設定をまず行ってください。\r\n");
}

} // namespace

// A source folder another system named in Shift_JIS (データ) chosen in the chooser: the box shows it
// as its text, which names the folder back, and its masters are listed from there.
TEST_F(MasterWizardTest, ASourceChosenInAFolderNamedInShiftJisShowsAsTextAndIsListed)
{
    const ShiftJisFolder named(source.path(), "\x83\x66\x81\x5B\x83\x5E");
    ASSERT_TRUE(named.made());
    makeMst(named.path());
    FrmWizMst w;
    w.Prepare(target.path(), "T_ERA", "");
    w.OptPath[1]->click();
    ScriptedFileDialogs chooser;
    chooser.answer(named.path());
    w.CsCmdRefer->click();
    EXPECT_EQ(w.ImTxtMotoPath->text(), source.path() + "/データ");
    w.CmdNext->click();
    // The plain master has three eras while the one in the parent folder has four, so the count
    // tells which folder was listed.
    EXPECT_EQ(w.LvwList->topLevelItemCount(), 3);
}

TEST_F(MasterWizardTest, EveryPageShowsItsCaptionsWhole)
{
    FrmWizMst w;
    w.Prepare(target.path(), "T_ERA", "");
    checkPicture(w, "mst-page0");
    w.ImTxtMotoPath->setText(source.path());
    w.CmdNext->click();
    checkPicture(w, "mst-page1");
    // The option page opens with no row marked; a missing selection is reported by CmdOK.
    w.CmdNext->click();
    checkPicture(w, "mst-page2");
}
