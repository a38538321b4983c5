/*
 * Routes static calls from forms to the one installed main window, or to a simple fallback when
 * there is none. Constructing a MainFrame installs it in g_frame and destroying it withdraws it.
 * Status texts, child windows and closing then go through its virtual methods.
 */
#include "screens/MainFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

MainFrame* g_frame = nullptr;
QString g_detachedText; // the status text while no main window is installed

QWidget* windowOf(QWidget* form)
{
    // A form in the workspace has its QMdiSubWindow as direct parent; hiding only the form would
    // miss that frame. Any other form is its own window.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : form;
}

} // namespace

MainFrame::MainFrame()
{
    g_frame = this;
}

MainFrame::~MainFrame()
{
    // A frame that a later one has replaced must not uninstall its successor.
    if (g_frame == this)
        g_frame = nullptr;
}

QString MainFrame::SBarMsg()
{
    return g_frame ? g_frame->statusText() : g_detachedText;
}

void MainFrame::SBarMsg(const QString& text)
{
    if (g_frame)
        g_frame->setStatusText(text);
    else
        g_detachedText = text;
}

void MainFrame::SBarClear()
{
    SBarMsg(QString());
}

MainFrame::StatusMessage::StatusMessage(const QString& text)
{
    SBarMsg(text);
}

MainFrame::StatusMessage::~StatusMessage()
{
    // Clears the bar instead of restoring the earlier text, so an inner guard's end also removes
    // the outer one's message.
    SBarClear();
}

void MainFrame::StatusMessage::set(const QString& text)
{
    SBarMsg(text);
}

void MainFrame::ShowChild(QWidget* form)
{
    if (g_frame)
        g_frame->addChild(form);
    else
        form->showMaximized();
}

void MainFrame::HideForm(QWidget* form)
{
    if (form)
        windowOf(form)->hide();
}

void MainFrame::ShowForm(QWidget* form)
{
    if (!form)
        return;
    form->show();
    QWidget* window = windowOf(form);
    window->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void MainFrame::UnloadMain()
{
    if (g_frame)
        g_frame->closeFromCode();
}
