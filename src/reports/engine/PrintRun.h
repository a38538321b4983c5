#pragma once
// The print protocol of a printing screen: one builder, the status text while it builds, the job
// ended once with one copy, the end reported in the status bar. An error shows the print-error
// box and drops the unfinished job.
#include <cstdint>
#include <functional>

class ClsRpt_CoRpt;

// build hands the builder its databases and calls its print members. False after an error.
bool PrintRun(std::int32_t mode, const std::function<void(ClsRpt_CoRpt&)>& build);
