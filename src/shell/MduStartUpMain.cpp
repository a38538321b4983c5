/*
 * Takes the program from its settings files to the visible main window. Main checks the settings
 * files, settles the card folder, has prepareCardStorage supply absent databases, writes Code.ini
 * when there is none, then upgrades the masters and shows the window. Each stage relies on the one
 * before it, and a stage that cannot be settled tells the user or follows the user's choice to
 * end, then returns before the main window is created. The helpers answer true for "go on" and
 * false for "end the program".
 */
#include "shell/MduStartUpMain.h"

#include "foundation/MduMain.h"
#include "foundation/MduStartUp.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "screens/FormDialog.h"
#include "shell/MDIFormMain.h"
#include "shell/MduStartUpConvert.h"
#include "shell/MduStartUpDB.h"
#include "widgets/MousePointer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <unistd.h>

namespace MduStartUp {

namespace {

using Conventions::CrLf;

// Takes the message line by line and joins it with CrLf; an empty string in the list becomes a
// blank line.
MessageAnswer ask(const QStringList& lines, MessageIcon icon, MessageButtons buttons)
{
    return MessageService::show(lines.join(CrLf), AppPaths::programName(), icon, buttons);
}

// Copies a shipped database into the card-storage folder when the folder lacks it and Kihon has
// it. False when the copy failed and the user chose to end.
bool copyShipped(const QString& folder, const QString& fileName, const QString& failureLine)
{
    const QString shipped = AppPaths::findFile(AppPaths::programFolder() + QStringLiteral("/Kihon"), fileName);
    // Nothing to copy counts as success: either Kihon does not hold the file, in which case
    // CreateRootDB builds it later, or the folder has its own, which must not be overwritten.
    if (!MduMain::IsFile(shipped) || MduMain::IsFile(AppPaths::findFile(folder, fileName)))
        return true;
    // The name is appended directly, so the folder has to end with a separator; Main sees to that
    // with AddPathSep.
    if (MduMain::CopyFileSafe(shipped, folder + fileName))
        return true;
    const QStringList lines = {failureLine,
                               QStringLiteral("このまま続行してもシステムは動作しますが"),
                               QStringLiteral("もう一度実行し直してコピーを行うことをお奨めします。"),
                               QString(),
                               QStringLiteral("『OK』を押すと処理を終了します。"),
                               QStringLiteral("『ｷｬﾝｾﾙ』を押すとそのまま続行します。")};
    // The buttons run against habit: OK ends the program and Cancel goes on, as the last two lines
    // of the message say. Hence Cancel gives true.
    return ask(lines, MessageIcon::Warning, MessageButtons::OkCancel) == MessageAnswer::Cancel;
}

// Asks to create the missing card-storage databases, seeds them from Kihon and creates the rest.
// False when the program is to end.
bool prepareCardStorage(const QString& folder)
{
    const QStringList question = {QStringLiteral("ｶｰﾄﾞ管理の所在を設定したﾌｫﾙﾀﾞ"),
                                  QStringLiteral("『") + folder + QStringLiteral("』"),
                                  QStringLiteral("にはｶｰﾄﾞ管理を行うためのﾃﾞｰﾀﾍﾞｰｽが存在しません。"),
                                  QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽを作成しますか？"),
                                  QStringLiteral("作成する場合には"),
                                  QStringLiteral("『OK』ﾎﾞﾀﾝを押してください。"),
                                  QStringLiteral("ﾌﾟﾛｸﾞﾗﾑを終了する場合は"),
                                  QStringLiteral("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。")};
    if (ask(question, MessageIcon::Question, MessageButtons::OkCancel) == MessageAnswer::Cancel)
        return false;

    // Lives until the function returns, so it spans the copying and the building.
    const BusyCursor busy;
    // The shipped files must be in place before CreateRootDB, which keeps an existing Hijun.MDB
    // and Mst.MDB of the card storage. The other way round it would build a Hijun.MDB without
    // comparison rows, and copyShipped would then find the file present and leave it. Ending at
    // the first copy skips the second.
    const bool goOn = copyShipped(folder, QStringLiteral("Hijun.MDB"),
                                  QStringLiteral("六次改訂の比準表ﾌｧｲﾙのｺﾋﾟｰに失敗しました。")) &&
                      copyShipped(folder, QStringLiteral("Mst.MDB"), QStringLiteral("ﾏｽﾀﾌｧｲﾙのｺﾋﾟｰに失敗しました。"));
    if (!goOn)
        return false;
    if (!CreateRootDB(folder)) {
        const QStringList failure = {QStringLiteral("指定したﾌｫﾙﾀﾞ"), QStringLiteral("『") + folder + QStringLiteral("』"),
                                     QStringLiteral("にﾃﾞｰﾀﾍﾞｰｽの作成を実行しましたが"),
                                     QStringLiteral("作成に失敗しました。"),
                                     QStringLiteral("当EXEﾌｧｲﾙが存在している『TsSystem.ini』を削除して実行してください。")};
        MessageService::show(failure.join(CrLf) + CrLf, AppPaths::programName(), MessageIcon::Critical);
        return false;
    }
    return true;
}

// Tells once which report templates the last install kept because the user had changed them.
void tellKeptTemplates(const QString& programFolder)
{
    const QString path = programFolder + QStringLiteral("/CorV8.kept");
    QFile notice;
    // No notice file is the normal case and means there is nothing to tell.
    if (!CardFile::open(notice, path, QIODevice::ReadOnly))
        return;
    const QStringList names = QString::fromUtf8(notice.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Closed and deleted before the message appears, so the notice is not repeated at the next
    // start even if the program ends while the box is open.
    notice.close();
    ::unlink(NativeName::encode(path).constData());
    // An empty notice is removed as well, without a message.
    if (names.isEmpty())
        return;
    QStringList lines = {QStringLiteral("次の帳票テンプレートは変更されていたため、そのまま残しました。"),
                         QStringLiteral("新しいテンプレートは同じフォルダー (CorV8) に「名前.svg.new」として置きました。"),
                         QString()};
    lines += names;
    ask(lines, MessageIcon::Information, MessageButtons::Ok);
}

} // namespace

void Main()
{
    const QString programFolder = AppPaths::programFolder();
    // A settings file that is no file ends the start, named with its cause.
    for (const char* name : {"TsSystem.ini", "History.ini", "VR_PRINT.Ini", "WindowPos.ini", "Code.ini", "Import.ini"}) {
        // An empty answer means the file can be used. The first refused file ends the start, so
        // the later names are not looked at.
        const QString why = IniFile::refusal(AppPaths::findFile(programFolder, QString::fromLatin1(name)));
        if (!why.isEmpty()) {
            ask({why, QStringLiteral("このﾌｧｲﾙを削除するか、通常のﾌｧｲﾙに置き換えてから、もう一度起動してください。")},
                MessageIcon::Critical, MessageButtons::Ok);
            return;
        }
    }
    // Held as the settings files hold a folder: a Shift_JIS name as its CP932 text.
    QSettings settings(QStringLiteral("Tesvar"), AppPaths::programName());
    if (NativeName::fromText(settings.value(QStringLiteral("AppPath")).toString()) != programFolder) // a write locks and rewrites the file
        settings.setValue(QStringLiteral("AppPath"), NativeName::asText(programFolder));

    const QString stored = MduValmora::GetCardFolder();
    // A folder that is set but no longer exists, such as one on a drive that is not connected,
    // leads to the settings dialog just like an empty setting.
    if (stored.isEmpty() || !MduMain::IsFolder(stored)) {
        // Starts as true because the dialog's Disp is called by name and fills it through
        // Q_RETURN_ARG; without an answer the start goes on to the check below.
        bool settled = true; // false: the user left the settings, agreeing that the program ends
        MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmOption"), [&settled](QWidget& dialog) {
            QMetaObject::invokeMethod(&dialog, "Disp", Q_RETURN_ARG(bool, settled));
        });
        if (!settled)
            return;
    }
    // Read again, because the dialog may have stored another folder since the first reading.
    const QString cardFolder = MduValmora::GetCardFolder();
    if (cardFolder.isEmpty()) {
        ask({QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ"), QStringLiteral("が決定されないと"),
             QStringLiteral("当ｼｽﾃﾑを起動することは出来ません。")},
            MessageIcon::Warning, MessageButtons::Ok);
        return;
    }
    // copyShipped joins folder and file name without a separator, so it is added here.
    const QString folder = MduMain::AddPathSep(cardFolder);
    // prepareCardStorage is asked only when at least one of Mst.MDB, Hijun.MDB and Hikaku.MDB is
    // absent.
    if (!ExistsRootDB(folder) && !prepareCardStorage(folder))
        return;

    const QString codeIni = AppPaths::findFile(programFolder, QStringLiteral("Code.ini"));
    // An existing Code.ini is left alone, so the user's own entries survive every start.
    if (!MduMain::IsFile(codeIni))
        WriteDefaultCodeIni(codeIni);

    // Created after the last early return, so no ended start leaves a window behind. With
    // WA_DeleteOnClose Qt deletes it when it closes, and the pointer must not be used after that.
    auto* main = new MDIFormMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    {
        // The inner block ends the busy cursor before the window is shown.
        const BusyCursor busy;
        QCoreApplication::processEvents();
        // Both upgrades run before Disp, so the window opens on converted data. Other card
        // databases are not touched here.
        ConvertMstDB(cardFolder);
        ConvertKihonHijunDB(programFolder + QStringLiteral("/Kihon"));
    }
    main->Disp();
    // Comes after Disp, so the window is already up when the message appears.
    tellKeptTemplates(programFolder);
}

} // namespace MduStartUp
