/*
 * Gathers what a print run could not print and tells it twice: at the foot of the page concerned
 * and in one box at the end. A reason for a blank waits in a pending list until FieldWritten()
 * names the field, so it has to be noted before that field is written. Step() and Opened() set the
 * place that the notes start with, and so come before the notes. Lines are kept once each, so a
 * repeated problem does not fill the box.
 */
#include "reports/kit/ReportRun.h"

#include "platform/MessageService.h"
#include "platform/database/Dao.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/RunProgress.h"

#include <QCoreApplication>

#include <utility>

namespace {

void addOnce(QStringList& lines, const QString& line)
{
    if (!lines.contains(line))
        lines << line;
}

} // namespace

QString CaseLeftOutReason(const QString& number, bool dateUnreadable, const QStringList& numberUnread)
{
    // The first cause that applies wins: unread parts of the number, then an unreadable date, then
    // a case not found. Number 12 with only the date unreadable gives "事例（12）の時点が読めないため印刷していません".
    const QString why = !numberUnread.isEmpty() ? QStringLiteral("の") + numberUnread.join(QStringLiteral("、")) + QStringLiteral("が読めない")
                        : dateUnreadable ? QStringLiteral("の時点が読めない")
                                         : QStringLiteral("が見つからない");
    return QStringLiteral("事例（%1）%2ため印刷していません").arg(number, why);
}

ReportRun::ReportRun() = default;
ReportRun::~ReportRun() { Clear(); }

void ReportRun::Clear()
{
    // Destroying the job abandons output not yet finished, so a run that ends midway leaves an
    // existing PDF as it was.
    m_job.reset();
    m_stepPage.clear();
    m_stepRegion.clear();
    m_templateName.clear();
    for (QStringList* notes : {&m_pendingBlanks, &m_leftOut, &m_blankValues, &m_unreadableTexts, &m_hijunGaps, &m_pageNotes})
        notes->clear();
    // The run's notes are gone: the texts read from bytes that are not UTF-8 go with them, unless
    // another run is alive.
    m_textShare.renew();
}

void ReportRun::StartJob(std::int32_t mode, const PrintJob::Output& output)
{
    // A job already started keeps its mode and output, and later calls change nothing until
    // TakeJob() or Clear() has removed it.
    if (!m_job)
        m_job = std::make_unique<PrintJob>(mode, output);
}

void ReportRun::Step(const QString& page, const QString& region)
{
    // Stored before the watcher is told, since its step() may throw to cancel the run.
    m_stepPage = page;
    m_stepRegion = region;
    if (m_progress)
        m_progress->step(page, region);
}

QString ReportRun::Place() const
{
    QStringList parts{m_stepPage.isEmpty() ? m_templateName : m_stepPage, m_stepRegion};
    // Empty parts go before joining, so a place without a region has no trailing space.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

void ReportRun::NoteBlankValue(const QString& reason) { m_pendingBlanks << reason; }

void ReportRun::NoteBlank(const QString& what, const QString& reason)
{
    addOnce(m_blankValues, QStringLiteral("%1：%2（%3）").arg(Place(), what, reason));
    NoteOnPage(QStringLiteral("空欄：%1（%2）").arg(what, reason));
}

void ReportRun::FieldWritten(const QString& field, const QString& text)
{
    QString shown = field;
    // A slot is replaced only inside full-width brackets: with "比較地１" headed "A", "価格（比較地１）"
    // becomes "価格（A）".
    for (auto it = m_pageColumns.cbegin(); it != m_pageColumns.cend(); ++it)
        shown.replace(QStringLiteral("（%1）").arg(it.key()), QStringLiteral("（%1）").arg(it.value()));
    // The pending list is emptied as it is taken, so each reason goes to one field and not to the
    // fields written after it.
    for (const QString& reason : std::exchange(m_pendingBlanks, {}))
        NoteBlank(shown, reason);
    if (dao::holdsUnreadableText(text))
        addOnce(m_unreadableTexts, QStringLiteral("%1：%2").arg(Place(), shown));
}

void ReportRun::NoteLeftOut(const QString& within, const QString& field, const QString& why)
{
    // the column by its caption, once where the reason names it already
    const QString label = FieldLabels::OfColumn(field);
    // A reason that opens with the caption stands alone; otherwise the caption and a space lead
    // it. An empty caption also leaves the reason as it is.
    const QString what = why.startsWith(label) ? why : label + QLatin1Char(' ') + why;
    NoteLeftOut(Place() + within + QStringLiteral("：") + what);
    // and on the page being filled, which the region's place names already
    NoteOnPage((within.trimmed().isEmpty() ? QString() : within.trimmed() + QStringLiteral("：")) + what + QStringLiteral("。"));
}

void ReportRun::NoteLeftOut(const QString& line) { addOnce(m_leftOut, line); }
void ReportRun::NoteHijunGap(const QString& line) { addOnce(m_hijunGaps, line); }
void ReportRun::NoteNegativePrice(const QString& line) { addOnce(m_negativePrices, line); }
void ReportRun::NoteOnPage(const QString& line) { addOnce(m_pageNotes, line); }

void ReportRun::NoteOnPageAmong(const QString& heading, const QString& item)
{
    for (QString& line : m_pageNotes) {
        if (!line.startsWith(heading))
            continue;
        // Whole items are compared, so "A" is still added to a line that holds only "AB". Adding
        // a, b and a again under one heading gives "a、b" after it.
        if (!line.mid(heading.size()).split(QStringLiteral("、")).contains(item))
            line += QStringLiteral("、") + item;
        return;
    }
    // No line starts with the heading yet, so the item opens a new one.
    m_pageNotes << heading + item;
}

void ReportRun::TellNotes()
{
    // Reasons still waiting here had no field written after them, and are dropped so that they
    // can't attach to a field of a later job.
    m_pendingBlanks.clear();
    // A card full of such values gives a box of the first ones of each list and their count.
    QStringList told;
    for (const auto& [values, heading] : {std::pair{&m_leftOut, QStringLiteral("次の帳票・事例は印刷していません。")},
                                          std::pair{&m_blankValues, QStringLiteral("次の値は印刷できないため、空欄にしました。")},
                                          std::pair{&m_unreadableTexts, QStringLiteral("次の文字列には読めない文字があるため、「\uFFFD」で印刷しました。")},
                                          std::pair{&m_hijunGaps, QStringLiteral("次の要因は採用した比準表に項目がないため、格差を計算していません。")},
                                          std::pair{&m_negativePrices, QStringLiteral("次の価格・費用は負の値です。")}}) {
        if (values->isEmpty())
            continue;
        constexpr qsizetype kShown = 20;
        QStringList shown = values->mid(0, kShown);
        // With 23 entries the first 20 are listed, followed by "ほか 3 件".
        if (values->size() > kShown)
            shown << QStringLiteral("ほか %1 件").arg(values->size() - kShown);
        told << heading + QStringLiteral("\r\n\r\n") + shown.join(QStringLiteral("\r\n"));
        // The list holds pointers to the members, so this empties the run's own lists, and the
        // next call tells only newer notes.
        values->clear();
    }
    if (!told.isEmpty())
        MessageService::show(told.join(QStringLiteral("\r\n\r\n")), QCoreApplication::applicationName(), MessageIcon::Warning);
}
