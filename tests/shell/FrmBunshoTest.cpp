// The phrase picker and the phrase editor driven as a caller and a user drive them: the phrases
// of a category from the phrase master or from another card, the chosen text handed back, and
// the results of the buttons and the close box.
#include "screens/MduMainForms.h"
#include "shell/FrmBunsho.h"
#include "shell/FrmBunshoToroku.h"
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Adds phrases (category, order number, text) to the phrase master of the folder.
void addPhrases(const QString& folder, const QList<std::tuple<int, int, QString>>& phrases)
{
    // Opens a connection of its own and closes it before returning, so the phrases are in the file
    // before the dialog under test opens the same database.
    dao::DatabasePtr db = dao::Database::open(folder + u"/Mst.MDB"_s);
    // The counter is raised before use, so the first phrase gets F_CODE 101. It restarts at each
    // call: a second call for the same folder would hand out 101 again, so a test passes its
    // phrases in one call.
    int code = 100;
    for (const auto& [kbn, seq, text] : phrases)
        db->execute(u"INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, ?, ?, ?)"_s,
                    {Variant(qint32(++code)), Variant(qint32(kbn)), Variant(qint32(seq)), Variant(text)});
    db->close();
}

// Adds rows to a table of a card's database: each row's fields by name.
void addCardRows(const QString& folder, const QString& table, const QList<QList<std::pair<QString, Variant>>>& rows)
{
    dao::DatabasePtr db = dao::Database::open(folder + u"/Terrion.MDB"_s);
    auto rs = db->openTable(table);
    // Codes run from 1 in the order the rows are given. The tests give rows in another order than
    // the expected one, so a list sorted by F_CODE would show up as a failure.
    qint32 code = 0;
    for (const auto& row : rows) {
        rs->addNew();
        rs->setField(u"F_CODE"_s, Variant(++code));
        // The named fields are set after F_CODE, so a row that named F_CODE itself would replace
        // the counted value.
        for (const auto& [field, value] : row)
            rs->setField(field, value);
        rs->update();
    }
    rs->close();
    db->close();
}

// Shared frame for the dialog tests. run() goes through one whole life of a dialog (load, show
// modally, act, read, unload), and pick() narrows it to the phrase picker with a folder and a
// category.
struct FrmBunshoTest : ProgramTest {
    void SetUp() override
    {
        ProgramTest::SetUp();
        prepareStorage();
    }

    // Loads the dialog by name as a caller does, lets the user act while it is shown, returns
    // Disp's result and what the caller reads, then unloads it.
    template <typename Dialog>
    std::pair<int, QString> run(const QString& formName, const std::function<void(Dialog&)>& user,
                                const std::function<int(Dialog&)>& disp)
    {
        // The cast gives null for a form of another class as well as for no form, so a wrong
        // registration ends here and not in a crash further down.
        auto* dialog = qobject_cast<Dialog*>(MduMain::CreateFormByName(formName));
        if (!dialog) {
            // An ASSERT macro cannot be used in a function that returns a value, so the failure is
            // added by hand. The 0 returned matches neither of the results the tests expect, 1 and
            // 2.
            ADD_FAILURE() << "no " << formName.toStdString();
            return {0, QString()};
        }
        bool shown = false;
        // Queued before Disp is called, the zero timer fires inside the event loop that Disp runs
        // while the dialog is modal. The lambda uses locals by reference, which holds because
        // run() is still waiting in Disp at that moment.
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->isVisible();
            user(*dialog);
            // If the user function left the dialog open, Disp would not return and the test run
            // would hang. Closing it turns that into an ordinary failure.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->close();
            }
        });
        const int result = disp(*dialog);
        EXPECT_TRUE(shown) << "shown modally";
        EXPECT_TRUE(MduMain::IsFormLoaded(dialog)) << "the dialog never unloads itself";
        // The text has to be read before the unload below, since the dialog is the object that
        // holds it. Reading it as a property keeps run() usable for both dialog classes.
        const QString bunsho = dialog->property("Bunsho").toString();
        MduMain::UnloadFormInstance(dialog);
        runDeferredDeletes();
        return {result, bunsho};
    }

    std::pair<int, QString> pick(int kbn, const std::function<void(FrmBunsho&)>& user, const QString& path = {})
    {
        // An empty path stands for the storage folder, so most tests leave it out. It also means
        // that an empty folder cannot be handed to Disp through this helper.
        const QString folder = path.isEmpty() ? storage.path() : path;
        return run<FrmBunsho>(u"FrmBunsho"_s, user, [&](FrmBunsho& d) { return d.Disp(folder, kbn); });
    }
};

QStringList phrases(FrmBunsho& dialog)
{
    QStringList texts;
    // Rows count from 1 up to and including maxRows(). A grid without rows gives an empty list,
    // which the tests use as the sign that nothing was listed.
    for (int row = 1; row <= dialog.Spd()->maxRows(); ++row)
        texts << dialog.Spd()->text(1, row);
    return texts;
}

QString selectedKind(FrmBunsho& dialog)
{
    const auto selected = dialog.LstKbn()->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void click(QWidget& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    // A failed ASSERT leaves only this helper, not the calling test. The button then stays
    // unpressed, and if that leaves the dialog open, run() reports it and closes it.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickRow(FrmBunsho& dialog, int row)
{
    // The grid's signal is emitted directly and no mouse event is made, so the active cell must be
    // set first, as a real click would have done.
    dialog.Spd()->setActiveCell(1, row);
    emit dialog.Spd()->clicked(1, row);
}

} // namespace

TEST_F(FrmBunshoTest, ListsTheCategoryOfTheMasterInOrderAndHandsBackTheChosenPhrase)
{
    // Category 10 is given in the order 3, 1, 2 with a row of category 11 between. The expected
    // list 一番目, 二番目, 三番目 therefore needs both the filter and the sorting by F_SEQ.
    addPhrases(storage.path(), {{10, 3, u"三番目"_s}, {10, 1, u"一番目\r\n二行目"_s}, {11, 1, u"摘要"_s}, {10, 2, u"二番目"_s}});
    QString kind, firstPreview, caption;
    QStringList listed, kinds;
    const auto [result, bunsho] = pick(10, [&](FrmBunsho& dialog) {
        caption = dialog.windowTitle();
        kind = selectedKind(dialog);
        for (int i = 0; i < dialog.LstKbn()->count(); ++i)
            kinds << dialog.LstKbn()->item(i)->text();
        listed = phrases(dialog);
        firstPreview = dialog.TxtPreview()->text();
        // Row 1 is already previewed when the dialog opens. Choosing row 3 makes the returned text
        // differ from that default, so the click is shown to have an effect.
        clickRow(dialog, 3);
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(caption, u"文章"_s);
    EXPECT_EQ(kind, u"標準地価格調書：当該地域の用途的特徴"_s);
    ASSERT_EQ(kinds.size(), 18);
    EXPECT_EQ(kinds.first(), u"時点修正：近隣・・公示価格"_s);
    EXPECT_EQ(kinds.last(), u"土地価格調整内訳表：備考"_s);
    EXPECT_EQ(listed, (QStringList{u"一番目\r\n二行目"_s, u"二番目"_s, u"三番目"_s}));
    EXPECT_EQ(firstPreview, u"一番目\r\n二行目"_s);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bunsho, u"三番目"_s);
}

TEST_F(FrmBunshoTest, AnotherCategoryChosenInTheListReloadsIt)
{
    addPhrases(storage.path(), {{10, 1, u"特徴"_s}, {11, 2, u"摘要二"_s}, {11, 1, u"摘要一"_s}});
    QStringList before, after;
    const auto [result, bunsho] = pick(10, [&](FrmBunsho& dialog) {
        before = phrases(dialog);
        dialog.LstKbn()->setCurrentRow(10); // category 11
        // Read straight after the row change, with no event loop between, so the list has to be
        // reloaded within the selection change itself.
        after = phrases(dialog);
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(before, QStringList{u"特徴"_s});
    EXPECT_EQ(after, (QStringList{u"摘要一"_s, u"摘要二"_s}));
    EXPECT_EQ(bunsho, u"摘要一"_s) << "the first row of the new list is previewed";
}

TEST_F(FrmBunshoTest, ClosingGivesTwoAndAnEmptyListGivesNoPhrase)
{
    addPhrases(storage.path(), {{1, 1, u"公示"_s}});
    struct Case {
        const char* what;
        int kbn;
        std::function<void(FrmBunsho&)> user;
        int result;
        QString bunsho;
    };
    // Cancelling does not clear the text: the first phrase is still in Bunsho with result 2, so a
    // caller must look at the result first. OK on an empty list gives 1 with an empty text.
    const Case cases[] = {
        {"close button", 1, [](FrmBunsho& d) { click(d, "CmdCancel"); }, 2, u"公示"_s},
        {"close box", 1, [](FrmBunsho& d) { d.close(); }, 2, u"公示"_s},
        {"empty category", 2, [](FrmBunsho& d) { click(d, "CmdOK"); }, 1, QString()},
        {"no category selected", 0, [](FrmBunsho& d) { click(d, "CmdOK"); }, 1, QString()},
    };
    for (const Case& c : cases) {
        const auto [result, bunsho] = pick(c.kbn, c.user);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(bunsho, c.bunsho) << c.what;
    }
}

TEST_F(FrmBunshoTest, AnotherCardListsOneRowPerRegionOfTheCategorysTable)
{
    const QString card = storage.path() + u"/案件1"_s;
    makeCard(card, {});
    addCardRows(card, u"T_JYOKYO"_s,
                {{{u"F_FUGOU"_s, Variant(qint32(2))}, {u"F_TOKUCHO"_s, Variant(u"二番の特徴"_s)}},
                 {{u"F_FUGOU"_s, Variant(qint32(1))}, {u"F_TOKUCHO"_s, Variant(QString())}},
                 {{u"F_FUGOU"_s, Variant(qint32(3))}, {u"F_TOKUCHO"_s, Variant(u"三番の特徴"_s)}}});
    addCardRows(card, u"T_RUIJI"_s,
                {{{u"F_FUGOU"_s, Variant(u"b"_s)}, {u"F_TEKIYO"_s, Variant(u"類似b"_s)}},
                 {{u"F_FUGOU"_s, Variant(u"a"_s)}, {u"F_TEKIYO"_s, Variant(u"類似a"_s)}}});
    // These three tables are keyed by F_JYOKYO_CODE and not by F_FUGOU, and the text sits in
    // F_RIYU or F_MEMO. Each text is the table name plus its key, so a phrase read from the wrong
    // table or in the order 9, 4 is seen at once.
    for (const auto& [table, column] : {std::pair{u"T_SEKISAN"_s, u"F_RIYU"_s}, {u"T_SHUEKICHOKU"_s, u"F_MEMO"_s},
                                        {u"T_SHUEKIKAN"_s, u"F_RIYU"_s}})
        addCardRows(card, table,
                    {{{u"F_JYOKYO_CODE"_s, Variant(qint32(9))}, {column, Variant(table + u"9"_s)}},
                     {{u"F_JYOKYO_CODE"_s, Variant(qint32(4))}, {column, Variant(table + u"4"_s)}}});
    addPhrases(storage.path(), {{10, 1, u"マスタの特徴"_s}});

    ScriptedFileDialogs folders;
    folders.answer(card);
    QStringList emptyBox, fromCard, backToMaster;
    QString path;
    std::map<int, QStringList> byKind;
    pick(10, [&](FrmBunsho& dialog) {
        dialog.OptSrc(1)->click();
        emptyBox = phrases(dialog);
        click(dialog, "CmdRef");
        path = dialog.TxtPath()->text();
        fromCard = phrases(dialog);
        for (int kbn : {13, 14, 15, 16}) {
            // Categories count from 1 and list rows from 0, so category 13 is row 12.
            dialog.LstKbn()->setCurrentRow(kbn - 1);
            byKind[kbn] = phrases(dialog);
        }
        // Back to category 10 while the card is still the source. Only then does the switch to the
        // master list the one phrase that was added there.
        dialog.LstKbn()->setCurrentRow(9);
        dialog.OptSrc(0)->click();
        backToMaster = phrases(dialog);
        click(dialog, "CmdCancel");
    }, storage.path());
    EXPECT_TRUE(emptyBox.isEmpty()) << "an empty folder box lists nothing";
    ASSERT_EQ(folders.requests().size(), 1);
    EXPECT_EQ(folders.requests()[0].folder, storage.path()) << "starts at the caller's folder";
    EXPECT_EQ(path, card);
    EXPECT_EQ(fromCard, (QStringList{QString(), u"二番の特徴"_s, u"三番の特徴"_s})) << "by symbol, empty texts too";
    EXPECT_EQ(byKind[13], (QStringList{u"類似a"_s, u"類似b"_s}));
    EXPECT_EQ(byKind[14], (QStringList{u"T_SEKISAN4"_s, u"T_SEKISAN9"_s}));
    EXPECT_EQ(byKind[15], (QStringList{u"T_SHUEKICHOKU4"_s, u"T_SHUEKICHOKU9"_s}));
    EXPECT_EQ(byKind[16], (QStringList{u"T_SHUEKIKAN4"_s, u"T_SHUEKIKAN9"_s}));
    EXPECT_EQ(backToMaster, QStringList{u"マスタの特徴"_s});
}

// A card in a folder another system named in Shift_JIS (データ): the box shows the folder as its text
// and the card's phrases are listed from the folder that text names.
TEST_F(FrmBunshoTest, ACardInAFolderNamedInShiftJisShowsAsTextAndIsListed)
{
    // The name is written as raw bytes because it is not valid UTF-8: 0x83 is a continuation byte
    // and cannot begin a character.
    const ShiftJisFolder named(storage.path(), "\x83\x66\x81\x5B\x83\x5E");
    // Some file systems refuse names that are not UTF-8, and without the folder nothing below
    // would mean anything.
    ASSERT_TRUE(named.made());
    makeCard(named.path(), {});
    addCardRows(named.path(), u"T_JYOKYO"_s, {{{u"F_FUGOU"_s, Variant(qint32(1))}, {u"F_TOKUCHO"_s, Variant(u"一番の特徴"_s)}}});

    ScriptedFileDialogs folders;
    // The empty second answer cancels the chooser. That request is made only to record the folder
    // the chooser starts in.
    folders.answer(named.path()).answer(QString());
    QString path;
    QStringList fromCard;
    pick(10, [&](FrmBunsho& dialog) {
        dialog.OptSrc(1)->click();
        click(dialog, "CmdRef");
        path = dialog.TxtPath()->text();
        fromCard = phrases(dialog);
        click(dialog, "CmdRef");   // the chooser starts in the folder the box names
        click(dialog, "CmdCancel");
    });
    EXPECT_EQ(path, storage.path() + u"/データ"_s);
    EXPECT_EQ(fromCard, QStringList{u"一番の特徴"_s});
    ASSERT_EQ(folders.requests().size(), 2);
    // Compared as bytes: the box shows the readable name, but the folder handed to the chooser
    // must still encode to the name on disk.
    EXPECT_EQ(NativeName::encode(folders.requests()[1].folder), named.bytes());
}

TEST_F(FrmBunshoTest, AForeignCardDatabaseIsRefusedWithItsMessageAndAMissingOneSilently)
{
    const QString foreign = storage.path() + u"/他社"_s;
    makeCard(foreign, {});
    {
        dao::DatabasePtr db = dao::Database::open(foreign + u"/Terrion.MDB"_s);
        db->execute(u"UPDATE T_VER SET F_APPNAME = 'OTHER'"_s);
        db->close();
    }
    const QString missing = storage.path() + u"/空"_s;
    ASSERT_TRUE(MduMain::MakeFolder(missing));

    ScriptedFileDialogs folders;
    // Answers are used in the order of the two CmdRef clicks: first the folder that has no
    // Terrion.MDB, then the one whose database names another application.
    folders.answer(missing).answer(foreign);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    QStringList fromMissing, fromForeign;
    // Starts at -1 so that the later check for 0 also fails if the user function never got this
    // far.
    int boxesAfterMissing = -1;
    pick(10, [&](FrmBunsho& dialog) {
        dialog.OptSrc(1)->click();
        click(dialog, "CmdRef");
        fromMissing = phrases(dialog);
        boxesAfterMissing = int(boxes.shown().size());
        click(dialog, "CmdRef");
        fromForeign = phrases(dialog);
        click(dialog, "CmdCancel");
    });
    EXPECT_TRUE(fromMissing.isEmpty());
    EXPECT_EQ(boxesAfterMissing, 0);
    EXPECT_TRUE(fromForeign.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, foreign + u"/Terrion.MDB\r\n\r\nこのﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n"
                                               u"指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)"_s);
}

TEST_F(FrmBunshoTest, TheEditorReturnsItsTextWithoutTrailingBlanks)
{
    struct Case {
        const char* what;
        std::function<void(FrmBunshoToroku&)> user;
        int result;
        QString bunsho;
    };
    // Ends in a full-width blank followed by an ordinary one. Only the ordinary one is cut; the
    // full-width blank, the leading blanks and the line break stay.
    const QString given = u"  前の空白\r\n次の行　 "_s;
    const Case cases[] = {
        {"OK unchanged", [](FrmBunshoToroku& d) { click(d, "CmdOK"); }, 1, u"  前の空白\r\n次の行　"_s},
        {"typed", [](FrmBunshoToroku& d) {
             auto* edit = qobject_cast<QPlainTextEdit*>(d.TxtBunsho()->editor());
             edit->moveCursor(QTextCursor::End);
             // One key event carries the whole text. The blank that ended the given text now
             // stands before 追加 and is kept, while the two typed after it are cut.
             QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"追加  "_s);
             QApplication::sendEvent(edit, &key);
             click(d, "CmdOK");
         }, 1, u"  前の空白\r\n次の行　 追加"_s},
        {"close button", [](FrmBunshoToroku& d) { click(d, "CmdCancel"); }, 2, u"  前の空白\r\n次の行　"_s},
        {"close box", [](FrmBunshoToroku& d) { d.close(); }, 2, u"  前の空白\r\n次の行　"_s},
    };
    for (const Case& c : cases) {
        QString caption;
        const auto [result, bunsho] = run<FrmBunshoToroku>(u"FrmBunshoToroku"_s, [&](FrmBunshoToroku& d) {
            caption = d.windowTitle();
            c.user(d);
        }, [&](FrmBunshoToroku& d) { return d.Disp(given); });
        EXPECT_EQ(caption, u"文章登録"_s);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(bunsho, c.bunsho) << c.what;
    }
}
