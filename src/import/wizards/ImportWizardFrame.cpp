/*
 * Builds the pages and the button bar, moves between pages and lets a long import run on the
 * screen's own thread. The buttons lead to virtual methods, through which each wizard supplies its
 * checks and its import. A long step is bracketed by BeginLongStep and EndLongStep and calls
 * Running in between; there the waiting clicks are delivered. Cancel, the close box and Escape
 * hide the wizard when it is idle, but during a long step they only set m_stopAsked, which Running
 * then reports.
 */
#include "import/wizards/ImportWizardFrame.h"

#include "platform/Conventions.h"

#include "platform/MessageService.h"
#include "platform/NativeName.h"
#include "widgets/ScreenFont.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One hook shared by all wizards, made on first use and empty until SetFolderUpgrade fills it.
std::function<void(const QString&)>& folderUpgrade()
{
    static std::function<void(const QString&)> upgrade;
    return upgrade;
}

QPushButton* barButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and the focused one would then
    // take Enter from CmdOK, the default set below.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ImportWizardFrame::ImportWizardFrame(const QString& objectName, const QString& cancelCaption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(Conventions::ScreenFont(9));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // All three pages sit in the same layout; since ShowPage hides two of them, and hidden widgets
    // take no room, the one shown fills the space.
    for (int n = 0; n < 3; ++n) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("PanWiz%1").arg(n));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_titles[n] = new QLabel(page);
        m_titles[n]->setObjectName(QStringLiteral("PanLvwTitle%1").arg(n));
        m_titles[n]->setAutoFillBackground(true);
        m_titles[n]->setStyleSheet(QStringLiteral("background:#000080;color:white;padding:3px;font-weight:bold;"));
        pageLayout->addWidget(m_titles[n]);
        m_contents[n] = new QVBoxLayout;
        pageLayout->addLayout(m_contents[n], 1);
        layout->addWidget(page, 1);
        m_pages[n] = page;
    }
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanCtl"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 6, 0, 0);
    PBar = new QProgressBar(bar);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setTextVisible(false);
    barLayout->addWidget(PBar, 1);
    CmdBack = barButton(QStringLiteral("< 戻る(&B)..."), QStringLiteral("CmdBack"), bar);
    CmdNext = barButton(QStringLiteral("次へ(&N) >..."), QStringLiteral("CmdNext"), bar);
    CmdOK = barButton(QStringLiteral("開始(&G)"), QStringLiteral("CmdOK"), bar);
    CmdOK->setDefault(true);
    CmdCancel = barButton(cancelCaption, QStringLiteral("CmdCancel"), bar);
    for (QPushButton* b : {CmdBack, CmdNext, CmdOK, CmdCancel})
        barLayout->addWidget(b);
    layout->addWidget(bar);
    // The lambdas make a virtual call at click time, so the derived wizard's override runs; the
    // constructor itself must not call these methods, two of which are pure here.
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdBack, &QPushButton::clicked, this, [this] { CmdBack_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] {
        if (m_longStep)
            m_stopAsked = true;
        else
            hide();
    });
    m_cancelCaption = cancelCaption;
    ShowPage(0);
}

void ImportWizardFrame::SetPageTitle(int n, const QString& title)
{
    m_titles[n]->setText(title);
}

// Asks isHidden, not isVisible, so the answer is also right while the dialog itself has not been
// shown yet.
int ImportWizardFrame::CurrentPage() const
{
    for (int n = 0; n < 3; ++n)
        if (!m_pages[n]->isHidden())
            return n;
    return -1;
}

void ImportWizardFrame::ShowPage(int nPage)
{
    for (int n = 0; n < 3; ++n)
        m_pages[n]->setHidden(n != nPage);
    // Page 0 allows only next, page 1 both, page 2 only back. CmdOK is left as it is.
    CmdNext->setEnabled(nPage != 2);
    CmdBack->setEnabled(nPage != 0);
}

void ImportWizardFrame::CmdBack_Click()
{
    const int current = CurrentPage();
    // Covers the first page as well as -1, when no page is shown.
    if (current < 1)
        return;
    ShowPage(current - 1);
    CmdNext->setEnabled(true);
}

void ImportWizardFrame::InitProgress(int lnMin, int lnMax, int lnValue)
{
    const int minimum = lnMin < 0 ? 0 : lnMin;
    // Keeps the range from being empty: a maximum of 0 for an empty list gives 0 to 1, where Qt
    // would draw a range of 0 to 0 as a busy bar.
    const int maximum = lnMax > minimum ? lnMax : minimum + 1;
    // Read before setRange, which resets a value outside the new range.
    const int value = PBar->value();
    PBar->setRange(minimum, maximum);
    PBar->setValue(value >= minimum && value <= maximum ? lnValue : minimum);
}

void ImportWizardFrame::StepProgress()
{
    // A bar that was reset stands one below its minimum and is not stepped; a full bar stays at
    // its maximum.
    if (PBar->value() >= PBar->minimum() && PBar->value() < PBar->maximum()) {
        PBar->setValue(PBar->value() + 1);
        if (!m_longStep) // a long step draws it as it keeps the screen alive
            PBar->repaint();
    }
}

// The pages are disabled one by one, not the whole dialog, because CmdCancel must still take
// clicks. Each call needs its EndLongStep, on failure too, or the wizard could no longer be
// closed.
void ImportWizardFrame::BeginLongStep()
{
    m_longStep = true;
    m_stopAsked = false;
    // Makes the first Running handle events at once, whatever the clock says, so the disabled
    // buttons and the new caption appear without delay.
    m_lastDrawn = -1;
    m_stepClock.start();
    for (QWidget* w : {m_pages[0], m_pages[1], m_pages[2]})
        w->setEnabled(false);
    for (QPushButton* b : {CmdBack, CmdNext, CmdOK})
        b->setEnabled(false);
    CmdCancel->setText(QStringLiteral("中止(&S)"));
}

// Outside a long step it just says to go on, so code shared with short runs may call it freely.
// Called at 0, 40, 99 and 100 ms, it handles events at 0 and 100. Once a stop is asked for, the
// answer stays false until the step ends.
bool ImportWizardFrame::Running()
{
    if (!m_longStep)
        return true;
    const qint64 now = m_stepClock.elapsed();
    if (m_lastDrawn < 0 || now - m_lastDrawn >= 100) {
        m_lastDrawn = now;
        QCoreApplication::processEvents();
    }
    return !m_stopAsked;
}

bool ImportWizardFrame::EndLongStep()
{
    m_longStep = false;
    for (QWidget* w : {m_pages[0], m_pages[1], m_pages[2]})
        w->setEnabled(true);
    CmdOK->setEnabled(true);
    // Showing the same page again sets back and next as that page needs them, since BeginLongStep
    // turned both off.
    ShowPage(CurrentPage());
    CmdCancel->setText(m_cancelCaption);
    // Hands over the stop request and clears it in one go.
    return std::exchange(m_stopAsked, false);
}

QWidget* ImportWizardFrame::CheckButtons(const std::function<void(int)>& onCheck, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString captions[3] = {QStringLiteral("全て選択(&A)"), QStringLiteral("選択の切替(&S)"),
                                 QStringLiteral("選択の解除(&X)")};
    for (int i = 0; i < 3; ++i) {
        auto* b = barButton(captions[i], QStringLiteral("CmdCheck%1").arg(i), row);
        // Captures onCheck by copy, as the reference is gone by the time of a click. The index is
        // the one CheckListItems understands.
        connect(b, &QPushButton::clicked, this, [onCheck, i] { onCheck(i); });
        layout->addWidget(b);
    }
    layout->addStretch(1);
    return row;
}

void ImportWizardFrame::CheckListItems(QTreeWidget* list, int index)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // When flipping, a partly checked entry counts as unchecked and becomes checked. Child
        // entries are not touched directly.
        const bool on = index == 0 || (index == 1 && item->checkState(0) != Qt::Checked);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

QGroupBox* ImportWizardFrame::FolderOptions(QRadioButton* options[2], QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("取込元選択"), parent);
    auto* layout = new QHBoxLayout(frame);
    options[0] = new QRadioButton(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞより取込"), frame);
    options[1] = new QRadioButton(QStringLiteral("他のﾃﾞｰﾀﾌｫﾙﾀﾞより取込"), frame);
    layout->addWidget(options[0]);
    layout->addWidget(options[1]);
    layout->addStretch(1);
    // Radio buttons under one parent exclude each other, so choosing this one leaves the other
    // off.
    options[1]->setChecked(true);
    return frame;
}

// The boxes are handed back through the references for the wizard to keep, while the page owns
// them as their Qt parent. The stretch goes in last, so the folder options must be added to
// Content(0) before this call to stand above the boxes.
QWidget* ImportWizardFrame::PathBoxes(QLabel*& label, QLineEdit*& source, QPushButton*& browse, QLineEdit*& target,
                                      const QString& targetCaption)
{
    auto* page = new QWidget(Page(0));
    page->setObjectName(QStringLiteral("PanPath"));
    auto* paths = new QGridLayout(page);
    paths->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。"), page);
    source = new QLineEdit(page);
    source->setObjectName(QStringLiteral("ImTxtMotoPath"));
    browse = barButton(QStringLiteral("参照(&R)..."), QStringLiteral("CsCmdRefer"), page);
    target = new QLineEdit(page);
    target->setObjectName(QStringLiteral("ImTxtSakiPath"));
    target->setReadOnly(true);
    paths->addWidget(label, 0, 0, 1, 2);
    paths->addWidget(source, 1, 0);
    paths->addWidget(browse, 1, 1);
    paths->addWidget(new QLabel(targetCaption, page), 2, 0, 1, 2);
    paths->addWidget(target, 3, 0);
    Content(0)->addWidget(page);
    Content(0)->addStretch(1);
    return page;
}

void ImportWizardFrame::ShowPath(QLineEdit* box, const QString& folder)
{
    box->setText(NativeName::asText(folder));
}

// The counterpart of ShowPath: the box holds display text, so a folder name should be read back
// through here and not taken from the box directly. Only plain spaces at the end go: "/data/a  "
// gives "/data/a", while leading spaces stay.
QString ImportWizardFrame::PathIn(const QLineEdit* box)
{
    QString text = box->text();
    while (text.endsWith(u' '))
        text.chop(1);
    return NativeName::fromText(text);
}

void ImportWizardFrame::Warn(const QString& text)
{
    MessageService::show(text, QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
}

// The banner is only given a parent here; the caller has to put it into a layout.
QWidget* ImportWizardFrame::StartBanner(QWidget* parent)
{
    auto* banner = new QWidget(parent);
    auto* layout = new QHBoxLayout(banner);
    auto* picture = new QLabel(banner);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("情報の収集が完了しました。『開始』ﾎﾞﾀﾝを押すと処理を開始します。"), banner);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    return banner;
}

void ImportWizardFrame::closeEvent(QCloseEvent* event)
{
    // The close box hides the wizard (its caller unloads it), or asks a long step to stop.
    event->ignore();
    if (m_longStep)
        m_stopAsked = true;
    else
        hide();
}

// Escape arrives here without passing closeEvent, so the long step needs the same check, or the
// dialog would vanish while the import runs on.
void ImportWizardFrame::reject()
{
    if (m_longStep)
        m_stopAsked = true;
    else
        QDialog::reject();
}

void ImportWizardFrame::SetFolderUpgrade(std::function<void(const QString&)> upgrade)
{
    folderUpgrade() = std::move(upgrade);
}

// Does nothing when no hook is set. It has to run before the source folder's databases are read.
void ImportWizardFrame::UpgradeFolder(const QString& folder)
{
    if (folderUpgrade())
        folderUpgrade()(folder);
}
