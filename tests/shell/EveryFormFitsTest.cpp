// Every screen and dialog of the program on a 1280 x 800 display: no caption is cut off, no two
// buttons share a mnemonic, and every control shown is whole and usable. Screens open on a fresh
// card in each mode their opener opens them in; dialogs show at their own size, and the dialogs
// whose Disp fills them are opened by it in each of their modes, as the user sees them.
#include "../regions/CaseDbFixture.h"
#include "CaptionCheck.h"
#include "ControlsFit.h"
#include "AnyAnswer.h"
#include "reports/screens/VR_PREV.h"
#include "reports/screens/VR_PRNSET.h"
#include "reports/screens/PrintProgressDialog.h"
#include "screens/FrmCopyDlg.h"
#include "screens/FrmKenShiFd.h"
#include "screens/FrmSpreadCursor.h"
#include "screens/FrmTreeChildList.h"
#include "ShellAppSupport.h"
#include "shell/FrmVerCheck.h"
#include "sheets/frame/SheetScreen.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

namespace {

// A card whose one neighbourhood links `cases` transaction cases, in its own five slots and then in
// a similar region's, each of a building kind that cannot be read: 比準価格算出 says a line under
// its grid for each.
void makeNotedCard(const QString& folder, int cases)
{
    makeCard(folder, {});
    {
        auto hikaku = dao::Database::open(folder + u"/Hikaku.MDB"_s);
        for (int n = 1; n <= cases; ++n)
            CaseDb::addCase(*hikaku, CaseDb::ToriJirei, u"T%1"_s.arg(n), 0, n, u""_s,
                            {{"F_JIREI_KAKAKU", 100000}, {"F_JIREI_JITEN_ERA", u"令和"_s}, {"F_JIREI_JITEN_YY", 2},
                             {"F_JIREI_JITEN_MM", 4}, {"F_JIREI_JITEN_DD", 1}});
        hikaku->execute(u"UPDATE T_TORIJIREI SET F_JIREI_TATE_KBN = 'abc'"_s); // a kind no case reads: a note each
    }
    CaseDb::Values own{{"F_HYOJUN_FUGOU", 1}}, similar;
    for (int n = 1; n <= cases; ++n) {
        const QString slot = u"F_TJIREI_%1"_s.arg((n - 1) % 5 + 1, 2, 10, QLatin1Char('0'));
        (n <= 5 ? own : similar) << std::pair{slot + u"_NO1"_s, Variant(u"T%1"_s.arg(n))}
                                 << std::pair{slot + u"_NO2"_s, Variant(n)}
                                 << std::pair{slot + u"_FUGOU"_s, Variant(QString::number(n))};
    }
    auto terrion = dao::Database::open(folder + u"/Terrion.MDB"_s);
    const qint32 jyokyo = CaseDb::addNeighbourhood(*terrion, 1, 1, u"住宅地"_s, own);
    if (!similar.isEmpty())
        CaseDb::addSimilar(*terrion, jyokyo, u"R1"_s, 1, similar);
}

} // namespace

TEST_F(ProgramTest, EveryFormShowsItsCaptionsWholeAt1280By800)
{
    prepareStorage();
    writeCodeIni();
    const QString card = storage.path() + u"/card"_s;
    makeCard(card, {});
    // The modes the menu and the option popup open a screen in; any other screen opens in mode 0.
    const std::map<QString, QList<qint32>> screenModes = {
        {u"FrmHijun"_s, {1, 2}},        {u"FrmHikaku"_s, {1, 2, 3, 4}}, {u"FrmKakusa"_s, {1, 2, 3}},
        {u"FrmBaishuKakaku"_s, {0, 1}}, {u"FrmChosei"_s, {0, 1}},
    };
    QWidget opener;
    int checked = 0;
    QStringList notShown;
    for (const QString& name : ShellForms::FormNames()) {
        const auto listed = screenModes.find(name);
        const QList<qint32> modes = listed == screenModes.end() ? QList<qint32>{0} : listed->second;
        for (const qint32 mode : modes) {
            const QString shown = name + u" mode "_s + QString::number(mode);
            SCOPED_TRACE(shown.toStdString());
            AnyAnswer answers;
            QWidget* form = MduMain::CreateFormByName(name);
            if (!form) {
                notShown << name + u": "_s + answers.asked.join(u" / "_s);
                break;
            }
            auto* screen = qobject_cast<ScreenForm*>(form);
            if (screen) {
                screen->Disp(&opener, card, mode);
                showAsScreen(*screen);
            }
            checkCaptions(*form, shown);
            checkControls(*form, shown);
            if (!screen) {
                EXPECT_LE(form->width(), 1280);
                EXPECT_LE(form->height(), 800);
            }
            ++checked;
            MduMain::UnloadFormInstance(form);
            runDeferredDeletes();
        }
    }
    EXPECT_GE(checked, 47) << notShown.join(u'\n').toStdString();
}

// The dialogs the program makes by their class rather than by name.
TEST_F(ProgramTest, EveryDialogMadeByItsClassShowsItsCaptionsWhole)
{
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"FrmCopyDlg", [] { return new FrmCopyDlg; }},
        {"FrmKenShiFd", [] { return new FrmKenShiFd; }},
        {"FrmSpreadCursor", [] { return new FrmSpreadCursor; }},
        {"FrmTreeChildList", [] { return new FrmTreeChildList; }},
        {"FrmVerCheck", [] { return new FrmVerCheck; }},
        {"VR_PREV", [] { return new VR_PREV; }},
        {"VR_PRNSET", [] { return new VR_PRNSET; }},
        {"PrintProgressDialog", [] { return new PrintProgressDialog; }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        AnyAnswer answers;
        const std::unique_ptr<QDialog> dialog(make());
        checkCaptions(*dialog, QString::fromLatin1(name));
        checkControls(*dialog, QString::fromLatin1(name));
        EXPECT_LE(dialog->width(), 1280);
        EXPECT_LE(dialog->height(), 800);
    }
}

// The dialogs whose Disp fills them (for a folder's kind, a backup or a restore, a category, a kind
// of case, a master), each opened by Disp in every mode as the program opens it and looked at while
// it shows.
TEST_F(ProgramTest, EveryDialogShowsEveryControlWholeInEachOfItsModes)
{
    prepareStorage();
    writeCodeIni();
    const QString card = storage.path() + u"/card"_s;
    makeCard(card, {});
    const QString storagePath = storage.path();
    // Disp with a folder, and with a folder and a mode.
    const auto onFolder = [](const QString& folder) {
        return [folder](QWidget& form) { QMetaObject::invokeMethod(&form, "Disp", Q_ARG(QString, folder)); };
    };
    const auto inMode = [](const QString& folder, int mode) {
        return [folder, mode](QWidget& form) {
            QMetaObject::invokeMethod(&form, "Disp", Q_ARG(QString, folder), Q_ARG(int, mode));
        };
    };
    const auto ofMaster = [&card](const QString& master) {
        return [folder = card, master](QWidget& form) {
            QMetaObject::invokeMethod(&form, "Disp", Q_ARG(QString, folder), Q_ARG(QString, master),
                                      Q_ARG(QString, u"東京都"_s));
        };
    };
    const auto bare = [](QWidget& form) { QMetaObject::invokeMethod(&form, "Disp"); };
    // 比準価格算出 at 1280 x 800 on a neighbourhood whose note under the grid holds so many lines.
    QWidget opener;
    const auto onNote = [&opener, &storagePath](int lines) {
        const QString folder = storagePath + u"/noted"_s + QString::number(lines);
        makeNotedCard(folder, lines);
        return [&opener, folder, lines](QWidget& form) {
            auto& sheet = static_cast<SheetScreen&>(form);
            sheet.Disp(&opener, folder, 0);
            showAsScreen(sheet);
            auto* list = sheet.findChild<QTreeWidget*>(u"Lvw"_s);
            ASSERT_TRUE(list && list->topLevelItemCount() > 0);
            list->topLevelItem(0)->setSelected(true);
            sheet.Lvw_ItemClick();
            sheet.CsCmdOpen_Click();
            const auto* note = sheet.findChild<QLabel*>(u"LblHijunGap"_s);
            ASSERT_TRUE(note);
            EXPECT_EQ(note->text().split(u'\n').size(), lines) << note->text().toStdString();
        };
    };
    const struct {
        const char* form;
        const char* mode;
        std::function<void(QWidget&)> open;
    } rows[] = {
        {"FrmHijunNew", "card-storage folder", onFolder(storagePath)},
        {"FrmHijunNew", "card folder", onFolder(card)},
        {"FrmBackupRestore", "backup", inMode(card, 1)},
        {"FrmBackupRestore", "restore", inMode(card, 2)},
        {"FrmBunsho", "first category", inMode(card, 1)},
        {"FrmBunsho", "last category", inMode(card, 18)},
        {"FrmHijunSel", "card folder", onFolder(card)},
        {"FrmHijunDel", "card-storage folder", onFolder(storagePath)},
        {"FrmHijunDel", "card folder", onFolder(card)},
        {"FrmWizHikakuImport", "public land prices", inMode(card, 1)},
        {"FrmWizHikakuImport", "prefectural land prices", inMode(card, 2)},
        {"FrmWizHikakuImport", "transactions", inMode(card, 3)},
        {"FrmWizHikakuImport", "income lands", inMode(card, 4)},
        {"FrmPrintOption", "with its options", inMode(card, 1)},
        {"FrmPrintOption", "without options", inMode(card, 2)},
        {"FrmWizMst", "no master", ofMaster(QString())},
        {"FrmWizMst", "eras", ofMaster(u"T_ERA"_s)},
        {"FrmWizMst", "prefectures", ofMaster(u"T_KEN"_s)},
        {"FrmWizMst", "uses", ofMaster(u"T_YOUTO"_s)},
        {"FrmWizMst", "land uses", ofMaster(u"T_TOCHIYOUTO"_s)},
        {"FrmWizHijunImp", "card folder", onFolder(card)},
        {"FrmPrinterOpt", "a report's paper", onFolder(u"FrmHyokaPrint"_s)},
        {"FrmBunshoToroku", "a phrase", onFolder(u"接面街路の幅員は約６ｍである。"_s)},
        {"FrmOption", "settings", bare},
        {"FrmHijunKakaku", "a note of 1 line", onNote(1)},
        {"FrmHijunKakaku", "a note of 3 lines", onNote(3)},
        {"FrmHijunKakaku", "a note of 10 lines", onNote(10)},
    };
    for (const auto& row : rows) {
        const QString name = QString::fromLatin1(row.form) + u" ("_s + QString::fromLatin1(row.mode) + u')';
        SCOPED_TRACE(name.toStdString());
        AnyAnswer answers;
        QWidget* form = MduMain::CreateFormByName(QString::fromLatin1(row.form));
        ASSERT_TRUE(form);
        bool seen = false;
        const auto look = [&](QWidget& shown) {
            checkCaptions(shown, name);
            checkControls(shown, name);
            seen = true;
        };
        QTimer watch;   // till the dialog shows: Disp may run the event loop before it does
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* shown = QApplication::activeModalWidget()) {
                watch.stop();
                look(*shown);
                shown->close();
            }
        });
        watch.start(10);
        row.open(*form);
        watch.stop();
        if (!seen && form->isVisible())
            look(*form);
        EXPECT_TRUE(seen) << "Disp showed nothing: " << answers.asked.join(u" / "_s).toStdString();
        MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
    }
}
