#include "reports/kit/FieldWriter.h"

#include "platform/Currency.h"
#include "platform/NumberFormat.h"
#include "platform/Variant.h"
#include "platform/VbError.h"
#include "reports/kit/MduPrint.h"
#include "widgets/report/ReportFields.h"

#include <cmath>
#include <exception>

bool RefusedConversion(const VbError& error)
{
    return error.number() == VbError::Overflow || error.number() == VbError::TypeMismatch;
}

void Guarded(OnFailure onFailure, const std::function<void()>& write)
{
    if (onFailure == OnFailure::Stop) {
        write();
        return;
    }
    try {
        write();
    } catch (const std::exception& error) {
        MisspeltName::report(QStringLiteral("skipped field write: ") + QString::fromLocal8Bit(error.what()));
    }
}

namespace {

// The text, or blank, told to the job, when a value it is made of does not convert.
QString convertedText(const std::function<QString()>& text)
{
    try {
        return text();
    } catch (const VbError& error) {
        if (!RefusedConversion(error))
            throw;
        MduPrint::NoteBlankValue(QStringLiteral("数値として読めません"));
        return QString();
    }
}

} // namespace

void WriteField(ReportFields* page, const QString& field, const std::function<QString()>& text, OnFailure onFailure)
{
    Guarded(onFailure, [&] { MduPrint::SetFieldText(page, field, convertedText(text)); });
}

void WriteField(ReportFields* page, const QString& field, const QString& text, OnFailure onFailure)
{
    Guarded(onFailure, [&] { MduPrint::SetFieldText(page, field, text); });
}

void ShowField(ReportFields* page, const QString& field, bool shown, OnFailure onFailure)
{
    Guarded(onFailure, [&] {
        if (!page)
            throw VbError(MduPrint::kNoPage, QStringLiteral("帳票が開かれていません。"));
        page->setVisible(field, shown);
    });
}

namespace {

// Whether a number prints: within the money range the pages compute in, and 0 or of full
// precision (a subnormal prints as digits of nothing, "4.94065645841247E-324"); otherwise the job
// is told why, for the field written next.
bool printable(double value)
{
    if (std::abs(value) <= Currency::Limit && (value == 0 || std::isnormal(value)))
        return true;
    MduPrint::NoteBlankValue(std::isfinite(value) ? QStringLiteral("範囲外の数値です") : QStringLiteral("数値ではありません"));
    return false;
}

} // namespace

QString PrintNumber(double value, const QString& pattern)
{
    return printable(value) ? FormatNumber(value, pattern) : QString();
}

QString PrintValue(const Variant& value)
{
    if (value.isNull())
        return QString();
    if (value.isNumber() && !printable(value.toDouble()))
        return QString();
    return value.toString();
}

std::optional<qint32> PrintWhole(double value)
{
    if (std::isfinite(value) && std::abs(value) < 2147483647.0)
        return Variant(value).toLong();
    MduPrint::NoteBlankValue(std::isfinite(value) ? QStringLiteral("範囲外の数値です") : QStringLiteral("数値ではありません"));
    return std::nullopt;
}

QString PrintSymbol(const QString& prefix, const Variant& value)
{
    if (value.isNumber() && !printable(value.toDouble()))
        return QString();
    return prefix + (value.isNull() ? QString() : value.toString());
}

std::optional<EraDate> PrintDate(int year, int month, int day)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 && month == 0 && day == 0)
        return EraDate{0, 0, 0}; // no date set
    if (year >= 1 && year <= 99 && month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1])
        return EraDate{year, month, day};
    MduPrint::NoteBlankValue(QStringLiteral("日付になりません"));
    return std::nullopt;
}
