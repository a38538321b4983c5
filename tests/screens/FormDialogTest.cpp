// A dialog by its form name: Disp runs on the form of the asked type, and the form is unloaded.
#include "screens/FormDialog.h"
#include "screens/MduMainForms.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The forms made by the tests' factories. A QPointer turns null once its widget is destroyed, so a
// test can tell an unloaded form from a deleted one. Each test overwrites it.
QPointer<QWidget> g_created;

TEST(FormDialog, DispRunsOnTheFormOfTheTypeWhichIsUnloadedAfterwards)
{
    MduMain::RegisterForm(u"FrmDialogProbe"_s, [] { return g_created = new QLabel(u"probe"_s); });
    QString seen;
    EXPECT_TRUE(MduMain::ShowFormByName<QLabel>(u"FrmDialogProbe"_s, [&](QLabel& label) {
        EXPECT_TRUE(MduMain::IsFormLoaded(&label));
        seen = label.text();
    }));
    EXPECT_EQ(seen, u"probe"_s);
    // A null pointer here would mean the form was deleted; the check below has to ask about a live
    // widget.
    ASSERT_TRUE(g_created);
    EXPECT_FALSE(MduMain::IsFormLoaded(g_created));
}

TEST(FormDialog, AFormOfAnotherTypeIsUnloadedWithoutDisp)
{
    MduMain::RegisterForm(u"FrmDialogPlain"_s, [] { return g_created = new QWidget; });
    bool ran = false;
    // The form is made as a plain QWidget but asked for as a QLabel, so the call gives false.
    EXPECT_FALSE(MduMain::ShowFormByName<QLabel>(u"FrmDialogPlain"_s, [&](QLabel&) { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(g_created);
    EXPECT_FALSE(MduMain::IsFormLoaded(g_created));
}

TEST(FormDialog, AFailingDispStillUnloadsTheForm)
{
    MduMain::RegisterForm(u"FrmDialogThrows"_s, [] { return g_created = new QWidget; });
    // The type matches here, so Disp does run; its exception must reach the caller unchanged.
    EXPECT_THROW(MduMain::ShowFormByName<QWidget>(u"FrmDialogThrows"_s,
                                                  [](QWidget&) { throw std::runtime_error("disp failed"); }),
                 std::runtime_error);
    ASSERT_TRUE(g_created);
    EXPECT_FALSE(MduMain::IsFormLoaded(g_created));
}

} // namespace
