#pragma once
// What a long print run tells whoever watches it: the step it prints (a page's name and the
// neighbourhood, "" outside one) and each page it outputs. The watcher stops the run by throwing
// PrintCancelled from either call; no page routine catches it (it is no std::exception), so
// it reaches the one that started the run, which drops the job.
#include <QString>

#include <cstdint>

struct PrintCancelled {};

class RunProgress {
public:
    virtual ~RunProgress() = default;
    virtual void step(const QString& page, const QString& region) = 0;
    virtual void pageOutput(std::int32_t pages) = 0;
    // The run has built its pages (the job's end, a preview or a question, follows).
    virtual void built() {}
};
