#pragma once
// One print run: its job (started at the first page, or before it with the PDF file its caller
// chose), the step it prints (page and region, told to the run's watcher and named in messages)
// and its notes of what it could not print: values printed blank, texts with unreadable bytes,
// sheets and columns left out, factors whose difference was not computed. The PageContext that
// prints owns its run; pages reach it through their PageContext, field writers take it, and a
// page notes a skip into it where it skips. The job's end names every note once, in one box.
// Runs alive at once keep their notes apart.
#include "platform/database/Dao.h"
#include "reports/kit/PrintJob.h"

#include <QHash>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>

class RunProgress;

// Why a case slot is left out: a part of the number it names is no whole number; or the slot's
// date that names it cannot be read and no single case has its number; or its case is not in
// the case database.
QString CaseLeftOutReason(const QString& number, bool dateUnreadable, const QStringList& numberUnread);

class ReportRun {
public:
    ReportRun();
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // The job; null before the first page.
    PrintJob* Job() const { return m_job.get(); }
    void StartJob(std::int32_t mode, const PrintJob::Output& output);
    // Hands the job over (to end or drop it); the run keeps its notes.
    std::unique_ptr<PrintJob> TakeJob() { return std::move(m_job); }
    // The pages opened in the job; 0 without one.
    std::int32_t PageCount() const { return m_job ? m_job->pageCount() : 0; }
    // Forgets the job (dropping it), the step and the notes: the run begins afresh. Its watcher
    // stays. The texts the database layer read from bytes that are not UTF-8 are forgotten too,
    // unless another run is alive (that list is the process's, not the run's).
    void Clear();

    // The watcher (none by default), told of each step and each page output.
    void SetProgress(RunProgress* progress) { m_progress = progress; }
    RunProgress* Progress() const { return m_progress; }
    // The step now printed, told to the watcher; and the template opened last, the place when no
    // step is set.
    void Step(const QString& page, const QString& region);
    // A page opened anew begins without notes of its own.
    void Opened(const QString& templateName)
    {
        m_templateName = templateName;
        m_pageNotes.clear();
        m_pageColumns.clear();
    }
    // The page being filled shows in the column a field's name calls `slot` ("比較地１", "類似地域１", "2列目") what is
    // headed `heading`: a blank there is named by the heading.
    void NameColumn(const QString& slot, const QString& heading) { m_pageColumns.insert(slot, heading); }
    // Where the run is: the page (its name, else the template opened last) and the region.
    QString Place() const;

    // A value printed blank (reason: why it could not print); the field written next takes it,
    // and the page's foot names that field and the reason.
    void NoteBlankValue(const QString& reason);
    // A field written: it takes the blanks noted before it; a text read from stored bytes that are
    // not UTF-8 (U+FFFD for them) is named as unreadable.
    void FieldWritten(const QString& field, const QString& text);
    // A value printed blank that the page names itself (what: the value and the column or row
    // that shows it), not by the field written next: at the page's foot and at the job's end.
    void NoteBlank(const QString& what, const QString& reason);
    // What the card keeps from printing, at the place: "<place><within>：<field> <why>", within a
    // region inside the step's (" 類似地域 B"), field the column whose value makes the skip; the
    // page being filled notes it at its foot too.
    void NoteLeftOut(const QString& within, const QString& field, const QString& why);
    // The same as one line: the page, the region and why.
    void NoteLeftOut(const QString& line);
    // A factor whose difference was not computed (why, the region and the factor).
    void NoteHijunGap(const QString& line);
    // A price printed below 0 (the page, the region, the price and its value).
    void NoteNegativePrice(const QString& line);
    // A line of the note printed at the foot of the page being filled (what a mark means, what
    // the page leaves out, why a cell is blank), once however often it is noted; and the lines
    // noted since the page opened, taken when it is output.
    void NoteOnPage(const QString& line);
    // An item of one line of that note, the line led by its heading: "heading item、item…".
    void NoteOnPageAmong(const QString& heading, const QString& item);
    QStringList TakePageNotes() { return std::exchange(m_pageNotes, {}); }
    // Tells the user of the notes in one box, the first ones of each list and their count, and
    // clears them.
    void TellNotes();
    // The neighbourhood whose sheet the screen holds with edits not saved: its page prints the
    // stored sheet and says so at its foot.
    void SetUnsavedSheet(qint32 jyokyoCode) { m_unsavedSheet = jyokyoCode; }
    bool HoldsUnsavedSheet(qint32 jyokyoCode) const { return m_unsavedSheet == jyokyoCode; }

private:
    std::unique_ptr<PrintJob> m_job;
    RunProgress* m_progress = nullptr;
    QString m_stepPage;
    QString m_stepRegion;
    QString m_templateName;
    QStringList m_pendingBlanks;
    QStringList m_leftOut;
    QStringList m_blankValues;
    QStringList m_unreadableTexts;
    QStringList m_hijunGaps;
    QStringList m_negativePrices;
    QStringList m_pageNotes;
    QHash<QString, QString> m_pageColumns; // by slot, its heading on the page being filled
    qint32 m_unsavedSheet = -1; // none
    dao::UnreadableTextShare m_textShare;
};
