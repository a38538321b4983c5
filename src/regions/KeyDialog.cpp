/*
 * Runs a modal question for a row's key against a database that stays open for the dialog's
 * lifetime. A derived dialog calls OpenFor, which notes the row's code and resets the answer, then
 * Run, which hands the answer back. OK goes through CheckKey, where KeyInUse can look the key up
 * in the same open database.
 */
#include "regions/KeyDialog.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "records/MduDBCom.h"
#include "screens/DialogFoot.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"

#include <QPushButton>

KeyDialog::KeyDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
}

KeyDialog::~KeyDialog()
{
    MduWnd::SaveFormPos(this);
    MduDBCom::CloseDB(m_db, true);
}

QHBoxLayout* KeyDialog::ButtonFoot(EnterKey enter)
{
    const DialogFoot foot = DialogFoot::build(this, QStringLiteral("CsCmdOK"), QStringLiteral("OK(&O)"),
                                              QStringLiteral("CsCmdCancel"), QStringLiteral("ｷｬﾝｾﾙ(&Q)"));
    foot.ok->setDefault(enter == EnterKey::PressesOk);
    connect(foot.ok, &QPushButton::clicked, this, &KeyDialog::CsCmdOK_Click);
    connect(foot.cancel, &QPushButton::clicked, this, &KeyDialog::CsCmdCancel_Click);
    return foot.row;
}

void KeyDialog::OpenFor(const QString& szPath, const QString& fileName, qint32 code)
{
    // Closing the window by its title bar never touches m_result, so the 2 set here is what Run
    // then returns. Call this before each Run, or an earlier 1 could still stand.
    m_result = 2;
    m_code = code;
    MduDBCom::CloseDB(m_db, true);
    MduDBCom::OpenDB(m_db, MduMain::AddPathSep(szPath) + fileName, false, false, true);
}

int KeyDialog::Run()
{
    exec();
    return m_result;
}

void KeyDialog::CsCmdOK_Click()
{
    if (!CheckKey())
        return;
    m_result = 1;
    accept();
}

void KeyDialog::CsCmdCancel_Click()
{
    m_result = 2;
    reject();
}

bool KeyDialog::KeyInUse(const QString& table, const ColumnValues& key)
{
    try {
        // A database that did not open is raised as an error, so it ends in the same box and the
        // same refusal as a failed lookup.
        if (!m_db)
            throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
        // m_code goes along so that a row keeping its own key is not reported as a duplicate.
        const bool used = otherRowHolds(*m_db, table, key, m_code);
        if (used)
            MessageService::show(QStringLiteral("既に同じ番号で登録されています。"), AppPaths::programName(),
                                 MessageIcon::Warning);
        return used;
    } catch (const std::exception& e) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(e));
        return true;
    }
}

void KeyDialog::focusSafe(QWidget* control)
{
    if (control && control->isVisible() && control->isEnabled())
        MduMain::SetFocusSafe(this, control);
}

void KeyDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get further show events; without the flag each would pull the focus back to the
    // first control.
    if (m_activated)
        return;
    m_activated = true;
    focusSafe(FirstFocus());
}
