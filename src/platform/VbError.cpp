/*
 * Turns a run-time error code into its classic wording, with the path appended for errors about a
 * file, and passes misspelt names on to one process-wide handler.
 */
#include "platform/VbError.h"

#include "platform/NativeName.h"

#include <QDebug>
#include <utility>

namespace {
QString describe(VbError::Code code)
{
    // A number cast to Code that matches no enumerator falls through to the null string: the error
    // then keeps its number but has no words.
    switch (code) {
    case VbError::Overflow: return QStringLiteral("Overflow");
    case VbError::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case VbError::DivisionByZero: return QStringLiteral("Division by zero");
    case VbError::TypeMismatch: return QStringLiteral("Type mismatch");
    case VbError::BadFileNumber: return QStringLiteral("Bad file name or number");
    case VbError::FileNotFound: return QStringLiteral("File not found");
    case VbError::InputPastEnd: return QStringLiteral("Input past end of file");
    case VbError::PathNotFound: return QStringLiteral("Path not found");
    case VbError::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    }
    return QString();
}
}

VbError::VbError(Code code) : VbError(int(code), describe(code)) {}

VbError VbError::about(Code code, const QString& path)
{
    return VbError(int(code), describe(code) + QStringLiteral(": 「") + NativeName::shown(path) + QStringLiteral("」"));
}

namespace MisspeltName {

namespace {
Handler handler = nullptr;
}

Handler setHandler(Handler h)
{
    // The old handler is returned so that a caller can put it back afterwards.
    return std::exchange(handler, h);
}

void report(const QString& message)
{
#ifndef NDEBUG
    qWarning().noquote() << "misspelt name:" << message;
#endif
    // Outside the NDEBUG guard: a handler that is set hears of the name in release builds too.
    if (handler)
        handler(message);
}

} // namespace MisspeltName
