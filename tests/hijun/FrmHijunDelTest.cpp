// The table-group deletion dialog: its list inside and outside the card-storage folder, the
// check buttons, the deletion of whole groups and what it leaves, its refusals and questions.
#include "hijun/forms/FrmHijunDel.h"
#include "AdoptionStates.h"
#include "CaptionCheck.h"
#include "HijunDialogFixture.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "screens/MduMainForms.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Scripted boxes that also note the progress bar at each box as "value/maximum".
class WatchedMessages : public ScriptedMessages {
public:
    // Optional: while it is null, each box notes an empty string. A test sets it to the dialog's
    // bar before the dialog runs.
    QProgressBar* bar = nullptr;
    QStringList progress;

protected:
    // The bar is read before the scripted answer is given, so each note shows the state the user
    // would see while the box is open.
    MessageAnswer present(const MessageRequest& request) override
    {
        progress << (bar ? u"%1/%2"_s.arg(bar->value()).arg(bar->maximum()) : QString());
        return ScriptedMessages::present(request);
    }
};

// Each entry's texts joined by " | ".
QStringList rowsOf(const QTreeWidget* list)
{
    // The column count comes from the list itself, so the same helper serves the three-column and
    // the five-column layout. An empty cell stays as an empty text between two separators.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(u" | "_s);
    }
    return rows;
}

QStringList headersOf(const QTreeWidget* list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

// "1" for a checked entry, "0" for another, in list order.
QString checksOf(const QTreeWidget* list)
{
    QString out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out += list->topLevelItem(i)->checkState(0) == Qt::Checked ? u'1' : u'0';
    return out;
}

// Adds checks and leaves those of other rows as they are. Rows are numbered in list order from 0
// and must exist, because topLevelItem returns null outside the list.
void checkEntries(QTreeWidget* list, const QList<int>& rows)
{
    for (int row : rows)
        list->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// Gives each test a fresh database with the five fixture groups in the storage folder. Tests that
// need a second folder put their files into the other one.
struct FrmHijunDelTest : HijunDialogTest {
    QString path;

    void SetUp() override
    {
        HijunDialogTest::SetUp();
        path = makeHijunDb(storage.path(), fixtureGroups());
    }

    // Runs the dialog on the database; the user acts inside it; the result comes back.
    int run(FrmHijunDel& dialog, const QString& db, const std::function<void()>& user)
    {
        // Filled by the function that calls Disp, so it holds the dialog's result once the dialog
        // has ended: 1 after a deletion, 2 after Cancel.
        int result = 0;
        actInside(&dialog, user, [&] { result = dialog.Disp(db); });
        return result;
    }
};

} // namespace

TEST_F(FrmHijunDelTest, ListsOneEntryPerGroupWithTieColumnsOnlyOutsideTheCardStorage)
{
    // An exact copy, so any difference between the two cases below comes from the folder and not
    // from the data.
    QFile::copy(path, other.file(u"Hijun.MDB"_s));
    // The card-storage setting written in another case and with a trailing separator still names it.
    MduValmora::SetCardFolder(storage.path().toUpper() + u"/"_s);
    struct Case {
        const char* label;
        QString db;
        QStringList headers;
        QStringList rows;
    };
    // Both cases list the same five groups. In the card storage the last two rows read alike;
    // elsewhere the tie columns separate them as neighbourhood 3 and similar region A'1.
    const Case cases[] = {
        {"card storage", path, {u"比準表名"_s, u"地域名"_s, u"用途名"_s},
         {u"A\\表 | 田地地域 | 田地地域"_s, u"六次改訂 | 住宅地域 | 優良住宅地域"_s,
          u"六次改訂 | 商業地域 | 高度商業地域"_s, u"当社版 | 住宅地域 | 優良住宅地域"_s,
          u"当社版 | 住宅地域 | 優良住宅地域"_s}},
        {"another folder", other.file(u"Hijun.MDB"_s),
         {u"比準表名"_s, u"近・類区分"_s, u"符号"_s, u"地域名"_s, u"用途名"_s},
         {u"A\\表 |  |  | 田地地域 | 田地地域"_s, u"六次改訂 |  |  | 住宅地域 | 優良住宅地域"_s,
          u"六次改訂 |  |  | 商業地域 | 高度商業地域"_s, u"当社版 | 近隣地域 | 3 | 住宅地域 | 優良住宅地域"_s,
          u"当社版 | 類似地域 | A'1 | 住宅地域 | 優良住宅地域"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FrmHijunDel dialog;
        // The texts are collected while the dialog is open and compared after it has closed.
        QStringList headers, rows, keys;
        QString reversed;
        const int result = run(dialog, c.db, [&] {
            EXPECT_EQ(dialog.windowTitle(), u"比準表削除"_s);
            EXPECT_EQ(caption_check::unknownButtonNames(dialog), QStringList()) << "the note names the buttons there are";
            EXPECT_TRUE(dialog.findChild<QLabel*>(u"Label1"_s)->text().contains(u"『削除開始』"_s));
            headers = headersOf(dialog.Lvw());
            rows = rowsOf(dialog.Lvw());
            for (int i = 0; i < dialog.Lvw()->topLevelItemCount(); ++i) {
                EXPECT_EQ(dialog.Lvw()->topLevelItem(i)->checkState(0), Qt::Unchecked);
                keys << dialog.Lvw()->topLevelItem(i)->data(0, Qt::UserRole).toString();
            }
            // the name column is the sort column at first: its header click turns the order round
            dialog.Lvw()->header()->sectionClicked(0);
            reversed = dialog.Lvw()->topLevelItem(0)->text(0);
            dialog.CmdCancel_Click();
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(rows, c.rows);
        // Column 0 carries the group key in its user data: name, region kind, use, side,
        // neighbourhood number and symbol, joined by backslashes. A name may hold a backslash
        // itself: the first key splits into seven parts, the others into six, so the fields after
        // the name can't be found by counting from the left. The keys are the same in both
        // folders, even where the tie columns are hidden.
        EXPECT_EQ(keys, (QStringList{u"A\\表\\7\\田地地域\\0\\0\\"_s, u"六次改訂\\1\\優良住宅地域\\0\\0\\"_s,
                                     u"六次改訂\\3\\高度商業地域\\0\\0\\"_s, u"当社版\\1\\優良住宅地域\\1\\3\\"_s,
                                     u"当社版\\1\\優良住宅地域\\2\\0\\A'1"_s}));
        EXPECT_EQ(reversed, u"当社版"_s);
    }
    // Listing, sorting and cancelling must not have written to the database.
    EXPECT_EQ(hijunContents(path), describeGroups(fixtureGroups()));
}

TEST_F(FrmHijunDelTest, CheckButtonsCheckAllInvertAndClear)
{
    FrmHijunDel dialog;
    QStringList states;
    run(dialog, path, [&] {
        checkEntries(dialog.Lvw(), {1, 3});
        // Rows 1 and 3 start checked, which is 01010. Button 1 inverts that to 10101, button 0
        // checks all, button 1 inverts to none, button 2 clears a list that is already clear, and
        // button 1 turns it into all checked.
        for (int button : {1, 0, 1, 2, 1}) {
            dialog.CmdCheck(button)->click();
            states << checksOf(dialog.Lvw());
        }
        dialog.CmdCancel_Click();
    });
    EXPECT_EQ(states, (QStringList{u"10101"_s, u"11111"_s, u"00000"_s, u"00000"_s, u"11111"_s}));
    EXPECT_EQ(dialog.CmdCheck(0)->text(), u"全て選択(&A)"_s);
    EXPECT_EQ(dialog.CmdCheck(1)->text(), u"選択の切替(&S)"_s);
    EXPECT_EQ(dialog.CmdCheck(2)->text(), u"選択の解除(&X)"_s);
}

TEST_F(FrmHijunDelTest, DeletesTheCheckedGroupsWholeAndLeavesTheRest)
{
    const QList<HijunGroup>& groups = fixtureGroups();
    // Taken before the dialog runs, to show later that deleting groups leaves the settings rows
    // alone.
    const QStringList settingsBefore = settingsRows(path);
    const qint64 sizeBefore = QFileInfo(path).size();
    FrmHijunDel dialog;
    WatchedMessages boxes;
    boxes.bar = dialog.PBar();
    // The answers are used in the order of the boxes: Yes to the question, then Ok to the closing
    // notice.
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    // Starts as true so that the check below fails if the user function never reaches its last
    // line.
    bool stayed = true;
    const int result = run(dialog, path, [&] {
        // the name holding a backslash, the large commercial table and the neighbourhood-tied 当社版, not
        // its similar-region twin
        checkEntries(dialog.Lvw(), {0, 2, 3});
        dialog.CmdOK()->click();
        stayed = dialog.isVisible();
    });
    EXPECT_FALSE(stayed);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, u"選択された3件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
    // No is preselected, so confirming the box without choosing deletes nothing.
    EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(boxes.shown()[1].text, u"削除されました。"_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Information);
    // At the question nothing has been counted yet. For the deletion the maximum becomes the
    // number of checked groups, so three groups end at 3/3 when the notice appears.
    EXPECT_EQ(boxes.progress, (QStringList{u"0/100"_s, u"3/3"_s}));

    // These indexes follow the fixture's order, not the list's. Rows 0, 2 and 3 were checked, so
    // rows 1 and 4 must remain: the residential 六次改訂 and the 当社版 tied to the similar region.
    EXPECT_EQ(hijunContents(path), describeGroups({groups[0], groups[3]}));
    EXPECT_EQ(settingsRows(path), settingsBefore);
    // closed with a counted close, then compacted: the freed pages are gone from the file
    EXPECT_EQ(MduMain::ReadIniString(u"RepairCompact"_s, u"Hijun.MDB"_s, storage.file(u"TsSystem.ini"_s)), u"1"_s);
    EXPECT_LT(QFileInfo(path).size(), sizeBefore);
    // The dialog must let go of its database on the way out, or the file would stay open after it
    // has closed.
    EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
}

// In a card folder the question names the regions that lose their table: those a checked group is
// tied to (by side and symbol, region kind and use, under the individual or the area name), and,
// when the checked groups are the whole table, those that adopt it without a group of their own.
TEST_F(FrmHijunDelTest, TheQuestionNamesTheRegionsThatAdoptTheCheckedTables)
{
    // The comparison tables lie beside a Terrion.MDB here, which holds the regions and the table
    // names they adopt.
    const QString card = makeHijunDb(other.path(), fixtureGroups());
    {
        auto db = dao::Database::create(other.file(u"Terrion.MDB"_s));
        createTableOf(*db, ClsTVer());
        addRow(*db, u"T_VER"_s, {{"F_CODE", 1}, {"F_MAJOR", 2025}, {"F_MINOR", 1}, {"F_REVISION", 1}, {"F_APPNAME", "VALMORA_V7"}});
        createTableOf(*db, ClsTTRJyokyo());
        createTableOf(*db, ClsTTRRuiji());
        // Neighbourhood 3 names 六次改訂 for the individual factors and 当社版 for the area, so it can
        // turn up in the question for either table.
        db->execute(u"INSERT INTO T_JYOKYO (F_CODE, F_FUGOU, F_GYO, F_CHIIKI_KBN, F_YOUTO_NAME, F_HYOJUN_HIJUN_NAME,"
                    u" F_CHIIKI_HIJUN_NAME) VALUES (11, 3, 1, 1, '優良住宅地域', '六次改訂', '当社版'),"
                    u" (12, 4, 2, 1, '優良住宅地域', '当社版', '当社版'), (13, 5, 3, 3, '高度商業地域', '六次改訂', '')"_s);
        // The symbol A'1 occurs under neighbourhoods 3 and 4, which is why the question adds the
        // neighbourhood in brackets. The doubled quote is the SQL form of a single one.
        db->execute(u"INSERT INTO T_RUIJI (F_CODE, F_FUGOU, F_JYOKYO_CODE, F_GYO, F_HYOJUN_HIJUN_NAME) VALUES"
                    u" (21, 'A''1', 11, 1, '当社版'), (22, 'B', 11, 2, '当社版'), (23, 'A''1', 12, 1, '六次改訂')"_s);
        db->close();
    }
    const QString ask = u"選択された%1件の比準表ﾃﾞｰﾀを削除します。\r\n"_s;
    const QString users = u"次の地域が採用している比準表です。削除するとこれらの地域の比準表はなくなります。\r\n"_s;
    // Checking row 3 alone names just neighbourhood 3: row 4 keeps the table 当社版 alive, so
    // neighbourhood 4 and similar region B, which have no group of their own, lose nothing. With
    // rows 3 and 4 the table is gone and they are named too. A'1 under neighbourhood 4 is absent
    // there because it names 六次改訂.
    const struct {
        QList<int> checked;
        QString question;
    } cases[] = {
        // the whole table 当社版: also the regions that name it without a group of their own
        {{3, 4},
         ask.arg(2) + users
             + u"　近隣地域3\r\n　近隣地域4\r\n　類似地域A'1（近隣地域3）\r\n　類似地域B（近隣地域3）\r\nよろしいですか？"_s},
        {{3}, ask.arg(1) + users + u"　近隣地域3\r\nよろしいですか？"_s},
        // tables tied to no region, gone whole: the regions that name them lose them
        {{0, 1, 2}, ask.arg(3) + users + u"　近隣地域3\r\n　近隣地域5\r\n　類似地域A'1（近隣地域4）\r\nよろしいですか？"_s},
        {{0}, ask.arg(1) + u"よろしいですか？"_s}, // a table no region names
    };
    for (const auto& c : cases) {
        FrmHijunDel dialog;
        ScriptedMessages boxes;
        // Answering No keeps all five groups, so each case starts from the same list and the same
        // row numbers.
        boxes.answer(MessageAnswer::No);
        run(dialog, card, [&] {
            checkEntries(dialog.Lvw(), c.checked);
            dialog.CmdOK()->click();
        });
        EXPECT_EQ(boxTexts(boxes), QStringList{c.question});
        EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
    }
    EXPECT_EQ(hijunContents(card), describeGroups(fixtureGroups()));
}

// Over the seven ways a region stores its tables' names, deleting a whole table names the regions
// that adopt it for either factor kind: neighbourhood 1 in one way and its similar region A in
// another, both tables holding the items of both.
TEST_F(FrmHijunDelTest, TheQuestionNamesTheRegionsThatAdoptATableWhateverTheyStore)
{
    // Each of the two tables gets one group for neighbourhood 1 and one for similar region A,
    // which makes four groups, two per name.
    QList<HijunGroup> groups;
    for (const QString& name : {AdoptionStates::kFirst, AdoptionStates::kSecond})
        groups << HijunGroup{name, 1, u"優良住宅地域"_s, 1, 1, QString()} << HijunGroup{name, 1, u"優良住宅地域"_s, 2, 0, u"A"_s};
    const QString card = makeHijunDb(other.path(), groups);
    {
        auto db = dao::Database::create(other.file(u"Terrion.MDB"_s));
        createTableOf(*db, ClsTVer());
        addRow(*db, u"T_VER"_s, {{"F_CODE", 1}, {"F_MAJOR", 2025}, {"F_MINOR", 1}, {"F_REVISION", 1}, {"F_APPNAME", "VALMORA_V7"}});
        createTableOf(*db, ClsTTRJyokyo());
        createTableOf(*db, ClsTTRRuiji());
        // The table names are left out here because the loop below fills them in anew for each
        // state.
        db->execute(u"INSERT INTO T_JYOKYO (F_CODE, F_FUGOU, F_GYO, F_CHIIKI_KBN, F_YOUTO_NAME) VALUES (11, 1, 1, 1, '優良住宅地域')"_s);
        db->execute(u"INSERT INTO T_RUIJI (F_CODE, F_FUGOU, F_JYOKYO_CODE, F_GYO) VALUES (21, 'A', 11, 1)"_s);
        db->close();
    }
    const auto& states = AdoptionStates::All();
    for (size_t i = 0; i < states.size(); ++i) {
        const AdoptionStates::State& near = states[i];
        // Taking the states from the other end pairs different ways of storing: with seven states,
        // the first goes with the seventh and the second with the sixth. Only the middle one meets
        // itself.
        const AdoptionStates::State& similar = states[states.size() - 1 - i];
        SCOPED_TRACE(std::string(near.label) + " / " + similar.label);
        {
            auto db = dao::Database::open(other.file(u"Terrion.MDB"_s));
            // No WHERE is needed, since each of the two tables holds a single row.
            db->execute(u"UPDATE T_JYOKYO SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s, {near.hyojun, near.chiiki});
            db->execute(u"UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s, {similar.hyojun, similar.chiiki});
            db->close();
        }
        for (const QString& name : {AdoptionStates::kFirst, AdoptionStates::kSecond}) {
            SCOPED_TRACE(name.toStdString());
            // The expected lines are built from the state's own adopts answer, the neighbourhood
            // before its similar region, as the question lists them.
            QString users;
            if (near.adopts(name))
                users += u"　近隣地域1\r\n"_s;
            if (similar.adopts(name))
                users += u"　類似地域A（近隣地域1）\r\n"_s;
            // The sentence about adopting regions appears only when there is a region to name;
            // otherwise the count is followed directly by the confirmation.
            const QString question = u"選択された2件の比準表ﾃﾞｰﾀを削除します。\r\n"_s
                                     + (users.isEmpty() ? QString()
                                                        : u"次の地域が採用している比準表です。削除するとこれらの地域の比準表はなくなります。\r\n"_s + users)
                                     + u"よろしいですか？"_s;
            FrmHijunDel dialog;
            ScriptedMessages boxes;
            boxes.answer(MessageAnswer::No);
            run(dialog, card, [&] {
                // The rows are found by table name, so the test does not depend on how the two
                // names sort.
                QList<int> rows;
                for (int row = 0; row < dialog.Lvw()->topLevelItemCount(); ++row)
                    if (dialog.Lvw()->topLevelItem(row)->text(0) == name)
                        rows << row;
                ASSERT_EQ(rows.size(), 2);
                checkEntries(dialog.Lvw(), rows);
                dialog.CmdOK()->click();
            });
            EXPECT_EQ(boxTexts(boxes), QStringList{question});
        }
    }
    // Every question was answered No, so all four groups must still be there after the last turn.
    EXPECT_EQ(hijunContents(card), describeGroups(groups));
}

TEST_F(FrmHijunDelTest, NothingCheckedOrNoLeavesEveryRowAndClosesTheDialog)
{
    struct Case {
        const char* label;
        QList<int> checked;
        QList<MessageAnswer> answers;
        QStringList boxes;
        MessageIcon icon;
    };
    // An empty selection brings a single warning and no question, whereas a refused deletion ends
    // at the question. Both therefore show exactly one box.
    const Case cases[] = {
        {"nothing checked", {}, {MessageAnswer::Ok},
         {u"削除するﾃﾞｰﾀが選択されていません。選択を行ってください。"_s}, MessageIcon::Warning},
        {"No to the question", {0, 1, 2}, {MessageAnswer::No},
         {u"選択された3件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？"_s}, MessageIcon::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FrmHijunDel dialog;
        ScriptedMessages boxes;
        for (MessageAnswer answer : c.answers)
            boxes.answer(answer);
        bool stayed = true;
        run(dialog, path, [&] {
            checkEntries(dialog.Lvw(), c.checked);
            dialog.CmdOK()->click();
            stayed = dialog.isVisible();
        });
        // The dialog closes even though nothing was deleted, so the user has to open it again to
        // choose anew.
        EXPECT_FALSE(stayed);
        EXPECT_EQ(boxTexts(boxes), c.boxes);
        // Stops the test when the count is wrong, because the next line reads the first box by
        // index.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].icon, c.icon);
        EXPECT_EQ(hijunContents(path), describeGroups(fixtureGroups()));
        EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
    }
}

TEST_F(FrmHijunDelTest, CallersReachItByNameAndAnUnreadableDatabaseGivesAnEmptyList)
{
    // Bears the expected file name but holds plain text, so it can't be opened as a database.
    const QString foreign = other.write(u"Hijun.MDB"_s, "no database at all");
    // The factory returns a plain QWidget pointer, and the cast gives null unless the name
    // produced this very class.
    QWidget* form = MduMain::CreateFormByName(u"FrmHijunDel"_s);
    auto* dialog = qobject_cast<FrmHijunDel*>(form);
    ASSERT_NE(dialog, nullptr);
    struct Case {
        QString db;
        int entries;
    };
    // The same dialog object serves both runs, with the readable database first. The count of 0 in
    // the second run thus also shows that the five earlier entries were removed.
    for (const Case& c : {Case{path, 5}, Case{foreign, 0}}) {
        SCOPED_TRACE(c.db.toStdString());
        int result = 0;
        // An impossible count, so that the expected 0 can't pass unless the user function has run.
        int count = -1;
        actInside(dialog,
                  [&] {
                      count = dialog->Lvw()->topLevelItemCount();
                      dialog->CmdCancel()->click();
                  },
                  [&] { QMetaObject::invokeMethod(dialog, "Disp", Q_RETURN_ARG(int, result), Q_ARG(QString, c.db)); });
        // Disp is called by name through Qt's meta-object, so it has to stay invokable with one
        // QString and an int result. If the call did not go through, the result would remain 0.
        EXPECT_EQ(result, 2);
        EXPECT_EQ(count, c.entries);
    }
    // The form is handed back to MduMain, which created it, instead of being deleted here.
    MduMain::UnloadFormInstance(dialog);
}
