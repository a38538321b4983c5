#pragma once
// The income and cost pages print a stored row into fields named after its columns: a field
// takes the stored text, or the stored number by a format pattern. A field can print another
// column again (the "_R" repeats) and can be left alone while its value is 0. Names may hold
// "{n}", replaced by a case or row number. The pages trap nothing: a field the page lacks
// stops the run. A computed field its recalculation could not compute (Null), or a figure too
// large for the boxes and cells the sheet shows it in, prints blank, named; a correction of 0,
// which is passed over, prints blank and the foot says so; a value past what its figure usually
// takes prints, and the foot names it.
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <initializer_list>
#include <span>

class DependencyTable;
class RecordBase;
class ReportFields;
class ReportRun;

namespace RowFields {

// Number formats of the pages.
inline constexpr const char* kAsStored = nullptr;
inline constexpr char kWhole[] = "#,##0";
inline constexpr char kOne[] = "#,##0.0";
inline constexpr char kTwo[] = "#,##0.00";
inline constexpr char kFour[] = "#,##0.0000";
// A rate with the decimals it holds (HeldDigits).
inline constexpr char kHeld[] = "held";

struct Field {
    const char* name;                 // the field, and the column unless `column` is given
    const char* format = kAsStored;   // a number format, or the stored text
    const char* column = nullptr;     // the column a repeat prints again
    bool unlessZero = false;          // left alone while the value is 0 (not typed), said at the foot
};

// The name with "{n}" replaced by n.
QString Name(const char* pattern, int n = 0);

// A stored text ("" for Null); a stored number or case number part (0 for Null or Empty; none for
// a value no reader takes, a computed column's text as well).
QString Text(const RecordBase& row, const QString& column);
double Number(const RecordBase& row, const QString& column);

// Whether a block its result gates prints: the result is not 0, or it has no figure (the block
// prints, that result blank and named).
bool OpensBlock(const RecordBase& row, const QString& column);
// Whether case or row n holds an entry in any of the columns ("{n}" in their names): a text, or
// a number that is not 0 or has no figure.
bool HoldsEntry(const RecordBase& row, std::initializer_list<const char*> columns, int n);
// Tells the print run of each price of the row below 0, by the label of the page's field and its
// value, at the page and region it prints, and says so at the page's foot.
void NoteNegativePrices(ReportRun& run, const ReportFields& page, const RecordBase& row, const DependencyTable& rules);
// Why a computed column of the row holds no figure, in the words of UncomputedReason.
QString WhyBlank(const RecordBase& row, const QString& column);

// Says at the page's foot that it prints the stored sheet of the neighbourhood while the screen
// holds edits of it not saved.
void NoteUnsaved(ReportRun& run, qint32 jyokyoCode);

// Tells the print run that the page leaves something out here (the page and region it prints,
// then what) and says it at the page's foot: the one way the income and cost pages name what
// they leave out.
void NoteLeftOut(ReportRun& run, const QString& what);
// A rate with the decimals it holds, at least one and at most four ("0.05", "2.0").
QString HeldDigits(ReportRun& run, double value);

// Says at the page's foot of each total among the fields it prints that was typed over its parts
// that it is typed, and what its parts sum to.
void NoteTypedTotals(ReportRun& run, const ReportFields& page, const RecordBase& row, const DependencyTable& rules,
                     std::span<const Field> printed);
// Says at the page's foot that a blank field is one not typed (still 0).
void NoteUntyped(ReportRun& run);

// Sets the field's text through the run; a failing write stops the run.
void Set(ReportRun& run, ReportFields& page, const QString& field, const QString& text);
// Prints the field from the row with case or row number n, by its format.
void Put(ReportRun& run, ReportFields& page, const RecordBase& row, const Field& field, int n = 0,
         const char* format = kAsStored);
void Put(ReportRun& run, ReportFields& page, const RecordBase& row, std::span<const Field> fields, int n = 0);

// The names of the fields for the numbers first to last.
QStringList Names(std::span<const Field> fields, int first = 0, int last = 0);

} // namespace RowFields
