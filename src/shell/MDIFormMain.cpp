/*
 * Hosts the screens as child windows of one workspace and controls how the program ends. Disp
 * opens the first form and the window, then starts the version check; addChild takes in each
 * further screen. Closing runs in a fixed order: the question, the child windows from newest to
 * oldest, the remaining forms, then the window position. A child that refuses stops the sequence
 * before the remaining forms are touched. The caption follows the active child throughout.
 */
#include "shell/MDIFormMain.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "shell/MduStartUpVersion.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <utility>

namespace {

const QString kCaption = QStringLiteral("ﾊﾞﾙﾓﾗ(七次改訂)");
// The form the window opens first.
const QString kFirstForm = QStringLiteral("FrmFileSelect");

MDIFormMain* g_main = nullptr;

} // namespace

MDIFormMain::MDIFormMain() : m_area(new QMdiArea(this)), m_status(new QLabel(this))
{
    g_main = this;
    setObjectName(QStringLiteral("MDIFormMain"));
    setWindowTitle(kCaption);
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, &MDIFormMain::showActiveCaption);

    statusBar()->setObjectName(QStringLiteral("SBar"));
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("INS"), this));
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("NUM"), this));

    resize(Twips::toPixels(11985), Twips::toPixels(10065));
    // Without a stored position the size set above serves only as the size to restore to from
    // maximised.
    if (MduMain::IsFile(AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("WindowPos.ini"))))
        MduWnd::LoadFormPos(this);
    else
        setWindowState(windowState() | Qt::WindowMaximized);
}

MDIFormMain::~MDIFormMain()
{
    // A window that has since been replaced by another must not clear the other's pointer.
    if (g_main == this)
        g_main = nullptr;
}

MDIFormMain* MDIFormMain::Instance()
{
    return g_main;
}

void MDIFormMain::Disp()
{
    // The form is known here only as a QWidget, so its Disp is called by name through the
    // meta-object and must be invokable there. A form that could not be created is passed over and
    // the window still opens.
    if (QWidget* browser = MduMain::CreateFormByName(kFirstForm))
        QMetaObject::invokeMethod(browser, "Disp");
    show();
    MduStartUp::CheckNewVersion(1, this);
}

bool MDIFormMain::CheckUnload()
{
    return MessageService::show(QStringLiteral("ｼｽﾃﾑを終了しますか？"), QGuiApplication::applicationDisplayName(),
                                MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void MDIFormMain::UnloadAllForms()
{
    qsizetype position = 0;
    const QWidget* last = nullptr;
    for (;;) {
        // The list is fetched anew on each pass because unloading a form changes it. With main, A
        // and B loaded, position 0 is skipped, A goes from position 1 and B moves up into it. If B
        // refuses, it is still there on the next pass, equals last, and the position moves past it
        // to the end.
        const QList<QWidget*> forms = MduMain::LoadedForms();
        if (position > forms.size() - 1)
            break;
        QWidget* form = forms[position];
        if (form == this || form == last) {
            ++position;
            continue;
        }
        last = form;
        if (form->close())
            MduMain::UnloadFormInstance(form);
    }
}

void MDIFormMain::closeEvent(QCloseEvent* event)
{
    // The flag is cleared as it is read, so a close from code that a screen refuses does not
    // silence the question at the user's next close.
    const bool fromCode = std::exchange(m_closingFromCode, false);
    if (!fromCode && !CheckUnload()) {
        event->ignore();
        return;
    }
    // The newest screens first, so that a refusal leaves the screens that opened it in place.
    const QList<QMdiSubWindow*> children = m_area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (!(*it)->close()) {
            event->ignore();
            return;
        }
    }
    UnloadAllForms();
    MduWnd::SaveFormPos(this);
    event->accept(); // the last window closes: the program ends
}

void MDIFormMain::BringForward()
{
    // Only the minimised bit is taken away, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QString MDIFormMain::statusText() const
{
    return m_status->text();
}

void MDIFormMain::setStatusText(const QString& text)
{
    m_status->setText(text);
    // Repainted at once, because a long step that reports here may not return to the event loop
    // until it is done.
    statusBar()->repaint();
}

void MDIFormMain::addChild(QWidget* form)
{
    // A form shown before already sits in its subwindow and is only brought up again. This also
    // keeps the title signal from being connected twice.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub) {
        sub = m_area->addSubWindow(form, Qt::FramelessWindowHint);
        connect(form, &QWidget::windowTitleChanged, this, &MDIFormMain::showActiveCaption);
    }
    form->show();
    sub->showMaximized();
    m_area->setActiveSubWindow(sub);
}

void MDIFormMain::closeFromCode()
{
    m_closingFromCode = true;
    close();
}

void MDIFormMain::showActiveCaption()
{
    const QMdiSubWindow* sub = m_area->activeSubWindow();
    // Without an active child, or with one that has no title, the plain caption stands; otherwise
    // the child's title follows it in square brackets.
    const QString child = sub && sub->widget() ? sub->widget()->windowTitle() : QString();
    setWindowTitle(child.isEmpty() ? kCaption : kCaption + QStringLiteral(" - [") + child + QStringLiteral("]"));
}
