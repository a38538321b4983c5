// Saving the open item of the registration screen, read back through the record classes.
#include "FrmHijunFixture.h"
#include "records/RecordAccess.h"

#include "platform/MessageService.h"
#include "screens/ClaSpread.h"
#include "screens/MduMainForms.h"

namespace {

// Rank titles from best to worst; rank row r has the title kRanks[r - 1], so the order here must
// follow F_ROW.
const QStringList kRanks{u"優る"_s, u"やや優る"_s, u"普通"_s, u"やや劣る"_s, u"劣る"_s};

// The stored item of the key, empty when there is none.
std::unique_ptr<ClsTHijunMain> storedItem(dao::Database& db, const ItemKey& key)
{
    auto item = std::make_unique<ClsTHijunMain>();
    // The record is cleared first so that it holds nothing but the key fields when ReadOtherKey
    // looks the row up by them. F_CODE has its stored value only after that read succeeds.
    item->Clear();
    key.into(*item);
    if (!item->ReadOtherKey(db))
        return nullptr;
    return item;
}

// The child rows of an item in the table, each as "row,col:title/title=value" by the record
// class of the table.
template <typename Record>
QStringList children(dao::Database& db, qint32 parent)
{
    Record record;
    QStringList rows;
    // Sorting by F_CODE makes the index of a row meaningful: expectations such as cells[1] being
    // "1,2" also check the order in which a save writes the cells.
    auto rs = db.openSnapshot(u"SELECT * FROM %1 WHERE F_PARENT_CODE = ? ORDER BY F_CODE"_s.arg(record.TableName()),
                              {Variant(parent)});
    for (; !rs->eof(); rs->moveNext()) {
        record.RsToObj(*rs);
        QString row = RecordAccess::Value(record, "F_ROW").toString();
        // A ColIndex above ItemCount is taken as "the table has no such column". This lets one
        // helper serve three tables: a rank reads "1:優る=12", a matrix cell "1,2:優る/やや優る=3" and a
        // condition cell "2,1:=6.0".
        if (record.ColIndex(u"F_COL"_s) <= record.ItemCount())
            row += u","_s + RecordAccess::Value(record, "F_COL").toString();
        row += u":"_s;
        if (record.ColIndex(u"F_ROW_TITLE"_s) <= record.ItemCount())
            row += RecordAccess::Value(record, "F_ROW_TITLE").toString();
        if (record.ColIndex(u"F_COL_TITLE"_s) <= record.ItemCount())
            row += u"/"_s + RecordAccess::Value(record, "F_COL_TITLE").toString();
        // The value stands in F_VALUE where the record has that column, otherwise in F_KAKUSA.
        row += u"="_s
               + RecordAccess::Value(record, record.ColIndex(u"F_VALUE"_s) <= record.ItemCount() ? "F_VALUE" : "F_KAKUSA").toString();
        rows << row;
    }
    return rows;
}

} // namespace

// A save with no item open still returns true. Callers stop on false, so "nothing to save" must
// not look like a failure.
TEST_F(FrmHijunTest, SavingWithNoItemOpenWritesNothing)
{
    FrmHijun* screen = open(storage.path(), 2);
    EXPECT_TRUE(screen->SaveHijunData());
    auto db = reopen(storage.path());
    for (const QString& table : {u"T_MAIN"_s, u"T_MIDASHI"_s, u"T_KAKUSA"_s, u"T_JYOKEN"_s})
        EXPECT_EQ(countRows(*db, table), 0) << table.toStdString();
}

TEST_F(FrmHijunTest, SavingANewComparisonItemWritesItsRowRanksAndWholeMatrix)
{
    // This stored item accounts for one of the two T_MAIN rows expected at the end; the saved 舗装
    // is the other.
    storageDb->addItem(ItemKey{});
    ItemKey key;
    key.komoku = u"舗装"_s; // listed from the catalogue, not yet stored
    FrmHijun* screen = open(storage.path(), 2);
    screen->CsCmdSearch_Click();
    openEntry(screen, key.komoku);
    ASSERT_EQ(screen->ItemKey(), key.key());
    ClaSpread& spd = screen->Spread();
    // Two decimals are set before typing so that the cells take 12.99, -12.91 and 3.45 with their
    // fractions.
    choose(screen, u"CboKeta"_s, u"小数点２桁"_s);
    // CellValue takes the column before the row. Column 2 holds the differences of the ranks, and
    // the matrix starts at column 3, so cell (4, 1) below is matrix row 1, column 2.
    spd.CellValue(2, 1, u"12.99"_s);
    spd.CellValue(2, 5, u"-12.91"_s);
    spd.CellValue(4, 1, u"3.45"_s);
    choose(screen, u"CboKeta"_s, u"小数点なし"_s); // the values stay as typed
    choose(screen, u"CboHasu"_s, u"丸め計算"_s);

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::No); // asked once: the matrix as typed
    // The second pass saves the same item again. It must replace the child rows rather than add to
    // them: still 5 ranks, 25 cells and 2 rows in T_MAIN.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_TRUE(screen->SaveHijunData());
        EXPECT_EQ(MainFrame::SBarMsg(), QString());
        auto db = reopen(storage.path());
        auto item = storedItem(*db, key);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(RecordAccess::Value(*item, "F_KETA").toLong(), 1);
        EXPECT_EQ(RecordAccess::Value(*item, "F_HASU").toLong(), 7);
        EXPECT_EQ(RecordAccess::Value(*item, "F_SEQ").toLong(), 0);
        const qint32 code = RecordAccess::Value(*item, "F_CODE").toLong();
        // The digits are cut towards zero whatever the rounding choice is: 12.99 becomes 12, where
        // rounding would give 13, and -12.91 becomes -12, where rounding down would give -13.
        // Ranks left blank are stored as 0.
        EXPECT_EQ(children<ClsTHijunMidashi>(*db, code),
                  (QStringList{u"1:優る=12"_s, u"2:やや優る=0"_s, u"3:普通=0"_s, u"4:やや劣る=0"_s, u"5:劣る=-12"_s}));
        const QStringList cells = children<ClsTHijunKakusa>(*db, code);
        ASSERT_EQ(cells.size(), 25);
        EXPECT_EQ(cells[0], u"1,1:優る/優る=0"_s) << "the diagonal is written as 0";
        EXPECT_EQ(cells[1], u"1,2:優る/やや優る=3"_s) << "rows outer, truncated to the digit setting";
        EXPECT_EQ(cells[24], u"5,5:劣る/劣る=0"_s);
        EXPECT_TRUE(children<ClsTHijunJyoken>(*db, code).isEmpty());
        EXPECT_EQ(countRows(*db, u"T_MAIN"_s), 2);
    }
}

TEST_F(FrmHijunTest, SavedDifferencesAreTruncatedToTheDigitSetting)
{
    struct Case {
        QString keta;
        QString typed; // at two decimals
        double stored;
    };
    // Each value separates truncation from its neighbours: 12.99 at one decimal gives 12.9, not
    // 13, and -0.05 gives 0, not -0.1. The blank entry checks that an empty cell is stored as 0.
    const Case cases[] = {
        {u"小数点なし"_s, u"12.9"_s, 12},   {u"小数点なし"_s, u"-12.9"_s, -12},
        {u"小数点１桁"_s, u"12.99"_s, 12.9}, {u"小数点１桁"_s, u"-0.05"_s, 0},
        {u"小数点２桁"_s, u"-7.25"_s, -7.25}, {u"小数点１桁"_s, QString(), 0},
    };
    const qint32 code = storageDb->addItem(ItemKey{}, 3, 1);
    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.keta + c.typed).toStdString());
        // The case before may have left fewer digits, so the setting goes back to two decimals
        // before the next value is typed.
        choose(screen, u"CboKeta"_s, u"小数点２桁"_s);
        // The same text goes into the difference of rank 3 and into matrix row 1, column 3, as
        // both are truncated on saving.
        screen->Spread().CellValue(2, 3, c.typed);
        screen->Spread().CellValue(5, 1, c.typed);
        choose(screen, u"CboKeta"_s, c.keta);
        ScriptedMessages boxes;
        // The difference has changed, so the save asks about recalculating. Yes would replace the
        // matrix cell typed above, and the truncation of typed cells would go untested.
        boxes.answer(MessageAnswer::No);
        ASSERT_TRUE(screen->SaveHijunData());
        auto db = reopen(storage.path());
        // value(2) gives an empty string when the row is missing, so a short result fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(children<ClsTHijunMidashi>(*db, code).value(2), u"3:普通="_s + Variant(c.stored).toString());
        EXPECT_EQ(children<ClsTHijunKakusa>(*db, code).value(2), u"1,3:優る/普通="_s + Variant(c.stored).toString());
    }
}

TEST_F(FrmHijunTest, SavingAStandardItemWritesEveryConditionCellAndLeavesItsRanks)
{
    // 幅員 is stored as a comparison-table item already; its standard-table cells are new.
    const qint32 code = storageDb->addItem(ItemKey{}, 2, 6);
    // Ranks and one matrix cell are stored beforehand to show that a save in mode 1 leaves both
    // tables alone.
    for (int r = 1; r <= 5; ++r)
        storageDb->addRank(code, r, kRanks[r - 1], r);
    // The arguments are column 2, row 1, and the cell has no titles, hence "1,2:/=4.5" when it is
    // read back. A rewritten matrix would have 25 cells with titles.
    storageDb->addCell(code, 2, 1, 4.5);
    ItemKey fresh;
    fresh.komoku = u"舗装"_s;

    FrmHijun* screen = open(storage.path(), 1);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    ClaSpread& spd = screen->Spread();
    // The condition columns start at grid column 3, so this is rank 2, condition 1, and the next
    // line is rank 4, condition 4.
    spd.CellValue(3, 2, u"6"_s);
    spd.CellValue(6, 4, u"4.25"_s);
    ASSERT_TRUE(screen->SaveHijunData());
    openEntry(screen, u"舗装"_s); // saves 幅員 again, then opens the new one
    spd.CellValue(3, 2, u"完全舗装"_s);
    // Closing is the only save of 舗装 in this test, so the rows checked for it below come from
    // there.
    screen->close();

    auto db = reopen(storage.path());
    auto item = storedItem(*db, ItemKey{});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(RecordAccess::Value(*item, "F_KETA").toLong(), 2) << "mode 1 leaves the digit setting";
    EXPECT_EQ(RecordAccess::Value(*item, "F_HASU").toLong(), 6);
    const QStringList values = children<ClsTHijunJyoken>(*db, code);
    // With four columns the cell of rank r and column c has the index (r - 1) x 4 + (c - 1): index
    // 4 is "2,1" and index 15 is "4,4".
    ASSERT_EQ(values.size(), 20) << "5 ranks x 4 columns, disabled cells included";
    EXPECT_EQ(values[0], u"1,1:="_s);
    EXPECT_EQ(values[4], u"2,1:=6.0"_s);
    EXPECT_EQ(values[15], u"4,4:=4.3"_s) << "as the cell gives it, with its decimals";
    EXPECT_EQ(children<ClsTHijunMidashi>(*db, code).size(), 5) << "ranks untouched";
    EXPECT_EQ(children<ClsTHijunMidashi>(*db, code).value(1), u"2:やや優る=2"_s);
    EXPECT_EQ(children<ClsTHijunKakusa>(*db, code), QStringList{u"1,2:/=4.5"_s}) << "matrix untouched";

    auto added = storedItem(*db, fresh);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(RecordAccess::Value(*added, "F_KETA").toLong(), 0) << "a new row of mode 1 keeps the zeros";
    EXPECT_EQ(RecordAccess::Value(*added, "F_HASU").toLong(), 0);
    // 舗装 has a single condition column, so five rows are written, four of them blank.
    EXPECT_EQ(children<ClsTHijunJyoken>(*db, RecordAccess::Value(*added, "F_CODE").toLong()),
              (QStringList{u"1,1:="_s, u"2,1:=完全舗装"_s, u"3,1:="_s, u"4,1:="_s, u"5,1:="_s}));
}

// The new-table command and the search both save the open item first. When that save fails they
// must give up, or the unsaved entries would be lost with the item.
TEST_F(FrmHijunTest, AFailedSaveShowsTheErrorAndStopsWhatFollows)
{
    // With the probe registered, a dialog opened in spite of the failure would show up in calls().
    ProbeTableDialog::Register(u"FrmHijunNew"_s);
    storageDb->addItem(ItemKey{});
    FrmHijun* screen = open(storage.path(), 1);
    screen->CsCmdSearch_Click();
    openEntry(screen, u"幅員"_s);
    // The table is dropped through a second connection after the item has been loaded, so loading
    // works and the save fails.
    reopen(storage.path())->execute(u"DROP TABLE T_JYOKEN"_s);

    ScriptedMessages boxes;
    // One answer each for the direct save, the new-table command and the search.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    EXPECT_FALSE(screen->SaveHijunData());
    screen->CsCmdNew_Click();
    screen->CsCmdSearch_Click();
    ASSERT_EQ(boxes.shown().size(), 3);
    for (const MessageRequest& box : boxes.shown()) {
        EXPECT_EQ(box.title, u"原因不明ｴﾗｰ"_s);
        EXPECT_TRUE(box.text.contains(u"T_JYOKEN"_s)) << box.text.toStdString();
    }
    EXPECT_TRUE(ProbeTableDialog::calls().isEmpty()) << "no dialog after a failed save";
    EXPECT_FALSE(listed(screen).isEmpty()) << "the list stays";
    EXPECT_EQ(screen->ItemKey(), ItemKey{}.key());
    EXPECT_EQ(MainFrame::SBarMsg(), QString());
}

TEST_F(FrmHijunTest, ATableNameHoldingABackslashSavesIntoItsOwnItem)
{
    ItemKey key;
    // After the C++ escapes the name holds a double quote, an apostrophe and one backslash
    // followed by 1.
    key.hijun = u"テスト\"比準'表\\1"_s;
    const qint32 code = storageDb->addItem(key, 2, 1);
    for (int r = 1; r <= 5; ++r)
        storageDb->addRank(code, r, kRanks[r - 1], 0);
    FrmHijun* screen = open(storage.path(), 2);
    choose(screen, u"CboHijun"_s, key.hijun);
    screen->CsCmdSearch_Click();
    openEntry(screen, key.komoku);
    ASSERT_EQ(screen->ItemKey(), key.key());
    screen->Spread().CellValue(2, 1, u"5"_s);
    // Recalculating brings the matrix in line with the new difference, so the save asks nothing
    // and no answer is scripted.
    screen->CsCmdReCalc_Click();
    ASSERT_TRUE(screen->SaveHijunData());

    auto db = reopen(storage.path());
    // If the save did not find the stored row under this name, it would add a second one.
    EXPECT_EQ(countRows(*db, u"T_MAIN"_s), 1) << "no item of another table";
    EXPECT_EQ(children<ClsTHijunMidashi>(*db, code).value(0), u"1:優る=5"_s);
    // Index 10 is row 3, column 1: (3 - 1) x 5 + 0. Its value is (105 / 100 - 1) x 100 = 5.
    EXPECT_EQ(children<ClsTHijunKakusa>(*db, code).value(10), u"3,1:普通/優る=5"_s);
}

TEST_F(FrmHijunTest, SavingChangedDifferencesAsksWhetherToRecalculateFirst)
{
    struct Case {
        MessageAnswer answer;
        bool saved;
        QString cell; // column rank 1 against row rank 3, as stored
        qint32 code = 0;
    };
    // Yes recalculates to (110 / 100 - 1) x 100 = 10. No writes the matrix as it stands, which
    // adds the titles to the stored 0. Cancel writes nothing, so the cell keeps the empty titles
    // it was set up with.
    Case cases[] = {
        {MessageAnswer::Yes, true, u"3,1:普通/優る=10"_s},
        {MessageAnswer::No, true, u"3,1:普通/優る=0"_s},
        {MessageAnswer::Cancel, false, u"3,1:/=0"_s},
    };
    const auto keyOf = [](const Case& c) {
        ItemKey key;
        // The answer's number goes into the table name, which gives each case an item of its own
        // in the same database.
        key.hijun = u"表%1"_s.arg(int(c.answer));
        return key;
    };
    for (Case& c : cases) {
        // The code is kept in the case for the second loop, so this loop needs a modifiable
        // reference.
        c.code = storageDb->addItem(keyOf(c), 1, 1);
        for (int r = 1; r <= 5; ++r) {
            storageDb->addRank(c.code, r, kRanks[r - 1], 0);
            for (int col = 1; col <= 5; ++col)
                storageDb->addCell(c.code, col, r, 0);
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        FrmHijun* screen = openSingle(storage.path(), 2, keyOf(c), false);
        screen->Spread().CellValue(2, 1, u"10"_s);
        {
            // The script ends with this block. A question during the repeated save further down
            // would therefore fail the test.
            ScriptedMessages boxes;
            boxes.answer(c.answer);
            EXPECT_EQ(screen->SaveHijunData(), c.saved);
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, u"再計算してから保存しますか？"_s);
            EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNoCancel);
            EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::Yes);
        }
        EXPECT_EQ(screen->ItemKey(), keyOf(c).key()) << "the item stays open";
        auto db = reopen(storage.path());
        EXPECT_EQ(children<ClsTHijunMidashi>(*db, c.code).value(0), c.saved ? u"1:優る=10"_s : u"1:優る=0"_s);
        const QStringList cells = children<ClsTHijunKakusa>(*db, c.code);
        EXPECT_TRUE(cells.contains(c.cell)) << cells.join(u' ').toStdString();
        db->close();

        // After No the matrix still differs from the differences, yet the same change is not asked
        // about again. The cancelled case is left out because its change is still unsaved.
        if (c.saved) {
            EXPECT_TRUE(screen->SaveHijunData()) << "asked once per change";
        }
        MduMain::UnloadFormInstance(screen);
        runDeferredDeletes();
    }
}

TEST_F(FrmHijunTest, NoQuestionWhileTheMatrixFollowsTheDifferences)
{
    const qint32 code = storageDb->addItem(ItemKey{}, 1, 1);
    // The differences are 10, 5, 0, -5 and -10.
    for (int r = 1; r <= 5; ++r)
        storageDb->addRank(code, r, kRanks[r - 1], 10 - 5 * (r - 1));
    FrmHijun* screen = openSingle(storage.path(), 2, ItemKey{}, false);
    ClaSpread& spd = screen->Spread();
    // The steps build on each other in one open screen. A typed matrix cell alone raises no
    // question; a changed difference raises none once it has been recalculated.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as loaded", [] {}},
        {"a matrix cell typed over", [&] { spd.CellValue(4, 1, u"3"_s); }},
        {"recalculated after a change", [&] { spd.CellValue(2, 2, u"4"_s); screen->CsCmdReCalc_Click(); }},
    };
    for (const auto& [label, step] : steps) {
        SCOPED_TRACE(label);
        step();
        EXPECT_TRUE(screen->SaveHijunData()); // any box fails the test
    }
    auto db = reopen(storage.path());
    // Index 5 is row 2, column 1. The result is 5.77, so the 6 comes from rounding in the
    // recalculation; truncation on saving alone would have left 5.
    EXPECT_EQ(children<ClsTHijunKakusa>(*db, code).value(5), u"2,1:やや優る/優る=6"_s) << "(110 / 104 - 1) x 100";
}
