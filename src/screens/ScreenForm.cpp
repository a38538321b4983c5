#include "screens/ScreenForm.h"

#include "foundation/MduMain.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"

#include <QCloseEvent>
#include <QGuiApplication>

const QString ScreenForm::ReadOnlyMark = QStringLiteral("（読み取り専用）");

ScreenForm::ScreenForm(QWidget* parent) : QWidget(parent) {}

ScreenForm* ScreenForm::Open(QWidget* obFrm, const QString& formName, const QString& szPath, qint32 mode,
                             bool bCloseDBs)
{
    MainFrame::HideForm(obFrm);
    QWidget* form = MduMain::CreateFormByName(formName);
    auto* screen = qobject_cast<ScreenForm*>(form);
    try {
        if (form && !screen)
            throw VbError(438, QStringLiteral("Object doesn't support this property or method"));
        if (screen) {
            if (bCloseDBs)
                MduDBCom::CloseDBsInFolder(szPath);
            screen->Disp(obFrm, szPath, mode);
            return screen;
        }
    } catch (const std::exception& error) {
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

void ScreenForm::ShowScreen()
{
    if (dao::Database::isFolderReadOnly(m_szPath) && !windowTitle().endsWith(ReadOnlyMark))
        setWindowTitle(windowTitle() + ReadOnlyMark);
    MainFrame::ShowChild(this);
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
    if (m_obFrm && MduMain::IsFormLoaded(m_obFrm)) {
        MainFrame::ShowForm(m_obFrm);
        if (ReloadsOpener())
            QMetaObject::invokeMethod(m_obFrm, "LoadData");
    }
    m_obFrm = nullptr;
    MduMain::UnloadFormInstance(this);
    event->accept();
}
