/*
 * Shows the text of the version file read by MduFtpVer, with buttons for the home page and the
 * download. The constructor builds the widgets once; Disp fills them for the wanted mode and runs
 * the dialog modally. However the dialog ends, it passes through done, which stores the check box
 * that ExeOpen reads back.
 */
#include "shell/FrmVerCheck.h"

#include "platform/Conventions.h"
#include "platform/Variant.h"
#include "shell/MduFtpVer.h"
#include "shell/MduStartUpAppSetting.h"
#include "widgets/ScreenFont.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("FrmVerCheck");
const QString kExeOpen = QStringLiteral("ExeOpen");
}

bool FrmVerCheck::ExeOpen()
{
    double value = 0;
    // A choice never stored reads as "0" and gives false. Text that is no number and numbers other
    // than 1, such as 2, give false too, so in doubt the notice is not suppressed.
    return parseVbNumber(MduStartUp::GetAppSetting(kSection, kExeOpen, QStringLiteral("0")), value) && value == 1;
}

FrmVerCheck::FrmVerCheck(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) // no close box
{
    setObjectName(QStringLiteral("FrmVerCheck"));
    setWindowTitle(QStringLiteral("最新バージョン情報"));
    setFont(Conventions::ScreenFont(10));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("imTxt"));
    m_text->setReadOnly(true);
    m_chk = new QCheckBox(QStringLiteral("起動時に最新バージョン情報を表示しない"), this);
    m_chk->setObjectName(QStringLiteral("Chk"));
    // The position in this array is the index that Cmd() takes. The row below shows the buttons in
    // another order: 0, 2, 1.
    const char* const captions[] = {"ホームページ", "閉じる", "今すぐダウンロード"};
    for (int i = 0; i < 3; ++i) {
        m_cmd[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_cmd[i]->setObjectName(QStringLiteral("Cmd(%1)").arg(i));
        m_cmd[i]->setAutoDefault(false);
    }
    // Only web addresses are offered; the home page is a setting of the build.
    m_cmd[0]->setEnabled(MduFtpVer::IsWebAddress(MduFtpVer::HomePageAddress()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmd[0]);
    buttons->addStretch();
    buttons->addWidget(m_cmd[2]);
    buttons->addWidget(m_cmd[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_text, 1);
    page->addWidget(m_chk);
    page->addLayout(buttons);
    resize(480, 300);

    connect(m_cmd[0], &QPushButton::clicked, this, [] { MduFtpVer::OpenAddress(MduFtpVer::HomePageAddress()); });
    connect(m_cmd[1], &QPushButton::clicked, this, &QDialog::accept);
    // The address is read at the click, not captured here, because Disp sets it only after
    // construction.
    connect(m_cmd[2], &QPushButton::clicked, this, [this] { MduFtpVer::OpenAddress(m_downloadUrl); });
}

void FrmVerCheck::Disp(int nMode)
{
    const VersionFile offer = MduFtpVer::ReadVersionFile(nMode != 0);
    m_text->setPlainText(offer.message);
    m_downloadUrl = offer.downloadUrl;
    // Each display decides this anew, since the two modes can offer different addresses; without a
    // web address the button stays grey.
    m_cmd[2]->setEnabled(MduFtpVer::IsWebAddress(m_downloadUrl));
    m_chk->setChecked(ExeOpen());
    exec();
}

void FrmVerCheck::done(int result)
{
    // Stored before the base class ends the dialog, and whatever the result is, so Escape keeps
    // the choice just as the close button does.
    MduStartUp::SaveAppSetting(kSection, kExeOpen, m_chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::done(result);
}
