/*
 * Drives three modal picker dialogs and checks what Disp returns (1 after OK, 2 after Cancel or a
 * close) and what each form remembers afterwards. Disp blocks until its dialog ends, so a test
 * first queues its steps with whenShown and then calls Disp. The steps run inside that modal loop
 * and leave what they saw in locals, which the test checks once Disp is back. The fixture gives
 * every test an empty program folder of its own, which is where the window positions are written.
 */
#include "foundation/MduValmora.h"
#include "screens/FrmKenShiFd.h"
#include "screens/FrmSpreadCursor.h"
#include "screens/FrmTreeChildList.h"

#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "widgets/TextInput.h"

#include "Printers.h"
#include "ScriptedMessages.h"
#include "ShiftJisFolder.h"
#include "TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs the step once the dialog is up in its modal loop; a dialog that the step leaves open
// is closed, so a failing test cannot hang.
void whenShown(std::function<void(QDialog&)> step)
{
    // A zero timer fires in the next event loop that runs, which is the dialog's own, so whenShown
    // has to come before Disp. The step is captured by copy because this function returns before
    // it runs.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog is shown";
            return;
        }
        step(*dialog);
        if (dialog->isVisible())
            dialog->close();
    });
}

void click(QDialog& dialog, const char* button)
{
    // A failed ASSERT leaves only this helper, not the calling step. With a missing button the
    // dialog stays open until whenShown closes it.
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The factor data of a region: entry 1 the neighbourhood, then its cases.
class Entries : public TreeChildSource {
public:
    // Indexes start at 1, so index 1 reads element 0 of the list. Index 0 or one past TreeCnt is
    // out of range for at().
    explicit Entries(QList<std::pair<QString, QString>> entries) : m_entries(std::move(entries)) {}
    std::int32_t TreeCnt() const override { return std::int32_t(m_entries.size()); }
    QString DataKbnStringFromIndex(std::int32_t i) const override { return m_entries.at(i - 1).first; }
    QString FugouStringFromIndex(std::int32_t i) const override { return m_entries.at(i - 1).second; }

private:
    QList<std::pair<QString, QString>> m_entries;
};

// The order matters: the expected SelIndex values below are 1-based positions in this list.
const Entries Region({{u"近隣地域"_s, u"標準地1"_s}, {u"取引事例"_s, u"12－3"_s}, {u"公示地"_s, u"A－5－1"_s}});

// Joins each line's text with the entry index kept in its user data, so one comparison covers both
// what is seen and what will be answered.
QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text() + u" #"_s + list->item(i)->data(Qt::UserRole).toString();
    return out;
}

// The TempDir member outlives TearDown, so the program folder never names a directory that is
// already deleted.
class Pickers : public ::testing::Test {
protected:
    TempDir program;
    void SetUp() override { AppPaths::setProgramFolder(program.path()); }
    void TearDown() override { AppPaths::setProgramFolder(QString()); }
};

} // namespace

TEST_F(Pickers, TreeChildListListsTheOtherEntriesAndAnswersTheChosenOne)
{
    FrmTreeChildList form;
    QStringList listed;
    whenShown([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        listed = lines(list);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        // With entry 1 left out, rows 0 and 1 hold entries 2 and 3, so selecting row 1 must answer
        // 3.
        list->item(1)->setSelected(true);
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(form.Disp(Region, 1), 1);
    EXPECT_EQ(listed, QStringList({u"取引事例－12－3 #2"_s, u"公示地－A－5－1 #3"_s}));
    EXPECT_EQ(form.SelIndex(), 3);

    // The same form is shown again, now leaving out entry 2. Row 0 is then entry 1, the expected
    // answer.
    whenShown([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        const QRect line = list->visualItemRect(list->item(0));
        // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
        // coordinates too.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    });
    EXPECT_EQ(form.Disp(Region, 2), 1) << "a double click on a line acts as OK";
    EXPECT_EQ(form.SelIndex(), 1);
}

TEST_F(Pickers, TreeChildListRefusesOkWithoutSelectionAndClosesWithTwo)
{
    FrmTreeChildList form;
    ScriptedMessages boxes;
    // The answer is queued ahead because the warning comes up while the click on CmdOK is still
    // being handled.
    boxes.answer(MessageAnswer::Ok);
    bool stayedOpen = false;
    whenShown([&](QDialog& dialog) {
        click(dialog, "CmdOK");
        stayedOpen = dialog.isVisible();
        click(dialog, "CmdCancel");
    });
    EXPECT_EQ(form.Disp(Region, 3), 2);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"選択されていません。"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(form.SelIndex(), 0);

    // The only entry is the current one, so nothing is left to list. Starting count at -1 makes 0
    // prove that the step ran.
    const Entries single({{u"類似地域"_s, u"ア"_s}});
    int count = -1;
    whenShown([&](QDialog& dialog) {
        count = dialog.findChild<QListWidget*>()->count();
        dialog.close(); // from the control box
    });
    EXPECT_EQ(form.Disp(single, 1), 2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(form.SelIndex(), 0);
    EXPECT_TRUE(form.isHidden()) << "closing only hides the form";
}

TEST_F(Pickers, SpreadCursorShowsTheDirectionAndAnswersTheChosenOne)
{
    struct Case {
        std::int16_t given;
        int checked; // option index: 0 left, 1 up, 2 right, 3 down
    };
    // Codes 1, 2, 3 and 5 each have their own option. 4 and 0 have none and fall back to down, so
    // OK then answers 2, not the code given.
    const Case cases[] = {{1, 1}, {2, 3}, {3, 0}, {5, 2}, {4, 3}, {0, 3}};
    for (const Case& c : cases) {
        FrmSpreadCursor form;
        // Stays -1 if no option is checked, which matches no case.
        int checked = -1;
        whenShown([&](QDialog& dialog) {
            for (int i = 0; i < 4; ++i) {
                if (dialog.findChild<QRadioButton*>(u"OptCur%1"_s.arg(i))->isChecked())
                    checked = i;
            }
            click(dialog, "CmdOK");
        });
        EXPECT_EQ(form.Disp(c.given), 1);
        EXPECT_EQ(checked, c.checked) << "code " << c.given;
        EXPECT_EQ(form.CursorDirect(), c.given == 4 || c.given == 0 ? 2 : c.given);
    }

    FrmSpreadCursor form;
    EXPECT_EQ(form.CursorDirect(), 0) << "nothing selected before Disp";
    // Disp(1) preselects up, then the user picks right, so the answer must be 5 and not the code
    // passed in.
    whenShown([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QRadioButton*>(u"OptCur2"_s), Qt::LeftButton);
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(form.Disp(1), 1);
    EXPECT_EQ(form.CursorDirect(), 5);
    whenShown([](QDialog& dialog) { click(dialog, "CmdCancel"); });
    EXPECT_EQ(form.Disp(3), 2);
}

TEST_F(Pickers, KenShiFdOffersTheLastFolderAndStoresTheChoiceOnOk)
{
    MduValmora::SetKenShiFDCDPath(u"/media/cdrom/Data01"_s);
    FrmKenShiFd form;
    ScriptedFileDialogs choosers;
    // One answer for each click on CsCmdRefer: a folder first, then an empty string for a
    // cancelled chooser.
    choosers.answer(u"/media/フロッピー/Data02"_s).answer(QString());
    QString title, offered;
    whenShown([&](QDialog& dialog) {
        title = dialog.findChild<QLabel*>(u"PanTitle"_s)->text();
        offered = dialog.findChild<TextInput*>(u"ImTxtPath"_s)->text();
        click(dialog, "CsCmdRefer");
        click(dialog, "CsCmdRefer"); // cancelled: the path stays
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(form.Disp(u"東京都"_s), 1);
    EXPECT_EQ(form.windowTitle(), u"『東京都』FD・CD読込"_s);
    EXPECT_EQ(title, form.windowTitle());
    EXPECT_EQ(offered, u"/media/cdrom/Data01"_s);
    ASSERT_EQ(choosers.requests().size(), 2);
    EXPECT_EQ(choosers.requests()[0].title, u"ﾌｫﾙﾀﾞを選択してください"_s);
    // The chooser is asked for without a starting folder, even though the box already holds a
    // path.
    EXPECT_EQ(choosers.requests()[0].folder, QString());
    EXPECT_EQ(form.FDCDPath(), u"/media/フロッピー/Data02"_s);
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), u"/media/フロッピー/Data02"_s);
}

// A folder another system named in Shift_JIS (データ) chosen in the chooser: the box shows it as its
// text, and the path the dialog gives is the folder that text names.
TEST_F(Pickers, KenShiFdShowsAFolderNamedInShiftJisAsItsText)
{
    const ShiftJisFolder named(program.path(), "\x83\x66\x81\x5B\x83\x5E");
    ASSERT_TRUE(named.made());
    FrmKenShiFd form;
    ScriptedFileDialogs chooser;
    chooser.answer(named.path());
    // The form is used without Disp here, so no modal loop runs and the click can be made
    // directly.
    form.findChild<QPushButton*>(u"CsCmdRefer"_s)->click();
    EXPECT_EQ(form.findChild<TextInput*>(u"ImTxtPath"_s)->text(), program.path() + u"/データ"_s);
    // Comparing the encoded bytes shows that the path still leads to the folder on disk, which the
    // displayed text alone would not.
    EXPECT_EQ(NativeName::encode(form.FDCDPath()), named.bytes());
}

TEST_F(Pickers, KenShiFdClosedLeavesTheStoredFolder)
{
    MduValmora::SetKenShiFDCDPath(u"/media/cdrom/Data01"_s);
    FrmKenShiFd form;
    whenShown([](QDialog& dialog) {
        dialog.findChild<TextInput*>(u"ImTxtPath"_s)->setText(u"/tmp/other"_s);
        dialog.close();
    });
    // FDCDPath follows the text box even after a close, while the stored path changes only on OK.
    EXPECT_EQ(form.Disp(u"北海道"_s), 2);
    EXPECT_EQ(form.FDCDPath(), u"/tmp/other"_s);
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), u"/media/cdrom/Data01"_s);

    whenShown([](QDialog& dialog) {
        dialog.findChild<TextInput*>(u"ImTxtPath"_s)->setText(QString());
        click(dialog, "CmdOK");
    });
    EXPECT_EQ(form.Disp(u"北海道"_s), 1) << "an empty path is accepted too";
    EXPECT_EQ(MduValmora::GetKenShiFDCDPath(), QString());
}

TEST_F(Pickers, EachPickerKeepsItsPlaceButNoSize)
{
    const QString ini = program.file(u"WindowPos.ini"_s);
    {
        // The inner scope destroys the form before the file is read, so its position has been
        // written by then.
        FrmSpreadCursor form;
        form.move(120, 90);
    }
    // Positions are stored in twips, 15 to the pixel: 90 becomes 1350 and 120 becomes 1800.
    EXPECT_EQ(IniFile::readString(ini, u"FrmSpreadCursor"_s, u"FormTop"_s), u"1350"_s);
    EXPECT_EQ(IniFile::readString(ini, u"FrmSpreadCursor"_s, u"FormLeft"_s), u"1800"_s);
    EXPECT_EQ(IniFile::readString(ini, u"FrmSpreadCursor"_s, u"FormWidth"_s), QString()) << "a fixed dialog";

    // A new form reads the stored values back: 1800 / 15 = 120 and 1350 / 15 = 90.
    FrmSpreadCursor again;
    EXPECT_EQ(again.pos(), QPoint(120, 90));
    FrmTreeChildList other;
    EXPECT_NE(other.pos(), QPoint(120, 90)) << "each form has its own section";
}
