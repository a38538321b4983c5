#pragma once
// The print protocol of a printing screen: one builder, the status text while it builds, the job
// ended once with one copy, the end reported in the status bar. An error shows the print-error
// box, naming the page and region printed and the reason (the whole report adds, for a value that
// did not convert, the card's stored numbers no conversion takes), and drops the unfinished job.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class ClsRpt_CoRpt;
class RunProgress;

// build hands the builder its databases and calls its print members. False after an error or a
// PDF file that could not be written.
bool PrintRun(std::int32_t mode, const std::function<void(ClsRpt_CoRpt&)>& build);

// The whole report of a card folder: the pages switched on (index 0 is page 1) in page order or
// in binding order, a PDF into pdfPath when one is given. No page switched on, or nothing
// printed, is told in a box; an error or the watcher's cancel drops the job, so nothing of the
// run is printed or shown.
enum class WholeReportResult { NothingChosen, NothingPrinted, Printed, Failed, Cancelled };
WholeReportResult PrintWholeReport(std::int32_t mode, const QString& folder, const std::array<bool, 14>& pages, bool binding,
                                   RunProgress* progress = nullptr, const QString& pdfPath = QString());
