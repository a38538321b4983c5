/*
 * Runs the life of a screen opened from another form. Open hides the opener, creates the screen
 * and calls its Disp, where the subclass keeps opener and folder and finally shows itself; the
 * close event saves, releases, brings the opener back and unloads the screen. The kept folder
 * decides the read-only handling on showing and on closing, so it has to be set before either.
 */
#include "screens/ScreenForm.h"

#include "foundation/MduMain.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "records/MduDBCom.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QToolBar>

const QString ScreenForm::ReadOnlyMark = QStringLiteral("（読み取り専用）");
const QString ScreenForm::ReadOnlyNoticeName = QStringLiteral("ReadOnlyNotice");

ScreenForm::ScreenForm(QWidget* parent) : QWidget(parent) {}

ScreenForm* ScreenForm::Open(QWidget* obFrm, const QString& formName, const QString& szPath, qint32 mode,
                             bool bCloseDBs)
{
    MainFrame::HideForm(obFrm);
    QWidget* form = MduMain::CreateFormByName(formName);
    auto* screen = qobject_cast<ScreenForm*>(form);
    try {
        // A widget of another class is thrown out through the handler below, which unloads it; a
        // null form skips this, as its creation has already reported.
        if (form && !screen)
            throw VbError(438, QStringLiteral("Object doesn't support this property or method"));
        if (screen) {
            // This has to precede Disp, which opens the screen's data; afterwards it would close
            // what the screen had just opened.
            if (bCloseDBs)
                MduDBCom::CloseDBsInFolder(szPath);
            screen->Disp(obFrm, szPath, mode);
            return screen;
        }
    } catch (const std::exception& error) {
        // Unloading hides and deletes without a close event, so nothing is saved and the opener is
        // shown by the call further down.
        MduMain::UnloadFormInstance(form);
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
    MainFrame::ShowForm(obFrm);
    return nullptr;
}

void ScreenForm::ShowUnhandledCommand(const QString& id)
{
    MessageService::show(QStringLiteral("[ ") + id + QStringLiteral(" ] が存在しません！"),
                         QGuiApplication::applicationDisplayName(), MessageIcon::Critical);
}

void ScreenForm::KeepOpener(QWidget* obFrm, const QString& szPath)
{
    m_obFrm = obFrm;
    m_szPath = szPath;
}

void ScreenForm::SetFolderTitle(const QString& head)
{
    setWindowTitle(head + QStringLiteral("【") + NativeName::shown(m_szPath) + QStringLiteral("】"));
}

void ScreenForm::ShowScreen()
{
    if (dao::Database::isFolderReadOnly(m_szPath)) {
        if (!windowTitle().endsWith(ReadOnlyMark))
            setWindowTitle(windowTitle() + ReadOnlyMark);
        showReadOnlyNotice();
    }
    MainFrame::ShowChild(this);
}

void ScreenForm::showReadOnlyNotice()
{
    auto* page = qobject_cast<QBoxLayout*>(layout());
    if (!page || findChild<QLabel*>(ReadOnlyNoticeName))
        return;
    QString reason = dao::Database::readOnlyReason(m_szPath);
    // Double line breaks go first; otherwise each would turn into two spaces.
    reason.replace(Conventions::CrLf + Conventions::CrLf, QStringLiteral("　")).replace(Conventions::CrLf, QStringLiteral("　"));
    auto* notice = new QLabel(QStringLiteral("読み取り専用で開いています。変更は保存できません。　") + reason, this);
    notice->setObjectName(ReadOnlyNoticeName);
    notice->setWordWrap(true);
    notice->setMargin(4);
    notice->setStyleSheet(QStringLiteral("background-color: #ffffe1; color: #000000;"));
    const auto* bar = findChild<QToolBar*>(QStringLiteral("TBar"));
    // Without a toolbar, or with one outside this layout (index -1), the notice lands at the top.
    page->insertWidget(bar ? page->indexOf(bar) + 1 : 0, notice);
}

bool ScreenForm::HandleProtocolCommand(const QString& id)
{
    if (id == QLatin1String("ID_FILE_HOME"))
        close();
    else if (id == QLatin1String("ID_FILE_EXIT"))
        MainFrame::UnloadMain();
    else
        return false;
    return true;
}

void ScreenForm::closeEvent(QCloseEvent* event)
{
    if (!dao::Database::isFolderReadOnly(m_szPath) && !SaveOnClose()) {
        event->ignore();
        return;
    }
    try {
        ReleaseOnClose();
    } catch (const std::exception&) {
        // the opener comes back all the same
    }
    // The guarded pointer covers a destroyed opener, the list check one already unloaded but still
    // awaiting deletion.
    if (m_obFrm && MduMain::IsFormLoaded(m_obFrm)) {
        MainFrame::ShowForm(m_obFrm);
        if (ReloadsOpener())
            QMetaObject::invokeMethod(m_obFrm, "LoadData");
    }
    m_obFrm = nullptr;
    // Deletion is deferred, so the object is still valid for the rest of this handler.
    MduMain::UnloadFormInstance(this);
    event->accept();
}
