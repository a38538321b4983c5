// The new comparison table dialog driven as a user drives it, created by name and shown through
// its Disp: the two modes and their lists, the refusals, the question, the tables it builds.
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/forms/FrmHijunNew.h"
#include "hijun/forms/HijunForms.h"
#include "HijunFrameSupport.h"
#include "KomokuTestSupport.h"
#include "platform/AppPaths.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "screens/MduMainForms.h"
#include "ScriptedMessages.h"
#include "widgets/MousePointer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Not among the names stored by the fixture, so the dialog has to take it as typed text and any
// frame under it comes from the run being tested.
const QString kName = u"当社版"_s;
const QString kNoFolder = u"ﾌｫﾙﾀﾞが指定されていません。指定してください。"_s;
// The end of a creation names the table it made and says that its values are still empty.
QString madeText(const QString& where, const QString& what)
{
    // The caller passes the two middle lines complete with their labels, because the labels differ
    // between the card-storage folder and a card. The region line comes first, then the use or
    // symbol.
    return u"比準表名　：当社版\r\n"_s + where + u"\r\n"_s + what
           + u"\r\nで比準表を作成しました。\r\n格差と基準はまだ空です。比準表登録で入力してください。"_s;
}

// A card's Terrion.MDB: neighbourhoods (code, symbol, region kind, use), similar regions (code,
// symbol, neighbourhood code).
void createTerrion(const QString& folder, const QList<std::tuple<qint32, qint32, qint32, QString>>& jyokyo,
                   const QList<std::tuple<qint32, QString, qint32>>& ruiji)
{
    dao::DatabasePtr db = dao::Database::create(folder + u"/Terrion.MDB"_s);
    createTableOf(*db, ClsTVer());
    db->execute(u"INSERT INTO T_VER VALUES (1, 2025, 1, 1, 'VALMORA_V7')"_s);
    // Both tables are made even when no rows follow. A bare card thus has a readable database with
    // nothing in it, which is a different case from a card without the file.
    createTableOf(*db, ClsTTRJyokyo());
    createTableOf(*db, ClsTTRRuiji());
    for (const auto& [code, fugou, kind, use] : jyokyo)
        addRow(*db, u"T_JYOKYO"_s, {{u"F_CODE"_s, code}, {u"F_FUGOU"_s, fugou}, {u"F_CHIIKI_KBN"_s, kind}, {u"F_YOUTO_NAME"_s, use}});
    for (const auto& [code, fugou, parent] : ruiji)
        addRow(*db, u"T_RUIJI"_s, {{u"F_CODE"_s, code}, {u"F_FUGOU"_s, fugou}, {u"F_JYOKYO_CODE"_s, parent}});
    // Closed before the dialog runs, since the tests expect the list of open databases to be empty
    // afterwards and a connection left here would be counted.
    db->close();
}

void createHijun(const QString& folder, const QStringList& names = {})
{
    const QString path = folder + u"/Hijun.MDB"_s;
    // Starts from an empty file even if the folder already has one, so tests can call this again
    // to wipe the tables between cases. A missing file is no problem: the removal then does
    // nothing.
    QFile::remove(path);
    dao::DatabasePtr db = createHijunDb(path);
    qint32 code = 0;
    // The rows carry just a code and a name. Codes count up from 1, and a name may be given twice,
    // which yields two rows of the same table name.
    for (const QString& name : names)
        addRow(*db, u"T_MAIN"_s, {{u"F_CODE"_s, ++code}, {u"F_HIJUN_NAME"_s, name}});
    db->close();
}

// Reads what is stored through a connection of its own, after the dialog has finished. The frame
// is taken before the database is closed.
Frame framesIn(const QString& folder)
{
    dao::DatabasePtr db = dao::Database::open(folder + u"/Hijun.MDB"_s);
    const Frame frame = storedFrame(*db);
    db->close();
    return frame;
}

QStringList texts(const ScriptedMessages& boxes)
{
    QStringList out;
    for (const MessageRequest& box : boxes.shown())
        out << box.text;
    return out;
}

QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The control has the focus of its window (the window itself need not be active).
bool hasFocus(const QWidget* control)
{
    // Asks the window of the control, not the application, which works while another window is
    // active. A widget inside the control counts too, as a compound control may pass the focus to
    // a part of itself.
    const QWidget* focus = control->window()->focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Boxes that also note the progress bar at each box.
class WatchedMessages : public ScriptedMessages {
public:
    // Set by the test once the dialog exists. Until then a dash is noted in place of the two
    // numbers.
    QProgressBar* bar = nullptr;
    QStringList bars; // "value/maximum"

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        // Noted before the scripted answer is given, so the entry shows the bar as it stood when
        // the box appeared and not after the dialog went on.
        bars << (bar ? u"%1/%2"_s.arg(bar->value()).arg(bar->maximum()) : u"-"_s);
        return ScriptedMessages::present(request);
    }
};

struct Outcome {
    // Stays at -1 if Disp hands back no value. The dialog is expected to return 1 after creating a
    // table and 2 when it is closed without one.
    int result = -1;
    bool stayedOpen = false; // still shown after the user's acts
};

struct FrmHijunNewTest : ::testing::Test {
    // The folders cover the situations the dialog can meet: the card-storage folder, a complete
    // card, a card with empty tables, and cards that lack either Hijun.MDB or Terrion.MDB.
    TempDir program, storage, card, bareCard, cardNoHijun, cardNoTerrion;
    // Set by run and used by the helpers below. The dialog is hidden when it ends, not destroyed,
    // so its controls can still be read until the test unloads it.
    FrmHijunNew* form = nullptr;

    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        AppPaths::setProgramFolder(program.path());
        // The path that counts as the card-storage folder. The dialog compares what it is opened
        // on with this and takes another folder as a card.
        MduValmora::SetCardFolder(storage.path());
        HijunForms::Register();
        // One name is stored twice and the names are out of order, so the name list has to drop
        // the repeat and sort. The error test later expects exactly these three rows to be left.
        createHijun(storage.path(), {u"B表"_s, u"A表"_s, u"B表"_s});
        createHijun(card.path());
        // Codes, symbols and the order of the rows disagree: code 10 is symbol 3, and code 20 is B
        // while 21 is A. Neighbourhood 2 has no use, and similar region B refers to code 99, which
        // is missing.
        createTerrion(card.path(),
                      {{10, 3, 3, u"普通商業地域"_s}, {11, 1, 1, u"標準住宅地域"_s}, {12, 2, 1, u""_s}},
                      {{20, u"B"_s, 99}, {21, u"A"_s, 10}});
        createHijun(bareCard.path());
        createTerrion(bareCard.path(), {}, {});
        createTerrion(cardNoHijun.path(), {{10, 3, 3, u"普通商業地域"_s}}, {});
        createHijun(cardNoTerrion.path());
    }
    void TearDown() override
    {
        for (QWidget* loaded : MduMain::LoadedForms())
            MduMain::UnloadFormInstance(loaded);
        // Unloading may only schedule the deletion, and no event loop runs between tests, so the
        // deletions are sent here, while the folders still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPaths::setProgramFolder(QString());
    }

    template <typename T>
    T* child(const char* name) const
    {
        // A control that is not found fails the test but does not stop it, and null is returned.
        // Callers use the result directly, so the name must be right.
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* cbo(const char* name) const { return child<QComboBox>(name); }

    // Loads the dialog by name and shows it on the folder; the user acts in it; it is closed
    // with the close box when it is still open.
    Outcome run(const QString& path, const std::function<void()>& user = [] {})
    {
        QWidget* loaded = MduMain::CreateFormByName(u"FrmHijunNew"_s);
        form = qobject_cast<FrmHijunNew*>(loaded);
        EXPECT_NE(form, nullptr);
        Outcome outcome;
        // Disp does not return until the dialog is hidden, so the acts of the user are queued
        // beforehand and run inside its event loop. The captured references stay valid because
        // this function is still waiting in Disp at that time.
        QTimer::singleShot(0, [&] {
            user();
            // Read before the dialog is closed here, to tell a dialog that the acts themselves
            // closed from one that remained open. Without the close that follows, Disp would keep
            // waiting.
            outcome.stayedOpen = form->isVisible();
            if (outcome.stayedOpen)
                form->close();
        });
        // Called by name, as the rest of the program does for forms created by name. The outer
        // check fails if no such method with these argument types exists.
        EXPECT_TRUE(QMetaObject::invokeMethod(loaded, "Disp", Q_RETURN_ARG(int, outcome.result),
                                              Q_ARG(QString, path)));
        return outcome;
    }
    // Chooses the entries by text (the region or side first), types the name and presses OK.
    void choose(const QString& name, const QString& chiiki, const QString& youto)
    {
        // Typed into the edit field instead of picked, because a new table name is not in the
        // list.
        cbo("CboHijun")->setEditText(name);
        // The region or side goes first since it rebuilds the second list. A text that is not
        // found gives index -1; the assertions below then leave this helper before OK is pressed,
        // and run closes the dialog.
        cbo("CboChiiki")->setCurrentIndex(cbo("CboChiiki")->findText(chiiki));
        cbo("CboYouto")->setCurrentIndex(cbo("CboYouto")->findText(youto));
        ASSERT_EQ(cbo("CboChiiki")->currentText(), chiiki);
        ASSERT_EQ(cbo("CboYouto")->currentText(), youto);
        child<QPushButton>("CmdOK")->click();
    }
    // The dialog after a run that created nothing: open, usable, no status text, no database held.
    void expectIdle() const
    {
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(child<QLabel>("LblMsg")->text(), QString());
        EXPECT_FALSE(MousePointer::isHourglass());
        EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
    }
};

} // namespace

TEST_F(FrmHijunNewTest, TheFolderDecidesTheModeAndItsLists)
{
    ScriptedMessages boxes; // no box on any of these
    // Position and region kind agree: the all entry is at 0, so kind 1 is at index 1 and kind 8 at
    // index 8. Another test uses the index as the kind.
    const QStringList regions = {u"(全ての地域)"_s, u"住宅地域"_s, u"別荘地域"_s, u"商業地域"_s, u"工業地域"_s,
                                 u"宅地見込地地域"_s, u"林地地域"_s, u"田地地域"_s, u"畑地地域"_s};
    struct Case {
        QString path;
        QString lblChiiki, lblYouto;
        QStringList names, chiiki, youto;
    };
    // The second case is the same folder with a slash at the end and must still be recognised as
    // the card storage. The card offers no names because its table file is empty.
    const Case cases[] = {
        {storage.path(), u"地域名"_s, u"用途名"_s, {u"A表"_s, u"B表"_s}, regions, {u"(全ての用途)"_s}},
        {storage.path() + u"/"_s, u"地域名"_s, u"用途名"_s, {u"A表"_s, u"B表"_s}, regions, {u"(全ての用途)"_s}},
        {card.path(), u"近・類区分"_s, u"符号"_s, {}, {u"近隣地域"_s, u"類似地域"_s}, {u"1"_s, u"2"_s, u"3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome outcome = run(c.path, [&] {
            EXPECT_EQ(form->windowTitle(), u"比準表新規作成"_s);
            EXPECT_EQ(child<QLabel>("LblChiiki")->text(), c.lblChiiki);
            EXPECT_EQ(child<QLabel>("LblYouto")->text(), c.lblYouto);
            // the guide names the fields the mode shows
            EXPECT_TRUE(child<QLabel>("Label1")->text().startsWith(
                u"比準表名を選択又は入力した後に"_s + c.lblChiiki + u"・"_s + c.lblYouto + u"を選択して"_s))
                << child<QLabel>("Label1")->text().toStdString();
            EXPECT_EQ(entries(cbo("CboHijun")), c.names);
            EXPECT_EQ(cbo("CboHijun")->currentText(), QString()) << "no name is proposed";
            EXPECT_EQ(entries(cbo("CboChiiki")), c.chiiki);
            EXPECT_EQ(cbo("CboChiiki")->currentIndex(), 0);
            EXPECT_EQ(entries(cbo("CboYouto")), c.youto);
            EXPECT_EQ(cbo("CboYouto")->currentIndex(), 0);
            EXPECT_EQ(child<QLabel>("LblMsg")->text(), QString());
        });
        EXPECT_TRUE(outcome.stayedOpen);
        // A plain close after looking at the lists counts as nothing created.
        EXPECT_EQ(outcome.result, 2);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(dao::Database::openDatabases().isEmpty());
        MduMain::UnloadFormInstance(form);
    }
    // 閉じる hides the dialog as the close box does.
    const Outcome closed = run(storage.path(), [&] { child<QPushButton>("CmdCancel")->click(); });
    // The button has hidden the dialog already, so run did not have to close it.
    EXPECT_FALSE(closed.stayedOpen);
    EXPECT_EQ(closed.result, 2);
}

TEST_F(FrmHijunNewTest, EachStepReportsTheFolderProblemItMeets)
{
    const QString missing = storage.path() + u"/none"_s;
    struct Case {
        QString path;
        QStringList boxes;
        int chiiki, youto; // entries in the two lists
    };
    // The boxes are listed in the order in which filling the dialog meets the problem. What could
    // still be read stays usable: the card without Hijun.MDB has its 2 sides and 1 symbol, the one
    // without Terrion.MDB its 2 sides and no symbols.
    const Case cases[] = {
        {u""_s, {u"指定した取り込み先のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。"_s, kNoFolder, kNoFolder}, 0, 0},
        {missing,
         {u"指定したﾌｫﾙﾀﾞ\r\n"_s + missing + u"\r\nは存在しません。指定し直してください。"_s,
          u"指定したﾌｫﾙﾀﾞが存在しません。指定してください。"_s},
         0, 0},
        {cardNoHijun.path(),
         {u"指定したﾌｫﾙﾀﾞ\r\n"_s + cardNoHijun.file(u"Hijun.MDB"_s) + u"\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"_s,
          u"指定したﾌｫﾙﾀﾞ\r\n"_s + cardNoHijun.file(u"Hijun.MDB"_s) + u"\r\nには比準ﾃﾞｰﾀが存在しません。指定し直してください。"_s},
         2, 1},
        {cardNoTerrion.path(),
         {u"指定したﾌｫﾙﾀﾞ\r\n"_s + cardNoTerrion.file(u"Terrion.MDB"_s)
          + u"\r\nには当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。"_s},
         2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedMessages boxes;
        // As many answers as expected boxes, so a box too many is noticed as well as one too few.
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            boxes.answer(MessageAnswer::Ok);
        const Outcome outcome = run(c.path, [&] {
            EXPECT_EQ(cbo("CboChiiki")->count(), c.chiiki);
            EXPECT_EQ(cbo("CboYouto")->count(), c.youto);
        });
        EXPECT_EQ(texts(boxes), c.boxes);
        for (const MessageRequest& box : boxes.shown()) {
            EXPECT_EQ(box.icon, MessageIcon::Warning);
            EXPECT_EQ(box.title, AppPaths::programName());
        }
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        MduMain::UnloadFormInstance(form);
    }
}

TEST_F(FrmHijunNewTest, ChoosingARegionOrSideRebuildsTheSecondList)
{
    ScriptedMessages boxes;
    run(storage.path(), [&] {
        // The list index equals the region kind here, because the all entry occupies index 0.
        for (int kind = 1; kind <= 8; ++kind) {
            cbo("CboChiiki")->setCurrentIndex(kind);
            EXPECT_EQ(entries(cbo("CboYouto")), QStringList{u"(全ての用途)"_s} + useNames(kind)) << kind;
            EXPECT_EQ(cbo("CboYouto")->currentIndex(), 0);
        }
        cbo("CboChiiki")->setCurrentIndex(0);
        EXPECT_EQ(entries(cbo("CboYouto")), QStringList{u"(全ての用途)"_s});
    });
    MduMain::UnloadFormInstance(form);

    run(card.path(), [&] {
        cbo("CboChiiki")->setCurrentIndex(1);
        // The similar region whose neighbourhood is missing shows its own symbol only.
        EXPECT_EQ(entries(cbo("CboYouto")), (QStringList{u"A-近隣地域3"_s, u"B"_s}));
        // The entry carries the code of the region, not its symbol. A has code 21 and stands
        // before B with code 20, so the list goes by symbol.
        EXPECT_EQ(cbo("CboYouto")->itemData(0).toInt(), 21);
        cbo("CboChiiki")->setCurrentIndex(0);
        EXPECT_EQ(entries(cbo("CboYouto")), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        // Symbol 3 is last in the list but was stored first, with code 10.
        EXPECT_EQ(cbo("CboYouto")->itemData(2).toInt(), 10);
    });
}

TEST_F(FrmHijunNewTest, OkRefusesAnIncompleteChoiceAndFocusesIt)
{
    struct Case {
        QString path;
        // Boxes that opening on the folder raises before OK is pressed; the missing folder raises
        // two.
        int openingBoxes;
        QString name;
        int side; // -1: leave the region or side list as it is
        QString text;
        const char* control;
    };
    // A name of two blanks counts as no name. The missing folder leaves the region list empty, and
    // the bare card offers both sides but no symbol under either, so each case stops at a
    // different field.
    const Case cases[] = {
        {storage.path(), 0, u"  "_s, -1, u"比準表名が未入力です。入力してください。"_s, "CboHijun"},
        {storage.path() + u"/none"_s, 2, kName, -1, u"地域が選択されていません。"_s, "CboChiiki"},
        {bareCard.path(), 0, kName, 1, u"用途が選択されていません。"_s, "CboYouto"},
        {bareCard.path(), 0, kName, 0, u"用途が選択されていません。"_s, "CboYouto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedMessages boxes;
        // One answer more than the opening boxes, for the refusal itself: with 2 opening boxes the
        // loop gives 3.
        for (int i = 0; i <= c.openingBoxes; ++i)
            boxes.answer(MessageAnswer::Ok);
        const Outcome outcome = run(c.path, [&] {
            cbo("CboHijun")->setEditText(c.name);
            if (c.side >= 0)
                cbo("CboChiiki")->setCurrentIndex(c.side);
            child<QPushButton>("CmdOK")->click();
            EXPECT_TRUE(hasFocus(child<QWidget>(c.control)));
            expectIdle();
        });
        ASSERT_EQ(boxes.shown().size(), c.openingBoxes + 1);
        EXPECT_EQ(boxes.shown().last().text, c.text);
        EXPECT_EQ(boxes.shown().last().icon, MessageIcon::Warning);
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        MduMain::UnloadFormInstance(form);
    }
    // The fixture stores name rows here, so items would never be empty and the ranks are checked
    // instead. The bare card started without rows, so its items can be checked directly.
    EXPECT_TRUE(framesIn(storage.path()).ranks.isEmpty());
    EXPECT_TRUE(framesIn(bareCard.path()).items.isEmpty());
}

TEST_F(FrmHijunNewTest, TheQuestionNamesTheChoiceAndNoBuildsNothing)
{
    struct Case {
        QString path, chiiki, youto, text;
    };
    const Case cases[] = {
        {storage.path(), u"住宅地域"_s, u"標準住宅地域"_s,
         u"比準表名　：当社版\r\n地域名　　：住宅地域\r\n用途名　　：標準住宅地域\r\nで比準表を作成します。よろしいですか？"_s},
        {card.path(), u"類似地域"_s, u"A-近隣地域3"_s,
         u"比準表名　：当社版\r\n近・類似区分：類似地域\r\n符号名　　　：A-近隣地域3\r\nで比準表を作成します。よろしいですか？"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedMessages boxes;
        // A single answer: after No there must be neither an end message nor a warning.
        boxes.answer(MessageAnswer::No);
        const Outcome outcome = run(c.path, [&] {
            choose(kName, c.chiiki, c.youto);
            expectIdle();
        });
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.text);
        EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Question);
        EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
        // The question starts on No, so pressing Enter without reading does not build a table.
        EXPECT_EQ(boxes.shown()[0].defaultButton, MessageAnswer::No);
        EXPECT_TRUE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 2);
        EXPECT_TRUE(framesIn(c.path).ranks.isEmpty());
        MduMain::UnloadFormInstance(form);
    }
}

TEST_F(FrmHijunNewTest, BuildsTheFramesOfTheChoiceWithOneProgressStepPerRegionKind)
{
    // Frames in the card storage belong to no region of a card, hence the two zeros and the empty
    // symbol. In a card a neighbourhood has 1 with its number, and a similar region has 2, 0 and
    // its letter.
    const auto storageKey = [](qint32 kind, const QString& use) { return FrameKey{kName, kind, use, 0, 0, u""_s}; };
    struct Case {
        QString path, chiiki, youto;
        QList<FrameKey> keys; // in the order they are built
    };
    QList<FrameKey> everyUse;
    for (qint32 kind = 1; kind <= 8; ++kind)
        for (const QString& use : useNames(kind))
            everyUse << storageKey(kind, use);
    // The forest case takes 4 keys from position 20 - 6 = 14 on, which are the uses of kind 6; the
    // last two keys belong to kinds 7 and 8. Similar region A gets kind 3 and its use from
    // neighbourhood 3, the one it is tied to.
    const Case cases[] = {
        {storage.path(), u"(全ての地域)"_s, u"(全ての用途)"_s, everyUse},
        {storage.path(), u"林地地域"_s, u"(全ての用途)"_s, everyUse.mid(everyUse.size() - 6, 4)},
        {storage.path(), u"住宅地域"_s, u"標準住宅地域"_s, {storageKey(1, u"標準住宅地域"_s)}},
        {card.path(), u"近隣地域"_s, u"3"_s, {{kName, 3, u"普通商業地域"_s, 1, 3, u""_s}}},
        {card.path(), u"類似地域"_s, u"A-近隣地域3"_s, {{kName, 3, u"普通商業地域"_s, 2, 0, u"A"_s}}},
    };
    // The position of the forest uses is counted from the end of this list, so its length is
    // confirmed before any case runs.
    ASSERT_EQ(everyUse.size(), 20);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + u" "_s + c.chiiki + u" "_s + c.youto).toStdString());
        // Clears what the fixture or the case before left in this folder, so the stored frames can
        // be compared with those of this case alone.
        createHijun(c.path);
        WatchedMessages boxes;
        boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
        const Outcome outcome = run(c.path, [&] {
            // The bar exists only once the dialog has been created, so it is handed over here,
            // before OK brings up the first box.
            boxes.bar = child<QProgressBar>("PBar");
            choose(kName, c.chiiki, c.youto);
        });
        EXPECT_FALSE(outcome.stayedOpen);
        EXPECT_EQ(outcome.result, 1);
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].text,
                  c.path == storage.path() ? madeText(u"地域名　　："_s + c.chiiki, u"用途名　　："_s + c.youto)
                                           : madeText(u"近・類似区分："_s + c.chiiki, u"符号名　　　："_s + c.youto));
        EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Information);
        // One step is expected per region kind, not per use: the 20 uses of all regions make 8
        // steps, and a single region or a card makes 1.
        const qsizetype kinds = c.path == storage.path() && c.chiiki == u"(全ての地域)"_s ? 8 : 1;
        // The question comes while the bar is still at its resting 0 of 100. At the end message it
        // is full, 8/8 or 1/1, since the placeholder is replaced in both places. Afterwards it has
        // to be back at rest.
        EXPECT_EQ(boxes.bars, (QStringList{u"0/100"_s, u"%1/%1"_s.arg(kinds)}));
        EXPECT_EQ(child<QProgressBar>("PBar")->maximum(), 100);
        EXPECT_EQ(child<QProgressBar>("PBar")->value(), 0);
        expectIdle();
        Frame expected;
        // Added in the order of building, so the expected frame is put together the way the stored
        // one should be.
        for (const FrameKey& key : c.keys)
            expected = expected + catalogueFrame(key);
        EXPECT_FRAME_EQ(framesIn(c.path), expected);
        MduMain::UnloadFormInstance(form);
    }
}

TEST_F(FrmHijunNewTest, AnExistingNameGainsOnlyTheFramesItLacks)
{
    // The first two keys are equal: the second run asks for a frame the table already has, the
    // third for another use under the same name.
    const QList<FrameKey> keys = {{kName, 1, u"優良住宅地域"_s, 0, 0, u""_s}, {kName, 1, u"優良住宅地域"_s, 0, 0, u""_s},
                                  {kName, 1, u"混在住宅地域"_s, 0, 0, u""_s}};
    createHijun(storage.path());
    Frame expected;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
        const Outcome outcome = run(storage.path(), [&] {
            // From the second run on the name is offered, once.
            EXPECT_EQ(entries(cbo("CboHijun")), i == 0 ? QStringList() : QStringList{kName});
            choose(kName, u"住宅地域"_s, keys[i].youto);
        });
        // The repeated run ends as a success too, although it has nothing to add.
        EXPECT_EQ(outcome.result, 1);
        // The second run must leave the stored frame as it was, so nothing is added to the
        // expectation for it.
        if (i != 1)
            expected = expected + catalogueFrame(keys[i]);
        EXPECT_FRAME_EQ(framesIn(storage.path()), expected);
        MduMain::UnloadFormInstance(form);
    }
}

TEST_F(FrmHijunNewTest, ARegionWithoutAUseIsRefusedBeforeBuilding)
{
    ScriptedMessages boxes;
    // Two answers, because the question is asked before the missing use is noticed. The refusal
    // therefore follows a Yes.
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    const Outcome outcome = run(card.path(), [&] {
        // This neighbourhood is stored with an empty use, so its symbol can be chosen but gives no
        // catalogue group to build from.
        choose(kName, u"近隣地域"_s, u"2"_s);
        expectIdle();
    });
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, u"用途名の指定が完了してません。指定を行ってから実行してください。"_s);
    EXPECT_EQ(boxes.shown()[1].icon, MessageIcon::Warning);
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ(outcome.result, 2);
    EXPECT_TRUE(framesIn(card.path()).items.isEmpty());
}

TEST_F(FrmHijunNewTest, AnErrorWhileBuildingIsShownAndNothingOfTheNewTableStays)
{
    {
        // Rank rows may not share a row number: the second item with ranks fails.
        dao::DatabasePtr db = dao::Database::open(storage.file(u"Hijun.MDB"_s));
        dao::IndexDef once;
        once.name = u"RowOnce"_s;
        once.fields = {u"F_ROW"_s};
        once.unique = true;
        db->createIndex(u"T_MIDASHI"_s, once);
        // Must be closed before the dialog opens the same file. The index stays in the file and
        // takes effect during the build.
        db->close();
    }
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Yes).answer(MessageAnswer::Ok);
    const Outcome outcome = run(storage.path(), [&] {
        choose(kName, u"住宅地域"_s, u"優良住宅地域"_s);
        expectIdle();
    });
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, u"原因不明ｴﾗｰ"_s);
    // The engine's number for a duplicate value in a unique index, which shows that the build
    // failed at the prepared spot and not for some other reason.
    EXPECT_TRUE(boxes.shown()[1].text.contains(u"ｴﾗｰ番号：3022"_s)) << boxes.shown()[1].text.toStdString();
    EXPECT_TRUE(outcome.stayedOpen);
    EXPECT_EQ(outcome.result, 2);
    const Frame stored = framesIn(storage.path());
    EXPECT_EQ(stored.items.size(), 3); // the three name rows of the fixture alone
    // The first item with ranks went in before the error, so an empty list shows that what had
    // been written was taken back, not just that building stopped.
    EXPECT_TRUE(stored.ranks.isEmpty());
}
