/*
 * Shows a modal list of a source's entries and hands back the number of the one chosen. Disp
 * refills the list on each call and blocks until the dialog closes. The number travels in each
 * line's user data, where SelIndex reads it back after the dialog has closed. OK and a double
 * click share one check, so acceptance implies a selection.
 */
#include "screens/FrmTreeChildList.h"

#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "screens/MduWnd.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FrmTreeChildList::FrmTreeChildList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmTreeChildList"));
    setWindowTitle(QStringLiteral("選択"));
    setFont(QFont(QStringLiteral("IPAGothic"), 12));

    LstChild = new QListWidget(this);
    LstChild->setObjectName(QStringLiteral("LstChild"));
    auto* PanCtl = new QWidget(this);
    PanCtl->setObjectName(QStringLiteral("PanCtl"));
    PanCtl->setFixedHeight(Twips::toPixels(510));
    CmdOK = new QPushButton(QStringLiteral("OK(&O)"), PanCtl);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("閉じる(&Q)"), PanCtl);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // The fixed size is a minimum here: a caption whose size hint is larger widens or heightens
    // its button instead of being cut.
    for (QPushButton* button : {CmdOK, CmdCancel})
        button->setFixedSize(QSize(Twips::toPixels(1305), Twips::toPixels(375)).expandedTo(button->sizeHint()));

    auto* buttons = new QHBoxLayout(PanCtl);
    buttons->setContentsMargins(4, 0, 4, 0);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(LstChild);
    layout->addWidget(PanCtl);
    setFixedSize(Twips::toPixels(4740), Twips::toPixels(5340 + 510));

    connect(CmdOK, &QPushButton::clicked, this, &FrmTreeChildList::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click can leave its line deselected, for example with Ctrl held; it then does
    // nothing instead of raising the warning.
    connect(LstChild, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->isSelected())
            CmdOK_Click();
    });
    MduWnd::LoadFormPos(this);
}

FrmTreeChildList::~FrmTreeChildList()
{
    MduWnd::SaveFormPos(this);
}

int FrmTreeChildList::Disp(const TreeChildSource& obYouin, std::int32_t lnExistIndex)
{
    setWindowTitle(QStringLiteral("選択"));
    LstChild->clear();
    // Entry numbers run from 1 to TreeCnt() inclusive, which leaves 0 free to mean no selection.
    // An lnExistIndex outside that range leaves nothing out.
    for (std::int32_t i = 1; i <= obYouin.TreeCnt(); ++i) {
        if (i == lnExistIndex)
            continue;
        auto* item = new QListWidgetItem(
            obYouin.DataKbnStringFromIndex(i) + QStringLiteral("－") + obYouin.FugouStringFromIndex(i), LstChild);
        // The row can't stand in for the entry number once one is skipped: with four entries and
        // lnExistIndex 2, rows 0, 1, 2 hold 1, 3, 4.
        item->setData(Qt::UserRole, i);
    }
    LstChild->clearSelection();
    return exec() == QDialog::Accepted ? 1 : 2;
}

std::int32_t FrmTreeChildList::SelIndex() const
{
    const QList<QListWidgetItem*> selected = LstChild->selectedItems();
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

void FrmTreeChildList::CmdOK_Click()
{
    // The dialog stays open after the warning, so the user can still pick a line or close it.
    if (SelIndex() == 0) {
        MessageService::show(QStringLiteral("選択されていません。"), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Warning);
        return;
    }
    accept();
}
