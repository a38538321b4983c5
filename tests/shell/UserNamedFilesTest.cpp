// The files a user names in a folder another system named in Shift_JIS: each is written or read by
// the bytes of its path, and a box that names one shows it as a person reads it.
#include "FakeDesktop.h"
#include "records/RecordAccess.h"
#include "ShellAppSupport.h"
#include "ShiftJisFolder.h"
#include "import/HijunImportStore.h"
#include "platform/XlsxSheet.h"
#include "platform/jet/JetReader.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// Takes a folder whose name is Shift_JIS bytes through printing, opening a PDF, saving a sheet,
// copying a Jet database and reading one for an import. Each row of the table puts its input files
// there by their bytes, queues the answers for its boxes and runs one step; the loop then checks
// the step's result, the number and wording of the boxes and the first and last bytes of the file
// left behind. The helpers here serve those steps: one prints a page, the other checks a database
// copy.
struct UserNamedFiles : ProgramTest {
    // A page printed into the PDF file the chooser gives; true when the run went to its end.
    static bool printPage(const QString& pdf)
    {
        // Has to be in place before the print job starts, since the job asks for the PDF's path
        // through it.
        ScriptedFileDialogs chooser;
        chooser.answer(pdf);
        ReportRun run;
        MduPrint::StartPrintJob(run, MduPrint::ePdf, QString());
        std::unique_ptr<ReportPage> page;
        MduPrint::OpenRptPage(run, page, MduPrint::TemplatePath(u"A4"_s), MduPrint::ePdf);
        MduPrint::SetFieldText(run, page.get(), u"F_NAME"_s, u"東京都千代田区"_s);
        MduPrint::PrintRptPage(run, page.get(), MduPrint::ePdf);
        MduPrint::EndPrintJob(run, MduPrint::ePdf, 1);
        // Exactly one request: the path is asked for once and not again for the page or at the
        // end.
        return chooser.requests().size() == 1;
    }
    // Whether the database is a copy of the public Jet file's customers.
    static bool holdsCustomers(const QString& path)
    {
        const dao::DatabasePtr db = dao::Database::open(path, false, true);
        // Counting the rows shows that the data came across and not only the table.
        return RecordAccess::Field(*(db->openSnapshot(u"SELECT COUNT(*) AS N FROM \"Customers\""_s)), u"N"_s).toString() == u"91"_s;
    }
};

// False as soon as one code unit lies in 0xDC80 to 0xDCFF, a part of the low surrogates: 0xDC83
// fails, while データ, at U+30C7 and so on, passes.
bool holdsNoNameByte(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; });
}

} // namespace

TEST_F(UserNamedFiles, EachIsWrittenOrReadByItsBytesInAFolderNamedInShiftJis)
{
    // The first byte, 0x83, cannot begin a UTF-8 character, so a path decoded as UTF-8 and encoded
    // again would no longer lead to this folder.
    const ShiftJisFolder named(storage.path(), "\x83\x66\x81\x5B\x83\x5E");   // データ
    ASSERT_TRUE(named.made());
    ASSERT_TRUE(QDir().mkpath(program.file(u"CorV8"_s)));
    // Copied under the name A4, the template that printPage asks for.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VALMORA_TEST_DATA "/reports/Engine_Test.svg"), program.file(u"CorV8/A4.svg"_s)));
    QFile nwind(QDir(QStringLiteral(VALMORA_JET_FIXTURES)).filePath(u"nwind.mdb"_s));
    // Stays empty when the fixture cannot be read; the loop then skips the rows that need it.
    const QByteArray jet = nwind.open(QIODevice::ReadOnly) ? nwind.readAll() : QByteArray();
    const QString pdf = named.path() + u"/page.pdf"_s;
    const FakeDesktop desktop;

    const struct {
        const char* what;
        QList<std::pair<QByteArray, QByteArray>> put;   // put into the folder by their bytes first
        QList<MessageAnswer> answers;                   // one for each box the step shows
        std::function<bool()> step;                     // true when the program did what it was to do
        QByteArray entry;                               // a file the step leaves in the folder, if any:
        QByteArray begins, ends;                        // its first and last bytes
    } rows[] = {
        {"a PDF printed there, the box naming it", {}, {MessageAnswer::No},   // open the PDF?
         [&] { return printPage(pdf); }, "page.pdf", "%PDF", "%%EOF"},
        {"that PDF opened from there", {}, {MessageAnswer::Yes},
         [&] {
             // A failed print gives an empty list, so the size check below fails the step as well.
             const QStringList opened = printPage(pdf) ? desktop.opened() : QStringList();
             return opened.size() == 1 && opened[0].startsWith(u"file://"_s)
                 && QByteArray::fromPercentEncoding(opened[0].mid(7).toLatin1()) == named.bytes("page.pdf");
         },
         {}, {}, {}},
        {"an Excel sheet saved there", {}, {},
         [&] {
             XlsxSheet sheet;
             sheet.addRow({Variant(u"東京都千代田区"_s)});
             QString error;
             QStringList notes;
             return sheet.save(named.path() + u"/表.xlsx"_s, error, notes);
         },
         "表.xlsx", "PK\x03\x04", {}},
        {"a Jet database there copied into a database beside it", {{"Old.MDB", jet}}, {},
         [&] {
             // The source is Jet, and the result must begin with SQLite's own header, so a plain
             // file copy would not pass.
             jet::CopyToSqlite(named.path() + u"/Old.MDB"_s, named.path() + u"/Copy.MDB"_s);
             return holdsCustomers(named.path() + u"/Copy.MDB"_s);
         },
         "Copy.MDB", "SQLite format 3", {}},
        {"the older edition's comparison tables there read for an import", {{"Hijun.MDB", jet}}, {},
         [&] {
             HijunImportStore::Source source;
             const QString copy = source.Path(named.path(), true);
             return !copy.isEmpty() && holdsCustomers(copy);
         },
         {}, {}, {}},
        {"the older edition's tables read through a temporary folder named in Shift_JIS (一時)", {{"Hijun.MDB", jet}}, {},
         [&] {
             // qgetenv gives a null array for a variable that is not set, which decides below
             // between unsetting TMPDIR and restoring its value. Later rows must find the
             // environment as it was.
             const QByteArray usual = qgetenv("TMPDIR");
             const QByteArray temporary = named.bytes("\x88\xEA\x8E\x9E");
             qputenv("TMPDIR", temporary);
             HijunImportStore::Source source;
             // If the folder cannot be made, the copy's path stays empty and the step fails at its
             // last line.
             const QString copy = ::mkdir(temporary.constData(), 0700) == 0 ? source.Path(named.path(), true) : QString();
             if (usual.isNull())
                 qunsetenv("TMPDIR");
             else
                 qputenv("TMPDIR", usual);
             // The prefix shows that the temporary folder was really used, the count that the copy
             // can be read there.
             return NativeName::encode(copy).startsWith(temporary + '/') && holdsCustomers(copy);
         },
         {}, {}, {}},
        {"a damaged one there refused, the box naming it", {{"Hijun.MDB", jet.left(jet.size() / 2)}}, {MessageAnswer::Ok},
         [&] { return HijunImportStore::Source().Path(named.path(), true).isEmpty(); }, {}, {}, {}},
    };
    if (jet.isEmpty())
        std::cout << "the public Jet files are not beside the project: the Jet rows are left out\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A row that puts in no files is not skipped, as any_of is false for an empty list.
        if (std::any_of(row.put.begin(), row.put.end(), [](const auto& file) { return file.second.isEmpty(); }))
            continue;
        for (const auto& [entry, bytes] : row.put)
            ASSERT_TRUE(named.write(entry, bytes));
        ScriptedMessages boxes;
        for (const MessageAnswer answer : row.answers)
            boxes.answer(answer);
        // An exception fails its own row only; the remaining rows still run.
        EXPECT_NO_THROW(EXPECT_TRUE(row.step()));
        EXPECT_EQ(boxes.shown().size(), row.answers.size());
        for (const MessageRequest& box : boxes.shown()) {
            EXPECT_TRUE(holdsNoNameByte(box.text)) << box.text.toStdString();
            // The box must also show the folder in its readable form, so leaving the name out does
            // not pass.
            EXPECT_TRUE(box.text.contains(NativeName::shown(named.path()))) << box.text.toStdString();
        }
        if (!row.entry.isEmpty()) {
            const QByteArray written = named.read(row.entry);
            EXPECT_TRUE(written.startsWith(row.begins)) << written.left(16).toStdString();
            // Trimmed because a PDF may end with a line break after %%EOF. An empty begins or ends
            // matches whatever was written.
            EXPECT_TRUE(written.trimmed().endsWith(row.ends)) << written.right(16).toStdString();
        }
    }
}
