/*
 * Lets the user pick one of four directions and translates between the option buttons and the
 * action codes through DirectionCodes. The index into that table is also the index into OptCur and
 * the id in the button group, so the three must keep one order. Disp checks the button of the
 * current code and runs the dialog; CursorDirect then reads the code back from the buttons, so the
 * caller asks for it after Disp gives 1.
 */
#include "screens/FrmSpreadCursor.h"

#include "platform/Twips.h"
#include "screens/MduWnd.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Enter-key action code of each option button, by index (left, up, right, down).
constexpr std::array<std::int16_t, 4> DirectionCodes = {3, 1, 5, 2};
// An index, not a code: index 3 holds code 2, while code 3 belongs to index 0, left.
constexpr int Down = 3;

} // namespace

FrmSpreadCursor::FrmSpreadCursor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmSpreadCursor"));
    setWindowTitle(QStringLiteral("Enter押下後のｶｰｿﾙ方向設定"));
    setFont(QFont(QStringLiteral("IPAGothic"), 12));

    auto* Frame1 = new QGroupBox(QStringLiteral("ｶｰｿﾙの方向"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const std::array<QString, 4> labels = {QStringLiteral("←左"), QStringLiteral("↑上"), QStringLiteral("右→"),
                                           QStringLiteral("下↓")};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OptCur[i] = new QRadioButton(labels[i], Frame1);
        OptCur[i]->setObjectName(QStringLiteral("OptCur%1").arg(i));
        group->addButton(OptCur[i], i);
    }
    // A cross: up above, left and right beside, down below.
    auto* cross = new QGridLayout(Frame1);
    cross->addWidget(OptCur[1], 0, 1, Qt::AlignCenter);
    cross->addWidget(OptCur[0], 1, 0, Qt::AlignCenter);
    cross->addWidget(OptCur[2], 1, 2, Qt::AlignCenter);
    cross->addWidget(OptCur[3], 2, 1, Qt::AlignCenter);

    auto* SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    CmdOK = new QPushButton(QStringLiteral("OK"), SSPanel1);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), SSPanel1);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* buttons = new QVBoxLayout(SSPanel1);
    buttons->setContentsMargins(0, 8, 0, 0);
    for (QPushButton* button : {CmdOK, CmdCancel}) {
        // Grows beyond the given size where a caption needs more room.
        button->setFixedSize(QSize(Twips::toPixels(1320), Twips::toPixels(420)).expandedTo(button->sizeHint()));
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(Frame1, 1);
    layout->addWidget(SSPanel1);
    setFixedSize(QSize(Twips::toPixels(4230), Twips::toPixels(2385)).expandedTo(sizeHint())); // room for the captions

    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    MduWnd::LoadFormPos(this);
}

FrmSpreadCursor::~FrmSpreadCursor()
{
    MduWnd::SaveFormPos(this);
}

int FrmSpreadCursor::Disp(std::int16_t nDirect)
{
    const auto* code = std::find(DirectionCodes.cbegin(), DirectionCodes.cend(), nDirect);
    // Code 5 stands at index 2 and checks the right button. A code not in the table, such as 4,
    // checks down, and OK then gives 2.
    OptCur[code == DirectionCodes.cend() ? Down : code - DirectionCodes.cbegin()]->setChecked(true);
    return exec() == QDialog::Accepted ? 1 : 2;
}

// Does not depend on how the dialog was closed: after a cancel it still gives the button last
// checked. 0 comes back only while no button is checked, as before the first Disp.
std::int16_t FrmSpreadCursor::CursorDirect() const
{
    for (std::size_t i = 0; i < OptCur.size(); ++i) {
        if (OptCur[i]->isChecked())
            return DirectionCodes[i];
    }
    return 0;
}
