/*
 * Register sets the shared folder and zeroes the count, and Disp of a dialog made later uses both.
 */
#include "ProbeOption.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "screens/MduMainForms.h"

int ProbeOption::openings = 0;

namespace {
// Held outside the dialogs because the registered factory passes them nothing.
QString g_folder;
}

bool ProbeOption::Disp()
{
    ++openings;
    if (!g_folder.isEmpty())
        MduValmora::SetCardFolder(g_folder);
    return true;
}

void ProbeOption::Register(const QString& cardFolder)
{
    g_folder = cardFolder;
    openings = 0;
    MduMain::RegisterForm(QStringLiteral("FrmOption"), [] { return new ProbeOption; });
}
