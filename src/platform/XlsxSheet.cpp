/*
 * Collects rows in memory and writes them as an Excel workbook through function pointers looked up
 * in libxlsxwriter at run time. A save works out the column widths, fills one sheet or several in
 * a temporary folder, closes the workbook, reads the resulting zip back to check it, and then
 * renames it over the target. What the format cannot hold is gathered as notes on the way and
 * handed out when the save succeeds. Whatever calls the library relies on save having checked that
 * it loaded.
 */
#include "platform/XlsxSheet.h"

#include "platform/CardFile.h"
#include "platform/FileDescriptor.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "platform/WorkFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QXmlStreamReader>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace {

// The functions of libxlsxwriter this writer calls. The library is loaded at the first save
// rather than with the program: it brings libcrypto and minizip, which every start would
// otherwise have to map and relocate.
struct XlsxWriter {
    // decltype takes the signature from the library's header without calling or linking the
    // function, so pointer and header cannot drift apart.
    decltype(&workbook_new_opt) newWorkbook;
    decltype(&workbook_add_format) addFormat;
    decltype(&format_set_num_format) setNumberFormat;
    decltype(&workbook_add_worksheet) addWorksheet;
    decltype(&worksheet_set_column) setColumn;
    decltype(&worksheet_write_string) writeString;
    decltype(&worksheet_write_number) writeNumber;
    decltype(&workbook_close) close;
    decltype(&lxw_rowcol_to_cell) cellName;
};

// Null when the library or one of its functions is missing.
const XlsxWriter* xlsxWriter()
{
    // Runs once per process, at the first call. A failure is remembered as well: a library
    // installed later is not found until the program starts again.
    static const std::optional<XlsxWriter> loaded = []() -> std::optional<XlsxWriter> {
        QLibrary library(QStringLiteral("xlsxwriter"), 4); // stays loaded: QLibrary never unloads on destruction
        bool found = true;
        const auto bind = [&library, &found](auto& function, const char* name) {
            // `function` is a reference to the struct's member, so its type has to lose the
            // reference before it can be the target of the cast.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            found = found && function;
        };
        XlsxWriter api{};
        bind(api.newWorkbook, "workbook_new_opt");
        bind(api.addFormat, "workbook_add_format");
        bind(api.setNumberFormat, "format_set_num_format");
        bind(api.addWorksheet, "workbook_add_worksheet");
        bind(api.setColumn, "worksheet_set_column");
        bind(api.writeString, "worksheet_write_string");
        bind(api.writeNumber, "worksheet_write_number");
        bind(api.close, "workbook_close");
        bind(api.cellName, "lxw_rowcol_to_cell");
        // One missing function discards the whole set, so callers need no check of single
        // pointers.
        return found ? std::optional(api) : std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

// Closes the workbook when save returns early, since closing is also what frees it. The pointer is
// declared after the temporary folder and so goes first: what the close still writes lands in the
// folder before that is removed.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            xlsxWriter()->close(workbook);
    }
};

int shownWidth(const QString& text)
{
    int width = 0;
    // Latin characters below U+0100 and half-width katakana (U+FF61 to U+FF9F) count one, the rest
    // two: "漢字1" gives 2 + 2 + 1 = 5.
    for (const QChar c : text)
        width += c.unicode() < 0x0100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    return width;
}

// Why a file could not be written, from the system's error number.
QString reasonOf(int number)
{
    switch (number) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎて書き込めません。");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("このフォルダーに書き込む権限がありません。");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダーが見つかりません。");
    default:
        return QStringLiteral("ファイルの書き込み中にエラーが発生しました。");
    }
}

// Characters XML cannot hold, and CR, which a reader of XML turns into LF.
bool needsEscape(char16_t c)
{
    // Tab and LF are the two control characters below 0x20 that pass as they are.
    return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A text as a cell stores it: a character XML cannot hold or keep (a control character, CR,
// U+FFFE, U+FFFF, half a surrogate pair) as "_xHHHH_", and the underscore of a literal "_xHHHH_"
// as "_x005F_", so the text reads back as given. At most the cell's limit of characters as
// stored; `kept` answers how many characters of the text that holds.
QString escaped(const QString& text, qsizetype& kept)
{
    QString out;
    qsizetype stored = 0;   // characters as counted by the writer (code points)
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        QString piece;
        qsizetype units = 1;
        // A whole surrogate pair is one character for the limit but two units of the QString,
        // hence the separate `units` and `length`.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            piece = text.mid(i, 2);
            units = 2;
        } else if (needsEscape(c.unicode()) || c.isSurrogate()) {
            // CR becomes "_x000D_", which takes seven characters of the limit in place of one.
            piece = QStringLiteral("_x%1_").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        } else if (c == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && isHex(text[i + 2]) && isHex(text[i + 3])
                   && isHex(text[i + 4]) && isHex(text[i + 5]) && text[i + 6] == u'_') {
            // Replaces just the underscore; the rest follows as ordinary characters, so "_x0041_"
            // is stored as "_x005F_x0041_".
            piece = QStringLiteral("_x005F_");
        } else {
            piece = c;
        }
        const qsizetype length = units == 2 ? 1 : piece.size();
        // A piece goes in whole or not at all, so no escape is cut in half: with 32763 stored, one
        // of seven characters would reach 32770, and the text ends before it.
        if (stored + length > XlsxSheet::MaxCellText)
            break;
        out += piece;
        stored += length;
        i += units;
    }
    // Counts units of the QString, not stored characters, so that the caller can compare it with
    // text.size().
    kept = i;
    return out;
}

// "A1" for row 0, column 0.
QString cellName(lxw_row_t row, lxw_col_t col)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    xlsxWriter()->cellName(name, row, col);
    return QString::fromLatin1(name);
}

// The notes of a save: the first ones in full, then how many more.
class Notes {
public:
    void add(const QString& note)
    {
        if (m_list.size() < Shown)
            m_list << note;
        ++m_count;
    }
    QStringList list() const
    {
        QStringList all = m_list;
        // Of 25 notes the first 20 are listed, followed by one line that counts the other 5.
        if (m_count > Shown)
            all << QStringLiteral("ほか %1 件").arg(m_count - Shown);
        return all;
    }

private:
    static constexpr int Shown = 20;
    QStringList m_list;
    qsizetype m_count = 0;
};

quint32 le16(const uchar* p)
{
    return p[0] | p[1] << 8;
}

quint32 le32(const uchar* p)
{
    // le16 answers an unsigned 32-bit value, so shifting the upper half by 16 cannot overflow a
    // signed int. The bytes 50 4B 01 02 read as 0x02014b50.
    return le16(p) | le16(p + 2) << 16;
}

// True when the package is whole: a zip whose every part unpacks to its recorded size and
// checksum, is not empty and, as XML, is well-formed to its end. The library writes its parts
// through temporary files without checking those writes, so a full disk shows only here.
bool wholePackage(const QString& path)
{
    QFile file;
    if (!CardFile::open(file, path, QIODevice::ReadOnly))
        return false;
    const QByteArray zip = file.readAll();
    const auto* const data = reinterpret_cast<const uchar*>(zip.constData());
    const qsizetype size = zip.size();
    constexpr qsizetype EndRecord = 22;
    // A zip is found from its end: the end record may be followed by a comment, so the search
    // starts at the last place the 22 bytes fit and walks back. A file shorter than that starts
    // below zero and fails.
    qsizetype end = size - EndRecord;
    while (end >= 0 && le32(data + end) != 0x06054b50)
        --end;
    if (end < 0)
        return false;
    const quint32 parts = le16(data + end + 10);
    qsizetype at = le32(data + end + 16);
    if (parts == 0)
        return false;
    for (quint32 n = 0; n < parts; ++n) {
        // The fixed 46 bytes of a directory entry have to lie before the end record, which keeps
        // the reads below inside the buffer.
        if (at + 46 > end || le32(data + at) != 0x02014b50)
            return false;
        const quint32 method = le16(data + at + 10);
        const quint32 crc = le32(data + at + 16);
        const qsizetype packed = le32(data + at + 20);
        const qsizetype unpacked = le32(data + at + 24);
        const qsizetype nameLength = le16(data + at + 28);
        const qsizetype local = le32(data + at + 42);
        // The length comes from the file, so it is capped at what the buffer still holds.
        const QByteArray name(zip.constData() + at + 46, std::min(nameLength, size - at - 46));
        // Moves on to the next entry, past the name, the extra field and the comment. It comes
        // after the other fields are read because they are addressed from `at`: a name of 18 bytes
        // with neither of the others advances by 64.
        at += 46 + nameLength + le16(data + at + 30) + le16(data + at + 32);
        if (local + 30 > end || le32(data + local) != 0x04034b50 || unpacked == 0)
            return false;
        // The local header has its own name and extra lengths, which may differ from those in the
        // directory, so the data's start is worked out from the local ones.
        const qsizetype from = local + 30 + le16(data + local + 26) + le16(data + local + 28);
        if (from + packed > end)
            return false;
        QByteArray part(unpacked, Qt::Uninitialized);
        if (method == 0 && packed == unpacked) {
            part = zip.mid(from, packed);
        } else if (method == Z_DEFLATED) {
            z_stream stream{};
            // Negative window bits select raw deflate, as a zip stores its parts without the zlib
            // header.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return false;
            stream.next_in = const_cast<Bytef*>(data + from);
            stream.avail_in = static_cast<uInt>(packed);
            stream.next_out = reinterpret_cast<Bytef*>(part.data());
            stream.avail_out = static_cast<uInt>(unpacked);
            // One call is enough, since the input is complete and the output has the recorded
            // size. A part that unpacks to more does not reach Z_STREAM_END, and one that unpacks
            // to less fails the comparison of total_out.
            const int inflated = inflate(&stream, Z_FINISH);
            const bool ended = inflated == Z_STREAM_END && stream.total_out == static_cast<uLong>(unpacked);
            // Before the test of the result, so that the stream's memory is released on failure
            // too.
            inflateEnd(&stream);
            if (!ended)
                return false;
        } else {
            return false;
        }
        if (crc32(0, reinterpret_cast<const Bytef*>(part.constData()), static_cast<uInt>(part.size())) != crc)
            return false;
        if (name.endsWith(".xml") || name.endsWith(".rels")) {
            QXmlStreamReader xml(part);
            // The tokens themselves do not matter: reading to the end makes the parser report
            // markup that is broken or cut off.
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError())
                return false;
        }
    }
    return true;
}

// Counts what follows the point: in "#,##0.00" it is at index 5 of 8 characters, which gives 8 - 5
// - 1 = 2. Without a point it is 0.
int decimalsOf(const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
}

} // namespace

QString XlsxSheet::shownText(const Variant& cell, int column) const
{
    if (cell.isEmpty() || cell.isNull())
        return QString();
    if (cell.isString())
        return cell.toString();
    const QString format = m_formats.value(column);
    if (format.isEmpty())
        return cell.toString();
    // The C locale writes no group separators, so a format with a comma takes the US one: 1234.5
    // in "#,##0.00" shows as "1,234.50", in "0.00" as "1234.50".
    const QLocale locale = format.contains(QLatin1Char(',')) ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                             : QLocale::c();
    return locale.toString(cell.toDouble(), 'f', decimalsOf(format));
}

double XlsxSheet::columnWidth(int column) const
{
    int widest = 0;
    // Rows may differ in length; one too short for the column has no say in its width.
    for (const QList<Variant>& row : m_rows)
        if (column < row.size())
            widest = std::max(widest, shownWidth(shownText(row[column], column)));
    // Two characters of margin, at most 100 in all: a longest text of 120 gives 100, a column
    // without text gives 2.
    return std::min(widest + 2, 100);
}

bool XlsxSheet::save(const QString& path, QString& error, QStringList& notes) const
{
    // Cleared at once and filled at the very end, so a failed save hands out no notes.
    notes.clear();
    const XlsxWriter* const api = xlsxWriter();
    if (!api) {
        error = QStringLiteral("Excel 形式の書き出しに使うライブラリ (libxlsxwriter) を読み込めませんでした。");
        return false;
    }
    // The workbook and the library's own temporary files go into a folder beside the target, by
    // their paths' bytes.
    const QFileInfo target(path);
    // Beside the target, so that the rename at the end stays within one file system and replaces
    // the old file in a single step. On failure the destructor clears away what was written.
    const WorkFolder temporary(target.absolutePath(), target.fileName());
    if (!temporary.isValid()) {
        error = reasonOf(errno);
        return false;
    }
    const QString written = temporary.filePath(QStringLiteral("book.xlsx"));
    const QByteArray file = NativeName::encode(written);
    // The options hold a bare pointer into this array, so it is declared before the workbook and
    // outlives it.
    QByteArray folder = NativeName::encode(temporary.path());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(api->newWorkbook(file.constData(), &options));
    if (!workbook) {
        error = reasonOf(errno);
        return false;
    }
    // The longest row decides how many columns get a width and a format.
    int columns = 0;
    for (const QList<Variant>& row : m_rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    QList<lxw_format*> formats;
    for (int c = 0; c < columns; ++c) {
        // A null format leaves the column's numbers in the general format; the list still gets an
        // entry, so that its index stays the column.
        lxw_format* format = nullptr;
        if (!m_formats.value(c).isEmpty()) {
            format = api->addFormat(workbook.get());
            api->setNumberFormat(format, m_formats[c].toUtf8().constData());
        }
        formats << format;
    }

    // Worked out once for the further sheets as well, because a single width already walks through
    // the rows.
    QList<double> widths;
    for (int c = 0; c < columns; ++c)
        widths << columnWidth(c);

    Notes found;
    lxw_worksheet* sheet = nullptr;
    QString sheetName;
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        // Rows past a sheet's last row go on to a further sheet.
        if (r % MaxRows == 0) {
            // Without a name the library numbers the sheets itself, Sheet1, Sheet2 and so on,
            // which the notes below rely on. Row index 1048576 is the first to open Sheet2, and
            // the note calls it row 1048577.
            sheet = api->addWorksheet(workbook.get(), nullptr);
            for (int c = 0; c < columns; ++c)
                api->setColumn(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
            sheetName = r == 0 ? QString() : QStringLiteral("Sheet%1!").arg(r / MaxRows + 1);
            if (r > 0)
                found.add(QStringLiteral("1 枚のシートに入る %1 行を超えるため、%2 行目からは Sheet%3 以降に書き出しました。")
                              .arg(QString::number(MaxRows), QString::number(r + 1))
                              .arg(r / MaxRows + 1));
        }
        const QList<Variant>& row = m_rows[r];
        // The row within its sheet: index 1048578 is row 2 of Sheet2.
        const auto rr = static_cast<lxw_row_t>(r % MaxRows);
        for (int c = 0; c < row.size(); ++c) {
            const Variant& cell = row[c];
            if (cell.isEmpty() || cell.isNull())
                continue;
            const auto cc = static_cast<lxw_col_t>(c);
            // Builds the cell's name only when a note or an error needs it; on further sheets it
            // reads like "Sheet2!A3".
            const auto where = [&] { return sheetName + cellName(rr, cc); };
            lxw_error stored = LXW_NO_ERROR;
            if (cell.isString()) {
                const QString text = cell.toString();
                qsizetype kept = 0;
                const QString escapedText = escaped(text, kept);
                if (kept < text.size())
                    found.add(QStringLiteral("セル %1 の文字列 (%2 文字) は 1 つのセルに入る %3 文字を超えるため、先頭の %4 文字だけを書き出しました。")
                                  .arg(where(), QString::number(text.size()), QString::number(MaxCellText),
                                       QString::number(kept)));
                stored = api->writeString(sheet, rr, cc, escapedText.toUtf8().constData(), nullptr);
            } else if (const double value = cell.toDouble(); !std::isfinite(value)) {
                found.add(QStringLiteral("セル %1 の値 (%2) は数値として書き出せないため、空欄にしました。")
                              .arg(where(), std::isnan(value) ? QStringLiteral("非数") : QStringLiteral("無限大")));
            } else {
                stored = api->writeNumber(sheet, rr, cc, value, formats.value(c));
            }
            if (stored != LXW_NO_ERROR) {
                error = QStringLiteral("セル %1 を書き出せませんでした。").arg(where());
                return false;
            }
        }
    }
    // With no rows the loop made no sheet, and a workbook needs at least one.
    if (!sheet)
        api->addWorksheet(workbook.get(), nullptr);

    // Cleared so that a failure without a system error gets the general message and not the reason
    // of some earlier call.
    errno = 0;
    // release() gives up ownership because the close frees the workbook; the deleter would
    // otherwise close it a second time.
    if (api->close(workbook.release()) != LXW_NO_ERROR) {
        error = reasonOf(errno);
        return false;
    }
    if (!wholePackage(written)) {
        error = QStringLiteral("一時ファイルを書き込めなかったため、ファイルの内容が不完全になりました。ディスクの空き容量を確認してください。");
        return false;
    }
    // The complete file on disk first, then in place of the old one, whose mode it keeps.
    struct stat existing {};
    const FileDescriptor complete(::open(file.constData(), O_RDONLY | O_CLOEXEC));
    // The file's permission bits are carried over, including setuid, setgid and sticky; a new file
    // gets 0644.
    const mode_t mode = ::stat(NativeName::encode(path).constData(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    // The order matters and the first failure skips the rest: contents reach the disk before the
    // rename, so a crash cannot leave the target's name on an unwritten file. The folder is
    // flushed last to make the rename itself last.
    if (complete.get() < 0 || ::fchmod(complete.get(), mode) != 0 || ::fsync(complete.get()) != 0
        || ::rename(file.constData(), NativeName::encode(path).constData()) != 0 || !SavedFile::flushFolderOf(path)) {
        error = reasonOf(errno);
        return false;
    }
    notes = found.list();
    return true;
}
