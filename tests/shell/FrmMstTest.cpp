// The masters screen driven as a user drives it: the tree of masters, the lists with their
// new-entry rows, saving as rows are left and when another master opens, deleting marked rows,
// the phrases with their editor and their order, the import wizard and closing.
#include "BarSnapshot.h"
#include "records/RecordAccess.h"
#include "records/MduTBL.h"
#include "screens/MduMainForms.h"
#include "shell/FrmBunshoToroku.h"
#include "shell/FrmMst.h"
#include "ShellAppSupport.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/ListControlOf.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

const QString kNoMark = u"削除する行に印を入れてください。"_s;

// The rows of a query on a database file, fields joined by "|".
QStringList query(const QString& file, const QString& sql, const QList<Variant>& params = {})
{
    // Reads the file over its own connection, so the tests see what is stored and not what the
    // screen holds. No rows give an empty list, and an empty last field leaves the bar at the end,
    // as in "4|".
    dao::DatabasePtr db = dao::Database::open(file);
    auto rs = db->openSnapshot(sql, params);
    QStringList rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (const QString& name : rs->fieldNames())
            fields << RecordAccess::Field(*rs, name).toString();
        rows << fields.join(u'|');
    }
    rs->close();
    db->close();
    return rows;
}

void execute(const QString& file, const QString& sql, const QList<Variant>& params = {})
{
    dao::DatabasePtr db = dao::Database::open(file);
    db->execute(sql, params);
    db->close();
}

// The master import wizard as a stand-in: records what it was given.
class ProbeWizard : public QWidget {
    Q_OBJECT
public:
    // Invokable so that it can be called by name through the meta-object, without the caller
    // knowing this class. That needs Q_OBJECT, and for a class in a .cpp file the .moc include
    // further down.
    Q_INVOKABLE void Disp(const QString& szPath, const QString& szMstName, const QString& szKenName)
    {
        // The arguments are recorded before the hook runs. The hook then plays the wizard's part
        // by changing the database while the screen waits.
        calls() << QStringList{szPath, szMstName, szKenName};
        if (onDisp)
            onDisp();
    }
    static QList<QStringList>& calls()
    {
        // Shared by all the tests in the program, like onDisp, so SetUp clears both.
        static QList<QStringList> list;
        return list;
    }
    static inline std::function<void()> onDisp;
};

// Holds the screen under test and the window it was opened from. Helpers named after user actions
// (openMaster, type, enter, click) drive the screen, while query() and storedPhrases() look into
// the file to see what has really been saved.
struct FrmMstTest : ProgramTest {
    QWidget* opener = nullptr;
    FrmMst* screen = nullptr;

    void SetUp() override
    {
        ProgramTest::SetUp();
        prepareStorage();
        // A bare widget is enough as the opener: the tests only ask whether it is hidden while the
        // screen is open and shown again afterwards.
        MduMain::RegisterForm(u"TestOpener"_s, [] { return new QWidget; });
        opener = MduMain::CreateFormByName(u"TestOpener"_s);
        opener->show();
        ProbeWizard::calls().clear();
        ProbeWizard::onDisp = nullptr;
    }
    QString mst() const { return storage.path() + u"/Mst.MDB"_s; }

    FrmMst& openScreen(const QString& folder)
    {
        screen = qobject_cast<FrmMst*>(ScreenForm::Open(opener, u"FrmMst"_s, folder));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    QStringList nodeTexts() const
    {
        QStringList texts;
        for (int i = 0; i < screen->Tvw()->topLevelItemCount(); ++i)
            texts << screen->Tvw()->topLevelItem(i)->text(0);
        return texts;
    }

    void openMaster(const QString& key)
    {
        for (int i = 0; i < screen->Tvw()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = screen->Tvw()->topLevelItem(i);
            // Nodes are found by the key under Qt::UserRole and not by their text. The key is a
            // table name such as T_KEN for a master, and the category's title for a phrase list.
            if (node->data(0, Qt::UserRole).toString() == key) {
                screen->Tvw()->setCurrentItem(node);
                screen->CmdOpen_Click();
                return;
            }
        }
        ADD_FAILURE() << "no node " << key.toStdString();
    }

    SpreadGrid& grid(FrmMst::Grid g) const { return *screen->Spd(g); }

    // The user enters the cell and types the text into it.
    void type(FrmMst::Grid g, int col, int row, const QString& text)
    {
        // Entering the cell comes first, as with a real user: if another row was active, this
        // leaves it and so sets off its saving. userWrite() then goes the way of typed input and
        // gives false where typing is not allowed.
        grid(g).setActiveCell(col, row);
        ASSERT_TRUE(grid(g).model()->userWrite(col, row, text)) << "typing refused";
    }
    // Moving the active cell is how the tests leave a row, and leaving a changed row is what saves
    // it.
    void enter(FrmMst::Grid g, int col, int row) { grid(g).setActiveCell(col, row); }

    // Column texts of a grid, each row as "header|display code|name".
    QStringList shown(FrmMst::Grid g, int nameCol = 5) const
    {
        // The grid's columns as the tests use them: 0 is the row header, with "*" on the new-entry
        // row, 1 the stored F_CODE, 2 the changed flag, 3 the delete mark, 4 the display code and
        // 5 the name. Row 0 holds the headings.
        QStringList rows;
        for (int row = 1; row <= grid(g).maxRows(); ++row)
            rows << grid(g).text(0, row) + u'|' + grid(g).text(4, row) + u'|' + grid(g).text(nameCol, row);
        return rows;
    }
    QStringList phrasesShown() const
    {
        // The display code is left out because its column is hidden for phrases.
        QStringList rows;
        for (int row = 1; row <= grid(FrmMst::Single).maxRows(); ++row)
            rows << grid(FrmMst::Single).text(0, row) + u'|' + grid(FrmMst::Single).text(5, row);
        return rows;
    }

    void click(const char* name)
    {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Kept in the fixture and not in the function, so codes run on between calls: three phrases
    // get 501 to 503 and the next call starts at 504.
    qint32 lastPhraseCode = 500;
    void addPhrases(int kbn, const QList<std::pair<int, QString>>& phrases)
    {
        qint32& code = lastPhraseCode;
        for (const auto& [seq, text] : phrases)
            execute(mst(), u"INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, ?, ?, ?)"_s,
                    {Variant(++code), Variant(qint32(kbn)), Variant(qint32(seq)), Variant(text)});
    }
    QStringList storedPhrases(int kbn) const
    {
        return query(mst(), u"SELECT F_SEQ, F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ"_s,
                     {Variant(qint32(kbn))});
    }

    // Answers the phrase editor that the edit button opens: the text to return, or cancel.
    void editPhrase(int row, const std::optional<QString>& text)
    {
        QString given;
        // The signal emitted below does not return until the editor is closed, so the answer has
        // to be queued beforehand. It then runs in the editor's own event loop.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<FrmBunshoToroku*>(QApplication::activeModalWidget());
            if (!editor) {
                ADD_FAILURE() << "no phrase editor";
                return;
            }
            given = editor->TxtBunsho()->text();
            // No value means cancel. An empty string is something else: it is entered and
            // confirmed with OK.
            if (text) {
                editor->TxtBunsho()->setText(*text);
                editor->findChild<QPushButton*>(u"CmdOK"_s)->click();
            } else {
                editor->close();
            }
        });
        // Entering the row also leaves the one edited before, so each call of this helper saves
        // the change made by the previous one.
        enter(FrmMst::Single, 7, row);
        emit grid(FrmMst::Single).buttonClicked(7, row);
        runDeferredDeletes();
        // The two forms left are the opener and the masters screen.
        EXPECT_TRUE(MduMain::LoadedForms().size() == 2) << "the editor is unloaded";
    }
};

} // namespace

TEST_F(FrmMstTest, TheTreeHoldsThePhraseNodesOnlyInTheCardStorageFolder)
{
    const QString card = storage.path() + u"/案件"_s;
    makeCard(card, {});
    // The card has a master file of its own, so the shorter tree is not explained by a file that
    // cannot be found.
    ASSERT_TRUE(MduMain::IsFile(card + u"/Mst.MDB"_s));
    const QStringList masters = {u"和暦登録"_s, u"県・市区町村登録"_s, u"用途地域登録"_s, u"土地用途区分登録"_s};

    openScreen(card);
    EXPECT_EQ(nodeTexts(), masters);
    EXPECT_EQ(screen->windowTitle(), u"ﾏｽﾀ編集:【"_s + card + u"】"_s);
    EXPECT_FALSE(opener->isVisible());
    EXPECT_TRUE(screen->OpenMaster().isEmpty());
    // The first screen is closed and deleted before the second is opened, because the helpers work
    // on the one screen pointer.
    screen->close();
    runDeferredDeletes();

    openScreen(storage.path());
    const QStringList nodes = nodeTexts();
    // Four masters and 18 phrase categories, the same number the phrase picker lists.
    ASSERT_EQ(nodes.size(), 22);
    EXPECT_EQ(nodes.mid(0, 4), masters);
    EXPECT_EQ(nodes[4], u"『時点修正：近隣・・公示価格』文章登録"_s);
    EXPECT_EQ(nodes[21], u"『土地価格調整内訳表：備考』文章登録"_s);
    openMaster(u"時点修正：日本不動産研究所・・"_s);
    EXPECT_EQ(screen->LblTitle()->text(), u"『時点修正：日本不動産研究所・・』文章登録"_s);
    EXPECT_EQ(screen->LblGuide()->text(),
              u"時点修正：『(財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格』で使用する文章を登録します。"_s);
}

TEST_F(FrmMstTest, ANameTypedIntoTheNewEntryRowBecomesARowAndOnlyItStays)
{
    openScreen(storage.path());
    openMaster(u"T_ERA"_s);
    EXPECT_EQ(screen->LblTitle()->text(), u"和暦登録"_s);
    EXPECT_EQ(screen->LblGuide()->text(), u"『昭和』、『平成』などの元号を登録します。"_s);
    EXPECT_TRUE(screen->PanSingle()->isVisible());
    EXPECT_FALSE(screen->PanKen()->isVisible());
    EXPECT_EQ(shown(FrmMst::Single), (QStringList{u"|19261224|昭和"_s, u"|19890107|平成"_s, u"|20190430|令和"_s, u"*|0|"_s}));
    EXPECT_EQ(grid(FrmMst::Single).text(5, 0), u"名称"_s);
    EXPECT_EQ(grid(FrmMst::Single).text(4, 0), u"ｺｰﾄﾞ"_s);
    // Three eras and the new-entry row, which is stored in the table from the moment the master is
    // opened.
    EXPECT_EQ(query(mst(), u"SELECT COUNT(*) FROM T_ERA"_s), QStringList{u"4"_s}) << "the new-entry row is a real row";

    // Row 4 is the new-entry row. With a name it becomes an ordinary row, loses its "*", and
    // another new-entry row follows as row 5.
    type(FrmMst::Single, 5, 4, u"大正"_s);
    EXPECT_EQ(shown(FrmMst::Single),
              (QStringList{u"|19261224|昭和"_s, u"|19890107|平成"_s, u"|20190430|令和"_s, u"|0|大正"_s, u"*|0|"_s}));
    type(FrmMst::Single, 4, 2, u"0"_s); // an era keeps its row without a display code

    // Opening another master saves the changed rows and removes the unused new-entry row, so four
    // eras are left and not five. 平成 stays although its display code is now 0.
    openMaster(u"T_TOCHIYOUTO"_s);
    EXPECT_EQ(query(mst(), u"SELECT F_DISPCODE, F_NAME FROM T_ERA ORDER BY F_CODE"_s),
              (QStringList{u"19261224|昭和"_s, u"0|平成"_s, u"20190430|令和"_s, u"0|大正"_s}));
}

TEST_F(FrmMstTest, EachMasterSavesARowWhenItIsLeft)
{
    struct Case {
        QString key;
        FrmMst::Grid grid;
        int row;
        QString table;
        QString expected; // F_DISPCODE|F_NAME of the edited row
    };
    const Case cases[] = {
        {u"T_ERA"_s, FrmMst::Single, 1, u"T_ERA"_s, u"19261225|昭和改"_s},
        {u"T_YOUTOCHIIKI"_s, FrmMst::Single, 13, u"T_YOUTOCHIIKI"_s, u"19261225|昭和改"_s},
        {u"T_TOCHIYOUTO"_s, FrmMst::Single, 1, u"T_TOCHIYOUTO"_s, u"19261225|昭和改"_s},
        {u"T_KEN"_s, FrmMst::Oya, 47, u"T_KEN"_s, u"19261225|昭和改"_s},
    };
    openScreen(storage.path());
    for (const Case& c : cases) {
        openMaster(c.key);
        // The code is read from the grid first, so the row can be found in the table whatever is
        // typed into its name and display code.
        const qint32 code = grid(c.grid).text(1, c.row).toInt();
        type(c.grid, 5, c.row, u"昭和改"_s);
        type(c.grid, 4, c.row, u"19261225"_s);
        const QString where = u"SELECT F_DISPCODE, F_NAME FROM "_s + c.table + u" WHERE F_CODE = ?"_s;
        // Both cells are typed in the same row, so nothing may be in the table yet. Only the
        // changed flag, checked next, tells that the row has something to save.
        EXPECT_NE(query(mst(), where, {Variant(code)}), QStringList{c.expected}) << "saved too early: " << c.key.toStdString();
        EXPECT_EQ(grid(c.grid).text(2, c.row), u"1"_s) << c.key.toStdString();
        // Moves to the next row, or to row 1 from the last. For the prefectures that is row 48,
        // the new-entry row, as 47 is the last real one.
        enter(c.grid, 5, c.row + 1 <= grid(c.grid).maxRows() ? c.row + 1 : 1);
        EXPECT_EQ(query(mst(), where, {Variant(code)}), QStringList{c.expected}) << c.key.toStdString();
        EXPECT_EQ(grid(c.grid).text(2, c.row), u"0"_s) << c.key.toStdString();
    }
}

TEST_F(FrmMstTest, PrefecturesShowTheirMunicipalitiesAndGoWithoutADisplayCode)
{
    // The two municipalities of prefecture 13 are stored with display codes 2 and 1, so the list
    // must turn them round. The third belongs to 14 and must not appear under 13.
    execute(mst(), u"INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (1, 13, 2, '新宿区'), (2, 13, 1, '千代田区'), (3, 14, 1, '横浜市')"_s);
    openScreen(storage.path());
    openMaster(u"T_KEN"_s);
    EXPECT_TRUE(screen->PanKen()->isVisible());
    EXPECT_FALSE(screen->PanSingle()->isVisible());
    EXPECT_EQ(screen->SelectedKenRow(), 1);
    EXPECT_EQ(screen->LblKo()->text(), u"県別内容（北海道）"_s);
    // Prefecture 1 has no municipalities yet, so its list holds just the new-entry row.
    EXPECT_EQ(shown(FrmMst::Ko), QStringList{u"*|0|"_s});
    EXPECT_EQ(grid(FrmMst::Oya).maxRows(), 48);

    enter(FrmMst::Oya, 5, 13);
    EXPECT_EQ(screen->LblKo()->text(), u"県別内容（東京都）"_s);
    EXPECT_EQ(shown(FrmMst::Ko), (QStringList{u"|1|千代田区"_s, u"|2|新宿区"_s, u"*|0|"_s}));
    // The name comes first, since it is the name that turns the new-entry row into a real one. The
    // display code and the print name then go into the same row.
    type(FrmMst::Ko, 5, 3, u"中央区"_s);
    type(FrmMst::Ko, 4, 3, u"3"_s);
    type(FrmMst::Ko, 6, 3, u"東京都中央区"_s);
    enter(FrmMst::Oya, 5, 14); // another prefecture: the municipalities are saved
    // COALESCE turns an unset print name into an empty text. The row "14|0||" is the new-entry row
    // of the prefecture now shown and comes first because its display code is 0.
    EXPECT_EQ(query(mst(), u"SELECT F_PARENT_CODE, F_DISPCODE, F_NAME, COALESCE(F_PRINT_NAME, '') FROM T_SHI ORDER BY F_DISPCODE, F_CODE"_s),
              (QStringList{u"14|0||"_s, u"13|1|千代田区|"_s, u"14|1|横浜市|"_s, u"13|2|新宿区|"_s, u"13|3|中央区|東京都中央区"_s}))
        << "the new-entry row of the prefecture left is gone, the one shown is there";
    EXPECT_EQ(shown(FrmMst::Ko), (QStringList{u"|1|横浜市"_s, u"*|0|"_s}));

    // A new prefecture shows its municipalities once it has a display code.
    type(FrmMst::Oya, 5, 48, u"架空県"_s);
    EXPECT_EQ(grid(FrmMst::Oya).text(0, 49), u"*"_s);
    EXPECT_EQ(shown(FrmMst::Ko), QStringList()) << "no display code, no municipalities";
    type(FrmMst::Oya, 4, 48, u"48"_s);
    // The same row is entered again after its display code was typed, and this brings up the list
    // of its municipalities.
    enter(FrmMst::Oya, 5, 48);
    EXPECT_EQ(screen->LblKo()->text(), u"県別内容（架空県）"_s);
    EXPECT_EQ(shown(FrmMst::Ko), QStringList{u"*|0|"_s});

    // A prefecture without a display code goes with its municipalities when another master opens.
    type(FrmMst::Oya, 4, 13, u""_s);
    openMaster(u"T_ERA"_s);
    EXPECT_EQ(query(mst(), u"SELECT F_NAME FROM T_KEN WHERE F_DISPCODE IN (0, 13, 48) ORDER BY F_DISPCODE"_s),
              QStringList{u"架空県"_s});
    // 47 prefectures, less the one without a display code, plus the new one, make 47 again. The
    // new-entry row is not among them.
    EXPECT_EQ(query(mst(), u"SELECT COUNT(*) FROM T_KEN"_s), QStringList{u"47"_s});
    EXPECT_EQ(query(mst(), u"SELECT F_NAME FROM T_SHI"_s), QStringList{u"横浜市"_s});
}

TEST_F(FrmMstTest, PhrasesAreNumberedEditedAndMoved)
{
    // Order numbers 9, 2 and 5 sort to 2, 5, 9, which gives 一, 二, 三. Opening the list stores them
    // again as 1, 2, 3 and puts the new-entry row at 4.
    addPhrases(3, {{9, u"三"_s}, {2, u"一"_s}, {5, u"二"_s}});
    // A phrase of another category, there to show that renumbering and moving keep to the category
    // that is open.
    addPhrases(4, {{1, u"別の区分"_s}});
    openScreen(storage.path());
    openMaster(u"時点修正：県又は市区町村別・・"_s);
    EXPECT_EQ(storedPhrases(3), (QStringList{u"1|一"_s, u"2|二"_s, u"3|三"_s, u"4|"_s}))
        << "renumbered, the new-entry row after them";
    EXPECT_EQ(phrasesShown(), (QStringList{u"|一"_s, u"|二"_s, u"|三"_s, u"*|"_s}));
    // Phrases have no display code, so column 4 is hidden. Column 7 holds the button that opens
    // the editor.
    EXPECT_TRUE(grid(FrmMst::Single).isColHidden(4));
    EXPECT_FALSE(grid(FrmMst::Single).isColHidden(7));
    EXPECT_TRUE(screen->findChild<QPushButton*>(u"CmdUp"_s)->isVisible());
    EXPECT_FALSE(grid(FrmMst::Single).model()->userWrite(5, 1, u"typed"_s)) << "phrases are not typed into the list";

    editPhrase(2, u"二（改）"_s);
    EXPECT_EQ(storedPhrases(3).value(1), u"2|二"_s) << "saved only when the row is left";
    // Going to row 4 leaves row 2, so the edit made there is stored now. The text entered in row 4
    // turns the new-entry row into a phrase.
    editPhrase(4, u"四\r\n二行目"_s);
    EXPECT_EQ(storedPhrases(3).value(1), u"2|二（改）"_s);
    // A cancelled edit must leave row 1 unflagged, but entering that row still saves row 4, which
    // was edited before it.
    editPhrase(1, std::nullopt);
    EXPECT_EQ(phrasesShown(), (QStringList{u"|一"_s, u"|二（改）"_s, u"|三"_s, u"|四\r\n二行目"_s, u"*|"_s}))
        << "the new-entry row became phrase 4; cancel changed nothing";
    EXPECT_EQ(grid(FrmMst::Single).text(2, 1), u"0"_s);
    EXPECT_EQ(storedPhrases(3), (QStringList{u"1|一"_s, u"2|二（改）"_s, u"3|三"_s, u"4|四\r\n二行目"_s, u"5|"_s}));

    // Moves that change nothing.
    const struct {
        const char* what;
        int row;
        bool down;
    } still[] = {{"up on the first", 1, false}, {"up on the new-entry row", 5, false}, {"down on the last phrase", 4, true}};
    // The new-entry row has to stay last: it cannot move up, and the last phrase cannot move below
    // it.
    for (const auto& s : still) {
        enter(FrmMst::Single, 5, s.row);
        s.down ? screen->CmdDown_Click() : screen->CmdUp_Click();
        EXPECT_EQ(phrasesShown(), (QStringList{u"|一"_s, u"|二（改）"_s, u"|三"_s, u"|四\r\n二行目"_s, u"*|"_s})) << s.what;
    }

    enter(FrmMst::Single, 5, 1);
    screen->CmdDown_Click();
    // The active row goes along with the phrase, so pressing the button again moves the same
    // phrase on.
    EXPECT_EQ(grid(FrmMst::Single).activeRow(), 2);
    screen->CmdDown_Click();
    // After two moves down the order is 二（改）, 三, 一, 四. Moving row 4 up swaps the last two, which
    // leaves 一 at the end.
    enter(FrmMst::Single, 5, 4);
    screen->CmdUp_Click();
    EXPECT_EQ(phrasesShown(), (QStringList{u"|二（改）"_s, u"|三"_s, u"|四\r\n二行目"_s, u"|一"_s, u"*|"_s}));

    openMaster(u"T_ERA"_s);
    // The new order is stored as the numbers 1 to 4, and the new-entry row is gone since another
    // master was opened.
    EXPECT_EQ(storedPhrases(3), (QStringList{u"1|二（改）"_s, u"2|三"_s, u"3|四\r\n二行目"_s, u"4|一"_s}));
    // Category 4 was never opened, so it did not get a new-entry row either.
    EXPECT_EQ(storedPhrases(4), QStringList{u"1|別の区分"_s});
}

TEST_F(FrmMstTest, MarkedRowsAreDeletedAfterTheQuestion)
{
    openScreen(storage.path());
    openMaster(u"T_YOUTOCHIIKI"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    screen->CmdDelete_Click(FrmMst::Single);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kNoMark);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);

    // Column 3 is the mark. Rows 2 and 5 are chosen and hold display codes 2 and 5, which the
    // query below looks for.
    grid(FrmMst::Single).setChecked(SpreadBlock(3, 2), true);
    grid(FrmMst::Single).setChecked(SpreadBlock(3, 5), true);
    boxes.answer(MessageAnswer::No).answer(MessageAnswer::Yes);
    screen->CmdDelete_Click(FrmMst::Single);
    // 14 rows are 13 zones and the new-entry row. After the Yes, 12 are left.
    EXPECT_EQ(grid(FrmMst::Single).maxRows(), 14) << "No deletes nothing";
    screen->CmdDelete_Click(FrmMst::Single);
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[1].text, u"印を入れた2件のﾃﾞｰﾀを削除してもよろしいですか？"_s);
    EXPECT_EQ(boxes.shown()[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Question);
    // No is the default button, so pressing Enter without reading the question deletes nothing.
    EXPECT_EQ(boxes.shown()[1].defaultButton, MessageAnswer::No);
    EXPECT_EQ(grid(FrmMst::Single).maxRows(), 12);
    EXPECT_EQ(query(mst(), u"SELECT F_DISPCODE FROM T_YOUTOCHIIKI WHERE F_DISPCODE IN (2, 5)"_s), QStringList());

    // Inverting twice leaves no mark; every row marked leaves one new-entry row.
    screen->CmdInvert_Click(FrmMst::Single);
    screen->CmdInvert_Click(FrmMst::Single);
    boxes.answer(MessageAnswer::Ok);
    screen->CmdDelete_Click(FrmMst::Single);
    EXPECT_EQ(boxes.shown()[3].text, kNoMark);
    screen->CmdAllOn_Click(FrmMst::Single);
    // Column 2 is the changed flag. Setting a mark must not raise it, or marked rows would be
    // saved as if they had been edited.
    EXPECT_EQ(grid(FrmMst::Single).text(2, 12), u"0"_s) << "a mark is no change";
    boxes.answer(MessageAnswer::Yes);
    screen->CmdDelete_Click(FrmMst::Single);
    // The count takes in the new-entry row: 11 zones and that row make 12. It is deleted with the
    // others, and a fresh one takes its place as row 1.
    EXPECT_EQ(boxes.shown()[4].text, u"印を入れた12件のﾃﾞｰﾀを削除してもよろしいですか？"_s);
    EXPECT_EQ(shown(FrmMst::Single), QStringList{u"*|0|"_s});
    EXPECT_EQ(grid(FrmMst::Single).activeRow(), 1);
    EXPECT_EQ(query(mst(), u"SELECT COUNT(*) FROM T_YOUTOCHIIKI"_s), QStringList{u"1"_s});
}

TEST_F(FrmMstTest, DeletingAPrefectureTakesItsMunicipalities)
{
    execute(mst(), u"INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (1, 1, 1, '札幌市'), (2, 2, 1, '青森市'), (3, 2, 2, '弘前市')"_s);
    openScreen(storage.path());
    openMaster(u"T_KEN"_s);
    // Row 2 is prefecture 2, so the lower list shows 青森市 and 弘前市. The mark set next is in the
    // lower list's row 2 and takes out 弘前市 alone.
    enter(FrmMst::Oya, 5, 2);
    grid(FrmMst::Ko).setChecked(SpreadBlock(3, 2), true);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Yes);
    screen->CmdDelete_Click(FrmMst::Ko);
    EXPECT_EQ(boxes.shown()[0].text, u"印を入れた1件のﾃﾞｰﾀを削除してもよろしいですか？"_s);
    EXPECT_EQ(shown(FrmMst::Ko), (QStringList{u"|1|青森市"_s, u"*|0|"_s}));

    grid(FrmMst::Oya).setChecked(SpreadBlock(3, 2), true);
    screen->CmdDelete_Click(FrmMst::Oya);
    // The row below moved up, so row 2 is now the next prefecture.
    EXPECT_EQ(grid(FrmMst::Oya).text(5, 2), u"岩手県"_s);
    // No new-entry row of prefecture 1 is left, although one was made when the master opened:
    // leaving that prefecture removed it.
    EXPECT_EQ(query(mst(), u"SELECT F_PARENT_CODE, F_NAME FROM T_SHI ORDER BY F_CODE"_s),
              (QStringList{u"1|札幌市"_s, u"3|"_s}))
        << "Aomori's municipalities and its new-entry row went; Iwate's new-entry row is shown";
    EXPECT_EQ(screen->LblKo()->text(), u"県別内容（岩手県）"_s) << "the active row's prefecture takes the place";
}

TEST_F(FrmMstTest, ImportSavesOpensTheWizardByNameAndReloads)
{
    openScreen(storage.path());
    openMaster(u"T_TOCHIYOUTO"_s);
    // The row is not left after typing, so the change is still unsaved when the import button is
    // pressed, and the import has to save it first.
    type(FrmMst::Single, 5, 1, u"住宅地（改）"_s);

    // The wizard is opened by its name: a probe registered under it stands in for the real one.
    MduMain::RegisterForm(u"FrmWizMst"_s, [] { return new ProbeWizard; });
    int rowsDuringWizard = -1;
    ProbeWizard::onDisp = [&] {
        // Counted while the wizard is running: the eight real rows. With the new-entry row still
        // there it would be nine.
        rowsDuringWizard = query(mst(), u"SELECT COUNT(*) FROM T_TOCHIYOUTO"_s).value(0).toInt();
        execute(mst(), u"INSERT INTO T_TOCHIYOUTO (F_CODE, F_DISPCODE, F_NAME) VALUES (50, 99, '取込')"_s);
    };
    click("CmdImport");
    EXPECT_EQ(query(mst(), u"SELECT F_NAME FROM T_TOCHIYOUTO WHERE F_CODE = 1"_s), QStringList{u"住宅地（改）"_s});
    EXPECT_EQ(rowsDuringWizard, 8) << "the new-entry row is gone before the wizard";
    // The imported row has display code 99 and sorts behind the eight others as row 9; the
    // new-entry row follows as row 10.
    EXPECT_EQ(grid(FrmMst::Single).text(5, 9), u"取込"_s);
    EXPECT_EQ(grid(FrmMst::Single).text(0, 10), u"*"_s);

    ProbeWizard::onDisp = [&] {
        execute(mst(), u"INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (70, 3, 1, '盛岡市')"_s);
    };
    openMaster(u"T_KEN"_s);
    // The municipality import passes the name of the active prefecture, so row 3 decides the third
    // argument, 岩手県. The other import passes an empty one.
    enter(FrmMst::Oya, 5, 3);
    click("CmdShiImport");
    EXPECT_EQ(ProbeWizard::calls(), (QList<QStringList>{{storage.path(), u"T_TOCHIYOUTO"_s, QString()},
                                                        {storage.path(), u"T_KEN"_s, u"岩手県"_s}}));
    EXPECT_EQ(shown(FrmMst::Ko), (QStringList{u"|1|盛岡市"_s, u"*|0|"_s}));
    EXPECT_EQ(grid(FrmMst::Oya).text(0, 48), u"*"_s);
}

TEST_F(FrmMstTest, AForeignMasterDatabaseLeavesTheListsEmpty)
{
    const QString foreign = storage.path() + u"/他社"_s;
    makeCard(foreign, {});
    // The file is complete and readable; only the application name in T_VER differs, and that
    // alone must be enough for the refusal.
    execute(foreign + u"/Mst.MDB"_s, u"UPDATE T_VER SET F_APPNAME = 'OTHER'"_s);
    const QString refusal = foreign + u"/Mst.MDB\r\n\r\nこのﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。\r\n"_s
                            u"指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)"_s;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openScreen(foreign);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, refusal);
    // Opening a master after the refusal gives an empty grid, even without a new-entry row, and no
    // second message.
    openMaster(u"T_ERA"_s);
    EXPECT_EQ(grid(FrmMst::Single).maxRows(), 0);
    openMaster(u"T_KEN"_s);
    EXPECT_EQ(grid(FrmMst::Oya).maxRows(), 0);
    EXPECT_EQ(grid(FrmMst::Ko).maxRows(), 0);
    boxes.answer(MessageAnswer::Ok); // the master-code cache refuses the file too
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    runDeferredDeletes();
    EXPECT_EQ(boxes.shown().size(), 2);
    // Still the three eras, so no new-entry row was written into the refused file.
    EXPECT_EQ(query(foreign + u"/Mst.MDB"_s, u"SELECT COUNT(*) FROM T_ERA"_s), QStringList{u"3"_s});
    EXPECT_TRUE(opener->isVisible());
}

TEST_F(FrmMstTest, ToolbarCommandsAndClosingRefreshTheMasterCache)
{
    openScreen(storage.path());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    // Leaving the program is no command of this screen, so its id is answered with the same
    // message as an unknown one.
    screen->TBar_ToolClick(u"ID_FILE_EXIT"_s);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"[ ID_FILE_EXIT ] が存在しません！"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(screen->findChild<QAction*>(u"ID_FILE_SAVE"_s)->isVisible());
    EXPECT_FALSE(screen->findChild<QAction*>(u"ID_EDIT_COPY"_s)->isEnabled());

    openMaster(u"T_KEN"_s);
    // The row is still active when the screen is left, so closing has to save it without another
    // row being entered.
    type(FrmMst::Oya, 5, 1, u"北海道（改）"_s);
    QPointer<FrmMst> alive = screen;
    screen->findChild<QAction*>(u"ID_FILE_HOME"_s)->trigger();
    runDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(opener->isVisible());
    EXPECT_EQ(query(mst(), u"SELECT F_NAME FROM T_KEN WHERE F_CODE = 1"_s), QStringList{u"北海道（改）"_s});
    // Closing also removes the new-entry row, so 47 prefectures are left and not 48.
    EXPECT_EQ(query(mst(), u"SELECT COUNT(*) FROM T_KEN"_s), QStringList{u"47"_s});
    // The cache must give the new name straight after closing, and so must the list filled from it
    // for a combo box.
    EXPECT_EQ(MduTBL::GetKenName(1), u"北海道（改）"_s);
    QComboBox prefectures;
    MduTBL::SetKenList(ListControlOf(prefectures));
    EXPECT_EQ(prefectures.itemText(0), u"北海道（改）"_s);
    // No database under the storage folder may stay open after the screen is gone. Databases
    // elsewhere are not looked at.
    for (const dao::DatabasePtr& db : dao::Database::openDatabases())
        EXPECT_FALSE(db->isOpen() && db->name().startsWith(storage.path())) << db->name().toStdString();
}

#include "FrmMstTest.moc"
#include "screens/MduMainForms.h"

// The menus and tools as the user meets them: only the way back shows, the editing tools are
// greyed buttons.
TEST(FrmMstBar, ShowsTheWayBackAndTheGreyedEditingTools)
{
    // Built directly, without an opener or a folder, since the bar is there before any master file
    // is opened.
    FrmMst form;
    // The text is compared as a whole, so a change to the wording or the order of a command shows
    // here too. ID_FILE_SAVE is in the TBar row but not under its menu, where only the way back is
    // listed.
    EXPECT_EQ(BarSnapshot(form),
              (QStringList{u"ID_DATA ﾃﾞｰﾀ(&D): "_s,
                           u"ID_EDIT 編集(&E): -ID_EDIT_COPY ｺﾋﾟｰ(&C), -ID_EDIT_PASTE 貼り付け(&V), -ID_EDIT_CUT 削除(&D)"_s,
                           u"ID_FILE ﾌｧｲﾙ(&F) [bar]: ID_FILE_HOME ﾒﾆｭｰへ戻る(&H)..."_s, u"ID_HELP ﾍﾙﾌﾟ(&H): "_s,
                           u"ID_TOOL ﾂｰﾙ(&T): "_s, u"ID_VIEW 表示(&V): "_s, u"ID_WINDOW ｳｨﾝﾄﾞｳ(&W): "_s,
                           u"TBar: ID_FILE_HOME ID_FILE_SAVE ID_EDIT_COPY ID_EDIT_PASTE ID_EDIT_CUT"_s}));
}
