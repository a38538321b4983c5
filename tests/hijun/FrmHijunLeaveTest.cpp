// Leaving an item of the registration screen in a card folder: an item that is not stored and was
// not edited is never written, whichever way the user leaves it; an edit or the save command writes
// it and names it as registered for the region; the list shows each entry's table and marks what
// the table does not hold yet for the region.
#include "FrmHijunFixture.h"

#include "hijun/HijunAdoption.h"
#include "platform/MessageService.h"
#include "screens/ClaSpread.h"

namespace hijunleave { // apart from the other tests of the unity batch

const QStringList kItemTables{u"T_MAIN"_s, u"T_MIDASHI"_s, u"T_KAKUSA"_s, u"T_JYOKEN"_s};
const QStringList kRanks{u"優る"_s, u"やや優る"_s, u"普通"_s, u"やや劣る"_s, u"劣る"_s};

// Neighbourhood 3 (a residential area) and its similar region a. Table 表K holds 幅員 for
// neighbourhood 3; table 表L, of the same kind and use, holds it only for neighbourhood 9.
struct FrmHijunLeave : FrmHijunTest {
    void SetUp() override
    {
        FrmHijunTest::SetUp();
        for (const QString& form : {u"FrmHijunNew"_s, u"FrmWizHijunImp"_s})
            ProbeTableDialog::Register(form);
        cardDb->addJyokyo(1, 3, 1, u"優良住宅地域"_s);
        cardDb->addRuiji(1, u"a"_s, 1);
        for (const ItemKey& key : {ItemKey{.jr = 1, .jyokyo = 3, .hijun = u"表K"_s}, ItemKey{.jr = 1, .jyokyo = 9, .hijun = u"表L"_s}}) {
            const qint32 code = cardHijun->addItem(key, 2, 1);
            for (int r = 1; r <= 5; ++r)
                cardHijun->addRank(code, r, kRanks[r - 1], 0);
        }
    }
    // The rows of the item tables, "T_MAIN=2 …".
    QString rowCounts() const
    {
        auto db = reopen(card.path());
        QStringList counts;
        for (const QString& table : kItemTables)
            counts << table + u"="_s + QString::number(countRows(*db, table));
        return counts.join(u' ');
    }
    // The screen of the card on the region (side, symbol) listing the street conditions of the table.
    FrmHijun* listOn(qint32 mode, const QString& side, const QString& symbol, const QString& table)
    {
        FrmHijun* screen = open(card.path(), mode);
        choose(screen, u"CboHijun"_s, table);
        choose(screen, u"CboChiiki"_s, side);
        choose(screen, u"CboYouto"_s, symbol);
        choose(screen, u"CboJyoken"_s, u"街路条件"_s);
        screen->CsCmdSearch_Click();
        return screen;
    }
};

struct Gesture {
    const char* label;
    std::function<void(FrmHijun*)> leave;
};

// Every way out of the open item, as the user takes it.
QList<Gesture> gestures()
{
    return {
        {"メニューへ戻る", [](FrmHijun* s) { s->TBar_ToolClick(u"ID_FILE_HOME"_s); }},
        {"終了", [](FrmHijun* s) { s->TBar_ToolClick(u"ID_FILE_EXIT"_s); }},
        {"the close box", [](FrmHijun* s) { s->close(); }},
        {"another entry", [](FrmHijun* s) { openEntry(s, u"系統及び連続性"_s); }},
        {"絞込み", [](FrmHijun* s) { s->CsCmdSearch_Click(); }},
        {"新規作成", [](FrmHijun* s) { s->CsCmdNew_Click(); }},
        {"ﾃﾞｰﾀ取込", [](FrmHijun* s) { s->CsCmdImport_Click(); }},
        {"ending the program", [](FrmHijun*) {
             // as the main window ends: every loaded form closed, then unloaded
             for (QWidget* form : MduMain::LoadedForms())
                 if (form->close())
                     MduMain::UnloadFormInstance(form);
         }},
    };
}

TEST_F(FrmHijunLeave, AnItemOnlyOpenedIsNeverWrittenWhicheverWayTheUserLeaves)
{
    const QString before = rowCounts();
    for (const qint32 mode : {2, 1}) {
        for (const Gesture& g : gestures()) {
            SCOPED_TRACE(std::string(g.label) + " mode " + std::to_string(mode));
            FrmHijun* screen = listOn(mode, u"近隣地域"_s, u"3"_s, u"表L"_s);
            openEntry(screen, u"舗装"_s);
            ASSERT_TRUE(screen->ItemKey());
            ScriptedMessages boxes; // any box fails the test
            g.leave(screen);
            screen->close(); // and the screen left as well
            EXPECT_EQ(rowCounts(), before);
            EXPECT_TRUE(boxes.shown().isEmpty());
            for (QWidget* form : MduMain::LoadedForms())
                MduMain::UnloadFormInstance(form);
            runDeferredDeletes();
        }
    }
}

// An edit is written when the user leaves, the save command writes an unedited item on purpose
// (all differences 0), and a new item of a region is named as registered once.
TEST_F(FrmHijunLeave, AnEditOrTheSaveCommandWritesTheItemAndSaysItWasRegistered)
{
    const struct {
        const char* label;
        qint32 mode;
        QString side, symbol;
        std::function<void(FrmHijun*)> edit;
        std::function<void(FrmHijun*)> leave;
        QList<MessageAnswer> answers; // the recalculation question first, where it comes
        QString message;
        QString added; // the rows added
    } cases[] = {
        {"a difference typed, then メニューへ戻る", 2, u"近隣地域"_s, u"3"_s,
         [](FrmHijun* s) { s->Spread().CellValue(2, 1, u"5"_s); }, [](FrmHijun* s) { s->TBar_ToolClick(u"ID_FILE_HOME"_s); },
         {MessageAnswer::Yes, MessageAnswer::Ok}, u"比準表「表L」に近隣地域3の項目「街路条件：舗装」を登録しました。"_s,
         u"T_MAIN=+1 T_MIDASHI=+5 T_KAKUSA=+25 T_JYOKEN=+0"_s},
        {"the digit setting changed, then another entry", 2, u"類似地域"_s, u"a-近隣地域3"_s,
         [](FrmHijun* s) { choose(s, u"CboKeta"_s, u"小数点２桁"_s); }, [](FrmHijun* s) { openEntry(s, u"幅員"_s); },
         {MessageAnswer::Ok}, u"比準表「表L」に類似地域aの項目「街路条件：舗装」を登録しました。"_s,
         u"T_MAIN=+1 T_MIDASHI=+5 T_KAKUSA=+25 T_JYOKEN=+0"_s},
        {"nothing typed, the save command", 2, u"近隣地域"_s, u"3"_s, [](FrmHijun*) {},
         [](FrmHijun* s) { s->TBar_ToolClick(u"ID_FILE_SAVE"_s); }, {MessageAnswer::Ok},
         u"比準表「表L」に近隣地域3の項目「街路条件：舗装」を登録しました。"_s, u"T_MAIN=+1 T_MIDASHI=+5 T_KAKUSA=+25 T_JYOKEN=+0"_s},
        {"a standard value typed, then the close box", 1, u"近隣地域"_s, u"3"_s,
         [](FrmHijun* s) { s->Spread().CellValue(3, 2, u"6"_s); }, [](FrmHijun* s) { s->close(); }, {MessageAnswer::Ok},
         u"基準表「表L」に近隣地域3の項目「街路条件：舗装」を登録しました。"_s, u"T_MAIN=+1 T_MIDASHI=+0 T_KAKUSA=+0 T_JYOKEN=+5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto counts = [&] {
            auto db = reopen(card.path());
            QList<qint64> n;
            for (const QString& table : kItemTables)
                n << countRows(*db, table);
            return n;
        };
        const QList<qint64> before = counts();
        FrmHijun* screen = listOn(c.mode, c.side, c.symbol, u"表L"_s);
        openEntry(screen, u"舗装"_s);
        c.edit(screen);
        {
            ScriptedMessages boxes;
            for (MessageAnswer answer : c.answers)
                boxes.answer(answer);
            c.leave(screen);
            ASSERT_EQ(boxes.shown().size(), c.answers.size());
            EXPECT_EQ(boxes.shown().last().text, c.message);
            EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Information);
        }
        const QList<qint64> after = counts();
        QStringList added;
        for (int i = 0; i < kItemTables.size(); ++i)
            added << kItemTables[i] + u"=+"_s + QString::number(after[i] - before[i]);
        EXPECT_EQ(added.join(u' '), c.added);

        if (MduMain::IsFormLoaded(screen)) {
            ScriptedMessages noMore; // stored now: written again without a word
            screen->close();
            EXPECT_FALSE(MduMain::IsFormLoaded(screen));
        }
        EXPECT_EQ(counts().first(), after.first());
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
        auto db = reopen(card.path()); // the next case registers the item anew
        for (const QString& table : kItemTables.mid(1))
            db->execute(u"DELETE FROM %1 WHERE F_PARENT_CODE IN (SELECT F_CODE FROM T_MAIN WHERE F_KOMOKU_NAME = '舗装')"_s.arg(table));
        db->execute(u"DELETE FROM T_MAIN WHERE F_KOMOKU_NAME = '舗装'"_s);
    }
}

// The list names each entry's table right after the item and marks what the table does not hold
// for the region; an item saved on purpose loses its mark.
TEST_F(FrmHijunLeave, TheListNamesTheTableAndMarksTheItemsNotRegisteredForTheRegion)
{
    FrmHijun* screen = listOn(2, u"近隣地域"_s, u"3"_s, u"(全ての比準表)"_s);
    EXPECT_EQ(headers(screen).mid(0, 3), (QStringList{u"要因項目名"_s, u"比準表名"_s, u"登録"_s}));
    const auto marks = [&] {
        QStringList rows;
        for (const QString& row : listed(screen))
            rows << row.section(u'|', 0, 2);
        return rows;
    };
    EXPECT_EQ(marks(), (QStringList{u"系統及び連続性|表K|未登録"_s, u"幅員|表K|"_s, u"舗装|表K|未登録"_s,
                                    u"系統及び連続性|表L|未登録"_s, u"幅員|表L|未登録"_s, u"舗装|表L|未登録"_s}))
        << "表L holds 幅員 for another neighbourhood only";

    openEntry(screen, u"舗装"_s, 1);
    ASSERT_EQ(screen->ItemKey()->hijunName, u"表L"_s);
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        screen->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    }
    EXPECT_EQ(marks().value(5), u"舗装|表L|"_s) << "the row follows the first save";
    EXPECT_FALSE(child<QTreeWidget>(screen, u"Lvw"_s)->topLevelItem(5)->data(0, Qt::ForegroundRole).isValid()) << "no longer greyed";
    screen->CsCmdSearch_Click();
    EXPECT_EQ(marks().value(5), u"舗装|表L|"_s);

    choose(screen, u"CboChiiki"_s, u"類似地域"_s);
    choose(screen, u"CboJyoken"_s, u"街路条件"_s);
    screen->CsCmdSearch_Click();
    EXPECT_EQ(marks().filter(u"未登録"_s).size(), 6) << "neither table holds items of similar region a";
}

// The region's gap stays: after an entry was only opened and left, the table still holds
// nothing for the region.
TEST_F(FrmHijunLeave, ATableStillHoldsNothingForTheRegionAfterAnEntryWasOnlyOpened)
{
    FrmHijun* screen = listOn(2, u"類似地域"_s, u"a-近隣地域3"_s, u"表K"_s);
    openEntry(screen, u"幅員"_s);
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    auto db = reopen(card.path());
    EXPECT_EQ(HijunAdoption::HoldingOf(*db, HijunAdoption::RegionKey(1, 2, u"a"_s, 1, u"優良住宅地域"_s, u"表K"_s)),
              HijunAdoption::Holding::NoItems);
}

} // namespace hijunleave
