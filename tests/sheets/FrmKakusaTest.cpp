// The difference screen on a fixture card: the lists and trees of the four calculation kinds,
// the head rows, edits and their redraws, the copy and rank commands, the comparison-table
// message and the save that writes only a complete tree of the region shown.
#include "../reports/PrintTestSupport.h"
#include "records/RecordAccess.h"
#include "../youin/YouinFixture.h"
#include "AdoptionStates.h"
#include "CaptionCheck.h"
#include "EveryBoxAnswered.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunCodes.h"
#include "hijun/HijunTableUsers.h"
#include "hijun/forms/FrmHijunDel.h"
#include "hijun/forms/HijunForms.h"
#include "platform/AppPaths.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "RegionSheetScreens.h"
#include "reports/kijun/KijunFrame.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/SheetSet.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "ScriptedMessages.h"
#include "sheets/frame/SheetForms.h"
#include "UnreadableNameCheck.h"
#include "sheets/kakusa/FrmKakusa.h"
#include "widgets/NumberEntry.h"
#include "widgets/grid/SpreadText.h"
#include "sheets/price/FrmHijunKakaku.h"
#include "widgets/TextInput.h"
#include "widgets/grid/SpreadGrid.h"
#include "youin/grid/KakusaGrid.h"
#include "youin/YouinSlots.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTreeWidget>

#include <string_view>

using namespace youin;

namespace {

const QString kTotal = u"合計"_s;
const QString kMaguchi = u"間口狭小"_s;
const QString kHosou = u"舗装"_s;

// Neighbourhood 1 (valuation 50000) with three subject lands and three similar regions, the
// first with three transaction cases (its first priced 250) and the second with one (251);
// neighbourhood 2 with three cases in its own slots. The screen's open closes the fixture's
// handles: later writes go through db().
struct Kakusa : CardFolder {
    TempDir program;
    qint32 n1 = 0, n2 = 0, r1 = 0, r2 = 0, r3 = 0;
    QList<qint32> lands;
    QWidget* opener = nullptr;

    void SetUp() override
    {
        AppPaths::setProgramFolder(program.path());
        CaseDb::loadEras(dir.path());
        QFile::remove(dir.file(u"Mst.MDB"_s));
        MduMain::RegisterForm(u"ProbeSheetOpener"_s, [] { return new QWidget; });
        MduMain::RegisterForm(u"FrmKakusa"_s, [] { return new FrmKakusa; });

        n1 = addNeighbourhood(1, 50000, {{"F_HYOJUN_SHOZAI", u"一丁目1番"_s}});
        for (const char* fugou : {"A", "B", "C"})
            lands << addLand(n1, QString::fromLatin1(fugou), qint32(lands.size()) + 1);
        CaseDb::Values slots1, slots2, slotsN2;
        for (int n = 1; n <= 4; ++n)
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T%1"_s.arg(n), 0, n, {}, {{"F_JIREI_KAKAKU", n == 4 ? 251 : 240 + 10 * n}});
        for (int n = 1; n <= 3; ++n) {
            fill(slots1, n, u"T%1"_s.arg(n), n);
            fill(slotsN2, n, u"T%1"_s.arg(n), n);
        }
        fill(slots2, 1, u"T4"_s, 4);
        n2 = addNeighbourhood(2, 80000, slotsN2);
        r1 = CaseDb::addSimilar(*card, n1, u"R1"_s, 1, slots1 << std::pair{QString("F_SHOZAI"), Variant(u"二丁目"_s)});
        r2 = CaseDb::addSimilar(*card, n1, u"R2"_s, 2, slots2);
        r3 = CaseDb::addSimilar(*card, n1, u"R3"_s, 3);

        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, n1, kGairo, kFukuin, {}, u"普通"_s);
        addFactor(*card, u"T_JYOKYO_HYOJUN"_s, n1, kKakuchi, kMaguchi, {}, u"普通"_s);
        addCell(addItem(kGairo, kFukuin), u"普通"_s, u"劣る"_s, -4.5);
    }
    void TearDown() override
    {
        for (QWidget* form : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPaths::setProgramFolder(QString());
    }

    dao::DatabasePtr db() const { return dao::Database::open(dir.file(u"Terrion.MDB"_s)); }

    static void fill(CaseDb::Values& values, int nn, const QString& no1, qint32 no3)
    {
        const QString slot = u"F_TJIREI_%1"_s.arg(nn, 2, 10, QLatin1Char('0'));
        values << std::pair{slot + u"_NO1"_s, Variant(no1)} << std::pair{slot + u"_NO2"_s, Variant(no3)}
               << std::pair{slot + u"_JITEN"_s, Variant(QString())} << std::pair{slot + u"_FUGOU"_s, Variant(no1)};
    }

    FrmKakusa* open(qint32 santeiKbn)
    {
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* screen = qobject_cast<FrmKakusa*>(ScreenForm::Open(opener, u"FrmKakusa"_s, dir.path(), santeiKbn));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    static QStringList listed(FrmKakusa* screen)
    {
        QStringList symbols;
        auto* lvw = screen->findChild<QTreeWidget*>(u"Lvw"_s);
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            symbols << lvw->topLevelItem(i)->text(0);
        return symbols;
    }
    static void openItem(FrmKakusa* screen, const QString& symbol)
    {
        auto* lvw = screen->findChild<QTreeWidget*>(u"Lvw"_s);
        lvw->clearSelection();
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            if (lvw->topLevelItem(i)->text(0) == symbol)
                lvw->topLevelItem(i)->setSelected(true);
        screen->Lvw_ItemClick();
        screen->CsCmdOpen_Click();
    }
    static QString adopted(FrmKakusa* s) { return s->findChild<TextInput*>(u"ImTxt(0)"_s)->text(); }
    // The comparison-price sheet with the first neighbourhood open.
    SheetScreen* openPriceSheet()
    {
        MduMain::RegisterForm(u"FrmHijunKakaku"_s, [] { return new FrmHijunKakaku; });
        opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
        opener->show();
        auto* sheet = qobject_cast<SheetScreen*>(ScreenForm::Open(opener, u"FrmHijunKakaku"_s, dir.path(), 0));
        if (sheet) {
            sheet->findChild<QTreeWidget*>(u"Lvw"_s)->topLevelItem(0)->setSelected(true);
            sheet->Lvw_ItemClick();
            sheet->CsCmdOpen_Click();
        }
        return sheet;
    }
    // The one box a preview of the sheet tells.
    static QString previewTold(SheetScreen* sheet)
    {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        sheet->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        EXPECT_EQ(boxes.shown().size(), 1);
        return boxes.shown().value(0).text;
    }
    static QStringList boxTexts(const ScriptedMessages& boxes)
    {
        QStringList texts;
        for (const MessageRequest& box : boxes.shown())
            texts << box.text;
        return texts;
    }
    static QString cell(FrmKakusa* s, qint32 col, qint32 row) { return s->Spd->text(col, row); }
    static qint32 row(FrmKakusa* s, const QString& jyoken, const QString& komoku)
    {
        const qint32 r = s->Grid()->FindFactorRow(jyoken, komoku);
        EXPECT_GT(r, KakusaGrid::kHeadRows) << komoku.toStdString();
        return r;
    }
    // Types a rank into an entry's rank cell, as the user does.
    static void typeRank(FrmKakusa* s, qint32 entry, qint32 r, const QString& rank)
    {
        const qint32 col = s->Youin()->RankColFromIndex(entry);
        s->Grid()->Spd().CellCboSelValue(col, r, -1, rank);
        s->Spd_Change(col, r);
    }
};

// A commercial, a forest and an industrial neighbourhood with no table adopted yet; the card's
// tables: the fixture's residential one, then one commercial and one forest table.
struct KakusaKinds : Kakusa {
    qint32 n3 = 0, n4 = 0, n5 = 0;

    void SetUp() override
    {
        Kakusa::SetUp();
        HijunForms::Register();
        n3 = CaseDb::addNeighbourhood(*card, 3, 3, u"普通商業地域"_s);
        n4 = CaseDb::addNeighbourhood(*card, 4, 6, u"農村林地地域"_s);
        n5 = CaseDb::addNeighbourhood(*card, 5, 4, u"大工場地域"_s);
        table(u"飯田商業"_s, 3, u"普通商業地域"_s, 3, kGairo, kFukuin);
        table(u"林地"_s, 6, u"農村林地地域"_s, 4, kKoutsu, kFukuin);
    }
    void table(const QString& name, qint32 chiiki, const QString& youto, qint32 fugou, const QString& jyoken,
               const QString& komoku)
    {
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", nextHijunCode++}, {"F_KBN", 1}, {"F_CHIIKI_KBN", chiiki}, {"F_JR_KBN", 1},
                                      {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", u""_s}, {"F_HIJUN_NAME", name},
                                      {"F_YOUTO_NAME", youto}, {"F_JYOKEN_NAME", jyoken}, {"F_KOMOKU_NAME", komoku}});
    }
    // Runs 比準表選択 and answers its dialog with the step; the names the dialog offered.
    static QStringList chooseTable(FrmKakusa* s, const std::function<void(QDialog&)>& answer)
    {
        QStringList offered;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no table dialog";
                return;
            }
            auto* names = dialog->findChild<QComboBox*>(u"CboHijun"_s);
            for (int i = 0; i < names->count(); ++i)
                offered << names->itemText(i);
            answer(*dialog);
        });
        QTest::mouseClick(s->findChild<QPushButton*>(u"CsCmdHijunSel"_s), Qt::LeftButton);
        return offered;
    }
};

// Each region adopts a table of its own region kind and use, or none, said in the box; the
// table dialog offers only those. Each kind's grid shows its titles whole.
TEST_F(KakusaKinds, ARegionAdoptsAndIsOfferedOnlyTablesOfItsOwnKind)
{
    const struct {
        QString symbol;
        QString adopted;
        QString placeholder;
    } cases[] = {
        {u"3"_s, u"飯田商業"_s, {}},
        {u"4"_s, u"林地"_s, {}},
        {u"5"_s, QString(), u"（工業地域－大工場地域の比準表がありません）"_s},
    };
    FrmKakusa* s = open(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString());
        openItem(s, c.symbol);
        auto* box = qobject_cast<QLineEdit*>(s->findChild<TextInput*>(u"ImTxt(0)"_s)->editor());
        EXPECT_EQ(box->text(), c.adopted);
        if (c.adopted.isEmpty()) {
            EXPECT_EQ(box->placeholderText(), c.placeholder);
        }
        const QStringList offered = chooseTable(s, [](QDialog& dialog) { dialog.reject(); });
        EXPECT_EQ(offered, c.adopted.isEmpty() ? QStringList() : QStringList{c.adopted});
        showAsScreen(*s);
        checkCaptions(*s, u"kakusa-region%1"_s.arg(c.symbol)); // the condition column's titles too
    }
    MduMain::UnloadFormInstance(s); // saves, writing no table name the user did not choose
    auto stored = db();
    EXPECT_EQ(numbers(*stored, u"SELECT COUNT(*) FROM T_JYOKYO WHERE F_CODE = %1 AND COALESCE(F_HYOJUN_HIJUN_NAME, '') = ''"_s.arg(n4))
                  .first(),
              1);
}

// After 比準表選択 and ランク取得, on both kinds, the first factor rows below the frozen head rows
// are reached by the scroll bar, the wheel, the keys and the mouse.
TEST_F(KakusaKinds, EveryFactorRowStaysReachableAfterACommand)
{
    const qint32 first = KakusaGrid::kHeadRows + 1;
    FrmKakusa* s = open(1);
    showAsScreen(*s);
    for (const QString& symbol : {u"3"_s, u"4"_s}) {
        for (const QString& command : {u"比準表選択"_s, u"ランク取得"_s}) {
            SCOPED_TRACE((symbol + command).toStdString());
            openItem(s, symbol);
            QApplication::processEvents();
            const qint32 col = s->Youin()->DataColFromIndex(1);
            s->Spd->setActiveCell(col, s->Spd->maxRows()); // scrolled down first
            if (command == u"比準表選択"_s) {
                chooseTable(s, [](QDialog& dialog) {
                    dialog.findChild<QComboBox*>(u"CboHijun"_s)->setCurrentIndex(0);
                    QTest::mouseClick(dialog.findChild<QPushButton*>(u"CmdOK"_s), Qt::LeftButton);
                });
            } else {
                ScriptedMessages boxes;
                boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
                s->TBar_ToolClick(u"ID_RANK_ALL"_s);
            }
            QApplication::processEvents();
            const auto shown = [&](qint32 row) { return !s->Spd->cellRect(col, row).isEmpty(); };

            QScrollBar* bar = nullptr;
            for (QScrollBar* b : s->Spd->findChildren<QScrollBar*>())
                if (b->isVisible() && b->orientation() == Qt::Vertical)
                    bar = b;
            ASSERT_NE(bar, nullptr);
            bar->setValue(bar->minimum());
            for (qint32 r = first; r < first + 3; ++r)
                EXPECT_TRUE(shown(r)) << "scroll bar, row " << r;

            s->Spd->setActiveCell(col, first + 6);
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(s->Spd->viewOf(col, s->Spd->activeRow()), Qt::Key_Up);
            EXPECT_EQ(s->Spd->activeRow(), first);
            EXPECT_TRUE(shown(first)) << "keys";

            s->Spd->setActiveCell(col, s->Spd->maxRows());
            QWidget* body = s->Spd->viewOf(col, s->Spd->maxRows());
            for (int i = 0; i < 40 && !shown(first); ++i) {
                QWheelEvent up(QPointF(10, 10), body->mapToGlobal(QPointF(10, 10)), {}, {0, 120}, Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(static_cast<QAbstractScrollArea*>(body)->viewport(), &up);
            }
            EXPECT_TRUE(shown(first)) << "wheel";

            const QRect target = s->Spd->cellRect(col, first + 1);
            ASSERT_FALSE(target.isEmpty());
            QWidget* pane = s->Spd->viewOf(col, first + 1);
            QTest::mouseClick(static_cast<QAbstractScrollArea*>(pane)->viewport(), Qt::LeftButton, {},
                              static_cast<QAbstractScrollArea*>(pane)->viewport()->mapFrom(s->Spd, target.center()));
            EXPECT_EQ(s->Spd->activeRow(), first + 1) << "mouse";
        }
    }
}

// Each opened screen shows its captions whole at 1280 x 800 and in the main window at its first
// size. With VALMORA_SHEET_SHOTS set to a folder, each opened screen is also saved there as a
// picture.
TEST_F(Kakusa, EachKindListsItsRegionsAndOpensTheirEntries)
{
    const struct {
        qint32 mode;
        bool switchToKinrin;
        QStringList list;
        QString open;
        qint32 kind, entries;
        QString entry2; // row 1 of entry 2's data column
    } cases[] = {
        {1, false, {u"1"_s, u"2"_s}, u"1"_s, 1, 4, u"A"_s},
        {2, false, {u"R1"_s, u"R2"_s, u"R3"_s}, u"R1"_s, 2, 4, u"T1－1"_s},
        {2, true, {u"2"_s}, u"2"_s, 4, 4, u"T1－1"_s},
        {3, false, {u"1"_s, u"2"_s}, u"1"_s, 3, 4, u"二丁目"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        FrmKakusa* s = open(c.mode);
        ASSERT_NE(s, nullptr);
        auto* cbo = s->findChild<QComboBox*>(u"Cbo(0)"_s);
        EXPECT_EQ(cbo->isVisibleTo(s), c.mode == 2);
        if (c.switchToKinrin) {
            cbo->setCurrentIndex(1);
            s->Cbo_Click();
        }
        EXPECT_EQ(listed(s), c.list);
        EXPECT_EQ(s->findChild<QTreeWidget*>(u"Lvw"_s)->headerItem()->text(0), c.kind == 2 ? u"類似地域符号"_s : u"近隣地域符号"_s);
        // the guide names the regions the list shows
        const QString regions = c.kind == 2 ? u"類似地域符号"_s : u"近隣地域符号"_s;
        EXPECT_TRUE(s->findChild<QLabel*>(u"PanRightText"_s)->text().startsWith(u"左の"_s + regions + u"の一覧"_s))
            << s->findChild<QLabel*>(u"PanRightText"_s)->text().toStdString();
        openItem(s, c.open);
        EXPECT_EQ(s->SanteiKbn(), c.kind);
        ASSERT_NE(s->Youin(), nullptr);
        EXPECT_EQ(s->Youin()->TreeCnt(), c.entries);
        EXPECT_EQ(cell(s, s->Youin()->DataColFromIndex(2), 1), c.entry2);
        EXPECT_GT(s->Spd->maxRows(), KakusaGrid::kHeadRows + 10);
        // the factor names show whole
        EXPECT_GE(s->Spd->colWidth(6), s->Spd->textWidth(SpreadBlock(6, 0, 6, s->Spd->maxRows())));
        EXPECT_EQ(s->OpenTag(), QString::number(c.kind == 2 ? r1 : c.kind == 4 ? n2 : n1));
        showAsScreen(*s);
        checkCaptions(*s, u"kakusa-kind%1"_s.arg(c.kind));
        showAsScreen(*s, {800, 600}); // in the main window at its first size
        checkCaptions(*s, u"kakusa-kind%1-800"_s.arg(c.kind));
        if (const QString shots = qEnvironmentVariable("VALMORA_SHEET_SHOTS"); !shots.isEmpty()) {
            s->resize(1800, 950);
            s->grab().save(u"%1/kakusa-kind%2.png"_s.arg(shots).arg(c.kind));
        }
        MduMain::UnloadFormInstance(s);
    }
}

// The print-error box names a factor row's unreadable number by the header of the column the
// difference grid shows it in; the print switch, which no screen shows, by its stored caption.
TEST_F(Kakusa, EveryFactorNumberIsNamedByWordsItsScreenShows)
{
    SheetForms::Register();
    const struct {
        qint32 mode;
        QString open;
        QStringList tables;
    } screens[] = {
        {1, u"1"_s, {u"T_JYOKYO_HYOJUN"_s, u"T_TAISHO_HYOJUN"_s}},
        {2, u"R1"_s,
         {u"T_RUIJI_HYOJUN"_s, u"T_KOUJI_HYOJUN"_s, u"T_KIJUN_HYOJUN"_s, u"T_TORIJIREI_HYOJUN"_s, u"T_SHUEKI_HYOJUN"_s}},
        {3, u"1"_s, {u"T_JYOKYO_CHIIKI"_s, u"T_RUIJI_CHIIKI"_s}},
    };
    QSet<QString> slotNames;
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        slotNames << slot->caption.normalized(QString::NormalizationForm_KC);
    for (const auto& c : screens) {
        SCOPED_TRACE(c.mode);
        FrmKakusa* s = open(c.mode);
        ASSERT_NE(s, nullptr);
        openItem(s, c.open);
        for (const QString& table : c.tables) {
            SCOPED_TRACE(table.toStdString());
            const QStringList checked =
                expectNamedAsShown(*s, UnreadableNumberScreen(table), table, {}, {u"F_PRINT_KBN"_s});
            EXPECT_EQ(checked, unreadableColumns(table));
        }
        // the region totals the screen writes; a case slot by the name the case selection gives it
        for (const RegionSheetScreen& region : kRegionSheetScreens) {
            if (region.form != std::string_view("FrmKakusa") || region.mode != c.mode)
                continue;
            SCOPED_TRACE(region.table);
            EXPECT_FALSE(expectNamedAsShown(*s, QString::fromUtf16(region.screen), QString::fromLatin1(region.table), slotNames)
                             .isEmpty());
        }
        MduMain::UnloadFormInstance(s);
    }
}

// A typed rank recomputes the entry's difference, condition total and overall total at once;
// the copy into decided differences then moves the corrected price; a zero shows empty.
TEST_F(Kakusa, ARankEditRedrawsDifferencesTotalsAndPrice)
{
    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    ClsYouinAll& y = *s->Youin();
    const qint32 r = row(s, kGairo, kFukuin), total = row(s, kGairo, kTotal);
    const qint32 calc = y.CalcKakusaColFromIndex(2), shusei = y.ShuseiKakusaColFromIndex(2),
                 rank = y.RankColFromIndex(2);
    EXPECT_EQ(cell(s, y.RankColFromIndex(1), 3), u"50,000"_s);
    EXPECT_EQ(cell(s, rank, 3), u"50,000"_s);
    EXPECT_EQ(s->Spd->value(calc, 3), u"100"_s);

    typeRank(s, 2, r, u"劣る"_s);
    EXPECT_EQ(s->Spd->value(calc, r), u"-4.5"_s);
    EXPECT_EQ(s->Spd->value(calc, total), u"-4.5"_s);
    EXPECT_EQ(s->Spd->value(calc, 3), u"95.5"_s);
    EXPECT_EQ(s->Spd->value(y.CalcKakusaColFromIndex(3), 3), u"100"_s);

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    s->TBar_ToolClick(u"ID_KAKUSA_COPYALL"_s);
    EXPECT_EQ(s->Spd->value(shusei, r), u"-4.5"_s);
    EXPECT_EQ(s->Spd->value(shusei, 3), u"95.5"_s);
    EXPECT_EQ(cell(s, rank, 3), u"47,750"_s);
    EXPECT_EQ(s->Spd->value(shusei, total), u"-4.5"_s); // the total row is recomputed, not copied
    EXPECT_EQ(boxTexts(boxes), (QStringList{u"全ての地点の計算格差を決定格差へ複写しますか？"_s, u"格差複写完了いたしました。"_s}));

    // Back to a rank without a difference: the computed cell empties, the decided one stays.
    typeRank(s, 2, r, u"普通"_s);
    EXPECT_EQ(cell(s, calc, r), QString());
    EXPECT_EQ(s->Spd->value(calc, 3), u"100"_s);
    EXPECT_EQ(cell(s, rank, 3), u"47,750"_s);

    // Entry 1's rank recomputes every entry.
    typeRank(s, 2, r, u"劣る"_s);
    typeRank(s, 3, r, u"劣る"_s);
    typeRank(s, 1, r, u"優る"_s);
    EXPECT_EQ(cell(s, calc, r), QString());
    EXPECT_EQ(cell(s, y.CalcKakusaColFromIndex(3), r), QString());
}

// A factor's data cell reads numbers in the unit its row shows: 幅員 in metres, so a yen sign
// typed there is refused with a note that names ｍ, as the number boxes name theirs.
TEST_F(Kakusa, AFactorsDataCellNamesTheUnitItsRowShows)
{
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, lands[0], kGairo, kFukuin, {}, u"普通"_s);
    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    ClsYouinAll& y = *s->Youin();
    const qint32 r = row(s, kGairo, kFukuin), data = y.DataColFromIndex(2);
    ASSERT_EQ(s->Spd->text(y.UnitColFromIndex(2), r), u"ｍ"_s);
    const SpreadCellStyle& cell = s->Spd->cellStyle(data, r);
    ASSERT_TRUE(isNumericKind(cell.kind));
    EXPECT_EQ(cell.unit, NumberUnit::Metre);
    const QString note = NumberEntry::refusal(SpreadText::rangeOf(cell), u"¥4"_s);
    EXPECT_TRUE(note.startsWith(u"「￥」は円の欄にだけ入力できます。"_s)) << note.toStdString();
    EXPECT_TRUE(note.contains(u"単位：ｍ"_s)) << note.toStdString();
    MduMain::UnloadFormInstance(s);
}

// A stored decided difference without a figure (Null, or a text no conversion takes) shows blank,
// with the condition total, the overall difference and the trial price resting on it; the note
// names each. The other entries keep their figures.
TEST_F(Kakusa, ADecidedDifferenceWithoutAFigureLeavesWhatRestsOnItBlankAndNamed)
{
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, lands[0], kGairo, kFukuin, {}, u"普通"_s);
    for (const char* stored : {"NULL", "'abc'"}) {
        SCOPED_TRACE(stored);
        db()->execute(u"UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = %1 WHERE F_PARENT_CODE = ?"_s.arg(QString::fromLatin1(stored)),
                      {Variant(lands[0])});
        FrmKakusa* s = open(1);
        openItem(s, u"1"_s);
        ClsYouinAll& y = *s->Youin();
        ASSERT_EQ(y.FugouStringFromIndex(2), u"A"_s);
        const qint32 r = row(s, kGairo, kFukuin), total = row(s, kGairo, kTotal);
        const qint32 shusei = y.ShuseiKakusaColFromIndex(2);
        for (qint32 at : {r, total, qint32(3)})
            EXPECT_EQ(cell(s, shusei, at), QString()) << at;
        EXPECT_EQ(cell(s, y.RankColFromIndex(2), 3), QString());
        EXPECT_EQ(cell(s, y.RankColFromIndex(3), 3), u"50,000"_s);
        EXPECT_EQ(s->Spd->value(y.ShuseiKakusaColFromIndex(3), 3), u"100"_s);
        EXPECT_TRUE(s->findChild<QLabel*>(u"LblHijunGap"_s)
                        ->text()
                        .endsWith(u"計算できないため空欄の値があります：Aの街路条件：幅員、Aの街路条件合計、Aの決定格差（3行目）、Aのランク（3行目）"_s))
            << s->findChild<QLabel*>(u"LblHijunGap"_s)->text().toStdString();
        MduMain::UnloadFormInstance(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Kakusa, AreaFactorHeadRowsShowTheSlotPricesAndTheirAverage)
{
    FrmKakusa* s = open(3);
    openItem(s, u"1"_s);
    ClsYouinAll& y = *s->Youin();
    EXPECT_EQ(cell(s, y.HojyoColFromIndex(1), 2), u"比準価格"_s);
    EXPECT_EQ(cell(s, y.HojyoColFromIndex(2), 2), u"算定価格"_s);
    EXPECT_EQ(s->Spd->value(y.DataColFromIndex(2), 2), u"250"_s);
    EXPECT_EQ(s->Spd->value(y.DataColFromIndex(3), 2), u"251"_s);
    EXPECT_EQ(s->Spd->value(y.DataColFromIndex(4), 2), u"0"_s);
    EXPECT_EQ(cell(s, 6, 1), u"取引事例中庸値"_s);
    EXPECT_EQ(s->Spd->value(6, 2), u"251"_s); // 250.5 rounded half up
    EXPECT_EQ(cell(s, y.DataColFromIndex(1), 1), u"一丁目1番"_s);
    EXPECT_EQ(cell(s, y.RankColFromIndex(1), 1), u"符号:7"_s);
    EXPECT_EQ(cell(s, y.DataColFromIndex(2), 3), u"個別的要因を複写"_s);
}

// "標準地を複写" takes entry 1's data and ranks except into locked cells and the plot-shape rows.
TEST_F(Kakusa, CopyingTheStandardLandSkipsLockedCellsAndPlotShapeRows)
{
    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    ClsYouinAll& y = *s->Youin();
    const qint32 fukuin = row(s, kGairo, kFukuin), maguchi = row(s, kKakuchi, kMaguchi);
    const qint32 hosou = row(s, kGairo, kHosou);
    const qint32 data1 = y.DataColFromIndex(1), data2 = y.DataColFromIndex(2);
    s->Grid()->Spd().CellValue(data1, fukuin, Variant(u"6"_s));
    s->Spd_Change(data1, fukuin);
    s->Grid()->Spd().CellValue(data1, hosou, Variant(u"完全舗装"_s));
    s->Spd_Change(data1, hosou);
    s->Grid()->Spd().CellLock(data2, hosou, true);
    EXPECT_EQ(cell(s, data2, 3), u"標準地を複写"_s);

    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes);
    s->Spd_ButtonClicked(data2, 3);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"選択された場所へ近隣地域の内容をコピーします。よろしいですか？"_s});
    EXPECT_EQ(y.DataValue(2, kGairo, kFukuin), u"6"_s);
    EXPECT_EQ(y.RankValue(2, kGairo, kFukuin), u"普通"_s);
    EXPECT_EQ(y.DataValue(2, kGairo, kHosou), QString());      // locked target
    EXPECT_EQ(y.RankValue(2, kKakuchi, kMaguchi), QString());  // plot-shape row
    EXPECT_EQ(y.RankValue(3, kGairo, kFukuin), QString());     // another entry
    EXPECT_EQ(cell(s, y.RankColFromIndex(2), maguchi), QString());

    // "No" copies nothing.
    s->Grid()->Spd().CellValue(data1, fukuin, Variant(u"9"_s));
    s->Spd_Change(data1, fukuin);
    boxes.answer(MessageAnswer::No);
    s->Spd_ButtonClicked(y.DataColFromIndex(3), 3);
    EXPECT_EQ(y.DataValue(3, kGairo, kFukuin), QString());
}

// Ranks come from the data and the table's condition values, for all rows, the active row's
// condition or its item alone.
TEST_F(Kakusa, RankAcquisitionSetsTheRanksTheDataGives)
{
    const qint32 eki = addItem(kKoutsu, kEki);
    for (const auto& [rank, lower, upper] : {std::tuple{2, u"0"_s, u"500"_s}, std::tuple{3, u"500"_s, u"1000"_s}}) {
        addValue(eki, 1, rank, lower);
        addValue(eki, 2, rank, upper);
    }
    addValue(addItem(kGairo, kHosou), 1, 3, u"簡易舗装"_s);
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, lands[0], kKoutsu, kEki, u"499"_s, {});
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, lands[1], kKoutsu, kEki, u"700"_s, {});
    addFactor(*card, u"T_TAISHO_HYOJUN"_s, lands[0], kGairo, kHosou, u"簡易舗装"_s, {});
    const struct {
        QString id;
        QString question; // its first line
        QString done;
        QString eki1, eki2, hosou1;
    } cases[] = {
        {u"ID_RANK_KOMOKU"_s, u"現在ｶｰｿﾙのある"_s, u"ﾗﾝｸを全て取得しました。【交通・接近条件】【最寄駅への接近性】"_s,
         u"やや優る"_s, u"普通"_s, QString()},
        {u"ID_RANK_JYOKEN"_s, u"現在ｶｰｿﾙのある"_s, u"ﾗﾝｸを全て取得しました。【交通・接近条件】"_s, u"やや優る"_s,
         u"普通"_s, QString()},
        {u"ID_RANK_ALL"_s, u"全ての要因項目のﾗﾝｸを"_s, u"ﾗﾝｸを全て取得しました。(全項目)"_s, u"やや優る"_s, u"普通"_s,
         u"普通"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        FrmKakusa* s = open(1);
        openItem(s, u"1"_s);
        const qint32 r = row(s, kKoutsu, kEki), h = row(s, kGairo, kHosou);
        s->Spd->setActiveCell(s->Youin()->DataColFromIndex(2), r);
        {
            ScriptedMessages refuse;
            refuse.answer(MessageAnswer::No);
            s->TBar_ToolClick(c.id);
            EXPECT_EQ(cell(s, s->Youin()->RankColFromIndex(2), r), QString());
        }
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
        s->TBar_ToolClick(c.id);
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(c.question));
        EXPECT_EQ(boxes.shown()[1].text, c.done);
        EXPECT_EQ(cell(s, s->Youin()->RankColFromIndex(2), r), c.eki1);
        EXPECT_EQ(cell(s, s->Youin()->RankColFromIndex(3), r), c.eki2);
        EXPECT_EQ(cell(s, s->Youin()->RankColFromIndex(2), h), c.hosou1);
        MduMain::UnloadFormInstance(s); // saves: the next case starts from the stored ranks
        db()->execute(u"UPDATE T_TAISHO_HYOJUN SET F_RANK = ''"_s);
    }
}

// Deleting the table neighbourhood 1 adopts: the question names the region, and neighbourhood 2,
// which names the same table without items of its own; the region keeps the table's name (and its
// decided differences) and its screen says that the table is not there.
TEST_F(Kakusa, DeletingTheAdoptedTableNamesItsRegionWhichThenShowsItMissing)
{
    MduDBCom::CloseDBsInFolder(dir.path());
    FrmHijunDel dialog;
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(dialog.Lvw()->topLevelItemCount(), 1);
        dialog.Lvw()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.CmdOK()->click();
    });
    dialog.Disp(dir.file(u"Hijun.MDB"_s));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, u"選択された1件の比準表ﾃﾞｰﾀを削除します。\r\n"
                                     u"次の地域が採用している比準表です。削除するとこれらの地域の比準表はなくなります。\r\n"
                                     u"　近隣地域1\r\n　近隣地域2\r\nよろしいですか？"_s); // 2 names the table, which goes whole

    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    EXPECT_EQ(s->findChild<TextInput*>(u"ImTxt(0)"_s)->text(), kHijun + u"（比準表がありません）"_s);
    MduMain::UnloadFormInstance(s);
    EXPECT_EQ(numbers(*db(), u"SELECT COUNT(*) FROM T_JYOKYO WHERE F_CODE = %1 AND F_HYOJUN_HIJUN_NAME = '%2'"_s.arg(n1).arg(kHijun))
                  .first(),
              1);
}

TEST_F(Kakusa, AMissingComparisonTableItemIsReportedWithItsKey)
{
    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    s->Spd->setActiveCell(s->Youin()->DataColFromIndex(1), row(s, kKoutsu, kEki));
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    s->TBar_ToolClick(u"ID_VIEW_HIJUN"_s);
    EXPECT_EQ(boxTexts(boxes), QStringList{u"区分：個別的要因\r\n近隣・類似区分：近隣地域\r\n符号1\r\n地域名：住宅地域\r\n"
                                           u"用途名：標準住宅地域\r\n比準表名：表A\r\n条件名：交通・接近条件\r\n"
                                           u"項目名：最寄駅への接近性\r\n\r\nこの比準表は登録されていません。\r\n"_s});
    s->Spd->setActiveCell(s->Youin()->DataColFromIndex(1), 2);
    boxes.answer(MessageAnswer::Ok);
    s->TBar_ToolClick(u"ID_VIEW_KIJUN"_s);
    EXPECT_EQ(boxes.shown().last().text, u"このカーソルの位置では比準表を表示することはできません。"_s);
}

// Similar region R1 names table 表A, whose items are neighbourhood 1's only, and ranks 幅員;
// table 表B holds R1's 幅員 and R2's items are in table 表C.
struct KakusaGaps : KakusaKinds {
    void SetUp() override
    {
        KakusaKinds::SetUp();
        db()->execute(u"UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = '表A' WHERE F_CODE = ?"_s, {Variant(r1)});
        addFactor(*card, u"T_RUIJI_HYOJUN"_s, r1, kGairo, kFukuin, {}, u"普通"_s);
        addCell(similarItem(u"表B"_s, u"R1"_s), u"普通"_s, u"劣る"_s, -4.5);
        similarItem(u"表C"_s, u"R2"_s);
    }
    qint32 similarItem(const QString& table, const QString& fugou)
    {
        const qint32 code = nextHijunCode++;
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", code}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", 2},
                                      {"F_JYOKYO_FUGOU", 0}, {"F_RUIJI_FUGOU", fugou}, {"F_HIJUN_NAME", table},
                                      {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kGairo}, {"F_KOMOKU_NAME", kFukuin}});
        return code;
    }
    static QLabel* note(FrmKakusa* s) { return s->findChild<QLabel*>(u"LblHijunGap"_s); }
};

// The comparison-price sheet of neighbourhood 1: the standardisation of R1's cases T1 and T2,
// compared on 幅員, rests on it, which R1's adopted table 表A cannot compute. The screen colours
// those cells as the difference screen does and names the factor under the grid; the page marks
// those columns, and its run names the factor at its end. R1's case T3, not compared on 幅員, and
// R2's case are not marked: the mark is the case's, not the region's.
TEST_F(KakusaGaps, TheComparisonPriceSheetMarksWhatTheAdoptedTableCannotCompute)
{
    for (const char* number : {"T1", "T2"}) {
        const auto rs = hikaku->openSnapshot(u"SELECT F_CODE FROM T_TORIJIREI WHERE F_NUMBER1 = ?"_s, {QString::fromLatin1(number)});
        addFactor(*hikaku, u"T_TORIJIREI_HYOJUN"_s, RecordAccess::Field(*rs, u"F_CODE"_s).toLong(), kGairo, kFukuin, {}, u"劣る"_s);
    }
    SheetScreen* sheet = openPriceSheet();
    ASSERT_NE(sheet, nullptr);
    auto* grid = sheet->findChild<SpreadGrid*>(u"Spd"_s);
    ASSERT_EQ(grid->maxRows(), 4); // R1's three cases, then R2's
    ClaSpread spd;
    spd.StartObject(grid);
    const QString symbols[] = {u"取-T1"_s, u"取-T2"_s, u"取-T3"_s, u"取-T4"_s};
    for (int r = 1; r <= 4; ++r) {
        ASSERT_EQ(grid->text(2, r), symbols[r - 1]);
        EXPECT_EQ(spd.CellBackColor(9, r) == 0x9999FF, r <= 2) << r;
        EXPECT_NE(spd.CellBackColor(10, r), 0x9999FF) << r;
    }
    const QString factor = u"比準表「表A」に類似地域R1の項目がありません：個別的要因 街路条件：幅員"_s;
    // the note's first line names the gaps (the undated cases' line follows)
    EXPECT_TRUE(sheet->findChild<QLabel*>(u"LblHijunGap"_s)->text().section(u'\n', 0, 0).endsWith(factor))
        << sheet->findChild<QLabel*>(u"LblHijunGap"_s)->text().toStdString();
    // the cases have no date: their correction, 0 months, is said in the words page 3 uses
    EXPECT_TRUE(sheet->findChild<QLabel*>(u"LblHijunGap"_s)->text().contains(
        u"黄色の時点修正率と算定価格は、取引時点がないため0か月として計算しています：取-T1、取-T2、取-T3、取-T4"_s));

    stageTemplates(program.path());
    PreviewRecorder preview;
    PageRecorder recorder;
    const QString told = previewTold(sheet);
    EXPECT_TRUE(told.endsWith(factor)) << told.toStdString();
    ASSERT_EQ(recorder.pages.size(), 1);
    for (int k = 1; k <= 4; ++k) {
        ASSERT_EQ(recorder.pages[0].text(u"F_NUMBER_%1"_s.arg(k)), symbols[k - 1]);
        EXPECT_EQ(recorder.pages[0].text(u"F_HYOJUN_BUNBO_%1"_s.arg(k)).startsWith(u"＊"_s), k <= 2) << k;
        // the price that rests on the marked difference is marked too
        const QString price = recorder.pages[0].text(u"F_SANTEI_KAKAKU_%1"_s.arg(k));
        EXPECT_FALSE(price.isEmpty()) << k;
        EXPECT_EQ(price.startsWith(u"＊"_s), k <= 2) << k << " " << price.toStdString();
    }
    // The page's foot says what the mark means.
    EXPECT_TRUE(recorder.pages[0].text(u"F_CHUKI"_s).startsWith(u"＊：採用した比準表に項目がなく格差を計算していない要因があります"_s))
        << recorder.pages[0].text(u"F_CHUKI"_s).toStdString();
}

// The comparison-price sheet names the table a region adopts, whichever way its records store the
// names: R1's cases T1 and T2 and R1 itself are compared on 幅員 for individual and area factors,
// which neither 表A nor 表B holds for R1 and neighbourhood 1, though each holds other items of both.
TEST_F(Kakusa, ThePriceSheetNamesTheTableARegionAdoptsForAFactorItLacks)
{
    for (const QString& table : {AdoptionStates::kFirst, AdoptionStates::kSecond})
        for (const auto& [kbn, jr, fugou, ruiji] : {std::tuple{1, 2, 0, u"R1"_s}, std::tuple{2, 1, 1, u""_s}})
            addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", nextHijunCode++}, {"F_KBN", kbn}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", jr},
                                          {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", ruiji}, {"F_HIJUN_NAME", table},
                                          {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kKakuchi}, {"F_KOMOKU_NAME", kMaguchi}});
    addFactor(*card, u"T_RUIJI_HYOJUN"_s, r1, kGairo, kFukuin, {}, u"普通"_s);
    for (const char* number : {"T1", "T2"}) {
        const auto rs = hikaku->openSnapshot(u"SELECT F_CODE FROM T_TORIJIREI WHERE F_NUMBER1 = ?"_s, {QString::fromLatin1(number)});
        addFactor(*hikaku, u"T_TORIJIREI_HYOJUN"_s, RecordAccess::Field(*rs, u"F_CODE"_s).toLong(), kGairo, kFukuin, {}, u"劣る"_s);
    }
    addFactor(*card, u"T_JYOKYO_CHIIKI"_s, n1, kGairo, kFukuin, u"6"_s, u"普通"_s);
    addFactor(*card, u"T_RUIJI_CHIIKI"_s, r1, kGairo, kFukuin, u"6"_s, u"優る"_s);
    stageTemplates(program.path());

    for (const AdoptionStates::State& state : AdoptionStates::All()) {
        SCOPED_TRACE(state.label);
        for (const char* table : {"T_JYOKYO", "T_RUIJI"})
            db()->execute(u"UPDATE %1 SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s.arg(QLatin1String(table)),
                          {state.hyojun, state.chiiki});
        const auto names = [&](const QString& text) {
            for (const auto& [region, kind, table] : {std::tuple{u"類似地域R1"_s, u"個別的要因"_s, state.kobetsu},
                                                      std::tuple{u"近隣地域1"_s, u"地域要因"_s, state.area}})
                for (const QString& t : {AdoptionStates::kFirst, AdoptionStates::kSecond})
                    EXPECT_EQ(text.contains(u"比準表「"_s + t + u"」に"_s + region + u"の項目がありません："_s + kind + u" 街路条件：幅員"_s),
                              t == table)
                        << t.toStdString() << "\n" << text.toStdString();
        };
        SheetScreen* sheet = openPriceSheet();
        ASSERT_NE(sheet, nullptr);
        names(sheet->findChild<QLabel*>(u"LblHijunGap"_s)->text());
        PreviewRecorder preview;
        PageRecorder recorder;
        names(previewTold(sheet));
        MduMain::UnloadFormInstance(sheet);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A region adopts by default only a table that holds items for its side and symbol.
TEST_F(KakusaGaps, ARegionAdoptsATableHoldingItsItems)
{
    FrmKakusa* s = open(2);
    for (const auto& [symbol, table] : {std::pair{u"R2"_s, u"表C"_s}, std::pair{u"R3"_s, QString()}}) {
        SCOPED_TRACE(symbol.toStdString());
        openItem(s, symbol);
        EXPECT_EQ(adopted(s), table);
    }
    s = open(1);
    openItem(s, u"1"_s);
    EXPECT_EQ(adopted(s), kHijun); // the neighbourhood's stored table holds its items
}

// A row whose adopted table has no item for the region is marked, noted and named by the
// recalculation; 比準表選択 opens on the adopted table, offers the region's tables first, and
// a table with the region's items computes the row.
TEST_F(KakusaGaps, ARowTheAdoptedTableCannotComputeIsShownUntilATableWithTheRegionsItemsIsChosen)
{
    FrmKakusa* s = open(2);
    openItem(s, u"R1"_s);
    ClsYouinAll& y = *s->Youin();
    ASSERT_EQ(y.TreeCnt(), 4);
    ASSERT_NE(note(s), nullptr);
    const qint32 r = row(s, kGairo, kFukuin), other = row(s, kGairo, kHosou);
    const auto marked = [&](qint32 entry) {
        const qint32 calc = s->Youin()->CalcKakusaColFromIndex(entry);
        return s->Grid()->Spd().CellBackColor(calc, r) != s->Grid()->Spd().CellBackColor(calc, other);
    };
    const QString reason = u"比準表「表A」に類似地域R1の項目がありません"_s;
    for (qint32 e = 2; e <= 4; ++e) // no case is compared on the row yet: none rests on it
        EXPECT_FALSE(marked(e)) << e;
    EXPECT_TRUE(note(s)->isVisibleTo(s));
    EXPECT_EQ(note(s)->text(), reason + u"。色の付いた計算格差は求められていません：街路条件：幅員"_s);

    typeRank(s, 2, r, u"劣る"_s);
    EXPECT_TRUE(marked(2)); // compared now: its difference rests on the row
    EXPECT_FALSE(marked(3));
    EXPECT_EQ(cell(s, y.CalcKakusaColFromIndex(2), r), QString());
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    s->TBar_ToolClick(u"ID_KAKUSA_RECALCALL"_s);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, reason + u"。\r\n次の要因の格差は計算できませんでした。\r\n\r\n街路条件：幅員"_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Warning);

    QString atOpen;
    const QStringList offered = chooseTable(s, [&](QDialog& dialog) {
        auto* names = dialog.findChild<QComboBox*>(u"CboHijun"_s);
        atOpen = names->currentText();
        names->setCurrentIndex(0);
        QTest::mouseClick(dialog.findChild<QPushButton*>(u"CmdOK"_s), Qt::LeftButton);
    });
    EXPECT_EQ(offered, (QStringList{u"表B"_s, u"表A（この地域の項目なし）"_s, u"表C（この地域の項目なし）"_s}));
    EXPECT_EQ(atOpen, u"表A（この地域の項目なし）"_s);
    EXPECT_EQ(adopted(s), u"表B"_s);
    for (qint32 e = 2; e <= 4; ++e)
        EXPECT_FALSE(marked(e)) << e;
    EXPECT_FALSE(note(s)->isVisibleTo(s));
    EXPECT_EQ(s->Spd->value(y.CalcKakusaColFromIndex(2), r), u"-4.5"_s);
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    s->TBar_ToolClick(u"ID_KAKUSA_RECALCALL"_s);
    EXPECT_EQ(boxes.shown().last().text, u"再計算完了いたしました。"_s);

    // No rank on the region: nothing to compute, no mark.
    typeRank(s, 1, r, u" "_s);
    EXPECT_FALSE(note(s)->isVisibleTo(s));
    typeRank(s, 1, r, u"普通"_s);

    // The adopted table deleted: the region opened again says, in the box and the note alike,
    // that the table is gone, and shows the row as before.
    dao::Database::open(dir.file(u"Hijun.MDB"_s))->execute(u"DELETE FROM T_MAIN WHERE F_HIJUN_NAME = '表B'"_s);
    openItem(s, u"R2"_s);
    openItem(s, u"R1"_s);
    EXPECT_EQ(adopted(s), u"表B（比準表がありません）"_s);
    EXPECT_TRUE(marked(2));
    EXPECT_EQ(note(s)->text(), u"比準表「表B」がありません。色の付いた計算格差は求められていません：街路条件：幅員"_s);
}

// The adopted table's box says whether the table holds the region's items or is gone.
TEST_F(KakusaGaps, TheAdoptedTableSaysWhetherItHoldsTheRegionsItemsOrIsGone)
{
    const struct {
        const char* label;
        QString stored; // R1's table
        QString shown;
    } cases[] = {
        {"holds R1's items", u"表B"_s, u"表B"_s},
        {"there, with items of neighbourhood 1 only", u"表A"_s, u"表A（この地域の項目なし）"_s},
        {"there, with items of R2 only", u"表C"_s, u"表C（この地域の項目なし）"_s},
        {"deleted", u"表Z"_s, u"表Z（比準表がありません）"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        db()->execute(u"UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = ? WHERE F_CODE = ?"_s, {Variant(c.stored), Variant(r1)});
        FrmKakusa* s = open(2);
        openItem(s, u"R1"_s);
        EXPECT_EQ(adopted(s), c.shown);
        MduMain::UnloadFormInstance(s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The gap note comes and goes in a place of its own: the grid stays where it was.
TEST_F(KakusaGaps, TheGapNoteDoesNotMoveTheGrid)
{
    FrmKakusa* s = open(2);
    showAsScreen(*s);
    const auto gridTop = [&] {
        QApplication::processEvents();
        return s->Spd->mapTo(s, QPoint(0, 0));
    };
    openItem(s, u"R2"_s);
    ASSERT_FALSE(note(s)->isVisibleTo(s));
    const QPoint without = gridTop();
    openItem(s, u"R1"_s);
    ASSERT_TRUE(note(s)->isVisibleTo(s));
    EXPECT_EQ(gridTop(), without);
    EXPECT_EQ(note(s)->toolTip(), note(s)->text()) << "the whole note, however long";
    openItem(s, u"R2"_s);
    EXPECT_EQ(gridTop(), without);
}

// An entry of R1's table only opened on 比準表登録 and left writes nothing: R1's rows stay gaps.
TEST_F(KakusaGaps, AnEntryOnlyOpenedOnTheRegistrationScreenLeavesTheGapShown)
{
    const auto items = [&] { return numbers(*dao::Database::open(dir.file(u"Hijun.MDB"_s)), u"SELECT COUNT(*) FROM T_MAIN"_s).first(); };
    const auto before = items();
    MduDBCom::CloseDBsInFolder(dir.path());
    opener = MduMain::CreateFormByName(u"ProbeSheetOpener"_s);
    opener->show();
    auto* screen = qobject_cast<FrmHijun*>(ScreenForm::Open(opener, u"FrmHijun"_s, dir.path(), 2));
    ASSERT_NE(screen, nullptr);
    const auto choose = [&](const char* name, const QString& text) {
        auto* combo = screen->findChild<QComboBox*>(QString::fromLatin1(name));
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    choose("CboHijun", u"表A"_s);
    choose("CboChiiki", u"類似地域"_s);
    choose("CboYouto", u"R1-近隣地域1"_s);
    choose("CboJyoken", kGairo);
    screen->CsCmdSearch_Click();
    auto* list = screen->findChild<QTreeWidget*>(u"Lvw"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == kFukuin);
    screen->CsCmdOpen_Click();
    ASSERT_TRUE(screen->ItemKey());
    screen->TBar_ToolClick(u"ID_FILE_HOME"_s);
    ASSERT_FALSE(MduMain::IsFormLoaded(screen));
    EXPECT_EQ(items(), before);

    FrmKakusa* s = open(2);
    openItem(s, u"R1"_s);
    EXPECT_EQ(adopted(s), u"表A（この地域の項目なし）"_s);
    EXPECT_TRUE(note(s)->isVisibleTo(s));
    EXPECT_TRUE(s->Youin()->IsHijunGap(kGairo, kFukuin));
}

// One table over the four calculation kinds, its name stored, empty (the default: the first table
// holding the region's items), only the individual one stored (area factors take it) or naming a
// table gone: the difference screen's caption and note, the deletion guard's users, the criteria
// sheet's table and the factor page's gap lines all name the same table.
TEST_F(Kakusa, EveryCallerTakesTheTableARegionAdopts)
{
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, n2, kGairo, kFukuin, {}, u"普通"_s);
    addItem(kGairo, kFukuin, 2);
    addFactor(*card, u"T_RUIJI_HYOJUN"_s, r1, kGairo, kFukuin, {}, u"普通"_s);
    addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", nextHijunCode++}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", 2},
                                  {"F_JYOKYO_FUGOU", 0}, {"F_RUIJI_FUGOU", u"R1"_s}, {"F_HIJUN_NAME", kHijun},
                                  {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kGairo}, {"F_KOMOKU_NAME", kFukuin}});
    addFactor(*card, u"T_JYOKYO_CHIIKI"_s, n1, kGairo, kFukuin, {}, u"普通"_s);
    addItem(kGairo, kFukuin, 1, 2);

    const struct {
        qint32 kind;
        QString table; // of the region's record
        qint32 code;
        QString symbol, user;
    } kinds[] = {
        {1, u"T_JYOKYO"_s, n1, u"1"_s, u"近隣地域1"_s},
        {2, u"T_RUIJI"_s, r1, u"R1"_s, u"類似地域R1（近隣地域1）"_s},
        {3, u"T_JYOKYO"_s, n1, u"1"_s, u"近隣地域1"_s},
        {4, u"T_JYOKYO"_s, n2, u"2"_s, u"近隣地域2"_s},
    };
    const struct {
        const char* label;
        QString hyojun, chiiki; // the record's names
        QString adopted, caption;
    } states[] = {
        {"stored", kHijun, kHijun, kHijun, kHijun},
        {"empty", QString(), QString(), kHijun, kHijun},
        {"individual only", kHijun, QString(), kHijun, kHijun},
        {"gone", u"表Z"_s, u"表Z"_s, u"表Z"_s, u"表Z（比準表がありません）"_s},
    };
    for (const auto& k : kinds) {
        const qint32 kbn = k.kind == 3 ? HijunCodes::Chiiki : HijunCodes::Kobetsu;
        const qint32 side = k.kind == 2 ? HijunCodes::Ruiji : HijunCodes::Jyokyo;
        for (const auto& st : states) {
            SCOPED_TRACE(u"kind %1, %2"_s.arg(k.kind).arg(QLatin1String(st.label)).toStdString());
            db()->execute(u"UPDATE %1 SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ? WHERE F_CODE = ?"_s.arg(k.table),
                          {Variant(st.hyojun), Variant(st.chiiki), Variant(k.code)});
            // A table gone is said to be gone; one that lacks the item, to lack it.
            const QString reason = u"比準表「"_s + st.adopted + (st.adopted == kHijun ? u"」に"_s : u"」がありません"_s);

            FrmKakusa* s = open(k.kind == 3 ? 3 : k.kind == 1 ? 1 : 2);
            if (k.kind == 4) {
                s->findChild<QComboBox*>(u"Cbo(0)"_s)->setCurrentIndex(1);
                s->Cbo_Click();
            }
            openItem(s, k.symbol);
            ASSERT_EQ(s->SanteiKbn(), k.kind);
            EXPECT_EQ(s->findChild<TextInput*>(u"ImTxt(0)"_s)->text(), st.caption);
            const QString note = s->findChild<QLabel*>(u"LblHijunGap"_s)->text();
            EXPECT_TRUE(note.isEmpty() || note.startsWith(reason)) << note.toStdString();
            MduMain::UnloadFormInstance(s);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            HijunItemKey group = HijunAdoption::RegionKey(kbn, side, k.symbol, 1, kYouto, kHijun);
            EXPECT_EQ(HijunTableUsers::Of(dir.path(), {group}).contains(k.user), st.adopted == kHijun);

            const dao::DatabasePtr cardDb = db();
            const auto read = [&](auto record) -> std::unique_ptr<RecordBase> {
                record->COLDATA(u"F_CODE"_s, k.code);
                EXPECT_TRUE(record->ReadPrimary(*cardDb));
                return record;
            };
            const std::unique_ptr<RecordBase> region = side == HijunCodes::Ruiji ? read(std::make_unique<ClsTTRRuiji>())
                                                                                  : read(std::make_unique<ClsTTRJyokyo>());
            ReportRun run;
            const dao::DatabasePtr tables = dao::Database::open(dir.file(u"Hijun.MDB"_s));
            EXPECT_EQ(KijunFrame::AdoptedName({run, tables.get(), {}, {}}, kbn, *region, side, 1, kYouto), st.adopted);

            ClsYouinAll set;
            set.PrepareTree(dir.path(), cardDb, kbn, k.kind);
            set.LoadData(*region);
            EXPECT_EQ(set.HijunName(), st.adopted);
            const QStringList lines = YouinSheetSet(set).HijunGaps();
            EXPECT_EQ(lines.join(u'\n').contains(kFukuin), st.adopted != kHijun) << lines.join(u'\n').toStdString();
            for (const QString& line : lines)
                EXPECT_TRUE(line.startsWith(reason)) << line.toStdString();
        }
    }
}

// The screen's caption names the table a region adopts, whichever way its record stores the
// names: neighbourhood 1's individual and area factors and similar region R1's individual ones,
// with 表A and 表B each holding an item of all three.
TEST_F(Kakusa, TheCaptionNamesTheTableARegionAdoptsWhateverItStores)
{
    for (const QString& table : {AdoptionStates::kFirst, AdoptionStates::kSecond})
        for (const auto& [kbn, jr, fugou, ruiji] : {std::tuple{1, 1, 1, u""_s}, std::tuple{1, 2, 0, u"R1"_s}, std::tuple{2, 1, 1, u""_s}})
            if (table != kHijun || kbn != 1 || jr != 1) // the fixture's item
                addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", nextHijunCode++}, {"F_KBN", kbn}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", jr},
                                              {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", ruiji}, {"F_HIJUN_NAME", table},
                                              {"F_YOUTO_NAME", kYouto}, {"F_JYOKEN_NAME", kGairo}, {"F_KOMOKU_NAME", kFukuin}});
    const struct {
        qint32 kind;
        QString table, symbol;
        qint32 kbn;
    } kinds[] = {{1, u"T_JYOKYO"_s, u"1"_s, 1}, {2, u"T_RUIJI"_s, u"R1"_s, 1}, {3, u"T_JYOKYO"_s, u"1"_s, 2}};
    for (const AdoptionStates::State& state : AdoptionStates::All())
        for (const auto& k : kinds) {
            SCOPED_TRACE(u"kind %1, %2"_s.arg(k.kind).arg(QLatin1String(state.label)).toStdString());
            db()->execute(u"UPDATE %1 SET F_HYOJUN_HIJUN_NAME = ?, F_CHIIKI_HIJUN_NAME = ?"_s.arg(k.table), {state.hyojun, state.chiiki});
            FrmKakusa* s = open(k.kind);
            openItem(s, k.symbol);
            ASSERT_EQ(s->SanteiKbn(), k.kind);
            EXPECT_EQ(adopted(s), state.adopted(k.kbn));
            MduMain::UnloadFormInstance(s);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

// A load that fails half way keeps the open region and its data; nothing of the failed one is
// written. A similar region and a neighbourhood with the same code are different trees.
TEST_F(Kakusa, OnlyACompleteTreeOfTheRegionShownIsSaved)
{
    addLand(n2, u"X"_s, 1);
    addFactor(*card, u"T_JYOKYO_HYOJUN"_s, n2, kGairo, kFukuin, {}, u"優る"_s);
    addCell(addItem(kGairo, kFukuin, 2), u"優る"_s, u"普通"_s, 3);
    FrmKakusa* s = open(1);
    openItem(s, u"1"_s);
    const qint32 r = row(s, kGairo, kFukuin);
    typeRank(s, 2, r, u"劣る"_s);

    // The comparison table of neighbourhood 2 cannot be read: its load fails after its entries.
    const dao::DatabasePtr hijun = dao::Database::open(dir.file(u"Hijun.MDB"_s));
    hijun->execute(u"ALTER TABLE T_KAKUSA RENAME TO T_GONE"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    openItem(s, u"2"_s);
    EXPECT_EQ(boxTexts(boxes),
              QStringList{u"読み込もうとした近隣地域符号は\r\n移動または削除されているため存在しません。"_s});
    EXPECT_EQ(s->OpenTag(), QString::number(n1));
    EXPECT_EQ(s->Youin()->TopCode(), n1);
    EXPECT_EQ(s->Youin()->RankValue(2, kGairo, kFukuin), u"劣る"_s);
    hijun->execute(u"ALTER TABLE T_GONE RENAME TO T_KAKUSA"_s);

    const dao::DatabasePtr card = db();
    s->TBar_ToolClick(u"ID_FILE_SAVE"_s);
    const auto rs = card->openSnapshot(u"SELECT F_RANK FROM T_JYOKYO_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"_s,
                                       {Variant(n2), Variant(kFukuin)});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(RecordAccess::Field(*rs, u"F_RANK"_s).toString(), u"優る"_s);
    const auto land = card->openSnapshot(
        u"SELECT F_RANK FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"_s,
        {Variant(lands[0]), Variant(kFukuin)});
    ASSERT_FALSE(land->eof());
    EXPECT_EQ(RecordAccess::Field(*land, u"F_RANK"_s).toString(), u"劣る"_s);
}

// The print tools print the survey sheets of the selected regions: the open one from its loaded
// set, the others loaded afresh; a neighbourhood without subject lands prints nothing.
TEST_F(Kakusa, PrintsTheSurveySheetsOfTheSelectedRegions)
{
    stageTemplates(AppPaths::programFolder());
    const struct {
        qint32 mode;
        QStringList selected;
        int pages;
        bool gap; // the neighbourhood's table lacks one of its ranked items: the run names it
    } cases[] = {
        {1, {u"1"_s}, 6, true},        // three subject lands: two page sets of three pages
        {1, {u"1"_s, u"2"_s}, 6, true}, // neighbourhood 2 has no subject land
        {3, {u"1"_s}, 3, false},       // three similar regions beside the neighbourhood: one page set
    };
    for (const auto& c : cases) {
        FrmKakusa* screen = open(c.mode);
        ASSERT_TRUE(screen);
        openItem(screen, c.selected.first());
        auto* lvw = screen->findChild<QTreeWidget*>(u"Lvw"_s);
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            lvw->topLevelItem(i)->setSelected(c.selected.contains(lvw->topLevelItem(i)->text(0)));
        PreviewRecorder preview;
        ScriptedMessages boxes;
        if (c.gap)
            boxes.answer(MessageAnswer::Ok);
        screen->TBar_ToolClick(u"ID_FILE_PREVIEW"_s);
        EXPECT_EQ(preview.shown, QList<std::int32_t>{1}) << c.mode;
        EXPECT_EQ(preview.pages.size(), c.pages) << c.mode << " " << c.selected.join(u',').toStdString();
        ASSERT_EQ(boxes.shown().size(), c.gap ? 1 : 0);
        if (c.gap) {
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(u"次の要因は採用した比準表に項目がないため、格差を計算していません。"_s));
        }
        MduMain::UnloadFormInstance(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// A region of no kind chosen (its kind Null) or of a kind without a name opens on each of the
// three screens with no factor row and says why, never as a region moved or deleted; each command
// on it answers in its own words, none with an error.
TEST_F(Kakusa, ARegionOfNoKindOpensWithNoFactorRowAndItsCommandsAnswer)
{
    const struct {
        const char* stored;
        QString named; // the kind as the screen names it; "" for none chosen
    } kinds[] = {{"NULL", {}}, {"99", u"99：該当する地域名がありません"_s}, {"'abc'", u"abc：数値ではありません"_s}};
    for (const auto& [stored, named] : kinds)
    for (const auto& [mode, symbol] : {std::pair{1, u"1"_s}, {2, u"R1"_s}, {3, u"1"_s}}) {
        SCOPED_TRACE(std::string(stored) + " mode " + std::to_string(mode));
        db()->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = "_s + QLatin1String(stored));
        EveryBoxAnswered boxes; // each question answered yes
        FrmKakusa* s = open(mode);
        ASSERT_NE(s, nullptr);
        openItem(s, symbol);
        EXPECT_EQ(s->OpenTag(), QString::number(mode == 2 ? r1 : n1));
        EXPECT_EQ(s->Spd->maxRows(), KakusaGrid::kHeadRows);
        // a kind without a name is named as the regions are listed, and the empty grid says why
        const QString kind = u"地域名"_s;
        EXPECT_EQ(s->findChild<QLabel*>(u"LblHijunGap"_s)->text(),
                  named.isEmpty() ? kind + u"が選ばれていないため要因項目を表示していません。"_s
                                  : kind + u"（"_s + named + u"）が不明なため要因項目を表示していません。"_s);
        const qsizetype opening = named.isEmpty() ? 0 : 1;
        ASSERT_EQ(boxes.shown.size(), opening) << boxes.shown.value(0).text.toStdString();
        if (opening)
            EXPECT_TRUE(boxes.shown[0].text.contains(kind + u"（"_s + named + u"）"_s)) << boxes.shown[0].text.toStdString();
        for (const char* id : {"ID_KAKUSA_RECALCALL", "ID_KAKUSA_COPYALL", "ID_RANK_ALL", "ID_DATACOPY_ALL", "ID_FILE_SAVE"})
            s->TBar_ToolClick(QString::fromLatin1(id));
        EXPECT_EQ(boxes.shown.size(), opening + 8); // a question and its answer for each command but the save
        for (const MessageRequest& box : boxes.shown.mid(opening))
            EXPECT_EQ(box.icon == MessageIcon::Critical || box.text.contains(u"ｴﾗｰ"_s), false) << box.text.toStdString();
        MduMain::UnloadFormInstance(s);
    }
}
