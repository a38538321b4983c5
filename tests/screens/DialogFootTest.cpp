// The foot of a dialog: OK and cancel at the right, named by the dialog, neither pressed by Enter.
#include "screens/DialogFoot.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(DialogFoot, OkAndCancelStandAtTheRightAndEnterPressesNeither)
{
    QDialog dialog;
    const DialogFoot foot = DialogFoot::build(&dialog, QStringLiteral("CmdOK"), QStringLiteral("OK(&O)"),
                                              QStringLiteral("CmdCancel"), QStringLiteral("閉じる(&Q)"));
    (new QVBoxLayout(&dialog))->addLayout(foot.row);
    // Asserted first because itemAt gives null past the end and the checks below dereference it.
    ASSERT_EQ(foot.row->count(), 3);
    // A spacer as item 0 takes the spare width, which keeps the two buttons at the right.
    EXPECT_NE(foot.row->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(foot.row->itemAt(1)->widget(), foot.ok);
    EXPECT_EQ(foot.row->itemAt(2)->widget(), foot.cancel);
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("CmdOK")), foot.ok);
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("CmdCancel")), foot.cancel);
    EXPECT_EQ(foot.cancel->text(), QStringLiteral("閉じる(&Q)"));
    // In a QDialog a push button is autoDefault unless told otherwise, so Enter would press it;
    // both flags must be off on both buttons.
    for (const QPushButton* button : {foot.ok, foot.cancel}) {
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
}
