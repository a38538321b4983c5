// Every screen and dialog of the program on a 1280 x 800 display: no caption is cut off and no
// two buttons share a mnemonic. Screens open on a fresh card as their opener opens them; dialogs
// show at their own size.
#include "CaptionCheck.h"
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

#include <QDialog>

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
        EXPECT_LE(dialog->width(), 1280);
        EXPECT_LE(dialog->height(), 800);
    }
}
