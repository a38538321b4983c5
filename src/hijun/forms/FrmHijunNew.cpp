/*
 * Builds an empty comparison table from a modal dialog. Disp stores the folder, settles the mode,
 * fills the lists and then blocks in exec. OK runs validate, confirm and create in that order, and
 * the result kept in m_created becomes the return code of Disp. m_rootMode steers the captions,
 * the source of the second list and the target handed to the builder, so decideMode has to run
 * before fillChiiki. The item data of the two lower combos carries the codes that create reads
 * back, so the lists and create must agree on their meaning.
 */
#include "hijun/forms/FrmHijunNew.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/HijunCodes.h"
#include "hijun/HijunRegionList.h"
#include "hijun/HijunTableBuilder.h"
#include "hijun/HijunTableList.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "screens/MduMainForms.h"
#include "screens/MduValmoraCombos.h"
#include "screens/MduWnd.h"
#include "widgets/CompositionGuard.h"
#include "widgets/MousePointer.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextLimit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNoFolder = QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。");

// Each entry becomes a line of its own in the message, which lets callers put a long path between
// two pieces of text.
void warn(const QStringList& lines)
{
    MessageService::show(lines.join(Conventions::CrLf), AppPaths::programName(), MessageIcon::Warning);
}

QString rightTrimmed(QString text)
{
    // Drops ordinary spaces at the end and nothing else: leading spaces, tabs and full-width
    // spaces stay. A path made of spaces alone comes out empty, which decideMode reports as not
    // entered.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// The same folder, ignoring case and a closing separator.
bool sameFolder(const QString& a, const QString& b)
{
    if (MduMain::SameText(a, b))
        return true;
    // Both sides get the separator, so "D:\Card" and "D:\Card\" count as the same folder. An empty
    // path is kept out of this second comparison, because with a separator added it would no
    // longer be recognisable as empty.
    return !a.isEmpty() && !b.isEmpty() && MduMain::SameText(MduMain::AddPathSep(a), MduMain::AddPathSep(b));
}

} // namespace

// Creates the widgets and their connections only. The folder is not known yet, so the captions of
// the mode and the list contents wait for Disp.
FrmHijunNew::FrmHijunNew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmHijunNew"));
    setWindowTitle(QStringLiteral("比準表新規作成"));
    setFont(Conventions::ScreenFont(10));

    m_label1 = new QLabel(this); // its guide names the fields of the mode
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);

    auto* required = new QGroupBox(QStringLiteral("新規作成必要項目"), this);
    m_hijun = new QComboBox(required);
    m_hijun->setObjectName(QStringLiteral("CboHijun"));
    m_hijun->setEditable(true);
    // Pressing Enter in the name field must not add the typed text to the list, which holds the
    // names read from the database.
    m_hijun->setInsertPolicy(QComboBox::NoInsert);
    // A longer name would not fit the table's name column.
    TextLimitValidator::hold(m_hijun->lineEdit(), ClsTHijunMain().FieldDBLength(QStringLiteral("F_HIJUN_NAME")));
    CompositionGuard::hold(m_hijun);
    // The focus event can arrive at the combo or at its inner line edit, so both are watched and
    // eventFilter accepts either.
    m_hijun->lineEdit()->installEventFilter(this);
    m_hijun->installEventFilter(this);

    auto* choice = new QGroupBox(QStringLiteral("地域・用途名選択"), required);
    m_lblChiiki = new QLabel(QStringLiteral("地域名"), choice);
    m_lblChiiki->setObjectName(QStringLiteral("LblChiiki"));
    m_chiiki = new QComboBox(choice);
    m_chiiki->setObjectName(QStringLiteral("CboChiiki"));
    m_lblYouto = new QLabel(QStringLiteral("用途名"), choice);
    m_lblYouto->setObjectName(QStringLiteral("LblYouto"));
    m_youto = new QComboBox(choice);
    m_youto->setObjectName(QStringLiteral("CboYouto"));
    auto* choiceGrid = new QGridLayout(choice);
    choiceGrid->addWidget(m_lblChiiki, 0, 0);
    choiceGrid->addWidget(m_chiiki, 0, 1);
    choiceGrid->addWidget(m_lblYouto, 1, 0);
    choiceGrid->addWidget(m_youto, 1, 1);
    choiceGrid->setColumnStretch(1, 1);

    auto* requiredGrid = new QGridLayout(required);
    requiredGrid->addWidget(new QLabel(QStringLiteral("比準表名"), required), 0, 0);
    requiredGrid->addWidget(m_hijun, 0, 1);
    requiredGrid->addWidget(choice, 1, 0, 1, 2);
    requiredGrid->setColumnStretch(1, 1);

    m_pbar = new QProgressBar(this);
    m_pbar->setObjectName(QStringLiteral("PBar"));
    // The idle state of the bar. While a table is built, create changes the range to the number of
    // region kinds, and afterwards its idle lambda brings back 0 to 100.
    m_pbar->setRange(0, 100);
    m_pbar->setValue(0);
    m_pbar->setTextVisible(false);
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("LblMsg"));

    auto* ok = new QPushButton(QStringLiteral("OK(&G)"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("閉じる"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    // Without this the button would become the default when it gets the focus, and Enter would no
    // longer mean OK.
    cancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_msg, 1);
    foot->addWidget(ok);
    foot->addWidget(cancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_label1);
    page->addWidget(required);
    page->addWidget(m_pbar);
    page->addLayout(foot);
    fitToGuide();

    // The signal also fires when code changes the index, which is why fillChiiki blocks it while
    // it rebuilds the list.
    connect(m_chiiki, &QComboBox::currentIndexChanged, this, &FrmHijunNew::CboChiiki_Click);
    connect(ok, &QPushButton::clicked, this, &FrmHijunNew::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmHijunNew::CmdCancel_Click);
    m_ime.SetContext(this);
    MduWnd::LoadFormPos(this);
}

// The child widgets are deleted later, by the base class, so the window is still whole when its
// position is saved and when m_ime lets go of the context set in the constructor.
FrmHijunNew::~FrmHijunNew()
{
    MduWnd::SaveFormPos(this);
    m_ime.ReleaseContext();
}

bool FrmHijunNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_hijun || watched == m_hijun->lineEdit()))
        m_ime.SetIMEMode(true);
    // The event is passed on after the input mode is switched, so the field still takes the focus
    // normally.
    return QDialog::eventFilter(watched, event);
}

void FrmHijunNew::fitToGuide()
{
    // The wrapped guide decides the height: every frame below it keeps the room it asks for.
    constexpr int kWidth = 480;
    // Brings the layout up to date with texts that have just changed, so the heights asked for
    // next are not those of the previous guide.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : layout()->totalSizeHint().height();
    // The larger of the two heights wins: 300 for the width against a minimum of 320 gives 320.
    // Calling this again simply replaces the earlier fixed size.
    setFixedSize(kWidth, qMax(height, layout()->totalMinimumSize().height()));
}

// Worked out from m_path on each call, so it follows the folder of the current Disp and means
// nothing before it.
QString FrmHijunNew::hijunFile() const
{
    return AppPaths::findFile(m_path, QStringLiteral("Hijun.MDB"));
}

QString FrmHijunNew::terrionFile() const
{
    return AppPaths::findFile(m_path, QStringLiteral("Terrion.MDB"));
}

// An empty or nonexistent folder does not stop the dialog from opening. It leaves the region list
// empty, and validate then refuses OK.
int FrmHijunNew::Disp(const QString& szPath)
{
    m_path = szPath;
    // Cleared for each showing, otherwise closing the dialog after an earlier success would again
    // report a built table.
    m_created = false;
    setWindowTitle(QStringLiteral("比準表新規作成"));
    decideMode();
    fillNames();
    fillChiiki();
    m_msg->clear();
    exec();
    return m_created ? HijunCodes::Done : HijunCodes::Cancelled;
}

void FrmHijunNew::decideMode()
{
    m_rootMode = sameFolder(m_path, MduValmora::GetCardFolder());
    m_lblChiiki->setText(m_rootMode ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
    m_lblYouto->setText(m_rootMode ? QStringLiteral("用途名") : QStringLiteral("符号"));
    // The guide quotes the two captions, so they have to be set before this text is put together.
    m_label1->setText(QStringLiteral("比準表名を選択又は入力した後に%1・%2を選択して『OK』を押すと空の新しい比準表を作成します。"
                                     "比準表名は既にある名前を選択することも出来ますが新しく名前をつけることも可能です。"
                                     "以前に作成した比準表を取り込みたい場合はこの画面を閉じて『ﾃﾞｰﾀ取込』を押して行ってください。")
                          .arg(m_lblChiiki->text(), m_lblYouto->text()));
    // The guide text has just changed and may wrap to another number of lines, so the fixed size
    // is worked out again.
    fitToGuide();
    if (m_rootMode)
        return;
    // Goes from the general to the particular, so at most one of these warnings appears: blank
    // path, then missing folder, then missing database. The card-storage folder has already left
    // above.
    if (rightTrimmed(m_path).isEmpty())
        warn({QStringLiteral("指定した取り込み先のﾌｫﾙﾀﾞ"), QStringLiteral("が未入力です。指定してください。")});
    else if (!MduMain::IsFolder(m_path))
        warn({QStringLiteral("指定したﾌｫﾙﾀﾞ"), m_path, QStringLiteral("は存在しません。指定し直してください。")});
    else if (!MduMain::IsFile(hijunFile()))
        warn({QStringLiteral("指定したﾌｫﾙﾀﾞ"), hijunFile(),
              QStringLiteral("には当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。")});
}

void FrmHijunNew::fillNames()
{
    m_hijun->clear();
    if (m_path.isEmpty()) {
        warn({kNoFolder});
        return;
    }
    if (!MduMain::IsFolder(m_path)) {
        warn({QStringLiteral("指定したﾌｫﾙﾀﾞが存在しません。指定してください。")});
        return;
    }
    const QString file = hijunFile();
    if (!MduMain::IsFile(file)) {
        warn({QStringLiteral("指定したﾌｫﾙﾀﾞ"), file, QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。")});
        return;
    }
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, true))
            m_hijun->addItems(HijunTableList::Names(*db));
    } catch (const std::exception& e) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(e));
    }
    // Reached after success, after a failed open and after a caught exception alike, so the
    // connection does not outlive the filling of the list.
    MduDBCom::CloseDB(db, true);
    // The name starts empty every time: a name typed or pasted is the whole name.
    m_hijun->setCurrentIndex(-1);
    m_hijun->setEditText(QString());
}

void FrmHijunNew::fillChiiki()
{
    {
        // Clearing moves the index to -1 and would call CboChiiki_Click; the block ends the quiet
        // period as soon as the list is empty.
        const QSignalBlocker quiet(m_chiiki);
        m_chiiki->clear();
    }
    m_youto->clear();
    if (m_path.isEmpty()) {
        warn({kNoFolder});
        return;
    }
    // Silent, because fillNames, which Disp runs just before, has already warned about this
    // folder.
    if (!MduMain::IsFolder(m_path))
        return;
    // The first item added to an empty combo becomes current and would fire the signal. Blocking
    // it leaves the single explicit call below, so in card mode the symbols are read from the
    // database once and a warning is not shown twice.
    const QSignalBlocker quiet(m_chiiki);
    if (m_rootMode) {
        // The data value 0 stands for all region kinds; create expands it into the separate kinds.
        m_chiiki->addItem(QStringLiteral("(全ての地域)"), 0);
        MduValmora::FillRegionCombo(m_chiiki);
    } else {
        // The side number is the item data, which later goes to fillSymbols and to CardTarget.
        for (int side : {1, 2})
            m_chiiki->addItem(MduValmora::RegionSideName(side), side);
    }
    m_chiiki->setCurrentIndex(0);
    CboChiiki_Click();
}

void FrmHijunNew::CboChiiki_Click()
{
    m_youto->clear();
    // An empty region list has index -1, and the second list then stays empty too.
    if (m_chiiki->currentIndex() < 0)
        return;
    const int value = m_chiiki->currentData().toInt();
    if (m_rootMode) {
        // This entry must stay first, because create recognises all uses by index 0 and not by the
        // data value.
        m_youto->addItem(QStringLiteral("(全ての用途)"), 0);
        // UsageCount serves as the last number, not as how many entries to add: a first of 2 and a
        // count of 5 add 2, 3, 4 and 5. A first number below 1 adds none, leaving the entry for
        // all uses alone.
        for (int use = MduValmora::UsageFirst(value); use >= 1 && use <= MduValmora::UsageCount(value); ++use)
            m_youto->addItem(MduValmora::UsageName(value, use), use);
    } else {
        fillSymbols(value);
    }
    if (m_youto->count() > 0)
        m_youto->setCurrentIndex(0);
}

void FrmHijunNew::fillSymbols(int side)
{
    const QString file = terrionFile();
    if (!MduMain::IsFile(file)) {
        warn({QStringLiteral("指定したﾌｫﾙﾀﾞ"), file, QStringLiteral("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")});
        return;
    }
    dao::DatabasePtr db;
    try {
        if (MduDBCom::OpenDB(db, file, false, false, true)) {
            // Any side other than Jyokyo is read as similar regions. The code stored with each
            // caption is what create passes to CardTarget.
            const QList<HijunRegionList::Region> regions =
                side == HijunCodes::Jyokyo ? HijunRegionList::Neighbourhoods(*db) : HijunRegionList::SimilarRegions(*db);
            for (const HijunRegionList::Region& region : regions)
                m_youto->addItem(region.caption, region.code);
        }
    } catch (const std::exception& e) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(e));
    }
    MduDBCom::CloseDB(db, true);
}

void FrmHijunNew::CmdCancel_Click()
{
    reject();
}

bool FrmHijunNew::validate()
{
    struct Check {
        bool failed;
        const char16_t* text;
        QWidget* control;
    };
    // The order is the order of reporting: the first failed check shows its message, gets the
    // focus and ends the search. A name of blanks alone, full-width ones included, counts as
    // missing.
    const Check checks[] = {
        {m_hijun->currentText().trimmed().isEmpty(), u"比準表名が未入力です。入力してください。", m_hijun},
        {m_chiiki->currentIndex() < 0, u"地域が選択されていません。", m_chiiki},
        {m_youto->currentIndex() < 0, u"用途が選択されていません。", m_youto},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            warn({QString::fromUtf16(check.text)});
            MduMain::SetFocusSafe(this, check.control);
            return false;
        }
    }
    return true;
}

QStringList FrmHijunNew::tableLines(const QString& name) const
{
    QStringList lines{QStringLiteral("比準表名　：") + name};
    if (m_rootMode)
        lines << QStringLiteral("地域名　　：") + m_chiiki->currentText() << QStringLiteral("用途名　　：") + m_youto->currentText();
    else
        lines << QStringLiteral("近・類似区分：") + m_chiiki->currentText()
              << QStringLiteral("符号名　　　：") + m_youto->currentText();
    return lines;
}

bool FrmHijunNew::confirm(const QString& name)
{
    const QStringList lines = tableLines(name) << QStringLiteral("で比準表を作成します。よろしいですか？");
    return MessageService::show(lines.join(Conventions::CrLf), AppPaths::programName(), MessageIcon::Question, MessageButtons::YesNo,
                                MessageAnswer::No)
        == MessageAnswer::Yes;
}

void FrmHijunNew::CmdOK_Click()
{
    if (!validate())
        return;
    // Building lets events through and reads the combos again for the target and the closing
    // message, so the selection must not change until it is finished.
    setEnabled(false);
    // Taken once and exactly as typed, so the name that is confirmed is the name that is created.
    const QString name = m_hijun->currentText();
    if (confirm(name))
        m_created = create(name);
    // Enabled again before the result is looked at, so after a refusal or a failure the dialog
    // stays open for another try.
    setEnabled(true);
    if (m_created)
        accept();
}

bool FrmHijunNew::create(const QString& name)
{
    if (!MduMain::IsFolder(m_path))
        return false;
    const QString noFile = QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。");
    const QString hijunPath = hijunFile();
    if (!MduMain::IsFile(hijunPath)) {
        warn({noFile});
        return false;
    }
    // Shared by the successful end and the exception handler, the two ways out after the bar may
    // have been moved.
    const auto idle = [this] {
        m_msg->clear();
        m_pbar->setRange(0, 100);
        m_pbar->setValue(0);
    };
    try {
        HijunTableBuilder builder;
        if (!builder.OpenHijun(hijunPath))
            return false;
        // Card mode needs the second database as well, since CardTarget derives the region kind
        // and use from it.
        if (!m_rootMode) {
            if (!MduMain::IsFile(terrionFile())) {
                warn({noFile});
                return false;
            }
            if (!builder.OpenCard(terrionFile()))
                return false;
        }
        m_msg->setText(QStringLiteral("作成しています・・・"));
        const BusyCursor busy;
        HijunTableBuilder::Target target;
        if (m_rootMode) {
            // Kind 0 becomes the eight kinds 1 to 8, while a single choice such as 3 gives a list
            // holding just 3.
            const qint32 kind = m_chiiki->currentData().toInt();
            if (kind == 0)
                for (qint32 k = 1; k <= 8; ++k)
                    target.chiikiKbns << k;
            else
                target.chiikiKbns << kind;
            target.allUses = m_youto->currentIndex() == 0;
            target.youtoName = m_youto->currentText();
        } else {
            target = builder.CardTarget(m_chiiki->currentData().toInt(), m_youto->currentData().toInt());
        }
        if (target.youtoName.isEmpty()) {
            m_msg->clear();
            warn({QStringLiteral("用途名の指定が完了してません。指定を行ってから実行してください。")});
            return false;
        }
        // One step per region kind: all kinds give a range of 0 to 8, so the bar stands at three
        // eighths when 3 are done.
        m_pbar->setRange(0, int(target.chiikiKbns.size()));
        m_pbar->setValue(0);
        builder.Create(name, target, [this](int done, int) {
            m_pbar->setValue(done);
            // Lets the bar repaint during the work but holds back clicks and keys, so nothing can
            // be started halfway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        // The builder must let go of the file first, because compacting an Access database needs
        // it closed.
        builder.Close();
        m_msg->clear();
        MduDBCom::RepairCompactDB(hijunPath);
        const QStringList made = tableLines(name) << QStringLiteral("で比準表を作成しました。")
                                                  << QStringLiteral("格差と基準はまだ空です。比準表登録で入力してください。");
        MessageService::show(made.join(Conventions::CrLf), AppPaths::programName(), MessageIcon::Information);
        idle();
        return true;
    } catch (const std::exception& e) {
        m_msg->clear();
        MduMain::ShowErrMsg(MduMain::ErrorOf(e));
        idle();
        return false;
    }
}
