// Runs a survey case of the kind tests: builds its set, prints it through the page-8 or page-10
// frame onto recording pages and compares the pages with the case.
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "SurveyTestSupport.h"

#include <gtest/gtest.h>

// Entry 1 is the record added first and the compared ones follow it, so a case with compared = 3
// has entries 1 to 4 and the symbols 1 to 3.
void RunSurveyCase(const SurveyCase& c)
{
    ReportRun run; // the run the sheets write through
    SCOPED_TRACE(c.name);
    TableSet set(c.kind, QString::fromUtf8(c.use));
    set.add(1, std::make_unique<ClsTTRJyokyo>());
    for (int i = 1; i <= c.compared; ++i) {
        const QString symbol = (c.chiiki ? QStringLiteral("R") : QStringLiteral("A")) + QString::number(i);
        std::unique_ptr<RecordBase> rec;
        if (c.chiiki)
            rec = std::make_unique<ClsTTRRuiji>();
        else
            rec = std::make_unique<ClsTTRTaisho>();
        // The symbol must be written before the move on the next line, which leaves rec empty.
        rec->COLDATA(QStringLiteral("F_FUGOU"), symbol);
        set.add(c.chiiki ? 2 : 6, std::move(rec), symbol);
    }
    for (const SurveyCase::Row& row : c.rows) {
        // Entry 0 in a row stands for every entry of the set. Rows apply in order, so a later row
        // for one entry can replace a total that an entry 0 row gave it.
        for (int n = 1; n <= set.TreeCnt(); ++n) {
            if (row.entry != 0 && row.entry != n)
                continue;
            const QString data = QString::fromUtf8(row.data);
            // Null, not empty, picks the target: no cond sets the entry's overall total, no item
            // sets the total of that condition, and both together set an item row.
            if (!row.cond)
                set.entry(n).total = data;
            else if (!row.item)
                set.entry(n).jyoken[QString::fromUtf8(row.cond)] = data;
            else
                set.row(n, QString::fromUtf8(row.cond), QString::fromUtf8(row.item), data, QString::fromUtf8(row.rank),
                        QString::fromUtf8(row.kakusa));
        }
    }
    QHash<QString, QString> titles;
    for (const auto& [key, text] : c.titles)
        titles.insert(QString::fromUtf8(key), QString::fromUtf8(text));
    // A key that the case does not list yields an empty string. The lambda holds titles by
    // reference, so titles must outlive the printing.
    const auto printTitle = [&titles](const QString& key) { return titles.value(key); };
    RecordedPages pages;
    if (c.chiiki)
        ChiikiFrame::PrintChiikiSheet(run, set, printTitle, pages);
    else
        KobetsuFrame::PrintKobetsuSheet(set, 1, {run, printTitle, {}}, pages);
    // An empty list leaves the templates unchecked, so a case that expects no pages has to say
    // pageCount = 0.
    if (!c.templates.isEmpty()) {
        EXPECT_EQ(pages.names(), c.templates);
    }
    if (c.pageCount >= 0) {
        EXPECT_EQ(int(pages.pages.size()), c.pageCount);
    }
    EXPECT_EQ(pages.outputs, int(pages.pages.size()));
    // Cases count pages from 1. A number out of range gives null, and the ASSERT that follows then
    // ends this case's checks instead of indexing past the pages.
    auto page = [&](int k) -> SurveyRecordingPage* { return k >= 1 && size_t(k) <= pages.pages.size() ? &pages.page(size_t(k - 1)) : nullptr; };
    for (const SurveyCase::Text& t : c.texts) {
        SurveyRecordingPage* p = page(t.page);
        ASSERT_TRUE(p) << "page " << t.page;
        const QString field = QString::fromLatin1(t.field);
        // A null text demands that the field was not written, while "" demands that it was written
        // blank.
        if (!t.text) {
            EXPECT_FALSE(p->has(field)) << "page " << t.page << " " << t.field << " = " << p->text(field).toStdString();
            continue;
        }
        EXPECT_TRUE(p->has(field)) << "page " << t.page << " " << t.field;
        EXPECT_EQ(p->text(field), QString::fromUtf8(t.text)) << "page " << t.page << " " << t.field;
    }
    // The names shown under the prefix must match the list exactly, so an empty list means no mark
    // at all. The closing underscore of a prefix matters: F_CIR1_ does not take in F_CIR14_2_4.
    for (const SurveyCase::Marks& m : c.marks) {
        SurveyRecordingPage* p = page(m.page);
        ASSERT_TRUE(p) << "page " << m.page;
        QStringList shown;
        for (const QString& name : p->shown)
            if (name.startsWith(QLatin1String(m.prefix)))
                shown << name;
        shown.sort();
        QStringList expected = m.names;
        expected.sort();
        EXPECT_EQ(shown, expected) << "page " << m.page << " " << m.prefix;
    }
}
