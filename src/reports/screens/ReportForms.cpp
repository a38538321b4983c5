/*
 * Connects the print dialogs to code that knows them by name alone, and the preview window to the
 * print kit. Register() has to run before a form is created by name or a preview is shown.
 */
#include "reports/screens/ReportForms.h"

#include "foundation/MduMain.h"
#include "reports/kit/MduPrint.h"
#include "reports/screens/FrmHyokaPrint.h"
#include "reports/screens/FrmKobetsuSettei.h"
#include "reports/screens/FrmKobetsuSetteiDlg.h"
#include "reports/screens/FrmPrinterOpt.h"
#include "reports/screens/FrmPrintOption.h"
#include "reports/screens/VR_PREV.h"
#include "reports/screens/VR_PRNSET.h"
#include "screens/MduMainForms.h"

namespace ReportForms {

void Register()
{
    // The kit calls back through this function, so it needs no knowledge of the window class.
    MduPrint::SetPreviewWindow(
        [](const QVector<MduPrint::PreviewPage>& pages, std::int32_t copies) { VR_PREV::Show(pages, copies); });
    // Each factory makes a new form without a parent.
    MduMain::RegisterForm(QStringLiteral("FrmPrintOption"), [] { return new FrmPrintOption; });
    MduMain::RegisterForm(QStringLiteral("FrmPrinterOpt"), [] { return new FrmPrinterOpt; });
    MduMain::RegisterForm(QStringLiteral("VR_PRNSET"), [] { return new VR_PRNSET; });
    MduMain::RegisterForm(QStringLiteral("FrmHyokaPrint"), [] { return new FrmHyokaPrint; });
    MduMain::RegisterForm(QStringLiteral("FrmKobetsuSettei"), [] { return new FrmKobetsuSettei; });
    MduMain::RegisterForm(QStringLiteral("FrmKobetsuSetteiDlg"), [] { return new FrmKobetsuSetteiDlg; });
}

} // namespace ReportForms
