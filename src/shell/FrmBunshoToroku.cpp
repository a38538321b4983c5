/*
 * Shows a fixed-size modal box in which one phrase is typed or changed. Disp fills the box and
 * waits in exec; a button sets m_result and hides the dialog, which ends exec, and the caller then
 * reads the text from the box, which is still alive.
 */
#include "shell/FrmBunshoToroku.h"

#include "platform/Conventions.h"
#include "screens/DialogFoot.h"
#include "screens/MduWnd.h"
#include "widgets/ScreenFont.h"
#include "widgets/TextInput.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmBunshoToroku::FrmBunshoToroku(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmBunshoToroku"));
    setWindowTitle(QStringLiteral("文章登録"));
    setFont(Conventions::ScreenFont(10));

    m_text = new TextInput(this, TextInput::Lines::Multi);
    m_text->setObjectName(QStringLiteral("TxtBunsho"));
    const DialogFoot foot = DialogFoot::build(this, QStringLiteral("CmdOK"), QStringLiteral("OK(&O)..."),
                                              QStringLiteral("CmdCancel"), QStringLiteral("閉じる(&Q)..."));

    auto* page = new QVBoxLayout(this);
    page->addWidget(new QLabel(QStringLiteral("文章を入力してください。"), this));
    page->addWidget(m_text, 1);
    page->addLayout(foot.row);
    setFixedSize(560, 360);

    connect(foot.ok, &QPushButton::clicked, this, &FrmBunshoToroku::CmdOK_Click);
    connect(foot.cancel, &QPushButton::clicked, this, &FrmBunshoToroku::CmdCancel_Click);
    MduWnd::LoadFormPos(this);
}

FrmBunshoToroku::~FrmBunshoToroku()
{
    MduWnd::SaveFormPos(this);
}

int FrmBunshoToroku::Disp(const QString& szValue)
{
    // Reset before each showing: closing by the title bar runs neither button handler, so a 1 left
    // from an earlier OK would otherwise be reported.
    m_result = 2;
    m_text->setText(szValue);
    exec();
    return m_result;
}

QString FrmBunshoToroku::Bunsho() const
{
    QString text = m_text->text();
    // Cuts plain spaces at the end: "abc  " gives "abc". A final line break or full-width blank
    // stops the loop and stays.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void FrmBunshoToroku::CmdOK_Click()
{
    m_result = 1;
    hide();
}

void FrmBunshoToroku::CmdCancel_Click()
{
    m_result = 2;
    hide();
}
