// The table-name chooser: its list, the choice, the refusals and the interface its callers use.
#include "hijun/forms/FrmHijunSel.h"
#include "HijunDialogFixture.h"
#include "screens/MduMainForms.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps the box's own index order and its repeats, so comparing the result with a list checks
// sorting and duplicates as well as content.
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Tests here drive the dialog by handing a user step to actInside, which acts on it before Disp
// returns. Most go through dispByName and look only at the returned pair, while the refill test
// holds a dialog of its own.
struct FrmHijunSelTest : HijunDialogTest {
    // Creates the dialog by name and calls Disp as the callers do; the result and the name read.
    std::pair<int, QString> dispByName(const QString& folder, const std::function<void(FrmHijunSel*)>& user)
    {
        // The form name, the invokable Disp and the HijunName property are reached by strings, as
        // the callers do. Renaming one of them would still compile and would show up only here at
        // run time.
        QWidget* form = MduMain::CreateFormByName(u"FrmHijunSel"_s);
        auto* dialog = qobject_cast<FrmHijunSel*>(form);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return {0, QString()};
        // Disp gives 1 or 2 in these tests, so a 0 that survives means the invocation never
        // delivered a result.
        int result = 0;
        actInside(dialog, [&] { user(dialog); },
                  [&] {
                      QMetaObject::invokeMethod(dialog, "Disp", Q_RETURN_ARG(int, result), Q_ARG(QString, folder));
                  });
        // Read before the unload, because the dialog must not be touched after it.
        const QString name = dialog->property("HijunName").toString();
        MduMain::UnloadFormInstance(dialog);
        return {result, name};
    }
};

} // namespace

TEST_F(FrmHijunSelTest, ListsEachNameOnceAscendingAndGivesTheChosenOne)
{
    makeHijunDb(storage.path(), fixtureGroups());
    QStringList listed;
    // Starts at 0 so that the expected -1, no selection, can only have come from the dialog.
    int selectedAtFirst = 0;
    const auto [result, name] = dispByName(storage.path(), [&](FrmHijunSel* dialog) {
        EXPECT_EQ(dialog->windowTitle(), u"比準表選択"_s);
        listed = entries(dialog->CboHijun());
        selectedAtFirst = dialog->CboHijun()->currentIndex();
        dialog->CboHijun()->setCurrentIndex(1);
        QTest::mouseClick(dialog->CmdOK(), Qt::LeftButton);
    });
    // Position 1 of this order is 六次改訂, the entry the user step selects and the name expected
    // back.
    EXPECT_EQ(listed, (QStringList{u"A\\表"_s, u"六次改訂"_s, u"当社版"_s}));
    EXPECT_EQ(selectedAtFirst, -1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(name, u"六次改訂"_s);
    // the database was closed with a counted close
    EXPECT_EQ(MduMain::ReadIniString(u"RepairCompact"_s, u"Hijun.MDB"_s, storage.file(u"TsSystem.ini"_s)), u"1"_s);
}

TEST_F(FrmHijunSelTest, WithoutAChoiceOkWarnsAndStaysWhileCancelAndCloseGiveTwoAndNoName)
{
    makeHijunDb(storage.path(), fixtureGroups());
    struct Case {
        const char* label;
        std::function<void(FrmHijunSel*)> user;
        QStringList boxes;
    };
    const QStringList noChoice{u"比準表名が選択されていません。"_s};
    // The last case presses neither button, so its result comes from the dialog being ended in
    // another way. The two cases that choose an entry first show that a choice alone gives no
    // name.
    const Case cases[] = {
        {"ok without a choice, then cancel", [](FrmHijunSel* d) {
             // Focus is moved to the cancel button first, so finding it on the list afterwards
             // proves that the refused OK put it there.
             d->CmdCancel()->setFocus();
             d->CmdOK_Click();
             EXPECT_TRUE(d->isVisible());
             EXPECT_EQ(d->focusWidget(), d->CboHijun());
             d->CmdCancel_Click();
         }, noChoice},
        {"chosen, then cancel", [](FrmHijunSel* d) {
             d->CboHijun()->setCurrentIndex(0);
             d->CmdCancel_Click();
         }, {}},
        {"chosen, then the close box", [](FrmHijunSel* d) { d->CboHijun()->setCurrentIndex(0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedMessages boxes;
        // One answer is queued for each expected box, and the comparison of texts below then fails
        // on a missing or an extra one.
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes.answer(MessageAnswer::Ok);
        const auto [result, name] = dispByName(storage.path(), c.user);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(name, QString());
        EXPECT_EQ(boxTexts(boxes), c.boxes);
        for (const MessageRequest& box : boxes.shown())
            EXPECT_EQ(box.icon, MessageIcon::Warning);
    }
}

TEST_F(FrmHijunSelTest, FolderWithoutTablesShowsAnEmptyList)
{
    makeHijunDb(other.path(), {});
    // This path is only composed, never created, which makes it the missing folder.
    const QString missing = storage.file(u"ない"_s);
    struct Case {
        const char* label;
        QString folder;
        QStringList boxes;
    };
    const Case cases[] = {
        {"no such folder", missing, {u"ﾌｫﾙﾀﾞが存在しません\r\n"_s}},
        {"no Hijun.MDB", storage.path(),
         {u"指定したﾌｫﾙﾀﾞ\r\n"_s + storage.path() + u"\r\nには比準ﾃﾞｰﾀが存在しません。指定し直してください。"_s}},
        {"no table in T_MAIN", other.path(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedMessages boxes;
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes.answer(MessageAnswer::Ok);
        // Starts at -1, so the 0 expected below proves that the user step ran and read an empty
        // list.
        int count = -1;
        const auto [result, name] = dispByName(c.folder, [&](FrmHijunSel* d) {
            EXPECT_TRUE(d->isVisible());
            count = d->CboHijun()->count();
            d->CmdCancel_Click();
        });
        EXPECT_EQ(count, 0);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(name, QString());
        EXPECT_EQ(boxTexts(boxes), c.boxes);
    }
}

TEST_F(FrmHijunSelTest, RefillingKeepsTheSelectedPosition)
{
    makeHijunDb(storage.path(), fixtureGroups());
    FrmHijunSel dialog;
    actInside(&dialog,
              [&] {
                  dialog.CboHijun()->setCurrentIndex(2);
                  // Three entries after the second fill show that the list is replaced; appending
                  // would give six. Position 2 still being 当社版 shows that the selection survives
                  // the clearing.
                  dialog.LoadHijunNames();
                  EXPECT_EQ(dialog.CboHijun()->count(), 3);
                  EXPECT_EQ(dialog.CboHijun()->currentText(), u"当社版"_s);
                  dialog.CmdOK_Click();
              },
              [&] { EXPECT_EQ(dialog.Disp(storage.path()), 1); });
    EXPECT_EQ(dialog.HijunName(), u"当社版"_s);
}
