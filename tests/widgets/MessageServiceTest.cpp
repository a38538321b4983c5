#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "widgets/DialogServices.h"
#include "widgets/MousePointer.h"
#include "widgets/QtTranslations.h"

#include "ScriptedMessages.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScriptedMessages, AnswersInOrderAndRecordsEveryBox)
{
    // Constructing it is enough to catch the show calls below; its destruction reports answers
    // left unused.
    ScriptedMessages messages;
    messages.answer(MessageAnswer::No).answer(MessageAnswer::Retry);
    EXPECT_EQ(MessageService::show(u"削除しますか？"_s, u"確認"_s, MessageIcon::Question, MessageButtons::YesNo,
                                   MessageAnswer::No),
              MessageAnswer::No);
    EXPECT_EQ(MessageService::show(u"line 1\r\nline 2"_s, u"ｴﾗｰ"_s, MessageIcon::Critical, MessageButtons::RetryCancel),
              MessageAnswer::Retry);

    // ASSERT rather than EXPECT, since the indexing below needs both entries to exist.
    ASSERT_EQ(messages.shown().size(), 2);
    const MessageRequest& first = messages.shown()[0];
    EXPECT_EQ(first.text, u"削除しますか？"_s);
    EXPECT_EQ(first.title, u"確認"_s);
    EXPECT_EQ(first.icon, MessageIcon::Question);
    EXPECT_EQ(first.buttons, MessageButtons::YesNo);
    EXPECT_EQ(first.defaultButton, MessageAnswer::No);
    EXPECT_EQ(messages.shown()[1].text, u"line 1\r\nline 2"_s);
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Critical);
}

TEST(ScriptedMessages, FailsTheTestOnABoxNobodyExpected)
{
    // The inner braces end the script's life inside the macro, so failures raised on destruction
    // are caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            MessageService::show(u"surprise"_s, u"t"_s, MessageIcon::Information);
        },
        "unexpected message box");
    // The macro accepts exactly one failure, so the unfit Yes must count as used up; reported as
    // left over too, it would make a second.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Yes);
            MessageService::show(u"only OK here"_s, u"t"_s, MessageIcon::None, MessageButtons::Ok);
        },
        "not a button of the box");
    // No box is shown here, so the failure can only come when the script is destroyed with its Ok
    // still queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            messages.answer(MessageAnswer::Ok);
        },
        "no box asked for them");
}

TEST(ScriptedMessages, InnerOverrideGivesTheOuterOneBack)
{
    ScriptedMessages outer;
    outer.answer(MessageAnswer::Cancel);
    {
        ScriptedMessages inner;
        inner.answer(MessageAnswer::Ok);
        EXPECT_EQ(MessageService::show(u"inner"_s, QString(), MessageIcon::None, MessageButtons::OkCancel),
                  MessageAnswer::Ok);
    }
    // The outer script still holds its Cancel and has not recorded the inner box, hence one entry
    // below.
    EXPECT_EQ(MessageService::show(u"outer"_s, QString(), MessageIcon::None, MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    ASSERT_EQ(outer.shown().size(), 1);
    EXPECT_EQ(outer.shown()[0].text, u"outer"_s);
}

TEST(MessageService, DialogMessagesShowAQMessageBox)
{
    // Declared before the override so that it outlives it.
    DialogMessages boxes;
    MessageService::Override real(boxes);
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    qsizetype buttonCount = 0;
    bool defaultIsNo = false;
    // Queued before show, which blocks until the box is answered; the box's own event loop then
    // runs the lambda.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            buttonCount = box->buttons().size();
            defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
            // Clicked last, after the box's state is copied out; without a click show would not
            // return.
            box->button(QMessageBox::No)->click();
        }
    });
    const MessageAnswer answer = MessageService::show(u"a\r\nb"_s, u"題"_s, MessageIcon::Warning,
                                                      MessageButtons::YesNoCancel, MessageAnswer::No);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(seenText, u"a\nb"_s);
    EXPECT_EQ(seenTitle, u"題"_s);
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
    EXPECT_EQ(buttonCount, 3);
    EXPECT_TRUE(defaultIsNo);
}

// Qt's own texts come in Japanese once start-up installed the translations; a box during a busy
// step shows the normal pointer and the step's hourglass comes back after it.
TEST(MessageService, RealBoxesSpeakJapaneseAndShowTheNormalPointerDuringBusySteps)
{
    // Builds a new box per call because a button gets its text on creation; the text is copied out
    // before the temporary box dies.
    const auto yesOfANewBox = [] { return QMessageBox().addButton(QMessageBox::Yes)->text(); };
    ASSERT_EQ(yesOfANewBox(), u"&Yes"_s);
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));

    DialogMessages boxes;
    MessageService::Override real(boxes);
    QString yesText;
    // Starts as a shape neither side expects, so a lambda that never reached the box fails the
    // check.
    Qt::CursorShape pointer = Qt::BusyCursor;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            yesText = box->button(QMessageBox::Yes)->text();
            pointer = QGuiApplication::overrideCursor()->shape();
            box->button(QMessageBox::Yes)->click();
        }
    });
    {
        const BusyCursor busy;
        EXPECT_EQ(MessageService::show(u"続けますか？"_s, u"題"_s, MessageIcon::Question, MessageButtons::YesNo),
                  MessageAnswer::Yes);
        // Still inside the scope of busy: closing the box must bring the hourglass back, and only
        // the end of the block removes it.
        EXPECT_TRUE(MousePointer::isHourglass());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(MousePointer::isHourglass());
    EXPECT_TRUE(yesText.startsWith(u"はい"_s)) << yesText.toStdString();
    EXPECT_EQ(pointer, Qt::ArrowCursor);
    // Destroying a QTranslator also removes it from the application, so later tests in this
    // process get the English texts again.
    delete QCoreApplication::instance()->findChild<QTranslator*>(u"QtTranslations"_s);
    EXPECT_EQ(yesOfANewBox(), u"&Yes"_s);
}

TEST(ScriptedFileDialogs, AnswersRecordsAndFailsOnTheUnexpected)
{
    {
        ScriptedFileDialogs dialogs;
        // The empty second answer is returned like a path, and its request is recorded too.
        dialogs.answer(u"/data/cd"_s).answer(QString());
        EXPECT_EQ(FileDialogService::chooseFolder(nullptr, u"/data"_s, u"ﾌｫﾙﾀﾞを選択してください"_s), u"/data/cd"_s);
        EXPECT_EQ(FileDialogService::chooseOpenFile(nullptr, u"テキスト (*.txt)"_s, u"/data"_s, u"ファイルを開く"_s),
                  QString());
        ASSERT_EQ(dialogs.requests().size(), 2);
        EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Kind::Folder);
        EXPECT_EQ(dialogs.requests()[0].folder, u"/data"_s);
        EXPECT_EQ(dialogs.requests()[0].title, u"ﾌｫﾙﾀﾞを選択してください"_s);
        EXPECT_EQ(dialogs.requests()[1].kind, FileDialogRequest::Kind::OpenFile);
        EXPECT_EQ(dialogs.requests()[1].filter, u"テキスト (*.txt)"_s);
    }
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileDialogs dialogs;
            FileDialogService::chooseFolder(nullptr, QString(), u"t"_s);
        },
        "unexpected file dialog");
}
