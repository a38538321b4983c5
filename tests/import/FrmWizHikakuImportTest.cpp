/*
 * Drives the import wizard through its own buttons and text boxes and checks what it lists, what
 * messages it shows and what it writes to a temporary Hikaku.MDB. The usual path is open(), then
 * listFile() or listFolder() to build the listing page, markAll() to tick the rows, and a click on
 * CmdOK to import. Clicks run to completion before returning, so the answers to message boxes must
 * be queued before the click that raises them. The wizard's kind number decides the target table:
 * 1 is T_KOUJI, 2 T_KIJUN, 3 T_TORIJIREI and 4 T_SHUEKI. Results are read back with plain SQL over
 * a separate connection.
 */
#include "foundation/MduMain.h"
#include "import/wizards/FrmWizHikakuImport.h"
#include "platform/TextLineReader.h"
#include "screens/ClaSpread.h"
#include "widgets/grid/SpreadGrid.h"
#include "ShiftJisFolder.h"
#include "ShownWords.h"
#include "WizardTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace wiztest;

namespace {

// Values are addressed by bracketed item paths, outer group first. The first number lands in
// F_NUMBER1 and the second in F_NUMBER3, with F_NUMBER2 left at 0, so A-1 and 7 are read back as
// "A-1|0|7".
const QString kNo1 = "[取引事例番号][取引事例番号1]";
const QString kNo2 = "[取引事例番号][取引事例番号2]";

// The 2011 transaction file of the table tests: a flat site with a registration date, a sloped
// one with a contract date and a facility, and a line without a number.
QList<Line> jirei10Lines()
{
    // The zeros are there to force fallbacks. A-1 has contract date 0 and corrected price 0, so
    // the registration date 20110815 and the unit price 500000 must be taken; B-2 has a contract
    // date and a corrected price of 600000, which must win over its unit price of 1. A-1 also
    // carries a slope of 9 with the slope flag "0", and B-2 a city code, 999, that yields no city
    // name.
    return {
        Line{{{kNo1, "A-1"}, {kNo2, "7"}, {"[市区町村コード][県コード]", "13"},
              {"[市区町村コード][市区町村コード]", "101"}, {"[所在地]", "千代田"}, {"[地番]", "1-2"},
              {"[取引時点][契約日]", 0}, {"[取引時点][登記原因日]", 20110815}, {"[取引価格][更地価格等補正]", 0},
              {"[取引価格][土地単価]", 500000}, {"[類型][区分]", "1"}, {"[建付原価の補正][スラッシュフラグ]", "0"},
              {"[画地条件][間口・奥行][間口]", 12.5}, {"[画地条件][間口・奥行][奥行]", 20},
              {"[画地条件][傾斜度][有無]", "0"}, {"[画地条件][傾斜度][傾斜度]", 9}, {"[画地条件][規模][公簿]", 0},
              {"[画地条件][規模][実測]", 150.5}, {"[行政的条件][主たる用途地域]", "5"},
              {"[街路条件][前面道路][舗装の状態]", "1"}, {"[環境条件][供給処理施設][公共下水道]", "2"}}},
        Line{{{kNo1, "B-2"}, {kNo2, "8"}, {"[市区町村コード][県コード]", "13"},
              {"[市区町村コード][市区町村コード]", "999"}, {"[取引時点][契約日]", 20190501},
              {"[取引価格][更地価格等補正]", 600000}, {"[取引価格][土地単価]", 1}, {"[類型][区分]", "5"},
              {"[取引の事情][事情の内容][区分]", "3"}, {"[建付原価の補正][スラッシュフラグ]", "1"},
              {"[画地条件][傾斜度][有無]", "1"}, {"[画地条件][傾斜度][傾斜度]", 5}, {"[画地条件][傾斜度][向き]", "7"},
              {"[環境条件][危険・嫌悪施設][状態]", "高圧線"}, {"[行政的条件][主たる用途地域]", "10"}}},
        Line{{{kNo1, ""}, {kNo2, "9"}}},
    };
}

// Each test gets its own program folder, card folder and source folder, so no test sees the
// settings or cases of another.
class CaseWizardTest : public ::testing::Test {
protected:
    // The program folder has to be set before a wizard exists, because Import.ini and the Temp
    // work folder are found under it. The card must be complete as well, since Prepare refuses one
    // without its master or title database.
    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        makeCard(card.path());
    }
    // The wizard goes first: unloading it writes the source path to Import.ini, and that write
    // needs the program folder still set to the temporary one.
    void TearDown() override
    {
        wizard.reset();
        AppPaths::setProgramFolder(QString());
    }

    // Assigning the new wizard destroys the previous one, so references to the old widgets end
    // here. Prepare runs after that, and a failure is recorded without stopping the test.
    FrmWizHikakuImport& open(int kind)
    {
        wizard = std::make_unique<FrmWizHikakuImport>();
        EXPECT_TRUE(wizard->Prepare(card.path(), kind));
        return *wizard;
    }

    // The file option, the source and 次へ: the listing page is built.
    void listFile(const QString& source, bool form2006 = false)
    {
        // Index 1 of OptDataKbn chooses a file source, and index 1 of OptDataNendo the 2006 form.
        // Without that second click the wizard stays on the 2011 form, which is why it is the
        // default here.
        wizard->OptDataKbn[1]->click();
        if (form2006)
            wizard->OptDataNendo[1]->click();
        wizard->ImTxtMotoPath->setText(source);
        wizard->CmdNext->click();
    }

    // Clicks no source option, so it relies on the folder option being the one selected in a
    // freshly opened wizard.
    void listFolder(const QString& source)
    {
        wizard->ImTxtMotoPath->setText(source);
        wizard->CmdNext->click();
    }

    // The button is found by its object name. The same click serves both listings, the grid rows
    // of a file and the tree items of a folder.
    void markAll() { wizard->findChild<QPushButton*>("CmdCheck0")->click(); }

    // Opens a new connection on each call. Tests close it before they let the wizard import again,
    // so that the wizard does not work beside an open test connection.
    dao::DatabasePtr target() { return dao::Database::open(card.file("Hikaku.MDB")); }

    // Members are destroyed in reverse order, so the wizard, declared last, would still go before
    // the folders it uses.
    TempDir program, card, source;
    std::unique_ptr<FrmWizHikakuImport> wizard;
};

// The value a skipped line lacks, as the report names it: 「<n>行目：<value>がありません。」.
QString missingOf(const QString& report)
{
    // Takes the text from the first full-width colon up to がありません. "3行目：取引事例番号1がありません。" gives
    // "取引事例番号1"; with several skipped lines only the first one's value is returned.
    return report.section(u'：', 1).section(QStringLiteral("がありません"), 0, 0);
}

// Follows one file through listing, first import and re-import. The file name is written in lower
// case on purpose, while the other tests use JIREI10.TXT.
TEST_F(CaseWizardTest, Jirei10Of2011ImportsCasesAndFactorRowsAndReportsTheSkippedLine)
{
    writeUniFmt<clsUniFmt2011>(source.file("jirei10.txt"), 2, jirei10Lines());   // found whatever its case
    open(3);
    listFile(source.path());
    // The line without a number is listed too: it is refused at import, not at listing. The grid
    // has three columns beyond the 210 items of the file.
    ASSERT_EQ(wizard->Spd->maxRows(), 3);
    EXPECT_EQ(wizard->Spd->maxCols(), 210 + 3);
    markAll();
    ScriptedMessages messages;
    // One answer for each box in order: the confirmation, the completion notice and the report of
    // skipped lines.
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    wizard->CmdOK->click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].text, "印にﾁｪｯｸを入れた3件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？");
    EXPECT_EQ(messages.shown()[1].text, "取込が完了しました！");
    EXPECT_EQ(messages.shown()[2].text, "次の行は取り込みませんでした。\r\n3行目：取引事例番号1がありません。");
    // The value named in the report has to be a word the user can find in the wizard, so nothing
    // may remain after comparing it with the words shown there.
    EXPECT_EQ(unshownPart(missingOf(messages.shown()[2].text), shownWords(*wizard)), QString());

    auto db = target();
    // Dates are split into era, year, month and day: 20110815 becomes 平成 23, and 20190501, the
    // first day of the era, becomes 令和 1. The slash flag is inverted on the way, "0" giving 1 and
    // "1" giving 0. A missing circumstance gives 正常, while code "3" leaves the column empty.
    EXPECT_EQ(rows(*db, "SELECT F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_KEN, F_SHI, F_SHOZAI, F_JIREI_JITEN_ERA,"
                        " F_JIREI_JITEN_YY, F_JIREI_JITEN_MM, F_JIREI_JITEN_DD, F_JIREI_KAKAKU, F_JIREI_RUIKEI,"
                        " F_JIREI_JIJYO_NAIYO, F_JIREI_TATE_KBN FROM T_TORIJIREI ORDER BY F_NUMBER1"),
              (QStringList{"A-1|0|7||東京都|千代田区|千代田1-2|平成|23|8|15|500000|更地|正常|1",
                           "B-2|0|8||東京都|||令和|1|5|1|600000|||0"}));
    // Both cases have 38 rows but not the same items: A-1 has a depth ratio and no hazard wording,
    // B-2 the hazard wording and no ratio.
    EXPECT_EQ(rows(*db, "SELECT c.F_NUMBER1, COUNT(*) FROM T_TORIJIREI c JOIN T_TORIJIREI_HYOJUN f"
                        " ON f.F_PARENT_CODE = c.F_CODE GROUP BY c.F_NUMBER1 ORDER BY 1"),
              (QStringList{"A-1|38", "B-2|38"}));
    const auto factor = [&](const QString& number, const QString& condition, const QString& item) {
        const auto r = rows(*db, "SELECT f.F_DATA, f.F_RANK, f.F_PRINT_KBN FROM T_TORIJIREI c JOIN T_TORIJIREI_HYOJUN f"
                                 " ON f.F_PARENT_CODE = c.F_CODE WHERE c.F_NUMBER1 = '" + number
                                 + "' AND f.F_JYOKEN_NAME = '" + condition + "' AND f.F_KOMOKU_NAME = '" + item + "'");
        return r.isEmpty() ? QString("<none>") : r.first();
    };
    // The ratio is depth over frontage, 20 / 12.5 = 1.6, and has no row when neither is given. The
    // registered area of 0 gives way to the measured 150.5. A slope flag of "0" makes the site
    // flat with slope 0 although the file says 9; with "1" the angle 5 and the direction are kept.
    // Facilities the file leaves out come back as 無.
    const struct {
        const char* number;
        const char* condition;
        const char* item;
        const char* expected;
    } cases[] = {
        {"A-1", "画地条件", "奥行/間口", "1.6|普通|1"},
        {"A-1", "画地条件", "地積", "150.5|普通|1"},
        {"A-1", "画地条件", "傾斜の程度-平坦区分", "平坦地|普通|1"},
        {"A-1", "画地条件", "傾斜の程度", "0|普通|1"},
        {"A-1", "画地条件", "傾斜の方向", "|普通|1"},
        {"A-1", "街路条件", "舗装", "アスファルト舗装|普通|1"},
        {"A-1", "環境条件", "下水道", "可能|普通|1"},
        {"A-1", "環境条件", "上水道", "無|普通|1"},
        {"A-1", "環境条件", "危険施設・処理施設等の有無", "無|普通|1"},
        {"A-1", "環境条件", "危険施設・処理施設等の有無-有文言", "<none>"},
        {"A-1", "行政的条件", "用途地域等の地域・地区等", "商業地域|普通|1"},
        {"A-1", "交通・接近条件", "最寄駅への接近性-場所", "||1"},
        {"B-2", "画地条件", "奥行/間口", "<none>"},
        {"B-2", "画地条件", "傾斜の程度-平坦区分", "傾斜地|普通|1"},
        {"B-2", "画地条件", "傾斜の角度", "5|普通|1"},
        {"B-2", "画地条件", "傾斜の方向", "北西|普通|1"},
        {"B-2", "環境条件", "危険施設・処理施設等の有無", "有|普通|1"},
        {"B-2", "環境条件", "危険施設・処理施設等の有無-有文言", "高圧線|普通|1"},
        {"B-2", "行政的条件", "用途地域等の地域・地区等", "用途地域の指定はない|普通|1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(factor(c.number, c.condition, c.item), c.expected) << c.number << " " << c.item;

    // A re-import updates: no second case, and the rank the user set stays.
    db->execute("UPDATE T_TORIJIREI_HYOJUN SET F_RANK = '優る', F_DATA = 'x' WHERE F_KOMOKU_NAME = '舗装'");
    // The 'x' is a value the file does not hold, so its disappearance shows that the data was
    // rewritten while the rank beside it was left alone.
    db->close();
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    // No new listing is made: the grid and its ticks outlast the first import, and the same three
    // lines run again.
    wizard->CmdOK->click();
    db = target();
    EXPECT_EQ(countRows(*db, "T_TORIJIREI"), 2);
    // Twice 38 rows, so the second run added none beside the existing ones.
    EXPECT_EQ(countRows(*db, "T_TORIJIREI_HYOJUN"), 76);
    EXPECT_EQ(factor("A-1", "街路条件", "舗装"), "アスファルト舗装|優る|1");
}

// Covers two layouts whose items have different paths from those of the 2011 form: location and
// lot in one item, and a single date instead of a contract and a registration date.
TEST_F(CaseWizardTest, Jirei10Of2006AndJirei31ImportWithTheirOwnItems)
{
    writeUniFmt<clsUniFmt>(source.file("JIREI10.TXT"), 2,
                           {Line{{{kNo1, "C-3"}, {kNo2, "1"}, {"[所在及び地番]", "中央1-1"}, {"[取引時点][時点]", 19890108},
                                  {"[画地条件][間口・奥行][間口]", 10}, {"[画地条件][間口・奥行][奥行]", 30}}}});
    open(3);
    listFile(source.path(), true);
    EXPECT_EQ(wizard->Spd->maxCols(), 186 + 3);
    markAll();
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    wizard->CmdOK->click();
    auto db = target();
    // 19890108 is the first day of 平成, so the year must come out as 1 and not as a year of the era
    // before.
    EXPECT_EQ(rows(*db, "SELECT F_NUMBER1, F_SHOZAI, F_JIREI_JITEN_ERA, F_JIREI_JITEN_YY FROM T_TORIJIREI"),
              QStringList{"C-3|中央1-1|平成|1"});
    // The 2006 form writes no frontage, depth or ratio rows of their own.
    EXPECT_EQ(countRows(*db, "T_TORIJIREI_HYOJUN"), 35);
    db->close();

    TempDir incomeFolder;
    writeUniFmt<clsUniFmt>(incomeFolder.file("JIREI31.TXT"), 2,
                           {Line{{{"[収益事例番号][収益事例番号1]", "S-1"}, {"[収益事例番号][収益事例番号2]", "4"},
                                  {"[所在地][所在地番]", "丸の内1"}, {"[所有者]", "甲"}, {"[契約の事情][補正率]", 95},
                                  {"[画地条件][傾斜度][傾斜有無]", "0"}, {"[画地条件][傾斜度][傾斜度]", 3}}}});
    wizard.reset();
    open(4);
    // The 2006 option is not chosen although clsUniFmt wrote the file. Kind 4 still accepts its
    // 124 items.
    listFile(incomeFolder.path());
    EXPECT_EQ(wizard->Spd->maxCols(), 124 + 3);
    markAll();
    messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    wizard->CmdOK->click();
    db = target();
    EXPECT_EQ(rows(*db, "SELECT F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_SHOZAI, F_JIREI_SHOYU_MAE, F_JIREI_JIJYO_HOSEI"
                        " FROM T_SHUEKI"),
              QStringList{"S-1|0|4||丸の内1|甲|95"});
    // As with the transaction cases, the flag "0" overrides the slope: the 3 in the file is stored
    // as 0 and the site as 平坦地.
    EXPECT_EQ(rows(*db, "SELECT F_DATA FROM T_SHUEKI_HYOJUN WHERE F_KOMOKU_NAME IN ('傾斜の程度-平坦区分', '傾斜の程度')"
                        " ORDER BY F_CODE"),
              (QStringList{"平坦地", "0"}));
    EXPECT_EQ(countRows(*db, "T_SHUEKI_HYOJUN"), 35);
}

TEST_F(CaseWizardTest, FilesOfAnotherItemCountAreRefusedAtListing)
{
    // The base-land layout of the 2006 form has 185 items; the 2011 file read as 2006 has 210.
    TempDir base, form2011;
    // The second argument of the writer picks the layout. With 1 the file has 185 items, a single
    // one short of the 186 of the transaction layout, so a loose check on the count would let it
    // through.
    writeUniFmt<clsUniFmt>(base.file("JIREI10.TXT"), 1, {Line{{{kNo1, "K-1"}}}});
    writeUniFmt<clsUniFmt2011>(form2011.file("JIREI10.TXT"), 2, {Line{{{kNo1, "K-1"}}}});
    // The base-land file is refused under both forms, and the 2011 file under the 2006 one. A
    // wrong choice of form is caught by the item count alone.
    const struct {
        QString folder;
        bool form2006;
    } cases[] = {{base.path(), true}, {base.path(), false}, {form2011.path(), true}};
    for (const auto& c : cases) {
        open(3);
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Ok);
        listFile(c.folder, c.form2006);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, "このファイルは取り込みできません。\r\n");
        EXPECT_EQ(wizard->Spd->maxRows(), 0);
    }
}

// The listing is bounded by the memory its grid takes, not by a count of lines: a 210-item file
// past the old bound of 7,142 lines lists whole; a file the budget cannot hold is refused before
// it is read, naming its lines and both sizes; a line too long is refused by its number.
TEST_F(CaseWizardTest, FilesPastTheListingBudgetAreRefusedBeforeListing)
{
    // 209 commas separate 210 empty fields, the item count the 2011 form expects. The lines hold
    // no data, so only their number and columns matter.
    const QByteArray line210 = QByteArray(209, ',') + "\r\n";
    const struct {
        int kind;
        const char* file;
        QByteArray bytes;
        qint64 budget; // 0: the machine's
        QString message; // empty: listed, every line a row
        int rows;
    } cases[] = {
        {3, "JIREI10.TXT", line210.repeated(7143), 0, "", 7143},
        {3, "JIREI10.TXT", line210.repeated(7143), 8 << 20, "このファイル（7,143 行）を一覧に表示するには約 13 MB のメモリが必要ですが、使えるメモリは約 8 MB です。", 0},
        {3, "JIREI10.TXT", QByteArray(TextLineReader::kMaxLineBytes + 1, ','), 0, TextLineReader::lineTooLongMessage(1), 0},
        {1, "kouji.csv", "h,,H31,公示\r\n" + QByteArray("\n").repeated(30000), 1 << 20, "このファイル（30,001 行）を一覧に表示するには約 38 MB のメモリが必要ですが、使えるメモリは約 1 MB です。", 0},
        {2, "kijun.csv", "h,,H31,基準\r\n\r\n" + QByteArray(TextLineReader::kMaxLineBytes + 1, '1'), 0, TextLineReader::lineTooLongMessage(3), 0},
    };
    for (const auto& c : cases) {
        TempDir folder;
        folder.write(c.file, c.bytes);
        open(c.kind);
        if (c.budget)
            wizard->SetListingMemory(c.budget);
        ScriptedMessages messages;
        // Nothing is queued for a file that should list, and the check below expects that no box
        // appeared.
        if (!c.message.isEmpty())
            messages.answer(MessageAnswer::Ok);
        // The unified form is given as a folder in which the wizard finds the file itself; a price
        // list is given as the path of the file.
        listFile(c.kind == 3 ? folder.path() : folder.file(c.file));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1) << c.file;
            // Only the start is compared, so the wording after the sizes can change without
            // touching the table.
            EXPECT_TRUE(messages.shown()[0].text.startsWith(c.message)) << messages.shown()[0].text.toStdString();
        }
        EXPECT_EQ(wizard->Spd->maxRows(), c.rows);
    }
}

// 中止 during the listing leaves the grid empty and goes back to the source; during the import it
// writes nothing: a case the run had written and one it had updated are as before the run.
TEST_F(CaseWizardTest, AStoppedListingOrImportLeavesTheCardAsItWas)
{
    QList<QList<std::pair<QString, QString>>> records;
    // Three new prices of 2000 against one existing case at 1000: the run would add two cases and
    // update 中央.
    for (const QString number : {"千代田", "中央", "港"})
        records << QList<std::pair<QString, QString>>{{"F_KEN_CODE", "13"}, {"F_KEN_NAME", "東京都"}, {"F_NUMBER1", number},
                                                      {"F_NUMBER2", "5"}, {"F_NUMBER3", "2"}, {"F_JITEN", "2023/01/01"},
                                                      {"F_KAKAKU", "2000"}, {"F_CHISEKI", "200"}};
    writePriceList(source.file("kouji.csv"), "公示", records);
    // This case has no factor rows, so a single row left in T_KOUJI_HYOJUN after the stop must
    // come from the stopped run.
    auto db = target();
    db->execute("INSERT INTO T_KOUJI (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_KOUKI_KAKAKU)"
                " VALUES (7, '中央', 5, 2, '20230101', 1000)");
    db->close();
    const QStringList before{"中央|1000"};
    // A zero timer fires when events are next processed, which here is inside the listing or
    // import that the following click starts. It must be set after open(), since it is tied to the
    // current wizard, and directly before the click that is to be stopped.
    const auto stopAtFirstStep = [&] { QTimer::singleShot(0, wizard.get(), [&] { wizard->CmdCancel->click(); }); };

    open(1);
    stopAtFirstStep();
    // No answer is queued because stopping a listing shows no message, in contrast to stopping an
    // import.
    ScriptedMessages listing;
    listFile(source.file("kouji.csv"));
    EXPECT_TRUE(listing.shown().isEmpty());
    EXPECT_EQ(wizard->Spd->maxRows(), 0);
    EXPECT_EQ(wizard->CurrentPage(), 0);
    // CmdCancel stops a running job and otherwise closes the wizard, so its caption has to return
    // to 閉じる once the job has ended.
    EXPECT_EQ(wizard->CmdCancel->text(), "閉じる(&Q)");
    EXPECT_TRUE(wizard->CmdNext->isEnabled());
    TempDir unified;
    writeUniFmt<clsUniFmt2011>(unified.file("JIREI10.TXT"), 2, jirei10Lines());
    // The same stop for the unified form, which is listed from a folder.
    open(3);
    stopAtFirstStep();
    listFile(unified.path());
    EXPECT_TRUE(listing.shown().isEmpty());
    EXPECT_EQ(wizard->Spd->maxRows(), 0);
    EXPECT_EQ(wizard->CurrentPage(), 0);

    // A fresh wizard lists the same file without a stop, so the import below starts from a full
    // grid of three rows.
    open(1);
    listFile(source.file("kouji.csv"));
    ASSERT_EQ(wizard->Spd->maxRows(), 3);
    markAll();
    ScriptedMessages importing;
    // The first answer confirms the import, the second closes the notice that it was stopped.
    importing.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    stopAtFirstStep();
    wizard->CmdOK->click();
    ASSERT_EQ(importing.shown().size(), 2);
    EXPECT_EQ(importing.shown()[1].text, "取込を中止しました。何も取り込んでいません。");
    EXPECT_EQ(wizard->CmdCancel->text(), "閉じる(&Q)");
    db = target();
    // The price is still 1000 and neither 千代田 nor 港 is present, so the update and the inserts were
    // both undone.
    EXPECT_EQ(rows(*db, "SELECT F_NUMBER1, F_KOUKI_KAKAKU FROM T_KOUJI ORDER BY F_CODE"), before);
    EXPECT_EQ(countRows(*db, "T_KOUJI_HYOJUN"), 0);
    db->close();
}

TEST_F(CaseWizardTest, PriceListsOfBothKindsImportAndTheOtherKindIsRefused)
{
    const QList<std::pair<QString, QString>> record{
        {"F_KEN_CODE", "13"}, {"F_KEN_NAME", "東京都"}, {"F_SHI_NAME", "千代田区"}, {"F_NUMBER1", "千代田"},
        {"F_NUMBER2", "5"}, {"F_NUMBER3", "2"}, {"F_SHOZAI1", "丸の内"}, {"F_SHOZAI2", "1-1"}, {"F_JITEN", "2023/01/01"},
        {"F_KAKAKU", "3900000"}, {"F_HOSO_JYOKYO", "未舗装"}, {"F_YOUTO", "１低専"}, {"F_FUKUIN", "6.5"}};
    // Index 8 is F_JITEN in the record above. Inserting or moving a field there changes which
    // value is blanked.
    auto noDate = record;
    noDate[8].second = "";
    writePriceList(source.file("kouji.csv"), "公示", {record, noDate});
    writePriceList(source.file("kijun.csv"), "基準", {record});
    for (int kind : {1, 2}) {
        open(kind);
        listFile(source.file(kind == 1 ? "kouji.csv" : "kijun.csv"));
        markAll();
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
        if (kind == 1)
            messages.answer(MessageAnswer::Ok);
        wizard->CmdOK->click();
        if (kind == 1) {
            EXPECT_EQ(messages.shown().last().text, "次の行は取り込みませんでした。\r\n4行目：価格日付がありません。");
            EXPECT_EQ(unshownPart(missingOf(messages.shown().last().text), shownWords(*wizard)), QString());
        }
    }
    auto db = target();
    for (const QString table : {"T_KOUJI", "T_KIJUN"}) {
        // The date loses its slashes and the two location parts are joined into 丸の内1-1.
        EXPECT_EQ(rows(*db, "SELECT F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_KEN, F_SHI, F_SHOZAI, F_KOUKI_KAKAKU FROM " + table),
                  QStringList{"千代田|5|2|20230101|東京都|千代田区|丸の内1-1|3900000"});
        // 幅員 comes back twice because two factor rows carry that item name, and both are filled
        // from the one F_FUKUIN value. The abbreviation １低専 is stored under its full name, while
        // an item the list does not supply keeps both data and rank empty.
        EXPECT_EQ(rows(*db, "SELECT F_KOMOKU_NAME, F_DATA, F_RANK FROM " + table
                                + "_HYOJUN WHERE F_KOMOKU_NAME IN ('舗装', '用途地域等の地域・地区等', '最寄集落への接近性-場所', '幅員')"
                                  " ORDER BY F_CODE"),
                  (QStringList{"幅員|6.5|普通", "舗装|未舗装|普通", "最寄集落への接近性-場所||", "幅員|6.5|普通",
                               "用途地域等の地域・地区等|第１種低層住居専用地域|普通"}));
        EXPECT_EQ(countRows(*db, table + "_HYOJUN"), 22);
    }
    db->close();

    // A standard-site list opened as kind 1 is refused at listing, with a message naming what the
    // data is, and the grid stays empty.
    open(1);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    listFile(source.file("kijun.csv"));
    EXPECT_EQ(messages.shown()[0].text, "基準地のデータです。ここで取り込みはできません。");
    EXPECT_EQ(wizard->Spd->maxRows(), 0);
}

// In a program folder named by another system in Shift_JIS, a price list is listed through the
// work folder there as in any other: the folder emptied and the file copied in by their bytes.
TEST_F(CaseWizardTest, APriceListIsListedThroughTheWorkFolderOfAProgramFolderNamedInShiftJis)
{
    writePriceList(source.file("kouji.csv"), "公示",
                   {{{"F_KEN_CODE", "13"}, {"F_NUMBER1", "千代田"}, {"F_JITEN", "2023/01/01"}, {"F_KAKAKU", "3900000"}}});
    open(1);
    listFile(source.file("kouji.csv"));
    // The row count from an ordinary program folder is the measure for the second listing, so the
    // test does not depend on a fixed number.
    const int listed = wizard->Spd->maxRows();
    ASSERT_GT(listed, 0);

    const ShiftJisFolder named(program.path());
    ASSERT_TRUE(named.made());
    AppPaths::setProgramFolder(named.path());
    // The folder is made from its raw bytes by the system call, so no conversion of the path to
    // text takes part in the setup. The old file is put there to show that the work folder is
    // cleared.
    ASSERT_EQ(::mkdir(named.bytes("Temp").constData(), 0755), 0);
    ASSERT_TRUE(named.write("Temp/old.csv", "left over"));
    open(1);
    listFile(source.file("kouji.csv"));
    EXPECT_EQ(wizard->Spd->maxRows(), listed);
    EXPECT_EQ(named.read("Temp/kouji.csv"), TempDir::read(source.file("kouji.csv")));
    // A null result stands for a file that is not there, which an emptied old.csv would not give.
    EXPECT_TRUE(named.read("Temp/old.csv").isNull()) << "the work folder emptied first";
}

// A price list chosen in a folder another system named in Shift_JIS (データ): the box shows its
// path as text, which names the file back, and the list is listed from there.
TEST_F(CaseWizardTest, APriceListChosenInAFolderNamedInShiftJisShowsAsTextAndIsListed)
{
    const ShiftJisFolder named(source.path(), "\x83\x66\x81\x5B\x83\x5E");
    ASSERT_TRUE(named.made());
    writePriceList(source.file("kouji.csv"), "公示",
                   {{{"F_KEN_CODE", "13"}, {"F_NUMBER1", "千代田"}, {"F_JITEN", "2023/01/01"}, {"F_KAKAKU", "3900000"}}});
    // The list is first written under an ordinary path and then moved by bytes. Both places lie
    // under the same temporary folder, so a plain rename is enough.
    ASSERT_EQ(::rename(NativeName::encode(source.file("kouji.csv")).constData(), named.bytes("kouji.csv").constData()), 0);
    open(1);
    wizard->OptDataKbn[1]->click();
    ScriptedFileDialogs chooser;
    // The path comes from the file dialog and not from typed text, because the conversion to
    // readable text on the way into the box is what is tested.
    chooser.answer(named.path() + "/kouji.csv");
    wizard->CsCmdRefer->click();
    EXPECT_EQ(wizard->ImTxtMotoPath->text(), source.path() + "/データ/kouji.csv");
    wizard->CmdNext->click();
    EXPECT_EQ(wizard->Spd->maxRows(), 1);
}

TEST_F(CaseWizardTest, ACaseIsWrittenWithAllItsFactorRowsOrNotAtAll)
{
    // Writes the same three cases to the same file with another price and area, so that a second
    // run meets cases the first one stored.
    const auto list = [&](const QString& price, const QString& area) {
        QList<QList<std::pair<QString, QString>>> records;
        for (const QString number : {"千代田", "中央", "港"})
            records << QList<std::pair<QString, QString>>{{"F_KEN_CODE", "13"}, {"F_KEN_NAME", "東京都"},
                                                          {"F_NUMBER1", number}, {"F_NUMBER2", "5"}, {"F_NUMBER3", "2"},
                                                          {"F_JITEN", "2023/01/01"}, {"F_KAKAKU", price},
                                                          {"F_CHISEKI", area}};
        writePriceList(source.file("kouji.csv"), "公示", records);
    };
    // A trigger refuses the site-area row of one case midway through its factor rows.
    const auto refuse = [&](const QString& when, const QString& number) {
        auto db = target();
        // The trigger is stored in the database, so it also acts on the wizard's own connection.
        // RAISE(ABORT) undoes only the statement that failed; the case row and the factor rows
        // written before it disappear only if the import rolls them back itself.
        db->execute("DROP TRIGGER IF EXISTS refuse");
        db->execute("CREATE TRIGGER refuse BEFORE " + when + " ON T_KOUJI_HYOJUN WHEN NEW.F_KOMOKU_NAME = '地積'"
                    " AND (SELECT F_NUMBER1 FROM T_KOUJI WHERE F_CODE = NEW.F_PARENT_CODE) = '" + number + "'"
                    " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        db->close();
    };
    // The runs share one card and their order matters. After the first, 千代田 and 港 stand at 1000
    // and 中央 is absent. In the second, 中央 is inserted, which the UPDATE trigger does not touch, 港
    // is updated to 2000, and 千代田 keeps 1000. The line is the record's position plus two: 4 for
    // 中央, 3 for 千代田.
    const struct {
        QString when;
        QString refused;
        QString price;
        QString area;
        QString line;
        QStringList cases;
    } runs[] = {
        // a new case: neither it nor its first factor rows stay
        {"INSERT", "中央", "1000", "100", "4", {"千代田|1000|100.00|22", "港|1000|100.00|22"}},
        // an existing case: it keeps its old values and its old rows
        {"UPDATE", "千代田", "2000", "200", "3", {"中央|2000|200.00|22", "千代田|1000|100.00|22", "港|2000|200.00|22"}},
    };
    for (const auto& run : runs) {
        list(run.price, run.area);
        refuse(run.when, run.refused);
        open(1);
        listFile(source.file("kouji.csv"));
        markAll();
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
        wizard->CmdOK->click();
        ASSERT_EQ(messages.shown().size(), 3) << run.when.toStdString();
        // One refused case does not stop the others, so the completion notice still comes before
        // the warning.
        EXPECT_EQ(messages.shown()[1].text, "取込が完了しました！");
        EXPECT_EQ(messages.shown()[2].text, "次の行は取り込みませんでした。\r\n" + run.line + "行目：事例を書き込めませんでした。");
        EXPECT_EQ(messages.shown()[2].icon, MessageIcon::Warning);
        auto db = target();
        EXPECT_EQ(rows(*db, "SELECT c.F_NUMBER1, c.F_KOUKI_KAKAKU, (SELECT F_DATA FROM T_KOUJI_HYOJUN f"
                            " WHERE f.F_PARENT_CODE = c.F_CODE AND f.F_KOMOKU_NAME = '地積'),"
                            " (SELECT COUNT(*) FROM T_KOUJI_HYOJUN f WHERE f.F_PARENT_CODE = c.F_CODE)"
                            " FROM T_KOUJI c ORDER BY c.F_NUMBER1"),
                  run.cases);
        // The query above reaches factor rows only through their case. The total also counts rows
        // whose case is gone: 44 are expected after the first run and 66 after the second.
        EXPECT_EQ(countRows(*db, "T_KOUJI_HYOJUN"), 22 * run.cases.size()) << "factor rows of no case";
        db->close();
    }
}

// Transaction cases with two factor rows each in the source; with one
// row each in the target.
void seedFolders(const QString& source, const QString& target)
{
    // Creates the source database only; the target must already hold a Hikaku.MDB.
    makeHikaku(source);
    auto src = dao::Database::open(source + "/Hikaku.MDB");
    auto dst = dao::Database::open(target + "/Hikaku.MDB");
    // Source codes are 11 to 13 and target codes 1 and 2, so a case can be matched by its number
    // but not by F_CODE. The texts 新 and src against 旧 and old show afterwards which side a row
    // came from.
    for (int i = 1; i <= 3; ++i) {
        src->execute("INSERT INTO T_TORIJIREI (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_SHOZAI, F_CHIIKI_KBN)"
                     " VALUES (?, ?, 0, 1, '', ?, 1)",
                     {i + 10, QString("X-%1").arg(i), QString("新%1").arg(i)});
        for (int k = 1; k <= 2; ++k)
            src->execute("INSERT INTO T_TORIJIREI_HYOJUN (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA)"
                         " VALUES (?, ?, '街路条件', ?, 'src')",
                         {i * 10 + k, i + 10, QString("項目%1").arg(k)});
        // X-3 is left out of the target, which makes it the one case that can be copied without a
        // question.
        if (i < 3) {
            dst->execute("INSERT INTO T_TORIJIREI (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_SHOZAI)"
                         " VALUES (?, ?, 0, 1, '', ?)",
                         {i, QString("X-%1").arg(i), QString("旧%1").arg(i)});
            dst->execute("INSERT INTO T_TORIJIREI_HYOJUN (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA)"
                         " VALUES (?, ?, '街路条件', '項目9', 'old')",
                         {i, i});
        }
    }
}

// Each target case with its factor rows: "number|location|rows' data".
QStringList targetCases(dao::Database& db)
{
    // The factor data are joined into one text, so old rows left beside copied ones would show up
    // as a mixture such as "old,src,src".
    return rows(db, "SELECT c.F_NUMBER1, c.F_SHOZAI, (SELECT GROUP_CONCAT(F_DATA) FROM T_TORIJIREI_HYOJUN f"
                    " WHERE f.F_PARENT_CODE = c.F_CODE) FROM T_TORIJIREI c ORDER BY c.F_NUMBER1");
}

} // namespace

TEST_F(CaseWizardTest, AnotherFolderOverwritesSkipsOrCancelsAsAnswered)
{
    // The buttons are pressed in turn, one for each question, and only X-1 and X-2 raise one. In
    // the last row X-1 is overwritten and the copy is cancelled at X-2: X-1 stays overwritten, X-3
    // is not copied and no completion notice follows. Cancelling here keeps what was done, unlike
    // stopping a file import.
    const struct {
        QStringList buttons;
        QStringList expected;
        bool completes;
    } cases[] = {
        {{"CsCmdOverWriteAll"}, {"X-1|新1|src,src", "X-2|新2|src,src", "X-3|新3|src,src"}, true},
        {{"CsCmdNonOverWriteAll"}, {"X-1|旧1|old", "X-2|旧2|old", "X-3|新3|src,src"}, true},
        {{"CsCmdNonOverWrite", "CsCmdOK"}, {"X-1|旧1|old", "X-2|新2|src,src", "X-3|新3|src,src"}, true},
        {{"CsCmdOK", "CsCmdCancel"}, {"X-1|新1|src,src", "X-2|旧2|old"}, false},
    };
    for (const auto& c : cases) {
        TempDir targetFolder, sourceFolder;
        makeCard(targetFolder.path());
        seedFolders(sourceFolder.path(), targetFolder.path());
        // Built directly and not through open(), because each row needs its own target folder in
        // place of the shared card.
        wizard = std::make_unique<FrmWizHikakuImport>();
        ASSERT_TRUE(wizard->Prepare(targetFolder.path(), 3));
        listFolder(sourceFolder.path());
        ASSERT_EQ(wizard->LvwList->topLevelItemCount(), 3);
        // The label joins F_NUMBER1 and F_NUMBER3 and leaves out F_NUMBER2, which is 0. The second
        // column shows F_CHIIKI_KBN 1 as 住宅地域.
        EXPECT_EQ(wizard->LvwList->topLevelItem(0)->text(0), "X-1－1");
        EXPECT_EQ(wizard->LvwList->topLevelItem(0)->text(1), "住宅地域");
        markAll();
        // The listed folder is imported, whatever the box holds by now.
        wizard->ImTxtMotoPath->setText(source.path());
        ScriptedMessages messages;
        messages.answer(MessageAnswer::Yes);
        if (c.completes)
            messages.answer(MessageAnswer::Ok);
        {
            CopyAnswers answers(c.buttons);
            wizard->CmdOK->click();
        }
        EXPECT_EQ(messages.shown()[0].text, "選択された3件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？");
        if (c.completes) {
            EXPECT_EQ(messages.shown().last().text, "取り込み終了しました！");
        }
        auto db = dao::Database::open(targetFolder.file("Hikaku.MDB"));
        EXPECT_EQ(targetCases(*db), c.expected) << c.buttons.join(',').toStdString();
        db->close();
        if (c.buttons.first() == "CsCmdOverWriteAll") {
            // A second start in the same wizard overwrites without asking.
            messages.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
            // With no buttons to press, a question would go unanswered. All three cases exist by
            // now, so the earlier choice to overwrite must still hold.
            CopyAnswers none({});
            wizard->CmdOK->click();
        }
        // The wizard is released before the two folders of this row are deleted at the end of the
        // loop body.
        wizard.reset();
    }
}

TEST_F(CaseWizardTest, AListedPriceDateThatNamesNoDayIsBlankAndNamed)
{
    TempDir targetFolder, sourceFolder;
    makeCard(targetFolder.path());
    makeHikaku(sourceFolder.path());
    // Three ways to have no valid day: a date that does not exist, text that is no date, and null.
    // The first two are blanked and reported; null is blank without a report, since there is no
    // value to name.
    const struct {
        const char* number;
        Variant jiten;
        bool shown;
    } cases[] = {{"K-1", QString("20230101"), true},
                 {"K-2", QString("20230230"), false},
                 {"K-3", QString("abc"), false},
                 {"K-4", Variant::null(), false}};
    {
        // The inner block ends the source connection before the wizard opens the same folder.
        auto src = dao::Database::open(sourceFolder.path() + "/Hikaku.MDB");
        int code = 0;
        for (const auto& c : cases)
            src->execute("INSERT INTO T_KOUJI (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN) VALUES (?, ?, 0, 1, ?)",
                         {++code, QString::fromLatin1(c.number), c.jiten});
    }
    wizard = std::make_unique<FrmWizHikakuImport>();
    ASSERT_TRUE(wizard->Prepare(targetFolder.path(), 1));
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    listFolder(sourceFolder.path());
    ASSERT_EQ(wizard->LvwList->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wizard->LvwList->topLevelItem(i)->text(1).isEmpty(), !cases[i].shown) << cases[i].number;
    // Both bad dates are gathered into one message. The labels here include the middle number, as
    // in K-2－0－1.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, UnshownNote({"K-2－0－1：価格時点（20230230：日付になりません）",
                                                     "K-3－0－1：価格時点（abc：日付になりません）"}));
}

TEST_F(CaseWizardTest, RemembersTheSourceOfEachKindInImportIni)
{
    // The program folder is new and has no Import.ini yet, so the box starts empty.
    open(2);
    EXPECT_EQ(wizard->ImTxtMotoPath->text(), "");
    wizard->ImTxtMotoPath->setText(source.file("kijun.csv"));
    wizard.reset();   // unloading writes the box
    EXPECT_EQ(MduMain::ReadIniString("取得元", "KijunPath", program.file("Import.ini")), source.file("kijun.csv"));
    open(2);
    EXPECT_EQ(wizard->ImTxtMotoPath->text(), source.file("kijun.csv"));
    open(1);
    EXPECT_EQ(wizard->ImTxtMotoPath->text(), "") << "each kind has its own key";
}

TEST_F(CaseWizardTest, RefusesItsOwnFolderTheWorkFolderAndUntitledCards)
{
    open(3);
    ScriptedMessages messages;
    messages.answer(MessageAnswer::Ok);
    listFolder(card.path());
    EXPECT_EQ(messages.shown().last().text, "取込元と取込先が同じﾌｫﾙﾀﾞです。別のﾌｫﾙﾀﾞを指定してください。");
    EXPECT_EQ(wizard->LvwList->topLevelItemCount(), 0);

    // Listing clears the Temp folder first, so a source in it would be deleted before it was read.
    // The file must therefore still exist after the refusal.
    QDir(program.path()).mkdir("Temp");
    writeUniFmt<clsUniFmt2011>(program.file("Temp/JIREI10.TXT"), 2, jirei10Lines());
    wizard->CmdBack->click();
    messages.answer(MessageAnswer::Ok);
    listFile(program.file("Temp"));
    EXPECT_EQ(messages.shown().last().text, "作業用のﾌｫﾙﾀﾞ(Temp)は取込元に指定できません。別のﾌｫﾙﾀﾞを指定してください。");
    EXPECT_TRUE(QFile::exists(program.file("Temp/JIREI10.TXT")));

    const struct {
        const char* remove;
        const char* message;
    } entry[] = {
        {"Mst.MDB", "には当ｼｽﾃﾑのﾏｽﾀﾃﾞｰﾀが存在しません。ﾏｽﾀを設定してください。"},
        {"Terrion.MDB", "表題登録が行われていません。表題登録を先に行ってください。"},
    };
    // Each round takes a complete card and removes one database, so the refusal can be traced to
    // that file. Prepare must both show the message and return false.
    for (const auto& e : entry) {
        TempDir folder;
        makeCard(folder.path());
        QFile::remove(folder.file(e.remove));
        FrmWizHikakuImport w;
        messages.answer(MessageAnswer::Ok);
        EXPECT_FALSE(w.Prepare(folder.path(), 1));
        // Only the ending is compared, because the first message has further words in front of には.
        EXPECT_TRUE(messages.shown().last().text.endsWith(e.message)) << e.remove;
    }
}

TEST_F(CaseWizardTest, EveryPageShowsItsCaptionsWhole)
{
    writeUniFmt<clsUniFmt2011>(source.file("JIREI10.TXT"), 2, jirei10Lines());
    // The first page is checked for all four kinds; the later pages are checked with kind 3, which
    // has both a file and a folder listing.
    for (int kind = 1; kind <= 4; ++kind) {
        open(kind);
        checkPicture(*wizard, QString("case%1-page0").arg(kind));
    }
    open(3);
    listFile(source.path());
    checkPicture(*wizard, "case3-page1-file");
    wizard->CmdNext->click();
    checkPicture(*wizard, "case3-page2");
    TempDir other;
    // The card from SetUp serves as the target, as it already has the Hikaku.MDB that seeding
    // needs.
    seedFolders(other.path(), card.path());
    open(3);
    listFolder(other.path());
    checkPicture(*wizard, "case3-page1-folder");
}
