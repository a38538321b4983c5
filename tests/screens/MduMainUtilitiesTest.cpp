/*
 * Checks the MduMain helpers from the outside, against real files in a temporary folder, real
 * widgets and scripted message boxes and file dialogs. The pure helpers are driven by tables of
 * input and expected result, where the odd rows hold the edge cases. The form tests follow one
 * life cycle: a factory is registered under a name, an instance is created by that name, and
 * unloading hides it at once but destroys it later, when posted events are delivered. Box and
 * dialog answers are scripted before the call that needs them, and what was shown is compared
 * afterwards. The program folder is shared state, so the test that sets it also resets it.
 */
#include "foundation/MduMain.h"

#include "platform/AppPaths.h"

#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <new>

using namespace Qt::StringLiterals;

namespace {

// Gives the plain files of the folder and leaves subfolders out. The order is case sensitive, so
// capitals come first: LIST stands before c.txt in the expected lists.
QStringList filesIn(const TempDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

// A widget given to deleteLater lives until its DeferredDelete event is handled. No event loop
// runs in these tests, so the events have to be sent by hand, and naming the event type is what
// makes Qt deliver them here.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(MduMainFiles, PartsOfPaths)
{
    struct Case { const char16_t* path; const char16_t* name; const char16_t* folder; const char16_t* stem; };
    // Slash and backslash both separate folders, and the folder part keeps its closing separator.
    // Without a separator both name and folder come back empty, while the extension is still cut:
    // Code.ini gives the stem Code. Just the last dot counts, so /data/a.b.txt becomes /data/a.b.
    const Case cases[] = {
        {u"/data/card/Hikaku.MDB", u"Hikaku.MDB", u"/data/card/", u"/data/card/Hikaku"},
        {u"C:\\Card\\Hikaku.MDB", u"Hikaku.MDB", u"C:\\Card\\", u"C:\\Card\\Hikaku"},
        {u"/data/a.b.txt", u"a.b.txt", u"/data/", u"/data/a.b"},
        {u"/data/card/", u"", u"/data/card/", u"/data/card/"},
        {u"Code.ini", u"", u"", u"Code"},
        {u"README", u"", u"", u"README"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(MduMain::GetFileNamePart(path), QString::fromUtf16(c.name)) << path.toStdString();
        EXPECT_EQ(MduMain::GetFolderPart(path), QString::fromUtf16(c.folder)) << path.toStdString();
        EXPECT_EQ(MduMain::StripExtension(path), QString::fromUtf16(c.stem)) << path.toStdString();
    }
}

TEST(MduMainFiles, MakeFolderCreatesOneNewFolderOnly)
{
    TempDir dir;
    EXPECT_TRUE(MduMain::MakeFolder(dir.file(u"Kihon"_s)));
    EXPECT_TRUE(QFileInfo(dir.file(u"Kihon"_s)).isDir());
    // Needs the folder made two lines above: a folder that is already there counts as a failure,
    // not as success.
    EXPECT_FALSE(MduMain::MakeFolder(dir.file(u"Kihon"_s))) << "exists already";
    EXPECT_FALSE(MduMain::MakeFolder(dir.file(u"missing/child"_s))) << "parent missing";
    // Shows that the failed call did not create the missing parent on its way to the child.
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"missing"_s)));
    // An empty path is refused and reported by the return value, without an exception.
    EXPECT_FALSE(MduMain::MakeFolder(QString()));
}

TEST(MduMainFiles, DeleteFileTakesNamesAndPatterns)
{
    TempDir dir;
    // Each name probes one rule: B.TMP the letter case, LIST a name without a dot, and [x].tmp a
    // name whose own brackets could be mistaken for a wildcard set.
    for (const QString& name : {u"a.tmp"_s, u"B.TMP"_s, u"c.txt"_s, u"LIST"_s, u"[x].tmp"_s, u"Code.ini"_s})
        dir.write(name, "x");
    QDir(dir.path()).mkdir(u"sub"_s);

    // Takes a.tmp, B.TMP and [x].tmp, which leaves the three names in the next check.
    MduMain::DeleteFile(dir.file(u"*.tmp"_s));
    EXPECT_EQ(filesIn(dir), (QStringList{u"Code.ini"_s, u"LIST"_s, u"c.txt"_s}));
    MduMain::DeleteFile(dir.file(u"code.INI"_s));
    EXPECT_EQ(filesIn(dir), (QStringList{u"LIST"_s, u"c.txt"_s})) << "names compared without regard to case";
    // Neither a missing file nor a pattern in a missing folder is an error; the calls simply
    // return, and the two remaining files are left for the *.* below.
    MduMain::DeleteFile(dir.file(u"missing.txt"_s));
    MduMain::DeleteFile(dir.file(u"missing/*.*"_s));
    MduMain::DeleteFile(dir.file(u"*.*"_s));
    EXPECT_EQ(filesIn(dir), QStringList()) << "*.* takes names without a dot too";
    // Patterns match files and leave folders standing, even when *.* fits the folder's name.
    EXPECT_TRUE(QFileInfo(dir.file(u"sub"_s)).isDir());
}

TEST(MduMainFiles, CopyFileSafeOverwritesAndFailsWithoutHarm)
{
    TempDir dir;
    const QString source = dir.write(u"Hikaku.MDB"_s, "new contents");
    // The old text is shorter than the new one and differs from it, so the check shows that the
    // contents were replaced, not appended to.
    const QString target = dir.write(u"copy.MDB"_s, "old");
    EXPECT_TRUE(MduMain::CopyFileSafe(source, target));
    EXPECT_EQ(TempDir::read(target), "new contents");

    // Three ways to fail follow: no source, no folder for the target, and a folder as the source.
    // The target has to keep its full contents through the failures aimed at it, so it must not be
    // emptied or removed before the source is known to be readable.
    EXPECT_FALSE(MduMain::CopyFileSafe(dir.file(u"missing.MDB"_s), target));
    EXPECT_EQ(TempDir::read(target), "new contents") << "a failed copy keeps the target";
    EXPECT_FALSE(MduMain::CopyFileSafe(source, dir.file(u"missing/copy.MDB"_s)));
    EXPECT_FALSE(MduMain::CopyFileSafe(dir.path(), target));
    EXPECT_EQ(TempDir::read(target), "new contents");

    // Source and target are the same file here. Clearing the target first, as a plain overwrite
    // would, destroys the only copy, so this case has to succeed without touching the contents.
    EXPECT_TRUE(MduMain::CopyFileSafe(source, source));
    EXPECT_EQ(TempDir::read(source), "new contents") << "a copy onto itself loses nothing";
}

TEST(MduMainFiles, ShortPathNameIsThePathWhenItExists)
{
    TempDir dir;
    const QString file = dir.write(u"長い名前のファイル.txt"_s, "x");
    // An existing file or folder gives back its own path, long Japanese name included, and no 8.3
    // form is made. An empty result therefore means that the path does not exist.
    EXPECT_EQ(MduMain::ShortPathName(file), file);
    EXPECT_EQ(MduMain::ShortPathName(dir.path()), dir.path());
    EXPECT_EQ(MduMain::ShortPathName(dir.file(u"missing"_s)), QString());
}

TEST(MduMainTexts, SameTextIgnoresLetterCase)
{
    EXPECT_TRUE(MduMain::SameText(u"FrmFileSelect"_s, u"FRMFILESELECT"_s));
    // Full-width letters are folded as well as ASCII ones. Width itself is not: half-width and
    // full-width katakana stay different, and a trailing space counts.
    EXPECT_TRUE(MduMain::SameText(u"ａｂｃ"_s, u"ＡＢＣ"_s));
    EXPECT_TRUE(MduMain::SameText(QString(), QString()));
    EXPECT_FALSE(MduMain::SameText(u"ｱ"_s, u"ア"_s));
    EXPECT_FALSE(MduMain::SameText(u"abc"_s, u"abc "_s));
}

TEST(MduMainTexts, LenAnsiCountsCp932Bytes)
{
    struct Case { const char16_t* text; int bytes; };
    // One byte for ASCII and half-width katakana, two for the rest. A全角ｶﾅ1 is 1 + 4 + 2 + 1 = 8.
    // The four signs in ①㎡～－ make 8 too, and a sign replaced by a one-byte mark would show up as a
    // smaller count.
    const Case cases[] = {
        {u"", 0}, {u"abc", 3}, {u"土地用", 6}, {u"ﾃｽﾄ", 3}, {u"①㎡～－", 8}, {u"A全角ｶﾅ1", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MduMain::LenAnsi(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
}

TEST(MduMainTexts, RomanNumeralsFromOneToAHundred)
{
    struct Case { int n; const char16_t* plain; };
    // The subtractive pairs are covered at both places: 4, 9, 40 and 90, and 49 and 99 as
    // combinations. 88 is the longest text in the table, L + XXX + VIII. Numbers outside 1 to 100
    // give an empty text.
    const Case cases[] = {
        {1, u"I"}, {3, u"III"}, {4, u"IV"}, {9, u"IX"}, {14, u"XIV"}, {40, u"XL"}, {49, u"XLIX"},
        {88, u"LXXXVIII"}, {90, u"XC"}, {99, u"XCIX"}, {100, u"C"}, {0, u""}, {101, u""}, {-4, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MduMain::RomanNumeral(c.n, false), QString::fromUtf16(c.plain)) << c.n;
    // The second argument selects full-width letters; the range check applies to them just the
    // same.
    EXPECT_EQ(MduMain::RomanNumeral(4, true), u"ＩＶ"_s);
    EXPECT_EQ(MduMain::RomanNumeral(101, true), QString());
}

TEST(MduMainDates, TodayAsANumber)
{
    // The date is read before and after the call, so a run across midnight still passes: the
    // result must match one of the two days.
    const QDate before = QDate::currentDate();
    const std::int32_t today = MduMain::TodayYMD();
    const QDate after = QDate::currentDate();
    // Packs the date into decimal places, for example 2024 * 10000 + 4 * 100 + 1 = 20240401.
    const auto ymd = [](const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
    EXPECT_TRUE(today == ymd(before) || today == ymd(after)) << today;
}

TEST(MduMainDates, DateToYMD)
{
    struct Case { const char16_t* text; const char16_t* ymd; };
    // Slashed dates are padded to eight digits and lose a time of day, so 1989/1/8 10:30 gives
    // 19890108. The rows without a slash come back unchanged, even R06.04.01. A slashed text that
    // is no real day, such as 2023/2/29, gives an empty text.
    const Case cases[] = {
        {u"2024/4/1", u"20240401"}, {u"2019/05/01", u"20190501"}, {u"1989/1/8 10:30", u"19890108"},
        {u"20240401", u"20240401"}, {u"R06.04.01", u"R06.04.01"}, {u"", u""},
        {u"2024/13/1", u""}, {u"2023/2/29", u""}, {u"令和/6/1", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MduMain::DateToYMD(QString::fromUtf16(c.text)), QString::fromUtf16(c.ymd))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(MduMainDates, EraYearsAndKanjiDates)
{
    // Year 1 is written 元 whatever the format says; from year 2 on the format decides about the
    // leading zero, and an empty format means no padding.
    EXPECT_EQ(MduMain::FormatEraYear(1, u"00"_s), u"元"_s);
    EXPECT_EQ(MduMain::FormatEraYear(1, QString()), u"元"_s);
    EXPECT_EQ(MduMain::FormatEraYear(5, u"00"_s), u"05"_s);
    EXPECT_EQ(MduMain::FormatEraYear(5, u"#0"_s), u"5"_s);
    EXPECT_EQ(MduMain::FormatEraYear(5, QString()), u"5"_s);
    EXPECT_EQ(MduMain::FormatEraYear(64, u"00"_s), u"64"_s);

    struct Case { const char16_t* text; bool fullWidth; bool noPad; const char16_t* date; };
    // Six digits are a two-digit year, month and day; eight digits carry the same year in four
    // places, so 00310430 is year 31. Five or seven digits give an empty text. Padding and width
    // are independent, and year 1 becomes 元 under either setting.
    const Case cases[] = {
        {u"050315", false, false, u"05年03月15日"},
        {u"050315", false, true, u"5年3月15日"},
        {u"010401", false, true, u"元年4月1日"},
        {u"010401", false, false, u"元年04月01日"},
        {u"00310430", false, false, u"31年04月30日"},
        {u"00010501", false, true, u"元年5月1日"},
        {u"050315", true, true, u"５年３月１５日"},
        {u"010401", true, false, u"元年０４月０１日"},
        {u"0104010", false, true, u""},
        {u"05031", false, false, u""},
        {u"", false, false, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MduMain::YMDToKanjiDate(QString::fromUtf16(c.text), c.fullWidth, c.noPad), QString::fromUtf16(c.date))
            << QString::fromUtf16(c.text).toStdString() << ' ' << c.fullWidth << c.noPad;
    // a text that is no date is none, never a conversion error that ends the caller
    for (const QString& text : {u"ab0315"_s, u"2023/1/1"_s, u"abcdef"_s, u"20\uFFFD30101"_s.left(8), u"２０２３０１０１"_s})
        EXPECT_EQ(MduMain::YMDToKanjiDate(text, false, false), QString()) << text.toStdString();
}

// The one reader of stored dates takes eight ASCII digits of a real day and nothing else.
TEST(MduMainDates, AStoredDateIsEightDigitsOfARealDay)
{
    const struct {
        const char16_t* text;
        bool day;
    } cases[] = {{u"20240229", true},  {u"20230229", false}, {u"20251000", false}, {u"2023/1/1", false},
                 {u"abcdefgh", false}, {u"\uFFFD0240101", false}, {u"２０２４０１０１", false}, {u"2024010", false},
                 {u"", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(MduMain::StoredDay(text).has_value(), c.day) << text.toStdString();
        // An empty text is no stored day but is not unreadable either: it stands for no date. A
        // caller that warns about bad dates must not warn about a blank field.
        EXPECT_EQ(MduMain::UnreadableDate(text), !c.day && !text.isEmpty()) << text.toStdString();
    }
    EXPECT_EQ(MduMain::StoredDay(u"20240229"_s), QDate(2024, 2, 29));
}

TEST(MduMainCombos, SelectByTextOrItemData)
{
    QComboBox combo;
    // The entries are built to collide: two share a text, two share the number 3, and two differ
    // in letter case alone. The index expected below tells which one won.
    combo.addItem(u"更地"_s, 1);
    combo.addItem(u"ABC"_s, 3);
    combo.addItem(u"abc"_s, 3);
    combo.addItem(u"abc"_s, 30);
    combo.addItem(u"その他"_s); // no item data: reads as 0

    // Passes over ABC at index 1, since letter case counts here, and stops at index 2 before the
    // second abc.
    MduMain::CboSelectText(&combo, u"abc"_s);
    EXPECT_EQ(combo.currentIndex(), 2) << "exact text, first of equal entries";
    EXPECT_EQ(MduMain::CboSelText(&combo), u"abc"_s);
    // A prefix is not a match, and a text that is not found clears the selection instead of
    // keeping the old one.
    MduMain::CboSelectText(&combo, u"ab"_s);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(MduMain::CboSelText(&combo), QString());

    struct Case { const char16_t* text; int index; };
    // The text is compared as a number, so 03 finds the same entry as 3, and 30 is not confused
    // with 3. 0 finds the entry without item data. An empty text is not read as 0 and clears the
    // selection.
    const Case cases[] = {{u"3", 1}, {u"03", 1}, {u"30", 3}, {u"1", 0}, {u"0", 4}, {u"7", -1}, {u"", -1}};
    for (const auto& c : cases) {
        // Starts from a selected entry, so that the -1 rows prove the selection was cleared and
        // not merely left unset.
        combo.setCurrentIndex(1);
        MduMain::CboSelectItemData(&combo, QString::fromUtf16(c.text));
        EXPECT_EQ(combo.currentIndex(), c.index) << QString::fromUtf16(c.text).toStdString();
    }
    // A text that is no number raises an error, unlike an empty one, so callers must not pass free
    // text.
    EXPECT_THROW(MduMain::CboSelectItemData(&combo, u"x"_s), VbError);
}

TEST(MduMainForms, CreatedByNameLoadedUntilUnloaded)
{
    // The factory is a callable that makes a new widget on each call. The lookup ignores letter
    // case, as the lower-case name in the next line shows.
    MduMain::RegisterForm(u"FrmUtilTest"_s, [] { return new QWidget; });
    QPointer<QWidget> form = MduMain::CreateFormByName(u"frmutiltest"_s);
    ASSERT_TRUE(form);
    EXPECT_TRUE(MduMain::IsFormLoaded(form));
    QPointer<QWidget> other = MduMain::CreateFormByName(u"FrmUtilTest"_s);
    ASSERT_TRUE(other);
    EXPECT_NE(form, other) << "a new instance each time";

    // Shown first, so that the visibility check after unloading has something to detect.
    form->show();
    MduMain::UnloadFormInstance(form);
    // Unloading takes effect in two steps: the form is no longer loaded and is hidden at once,
    // while the object itself lives on. That is why form can still be used below until the
    // deferred deletes run.
    EXPECT_FALSE(MduMain::IsFormLoaded(form));
    EXPECT_TRUE(MduMain::IsFormLoaded(other));
    EXPECT_FALSE(form->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(form.isNull());

    delete other.data();
    EXPECT_FALSE(MduMain::IsFormLoaded(other)) << "a destroyed form is no longer loaded";
    // A widget that did not come from CreateFormByName is unknown to the list of loaded forms,
    // though it exists.
    QWidget stranger;
    EXPECT_FALSE(MduMain::IsFormLoaded(&stranger));
    EXPECT_FALSE(MduMain::IsFormLoaded(nullptr));
    // Must return quietly, so callers may unload a form they never managed to create.
    MduMain::UnloadFormInstance(nullptr);
}

TEST(MduMainForms, UnloadingAFormInAWorkspaceClosesItsSubWindow)
{
    QMdiArea area;
    MduMain::RegisterForm(u"FrmUtilChild"_s, [] { return new QWidget; });
    QWidget* form = MduMain::CreateFormByName(u"FrmUtilChild"_s);
    ASSERT_TRUE(form);
    // The area wraps the form in a sub window of its own. Unloading has to take that wrapper
    // along, or an empty frame would stay in the workspace.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(form);
    MduMain::UnloadFormInstance(form);
    // The sub window goes by deferred delete, so the pointer becomes null only after this step.
    runDeferredDeletes();
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST(MduMainForms, FailuresShowTheirBoxAndGiveNothing)
{
    const QString outOfMemory = u"ﾒﾓﾘが不足しています。\r\n他のｱﾌﾟﾘｹｰｼｮﾝを終了するか\r\n"
                                "これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。\r\n"_s;
    // Three different failures lead to the same low-memory box: a C++ bad_alloc and the error
    // numbers 7 and 50003. Other errors, like the type mismatch below, get the fatal box with
    // their number.
    MduMain::RegisterForm(u"FrmNoMemory"_s, []() -> QWidget* { throw std::bad_alloc(); });
    MduMain::RegisterForm(u"FrmOutOfMemory"_s, []() -> QWidget* { throw VbError(7, u"Out of memory"_s); });
    MduMain::RegisterForm(u"FrmNoResources"_s, []() -> QWidget* { throw VbError(50003, u"Unexpected error"_s); });
    MduMain::RegisterForm(u"FrmBroken"_s, []() -> QWidget* { throw VbError(VbError::TypeMismatch); });

    ScriptedMessages boxes;
    for (const QString& name : {u"FrmNoMemory"_s, u"FrmOutOfMemory"_s, u"FrmNoResources"_s}) {
        // Queued before the call because the box opens inside CreateFormByName, which waits for
        // the answer.
        boxes.answer(MessageAnswer::Ok);
        EXPECT_EQ(MduMain::CreateFormByName(name), nullptr);
        // Stops the test if no box appeared, since last() on an empty list is not allowed.
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().text, outOfMemory) << name.toStdString();
        EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Warning);
        EXPECT_EQ(boxes.shown().last().title, QGuiApplication::applicationDisplayName());
    }

    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(MduMain::CreateFormByName(u"FrmBroken"_s), nullptr);
    EXPECT_EQ(boxes.shown().last().title, u"致命的ｴﾗｰ"_s);
    EXPECT_TRUE(boxes.shown().last().text.contains(u"ｴﾗｰ番号：13"_s));

    boxes.answer(MessageAnswer::Ok);
    // An unknown name does not throw to the caller: it gives null and a fatal box that quotes the
    // name.
    EXPECT_EQ(MduMain::CreateFormByName(u"FrmNeverRegistered"_s), nullptr);
    EXPECT_EQ(boxes.shown().last().title, u"致命的ｴﾗｰ"_s);
    EXPECT_TRUE(boxes.shown().last().text.contains(u"FrmNeverRegistered"_s));
}

// A form of the program whose screen is still to come says so plainly; a name nobody declared (a
// misspelling) stays a fatal error; a registration wins over the declaration in either order.
TEST(MduMainForms, ADeclaredFormWithoutItsScreenSaysItIsNotAvailableYet)
{
    MduMain::DeclareForm(u"FrmComingLater"_s);
    MduMain::RegisterForm(u"FrmLandedFirst"_s, [] { return new QWidget; });
    MduMain::DeclareForm(u"FrmLandedFirst"_s);
    MduMain::DeclareForm(u"FrmLandedLater"_s);
    MduMain::RegisterForm(u"FrmLandedLater"_s, [] { return new QWidget; });

    ScriptedMessages boxes;
    // One answer for each of the two failing calls below.
    boxes.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);
    EXPECT_EQ(MduMain::CreateFormByName(u"frmcominglater"_s), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"この画面はまだ使用できません。"_s);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Information);

    // Differs from the declared name by a doubled t. It must not be taken for a screen still to
    // come, so error 5 is shown.
    EXPECT_EQ(MduMain::CreateFormByName(u"FrmComingLatter"_s), nullptr);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, u"致命的ｴﾗｰ"_s);
    EXPECT_TRUE(boxes.shown()[1].text.contains(u"ｴﾗｰ番号：5"_s)) << boxes.shown()[1].text.toStdString();

    // The box count was settled above; here both orders of declaring and registering must give a
    // real widget.
    for (const QString& name : {u"FrmLandedFirst"_s, u"FrmLandedLater"_s}) {
        QWidget* form = MduMain::CreateFormByName(name);
        EXPECT_NE(form, nullptr) << name.toStdString();
        MduMain::UnloadFormInstance(form);
    }
    // Unloading merely posts the deletion, so the two widgets are destroyed here and not in a
    // later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MduMainForms, ControlPositionsOnTheFormAndOnScrolledContent)
{
    QWidget form;
    form.resize(400, 300);
    // The control sits one level down, so the offsets add up: 10 + 3 = 13 across and 20 + 4 = 24
    // down.
    auto* frame = new QWidget(&form);
    frame->move(10, 20);
    auto* control = new QLineEdit(frame);
    control->move(3, 4);

    auto* area = new QScrollArea(&form);
    area->setGeometry(50, 60, 200, 150);
    // The content is far larger than the 200 x 150 area, which gives the scroll bars room for the
    // values 250 and 350.
    auto* content = new QWidget;
    content->resize(1000, 1000);
    auto* inner = new QWidget(content);
    inner->move(300, 400);
    auto* deep = new QLineEdit(inner);
    deep->move(5, 6);
    area->setWidget(content);
    // Shown before scrolling, because the scroll bars get their range from the laid-out area and
    // would cut a larger value down to it.
    form.show();
    area->horizontalScrollBar()->setValue(250);
    area->verticalScrollBar()->setValue(350);
    ASSERT_NE(content->pos(), QPoint(0, 0)) << "the content has scrolled";

    // Impossible start values, so that an output the call did not set would be noticed.
    int left = -1, top = -1;
    MduMain::GetCtlAbsPos(control, left, top);
    EXPECT_EQ(QPoint(left, top), QPoint(13, 24));
    // On scrolled content the position counts from the content's corner: 300 + 5 = 305 and 400 + 6
    // = 406. Neither the area's own place at 50, 60 nor the scrolled distance enters, so the
    // result does not change when the user scrolls.
    MduMain::GetCtlAbsPos(deep, left, top);
    EXPECT_EQ(QPoint(left, top), QPoint(305, 406));
    MduMain::GetCtlAbsPos(&form, left, top);
    EXPECT_EQ(QPoint(left, top), QPoint(0, 0));
}

TEST(MduMainForms, SetFocusSafeFocusesTheControl)
{
    QWidget form;
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    second->move(0, 40);
    form.show();
    // Puts the focus elsewhere first, so that the check depends on SetFocusSafe and not on a
    // default.
    first->setFocus();
    MduMain::SetFocusSafe(&form, second);
    // Asks the form, not the application, for its focus widget, which works even when the window
    // is not active.
    EXPECT_EQ(form.focusWidget(), second);
    MduMain::SetFocusSafe(nullptr, nullptr);
}

TEST(MduMainChoosers, BrowseFolderGivesThePathOrNothing)
{
    ScriptedFileDialogs dialogs;
    // Answers are used in this order; an empty path plays the cancelled dialog.
    dialogs.answer(QString()).answer(u"/data/cards"_s);

    // Passed by reference: an empty title is filled in with the default, and the caller sees it.
    QString title;
    EXPECT_EQ(MduMain::BrowseFolder(nullptr, u"/data"_s, title), QString()) << "cancelled";
    EXPECT_EQ(title, u"ﾌｫﾙﾀﾞを選択してください"_s) << "the default title comes back to the caller";
    EXPECT_EQ(MduMain::BrowseFolder(nullptr, QString(), u"取込元の選択"_s), u"/data/cards"_s);

    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Kind::Folder);
    EXPECT_EQ(dialogs.requests()[0].title, u"ﾌｫﾙﾀﾞを選択してください"_s);
    EXPECT_EQ(dialogs.requests()[0].folder, u"/data"_s);
    EXPECT_EQ(dialogs.requests()[1].title, u"取込元の選択"_s);
}

TEST(MduMainChoosers, OpenFileDialogFillsTitleAndFolder)
{
    TempDir program;
    // Gives the dialog a known default folder to fall back on.
    AppPaths::setProgramFolder(program.path());
    ScriptedFileDialogs dialogs;
    dialogs.answer(u"/data/Kouji.csv"_s).answer(QString());

    // Blanks count as no folder. Both variables are filled in by the call, the folder with the
    // program folder and the title with the default.
    QString folder = u"  "_s, title;
    const QString filter = u"CSV (*.csv);;すべて (*)"_s;
    EXPECT_EQ(MduMain::OpenFileDialog(nullptr, filter, folder, title), u"/data/Kouji.csv"_s);
    EXPECT_EQ(folder, program.path());
    EXPECT_EQ(title, u"ファイルを開く"_s);
    // A folder and a title that are given reach the dialog unchanged, as the second request shows.
    EXPECT_EQ(MduMain::OpenFileDialog(nullptr, filter, u"/data"_s, u"価格ﾘｽﾄ"_s), QString());
    // Reset before the ASSERT below, which leaves the test at once on failure and would otherwise
    // pass the temporary folder on to later tests.
    AppPaths::setProgramFolder(QString());

    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Kind::OpenFile);
    EXPECT_EQ(dialogs.requests()[0].folder, program.path());
    EXPECT_EQ(dialogs.requests()[0].filter, filter);
    EXPECT_EQ(dialogs.requests()[1].folder, u"/data"_s);
    EXPECT_EQ(dialogs.requests()[1].title, u"価格ﾘｽﾄ"_s);
}
