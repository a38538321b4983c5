#include "shell/FrmBunshoToroku.h"

#include "foundation/MduWnd.h"
#include "platform/Conventions.h"
#include "platform/TextInput.h"

#include <QHBoxLayout>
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
    auto* ok = new QPushButton(QStringLiteral("OK(&O)..."), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("閉じる(&Q)..."), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    cancel->setAutoDefault(false);
    auto* foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(ok);
    foot->addWidget(cancel);

    auto* page = new QVBoxLayout(this);
    page->addWidget(new QLabel(QStringLiteral("文章を入力してください。"), this));
    page->addWidget(m_text, 1);
    page->addLayout(foot);
    setFixedSize(560, 360);

    connect(ok, &QPushButton::clicked, this, &FrmBunshoToroku::CmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FrmBunshoToroku::CmdCancel_Click);
    MduWnd::LoadFormPos(this);
}

FrmBunshoToroku::~FrmBunshoToroku()
{
    MduWnd::SaveFormPos(this);
}

int FrmBunshoToroku::Disp(const QString& szValue)
{
    m_result = 2;
    m_text->setText(szValue);
    exec();
    return m_result;
}

QString FrmBunshoToroku::Bunsho() const
{
    QString text = m_text->text();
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
