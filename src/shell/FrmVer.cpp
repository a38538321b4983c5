/*
 * Shows the running version and the program folder in a small fixed-size dialog, with a link to
 * the home page and a button for the version check. The constructor builds everything and reads
 * the version and folder once, so the labels stay as they were at opening. Checking and link
 * opening are handed to MduStartUp and MduFtpVer. The window position is restored at the end of
 * construction and stored again on destruction.
 */
#include "shell/FrmVer.h"

#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/NativeName.h"
#include "screens/MduWnd.h"
#include "shell/MduFtpVer.h"
#include "shell/MduStartUpVersion.h"
#include "shell/ProgramVersion.h"
#include "widgets/ScreenFont.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmVer::FrmVer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmVer"));
    setWindowTitle(QStringLiteral("このｼｽﾃﾑについて"));
    setFont(Conventions::ScreenFont(10));

    auto* product = new QLabel(QStringLiteral("ﾊﾞﾙﾓﾗ(七次改訂)"), this);
    QFont big = product->font();
    big.setPointSize(16);
    big.setBold(true);
    product->setFont(big);

    const ProgramVersion version = ProgramVersion::running();
    // The parts are joined without padding: 7, 2 and 5 show as 7.2.5, while GetFileVersionText
    // gives 7.02.05 for the same version.
    m_version = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ：%1.%2.%3").arg(version.Major).arg(version.Minor).arg(version.Revision),
                           this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_path = new QLabel(QStringLiteral("実行環境：") + QDir::toNativeSeparators(NativeName::shown(NativeName::asText(AppPaths::programFolder()))), this);
    m_path->setObjectName(QStringLiteral("LblPath"));
    m_path->setWordWrap(true);

    // The maker's home page, when the build names one.
    const QString homePage = MduFtpVer::HomePageAddress();
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(homePage.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("LblLink"));
    // The label is built in either case but stays hidden unless the address is http or https with
    // a host, so an empty setting leaves no dead link.
    link->setVisible(MduFtpVer::IsWebAddress(homePage));
    connect(link, &QLabel::linkActivated, this, [](const QString& address) { MduFtpVer::OpenAddress(address); });

    m_check = new QPushButton(QStringLiteral("最新バージョンチェック"), this);
    m_check->setObjectName(QStringLiteral("Command2"));
    // Without auto-default here, the Enter key falls to the close button and does not start a
    // check.
    m_check->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("閉じる(&Q)"), this);
    close->setObjectName(QStringLiteral("CmdClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_check);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* page = new QVBoxLayout(this);
    page->addWidget(product);
    page->addWidget(m_version);
    page->addWidget(m_path);
    page->addWidget(link);
    page->addStretch();
    page->addLayout(buttons);
    setFixedSize(420, 220);

    // Mode 0 marks a check the user asked for; the main window passes 1 at start-up.
    connect(m_check, &QPushButton::clicked, this, [this] { MduStartUp::CheckNewVersion(0, this); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    MduWnd::LoadFormPos(this);
}

FrmVer::~FrmVer()
{
    MduWnd::SaveFormPos(this);
}
