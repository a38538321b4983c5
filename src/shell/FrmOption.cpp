/*
 * Runs the modal settings dialog: card-storage folder, company details and prefecture are read
 * from the settings, edited, and written back on OK. Disp fills the fields, notes the state before
 * the dialog, and blocks until it closes. OK first makes the folder and its databases usable and
 * only then stores the remaining values, so a failed or declined step leaves the dialog open.
 * Cancel, Escape and closing the window share one question, which on a first start takes back the
 * stored folder and the empty folders made meanwhile. Disp returns false only after that confirmed
 * exit.
 */
#include "shell/FrmOption.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/CardFile.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "records/MduTBL.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "screens/RedNote.h"
#include "shell/MduStartUpDB.h"
#include "shell/MduStartUpSeed.h"
#include "widgets/ListControlOf.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unistd.h>

namespace {
using Conventions::CrLf;

// Shows the lines as one message with OK and Cancel. Callers test for Cancel, whose meaning
// depends on the text: in prepareFolder it stops, in seedFromKihon it goes on.
MessageAnswer ask(const QStringList& lines, MessageIcon icon)
{
    return MessageService::show(lines.join(CrLf), AppPaths::programName(), icon, MessageButtons::OkCancel);
}

// Looked up again at each call, because the file may come into being while the dialog is open.
QString settingsFile()
{
    return AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("TsSystem.ini"));
}

// Whether a settings file holds no value: only section lines and keys set to nothing.
bool holdsNoValue(const QString& file)
{
    QFile ini;
    // A file that cannot be opened counts as holding something, so keepNothing leaves it in place.
    if (!CardFile::open(ini, file, QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = ini.readAll().split('\n');
    // "TEL=" or "TEL= " passes as empty, "TEL=1" does not. A line that has no "=" and is no
    // section counts as content, while an empty file passes.
    return std::all_of(lines.begin(), lines.end(), [](const QByteArray& line) {
        const QByteArray text = line.trimmed();
        return text.isEmpty() || text.startsWith('[') || (text.contains('=') && text.mid(text.indexOf('=') + 1).trimmed().isEmpty());
    });
}
}

FrmOption::FrmOption(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmOption"));
    setWindowTitle(QStringLiteral("設定"));
    setFont(Conventions::ScreenFont(10));

    auto* cardFrame = new QGroupBox(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ"), this);
    m_cardPath = new TextInput(cardFrame);
    m_cardPath->setObjectName(QStringLiteral("ImTxtCardPath"));
    m_cardPath->setMaxBytes(MduMain::IniValueBytes);
    auto* browse = new QPushButton(QStringLiteral("参照(&R)..."), cardFrame);
    browse->setObjectName(QStringLiteral("CmdGetFolder"));
    // With browse and cancel taken out of the automatic defaults, Enter in a field goes to OK.
    browse->setAutoDefault(false);
    auto* card = new QGridLayout(cardFrame);
    card->addWidget(new QLabel(QStringLiteral("ｶｰﾄﾞ保管"), cardFrame), 0, 0);
    card->addWidget(m_cardPath, 0, 1);
    card->addWidget(browse, 0, 2);
    const char* const notes[] = {"※ｼｽﾃﾑで使用するﾏｽﾀ、比準表、要因項目設定、取引事例、",
                                 "　公・基準地ﾃﾞｰﾀなどの基本となるﾃﾞｰﾀの格納場所です。",
                                 "　LAN等で使用する場合には共有のﾌｫﾙﾀﾞを指定して下さい。",
                                 "　またこの設定は全てのﾏｼﾝで同じ場所を指定してください。"};
    for (int i = 0; i < 4; ++i)
        card->addWidget(RedNote(QString::fromUtf8(notes[i]), cardFrame), i + 1, 0, 1, 3);
    card->setColumnStretch(1, 1);

    auto* companyFrame = new QGroupBox(QStringLiteral("会社情報"), this);
    auto* company = new QGridLayout(companyFrame);
    // The order is shared with Disp and storeSettings, which address the fields by index: 0
    // address, 1 company, 2 telephone, 3 fax. Moving a caption means changing both of them too.
    const char* const captions[] = {"会社住所", "社名", "TEL", "FAX"};
    for (int i = 0; i < 4; ++i) {
        m_company[i] = new TextInput(companyFrame);
        m_company[i]->setObjectName(QStringLiteral("ImTxt(%1)").arg(i));
        m_company[i]->setMaxBytes(MduMain::IniValueBytes);
        company->addWidget(new QLabel(QString::fromUtf8(captions[i]), companyFrame), i, 0);
        company->addWidget(m_company[i], i, 1);
    }
    m_ken = new QComboBox(companyFrame);
    m_ken->setObjectName(QStringLiteral("Cbo(0)"));
    m_ken->setMinimumWidth(160);
    company->addWidget(new QLabel(QStringLiteral("都道府県"), companyFrame), 4, 0);
    company->addWidget(m_ken, 4, 1, Qt::AlignLeft);
    company->addWidget(RedNote(QStringLiteral("※都道府県を設定したら、プログラムを再起動してください。"), companyFrame), 5, 0,
                       1, 2);
    company->setColumnStretch(1, 1);

    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("LblMsg"));
    auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
    ok->setObjectName(QStringLiteral("CsCmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&Q)"), this);
    cancel->setObjectName(QStringLiteral("CsCmdCancel"));
    cancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_msg, 1);
    foot->addWidget(ok);
    foot->addWidget(cancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(cardFrame);
    page->addWidget(companyFrame);
    page->addLayout(foot);
    // The height comes from the layout's size hint, so this has to follow the last widget added.
    setFixedSize(560, page->sizeHint().height());

    connect(browse, &QPushButton::clicked, this, &FrmOption::CmdGetFolder_Click);
    connect(ok, &QPushButton::clicked, this, &FrmOption::CsCmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (MayLeave())
            reject();
    });
    MduWnd::LoadFormPos(this);
}

FrmOption::~FrmOption()
{
    MduWnd::SaveFormPos(this);
}

bool FrmOption::Disp()
{
    // Kept exactly as read, not as the text shown, so that MayLeave can compare it and put it back
    // unchanged.
    const QString stored = MduValmora::GetCardFolder();
    m_storedFolder = stored;
    m_left = false;
    // Must be noted before OK can write a setting; afterwards a file created by this dialog could
    // not be told from one that was there already.
    m_hadSettingsFile = MduMain::IsFile(settingsFile());
    m_madeFolders.clear();
    // The folder as the settings hold it: a name another system wrote in Shift_JIS as its text.
    m_cardPath->setText(NativeName::asText(stored.isEmpty() ? MduMain::AddPathSep(AppPaths::programFolder()) + QStringLiteral("Card")
                                                            : stored));
    m_msg->clear();
    m_company[0]->setText(MduValmora::GetAddress());
    m_company[1]->setText(MduValmora::GetCompany());
    m_company[2]->setText(MduValmora::GetTel());
    m_company[3]->setText(MduValmora::GetFax());
    // The list has to be filled before the stored prefecture is selected in it by name.
    MduTBL::SetKenList(ListControlOf(*m_ken));
    if (m_ken->count() == 0) // no master database yet
        MduStartUp::SetSeedKenList(ListControlOf(*m_ken));
    MduMain::CboSelectText(m_ken, MduValmora::GetKenName());
    // A stored folder that no longer exists counts as a first start too, just like an empty
    // setting.
    m_firstStart = stored.isEmpty() || !MduMain::IsFolder(stored);
    // The result of exec is not used: m_left alone decides, so cancelling on a later start still
    // returns true.
    exec();
    return !m_left;
}

void FrmOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing moves the focus; m_activated is not reset by Disp.
    if (!m_activated) {
        m_activated = true;
        if (m_cardPath->isVisible())
            m_cardPath->editor()->setFocus();
    }
}

// Leaving the first settings without OK ends the program and keeps nothing of them: the user
// says so first.
bool FrmOption::MayLeave()
{
    if (!m_firstStart)
        return true;
    if (MessageService::show(QStringLiteral("設定を終えずに閉じると、プログラムを終了します。") + CrLf
                                 + QStringLiteral("入力した内容は保存されません。よろしいですか？"),
                             AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo)
        != MessageAnswer::Yes)
        return false;
    // The folder may already be stored by an OK that stopped halfway. It is put back before
    // keepNothing runs, since a value left in the settings file would keep that file from being
    // removed.
    if (MduValmora::GetCardFolder() != m_storedFolder)
        MduValmora::SetCardFolder(m_storedFolder);
    keepNothing();
    m_left = true;
    return true;
}

void FrmOption::keepNothing()
{
    // Newest first, so that a folder made inside an earlier one goes before its parent: after "a"
    // and "a/b", "a/b" is removed first. A folder that already received a database stays.
    for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder)
        ::rmdir(NativeName::encode(*folder).constData()); // only an empty folder goes
    m_madeFolders.clear();
    // Both conditions are needed: a file that existed before the dialog is kept even when empty,
    // and a new one is kept once it holds a value.
    if (!m_hadSettingsFile && holdsNoValue(settingsFile()))
        ::unlink(NativeName::encode(settingsFile()).constData());
}

void FrmOption::keyPressEvent(QKeyEvent* event)
{
    // A refused question swallows the key; otherwise the base class handles Escape and rejects the
    // dialog.
    if (event->key() == Qt::Key_Escape && !MayLeave())
        return;
    QDialog::keyPressEvent(event);
}

void FrmOption::closeEvent(QCloseEvent* event)
{
    if (!MayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmOption::CmdGetFolder_Click()
{
    const QString chosen = MduMain::BrowseFolder(this, QString(), QString());
    if (!chosen.isEmpty())
        m_cardPath->setText(NativeName::asText(chosen));
}

void FrmOption::CsCmdOK_Click()
{
    // Converts the shown text back to the name used on disk, the reverse of asText in Disp and
    // CmdGetFolder_Click.
    const QString folder = NativeName::fromText(m_cardPath->text());
    if (folder.isEmpty()) {
        MessageService::show(QStringLiteral("ｶｰﾄﾞ保存ﾌｫﾙﾀﾞが指定されていません。必ず指定してださい。"),
                             AppPaths::programName(), MessageIcon::Warning);
        m_cardPath->editor()->setFocus();
        return;
    }
    // On false the dialog stays open with the entries intact, so the user can correct the folder
    // and press OK again.
    if (!prepareFolder(folder))
        return;
    storeSettings();
    accept();
}

bool FrmOption::prepareFolder(const QString& folder)
{
    // Asked only while no folder is stored. Since the folder is stored further down, a second OK
    // after a declined database creation does not ask again.
    if (MduValmora::GetCardFolder().isEmpty()
        && ask({QStringLiteral("LAN環境で御使用になられますか？"), QStringLiteral("LAN環境で使用される場合は"),
                QStringLiteral("ﾈｯﾄﾜｰｸ上の共有ﾌｫﾙﾀﾞが指定されているか"), QStringLiteral("確認した上で問題ない場合に"),
                QStringLiteral("『OK』ﾎﾞﾀﾝを押してください。"), QStringLiteral("指定しなおす場合は"),
                QStringLiteral("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。")},
               MessageIcon::Question)
            == MessageAnswer::Cancel)
        return false;
    if (!MduMain::IsFolder(folder)) {
        if (!MduMain::MakeFolder(folder)) {
            MessageService::show(QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"),
                                 AppPaths::programName(), MessageIcon::Warning);
            m_cardPath->editor()->setFocus();
            return false;
        }
        // Only folders made here are noted, so keepNothing does not touch one that existed before.
        m_madeFolders << folder;
    }
    // Stored at once: the database creation takes the card-storage folder from the settings.
    MduValmora::SetCardFolder(folder);
    if (MduStartUp::ExistsRootDB(folder))
        return true;
    // Declining leaves the folder made and stored; on a first start MayLeave takes both back if
    // the user then gives up.
    if (ask({QStringLiteral("指定したﾌｫﾙﾀﾞ"), QStringLiteral("『") + folder + QStringLiteral("』"),
             QStringLiteral("にはｶｰﾄﾞ管理を行うためのﾃﾞｰﾀﾍﾞｰｽが存在しません。"), QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽを作成しますか？"),
             QStringLiteral("作成する場合には"), QStringLiteral("『OK』ﾎﾞﾀﾝを押してください。"),
             QStringLiteral("ﾌｫﾙﾀﾞを指定しなおす場合は"), QStringLiteral("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。")},
            MessageIcon::Question)
        == MessageAnswer::Cancel)
        return false;
    return createDatabases(folder);
}

bool FrmOption::createDatabases(const QString& folder)
{
    const BusyCursor busy;
    // The copies come before the root database, and the second is not tried if the user stops
    // after the first fails.
    if (!seedFromKihon(folder, QStringLiteral("Hijun.MDB"), QStringLiteral("六次改訂の比準表ﾌｧｲﾙのｺﾋﾟｰに失敗しました。"))
        || !seedFromKihon(folder, QStringLiteral("Mst.MDB"), QStringLiteral("ﾏｽﾀﾌｧｲﾙのｺﾋﾟｰに失敗しました。")))
        return false;
    if (MduStartUp::CreateRootDB(folder))
        return true;
    MessageService::show(QStringLiteral("指定したﾌｫﾙﾀﾞ") + CrLf + QStringLiteral("『") + folder + QStringLiteral("』") + CrLf
                             + QStringLiteral("にﾃﾞｰﾀﾍﾞｰｽの作成を実行しましたが") + CrLf
                             + QStringLiteral("作成に失敗しました。") + CrLf,
                         AppPaths::programName(), MessageIcon::Critical);
    return false;
}

bool FrmOption::seedFromKihon(const QString& folder, const QString& fileName, const QString& failureLine)
{
    const QString kihon = AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("Kihon"));
    const QString source = AppPaths::findFile(kihon, fileName);
    // Nothing to copy, or a file of that name already in the folder, counts as success; existing
    // data is not overwritten.
    if (!MduMain::IsFile(source) || MduMain::IsFile(AppPaths::findFile(folder, fileName)))
        return true;
    if (MduMain::CopyFileSafe(source, MduMain::AddPathSep(folder) + fileName))
        return true;
    // The answer is turned round to fit the message: OK ends the process and gives false, Cancel
    // carries on without the copy and gives true.
    return ask({failureLine, QStringLiteral("このまま続行してもシステムは動作しますが"),
                QStringLiteral("もう一度実行し直してコピーを行うことをお奨めします。"), QString(),
                QStringLiteral("『OK』を押すと処理を終了します。"), QStringLiteral("『ｷｬﾝｾﾙ』を押すとそのまま続行します。")},
               MessageIcon::Warning)
        == MessageAnswer::Cancel;
}

void FrmOption::storeSettings()
{
    MduValmora::SetCardFolder(NativeName::fromText(m_cardPath->text()));
    MduValmora::SetAddress(m_company[0]->text());
    MduValmora::SetCompany(m_company[1]->text());
    MduValmora::SetTel(m_company[2]->text());
    MduValmora::SetFax(m_company[3]->text());
    // With no prefecture selected the index is -1, and the stored code and name both stay as they
    // were. Otherwise they are written together, the code taken from the item's data and stored as
    // decimal text.
    if (m_ken->currentIndex() >= 0) {
        MduValmora::SetKenCode(QString::number(m_ken->currentData().toInt()));
        MduValmora::SetKenName(m_ken->currentText());
    }
}
