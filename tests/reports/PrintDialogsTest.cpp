// The print-settings dialogs and the print-option dialog against their settings files.
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/PrintOptions.h"
#include "reports/screens/FrmKobetsuSetteiDlg.h"
#include "reports/screens/FrmPrinterOpt.h"
#include "reports/screens/FrmPrintOption.h"
#include "reports/screens/VR_PREV.h"
#include "reports/screens/VR_PRNSET.h"
#include "ScriptedMessages.h"
#include "ShownUnits.h"
#include "TempDir.h"
#include "widgets/NumberInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the print dialogs through their real modal loops and checks both what they display and
// what they leave in the settings files. Each test starts from an empty temporary program folder,
// so missing files exercise the defaults. The pattern is to queue an action with whileShown, call
// Disp, which blocks until that action closes the dialog, and then read the stored values back.
// The last test only builds the dialogs and inspects their number boxes without running them.
struct PrintDialogs : ::testing::Test {
    TempDir program, card;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    // The program folder is process-wide state; clearing it keeps a later test from reading this
    // test's temporary directory.
    void TearDown() override { AppPaths::setProgramFolder(QString()); }

    QString printIni(const char* key) const { return MduPrint::GetPrintIni(QStringLiteral("印刷設定"), QString::fromUtf8(key)); }
    // Runs act on the dialog once its modal loop runs.
    template <typename Dialog>
    static void whileShown(const std::function<void(Dialog&)>& act)
    {
        // The zero-delay timer fires only once an event loop runs, so whileShown must come before
        // Disp, and each call serves one Disp. The lambda copies act because the referenced
        // argument is gone by the time it runs.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // On failure this returns from the lambda alone, before the null pointer is
            // dereferenced; the test body carries on.
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
    }
    // The name is the button's object name, index included where it has one, as in "Command1(0)",
    // and must exist in the dialog.
    static void click(QWidget& dialog, const QString& name) { dialog.findChild<QPushButton*>(name)->click(); }
};

TEST_F(PrintDialogs, PrintSettingsShowTheStoredValuesAndWriteThemBack)
{
    {
        VR_PRNSET dialog; // no VR_PRINT.Ini: 100, 0, 0
        EXPECT_EQ(dialog.imNumber1(0)->value().toDouble(), 100);
        EXPECT_EQ(dialog.imNumber1(1)->value().toDouble(), 0);
        EXPECT_EQ(dialog.imNumber1(2)->value().toDouble(), 0);
        whileShown<VR_PRNSET>([](VR_PRNSET& d) { click(d, QStringLiteral("Command1")); });
        dialog.Disp();
    }
    EXPECT_TRUE(QFile::exists(program.file(QStringLiteral("VR_PRINT.Ini"))));
    EXPECT_EQ(printIni("倍率"), QStringLiteral("100"));
    EXPECT_EQ(printIni("X座標"), QStringLiteral("0"));
    EXPECT_EQ(printIni("Y座標"), QStringLiteral("0"));

    // An unusable zoom falls back to 100 and is not clamped to the nearest limit: "500" and "30"
    // both show 100, as does the non-numeric "abc", while "75" is kept.
    const struct {
        const char* stored;
        double shown;
    } zooms[] = {{"500", 100}, {"30", 100}, {"75", 75}, {"abc", 100}};
    for (const auto& z : zooms) {
        MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("倍率"), QString::fromUtf8(z.stored));
        MduPrint::SetPrintIni(QStringLiteral("印刷設定"), QStringLiteral("X座標"), QStringLiteral("-2.5"));
        // Built after the settings are written, because the boxes are already checked before Disp
        // runs.
        VR_PRNSET dialog;
        EXPECT_EQ(dialog.imNumber1(0)->value().toDouble(), z.shown) << z.stored;
        EXPECT_EQ(dialog.imNumber1(1)->value().toDouble(), -2.5);
        dialog.imNumber1(2)->setValue(1.5);
        whileShown<VR_PRNSET>([](VR_PRNSET& d) { d.close(); }); // the close box writes as well
        dialog.Disp();
        // The corrected zoom replaces the stored one: after the "500" pass the file holds "100".
        EXPECT_EQ(printIni("倍率"), QString::number(z.shown)) << z.stored;
        EXPECT_EQ(printIni("X座標"), QStringLiteral("-2.5"));
        EXPECT_EQ(printIni("Y座標"), QStringLiteral("1.5"));
    }
}

TEST_F(PrintDialogs, PaperSettingsPerScreen)
{
    const QString key = QStringLiteral("FrmHyokaPrint");
    // One dialog serves all three rounds, so each Disp has to load the paper and scale stored
    // under the key again.
    FrmPrinterOpt dialog;
    whileShown<FrmPrinterOpt>([](FrmPrinterOpt& d) {
        EXPECT_EQ(d.Combo1()->currentText(), QStringLiteral("A4"));
        EXPECT_EQ(d.ImNumber1()->value().toDouble(), 100);
        click(d, QStringLiteral("Command1(0)"));
    });
    // Disp returns true when Command1(0) closes the dialog, and the defaults it showed are then
    // stored.
    EXPECT_TRUE(dialog.Disp(key));
    EXPECT_EQ(MduValmora::GetPaperSize(key), QStringLiteral("A4"));
    EXPECT_EQ(MduValmora::GetPaperScale(key), 100);

    MduValmora::SetPaperSize(key, QStringLiteral("A3"));
    MduValmora::SetPaperScale(key, 75);
    whileShown<FrmPrinterOpt>([](FrmPrinterOpt& d) {
        EXPECT_EQ(d.Combo1()->currentText(), QStringLiteral("A3"));
        EXPECT_EQ(d.ImNumber1()->value().toDouble(), 75);
        d.Combo1()->setCurrentIndex(1);
        d.ImNumber1()->setValue(150);
        click(d, QStringLiteral("Command1(1)"));
    });
    // Command1(1) makes Disp return false, and the edited paper and the scale of 150 are dropped,
    // leaving A3 and 75.
    EXPECT_FALSE(dialog.Disp(key));
    EXPECT_EQ(MduValmora::GetPaperSize(key), QStringLiteral("A3"));
    EXPECT_EQ(MduValmora::GetPaperScale(key), 75);

    // Another stored name selects nothing; OK then stores an empty paper.
    MduValmora::SetPaperSize(key, QStringLiteral("B5"));
    whileShown<FrmPrinterOpt>([](FrmPrinterOpt& d) {
        EXPECT_EQ(d.Combo1()->currentIndex(), -1);
        click(d, QStringLiteral("Command1(0)"));
    });
    EXPECT_TRUE(dialog.Disp(key));
    EXPECT_EQ(MduValmora::GetPaperSize(key), QString());
}

TEST_F(PrintDialogs, PrintOptionOfTheCardWithTheProgramDefault)
{
    const QString key = QStringLiteral("類似地域概要説明書を近隣地域毎に印刷");
    // Reads one folder's own value without falling back: the program folder gives the default, the
    // card folder the card's choice, and an absent key an empty string.
    auto stored = [&](const QString& folder) { return PrintOptions::RuijiPerNeighbourhood(folder); };
    FrmPrintOption dialog;

    // Neither file: clear. Registering the default leaves the dialog open and the card untouched.
    ScriptedMessages messages;
    // The answer is queued first because the message appears inside the click on CsCmdOK(1), while
    // Disp is still running.
    messages.answer(MessageAnswer::Ok);
    whileShown<FrmPrintOption>([](FrmPrintOption& d) {
        EXPECT_FALSE(d.ChkRuiji()->isChecked());
        d.ChkRuiji()->setChecked(true);
        click(d, QStringLiteral("CsCmdOK(1)"));
        EXPECT_TRUE(d.isVisible());
        click(d, QStringLiteral("CsCmdCancel"));
    });
    dialog.Disp(card.path(), 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("規定値として登録されました。"));
    EXPECT_EQ(stored(program.path()), QStringLiteral("1"));
    EXPECT_EQ(stored(card.path()), QString());

    // The card lacks the key: the default shows; OK writes the card's file.
    whileShown<FrmPrintOption>([](FrmPrintOption& d) {
        EXPECT_TRUE(d.ChkRuiji()->isChecked());
        click(d, QStringLiteral("CsCmdOK(0)"));
    });
    dialog.Disp(card.path(), 1);
    EXPECT_EQ(stored(card.path()), QStringLiteral("1"));

    // The card's own value wins over the default; cancel writes nothing.
    MduMain::WriteIniString(QStringLiteral("印刷設定"), key, card.file(QStringLiteral("Option.ini")), QStringLiteral("0"));
    whileShown<FrmPrintOption>([](FrmPrintOption& d) {
        EXPECT_FALSE(d.ChkRuiji()->isChecked());
        d.ChkRuiji()->setChecked(true);
        // Closing here discards the tick, unlike in VR_PRNSET; had it been saved, the card would
        // hold "1" and not "0".
        d.close();
    });
    dialog.Disp(card.path(), 1);
    EXPECT_EQ(stored(card.path()), QStringLiteral("0"));
}

} // namespace

// Every number box of the print settings, paper settings, preview and bulk-entry dialogs shows
// the unit it reads beside it (a zoom ％, a shift ㎜; copies and the parts of a date none), and
// "5", "5%", "0.05" and "500" give what that unit says or a refusal naming it.
TEST_F(PrintDialogs, EveryNumberBoxShowsTheUnitItReadsIn)
{
    // Factories delay construction until the loop, after SetUp has set the program folder, and
    // return the base type so one loop handles every dialog.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        // The exact number of boxes expected, so one that is added or not found fails the test.
        int boxes;
    } dialogs[] = {
        {"VR_PRNSET", [] { return std::make_unique<VR_PRNSET>(); }, 3},
        {"FrmPrinterOpt", [] { return std::make_unique<FrmPrinterOpt>(); }, 1},
        {"VR_PREV", [] { return std::make_unique<VR_PREV>(); }, 1},
        {"FrmKobetsuSetteiDlg", [] { return std::make_unique<FrmKobetsuSetteiDlg>(); }, 3},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QWidget> dialog = d.make();
        EXPECT_EQ(ShownUnits::checkBoxes(*dialog, d.name), d.boxes);
        // Pictures are saved only when VALMORA_SHOTS names a folder; the checks do not depend on
        // them.
        if (const QString shots = qEnvironmentVariable("VALMORA_SHOTS"); !shots.isEmpty())
            dialog->grab().save(shots + u"/"_s + QLatin1String(d.name) + u"-units.png"_s);
    }
}
