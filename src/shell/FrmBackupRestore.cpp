/*
 * Runs one backup or one restore from a modal dialog. Disp() sets the kind, fills the boxes and
 * enters exec(); the start button then goes through the checks, the confirmation, the optional
 * clearing and the run, and a step that refuses returns to the open dialog. m_kind selects the
 * half of the code that applies, and m_success carries the outcome out of exec(), so that settings
 * are stored only after a success. Folders exist in two forms: display text in the boxes and the
 * ini file, and native names from folderIn() for work on files.
 */
#include "shell/FrmBackupRestore.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "platform/FolderLock.h"
#include "shell/MduMainBackup.h"
#include "shell/MduMainRestore.h"
#include "widgets/NumberEntry.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <optional>

namespace {

// Handed to both MakeBackup() and RestoreBackup(), so the two sides keep using the same name.
const QString kSetName = QStringLiteral("Ts_Valmora_V7");
const QString kSection = QStringLiteral("Path");

QString systemIni()
{
    return AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("TsSystem.ini"));
}

// An empty value counts as a missing one: a setting stored as empty text comes back as the
// fallback next time.
QString readSetting(const QString& key, const QString& fallback)
{
    const QString value = MduMain::ReadIniString(kSection, key, systemIni());
    return value.isEmpty() ? fallback : value;
}

void writeSetting(const QString& key, const QString& value)
{
    MduMain::WriteIniString(kSection, key, systemIni(), value);
}

// What the piece-size box takes: megabytes, 0 for one piece.
const NumberRange kPieceMB{0, 99999, 2, NumberUnit::Megabytes, {}};

// The number a stored setting holds; 0 for an empty text or one that is no number.
double numberIn(const QString& text)
{
    double value = 0;
    return NumberEntry::number(text, value) ? value : 0.0;
}

// The number as "#0.0" shows it, halves away from zero.
QString oneDecimal(double value)
{
    // 1.25 becomes 12.5, rounds to 13 and shows as "1.3". Adding 0.0 turns a negative zero into a
    // plain one: -0.04 rounds to -0.0 and would otherwise risk a minus sign.
    return QString::number(std::round(value * 10.0) / 10.0 + 0.0, 'f', 1);
}

QString flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

MessageAnswer box(const QStringList& lines, MessageIcon icon, MessageButtons buttons = MessageButtons::Ok,
                   std::optional<MessageAnswer> defaultButton = std::nullopt)
{
    return MessageService::show(lines.join(Conventions::CrLf), AppPaths::programName(), icon, buttons, defaultButton);
}

// The progress bar runs busy for the lifetime of the object.
class Busy {
public:
    explicit Busy(QProgressBar* bar) : m_bar(bar)
    {
        // A range of 0 to 0 is Qt's busy display. It is painted at once with repaint(), because a
        // run started from the click handler holds up the dialog's event loop, where an ordinary
        // update would wait.
        m_bar->setRange(0, 0);
        m_bar->repaint();
    }
    // Runs on every way out of the scope, an exception included, so the bar cannot stay busy after
    // a failed run.
    ~Busy()
    {
        m_bar->setRange(0, 100);
        m_bar->reset();
    }
    // A copy would end the busy display when it was destroyed, while the first object still stood
    // for a running job.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QProgressBar* m_bar;
};

} // namespace

FrmBackupRestore::FrmBackupRestore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmBackupRestore"));
    setFont(Conventions::ScreenFont(10));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("PanTitle"));
    QFont big = m_title->font();
    big.setPointSize(14);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Sunken);
    m_title->setAlignment(Qt::AlignCenter);

    auto* folders = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        m_label[i] = new QLabel(this);
        m_label[i]->setObjectName(QStringLiteral("LblTitle(%1)").arg(i));
        m_text[i] = new TextInput(this);
        m_text[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        // storeSettings() writes these texts as ini values, so the boxes take their limit from
        // MduMain::IniValueBytes.
        m_text[i]->setMaxBytes(MduMain::IniValueBytes);
        m_text[i]->setMinimumWidth(360);
        auto* browse = new QPushButton(QStringLiteral("参照(&R)..."), this);
        browse->setObjectName(QStringLiteral("CmdGetFolder(%1)").arg(i));
        // A focused auto-default button would take the Enter key away from the start button, which
        // is the dialog's default.
        browse->setAutoDefault(false);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(browse, &QPushButton::clicked, this, [this, i] { CmdGetFolder_Click(i); });
        // Each folder takes two grid rows, the label above its box: folder 0 uses rows 0 and 1,
        // folder 1 uses rows 2 and 3.
        folders->addWidget(m_label[i], 2 * i, 0, 1, 2);
        folders->addWidget(m_text[i], 2 * i + 1, 0);
        folders->addWidget(browse, 2 * i + 1, 1);
    }
    folders->setColumnStretch(0, 1);

    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("PanOption"));
    auto* divideFrame = new QGroupBox(QStringLiteral("分割ﾊﾞｯｸｱｯﾌﾟ"), m_options);
    divideFrame->setObjectName(QStringLiteral("Frame1"));
    m_divide = new QCheckBox(QStringLiteral("分割する"), divideFrame);
    m_divide->setObjectName(QStringLiteral("Check1"));
    m_text[2] = new TextInput(divideFrame);
    m_text[2]->setObjectName(QStringLiteral("Text1(2)"));
    m_text[2]->setMaxBytes(MduMain::IniValueBytes);
    m_text[2]->setFixedWidth(70);
    auto* divide = new QHBoxLayout(divideFrame);
    divide->addWidget(m_divide);
    divide->addSpacing(24);
    divide->addWidget(new QLabel(QStringLiteral("サイズ："), divideFrame));
    divide->addWidget(m_text[2]);
    divide->addWidget(new QLabel(NumberUnits::shown(kPieceMB.unit), divideFrame));
    // left holding a text that is no size, the box says why beside itself and keeps the size it had
    if (auto* line = qobject_cast<QLineEdit*>(m_text[2]->editor())) {
        connect(line, &QLineEdit::editingFinished, this, [this] {
            const QString typed = m_text[2]->text();
            // Blank text is accepted here so that the box can be left empty; checkPieceSize()
            // judges it again at the start button if splitting is on.
            if (typed.trimmed().isEmpty() || NumberEntry::read(typed, kPieceMB).verdict == NumberEntry::Reading::Number) {
                m_pieceText = typed;
                return;
            }
            // The old size goes back first, and the refusal is then given the kept copy of what
            // was typed, since the box no longer holds it.
            m_text[2]->setText(m_pieceText);
            NumberEntry::refuse(m_text[2], kPieceMB, typed);
        });
    }
    divide->addStretch();
    const char* const optionCaptions[] = {"ｻﾌﾞﾌｫﾙﾀﾞもﾊﾞｯｸｱｯﾌﾟ対象とする", "ﾊﾞｯｸｱｯﾌﾟ保存先を削除してﾊﾞｯｸｱｯﾌﾟを行う。"};
    auto* options = new QVBoxLayout(m_options);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(divideFrame);
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QCheckBox(QString::fromUtf8(optionCaptions[i]), m_options);
        m_opt[i]->setObjectName(QStringLiteral("ChkOpt(%1)").arg(i));
        options->addWidget(m_opt[i]);
    }

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->reset();
    auto* ok = new QPushButton(QStringLiteral("開始(&O)"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    cancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_progress, 1);
    foot->addWidget(ok);
    foot->addWidget(cancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_title);
    page->addLayout(folders);
    page->addWidget(m_options);
    page->addLayout(foot);
    // The dialog takes the size of what it shows: the options only for a backup.
    page->setSizeConstraint(QLayout::SetFixedSize);
    // Lays the dialog out now rather than at the first show, so its size is settled before
    // LoadFormPos() places it.
    page->activate();

    connect(ok, &QPushButton::clicked, this, &FrmBackupRestore::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmBackupRestore::CmdCancel_Click);
    MduWnd::LoadFormPos(this);
}

FrmBackupRestore::~FrmBackupRestore()
{
    // The position is saved when the object is destroyed, not each time the dialog closes.
    MduWnd::SaveFormPos(this);
}

int FrmBackupRestore::Disp(const QString& szBRPath, int nBackupRestoreKbn)
{
    if (nBackupRestoreKbn != Backup && nBackupRestoreKbn != Restore)
        return 0;
    m_kind = nBackupRestoreKbn;
    // Must be cleared on each call: the object may be shown again after a success, and closing by
    // the title bar does not pass through CmdCancel_Click(), so a leftover true would report a run
    // that never took place.
    m_success = false;
    fillControls(szBRPath);
    exec();
    if (!m_success)
        return 2;
    // exec() has returned but the widgets still live, so the settings are read straight from the
    // boxes as the run used them.
    storeSettings();
    return 1;
}

void FrmBackupRestore::fillControls(const QString& szBRPath)
{
    const bool backup = m_kind == Backup;
    if (backup) {
        // The side being backed up or restored into comes from the caller; only the opposite
        // folder is taken from the settings.
        m_text[0]->setText(NativeName::asText(szBRPath));
        // a new installation proposes the home folder and pieces of 1.0 MB
        m_text[1]->setText(readSetting(QStringLiteral("BackupSaki"), NativeName::asText(AppPaths::homeFolder())));
        // Flags are read as numbers: "1" gives 1 and ticks the box, while "0" or a text that is no
        // number gives 0 and clears it. Without a stored value splitting starts on, and the two
        // options below start off.
        m_divide->setChecked(std::lround(numberIn(readSetting(QStringLiteral("Divide"), QStringLiteral("1")))) != 0);
        m_text[2]->setText(oneDecimal(numberIn(readSetting(QStringLiteral("DivideSize"), QStringLiteral("1.0")))));
        // Gives the editingFinished handler a size to fall back on before the user has entered
        // one.
        m_pieceText = m_text[2]->text();
        m_opt[0]->setChecked(std::lround(numberIn(readSetting(QStringLiteral("SubDir"), QStringLiteral("0")))) != 0);
        m_opt[1]->setChecked(std::lround(numberIn(readSetting(QStringLiteral("ClearDir"), QStringLiteral("0")))) != 0);
    } else {
        m_text[0]->setText(readSetting(QStringLiteral("RestoreMoto"), NativeName::asText(AppPaths::homeFolder())));
        m_text[1]->setText(NativeName::asText(szBRPath));
    }
    const QString title = backup ? QStringLiteral("バックアップ") : QStringLiteral("復元");
    m_title->setText(title);
    setWindowTitle(title);
    m_label[0]->setText(backup ? QStringLiteral("バックアップするフォルダ：") : QStringLiteral("復元ﾃﾞｰﾀの入っているフォルダ："));
    m_label[1]->setText(backup ? QStringLiteral("バックアップ保存先：") : QStringLiteral("復元先フォルダ："));
    // Hiding does not untick anything: after a backup, a restore in the same dialog still has the
    // old ticks. Code that reads these boxes must therefore look at m_kind first, as the clearing
    // and piece-size steps do.
    m_options->setVisible(backup);
    m_progress->reset();
}

void FrmBackupRestore::CmdGetFolder_Click(int index)
{
    // Only boxes 0 and 1 hold folders; box 2 is the piece size.
    if (index < 0 || index > 1)
        return;
    const QString chosen = MduMain::BrowseFolder(this, folderIn(index), QString());
    // An empty answer means no folder was chosen, and the box keeps its text.
    if (!chosen.isEmpty())
        m_text[index]->setText(NativeName::asText(chosen));
}

QString FrmBackupRestore::folderIn(int index) const
{
    return NativeName::fromText(m_text[index]->text());
}

void FrmBackupRestore::CmdCancel_Click()
{
    m_success = false;
    reject();
}

// The checks come before the question, so the user confirms only a run that can start. Clearing
// comes last before the run, because deleted files cannot be brought back by a later refusal. Any
// early return leaves the dialog open with its entries, and m_success must be set before accept()
// ends exec(), where Disp() reads it.
void FrmBackupRestore::CmdOK_Click()
{
    if (!checkFolders() || !checkPieceSize() || !confirm())
        return;
    if (m_kind == Backup && m_opt[1]->isChecked() && !clearDestination())
        return;
    if (!run())
        return;
    box({m_kind == Backup ? QStringLiteral("バックアップが完了しました。") : QStringLiteral("復元が完了しました。")},
         MessageIcon::Information);
    m_success = true;
    accept();
}

// Only the first problem is reported, in the order source empty, source not a folder, destination
// empty and, for a backup, destination not a folder. The refusal list stays empty when none
// applies, and the later steps test exactly that.
bool FrmBackupRestore::checkFolders()
{
    const bool backup = m_kind == Backup;
    const QString source = folderIn(0);
    const QString destination = folderIn(1);
    QStringList refusal;
    if (source.isEmpty())
        refusal = {backup ? QStringLiteral("バックアップ元") : QStringLiteral("復元元"), QString(),
                   QStringLiteral("が未入力です。設定してください。")};
    else if (!MduMain::IsFolder(source))
        refusal = {backup ? QStringLiteral("バックアップ元") : QStringLiteral("復元元"), source,
                   QStringLiteral("に誤りがあります。設定してください。")};
    else if (destination.isEmpty())
        refusal = {backup ? QStringLiteral("バックアップ先") : QStringLiteral("復元先"), QString(),
                   QStringLiteral("が未入力です。設定してください。")};
    else if (backup && !MduMain::IsFolder(destination)) // a restore creates its destination
        refusal = {backup ? QStringLiteral("バックアップ先") : QStringLiteral("復元先"), destination,
                   QStringLiteral("に誤りがあります。設定してください。")};
    // A restore writes into its destination, so a folder that someone else holds is refused with
    // the reason given. The question is put only when no refusal stands, so never for an empty
    // path. A backup only has to read the card folder and skips this.
    if (const QString held = refusal.isEmpty() && !backup ? FolderLock::whyOthersHold(destination) : QString();
        !held.isEmpty()) {
        box({destination, held + QStringLiteral("復元できません。")}, MessageIcon::Warning);
        return false;
    }
    // clearsTheSource() answers true for a refusal it has already shown, hence the negation.
    if (refusal.isEmpty())
        return !clearsTheSource(source, destination);
    box(refusal << QStringLiteral("『参照』ボタンを使うと設定が簡単です。"), MessageIcon::Warning);
    MduMain::SetFocusSafe(this, m_text[0]->editor());
    return false;
}

// Without splitting the text is not looked at, since pieceMB() then ignores it. With splitting it
// must read as a number in range, because pieceMB() uses the value without testing the verdict
// again.
bool FrmBackupRestore::checkPieceSize()
{
    if (m_kind != Backup || !m_divide->isChecked()
        || NumberEntry::read(m_text[2]->text(), kPieceMB).verdict == NumberEntry::Reading::Number)
        return true;
    MduMain::SetFocusSafe(this, m_text[2]->editor());
    NumberEntry::refuse(m_text[2], kPieceMB, m_text[2]->text());
    return false;
}

bool FrmBackupRestore::clearsTheSource(const QString& source, const QString& destination)
{
    if (m_kind != Backup || !m_opt[1]->isChecked())
        return false;
    // Clearing would delete what is to be backed up before it is archived. By the folders' bytes:
    // either may be named in Shift_JIS.
    const QString from = NativeName::realPath(source);
    const QString to = NativeName::realPath(destination);
    // With the source /data/card, the destination /data/card is refused in any case, and
    // /data/card/old only when sub-folders are backed up, as its files are otherwise no part of
    // the backup. The added slash keeps the sibling /data/card2 from matching. A source inside the
    // destination is let through, since clearing removes only files directly in the destination.
    if (to != from && !(m_opt[0]->isChecked() && to.startsWith(from + QLatin1Char('/'))))
        return false;
    box({QStringLiteral("バックアップ保存先がバックアップするフォルダと同じか、その中にあるため、"),
         QStringLiteral("保存先を削除してバックアップを行うことはできません。")},
        MessageIcon::Warning);
    MduMain::SetFocusSafe(this, m_text[1]->editor());
    return true;
}

bool FrmBackupRestore::confirm()
{
    QStringList lines;
    if (m_kind == Backup) {
        const bool subDir = m_opt[0]->isChecked();
        const bool clear = m_opt[1]->isChecked();
        lines << QStringLiteral("バックアップを実行します。");
        // The notes are set off by an empty line above and below, which are left out when there is
        // no note.
        if (subDir || clear)
            lines << QString();
        if (subDir)
            lines << QStringLiteral("※サブフォルダもバックアップ対象となります。");
        if (clear)
            lines << QStringLiteral("※バックアップ保存先を全て削除してバックアップします。");
        if (subDir || clear)
            lines << QString();
    } else {
        lines << QStringLiteral("復元を実行します。");
    }
    lines << QStringLiteral("よろしいですか？");
    // No is the default button, so a stray Enter does not start the run, and any answer other than
    // Yes counts as a refusal.
    return box(lines, MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No) == MessageAnswer::Yes;
}

// True means that the backup may go on, not that files were deleted: No keeps the old files and
// still backs up. Cancel, or any other answer, gives false, and CmdOK_Click() stops with the
// dialog still open.
bool FrmBackupRestore::clearDestination()
{
    const QString destination = folderIn(1);
    switch (box({destination, QStringLiteral("の中身を削除します。よろしいですか？"),
                  QStringLiteral("『はい』を押すと削除を実行してバックアップを行います。"),
                  QStringLiteral("『いいえ』を押すと削除を実行せずにバックアップを行います。"),
                  QStringLiteral("『キャンセル』を押すと処理を中断します。")},
                 MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::Cancel)) {
    case MessageAnswer::Yes:
        // The files directly in the folder; its sub-folders stay.
        MduMain::DeleteFile(MduMain::AddPathSep(destination) + QStringLiteral("*.*"));
        return true;
    case MessageAnswer::No:
        return true;
    default:
        box({QStringLiteral("処理を中断しました。")}, MessageIcon::Information);
        return false;
    }
}

bool FrmBackupRestore::run()
{
    const Busy busy(m_progress);
    // This is called from a button's slot, and Qt does not support exceptions passing through its
    // event handling, so they end here as a plain false.
    try {
        if (m_kind == Backup)
            return MduMain::MakeBackup(folderIn(0), folderIn(1), kSetName, pieceMB(), m_opt[0]->isChecked());
        return MduMain::RestoreBackup(folderIn(0), folderIn(1), kSetName);
    } catch (const std::exception&) {
        // The run reports its own failures; the dialog stays open for another try.
        return false;
    }
}

// Unticked splitting gives 0, which stands for one piece, whatever the box says: "2.0" counts as
// 2.0 only with the tick.
double FrmBackupRestore::pieceMB() const
{
    return m_divide->isChecked() ? NumberEntry::read(m_text[2]->text(), kPieceMB).value : 0.0;
}

// Only the keys of the kind that ran are written, so a restore leaves the backup choices alone.
// Folders are stored as the boxes show them, not as native names, because fillControls() puts
// stored values back without converting them.
void FrmBackupRestore::storeSettings()
{
    if (m_kind == Backup) {
        writeSetting(QStringLiteral("BackupMoto"), m_text[0]->text());
        writeSetting(QStringLiteral("BackupSaki"), m_text[1]->text());
        writeSetting(QStringLiteral("Divide"), flag(m_divide));
        writeSetting(QStringLiteral("DivideSize"), m_text[2]->text());
        writeSetting(QStringLiteral("SubDir"), flag(m_opt[0]));
        writeSetting(QStringLiteral("ClearDir"), flag(m_opt[1]));
    } else {
        writeSetting(QStringLiteral("RestoreMoto"), m_text[0]->text());
        writeSetting(QStringLiteral("RestoreSaki"), m_text[1]->text());
    }
}
