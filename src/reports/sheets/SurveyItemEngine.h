#pragma once
// One engine fills any survey-sheet page from its item table: per item the existence test on
// entry 1, the data fields, the rank mark, the difference, then the condition totals and the
// overall rate. The special rows are properties of the table's items: rows printed always,
// differences left blank beside an empty entry 1, marks of the similar regions beside each other
// in the neighbourhood's column, rows read by choice among variants.
#include "reports/sheets/SurveyItems.h"

#include <functional>

class ReportFields;
class ReportRun;
class SheetSet;

namespace SurveyItemEngine {

// Where a frame puts its entries: the columns of a page, the column of entry 1, and the suffix
// of the difference fields of a column.
struct Shape {
    int columns = 0;
    int firstColumn = 0;
    int kakusaOffset = 0; // suffix = column - kakusaOffset
    int kakusaSuffix(int column) const { return column - kakusaOffset; }
};
const Shape& ShapeOf(SurveyItems::Factor factor);

// Writes into a page through the print run it is given, which takes the values printed blank;
// with `skipping` a write that fails (a field the template lacks) is passed over, without it the
// failure stops the run.
class Writer {
public:
    Writer(ReportRun& run, ReportFields& page, bool skipping) : m_run(run), m_page(page), m_skipping(skipping) {}
    void text(const QString& name, const QString& value);
    void show(const QString& name);
    ReportFields& page() { return m_page; }
    ReportRun& run() { return m_run; }

private:
    ReportRun& m_run;
    ReportFields& m_page;
    bool m_skipping;
};

// Fills the items, totals and overall rate of one column of one page for the set's entry.
void FillItems(const SurveyItems::Family& family, const SurveyItems::Page& page, const SheetSet& set, Writer& out,
               int entry, int column);

// The print-title overrides of page 1 for the use, each only when its key has a text; none without
// printTitle.
void ApplyTitles(const SurveyItems::Family& family, const SurveyItems::Page& page, const QString& use,
                 const std::function<QString(const QString&)>& printTitle, Writer& out);

// Every field the items, totals and titles of a page can write for the use: texts and marks.
struct Names {
    QStringList texts;
    QStringList marks;
};
Names FieldNames(const SurveyItems::Family& family, const SurveyItems::Page& page, const QString& use);

// The field in the neighbourhood's column that names the similar region of `column` beside the others.
QString BesideSymbolName(const SurveyItems::Item& item, int column);

} // namespace SurveyItemEngine
