/*
 * Edits one yes/no print option at two levels, the card folder's own value and the program
 * folder's default. Disp() loads the check box from the card and falls back to the default when
 * the card has no value. CsCmdOK_Click() writes "1" or "0" to the level its button stands for,
 * with the path and kind that Disp() stored.
 */
#include "reports/screens/FrmPrintOption.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "reports/kit/PrintOptions.h"
#include "screens/MduWnd.h"
#include "widgets/ScreenFont.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>


FrmPrintOption::FrmPrintOption(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmPrintOption"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(Conventions::ScreenFont(10));
    m_panel = new QGroupBox(QStringLiteral("類似地域概要説明書 印刷設定"), this);
    m_panel->setObjectName(QStringLiteral("Pan(0)"));
    m_ruiji = new QCheckBox(QStringLiteral("印刷の際、近隣地域毎に改頁を行う。"), m_panel);
    m_ruiji->setObjectName(QStringLiteral("ChkRuiji(0)"));
    (new QVBoxLayout(m_panel))->addWidget(m_ruiji);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CsCmdOK(0)"));
    auto* asDefault = new QPushButton(QStringLiteral("規定値として登録"), this);
    asDefault->setObjectName(QStringLiteral("CsCmdOK(1)"));
    // Without auto-default here and on cancel, Enter goes to OK and does not register a default by
    // accident.
    asDefault->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CsCmdCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(asDefault);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { CsCmdOK_Click(0); });
    connect(asDefault, &QPushButton::clicked, this, [this] { CsCmdOK_Click(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();   // designed as large as what it shows
    MduWnd::LoadFormPos(this);
}

FrmPrintOption::~FrmPrintOption() { MduWnd::SaveFormPos(this); }

void FrmPrintOption::Disp(const QString& szPath, qint32 eShoriKbn)
{
    m_path = szPath;
    m_kind = eShoriKbn;
    m_panel->setVisible(m_kind == 1);
    // Hiding the panel does not shrink the window by itself, so the size is fitted again.
    if (m_kind != 1)
        adjustSize();
    if (m_kind == 1) {
        QString value = PrintOptions::RuijiPerNeighbourhood(m_path);
        if (value.isEmpty())
            value = PrintOptions::RuijiPerNeighbourhood(AppPaths::programFolder());
        // The stored text is read as a number and rounded: "1" and " 1 " check the box, while "0",
        // "2", an empty text and one that is no number leave it unchecked.
        m_ruiji->setChecked(std::nearbyint(value.trimmed().toDouble()) == 1);
    }
    exec();
}

void FrmPrintOption::CsCmdOK_Click(int index)
{
    const QString value = m_ruiji->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (index == 0) {
        if (m_kind == 1)
            PrintOptions::SetRuijiPerNeighbourhood(m_path, value);
        accept();
        return;
    }
    // Registering the default leaves the dialog open and the card's own option unwritten; OK is
    // still needed to store that.
    if (m_kind != 1)
        return;
    PrintOptions::SetRuijiPerNeighbourhood(AppPaths::programFolder(), value);
    MessageService::show(QStringLiteral("規定値として登録されました。"), AppPaths::programName(), MessageIcon::Information);
}
