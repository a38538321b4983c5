/*
 * Converts values between Variant, the types of fields and what SQLite stores. Values on their way
 * in pass toFieldValue(), which fits them to the column, and then bindValue() or sqlLiteral(),
 * which write the same stored forms; readValue() turns these back by the column's type and falls
 * back on the storage type when they do not fit. Texts are decoded through a small cache for each
 * thread. Those whose bytes are not UTF-8 are also noted in a set shared by all threads under a
 * mutex, which holdsUnreadableText() searches and UnreadableTextShare objects keep alive.
 */
#include "platform/database/DaoValue.h"

#include "platform/database/DaoErrors.h"

#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <limits>

namespace dao::detail {

namespace {
// The dates the classic engine accepts: 100-01-01 to 9999-12-31.
constexpr double FirstDate = -657434;
// Exclusive: the day after the last one, so that any time of day on 9999-12-31 still passes.
constexpr double EndDate = 2958466;

// The fewest digits that read back as the same double: 0.1 gives "0.1". The decimal sign is a
// point whatever the locale.
QString shortest(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

double finite(double d)
{
    if (!std::isfinite(d))
        throw VbError(VbError::Overflow);
    return d;
}

template <typename T>
bool fits(std::int64_t v)
{
    return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

// The texts read from bytes that are not UTF-8, as read.
struct UnreadableTexts {
    // Guards both fields below, as statements may be read on several threads.
    QMutex mutex;
    QSet<QString> texts;
    int users = 0; // UnreadableTextShare objects alive
};

UnreadableTexts& unreadableTexts()
{
    static UnreadableTexts texts;
    return texts;
}

// Texts read repeat (item names, ranks, kinds): a short one decoded lately is shared, not decoded
// again. A slot by the hash of the bytes keeps a text the second time running it is decoded there
// (a text met once, as a name in a list of names, costs no keeping).
struct RecentText {
    static constexpr int MaxBytes = 46;
    std::array<char, MaxBytes> bytes;
    int size = 0;                 // 0: unused (an empty text never comes here)
    // Tells a text met a second time from one met once, without keeping the text itself.
    std::uint64_t missed = 0;     // the hash of the bytes decoded there last
    QString text;
};
constexpr size_t RecentSlots = 256;

// A hash of 1 to MaxBytes bytes: their first and last eight and their count.
std::uint64_t recentHash(const char* utf8, int bytes)
{
    // Under eight bytes, head and tail hold the same bytes and the rest stays zero; for ten bytes
    // they overlap by six. Beyond sixteen the middle is not looked at, so different texts can
    // share a hash and the caller must compare the bytes.
    std::uint64_t head = 0, tail = 0;
    const size_t word = std::min<size_t>(sizeof head, size_t(bytes));
    std::memcpy(&head, utf8, word);
    std::memcpy(&tail, utf8 + bytes - word, word);
    return (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xFF51AFD7ED558CCDu) ^ std::uint64_t(bytes);
}

// Bytes of well-formed UTF-8 (no initial byte order mark) as UTF-16; false for anything else, which
// is left to Qt's decoder to read and name as it does.
bool decodeWellFormed(const char* utf8, int bytes, QString& into)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* const end = s + bytes;
    if (bytes >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        return false;
    into = QString(bytes, Qt::Uninitialized);   // never more units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(into.data());
    char16_t* const begin = out;
    // A continuation byte has the form 10xxxxxx.
    const auto tail = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (s < end) {
        const unsigned lead = *s;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++s;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            // Leads C0 and C1 could only be overlong forms of ASCII and so fall through to the
            // refusal at the end. Example: C3 A9 gives (3 << 6) | 0x29 = U+00E9.
            if (end - s < 2 || !tail(s[1]))
                return false;
            *out++ = char16_t(((lead & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            if (end - s < 3 || !tail(s[1]) || !tail(s[2]))
                return false;
            if ((lead == 0xE0 && s[1] < 0xA0) || (lead == 0xED && s[1] >= 0xA0))   // overlong, surrogate
                return false;
            *out++ = char16_t(((lead & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
            s += 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            if (end - s < 4 || !tail(s[1]) || !tail(s[2]) || !tail(s[3]))
                return false;
            if ((lead == 0xF0 && s[1] < 0x90) || (lead == 0xF4 && s[1] >= 0x90))   // overlong, past U+10FFFF
                return false;
            // F0 9F 98 80 gives U+1F600, written as the surrogates D83D DE00: four bytes, two
            // units.
            const char32_t c = ((lead & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
            s += 4;
        } else {
            // The text is left half written here; the caller must replace it, as text() does.
            return false;
        }
    }
    // The buffer was sized for one unit per byte; any longer sequence leaves some over.
    into.truncate(out - begin);
    return true;
}

QString text(sqlite3_stmt* statement, int column)
{
    // The size first (of the UTF-8, which either call leaves as it is): an empty text needs no more.
    const int bytes = sqlite3_column_bytes(statement, column);
    static const QString empty(QLatin1String(""));   // empty, not null: as the decoder gives it
    if (bytes == 0)
        return empty;
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // One cache for each thread, so looking a text up takes no lock.
    thread_local std::array<RecentText, RecentSlots> recent;
    RecentText* slot = nullptr;
    if (bytes <= RecentText::MaxBytes) {
        const std::uint64_t hash = recentHash(utf8, bytes);
        // The top eight bits choose one of the 256 slots, since the multiplications mix the high
        // bits best. Texts that fall on the same slot push each other out.
        slot = &recent[size_t(hash >> 56) % RecentSlots];
        if (slot->size == bytes && std::memcmp(slot->bytes.data(), utf8, size_t(bytes)) == 0)
            return slot->text;
        // A text is decoded and only noted the first time, decoded and kept the second, and found
        // above from the third on. If another text misses on the same slot in between, the count
        // starts again, but a text already kept stays until one is stored over it.
        if (slot->missed != hash) {   // the first time: not kept
            slot->missed = hash;
            slot = nullptr;
        }
    }
    QString read;
    if (!decodeWellFormed(utf8, bytes, read)) {
        // Reached for malformed bytes and for a leading byte order mark. Stateless makes a
        // sequence cut off at the end an error instead of a wait for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        read = decoder(QByteArrayView(utf8, bytes));
        if (decoder.hasError()) {
            UnreadableTexts& unreadable = unreadableTexts();
            const QMutexLocker lock(&unreadable.mutex);
            // Returning before the cache is filled matters: a kept text would skip this step, and
            // once the set is cleared a later read would not note it again.
            unreadable.texts.insert(read);
            return read;
        }
    }
    if (slot) {
        std::memcpy(slot->bytes.data(), utf8, size_t(bytes));
        slot->size = bytes;
        slot->text = read;
    }
    return read;
}

Variant byStorage(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_column_int64(statement, column);
        // SQLite integers have 64 bits, Long only 32: 3000000000 comes back as a Double, and
        // beyond 2^53 the lowest digits may be lost.
        return fits<std::int32_t>(v) ? Variant(std::int32_t(v)) : Variant(double(v));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return Variant::null();
    // Blobs come here too and are read as text.
    default: return Variant(text(statement, column));
    }
}
}

// The names chosen here are those typeOfDeclared() reads back as the same type, so a table created
// from them gets its field types again when its schema is read. A Text without a size becomes
// VARCHAR(255).
QString declaredType(FieldType type, int size)
{
    switch (type) {
    case FieldType::None: return QString();
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Byte: return QStringLiteral("TINYINT");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    case FieldType::Long: return QStringLiteral("INT");
    case FieldType::Currency: return QStringLiteral("MONEY");
    case FieldType::Single: return QStringLiteral("FLOAT4");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? size : 255);
    case FieldType::Memo: return QStringLiteral("LONGTEXT");
    }
    return QString();
}

// Letter case and blanks do not count: " varchar ( 50 ) " gives Text with size 50. The size is
// written only for VARCHAR and CHAR, with 255 for one missing, unreadable or not positive; for
// other types the caller's value stays as it was.
FieldType typeOfDeclared(const QString& declared, int* size)
{
    const QString upper = declared.trimmed().toUpper();
    const qsizetype open = upper.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? upper : upper.left(open)).trimmed();
    if (base == QLatin1String("VARCHAR") || base == QLatin1String("CHAR")) {
        if (size) {
            const int n = open < 0 ? 0 : upper.mid(open + 1).section(QLatin1Char(')'), 0, 0).trimmed().toInt();
            *size = n > 0 ? n : 255;
        }
        return FieldType::Text;
    }
    static const QHash<QString, FieldType> types = {
        {QStringLiteral("BIT"), FieldType::Boolean},      {QStringLiteral("TINYINT"), FieldType::Byte},
        {QStringLiteral("SMALLINT"), FieldType::Integer}, {QStringLiteral("INT"), FieldType::Long},
        {QStringLiteral("INTEGER"), FieldType::Long},     {QStringLiteral("MONEY"), FieldType::Currency},
        {QStringLiteral("FLOAT4"), FieldType::Single},    {QStringLiteral("DOUBLE"), FieldType::Double},
        {QStringLiteral("FLOAT"), FieldType::Double},     {QStringLiteral("REAL"), FieldType::Double},
        {QStringLiteral("DATETIME"), FieldType::Date},    {QStringLiteral("LONGTEXT"), FieldType::Memo},
        {QStringLiteral("TEXT"), FieldType::Memo},
    };
    // With None, toFieldValue() takes values unconverted and readValue() goes by storage.
    return types.value(base, FieldType::None);
}

// Gives the value as the column holds it, or throws a DaoError naming the column. Null passes for
// every type; whether the field is required is not checked here. Overflows raised inside also end
// up as TypeConversion.
Variant toFieldValue(const ColumnInfo& column, const Variant& value)
{
    if (value.isNull())
        return value;
    try {
        switch (column.type) {
        case FieldType::None: return value;
        case FieldType::Boolean: return Variant(value.toBool());
        case FieldType::Byte: return Variant(value.toByte());
        case FieldType::Integer: return Variant(value.toInteger());
        case FieldType::Long: return Variant(value.toLong());
        case FieldType::Currency: return Variant(value.toCurrency());
        case FieldType::Single: return Variant(value.toSingle());
        case FieldType::Double: return Variant(finite(value.toDouble()));
        case FieldType::Date: {
            const double serial = finite(value.toDate().serial);
            if (serial < FirstDate || serial >= EndDate)
                throw VbError(VbError::Overflow);
            return Variant(Variant::DateValue{serial});
        }
        case FieldType::Text:
        case FieldType::Memo: {
            const Variant text = value.isString() ? value : Variant(value.toString());   // a text as it is
            // Counted in UTF-16 units, not bytes; a size of 0 sets no limit.
            if (column.type == FieldType::Text && column.size > 0 && text.stringIf()->size() > column.size)
                throw error(DaoError::FieldTooSmall, column.name);
            return text;
        }
        }
    } catch (const DaoError&) {
        // Let through first, so that FieldTooSmall reaches the caller as itself and not as
        // TypeConversion.
        throw;
    } catch (const VbError&) {
        throw error(DaoError::TypeConversion, column.name);
    }
    return value;
}

namespace {
// Whether toFieldValue would give the value back as it is (a floating or date value is still
// checked for its range there).
bool heldAsIs(const ColumnInfo& column, const Variant& value)
{
    using Type = Variant::Type;
    switch (column.type) {
    case FieldType::None: return true;
    case FieldType::Boolean: return value.type() == Type::Boolean;
    case FieldType::Byte: return value.type() == Type::Byte;
    case FieldType::Integer: return value.type() == Type::Integer;
    case FieldType::Long: return value.type() == Type::Long;
    case FieldType::Currency: return value.type() == Type::Currency;
    case FieldType::Memo: return value.type() == Type::String;
    case FieldType::Text: {
        const QString* text = value.stringIf();
        // A text that is too long answers false, which sends it to toFieldValue() for the error.
        return text && (column.size <= 0 || text->size() <= column.size);
    }
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Date: return false;
    }
    return false;
}
}

// The short way for values that already have the column's type: no conversion and no temporary.
// When the conversion throws, the target keeps its old value, since it is assigned only
// afterwards.
void assignFieldValue(Variant& into, const ColumnInfo& column, const Variant& value)
{
    if (value.isNull() || heldAsIs(column, value))
        into = value;
    else
        into = toFieldValue(column, value);
}

// Writes a value into SQL text in the form bindValue() would store: True as -1, Currency as its
// raw integer, a date as its serial number.
QString sqlLiteral(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return QStringLiteral("NULL");
    case Variant::Type::Boolean: return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long: return QString::number(value.toLong());
    case Variant::Type::Currency: return QString::number(value.toCurrency().raw());
    case Variant::Type::Single:
    case Variant::Type::Double: return shortest(value.toDouble());
    case Variant::Type::Date: return shortest(value.toDate().serial);
    case Variant::Type::String: {
        QString text = value.toString();
        // Doubled quotes keep the literal whole: it's becomes 'it''s'.
        text.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    }
    return QStringLiteral("NULL");
}

// Splits a default from the schema into a text and a value of the column's type. Both are reset
// first, so a missing default or NULL leaves an empty text and a Null value.
void readDefault(const QString& literal, ColumnInfo& column)
{
    column.defaultText.clear();
    column.defaultValue = Variant::null();
    if (literal.isEmpty() || literal.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return;
    Variant stored;
    // At least two characters, or a single quote mark would count as both the opening and the
    // closing one.
    if (literal.size() >= 2 && literal.startsWith(QLatin1Char('\'')) && literal.endsWith(QLatin1Char('\''))) {
        column.defaultText = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        stored = column.defaultText;
    } else {
        column.defaultText = literal;
        bool integral = false;
        const qint64 n = literal.toLongLong(&integral);
        // The literal is the raw stored integer, which toFieldValue() would take for an amount.
        // The text is made from the value for the same reason.
        if (integral && column.type == FieldType::Currency) {
            column.defaultValue = Currency::fromRaw(n);
            column.defaultText = Currency::fromRaw(n).toString();
            return;
        }
        // An integer beyond 32 bits is taken as a double here. CURRENT_TIMESTAMP is neither, so
        // its text stays and the value remains Null.
        bool real = false;
        const double d = literal.toDouble(&real);
        if (integral && fits<std::int32_t>(n))
            stored = std::int32_t(n);
        else if (real)
            stored = d;
        else
            return;   // an expression: not a value this layer evaluates
    }
    try {
        column.defaultValue = toFieldValue(column, stored);
    } catch (const VbError&) {
        // Only the value is given up when the column cannot hold it; the text stays.
        column.defaultValue = Variant::null();
    }
}

// Returns SQLite's result code, which the caller has to check. When a buffer is passed in `held`,
// it must stay alive and unchanged for as long as the parameter is bound to it, because SQLite is
// given its address and not a copy.
int bindValue(sqlite3_stmt* statement, int index, const Variant& value, QByteArray* held)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return sqlite3_bind_null(statement, index);
    case Variant::Type::Boolean: return sqlite3_bind_int(statement, index, value.toBool() ? -1 : 0);
    case Variant::Type::Byte:
    case Variant::Type::Integer:
    case Variant::Type::Long: return sqlite3_bind_int(statement, index, value.toLong());
    case Variant::Type::Currency: return sqlite3_bind_int64(statement, index, value.toCurrency().raw());
    case Variant::Type::Single:
    case Variant::Type::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case Variant::Type::Date: return sqlite3_bind_double(statement, index, value.toDate().serial);
    case Variant::Type::String: {
        const QString& text = *value.stringIf();
        if (text.isEmpty())   // a literal outlives the statement: nothing to copy
            return sqlite3_bind_text64(statement, index, "", 0, SQLITE_STATIC, SQLITE_UTF8);
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // Into the parameter's own buffer, which lives until it is bound again: the engine takes it
        // as it is. A running statement may still read the last one: encoded on the stack then, and
        // copied by the engine.
        if (held && !sqlite3_stmt_busy(statement)) {
            // requiredSpace() is an upper bound; the true length comes from the end that
            // appendToBuffer() returns.
            held->resize(encoder.requiredSpace(text.size()));   // keeps its capacity: no allocation once grown
            const char* end = encoder.appendToBuffer(held->data(), text);
            return sqlite3_bind_text64(statement, index, held->constData(), sqlite3_uint64(end - held->constData()),
                                       SQLITE_STATIC, SQLITE_UTF8);
        }
        QVarLengthArray<char, 256> utf8(encoder.requiredSpace(text.size()));
        const char* end = encoder.appendToBuffer(utf8.data(), text);
        // SQLITE_TRANSIENT makes SQLite copy the bytes before this buffer goes away on return.
        return sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(end - utf8.constData()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
    return SQLITE_MISUSE;
}

// The column's type decides what a stored value becomes, but SQLite lets a column hold values of
// other types. Those that do not fit are handed on as stored rather than refused: 300 in a Byte
// column comes back as the Long 300.
Variant readValue(sqlite3_stmt* statement, int column, FieldType type)
{
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL)
        return Variant::null();
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        const bool integer = storage == SQLITE_INTEGER;
        const std::int64_t n = integer ? sqlite3_column_int64(statement, column) : 0;
        switch (type) {
        // Any number but zero is True, so files that store 1 instead of -1 read the same.
        case FieldType::Boolean: return Variant(sqlite3_column_double(statement, column) != 0);
        case FieldType::Byte:
            if (integer && fits<std::uint8_t>(n))
                return Variant(std::uint8_t(n));
            break;
        case FieldType::Integer:
            if (integer && fits<std::int16_t>(n))
                return Variant(std::int16_t(n));
            break;
        case FieldType::Long:
            if (integer && fits<std::int32_t>(n))
                return Variant(std::int32_t(n));
            break;
        case FieldType::Currency:
            if (integer)
                return Variant(Currency::fromRaw(n));
            // A real is rounded to a whole raw unit. The limit lies just under 2^63, about
            // 9.22e18, beyond which the cast to a 64-bit integer would be undefined.
            if (const double d = std::nearbyint(sqlite3_column_double(statement, column)); std::fabs(d) < 9.2e18)
                return Variant(Currency::fromRaw(std::int64_t(d)));
            break;
        case FieldType::Single: return Variant(float(sqlite3_column_double(statement, column)));
        case FieldType::Double: return Variant(sqlite3_column_double(statement, column));
        case FieldType::Date: return Variant(Variant::DateValue{sqlite3_column_double(statement, column)});
        default: break;
        }
    } else if (storage == SQLITE_TEXT && (type == FieldType::Text || type == FieldType::Memo)) {
        return Variant(text(statement, column));
    }
    // Also takes numbers found in text columns, and texts or blobs found in columns of other
    // types.
    return byStorage(statement, column);
}

} // namespace dao::detail

namespace dao {

bool holdsUnreadableText(const QString& text)
{
    // The decoder puts this character in place of bytes it cannot read, so a text without it needs
    // neither the lock nor the search.
    if (!text.contains(QChar::ReplacementCharacter))
        return false;
    detail::UnreadableTexts& unreadable = detail::unreadableTexts();
    const QMutexLocker lock(&unreadable.mutex);
    // Looks both ways: the text may have been built around one that was read, or be a piece cut
    // out of one. A piece that is only the replacement character matches whenever a noted text
    // contains it.
    return std::any_of(unreadable.texts.cbegin(), unreadable.texts.cend(), [&](const QString& read) {
        return text.contains(read) || read.contains(text);
    });
}

UnreadableTextShare::UnreadableTextShare()
{
    detail::UnreadableTexts& unreadable = detail::unreadableTexts();
    const QMutexLocker lock(&unreadable.mutex);
    ++unreadable.users;
}

// The noted texts live as long as at least one share does; the last to go clears them.
UnreadableTextShare::~UnreadableTextShare()
{
    detail::UnreadableTexts& unreadable = detail::unreadableTexts();
    const QMutexLocker lock(&unreadable.mutex);
    if (--unreadable.users == 0)
        unreadable.texts.clear();
}

void UnreadableTextShare::renew()
{
    detail::UnreadableTexts& unreadable = detail::unreadableTexts();
    const QMutexLocker lock(&unreadable.mutex);
    // Cleared only when this is the sole share, as others may still need the texts noted for them.
    if (unreadable.users == 1)
        unreadable.texts.clear();
}

} // namespace dao
