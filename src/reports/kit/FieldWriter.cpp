#include "reports/kit/FieldWriter.h"

#include "foundation/StoredNumber.h"
#include "platform/NumberFormat.h"
#include "platform/Variant.h"
#include "platform/VbError.h"
#include "records/StoredCell.h"
#include "reports/kit/MduPrint.h"
#include "reports/kit/ReportRun.h"
#include "widgets/report/ReportFields.h"

#include <QRegularExpression>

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

// The text, or blank, told to the run, when a value it is made of does not convert.
QString convertedText(ReportRun& run, const std::function<QString()>& text)
{
    try {
        return text();
    } catch (const VbError& error) {
        if (!RefusedConversion(error))
            throw;
        run.NoteBlankValue(QStringLiteral("数値として読めません"));
        return QString();
    }
}

} // namespace

void WriteField(ReportRun& run, ReportFields* page, const QString& field, const std::function<QString()>& text,
                OnFailure onFailure)
{
    Guarded(onFailure, [&] { MduPrint::SetFieldText(run, page, field, convertedText(run, text)); });
}

void WriteField(ReportRun& run, ReportFields* page, const QString& field, const QString& text, OnFailure onFailure)
{
    Guarded(onFailure, [&] { MduPrint::SetFieldText(run, page, field, text); });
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

// Why a number that is no figure prints blank: out of range (past the money range, an infinity, a
// subnormal, or computed from such a stored number), not computed (a computed column stored
// without a figure, or made from one), or no number at all (NaN).
QString whyBlank(double value)
{
    if (!std::isnan(value) || StoredNumber::IsOutOfRange(value))
        return QStringLiteral("範囲外の数値です");
    return StoredNumber::IsNotComputed(value) ? QStringLiteral("計算できません") : QStringLiteral("数値ではありません");
}

// Whether a number prints: within the money range the pages compute in, and 0 or of full
// precision (a subnormal prints as digits of nothing, "4.94065645841247E-324"); otherwise the run
// is told why, for the field written next.
bool printable(ReportRun& run, double value)
{
    if (StoredNumber::Holds(value))
        return true;
    run.NoteBlankValue(whyBlank(value));
    return false;
}

// Whether the value is the word of a number that is none ("NaN", "-inf"), kept as a text; the
// run is told so, as above.
bool noNumberWord(ReportRun& run, const QString& text)
{
    static const QRegularExpression word(QStringLiteral("^\\s*[+-]?(nan|inf|infinity)\\s*$"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(word))
        return false;
    run.NoteBlankValue(QStringLiteral("数値ではありません"));
    return true;
}

// A stored number or text as written; none, told as above, when it is a number that cannot
// print or such a number's word kept as a text.
std::optional<QString> written(ReportRun& run, const StoredCell& cell)
{
    if (cell.Column().kind == ColumnKind::Figure) {
        const double value = cell.Number();
        return printable(run, value) ? std::optional(Variant(value).toString()) : std::nullopt;
    }
    const QString text = cell.Text();
    return noNumberWord(run, text) ? std::nullopt : std::optional(text);
}

} // namespace

QString PrintNumber(ReportRun& run, double value, const QString& pattern)
{
    return printable(run, value) ? FormatNumber(value, pattern) : QString();
}

QString PrintValue(ReportRun& run, const StoredCell& cell)
{
    if (cell.IsNull())
        return QString();
    if (cell.Column().kind != ColumnKind::CaseNumber)
        return written(run, cell).value_or(QString());
    const StoredValue::Reading<qint32> number = cell.CaseNumber();
    if (!number.read())
        run.NoteBlankValue(number.blank);
    return number.value ? QString::number(*number.value) : QString();
}

std::optional<qint32> PrintWhole(ReportRun& run, double value)
{
    if (std::isfinite(value) && std::abs(value) < 2147483647.0)
        return Variant(value).toLong();
    run.NoteBlankValue(whyBlank(value));
    return std::nullopt;
}

QString PrintSymbol(ReportRun& run, const QString& prefix, const StoredCell& cell)
{
    if (cell.IsNull())
        return prefix;
    const std::optional<QString> symbol = written(run, cell);
    return symbol ? prefix + *symbol : QString();
}

QString SymbolText(const StoredCell& cell)
{
    if (cell.Column().kind != ColumnKind::Figure)
        return cell.Text();
    const double value = cell.Number();
    return cell.IsNull() || !StoredNumber::Holds(value) ? QString() : Variant(value).toString();
}

std::optional<EraDate> PrintDate(ReportRun& run, int year, int month, int day)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 && month == 0 && day == 0)
        return EraDate{0, 0, 0}; // no date set
    if (year >= 1 && year <= 99 && month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1])
        return EraDate{year, month, day};
    run.NoteBlankValue(QStringLiteral("日付になりません"));
    return std::nullopt;
}
