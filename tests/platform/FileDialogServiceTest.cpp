#include "platform/FileDialogService.h"
#include "platform/NativeName.h"

#include "ScriptedMessages.h"
#include "TempDir.h"
#include "UserDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A save dialog starts in the documents folder, then where its kind of file was saved last,
// kept per kind in the settings file (so across sessions); a kept folder that is gone counts
// as none.
TEST(FileDialogService, ASaveStartsInTheDocumentsFolderThenWhereItsKindWasSavedLast)
{
    const UserDocuments documents;
    const TempDir pdfs, sheets, gone;
    const QString goneFolder = gone.file(u"gone"_s);
    QDir().mkpath(goneFolder);
    struct Step {
        const char* kind;
        QString answer;   // the chosen file, empty for a cancel
        QString startsIn; // the folder the dialog proposes its name in
    };
    const Step steps[] = {
        {"pdf", QString(), documents.path()}, // a cancel keeps nothing
        {"pdf", pdfs.file(u"a.pdf"_s), documents.path()},
        {"pdf", pdfs.file(u"b.pdf"_s), pdfs.path()},
        {"xlsx", sheets.file(u"c.xlsx"_s), documents.path()}, // each kind its own
        {"pdf", goneFolder + u"/d.pdf"_s, pdfs.path()},
        {"xlsx", QString(), sheets.path()},
    };
    for (const Step& step : steps) {
        ScriptedFileDialogs dialogs;
        dialogs.answer(step.answer);
        const QString chosen = FileDialogService::chooseSaveFileOfKind(nullptr, u"*.x"_s, QString::fromLatin1(step.kind),
                                                                       u"名前.x"_s, u"保存"_s);
        EXPECT_EQ(chosen, step.answer);
        ASSERT_EQ(dialogs.requests().size(), 1);
        EXPECT_EQ(dialogs.requests()[0].kind, FileDialogRequest::Kind::SaveFile);
        EXPECT_EQ(dialogs.requests()[0].folder, step.startsIn + u"/名前.x"_s) << step.kind;
    }
    QSettings settings(u"Tesvar"_s, AppPaths::programName());
    settings.sync();
    const QSettings stored(settings.fileName(), QSettings::NativeFormat);
    EXPECT_EQ(stored.value(u"SaveFolders/pdf"_s).toString(), goneFolder) << "kept in the settings file";
    QDir(goneFolder).removeRecursively();
    ScriptedFileDialogs dialogs;
    dialogs.answer(QString());
    FileDialogService::chooseSaveFileOfKind(nullptr, u"*.x"_s, u"pdf"_s, u"名前.x"_s, u"保存"_s);
    EXPECT_EQ(dialogs.requests().value(0).folder, documents.path() + u"/名前.x"_s) << "the kept folder is gone";
}

// A name made of a card folder's name that another system wrote in Shift_JIS (データ) is proposed as
// its text, so the new file is named in that text, not in the folder's bytes beside UTF-8 ones.
TEST(FileDialogService, ANameHoldingAFolderNamedInShiftJisIsProposedAsItsText)
{
    const UserDocuments documents;
    ScriptedFileDialogs dialogs;
    dialogs.answer(QString());
    FileDialogService::chooseSaveFileOfKind(nullptr, u"*.pdf"_s, u"pdf"_s,
                                            NativeName::decode("\x83\x66\x81\x5B\x83\x5E") + u"_評価書.pdf"_s, u"保存"_s);
    EXPECT_EQ(dialogs.requests().value(0).folder.toStdString(), (documents.path() + u"/データ_評価書.pdf"_s).toStdString());
}

// A proposed name that would pass a name's 255 bytes (a long folder name written in Shift_JIS grows
// as its text) is proposed with its stem cut by whole characters, its extension kept.
TEST(FileDialogService, AProposedNameFitsInANamesBytes)
{
    const UserDocuments documents;
    const QByteArray sjis = QByteArray("\x83\x66\x81\x5B\x83\x5E").repeated(28);   // データ × 28: 168 bytes, 252 as text
    const struct {
        const char* what;
        QString name;
        QString proposed;
    } rows[] = {
        {"Shift_JIS folder", NativeName::decode(sjis) + u"_評価書.pdf"_s, u"データ"_s.repeated(28).left(83) + u".pdf"_s},
        {"short", u"名前_評価書.pdf"_s, u"名前_評価書.pdf"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedFileDialogs dialogs;
        dialogs.answer(QString());
        FileDialogService::chooseSaveFileOfKind(nullptr, u"*.pdf"_s, u"pdf"_s, row.name, u"保存"_s);
        const QString proposed = dialogs.requests().value(0).folder.mid(documents.path().size() + 1);
        EXPECT_EQ(proposed, row.proposed);
        EXPECT_LE(proposed.toUtf8().size(), 255);
    }
}
