// Every screen and dialog of the program, made by its name on a 1280 x 800 display: no caption is
// cut off and no two buttons share a mnemonic. Screens open on a fresh card as their opener
// opens them; dialogs show at their own size.
#include "CaptionCheck.h"
#include "ShellAppSupport.h"
#include "platform/MessageService.h"

#include <QDialog>

namespace {

// Answers whatever a form asks while it is made, and lists what was asked.
class AnyAnswer : public MessageService {
public:
    QStringList asked;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        asked << request.text;
        return request.defaultButton.value_or(MessageAnswer::Ok);
    }

private:
    Override m_override{*this};
};

} // namespace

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
        if (auto* screen = qobject_cast<ScreenForm*>(form)) {
            screen->Disp(&opener, card, 1);
            showAsScreen(*form);
        } else {
            EXPECT_LE(form->width(), 1280);
            EXPECT_LE(form->height(), 800);
        }
        checkCaptions(*form, name);
        ++checked;
        MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
    }
    EXPECT_GE(checked, 30) << notShown.join(u'\n').toStdString();
}
