// The card search: which folders below the place the two search texts list, the rows, the
// messages, opening a listed folder and sorting.
#include "platform/NativeName.h"
#include "records/MduTBL.h"
#include "shell/MduStartUpDB.h"
#include "shell/PanSearch.h"
#include "ShellTestSupport.h"
#include "widgets/TextInput.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the window that owns the panel. Opening a folder only adds its path to opened, so
// a test can check which folders were asked for and in what order without a card being opened.
struct RecordingHost : SearchHost {
    QStringList opened;
    int treeViews = 0;
    void OpenListedFolder(const QString& folder) override { opened << folder; }
    void ShowTreeView() override { ++treeViews; }
};

// Each test gets its own folder tree and its own panel. The panel reports to host, so host must be
// declared before it: members are built in this order and destroyed in reverse, which keeps host
// alive for as long as the panel may call it.
struct CardSearchTest : ShellTest {
    TempDir place;
    RecordingHost host;
    PanSearch panel{host};

    // place/
    //   Kanto        card: 関東事務所, 国道１６号, 令和37年
    //   Plain        no card
    //     Nested     card: ＡＢＣ工事 (full width), works number abc
    //   abcFolder    no card
    void SetUp() override
    {
        ShellTest::SetUp();
        // The eras the dates are written in, from the masters a new storage folder gets.
        ASSERT_TRUE(MduStartUp::CreateMstDB(storage.path() + u"/Mst.MDB"_s));
        // The code tables are read while the masters are open and stay in use after the close. The
        // date column needs them later to write an era date such as 令和37年04月01日.
        MduTBL::OpenMstDB(storage.path());
        MduTBL::LoadCodeTables();
        MduTBL::CloseMstDB();
        // Making Plain/Nested also makes Plain, which gets no card of its own. The tree thus has a
        // folder without a card above one that has a card.
        for (const char* folder : {"Kanto", "Plain/Nested", "abcFolder"})
            QDir(place.path()).mkpath(QString::fromUtf8(folder));
        card(u"Kanto"_s, {{u"F_JIMUSHO_NAME"_s, u"関東事務所"_s},
                          {u"F_ROSEN_NAME"_s, u"国道１６号"_s},
                          {u"F_JITEN_ERA"_s, u"令和"_s},
                          {u"F_JITEN_YEAR"_s, qint16(37)},
                          {u"F_JITEN_MONTH"_s, qint16(4)},
                          {u"F_JITEN_DAY"_s, qint16(1)}});
        // The two values differ in both width and case, so a search for the half-width capitals
        // ABC finds neither: the first fails on width, the second on case.
        card(u"Plain/Nested"_s, {{u"F_KOUJI_KASHO"_s, u"ＡＢＣ工事"_s}, {u"F_KOUJI_BANGO"_s, u"abc"_s}});
        panel.ImTxtSearchPlace()->setText(place.path());
    }

    void card(const QString& folder, QList<std::pair<QString, Variant>> title)
    {
        // Writes a new card database with a single title row into the given folder, named relative
        // to the place. Columns not passed in title are left out of the insert.
        const QString path = place.path() + u"/"_s + folder + u"/Terrion.MDB"_s;
        // A failure here ends only this helper, not the test that called it. The test is marked
        // failed but runs on without the card.
        ASSERT_TRUE(MduStartUp::CreateTerrionDB(path));
        auto db = dao::Database::open(path);
        title.prepend({u"F_CODE"_s, qint32(1)});
        insertRow(*db, u"T_TITLE"_s, title);
    }

    // The listed folders, relative to the place, in list order.
    QStringList search(const QString& folderText, const QString& valueText)
    {
        // Works the panel as a user does: fills in both texts and presses the button. The place is
        // left as it stands, so a caller that wants another one sets it first. The result is
        // whatever the list holds afterwards, which after a refused search is the rows of the one
        // before.
        panel.ImTxtSearchFolder()->setText(folderText);
        panel.ImTxtSearchValue()->setText(valueText);
        panel.CmdSearch_Click();
        return rows();
    }

    QStringList rows() const
    {
        QStringList listed;
        for (int i = 0; i < panel.Lvw()->topLevelItemCount(); ++i)
            listed << QDir(place.path()).relativeFilePath(panel.Lvw()->topLevelItem(i)->text(PanSearch::ColFullPath));
        return listed;
    }
};

const QString kNone = u"検索結果は0件です。\r\n条件や探す場所を見直してもう一度検索してみてください。"_s;

} // namespace

TEST_F(CardSearchTest, MatchingRules)
{
    const QString inPlacePath = QDir(place.path()).dirName(); // occurs in every listed path
    struct Case {
        const char* what;
        QString folder, value;
        QStringList listed;
    };
    // The value text is looked for in card data and not in folder names. In the case of "abcF"
    // with "abc", the folder text fits only abcFolder and the value only the works number in
    // Plain/Nested, so no folder meets both and the list is empty.
    const QList<Case> cases = {
        {"both empty: every folder below the place", {}, {}, {u"Kanto"_s, u"Plain"_s, u"Plain/Nested"_s, u"abcFolder"_s}},
        {"folder text in the place's own path", inPlacePath, {}, {u"Kanto"_s, u"Plain"_s, u"Plain/Nested"_s, u"abcFolder"_s}},
        {"folder text anywhere in the full path", u"Plain"_s, {}, {u"Plain"_s, u"Plain/Nested"_s}},
        {"folder text is case sensitive", u"plain"_s, {}, {}},
        {"value in a text column", {}, u"関東"_s, {u"Kanto"_s}},
        {"value in a numeric column", {}, u"37"_s, {u"Kanto"_s}},
        {"value is case sensitive", {}, u"ABC"_s, {}},
        {"value is width sensitive", {}, u"ＡＢＣ"_s, {u"Plain/Nested"_s}},
        {"value reaches folders without a card through their zeros", {}, u"0"_s,
         {u"Kanto"_s, u"Plain"_s, u"Plain/Nested"_s, u"abcFolder"_s}},
        {"both texts must match", u"abcF"_s, u"abc"_s, {}},
        {"both texts match", u"Nested"_s, u"abc"_s, {u"Plain/Nested"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages boxes;
        // An answer is scripted only where nothing should be found. A box that appears in one of
        // the other cases has no answer waiting and fails the test.
        if (c.listed.isEmpty())
            boxes.answer(MessageAnswer::Ok);
        QStringList listed = search(c.folder, c.value);
        // Depth first: a folder's sub-folders follow it at once.
        const qsizetype plain = listed.indexOf(u"Plain"_s);
        // The order has to be checked before the sort below destroys it. Only the place of Nested
        // right after Plain is fixed; the order of sibling folders is left open, which is why both
        // lists are sorted before they are compared.
        if (plain >= 0 && listed.contains(u"Plain/Nested"_s)) {
            EXPECT_EQ(listed.value(plain + 1), u"Plain/Nested"_s);
        }
        listed.sort();
        QStringList expected = c.listed;
        expected.sort();
        EXPECT_EQ(listed, expected);
        if (c.listed.isEmpty()) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, kNone);
            EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
        }
    }
}

TEST_F(CardSearchTest, RowsCarryTheTitleAndTheFullPath)
{
    ScriptedMessages boxes;
    search(u"Kanto"_s, {});
    ASSERT_EQ(panel.Lvw()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = panel.Lvw()->topLevelItem(0);
    QStringList texts;
    for (int c = 0; c < PanSearch::ColumnCount; ++c)
        texts << row->text(c);
    const QString full = place.path() + u"/Kanto"_s;
    // The date is put together from four columns, with month 4 and day 1 padded to two digits. The
    // two empty texts are the works place and works number, which this card does not set.
    EXPECT_EQ(texts, (QStringList{u"Kanto"_s, u"令和37年04月01日"_s, u"関東事務所"_s, u"国道１６号"_s, {}, {}, full}));
    QStringList headers;
    for (int c = 0; c < PanSearch::ColumnCount; ++c)
        headers << panel.Lvw()->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{u"ﾌｫﾙﾀﾞ名"_s, u"価格時点"_s, u"事務所名"_s, u"路線(河川)名"_s, u"工事箇所"_s,
                                    u"工事番号"_s, u"ﾌﾙﾊﾟｽ"_s}));

    // A folder without a card shows empty title columns.
    search(u"abcFolder"_s, {});
    ASSERT_EQ(panel.Lvw()->topLevelItemCount(), 1);
    for (int c = PanSearch::ColJimusho; c <= PanSearch::ColBango; ++c)
        EXPECT_EQ(panel.Lvw()->topLevelItem(0)->text(c), QString()) << c;
}

// A card folder another system named in Shift_JIS (東海) is listed by its text and opened by its bytes.
TEST_F(CardSearchTest, AFolderNamedInShiftJisIsListedAsItsText)
{
    ScriptedMessages boxes;
    // These four bytes are 東海 in Shift_JIS and are not valid UTF-8. The folder is made with mkdir
    // because it takes the raw bytes, with no conversion from a QString in between.
    const QByteArray bytes = QFile::encodeName(place.path()) + "/\x93\x8C\x8A\x43";
    ASSERT_EQ(::mkdir(bytes.constData(), 0755), 0);
    // The decoded name without the place and its slash is passed on, since card() puts both in
    // front again.
    card(NativeName::decode(bytes).mid(place.path().size() + 1), {{u"F_JIMUSHO_NAME"_s, u"東海事務所"_s}});
    panel.ShowSearchPlace(NativeName::decode(bytes));   // the place chosen there: its text shown, its bytes searched
    EXPECT_EQ(panel.ImTxtSearchPlace()->text(), place.path() + u"/東海"_s);
    boxes.answer(MessageAnswer::Ok);
    search({}, {});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"検索結果は0件です。"_s)) << "searched there, no folder below it";
    panel.ShowSearchPlace(place.path());
    EXPECT_EQ(search({}, u"東海事務所"_s), QStringList{u"東海"_s}) << "a search of the place above lists it";
    ASSERT_EQ(panel.Lvw()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = panel.Lvw()->topLevelItem(0);
    EXPECT_EQ(row->text(PanSearch::ColName), u"東海"_s);
    EXPECT_EQ(row->text(PanSearch::ColFullPath), place.path() + u"/東海"_s);
    // The row's shown text no longer tells which bytes the folder has on disk. The name kept under
    // UserRole does, and it must encode back to exactly the bytes given to mkdir.
    EXPECT_EQ(NativeName::encode(row->data(PanSearch::ColName, Qt::UserRole).toString()), bytes);
    panel.Lvw()->setCurrentItem(const_cast<QTreeWidgetItem*>(row));
    panel.CsCmdOpen_Click();
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(NativeName::encode(host.opened[0]), bytes);
}

TEST_F(CardSearchTest, APlaceThatIsNoFolderKeepsTheOldRows)
{
    ScriptedMessages boxes;
    search(u"Kanto"_s, {});
    panel.ImTxtSearchPlace()->setText(place.file(u"missing"_s));
    boxes.answer(MessageAnswer::Ok);
    // With both texts empty, a search that ran would not list Kanto alone. Getting just that row
    // back shows that the list was left untouched.
    EXPECT_EQ(search({}, {}), QStringList{u"Kanto"_s});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"探す場所に誤りがあります。\r\n探す場所を変更してからもう一度検索してください。"_s);
}

TEST_F(CardSearchTest, OpeningARowOpensItsFolderAndRemembersIt)
{
    ScriptedMessages boxes;
    search({}, {});
    const QString nested = place.path() + u"/Plain/Nested"_s;
    // Rows are found with a trailing separator and without regard to case.
    EXPECT_TRUE(panel.SelectFolderRow(nested.toUpper() + u"/"_s));
    // The place itself is never a row, only folders below it are. The failed lookup must also
    // clear the selection made by the lookup before it, or the open button would still open
    // Nested.
    EXPECT_FALSE(panel.SelectFolderRow(place.path()));
    EXPECT_TRUE(panel.Lvw()->selectedItems().isEmpty());
    panel.CsCmdOpen_Click(); // nothing selected: nothing opens
    EXPECT_TRUE(host.opened.isEmpty());

    ASSERT_TRUE(panel.SelectFolderRow(nested));
    panel.CsCmdOpen_Click();
    EXPECT_EQ(host.opened, QStringList{nested});
    EXPECT_EQ(MduValmora::GetHistoryPath(), nested);

    QTreeWidgetItem* kanto = panel.Lvw()->findItems(u"Kanto"_s, Qt::MatchExactly).value(0);
    ASSERT_NE(kanto, nullptr);
    panel.Lvw()->setCurrentItem(kanto);
    // The signal is emitted directly in place of a real double click, and must open the folder
    // just as the button does.
    emit panel.Lvw()->itemDoubleClicked(kanto, 0);
    EXPECT_EQ(host.opened.last(), place.path() + u"/Kanto"_s);
}

// The sort arrow stands on the folder-name column once the panel shows; a column clicked before
// that keeps the only arrow.
TEST_F(CardSearchTest, TheSortArrowShowsWithThePanel)
{
    const struct {
        int clicked; // -1: none
        int arrow;
    } cases[] = {{-1, PanSearch::ColName}, {PanSearch::ColJiten, PanSearch::ColJiten}};
    for (const auto& c : cases) {
        // Each case needs a panel that has not been shown yet, so the fixture's own panel is not
        // used.
        PanSearch shown{host};
        if (c.clicked >= 0)
            emit shown.Lvw()->header()->sectionClicked(c.clicked);
        shown.show();
        QList<int> arrows;
        for (int column = 0; column < PanSearch::ColumnCount; ++column)
            if (!shown.Lvw()->headerItem()->icon(column).isNull())
                arrows << column;
        // Comparing the whole list checks the column and also that no second arrow is left on
        // another one.
        EXPECT_EQ(arrows, QList<int>{c.arrow}) << c.clicked;
    }
}

TEST_F(CardSearchTest, HeaderClicksSortAndToggle)
{
    ScriptedMessages boxes;
    search({}, {});
    QHeaderView* header = panel.Lvw()->header();
    const auto names = [&] {
        QStringList listed;
        for (int i = 0; i < panel.Lvw()->topLevelItemCount(); ++i)
            listed << panel.Lvw()->topLevelItem(i)->text(PanSearch::ColName);
        return listed;
    };
    // The folder-name column is the sort key from the start: its first click turns the order.
    // Texts sort by their characters' codes.
    emit header->sectionClicked(PanSearch::ColName);
    // Capitals have lower codes than small letters, so ascending order is Kanto, Nested, Plain,
    // abcFolder. This is the reverse of it.
    EXPECT_EQ(names(), (QStringList{u"abcFolder"_s, u"Plain"_s, u"Nested"_s, u"Kanto"_s}));
    emit header->sectionClicked(PanSearch::ColName);
    EXPECT_EQ(names(), (QStringList{u"Kanto"_s, u"Nested"_s, u"Plain"_s, u"abcFolder"_s}));
    emit header->sectionClicked(PanSearch::ColFullPath); // a new column sorts ascending
    // By path, Plain comes before Plain/Nested because it is the beginning of it, while by name
    // Nested comes before Plain. The two keys therefore give different orders, and the test can
    // tell which one is in use.
    EXPECT_EQ(names(), (QStringList{u"Kanto"_s, u"Plain"_s, u"Nested"_s, u"abcFolder"_s}));
    EXPECT_TRUE(panel.Lvw()->headerItem()->icon(PanSearch::ColName).isNull());
    EXPECT_FALSE(panel.Lvw()->headerItem()->icon(PanSearch::ColFullPath).isNull());
    // The next search keeps the chosen order.
    search({}, {});
    // Had the search gone back to sorting by folder name, Nested would stand before Plain here.
    EXPECT_EQ(names(), (QStringList{u"Kanto"_s, u"Plain"_s, u"Nested"_s, u"abcFolder"_s}));
}
