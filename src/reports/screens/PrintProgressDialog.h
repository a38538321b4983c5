#pragma once
// The progress of a long print run: the page being printed, the neighbourhood and the number of
// pages so far, with a button that stops the run (nothing of it is then printed). It shows at
// the run's first step and hides when the run has built its pages.
#include "reports/kit/RunProgress.h"

#include <QProgressDialog>

class PrintProgressDialog : public QProgressDialog, public RunProgress {
    Q_OBJECT
public:
    explicit PrintProgressDialog(QWidget* parent = nullptr);

    void step(const QString& page, const QString& region) override;
    void pageOutput(std::int32_t pages) override;
    void built() override;

private:
    // Shows the text and lets the window process its events; stops the run once cancelled.
    void update();

    QString m_page;
    QString m_region;
    std::int32_t m_pages = 0;
};
