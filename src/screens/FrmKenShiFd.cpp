/*
 * Asks for a folder and keeps it as a setting through MduValmora. Disp fills the path box from the
 * setting before it shows the dialog, the browse button replaces the text, and OK writes the text
 * back; closing in another way leaves the setting alone. The path box holds the choice as display
 * text, so NativeName converts it on the way in and out. The window position is loaded in the
 * constructor and saved in the destructor.
 */
#include "screens/FrmKenShiFd.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/NativeName.h"
#include "platform/Twips.h"
#include "screens/MduWnd.h"
#include "screens/RedNote.h"
#include "widgets/TextInput.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmKenShiFd::FrmKenShiFd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmKenShiFd"));
    setWindowTitle(QStringLiteral("FD・CD読込"));
    setFont(QFont(QStringLiteral("IPAGothic"), 9));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);

    PanTitle = new QLabel(this);
    PanTitle->setObjectName(QStringLiteral("PanTitle"));
    PanTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanTitle->setAlignment(Qt::AlignCenter);
    PanTitle->setMinimumHeight(Twips::toPixels(330));

    QLabel* fileName = RedNote(QStringLiteral("読込ファイル名：SIKUCHOU.LZH"), this);
    QFont bold = fileName->font();
    bold.setBold(true);
    fileName->setFont(bold);

    auto* Frame2 = new QGroupBox(QStringLiteral("ﾃﾞｰﾀ取得元"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ImTxtPath = new TextInput(Frame2);
    ImTxtPath->setObjectName(QStringLiteral("ImTxtPath"));
    ImTxtPath->setMaxBytes(MduMain::IniValueBytes); // a setting
    ImTxtPath->setFixedWidth(Twips::toPixels(5055));
    CsCmdRefer = new QPushButton(QStringLiteral("参照(&R)"), Frame2);
    CsCmdRefer->setObjectName(QStringLiteral("CsCmdRefer"));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(ImTxtPath);
    pathRow->addWidget(CsCmdRefer);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(RedNote(QStringLiteral("※『DataXX』のﾌｫﾙﾀﾞを指定してください。"), Frame2));
    noteRow->addWidget(RedNote(QStringLiteral("XXは数字です。"), Frame2));
    noteRow->addStretch();
    auto* frame = new QVBoxLayout(Frame2);
    frame->setContentsMargins(6, 2, 6, 2);
    frame->setSpacing(2);
    frame->addLayout(pathRow);
    frame->addLayout(noteRow);

    auto* PanCtl = new QWidget(this);
    PanCtl->setObjectName(QStringLiteral("PanCtl"));
    CmdOK = new QPushButton(QStringLiteral("取込開始(&G)"), PanCtl);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("閉じる(&Q)"), PanCtl);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* buttons = new QHBoxLayout(PanCtl);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    for (QPushButton* button : {CmdOK, CmdCancel}) {
        button->setFixedSize(Twips::toPixels(1335), Twips::toPixels(375));
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(PanTitle);
    layout->addWidget(fileName);
    layout->addWidget(Frame2);
    layout->addWidget(PanCtl);
    // Comes after the layout is filled, because sizeHint depends on it; the larger of the two
    // sizes wins in each direction, so the contents have the room they ask for.
    setFixedSize(QSize(Twips::toPixels(6540), Twips::toPixels(1950)).expandedTo(sizeHint()));

    connect(CsCmdRefer, &QPushButton::clicked, this, &FrmKenShiFd::CsCmdRefer_Click);
    connect(CmdOK, &QPushButton::clicked, this, &FrmKenShiFd::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    MduWnd::LoadFormPos(this);
}

// The position is saved when the object is destroyed, not when the dialog closes, so one object
// shown twice saves once.
FrmKenShiFd::~FrmKenShiFd()
{
    MduWnd::SaveFormPos(this);
}

int FrmKenShiFd::Disp(const QString& szKenName)
{
    // For the name 東京都 the title reads 『東京都』FD・CD読込.
    const QString title = QStringLiteral("『") + szKenName + QStringLiteral("』") + QStringLiteral("FD・CD読込");
    setWindowTitle(title);
    PanTitle->setText(title);
    // Done on each call, so text typed before a cancelled run does not come back.
    ImTxtPath->setText(NativeName::asText(MduValmora::GetKenShiFDCDPath()));
    // OK accepts; the close button, the title bar and Escape reject and give 2.
    return exec() == QDialog::Accepted ? 1 : 2;
}

// Reads the box as it stands, so after a cancel it gives the text last entered and not the stored
// setting.
QString FrmKenShiFd::FDCDPath() const
{
    return NativeName::fromText(ImTxtPath->text());
}

void FrmKenShiFd::CsCmdRefer_Click()
{
    // An empty result leaves the path in the box as it was.
    const QString folder = MduMain::BrowseFolder(this, QString(), QString());
    if (!folder.isEmpty())
        ImTxtPath->setText(NativeName::asText(folder));
}

void FrmKenShiFd::CmdOK_Click()
{
    // Stored before accept, so the setting is up to date when Disp returns.
    MduValmora::SetKenShiFDCDPath(FDCDPath());
    accept();
}
