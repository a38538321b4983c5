#include "platform/FileDialogService.h"
#include "platform/FolderStaging.h"
#include "platform/NativeName.h"
#include "widgets/DialogServices.h"
#include "widgets/FileChooser.h"
#include "widgets/MousePointer.h"

#include "Printers.h"
#include "ScriptedMessages.h"
#include "ShiftJisFolder.h"
#include "TempDir.h"
#include "UserDocuments.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kData = "\x83\x66\x81\x5B\x83\x5E"; // データ in Shift_JIS
const QByteArray kTa = "\x83\x5E";                   // タ in Shift_JIS

// A name as the chooser shows it.
QString seen(const QByteArray& bytes)
{
    return NativeName::shown(NativeName::decode(bytes));
}

// Takes from the user the right to read the folder for its lifetime: its mode is 0000 and, as root
// reads any folder, a test run as root takes nobody's ids meanwhile. Both come back when it goes.
class RefusedFolder {
public:
    explicit RefusedFolder(const QString& folder) : m_path(NativeName::encode(folder))
    {
        struct stat status {};
        EXPECT_EQ(::stat(m_path.constData(), &status), 0);
        m_mode = status.st_mode & 07777;
        EXPECT_EQ(::chmod(m_path.constData(), 0), 0);
        if (m_root) {
            constexpr uid_t nobody = 65534;
            EXPECT_TRUE(::setegid(nobody) == 0 && ::seteuid(nobody) == 0) << "cannot take nobody's ids";
        }
    }
    ~RefusedFolder()
    {
        if (m_root && (::seteuid(m_user) != 0 || ::setegid(m_group) != 0))
            std::abort(); // no later test may run without root's ids
        ::chmod(m_path.constData(), m_mode);
    }
    RefusedFolder(const RefusedFolder&) = delete;
    RefusedFolder& operator=(const RefusedFolder&) = delete;

private:
    QByteArray m_path;
    mode_t m_mode = 0755;
    const uid_t m_user = ::geteuid();
    const gid_t m_group = ::getegid();
    const bool m_root = m_user == 0;
};

// What a user does in the chooser: open an entry (Enter on it), pick one, type a path and press
// Enter, press the OK button, go up (Backspace in the list), choose a filter (while the folder
// listed is refused to the user, or not), make a folder, see the folder listed go away, or look at
// what is shown (the names listed with their hints, and the note below them).
struct ChooserStep {
    enum Act { Open, Pick, Type, Ok, Up, Filter, FilterRefused, NewFolder, Remove, Look } act;
    QByteArray text = {}; // the entry's bytes, the typed text, the filter's number
};

struct ChooserRun {
    QString chosen;
    Qt::CursorShape pointer = Qt::BlankCursor; // the pointer while the chooser is open
    QStringList looks; // each: the folder shown below `base`, the name box, the names listed
};

QTreeWidgetItem* entryNamed(const QTreeWidget& entries, const QByteArray& name)
{
    const QList<QTreeWidgetItem*> items = entries.findItems(seen(name), Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1) << name.toStdString();
    return items.value(0);
}

void act(FileChooser& chooser, const ChooserStep& step, const QString& base, QStringList& looks)
{
    auto& entries = *chooser.findChild<QTreeWidget*>(u"entries"_s);
    auto& name = *chooser.findChild<QLineEdit*>(u"name"_s);
    switch (step.act) {
    case ChooserStep::Open:
    case ChooserStep::Pick:
        entries.setCurrentItem(entryNamed(entries, step.text));
        if (step.act == ChooserStep::Open)
            QTest::keyClick(&entries, Qt::Key_Return);
        break;
    case ChooserStep::Type:
        name.setText(QString::fromUtf8(step.text));
        QTest::keyClick(&name, Qt::Key_Return);
        break;
    case ChooserStep::Ok: chooser.findChild<QPushButton*>(u"ok"_s)->click(); break;
    case ChooserStep::Up: QTest::keyClick(&entries, Qt::Key_Backspace); break;
    case ChooserStep::Filter:
    case ChooserStep::FilterRefused: { // from the list the combo drops down, by the keyboard
        std::optional<RefusedFolder> refused;
        if (step.act == ChooserStep::FilterRefused)
            refused.emplace(chooser.folder());
        auto& filters = *chooser.findChild<QComboBox*>(u"filter"_s);
        filters.showPopup();
        filters.view()->setCurrentIndex(filters.model()->index(step.text.toInt(), 0));
        QTest::keyClick(filters.view(), Qt::Key_Return);
        break;
    }
    case ChooserStep::NewFolder:
        QTimer::singleShot(0, [text = QString::fromUtf8(step.text)] {
            auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr) << "no box asks for the folder's name";
            ask->setTextValue(text);
            ask->accept();
        });
        chooser.findChild<QPushButton*>(u"newFolder"_s)->click();
        break;
    case ChooserStep::Remove: ::rmdir(NativeName::encode(chooser.folder()).constData()); break;
    case ChooserStep::Look: {
        QStringList names;
        for (int i = 0; i < entries.topLevelItemCount(); ++i) {
            const QTreeWidgetItem& item = *entries.topLevelItem(i);
            names << item.text(0) + (item.toolTip(0).isEmpty() ? QString() : u'(' + item.toolTip(0) + u')');
        }
        const QString place = chooser.findChild<QLineEdit*>(u"place"_s)->text();
        const auto* note = chooser.findChild<QLabel*>(u"note"_s);
        looks << place.mid(base.size() + 1) + u" ["_s + name.text() + u"]: "_s + names.join(u',')
                     + (note->isHidden() ? QString() : u" / "_s + note->text());
        break;
    }
    }
}

// Runs `call` with the program's chooser installed, doing the steps in the chooser it opens; a
// chooser still open after them is cancelled.
ChooserRun drive(const std::vector<ChooserStep>& steps, const QString& base, const std::function<QString()>& call)
{
    FileDialogs real;
    const FileDialogService::Override installed(real);
    ChooserRun outcome;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* chooser = qobject_cast<FileChooser*>(modal);
        if (!chooser) {
            ADD_FAILURE() << "the program's chooser is not open";
            if (modal)
                modal->close();
            return;
        }
        if (const QCursor* pointer = QGuiApplication::overrideCursor())
            outcome.pointer = pointer->shape();
        for (const ChooserStep& step : steps)
            act(*chooser, step, base, outcome.looks);
        if (chooser->isVisible())
            chooser->findChild<QPushButton*>(u"cancel"_s)->click();
    });
    outcome.chosen = call();
    return outcome;
}

} // namespace

// The chooser lists, enters and gives back names by their bytes: a folder another system named
// in Shift_JIS and the files in it are shown, opened and written to; what cannot be a file to
// open (a FIFO) is listed and refused without the chooser waiting on it.
TEST(FileChooser, ChoosesFoldersAndFilesNamedInShiftJis)
{
    using Kind = FileDialogRequest::Kind;
    using S = ChooserStep;
    const QByteArray d = kData + '/';
    const QString texts = u"テキスト (*.txt);;CSV (*.CSV);;すべて (*.*)"_s, pdf = u"PDFファイル (*.pdf)"_s;
    const QString overwrite = u"c.pdf は既に存在します。上書きしますか？"_s;
    const QString ta = seen(kTa) + u"(Shift_JIS の名前：タ)"_s, pipe = u"pipe.txt(通常のファイルではないため選べません。)"_s;
    const QString listed = seen(kData) + u" []: "_s + ta;
    const auto inData = [&](const QString& name, const QString& files) { return seen(kData) + u" ["_s + name + u"]: "_s + ta + files; };
    const QString rootFolders = u"link,"_s + seen(kData) + u"(Shift_JIS の名前：データ)"_s;
    struct Row {
        const char* what;
        Kind kind;
        QByteArray start; // below the test's folder
        QString filter;
        std::vector<S> steps;
        QList<MessageAnswer> answers; // to the boxes the steps bring
        QByteArray chosen;            // below the test's folder; empty: nothing chosen
        QStringList boxes = {};
        QStringList looks = {};
    };
    const Row rows[] = {
        {"a file in the folder, entered and opened", Kind::OpenFile, "", texts,
         {{S::Open, kData}, {S::Open, "a.txt"}}, {}, d + "a.txt"},
        {"a typed path names the folder by its text", Kind::OpenFile, "", texts,
         {{S::Type, "データ/a.txt"}}, {}, d + "a.txt"},
        {"the folder itself, picked", Kind::Folder, "", {}, {{S::Pick, kData}, {S::Ok}}, {}, kData},
        {"a folder inside it, entered", Kind::Folder, kData, {}, {{S::Open, kTa}, {S::Ok}}, {}, d + kTa},
        {"the folder above, gone up to", Kind::Folder, d + kTa, {}, {{S::Up}, {S::Ok}}, {}, kData},
        {"a link to the folder is entered as a folder", Kind::Folder, "", {},
         {{S::Open, "link"}, {S::Look}, {S::Ok}}, {}, "link", {}, {u"link []: "_s + ta}},
        {"a new file, its kind's extension added, from a proposal in a folder that is gone", Kind::SaveFile,
         d + "gone/評価書.pdf", pdf, {{S::Look}, {S::Type, "新規"}}, {}, d + "新規.pdf", {},
         {seen(kData) + u" [評価書.pdf]: "_s + ta + u",c.pdf"_s}},
        {"an existing file: no keeps the chooser open", Kind::SaveFile, kData, pdf,
         {{S::Pick, "c.pdf"}, {S::Ok}, {S::Look}}, {MessageAnswer::No}, "", {overwrite},
         {seen(kData) + u" [c.pdf]: "_s + ta + u",c.pdf"_s}},
        {"an existing file typed without extension: yes writes over it", Kind::SaveFile, kData, pdf,
         {{S::Type, "c"}}, {MessageAnswer::Yes}, d + "c.pdf", {overwrite}},
        {"each filter lists its files, folders always, hidden ones never", Kind::OpenFile, kData, texts,
         {{S::Look}, {S::Filter, "1"}, {S::Look}, {S::Filter, "2"}, {S::Look}}, {}, "", {},
         {listed + u",a.txt,"_s + pipe, listed + u",b.csv"_s, listed + u",a.txt,b.csv,c.pdf,"_s + pipe}},
        {"the older filter form", Kind::OpenFile, kData, u"ﾃｷｽﾄﾌｧｲﾙ(*.TXT;*.CSV)|*.TXT;*.CSV"_s, {{S::Look}}, {}, "",
         {}, {listed + u",a.txt,b.csv,"_s + pipe}},
        {"a FIFO is listed but not chosen", Kind::OpenFile, kData, texts, {{S::Open, "pipe.txt"}, {S::Look}},
         {MessageAnswer::Ok}, "", {u"pipe.txt は通常のファイルではないため選べません。"_s},
         {seen(kData) + u" [pipe.txt]: "_s + ta + u",a.txt,"_s + pipe}},
        {"a folder gone while listed is listed empty, with a note", Kind::OpenFile, d + kTa, texts,
         {{S::Remove}, {S::Filter, "1"}, {S::Look}}, {}, "", {},
         {seen(d + kTa) + u" []:  / このフォルダーを読み取れません。"_s}},
        {"a folder its mode refuses to the user is listed empty, with a note, till it may be read", Kind::OpenFile, kData,
         texts, {{S::FilterRefused, "1"}, {S::Look}, {S::Ok}, {S::Filter, "0"}, {S::Look}}, {}, "", {},
         {seen(kData) + u" []:  / このフォルダーを読み取れません。"_s, listed + u",a.txt,"_s + pipe}},
        {"a start that is gone starts at the nearest folder above it", Kind::Folder, d + "gone/deeper", {},
         {{S::Look}, {S::Ok}}, {}, kData, {}, {listed}},
        {"a new folder is made by its bytes, an existing name refused", Kind::Folder, kData, {},
         {{S::NewFolder, "c.pdf"}, {S::NewFolder, "新しい"}, {S::Ok}}, {MessageAnswer::Ok}, d + "新しい",
         {u"c.pdf は既に存在します。別の名前を指定してください。"_s}},
        {"typed patterns list the folders and the files they match, choose nothing, and give way to a filter chosen",
         Kind::OpenFile, kData, texts,
         {{S::Type, "*.CSV"}, {S::Look}, {S::Type, "*.csv;C*  p?pe.*"}, {S::Ok}, {S::Look}, {S::Filter, "0"}, {S::Look}},
         {}, "", {},
         {inData(u"*.CSV"_s, u",b.csv"_s), inData(u"*.csv;C*  p?pe.*"_s, u",b.csv,c.pdf,"_s + pipe),
          inData({}, u",a.txt,"_s + pipe)}},
        {"a typed path goes to its folder to list what its patterns match, which stay in other folders; a file named with a star is picked",
         Kind::OpenFile, "", texts,
         {{S::Type, "データ/*.pdf"}, {S::Look}, {S::Pick, "c.pdf"}, {S::Open, kTa}, {S::Look}, {S::Type, "../../a*"},
          {S::Look}, {S::Pick, "a*.txt"}, {S::Ok}},
         {}, "a*.txt", {},
         {inData(u"*.pdf"_s, u",c.pdf"_s), seen(d + kTa) + u" [*.pdf]: "_s, u" [a*]: "_s + rootFolders + u",a*.txt"_s}},
        {"typed patterns in a save list what they match; a name typed then gets the kind's extension",
         Kind::SaveFile, kData, pdf, {{S::Type, "*.TXT"}, {S::Look}, {S::Type, "新規"}}, {}, d + "新規.pdf", {},
         {inData(u"*.TXT"_s, u",a.txt,"_s + pipe)}},
        {"typed patterns in a folder that is not there are told; saving with patterns typed chooses nothing",
         Kind::SaveFile, "", pdf, {{S::Type, "gone/*.pdf"}, {S::Look}, {S::Type, "データ/*.PDF"}, {S::Ok}, {S::Look}},
         {MessageAnswer::Ok}, "", {u"gone が見つかりません。"_s},
         {u" [gone/*.pdf]: "_s + rootFolders, inData(u"*.PDF"_s, u",c.pdf"_s)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir root;
        const QByteArray base = NativeName::encode(root.path());
        ASSERT_EQ(::chmod(base.constData(), 0755), 0) << "open to every user, as a user's own folder is";
        const ShiftJisFolder folder(root.path(), kData);
        const ShiftJisFolder inner(folder.path(), kTa);
        ASSERT_TRUE(folder.made() && inner.made());
        for (const QByteArray file : {"a.txt", "b.csv", "c.pdf", ".hidden.txt"})
            ASSERT_TRUE(folder.write(file, file));
        ASSERT_EQ(::mkfifo(folder.bytes("pipe.txt").constData(), 0644), 0);
        ASSERT_EQ(::symlink(folder.bytes().constData(), (base + "/link").constData()), 0);
        root.write(u"a*.txt"_s, "a*.txt");

        ScriptedMessages messages;
        for (MessageAnswer answer : row.answers)
            messages.answer(answer);
        const QString start = NativeName::decode(base + '/' + row.start);
        const ChooserRun outcome = drive(row.steps, seen(base), [&] {
            if (row.kind == Kind::Folder)
                return FileDialogService::chooseFolder(nullptr, start, u"フォルダーの選択"_s);
            if (row.kind == Kind::SaveFile)
                return FileDialogService::chooseSaveFile(nullptr, row.filter, start, u"保存"_s);
            return FileDialogService::chooseOpenFile(nullptr, row.filter, start, u"開く"_s);
        });

        EXPECT_EQ(NativeName::encode(outcome.chosen), row.chosen.isEmpty() ? QByteArray() : base + '/' + row.chosen);
        QStringList boxes;
        for (const MessageRequest& box : messages.shown())
            boxes << box.text;
        EXPECT_EQ(boxes, row.boxes);
        EXPECT_EQ(outcome.looks, row.looks);
        if (row.kind == Kind::OpenFile && !outcome.chosen.isEmpty()) {
            EXPECT_EQ(folder.read("../" + row.chosen), row.chosen.mid(row.chosen.lastIndexOf('/') + 1)) << "opens by its bytes";
        }
        if (row.kind == Kind::Folder && !outcome.chosen.isEmpty()) {
            EXPECT_TRUE(FolderStaging::isFolder(outcome.chosen));
        }
    }
}

// A file of a kind saved in a folder named in Shift_JIS: the next save of that kind starts there;
// the settings file keeps the folder as its CP932 text. Asked amid a long step, the chooser shows
// the normal pointer.
TEST(FileChooser, TheNextSaveOfAKindStartsInTheShiftJisFolderTheLastWentTo)
{
    using S = ChooserStep;
    const UserDocuments documents;
    const ShiftJisFolder folder(documents.path(), kData);
    ASSERT_TRUE(folder.made());
    const auto save = [&](const std::vector<S>& steps) {
        return drive(steps, seen(NativeName::encode(documents.path())), [] {
            return FileDialogService::chooseSaveFileOfKind(nullptr, u"PDFファイル (*.pdf)"_s, u"pdf"_s, u"評価書.pdf"_s,
                                                           u"PDFファイルの保存"_s);
        });
    };
    const ChooserRun first = save({{S::Open, kData}, {S::Ok}});
    EXPECT_EQ(NativeName::encode(first.chosen), folder.bytes("評価書.pdf"));
    EXPECT_EQ(QSettings(u"Tesvar"_s, AppPaths::programName()).value(u"SaveFolders/pdf"_s).toString(),
              documents.path() + u"/データ"_s);
    ChooserRun second;
    {
        const BusyCursor busy;
        second = save({{S::Look}});
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the step's pointer comes back";
    }
    EXPECT_EQ(second.pointer, Qt::ArrowCursor);
    EXPECT_EQ(second.chosen, QString());
    EXPECT_EQ(second.looks, QStringList{seen(kData) + u" [評価書.pdf]: "_s});
}
