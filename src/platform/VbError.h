#pragma once
#include <QString>
#include <stdexcept>

// A run-time error as the system's error handlers see it: a number and a description.
// Numbers follow the classic run-time error codes the handlers test for.
class VbError : public std::runtime_error {
public:
    enum Code {
        Overflow = 6,
        SubscriptOutOfRange = 9,
        DivisionByZero = 11,
        TypeMismatch = 13,
        BadFileNumber = 52,
        FileNotFound = 53,
        InputPastEnd = 62,
        PathNotFound = 76,
        InvalidUseOfNull = 94,
    };

    VbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    explicit VbError(Code code);
    // The error about a file or folder, naming it after the code's description.
    static VbError about(Code code, const QString& path);

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// A name the program misspelt, such as a column its table does not have. The program keeps
// the classic outcome of such a name; debug builds log it, and the handler set here sees it
// (the tests install one that fails the test).
namespace MisspeltName {
using Handler = void (*)(const QString& message);
// Sets the handler (nullptr: none) and returns the one set before.
Handler setHandler(Handler handler);
void report(const QString& message);
} // namespace MisspeltName
