/*
 * Shows how far a print run has come and turns the cancel button into an exception that unwinds
 * the run. step() and pageOutput() store their part of the text and refresh the window, which is
 * also when a click on cancel is noticed.
 */
#include "reports/screens/PrintProgressDialog.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>

#include <limits>

PrintProgressDialog::PrintProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    setObjectName(QStringLiteral("PrintProgress"));
    setWindowTitle(AppPaths::programName());
    setWindowModality(Qt::ApplicationModal);
    setCancelButtonText(QStringLiteral("中止"));
    setRange(0, 0);
    // Shown by the run's first step, never by the dialog's own timer.
    setMinimumDuration(std::numeric_limits<int>::max());
    setMinimumWidth(420);
    setAutoReset(false);
    setAutoClose(false);
}

void PrintProgressDialog::step(const QString& page, const QString& region)
{
    m_page = page;
    m_region = region;
    update();
}

void PrintProgressDialog::pageOutput(std::int32_t pages)
{
    m_pages = pages;
    update();
}

void PrintProgressDialog::built() { hide(); }

void PrintProgressDialog::update()
{
    QString text = QStringLiteral("只今印刷データを作成中です・・・\n\n") + m_page;
    if (!m_region.isEmpty())
        text += QStringLiteral("　") + m_region;
    // Counts the page in work: after 3 finished pages it shows 4.
    text += QStringLiteral("\n%1 ページ目").arg(m_pages + 1);
    if (!wasCanceled()) {
        setLabelText(text);
        if (!isVisible())
            show();
        QCoreApplication::processEvents();
    }
    // Checked again because processEvents() may just have delivered the click.
    if (wasCanceled())
        throw PrintCancelled();
}
