// Every menu gesture on the card the browser has selected (and so holds), run from the browser as
// the user runs it, through the real dialogs and questions: backup, restore into the folder the
// dialog proposes, copy and paste, rename, delete. None is refused as if another held the card, and
// afterwards the browser holds the card it shows.
#include "BrowserFixture.h"
#include "UserTrash.h"
#include "platform/FolderLock.h"
#include "shell/FrmBackupRestore.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Answers every question yes and every other box with its only button, noting the texts.
class YesToAll : public MessageService {
public:
    QStringList texts;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        texts << request.text;
        return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
            ? MessageAnswer::Yes
            : request.buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : request.defaultButton.value_or(MessageAnswer::Ok);
    }

private:
    Override m_override{*this};
};

struct SelectedCardGestures : Browser {
    Trash trash{program, program.file(u".local/share"_s)};
    TempDir disk;

    // Runs the gesture; the backup and restore dialog it opens is filled by `fill` and its OK clicked.
    void throughDialog(const QString& id, const std::function<void(FrmBackupRestore&)>& fill)
    {
        bool shown = false;
        QTimer watch;   // till the dialog shows
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<FrmBackupRestore*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            watch.stop();
            shown = true;
            fill(*dialog);
            dialog->CmdOK_Click();
            if (dialog->isVisible())
                dialog->CmdCancel_Click();
        });
        watch.start(10);
        command(id);
        watch.stop();
        EXPECT_TRUE(shown) << "the dialog opened";
    }
    // Whether the browser holds the folder: its lock names this process.
    static bool held(const QString& folder) { return FolderLock::heldBy(folder) == FolderLock::Holder::ThisProcess; }
    QString memo(const QString& folder) const { return QString::fromUtf8(TempDir::read(folder + u"/メモ.txt"_s)); }
};

} // namespace

TEST_F(SelectedCardGestures, EachRunsOnTheCardTheBrowserHolds)
{
    program.write(u"Dat/Card1/メモ.txt"_s, "backed up");
    start();
    QString cardNow = card();   // where the card lies after each gesture
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
        QString done;   // the box that says it went, if any
    } gestures[] = {
        {"backup",
         [&] { throughDialog(u"ID_TOOL_BACKUP"_s, [&](FrmBackupRestore& d) { d.Text1(1)->setText(disk.path()); }); },
         [&] { EXPECT_TRUE(QFileInfo::exists(disk.file(u"Ts_Valmora_V7.LST"_s))); },
         u"バックアップが完了しました。"_s},
        {"restore into the proposed folder",
         [&] {
             program.write(u"Dat/Card1/メモ.txt"_s, "changed");
             throughDialog(u"ID_TOOL_RESTOR"_s, [&](FrmBackupRestore& d) {
                 EXPECT_EQ(d.Text1(1)->text(), card()) << "proposes the selected card";
                 d.Text1(0)->setText(disk.path());
             });
         },
         [&] { EXPECT_EQ(memo(card()), u"backed up"_s); },
         u"復元が完了しました。"_s},
        {"copy and paste into another folder",
         [&] {
             command(u"ID_EDIT_COPY"_s);
             select(plain());
             command(u"ID_EDIT_PASTE"_s);
             select(card());
         },
         [&] { EXPECT_EQ(memo(plain() + u"/Card1"_s), u"backed up"_s); }, QString()},
        {"rename",
         [&] {
             rename(u"Card2"_s);
             cardNow = dat() + u"/Card2"_s;
         },
         [&] { EXPECT_EQ(memo(cardNow), u"backed up"_s); }, QString()},
        {"delete",
         [&] {
             command(u"ID_EDIT_CUT"_s);
             cardNow = dat();   // the browser opens the neighbour, or the root
         },
         [&] { EXPECT_EQ(trash.files(), QStringList{u"Card2"_s}); }, QString()},
    };
    for (const auto& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        select(cardNow);
        ASSERT_TRUE(held(cardNow)) << "the browser holds the selected card";
        YesToAll boxes;
        gesture.act();
        gesture.check();
        for (const QString& text : std::as_const(boxes.texts))
            EXPECT_FALSE(text.contains(FolderLock::HeldElsewhereText)) << text.toStdString();
        if (!gesture.done.isEmpty()) {
            EXPECT_TRUE(boxes.texts.contains(gesture.done)) << boxes.texts.join(u" / "_s).toStdString();
        }
        const QString shown = browser->CurrentFolder();
        if (MduMain::IsFolder(shown) && shown != dat()) {
            EXPECT_TRUE(held(shown)) << "the browser holds " << shown.toStdString() << " again";
        }
    }
}
