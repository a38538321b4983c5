// Every screen and dialog of the program on a 1280 x 800 display: no caption is cut off, no two
// buttons share a mnemonic, and every control shown is whole and usable. Screens open on a fresh
// card as their opener opens them; dialogs show at their own size, and the dialogs whose Disp fills
// them for a mode are opened by it in each mode, as the user sees them.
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

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

TEST_F(ProgramTest, EveryFormShowsItsCaptionsWholeAt1280By800)
{
    prepareStorage();
    writeCodeIni();
    const QString card = storage.path() + u"/card"_s;
    makeCard(card, {});
    QWidget opener;
    int checked = 0;
    QStringList notShown;
    for (const QString& name : ShellForms::FormNames()) {
        SCOPED_TRACE(name.toStdString());
        AnyAnswer answers;
        QWidget* form = MduMain::CreateFormByName(name);
        if (!form) {
            notShown << name + u": "_s + answers.asked.join(u" / "_s);
            continue;
        }
        auto* screen = qobject_cast<ScreenForm*>(form);
        if (screen) {
            screen->Disp(&opener, card, 1);
            showAsScreen(*screen);
        }
        checkCaptions(*form, name);
        checkControls(*form, name);
        if (!screen) {
            EXPECT_LE(form->width(), 1280);
            EXPECT_LE(form->height(), 800);
        }
        ++checked;
        MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
    }
    EXPECT_GE(checked, 39) << notShown.join(u'\n').toStdString();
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

// The dialogs whose Disp fills them for a mode (a folder's kind, a backup or a restore, a category),
// each opened by Disp in every mode and looked at while it shows.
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
