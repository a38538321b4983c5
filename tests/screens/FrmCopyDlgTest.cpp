/*
 * Checks the modal box that asks whether an existing record is to be overwritten. The fixture puts
 * one record into each of two tables; a queued timer then reads the box's text and clicks a button
 * while Disp blocks, and the answer Disp returns is compared with that button. A record that is
 * not found, or an engine error, gives Cancel after a message box instead, whose answer has to be
 * queued before Disp is called.
 */
#include "records/ClsTHijunMain.h"
#include "records/ClsTToriJirei.h"
#include "../records/RecordsTestSupport.h"
#include "screens/FrmCopyDlg.h"
#include "ScriptedMessages.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The lines the box shows after the record's identity.
const QString kQuestion = u"は、すでに存在しています。　上書きしますか？\n\n"
                          u"『上書き』　　　：このﾃﾞｰﾀを上書きします。\n"
                          u"『すべて上書き』：このﾃﾞｰﾀ以降全てのﾃﾞｰﾀを上書きします。\n"
                          u"『無視』　　　　：このﾃﾞｰﾀの上書きを無視します。\n"
                          u"『全て無視』　　：このﾃﾞｰﾀ以降の上書きを無視します。新規ﾃﾞｰﾀはｺﾋﾟｰ処理します。\n"
                          u"『ｷｬﾝｾﾙ』　　　 ：このﾃﾞｰﾀ以降のｺﾋﾟｰを中止します。\n"_s;

// Once the dialog is up: records its message and presses the button; a dialog still open
// afterwards is closed, so that a failing test cannot hang.
void pressWhenShown(const char* button, QString& message)
{
    // Fires in the event loop Disp runs while the dialog is modal, so this has to be queued before
    // Disp is called. The message is held by reference and must outlive that call.
    QTimer::singleShot(0, [button, &message] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is shown";
            return;
        }
        message = dialog->findChild<QPlainTextEdit*>(u"imTxt"_s)->toPlainText();
        EXPECT_EQ(dialog->windowTitle(), u"上書き確認"_s);
        auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            ADD_FAILURE() << "no button " << button;
        // A click that worked has already hidden the dialog; this closes it when the button was
        // missing or did nothing.
        if (dialog->isVisible())
            dialog->close();
    });
}

struct CopyDlg : RecordsDb {
    ScriptedMessages messages;

    void SetUp() override
    {
        // T_KOUJI is not created here: the engine error test relies on that.
        createTableOf(*db, ClsTHijunMain());
        createTableOf(*db, ClsTToriJirei());
        addRow(*db, "T_MAIN", {{"F_CODE", 4}, {"F_HIJUN_NAME", u"標準'表"_s}, {"F_YOUTO_NAME", u"住宅地"_s},
                               {"F_JYOKEN_NAME", u"街路条件"_s}, {"F_KOMOKU_NAME", u"幅員"_s}});
        // F_NUMBER2 is 0 and drops out of the shown number: A12, 0 and 3 read A12－3.
        addRow(*db, "T_TORIJIREI", {{"F_CODE", 7}, {"F_NUMBER1", u"A12"_s}, {"F_NUMBER2", 0}, {"F_NUMBER3", 3}});
    }
};

} // namespace

TEST_F(CopyDlg, EachButtonGivesItsAnswer)
{
    const QList<std::pair<const char*, CopyAnswer>> buttons{{"CsCmdOK", CopyAnswer::OverWrite},
                                                            {"CsCmdOverWriteAll", CopyAnswer::OverWriteAll},
                                                            {"CsCmdNonOverWrite", CopyAnswer::Skip},
                                                            {"CsCmdNonOverWriteAll", CopyAnswer::SkipAll},
                                                            {"CsCmdCancel", CopyAnswer::Cancel}};
    for (const auto& [button, answer] : buttons) {
        QString message;
        FrmCopyDlg item;
        pressWhenShown(button, message);
        // Mode 1 looks the code up in T_MAIN, mode 5 below in T_TORIJIREI.
        EXPECT_EQ(item.Disp(*db, u"4"_s, 1), answer) << button;
        EXPECT_EQ(message, u"比準表名[標準'表]\n用途区分[住宅地]\n条件名　[街路条件]\n項目名　[幅員]\n"_s + kQuestion);

        FrmCopyDlg caseDlg;
        pressWhenShown(button, message);
        EXPECT_EQ(caseDlg.Disp(*db, u"7"_s, 5), answer) << button;
        EXPECT_EQ(message, u"取引事例番号[A12－3]\n"_s + kQuestion);
    }
}

TEST_F(CopyDlg, ARecordThatIsNotThereIsReportedWithoutTheDialog)
{
    // Code 5 is in neither table; code 4 is in T_MAIN but not in T_TORIJIREI, which mode 5 reads;
    // mode 2 does not find it either.
    const QList<std::pair<QString, qint16>> absent{{u"5"_s, 1}, {u"4"_s, 5}, {u"4"_s, 2}};
    for (const auto& [code, mode] : absent) {
        messages.answer(MessageAnswer::Ok);
        FrmCopyDlg dlg;
        EXPECT_EQ(dlg.Disp(*db, code, mode), CopyAnswer::Cancel);
        // The boxes add up over the loop, so the newest is checked; last() needs a list that is
        // not empty.
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().text, u"書き込み先のﾃﾞｰﾀが見つかりませんでした。"_s);
        EXPECT_EQ(messages.shown().last().icon, MessageIcon::Warning);
    }
}

TEST_F(CopyDlg, AnEngineErrorEndsInTheUnexpectedErrorBox)
{
    messages.answer(MessageAnswer::Ok);
    FrmCopyDlg dlg;
    EXPECT_EQ(dlg.Disp(*db, u"1"_s, 3), CopyAnswer::Cancel); // this database has no T_KOUJI
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().title, u"原因不明ｴﾗｰ"_s);
}
