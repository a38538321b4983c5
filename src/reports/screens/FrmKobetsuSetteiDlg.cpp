/*
 * Collects an era date, a name and an extension in a modal dialog and keeps them readable after it
 * closes. Disp() empties the inputs and blocks in exec() until the window is hidden; the caller
 * then looks at the result and reads the getters. Closing hides the window without destroying it,
 * so the inputs still hold their values at that point. An event filter turns Enter into a move
 * along m_order, so the list built in the constructor fixes the keyboard path.
 */
#include "reports/screens/FrmKobetsuSetteiDlg.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/MduTBL.h"
#include "screens/DialogFoot.h"
#include "screens/MduMainForms.h"
#include "screens/MduWnd.h"
#include "widgets/ListControlOf.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTextBytes = 20;

// Cuts white space from the end only, the full-width space included; leading and inner spaces
// stay. An input of nothing but spaces becomes empty and so counts as blank.
QString rightTrimmed(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

FrmKobetsuSetteiDlg::FrmKobetsuSetteiDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmKobetsuSetteiDlg"));
    setWindowTitle(QStringLiteral("一括入力設定"));
    setFont(Conventions::ScreenFont(10));
    auto* layout = new QVBoxLayout(this);
    auto* guide = new QLabel(QStringLiteral("一括で入力する調査年月日、担当者氏名、内線番号を入力してください。空白のままの場合は更新されません。"), this);
    guide->setWordWrap(true);
    layout->addWidget(guide);
    auto* frame = new QGroupBox(QStringLiteral("一括入力設定"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("調査年月日"), frame), 0, 0);
    auto* date = new QHBoxLayout;
    m_era = new QComboBox(frame);
    m_era->setObjectName(QStringLiteral("Cbo"));
    date->addWidget(m_era);
    const char* const units[] = {"年", "月", "日"};
    const int limits[] = {999, 99, 99}; // a month or day that does not fit is refused on OK
    for (int i = 0; i < 3; ++i) {
        m_num[i] = new NumberInput(NumberUnit::Count, frame); // a part of a date
        m_num[i]->setObjectName(QStringLiteral("ImNum(%1)").arg(i));
        m_num[i]->setDecimals(0);
        m_num[i]->setRange(0, limits[i]);
        m_num[i]->setFixedWidth(60);
        date->addWidget(m_num[i]);
        date->addWidget(new QLabel(QString::fromUtf8(units[i]), frame));
    }
    date->addStretch(1);
    grid->addLayout(date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("担当者氏名"), frame), 1, 0);
    m_tantou = new TextInput(frame);
    m_tantou->setObjectName(QStringLiteral("ImTxt(0)"));
    m_tantou->setMaxBytes(kTextBytes);
    grid->addWidget(m_tantou, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("内線番号"), frame), 2, 0);
    m_naisen = new TextInput(frame);
    m_naisen->setObjectName(QStringLiteral("ImTxt(1)"));
    m_naisen->setMaxBytes(kTextBytes);
    grid->addWidget(m_naisen, 2, 1);
    layout->addWidget(frame);
    const DialogFoot foot = DialogFoot::build(this, QStringLiteral("CmdOK"), QStringLiteral("OK(&O)"), QStringLiteral("CmdCancel"),
                                              QStringLiteral("ｷｬﾝｾﾙ(&Q)"));
    layout->addLayout(foot.row);
    // The date is checked before anything is hidden: on an error exec() keeps running, the typed
    // values stay and the day input gets the focus. Hiding the dialog is what ends exec().
    connect(foot.ok, &QPushButton::clicked, this, [this] {
        const QString error = MduTBL::DatePartsError(ChousaEra(), ChousaYY(), ChousaMM(), ChousaDD());
        if (!error.isEmpty()) {
            MessageService::show(error, AppPaths::programName(), MessageIcon::Warning);
            MduMain::SetFocusSafe(this, m_num[2]);
            return;
        }
        m_result = 1;
        hide();
    });
    connect(foot.cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        hide();
    });
    // The position in this list is the Enter order, so a new input has to be inserted where it
    // should be reached.
    m_order << m_era << m_num[0] << m_num[1] << m_num[2] << m_tantou << m_naisen;
    for (QWidget* control : std::as_const(m_order))
        control->installEventFilter(this);
    // The text inputs wrap an inner editor; the filter is set there too, so that Enter pressed in
    // the editor itself is caught.
    m_tantou->editor()->installEventFilter(this);
    m_naisen->editor()->installEventFilter(this);
    MduWnd::LoadFormPos(this);
}

FrmKobetsuSetteiDlg::~FrmKobetsuSetteiDlg() { MduWnd::SaveFormPos(this); }

int FrmKobetsuSetteiDlg::Disp()
{
    // Cancel is the starting value, so a way out that sets no result, such as Esc, does not return
    // the OK of an earlier call.
    m_result = 2;
    MduTBL::SetCodeTableList2(1, ListControlOf(*m_era));
    // With no entry selected currentText() is empty, so an untouched era reads as blank.
    m_era->setCurrentIndex(-1);
    for (NumberInput* num : m_num)
        num->setValue(Variant(qint32(0)));
    m_tantou->setText(QString());
    m_naisen->setText(QString());
    exec();
    return m_result;
}

QString FrmKobetsuSetteiDlg::ChousaEra() const { return rightTrimmed(m_era->currentText()); }
qint32 FrmKobetsuSetteiDlg::ChousaYY() const { return MduMain::NullToZero(m_num[0]->value()).toLong(); }
qint32 FrmKobetsuSetteiDlg::ChousaMM() const { return MduMain::NullToZero(m_num[1]->value()).toLong(); }
qint32 FrmKobetsuSetteiDlg::ChousaDD() const { return MduMain::NullToZero(m_num[2]->value()).toLong(); }
QString FrmKobetsuSetteiDlg::Tantou() const { return rightTrimmed(m_tantou->text()); }
QString FrmKobetsuSetteiDlg::Naisen() const { return rightTrimmed(m_naisen->text()); }

void FrmKobetsuSetteiDlg::EnterKey(QWidget* control)
{
    // The sender can be an inner editor that is not in m_order, so the search climbs its parents
    // until a listed control or the dialog is reached. From the extension, index 5 of 6, (5 + 1) %
    // 6 gives 0, the era; an unlisted sender also goes to the first input.
    qsizetype index = -1;
    for (QWidget* w = control; w && index < 0 && w != this; w = w->parentWidget())
        index = m_order.indexOf(w);
    QWidget* next = index < 0 ? m_order.first() : m_order[(index + 1) % m_order.size()];
    MduMain::SetFocusSafe(this, next);
}

bool FrmKobetsuSetteiDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterKey(qobject_cast<QWidget*>(watched));
            // The key is consumed here; passed on, it could press the dialog's default button in
            // the middle of the input.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmKobetsuSetteiDlg::closeEvent(QCloseEvent* event)
{
    // Closing from the frame cancels and only hides the dialog.
    event->ignore();
    m_result = 2;
    hide();
}

void FrmKobetsuSetteiDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show puts the focus on the era; the flag stays set for the life of the
    // dialog.
    if (!m_activated) {
        m_activated = true;
        m_era->setFocus();
    }
}
