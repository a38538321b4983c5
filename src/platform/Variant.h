#pragma once
#include "platform/Currency.h"

#include <QString>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// The value of a column, a cell or a setting: keeps Empty (never set), Null, the number
// kinds, dates and texts apart. Conversions follow the classic rules: numbers from texts
// by digits with optional grouping commas, integers rounded half to even, Null refused
// (VbError::InvalidUseOfNull), out-of-range values refused (VbError::Overflow), non-numeric
// text refused (VbError::TypeMismatch).
class Variant {
public:
    enum class Type { Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency, Date, String };

    struct NullValue { bool operator==(const NullValue&) const = default; };
    // A date as the serial day number: days since 1899-12-30, time as the fraction.
    struct DateValue { double serial = 0; bool operator==(const DateValue&) const = default; };
    // The date range: serials from 100/01/01 up to, not including, 10000/01/01.
    static constexpr double FirstDate = -657434;
    static constexpr double EndDate = 2958466;

    Variant() noexcept {}
    Variant(NullValue) noexcept : m_type(Type::Null) {}
    Variant(bool b) noexcept : m_type(Type::Boolean) { m_data.boolean = b; }
    Variant(std::uint8_t b) noexcept : m_type(Type::Byte) { m_data.byte = b; }
    Variant(std::int16_t i) noexcept : m_type(Type::Integer) { m_data.integer = i; }
    Variant(std::int32_t l) noexcept : m_type(Type::Long) { m_data.longValue = l; }
    Variant(float f) noexcept : m_type(Type::Single) { m_data.single = f; }
    Variant(double d) noexcept : m_type(Type::Double) { m_data.number = d; }
    Variant(::Currency c) noexcept : m_type(Type::Currency) { new (&m_data.currency)::Currency(c); }
    Variant(DateValue d) noexcept : m_type(Type::Date) { m_data.date = d; }
    Variant(const QString& s) noexcept : m_type(Type::String) { new (&m_data.text) QString(s); }
    Variant(QString&& s) noexcept : m_type(Type::String) { new (&m_data.text) QString(std::move(s)); }
    Variant(const char* s) : Variant(QString::fromUtf8(s)) {}

    // Only a text needs more than its bytes copied: one branch, not a dispatch on the kind.
    Variant(const Variant& other) noexcept : m_type(other.m_type)
    {
        if (m_type == Type::String)
            new (&m_data.text) QString(other.m_data.text);
        else
            copyScalar(other);
    }
    Variant(Variant&& other) noexcept : m_type(other.m_type)
    {
        if (m_type == Type::String)
            new (&m_data.text) QString(std::move(other.m_data.text));
        else
            copyScalar(other);
    }
    Variant& operator=(const Variant& other) noexcept
    {
        if (m_type == Type::String && other.m_type == Type::String)
            m_data.text = other.m_data.text;
        else if (this != &other) {
            this->~Variant();
            new (this) Variant(other);
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (m_type == Type::String && other.m_type == Type::String)
            m_data.text = std::move(other.m_data.text);
        else if (this != &other) {
            this->~Variant();
            new (this) Variant(std::move(other));
        }
        return *this;
    }
    ~Variant()
    {
        if (m_type == Type::String)
            m_data.text.~QString();
    }

    static Variant null() { return Variant(NullValue{}); }

    Type type() const { return m_type; }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const; // Boolean, the number kinds and Date

    // Text reads as a number (grouping commas and surrounding blanks allowed).
    bool isNumeric() const;

    double toDouble() const;
    float toSingle() const;
    std::int32_t toLong() const;
    std::int16_t toInteger() const;
    std::uint8_t toByte() const;
    ::Currency toCurrency() const;
    bool toBool() const;
    // A date outside the date range (and NaN or infinity) is refused (VbError::Overflow).
    DateValue toDate() const;
    // Text of the value: numbers in their shortest form (up to 15 significant digits for
    // Double, 7 for Single), "True"/"False", dates as yyyy/MM/dd [H:mm:ss] (a date out of range
    // overflows); Empty gives "".
    QString toString() const;
    // Holds a copy of `text` as a String, written into the text held where that is this value's
    // own and has room: no allocation then.
    void setText(QStringView text);
    // The text held, without a copy; nullptr for any other kind.
    const QString* stringIf() const { return m_type == Type::String ? &m_data.text : nullptr; }
    // The Long held, without a conversion; nullptr for any other kind.
    const std::int32_t* longIf() const { return m_type == Type::Long ? &m_data.longValue : nullptr; }

    // Equal kinds holding equal values (a NaN equals nothing).
    bool operator==(const Variant& other) const;

    // Kind and value for diagnostics: "Long 5", "String \"abc\"", "Null".
    QString debugText() const;

private:
    // Every kind but text is at most eight plain bytes.
    void copyScalar(const Variant& other) noexcept { std::memcpy(static_cast<void*>(&m_data), &other.m_data, sizeof(double)); }

    Type m_type = Type::Empty;
    union Data {
        Data() noexcept {}
        ~Data() {}
        bool boolean;
        std::uint8_t byte;
        std::int16_t integer;
        std::int32_t longValue;
        float single;
        double number;
        ::Currency currency;
        DateValue date;
        QString text;
    } m_data;
    static_assert(sizeof(::Currency) <= sizeof(double) && sizeof(DateValue) <= sizeof(double)
                  && std::is_trivially_copyable_v<::Currency>);
};

// Parses a number as the classic conversions read it; false when the text is no number.
bool parseVbNumber(const QString& text, double& out);

// A number with at most `digits` significant digits in ASCII, as toString writes a Double (15)
// or a Single (7), into `out` of kNumberChars characters; gives the length.
inline constexpr int kNumberChars = 32;
qsizetype formatVbNumber(double value, int digits, char* out);
