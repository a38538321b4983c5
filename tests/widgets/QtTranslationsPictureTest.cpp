// Pictures of Qt's own dialogs in Japanese, written to /tmp/valmora-shell for a look: a message
// box and the folder chooser, with their buttons' texts checked.
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QtTranslations, MessageBoxAndFolderChooserInJapanese)
{
    // Dialogs look up their texts while they are built, so the translator has to be installed
    // first; without it the button checks below would meet untranslated labels.
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    QDir().mkpath(u"/tmp/valmora-shell"_s);

    QMessageBox box(QMessageBox::Question, u"ﾊﾞﾙﾓﾗ"_s, u"保存しますか？"_s,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.show();
    // Only the start is compared, since a translated label may carry a shortcut such as (&Y) after
    // the word.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"はい"_s));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(u"いいえ"_s));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(u"キャンセル"_s));
    EXPECT_TRUE(box.grab().toImage().save(u"/tmp/valmora-shell/message-box.png"_s));

    QFileDialog chooser(nullptr, u"ﾌｫﾙﾀﾞの選択"_s, QDir::tempPath());
    // A native chooser is not made of Qt widgets, so the search for a QDialogButtonBox below would
    // find none.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.resize(640, 420);
    chooser.show();
    QCoreApplication::processEvents();
    const auto* buttons = chooser.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().startsWith(u"キャンセル"_s));
    EXPECT_TRUE(chooser.grab().toImage().save(u"/tmp/valmora-shell/folder-chooser.png"_s));

    // Deleting a QTranslator also takes it out of the application, so tests run later in this
    // process do not inherit the Japanese texts.
    delete QCoreApplication::instance()->findChild<QTranslator*>(u"QtTranslations"_s);
}
