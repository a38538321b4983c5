/*
 * Moves records between separated text files, a table of fields and a record set. InitClass
 * chooses the layout by file name and has to succeed before lines can be placed, because it sizes
 * the field table and the waiting items together. A line read is split into views, and a view
 * waits beside its field until a later line replaces it or it is settled into the field's value;
 * two line buffers keep such views valid meanwhile. Writing settles the waiting items first, then
 * builds the line in memory and hands it to the file in one call. Subclasses supply the name
 * comparison, the placing of items and the form of an empty text.
 */
#include "import/UniFmtEngine.h"

#include "foundation/EscapeMarkers.h"
#include "platform/Cp932.h"
#include "platform/SharedSlices.h"
#include "platform/Val.h"
#include "platform/database/Dao.h"
#include "records/StoredRows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The number last given out, shared by the engines of the process.
std::atomic<std::int16_t> g_nextFileNo{0};

// Numbers run from 1 to 511 and then start again at 1. They serve as labels in m_fileNo; the files
// themselves are reached through m_in and m_out.
std::int16_t freeFileNo()
{
    std::int16_t n = ++g_nextFileNo;
    if (n <= 0 || n > 511) {
        g_nextFileNo = 1;
        n = 1;
    }
    return n;
}

// A number rounded half to even; a whole number below 1e15 as it stands, without the library call.
double roundHalfEven(double d) { return std::abs(d) < 1e15 && d == double(qint64(d)) ? d : std::nearbyint(d); }

// A number of plain digits is read without the general parser; anything else goes through it.
bool readNumber(QStringView text, double& out)
{
    const qsizetype n = text.size();
    // Up to 15 digits the value stays below 1e15, so the sum cannot overflow and the double holds
    // it exactly. An empty text is left to the general parser to judge.
    if (n == 0 || n > 15)
        return parseVbNumber(text.toString(), out);
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return parseVbNumber(text.toString(), out);
        value = value * 10 + (c.unicode() - '0');
    }
    out = double(value);
    return true;
}

// The text of an item of `line`. One ASCII character or two digits, as the codes that fill many
// items of a line are, share static storage; any other text shares the line's storage, where a
// zero ends each item, instead of a string of its own.
QString itemText(const QString& line, QStringView item)
{
    // Each text followed by its terminating zero: the 128 ASCII characters, then "00" to "99".
    static constexpr auto kShared = [] {
        // Characters take two units each and the pairs of digits three, so "07" starts at 256 + 3
        // * 7 = 277.
        std::array<char16_t, 2 * 128 + 3 * 100> chars{};
        for (int c = 0; c < 128; ++c)
            chars[size_t(2 * c)] = char16_t(c);
        for (int n = 0; n < 100; ++n) {
            chars[size_t(256 + 3 * n)] = char16_t(u'0' + n / 10);
            chars[size_t(256 + 3 * n + 1)] = char16_t(u'0' + n % 10);
        }
        return chars;
    }();
    const auto shared = [](size_t at, qsizetype n) {
        return QString::fromRawData(reinterpret_cast<const QChar*>(&kShared[at]), n);
    };
    // The subtraction is unsigned, so a character below '0' wraps to a huge number and the single
    // test against 9 refuses it too.
    const auto digit = [](QChar c) { return unsigned(c.unicode()) - u'0'; };
    if (item.size() == 1 && item[0].unicode() < 128)
        return shared(2 * size_t(item[0].unicode()), 1);
    if (item.size() == 2 && digit(item[0]) <= 9 && digit(item[1]) <= 9)
        return shared(256 + 3 * size_t(10 * digit(item[0]) + digit(item[1])), 2);
    if (item.isEmpty())
        return item.toString();
    // The slice is given by its offset in the line, so `item` must be a view into this very
    // `line`.
    return SharedSlices<QString, char16_t>::sharing(line, item.data() - line.constData(), item.size());
}

void appendWhole(qint64 number, std::string& out)
{
    char text[kNumberChars];
    out.append(text, std::to_chars(text, text + kNumberChars, number).ptr);
}

// A number as the 2011 form writes it: 15 significant digits.
void appendNumber(double number, std::string& out)
{
    // A whole number below 1e15 has at most 15 digits, so the plain integer form loses nothing and
    // the general formatter is not needed.
    if (std::abs(number) < 1e15 && number == std::trunc(number))
        return appendWhole(qint64(number), out);
    char text[kNumberChars];
    out.append(text, formatVbNumber(number, 15, text));
}

// A whole number padded with zeros after its sign to `width` characters.
void appendPadded(qint64 number, std::int32_t width, std::string& out)
{
    // The width counts the sign: -5 in width 4 becomes "-005". A number longer than the width is
    // written in full, since the count of zeros stops at 0.
    char text[kNumberChars];
    const char* end = std::to_chars(text, text + kNumberChars, number).ptr;
    const char* digits = text;
    if (number < 0)
        out += *digits++;
    out.append(size_t(std::max<qsizetype>(width - (end - text), 0)), '0');
    out.append(digits, end);
}

// Appends the CP932 form of the text, whole characters up to maxBytes.
void appendEncoded(QStringView text, std::string& out, qsizetype maxBytes = std::numeric_limits<qsizetype>::max())
{
    const size_t at = out.size();
    // Room is made for two bytes per UTF-16 unit, or maxBytes if that is less; the second resize
    // cuts the string back to where the encoder stopped.
    out.resize(at + size_t(std::min(2 * text.size(), maxBytes)));
    out.resize(size_t(Cp932::encodeInto(text, out.data() + at, maxBytes) - out.data()));
}

// CR, LF and TAB removed from out[from..]: bytes that never occur inside a double-byte character.
void stripLineBreaks(std::string& out, size_t from)
{
    const auto begin = out.begin() + qsizetype(from);
    out.erase(std::remove_if(begin, out.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }), out.end());
}

} // namespace

UniFmtEngine::UniFmtEngine(UniFmtLayouts::Form form) : m_form(form) {}

UniFmtEngine::~UniFmtEngine() { FileCloseText(); }

// A text may be a path, a name or a number. Empty and Null name no field, and other values are
// taken as a field number.
std::int32_t UniFmtEngine::keyIndex(const Variant& szKey) const
{
    if (const QString* key = szKey.stringIf())
        return textIndex(*key);
    return szKey.isEmpty() || szKey.isNull() ? -1 : numberIndex(szKey.toDouble());
}

std::int32_t UniFmtEngine::numberIndex(double number) const
{
    // Halves go to the even number, so 2.5 names field 2, index 1, and 0.5 names none. The range
    // is tested on the double, so a NaN or a huge number gives -1 before the cast.
    const double n = roundHalfEven(number);
    return n >= 1 && n <= double(m_fields.size()) ? std::int32_t(n) - 1 : -1;
}

std::int32_t UniFmtEngine::textIndex(const QString& key) const
{
    // There are no keys until InitClass has loaded a layout.
    if (!m_keys)
        return -1;
    // Paths ("[..]") and field names ("COLDATA..") never read as numbers.
    if (key.startsWith(QLatin1Char('[')))
        return m_keys->paths.value(Cp932::toFullWidth(key), -1);
    // Names are compared exactly, without the widening that paths get. A text that is no name is
    // tried as a field number, so "12" gives index 11.
    if (const auto it = m_keys->names.constFind(key); it != m_keys->names.cend())
        return *it;
    double number = 0;
    return parseVbNumber(key, number) ? numberIndex(number) : -1;
}

const UniFmtField* UniFmtEngine::Field(const Variant& szKey) const
{
    const std::int32_t i = index(szKey);
    return i < 0 ? nullptr : &m_fields[i];
}

Variant UniFmtEngine::COLDATA(const Variant& szKey) const
{
    const std::int32_t i = index(szKey);
    return i < 0 ? Variant(QString()) : value(i);
}

// A key that names no field leaves the table as it is.
void UniFmtEngine::COLDATA(const Variant& szKey, const Variant& vValue)
{
    const std::int32_t i = index(szKey);
    if (i >= 0)
        setValue(i, vValue);
}

Variant UniFmtEngine::Value::variant() const
{
    // The order matters: a held value wins, then a text, known by its line pointer. What remains
    // is a number.
    if (m_held)
        return *m_held;
    return m_line ? Variant(itemText(*m_line, m_text)) : Variant(m_number);
}

void UniFmtEngine::COLDATAText(std::int32_t lnField, QStringView text)
{
    // Field numbers start at 1 here; one outside the table is ignored.
    if (lnField < 1 || lnField > m_fields.size())
        return;
    m_fields[lnField - 1].Value.setText(text);
    // Without this the item still waiting from the line would hide the text just written.
    given(lnField - 1);
}

void UniFmtEngine::setValue(qsizetype i, const Variant& v)
{
    m_fields[i].Value = v;
    given(i);
}

void UniFmtEngine::given(qsizetype i)
{
    m_lineItems[size_t(i)].line = 0;
    m_placedStraight = false;
}

// Builds the value from the waiting view and stores it, which also clears the mark, so a second
// call does nothing.
void UniFmtEngine::settle(qsizetype i)
{
    if (m_lineItems[size_t(i)].line)
        setValue(i, value(i));
}

QString UniFmtEngine::LongName(const Variant& k) const { auto f = Field(k); return f ? f->LongName : QString(); }
QString UniFmtEngine::FieldName(const Variant& k) const { auto f = Field(k); return f ? f->FieldName : QString(); }
QString UniFmtEngine::ColName(const Variant& k) const { auto f = Field(k); return f ? f->ColName : QString(); }
std::int32_t UniFmtEngine::NaviNo(const Variant& k) const { auto f = Field(k); return f ? f->NaviNo : 0; }
QString UniFmtEngine::FieldType(const Variant& k) const { auto f = Field(k); return f ? f->FieldType : QStringLiteral("0"); }
std::int32_t UniFmtEngine::Length(const Variant& k) const { auto f = Field(k); return f ? f->Length : 0; }
QString UniFmtEngine::MaxValue(const Variant& k) const { auto f = Field(k); return f ? f->MaxValue : QString(); }
QString UniFmtEngine::MinValue(const Variant& k) const { auto f = Field(k); return f ? f->MinValue : QString(); }
std::int32_t UniFmtEngine::SmallNum(const Variant& k) const { auto f = Field(k); return f ? f->SmallNum : 0; }

std::int16_t UniFmtEngine::InitClass(std::int32_t nKouki, const QString& szFullPath, std::int32_t nStartColNo)
{
    // This reset and prepare come before the checks, so they take effect even when 0 is returned
    // and the previous layout stays.
    m_oldFormat = 0;
    prepare(nKouki);
    if (szFullPath.isEmpty())
        return 0;
    const QString name = comparedName(GetFileName(szFullPath));
    const int column = kindColumn(nKouki);
    // The column indexes row.Layout below, so a refused kind has to leave here.
    if (column < 0)
        return 0;
    // The first row whose name matches decides. If it has no layout for this column, the search
    // ends with 0 and later rows are not tried.
    for (const UniFmtLayouts::DispatchRow& row : UniFmtLayouts::Dispatch(m_form)) {
        if (dispatchName(row.FileName) != name)
            continue;
        const QList<UniFmtField>* layout =
            row.Layout[column].isEmpty() ? nullptr : UniFmtLayouts::Layout(m_form, row.Layout[column]);
        if (!layout)
            return 0;
        // The list is implicitly shared with the layout store; writing values detaches this
        // engine's copy and leaves the stored layout unchanged.
        m_fields = *layout;
        m_lineItems.clear();
        for (const UniFmtField& f : m_fields)
            m_lineItems.push_back({{}, 0, f.isText()});
        // Points into the layout store, which lives as long as the program, and must belong to the
        // same layout as m_fields because it yields indexes into it.
        m_keys = UniFmtLayouts::LayoutKeys(m_form, row.Layout[column]);
        m_kouki = nKouki;
        m_startColNo = nStartColNo;
        m_textFileName = name;
        return -1;
    }
    return 0;
}

// Here -1 means opened and 0 failed, while the line readers return 0 for success.
std::int16_t UniFmtEngine::FileReadOpenText(const QString& szPath)
{
    m_fileNo = freeFileNo();
    m_readError.clear();
    return m_in.open(szPath) ? -1 : 0;
}

std::int16_t UniFmtEngine::FileWriteOpenText(const QString& szPath, bool bOpenOutPut)
{
    m_fileNo = freeFileNo();
    m_out.setFileName(szPath);
    // Append keeps what the file already holds and adds after it; the other mode empties the file
    // first.
    const auto mode = bOpenOutPut ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append;
    return m_out.open(mode) ? -1 : 0;
}

// Closes both directions, whichever was open. m_readError is left alone so the reason for a failed
// read can still be asked for.
void UniFmtEngine::FileCloseText()
{
    m_out.close();
    m_in.close();
    m_fileNo = 0;
}

std::int16_t UniFmtEngine::FileEOFText() const { return m_in.atEnd() ? -1 : 0; }

std::int16_t UniFmtEngine::nextLine(QByteArrayView& bytes)
{
    // With no file open the result is -1 and ReadError is not touched, so it gives no reason for
    // this case.
    if (!m_in.isOpen())
        return -1;
    if (!m_in.next(bytes)) {
        m_readError = m_in.error();
        // The reader fails both at the end and on an error; the error text tells them apart, empty
        // meaning the end of the file.
        return m_readError.isEmpty() ? -2 : -1;
    }
    return 0;
}

std::int16_t UniFmtEngine::readLine(QChar separator)
{
    // CR is never part of a double-byte character.
    QByteArrayView bytes;
    if (const std::int16_t read = nextLine(bytes); read != 0)
        return read;
    return placeLine(bytes, separator);
}

// Swapping the strings exchanges their storage without copying it, so views taken from the
// previous line keep pointing at the text that is now in m_prevItemText.
std::int16_t UniFmtEngine::placeLine(QByteArrayView bytes, QChar separator)
{
    // The previous line's text stays while its items that this line does not replace settle.
    m_prevItemText.swap(m_itemText);
    EscapeMarkers::Split(bytes, separator, m_itemText, m_items);
    return placeItems();
}

std::int16_t UniFmtEngine::placeUndecoded(QByteArrayView items, const std::vector<qint32>& starts)
{
    m_prevItemText.swap(m_itemText);
    // After the swap m_itemText holds the line before the previous one. Its storage is reused if
    // nobody shares it; otherwise a new string is made, so texts handed out from that old line
    // keep their characters.
    if (m_itemText.isDetached())
        m_itemText.resize(items.size() + 1);
    else
        m_itemText = QString(items.size() + 1, Qt::Uninitialized);
    QVarLengthArray<qint32, 256> decoded(qsizetype(starts.size()));
    char16_t* const first = reinterpret_cast<char16_t*>(m_itemText.data());
    const qsizetype size = EscapeMarkers::DecodeItems(items, starts, first, decoded.data());
    m_items.clear();
    // Item k ends one unit before the start of the next, which leaves out its terminating zero:
    // starts 0, 3, 5 give items of two and one characters.
    for (qsizetype k = 0; k + 1 < decoded.size(); ++k)
        m_items.append(QStringView(first + decoded[k], first + decoded[k + 1] - 1));
    // Done after the views are taken: the string is cut to the decoded size, its storage staying
    // in place.
    m_itemText.resize(size);
    return placeItems();
}

std::int16_t UniFmtEngine::placeItems()
{
    // Line numbers mark which line an item came from. 0 means nothing waits, so the counter skips
    // it when it wraps.
    if (++m_lineNo == 0)
        m_lineNo = 1;
    m_placedStraight = false;
    const std::int16_t result = place(m_items);
    // Items that this line did not replace still point into the previous text, whose storage the
    // next line takes over, so they become values now. When the line filled the fields straight,
    // there are none and the loop is spared.
    if (!m_placedStraight) {
        for (size_t i = 0; i < m_lineItems.size(); ++i)
            if (m_lineItems[i].line != m_lineNo)
                settle(qsizetype(i));
    }
    return result;
}

// With 5 fields and 3 items, the first three fields take items, the last two keep what they held
// and the result is -3. Surplus items are ignored, also with -3.
std::int16_t UniFmtEngine::placeStraight(const QList<QStringView>& items)
{
    const qsizetype n = std::min(items.size(), m_fields.size());
    for (qsizetype i = 0; i < n; ++i)
        store(std::int32_t(i + 1), items[i]);
    m_placedStraight = n > 0 && n == m_fields.size();
    return items.size() == m_fields.size() ? 0 : -3;
}

bool UniFmtEngine::writeItem(const UniFmtField& f, std::string& out) const
{
    // For a number field, an empty text, Empty and Null count as 0. A text that cannot be read as
    // a number fails the item before anything is appended.
    if (!f.isText()) {
        double number = 0;
        if (const QString* text = f.Value.stringIf()) {
            if (!text->isEmpty() && !readNumber(*text, number))
                return false;
        } else if (!f.Value.isEmpty() && !f.Value.isNull()) {
            number = f.Value.toDouble();
        }
        // An unsigned field has no place for a minus sign, so -5 is written as 0.
        if (f.SignKind == 0 && number < 0)
            number = 0;
        if (f.SignKind == 2 && number == 0)
            return true; // a zero of such a field is an empty item
        appendNumber(number, out);
        return true;
    }
    // A text is written as it stands, any other value as its text.
    const QString* held = f.Value.stringIf();
    const QString converted = held || f.Value.isEmpty() || f.Value.isNull() ? QString() : f.Value.toString();
    const QStringView text = held ? QStringView(*held) : QStringView(converted);
    if (text.isEmpty()) {
        out += emptyTextItem();
        return true;
    }
    const size_t quote = out.size();
    out += '"';
    if (f.ZeroPad == -1) {
        // A code padded with zeros; a text that is no number, or too long to be one, stays as it is.
        double number = 0;
        // With Length 3 the text "7" becomes "007" inside the quotes. The limit of 1e15 keeps the
        // cast to a 64-bit integer in range.
        if (readNumber(text, number) && std::abs(number) < 1e15)
            appendPadded(qint64(roundHalfEven(number)), f.Length, out);
        else
            appendEncoded(text, out);
    } else {
        // Cut to the byte length, trailing blanks dropped; CR, LF and TAB go after the blanks.
        appendEncoded(text, out, 2 * qsizetype(f.Length));
        size_t end = out.size();
        while (end > quote + 1 && out[end - 1] == ' ')
            --end;
        out.resize(end);
        // Nothing but the opening quote is left, so the quote is taken back and the item is
        // written like an empty text.
        if (end == quote + 1) {
            out.resize(quote);
            out += emptyTextItem();
            return true;
        }
        // As the blanks were dropped before this, "A", a blank and a line break come out with the
        // blank kept. A text of line breaks alone becomes a pair of quotes, not the empty item.
        stripLineBreaks(out, quote + 1);
    }
    out += '"';
    return true;
}

std::int16_t UniFmtEngine::writeRecord(char separator, bool bNomalEnd)
{
    if (!m_out.isOpen())
        return -1;
    // The line is built in CP932 and written once.
    m_line.clear();
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // writeItem looks at the field's Value, so an item still waiting from a read has to be
        // moved there first.
        settle(i);
        if (!writeItem(std::as_const(m_fields)[i], m_line)) {
            // The items before the one that failed still go to the file, without a line end.
            m_out.write(m_line.data(), qint64(m_line.size()));
            return -1;
        }
        // Without bNomalEnd the last item is followed by a separator too, so the next record
        // continues on the same line.
        if (i + 1 == m_fields.size() && bNomalEnd)
            m_line += "\r\n";
        else
            m_line += separator;
    }
    return m_out.write(m_line.data(), qint64(m_line.size())) == qint64(m_line.size()) ? 0 : -1;
}

std::int16_t UniFmtEngine::RsToObj(dao::Recordset& obRs)
{
    // The names are listed in field order, so the index given to the callback is also the index in
    // m_fields.
    QStringList names;
    for (const UniFmtField& f : m_fields)
        names << f.FieldName;
    StoredRows::CopyOut(obRs, names, [this](qsizetype i, const Variant& v) {
        // The catch is inside the callback, so a value that cannot be taken leaves its field as it
        // was and the other fields are still filled.
        try {
            if (m_fields[i].isText())
                setValue(i, v.isNull() ? Variant(QString()) : v);
            else
                setValue(i, v.isNull() || v.isEmpty() || (v.isString() && v.toString().isEmpty()) ? Variant(0.0) : v);
        } catch (const std::exception&) {
        }
    });
    return -1;
}

std::int16_t UniFmtEngine::ObjToRs(dao::Recordset& obRs)
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // The record set gets the field's Value, so a waiting item is moved there first. Null
        // becomes an empty text, and for number fields Null, Empty and an empty text become 0.
        settle(i);
        const UniFmtField& f = m_fields[i];
        // A column that refuses its value is passed over and the rest are still set.
        try {
            const Variant& v = f.Value;
            if (f.isText())
                obRs.setField(f.FieldName, v.isNull() ? Variant(QString()) : v);
            else
                obRs.setField(f.FieldName,
                              v.isNull() || v.isEmpty() || (v.isString() && v.toString().isEmpty()) ? Variant(0.0) : v);
        } catch (const std::exception&) {
        }
    }
    return -1;
}

// setValue also drops items waiting from the last line, so they cannot reappear after the
// clearing.
std::int16_t UniFmtEngine::ClearData()
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        setValue(i, m_fields[i].isText() ? Variant(QString()) : Variant(0.0));
        m_fields[i].Dirty = 0;
    }
    return -1;
}

// Takes field numbers from 1 and skips those beyond the layout. The mark is removed wherever it
// occurs in the text, with ASCII or full-width brackets.
void UniFmtEngine::eraseRinFields(std::initializer_list<std::int32_t> fields)
{
    for (const std::int32_t n : fields) {
        if (n < 1 || n > m_fields.size())
            continue;
        settle(n - 1);
        setValue(n - 1, m_fields[n - 1].Value.toString().remove(QStringLiteral("(林)")).remove(QStringLiteral("（林）")));
    }
}

QString UniFmtEngine::GetExistSimbolNameFromFileName(const QString& szFileName)
{
    // Cuts at the last dot, so "a.b.csv" gives "a.b"; a name without a dot comes back whole.
    const qsizetype dot = szFileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? szFileName : szFileName.left(dot);
}

// Paths inside the program use "/"; names written the Windows way keep their backslash.
static qsizetype lastSeparator(const QString& path)
{
    // Gives -1 when neither separator occurs; in a mixed path the later one counts.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// A path that ends in a separator gives an empty name.
QString UniFmtEngine::GetFileName(const QString& szFullPath)
{
    const qsizetype cut = lastSeparator(szFullPath);
    return cut < 0 ? szFullPath : szFullPath.mid(cut + 1);
}

// The separator itself is left off: "data/a.csv" gives "data". A bare file name gives an empty
// text.
QString UniFmtEngine::GetDirName(const QString& szFullPath)
{
    const qsizetype cut = lastSeparator(szFullPath);
    return cut < 0 ? QString() : szFullPath.left(cut);
}
