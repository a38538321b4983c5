// Every screen and dialog of the program, made by its name and shown on a 1280 x 800 screen:
// no caption is cut off and no two buttons share a mnemonic.
#include "CaptionCheck.h"
#include "platform/MessageService.h"
#include "screens/MduMainForms.h"
#include "ShellAppSupport.h"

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
    int checked = 0;
    for (const QString& name : ShellForms::FormNames()) {
        SCOPED_TRACE(name.toStdString());
        AnyAnswer answers;
        QWidget* form = MduMain::CreateFormByName(name);
        if (!form)
            continue; // a form still to come says so itself
        if (!qobject_cast<QDialog*>(form))
            form->resize(1280, 800); // a screen fills the main window's area
        checkCaptions(*form, name);
        ++checked;
        MduMain::UnloadFormInstance(form);
        runDeferredDeletes();
    }
    EXPECT_GE(checked, 30);
}
