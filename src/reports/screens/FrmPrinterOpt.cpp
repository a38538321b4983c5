/*
 * Lets the user choose paper and zoom for one calling screen, whose name serves as the storage
 * key. Disp() remembers the key and loads the stored pair through MduValmora; OK_Click() writes
 * the pair back under the same key. Cancel and close write nothing.
 */
#include "reports/screens/FrmPrinterOpt.h"

#include "foundation/MduValmora.h"
#include "platform/Conventions.h"
#include "widgets/NumberInput.h"
#include "widgets/ScreenFont.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmPrinterOpt::FrmPrinterOpt(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmPrinterOpt"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setFont(Conventions::ScreenFont(10));
    auto* frame = new QGroupBox(QStringLiteral("印刷設定"), this);
    m_paper = new QComboBox(frame);
    m_paper->setObjectName(QStringLiteral("Combo1"));
    m_zoom = new NumberInput(NumberUnit::Percent, frame);
    m_zoom->setObjectName(QStringLiteral("ImNumber1(0)"));
    m_zoom->setDecimals(0);
    // These limits are also spelled out in the label beside the input, so both have to change
    // together.
    m_zoom->setRange(50, 400);
    m_zoom->setFixedWidth(70);
    m_zoom->setAlignment(Qt::AlignRight);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("用紙選択"), frame), 0, 0);
    grid->addWidget(m_paper, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("印刷倍率設定"), frame), 1, 0);
    grid->addWidget(m_zoom, 1, 1);
    grid->addWidget(m_zoom->unitLabel(frame), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("(50%～400%)"), frame), 1, 3);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1(0)"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Command1(1)"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FrmPrinterOpt::OK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool FrmPrinterOpt::Disp(const QString& szFormName)
{
    m_key = szFormName;
    // The list is rebuilt on every call; without clearing it a second Disp() would show each paper
    // twice.
    m_paper->clear();
    m_paper->addItems({QStringLiteral("A4"), QStringLiteral("B4"), QStringLiteral("A3")});
    const QString paper = MduValmora::GetPaperSize(m_key);
    m_paper->setCurrentIndex(m_paper->findText(paper.isEmpty() ? QStringLiteral("A4") : paper));
    const qint32 scale = MduValmora::GetPaperScale(m_key);
    // A scale of 0 means that none is stored. A key with no paper and scale 0 therefore opens as
    // A4 at 100, one with B4 and 70 as just that.
    m_zoom->setValue(scale == 0 ? 100 : scale);
    return exec() == QDialog::Accepted;
}

void FrmPrinterOpt::OK_Click()
{
    // Both values are stored before accept() ends exec(), so a caller that gets true from Disp()
    // can read the new settings at once. The zoom is rounded to a whole percent.
    MduValmora::SetPaperSize(m_key, m_paper->currentText());
    MduValmora::SetPaperScale(m_key, qRound(m_zoom->value().toDouble()));
    accept();
}
