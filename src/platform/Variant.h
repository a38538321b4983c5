#pragma once
#include "platform/Currency.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <variant>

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

    Variant() = default;
    Variant(NullValue) : m_v(NullValue{}) {}
    Variant(bool b) : m_v(b) {}
    Variant(std::uint8_t b) : m_v(b) {}
    Variant(std::int16_t i) : m_v(i) {}
    Variant(std::int32_t l) : m_v(l) {}
    Variant(float f) : m_v(f) {}
    Variant(double d) : m_v(d) {}
    Variant(::Currency c) : m_v(c) {}
    Variant(DateValue d) : m_v(d) {}
    Variant(const QString& s) : m_v(s) {}
    Variant(QString&& s) : m_v(std::move(s)) {}
    Variant(const char* s) : m_v(QString::fromUtf8(s)) {}

    static Variant null() { return Variant(NullValue{}); }

    Type type() const { return Type(m_v.index()); }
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
    // The text held, without a copy; nullptr for any other kind.
    const QString* stringIf() const { return std::get_if<QString>(&m_v); }
    // The Long held, without a conversion; nullptr for any other kind.
    const std::int32_t* longIf() const { return std::get_if<std::int32_t>(&m_v); }

    bool operator==(const Variant& other) const = default;

    // Kind and value for diagnostics: "Long 5", "String \"abc\"", "Null".
    QString debugText() const;

private:
    std::variant<std::monostate, NullValue, bool, std::uint8_t, std::int16_t, std::int32_t, float, double,
                 ::Currency, DateValue, QString>
        m_v;
};

// Parses a number as the classic conversions read it; false when the text is no number.
bool parseVbNumber(const QString& text, double& out);

// A number with at most `digits` significant digits in ASCII, as toString writes a Double (15)
// or a Single (7), into `out` of kNumberChars characters; gives the length.
inline constexpr int kNumberChars = 32;
qsizetype formatVbNumber(double value, int digits, char* out);
