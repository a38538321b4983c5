// The print-error box names an unreadable stored number of a region or case table by the
// registration screen that enters it and the words that screen shows beside the value; a region's
// value a sheet enters, by that sheet.
#include "RegionScreenFixture.h"
#include "RegionSheetScreens.h"
#include "UnreadableNameCheck.h"
#include "regions/cases/CaseListView.h"
#include "regions/cases/FrmHikaku.h"
#include "regions/FrmChoise.h"
#include "regions/FrmHikakuNumber.h"
#include "regions/RegionScreen.h"
#include "sheets/frame/SheetForms.h"
#include "youin/YouinSlots.h"

#include <QApplication>
#include <QMap>
#include <QTimer>
#include <span>

namespace {

struct RegionUnreadableNames : RegionScreenTest<ScreenForm> {
    void SetUp() override
    {
        RegionScreenTest::SetUp();
        loadMasters(card.path());
        CaseDb::createHikaku(card.path())->close();
        CaseDb::createHijun(card.path())->close();
        auto d = db();
        const qint32 n1 = CaseDb::addNeighbourhood(*d, 1, 1, u"優良住宅地域"_s, {{"F_HYOJUN_FUGOU", 1}});
        CaseDb::addSimilar(*d, n1, u"a"_s, 1);
        addRow(*d, u"T_TAISHO"_s, {{"F_CODE", 1}, {"F_JYOKYO_CODE", n1}, {"F_FUGOU", u"ア"_s}, {"F_GYO", 1}});
        d->close();
        auto h = dao::Database::open(card.file(u"Hikaku.MDB"_s));
        for (int kind = 1; kind <= 4; ++kind)
            CaseDb::addCase(*h, kind, u"千代田"_s, kind <= 2 ? 5 : 0, 1, kind <= 2 ? u"20240101"_s : QString());
        h->close();
    }

    // The screen with its first entry open, so that its card shows.
    void openFirst(ListPane& pane) const
    {
        if (auto* cases = qobject_cast<FrmHikaku*>(screen))
            cases->CmdSearch_Click();
        QTreeWidget* entries = child<QTreeWidget>(u"Lvw"_s);
        ASSERT_GT(entries->topLevelItemCount(), 0);
        entries->topLevelItem(0)->setSelected(true);
        pane.Lvw_ItemClick();
        pane.CsCmdOpen_Click();
    }

    // The words of the case-number dialog the case screen opens for a new case, which is cancelled.
    static QSet<QString> numberDialogWords(FrmHikaku& cases)
    {
        QSet<QString> words;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<FrmHikakuNumber*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            words = shownWords(*dialog);
            dialog->CsCmdCancel_Click();
        });
        poll.start(5);
        cases.CsCmdNew_Click();
        EXPECT_FALSE(words.isEmpty()) << "the number dialog did not open";
        return words;
    }
};

} // namespace

TEST_F(RegionUnreadableNames, EveryNumberColumnIsNamedByWordsItsScreenShows)
{
    SheetForms::Register(); // the sheets' namers, as the shell registers them
    // A region keeps its slots' adoption flags, which no screen shows.
    QStringList adoption;
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        if (!slot->adopted.isEmpty())
            adoption << slot->adopted;
    // A case card shows the price box of land prices or the transaction boxes, by its kind; number
    // 2 is no part of a transaction or income case's number.
    const QStringList landOnly{u"F_KOUKI_KAKAKU"_s, u"F_KOUKI_KOTEI"_s, u"F_KOUKI_SOURO"_s};
    const QStringList caseOnly{u"F_JIREI_JITEN_YY"_s, u"F_JIREI_JITEN_MM"_s,  u"F_JIREI_JITEN_DD"_s,  u"F_JIREI_KAKAKU"_s,
                               u"F_JIREI_KAKAKU_TATE"_s, u"F_JIREI_JIJYO_HOSEI"_s, u"F_JIREI_TATE_KBN"_s, u"F_JIREI_TATE_HOSEI"_s,
                               u"F_JIREI_KOTEI"_s,    u"F_JIREI_SOURO"_s};
    const struct Table {
        QString table;
        QStringList unshown;
        QString screen = {}; // "": the screen that enters the table's rows
    } neighbourhoods[] = {{u"T_JYOKYO"_s,
                           adoption + QStringList{u"F_GYO"_s, u"F_SHUEKI_KBN"_s, u"F_CHIIKI_SHUSEI_KAKUSA"_s, u"F_CHIIKI_CALC_KAKUSA"_s}},
                          {u"T_TAISHO"_s, {u"F_GYO"_s, u"F_TATE_KBN"_s, u"F_TATE_HOSEI"_s}}},
                   similarRegions[] = {{u"T_RUIJI"_s, adoption + QStringList{u"F_GYO"_s, u"F_TATE_KBN"_s, u"F_TATE_HOSEI"_s}}},
                   caseNumbers[] = {{u"T_JYOKYO"_s, {}, FrmChoise::Title()}, {u"T_RUIJI"_s, {}, FrmChoise::Title()}},
                   published[] = {{u"T_KOUJI"_s, caseOnly}}, base[] = {{u"T_KIJUN"_s, caseOnly}},
                   transaction[] = {{u"T_TORIJIREI"_s, landOnly + QStringList{u"F_NUMBER2"_s}}},
                   income[] = {{u"T_SHUEKI"_s, landOnly + QStringList{u"F_NUMBER2"_s}}};
    const struct {
        const char* form;
        qint32 mode;
        std::span<const Table> tables;
    } screens[] = {{"FrmJyokyo", 0, neighbourhoods}, {"FrmRuiji", 0, similarRegions}, {"FrmHikaku", 1, published},
                   {"FrmHikaku", 2, base},           {"FrmHikaku", 3, transaction},   {"FrmHikaku", 4, income},
                   {"FrmChoise", 0, caseNumbers}};
    QMap<QString, QStringList> checked;
    // A case number's parts are captioned in the number dialog of its case screen; a slot's number
    // parts are named by the same captions.
    QSet<QString> numberParts;
    for (const auto& [form, mode, tables] : screens) {
        SCOPED_TRACE(form);
        ASSERT_NE(open(QString::fromLatin1(form), mode), nullptr);
        QSet<QString> dialog = numberParts;
        if (auto* cases = qobject_cast<FrmHikaku*>(screen)) { // before a case is open, that a new one would save first
            dialog = numberDialogWords(*cases);
            if (mode <= 2)
                numberParts += dialog;
        }
        if (auto* card = screen->findChild<QWidget*>(u"PanRightBody"_s); card && card->isHidden()) { // shown once an entry opens
            openFirst(*dynamic_cast<ListPane*>(screen));
            ASSERT_FALSE(card->isHidden());
        }
        for (const Table& t : tables)
            checked[t.table] += expectNamedByShownWords(t.table, *screen, {}, {}, t.unshown, t.screen, dialog);
        MduMain::UnloadFormInstance(screen);
    }
    // every other column of a region is placed on a sheet whose names the sheets' test checks
    for (auto it = checked.begin(); it != checked.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QStringList placed = it.value(), all = unreadableColumns(it.key());
        for (const RegionSheetScreen& sheet : kRegionSheetScreens)
            for (const QString& column : all)
                if (it.key() == QLatin1String(sheet.table) && UnreadableNumberScreen(it.key(), column) == QStringView(sheet.screen))
                    placed << column;
        placed.sort();
        all.sort();
        EXPECT_EQ(placed, all);
    }
}
