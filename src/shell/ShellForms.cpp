/*
 * Fills the form registry, through which screens are created by name. Register declares every name
 * in one table, attaches factories for the shell's own forms, and then lets the other areas of the
 * program register theirs. In between it tells the unreadable-number reporting how to name the
 * columns of two tables, by caption or as shown on no screen. FormNames reads the same table, so
 * the list it returns and the declared names cannot differ.
 */
#include "shell/ShellForms.h"

#include "foundation/MduMain.h"
#include "hijun/forms/HijunForms.h"
#include "import/wizards/ImportForms.h"
#include "records/UnreadableNumbers.h"
#include "regions/RegionForms.h"
#include "reports/screens/ReportForms.h"
#include "screens/FrmCopyDlg.h"
#include "screens/MduMainForms.h"
#include "sheets/frame/SheetForms.h"
#include "shell/FrmBackupRestore.h"
#include "shell/FrmBunsho.h"
#include "shell/FrmBunshoToroku.h"
#include "shell/FrmFileSelect.h"
#include "shell/FrmMst.h"
#include "shell/FrmOption.h"
#include "shell/FrmSettei.h"
#include "shell/FrmTitle.h"
#include "shell/FrmVer.h"
#include "shell/MduStartUpConvert.h"

namespace ShellForms {

namespace {

// Every form of the program: those whose screens are still to come open as "not available yet".
const char* const kProgramForms[] = {
    "FrmBackupRestore", "FrmBaishuKakaku",   "FrmBunsho",      "FrmBunshoToroku",  "FrmChoise",
    "FrmChosei",        "FrmCopyDlg",        "FrmDlgFugou",    "FrmFileSelect",    "FrmHijun",
    "FrmHijunDel",      "FrmHijunKakaku",    "FrmHijunNew",    "FrmHijunSel",      "FrmHijunSettei",
    "FrmHikaku",        "FrmHikakuNumber",   "FrmHikakuSelect", "FrmHyojunKakaku", "FrmHyokaPrint",
    "FrmJitenShusei",   "FrmJyokyo",         "FrmKakusa",      "FrmKenShiFd",      "FrmKobetsuSettei",
    "FrmKobetsuSetteiDlg", "FrmMst",         "FrmOption",      "FrmPrintOption",   "FrmPrinterOpt",
    "FrmRuiji",         "FrmRuijiGaiyo",     "FrmSekisan",     "FrmSettei",        "FrmShuekiChoku",
    "FrmShuekiKan",     "FrmSpreadCursor",   "FrmTitle",       "FrmTreeChildList", "FrmVer",
    "FrmVerCheck",      "FrmWizHijunImp",    "FrmWizHikakuImport", "FrmWizMst",
};

} // namespace

// Returns the names in table order. A new form needs its name added to the table, in plain ASCII
// since it is read as Latin-1.
QStringList FormNames()
{
    QStringList names;
    for (const char* name : kProgramForms)
        names << QString::fromLatin1(name);
    return names;
}

void Register()
{
    // Names first, factories after: a name that gets no factory further down stays merely
    // declared.
    for (const char* name : kProgramForms)
        MduMain::DeclareForm(QString::fromLatin1(name));
    // Each factory makes a new form on every call and keeps no pointer to it, so ownership passes
    // to whoever calls it. The string must match the name in the table exactly.
    MduMain::RegisterForm(QStringLiteral("FrmBackupRestore"), [] { return new FrmBackupRestore; });
    MduMain::RegisterForm(QStringLiteral("FrmFileSelect"), [] { return new FrmFileSelect; });
    MduMain::RegisterForm(QStringLiteral("FrmOption"), [] { return new FrmOption; });
    MduMain::RegisterForm(QStringLiteral("FrmVer"), [] { return new FrmVer; });
    MduMain::RegisterForm(QStringLiteral("FrmTitle"), [] { return new FrmTitle; });
    MduMain::RegisterForm(QStringLiteral("FrmSettei"), [] { return new FrmSettei; });
    MduMain::RegisterForm(QStringLiteral("FrmBunsho"), [] { return new FrmBunsho; });
    MduMain::RegisterForm(QStringLiteral("FrmBunshoToroku"), [] { return new FrmBunshoToroku; });
    MduMain::RegisterForm(QStringLiteral("FrmMst"), [] { return new FrmMst; });
    // the title row's numbers: the print settings as the settings screen shows them, the others
    // as the title screen does
    const QString title = QStringLiteral("T_TITLE");
    // The title table is registered twice, under two screen names, each with its own caption
    // function, because its columns are spread over two screens.
    RegisterUnreadableColumnNames(title, QStringLiteral("設定"), &FrmSettei::CaptionOf);
    // Nine columns are answered with UnshownColumn before FrmTitle is asked: F_M1 gets that
    // marker, while a column outside the list goes on to FrmTitle::CaptionOf. The list is static,
    // so it is built once, on the first call.
    RegisterUnreadableColumnNames(title, UnreadableNumberScreen(title), [](const QString& column) {
        // the rounding settings no screen shows
        static const QStringList kUnshown{QStringLiteral("F_KAMI3"), QStringLiteral("F_MARUME_KBN"), QStringLiteral("F_M1"),
                                          QStringLiteral("F_M2"), QStringLiteral("F_M3"), QStringLiteral("F_M4"),
                                          QStringLiteral("F_M5"), QStringLiteral("F_M6"), QStringLiteral("F_M7")};
        return kUnshown.contains(column) ? UnshownColumn() : FrmTitle::CaptionOf(column);
    });
    // the phrase list keeps its order in a number the screen shows as the list's order only
    const QString phrases = QStringLiteral("T_BUNSHO");
    // Only F_SEQ gets the marker here; every other column of the table yields an empty string
    // instead of a caption.
    RegisterUnreadableColumnNames(phrases, UnreadableNumberScreen(phrases), [](const QString& column) {
        return column == QLatin1String("F_SEQ") ? UnshownColumn() : QString();
    });
    HijunForms::Register();
    RegionForms::Register();
    SheetForms::Register();
    ReportForms::Register();
    // The import forms receive the card conversion as a callback taking the folder, so the link to
    // MduStartUp is made here. The lambda captures nothing and can be kept and called after
    // Register has returned.
    ImportForms::Register([](const QString& folder) { MduStartUp::ConvertCardDB(folder); });
}

} // namespace ShellForms
