#pragma once
// The one way page code writes a field, with its policy for a write that fails (a field the
// template lacks, a value that does not convert): Skip loses that field only and reports the
// skip as a misspelt name (a test fails on one it did not expect); Stop lets the failure end the
// run. Reads of the card are not wrapped: a failing read reaches the print run.
//
// A value that cannot be printed (a number that is not finite, an impossible date) is printed
// blank through PrintNumber and PrintDate: the run they are handed takes the blank for the field
// written next, and its job's end names the page, region and field.
#include <QString>

#include <functional>
#include <optional>

class ReportFields;
class ReportRun;
class StoredCell;
class VbError;

enum class OnFailure { Skip, Stop };

// Whether a conversion refused its value: a text, or a number past its type's range or none.
bool RefusedConversion(const VbError& error);
// Runs the writes of one statement (a text and its size, say) under the policy.
void Guarded(OnFailure onFailure, const std::function<void()>& writes);
// Writes the field through the run (MduPrint::SetFieldText). A value the text is made of that
// does not convert (a text or a number past its type's range) prints blank, told as below.
void WriteField(ReportRun& run, ReportFields* page, const QString& field, const std::function<QString()>& text,
                OnFailure onFailure);
void WriteField(ReportRun& run, ReportFields* page, const QString& field, const QString& text, OnFailure onFailure);
void ShowField(ReportFields* page, const QString& field, bool shown, OnFailure onFailure);

// The number by the format pattern (FormatNumber); blank, told to the run for the field written
// next, when it is not finite or too small to print (a subnormal).
QString PrintNumber(ReportRun& run, double value, const QString& pattern);
// A stored value as a field prints it unformatted, read by its column's kind: "" for Null; blank,
// told as above, for a number that cannot print or such a number's word kept as a text.
QString PrintValue(ReportRun& run, const StoredCell& cell);
// A date of era year, month and day as the pages print them, when it can be a date: year 1 to
// 99, month 1 to 12, day within the month, or all three 0 (no date set). Otherwise nothing, and
// the run is told as above.
struct EraDate {
    int year;
    int month;
    int day;
};
std::optional<EraDate> PrintDate(ReportRun& run, int year, int month, int day);
// A whole number stored as a number (a symbol), rounded as a conversion does; nothing, and the
// run told as above, when it is no number or beyond 32 bits.
std::optional<qint32> PrintWhole(ReportRun& run, double value);
// The prefix and the text of a stored symbol, kept as a number or a text ("" for Null); blank,
// and the run told as above, when it is a number that is no number or such a number's word.
QString PrintSymbol(ReportRun& run, const QString& prefix, const StoredCell& cell);
// A region's symbol as it names the region (a lookup, a heading): the text, or the number as
// written; "" for Null and for a number that is none.
QString SymbolText(const StoredCell& cell);
