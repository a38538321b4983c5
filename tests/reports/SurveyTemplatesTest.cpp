// The survey-sheet templates are what the generator draws from the item tables (regenerated and
// compared), and every field the sheets write, for any data, rank and use, is in the contract the
// contract test checks against those templates.
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/ClsTTRTaisho.h"
#include "reports/kit/ReportRun.h"
#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"
#include "reports/sheets/SurveyContracts.h"
#include "survey_forms/SurveyForms.h"
#include "SurveyTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace SurveyItems;

// Compares the generator with two fixed references: the name list below, and the bytes of each
// template in the source folder. A change to the item tables that alters a drawing therefore fails
// here until the templates are regenerated, and a new or dropped template also needs its entry in
// the list changed.
TEST(SurveyTemplates, ShippedTemplatesAreTheGeneratorsOutput)
{
    const QStringList names = SurveyForms::TemplateNames();
    const QStringList expected = {
        // Page 8.
        "Rpt_06-01_KobetsuJyutakuYuryo1", "Rpt_06-01_KobetsuJyutakuHyojun1", "Rpt_06-01_KobetsuJyutakuNoushu1",
        "Rpt_06-01_KobetsuJyutakuYuryo2", "Rpt_06-01_KobetsuJyutakuHyojun2", "Rpt_06-01_KobetsuJyutakuNoushu2",
        "Rpt_06-01_KobetsuJyutaku3", "Rpt_06-05_KobetsuBessou1", "Rpt_06-05_KobetsuBessou2",
        "Rpt_06-09_KobetsuShogyoKoudo1", "Rpt_06-09_KobetsuShogyoFutsu1", "Rpt_06-10_KobetsuShogyoKougai1",
        "Rpt_06-09_KobetsuShogyo2", "Rpt_06-09_KobetsuShogyoKinrin2", "Rpt_06-10_KobetsuShogyoKougai2",
        "Rpt_06-15_KobetsuKogyoDai1", "Rpt_06-15_KobetsuKogyoChu1", "Rpt_06-15_KobetsuKogyoDai2", "Rpt_06-15_KobetsuKogyoChu2",
        "Rpt_06-19_KobetsuMikomDaichu1", "Rpt_06-19_KobetsuMikomSho1", "Rpt_06-23_KobetsuRinchi1", "Rpt_06-23_KobetsuRinchi2",
        "Rpt_06-27_KobetsuTachi1", "Rpt_06-27_KobetsuTachi2", "Rpt_06-31_KobetsuHatakechi1", "Rpt_06-31_KobetsuHatakechi2",
        // Page 10.
        "Rpt_06-03_ChiikiJyutakuHyojun1", "Rpt_06-03_ChiikiJyutakuNoushu1", "Rpt_06-03_ChiikiJyutakuYuryo2",
        "Rpt_06-03_ChiikiJyutakuHyojun2", "Rpt_06-03_ChiikiJyutakuNoushu2", "Rpt_06-03_ChiikiJyutakuHyojun3",
        "Rpt_06-07_ChiikiBessou1", "Rpt_06-07_ChiikiBessou2", "Rpt_06-07_ChiikiBessou3",
        "Rpt_06-12_ChiikiShogyoKoudo1", "Rpt_06-12_ChiikiShogyoKoudo2", "Rpt_06-12_ChiikiShogyoKoudo3",
        "Rpt_06-12_ChiikiShogyoFutsu1", "Rpt_06-12_ChiikiShogyoFutsu2", "Rpt_06-12_ChiikiShogyoFutsu3",
        "Rpt_06-13_ChiikiShogyoKougai1", "Rpt_06-13_ChiikiShogyoKougai2", "Rpt_06-13_ChiikiShogyoKougai3",
        "Rpt_06-17_ChiikiKogyoDai1", "Rpt_06-17_ChiikiKogyoChu1", "Rpt_06-17_ChiikiKogyo2",
        "Rpt_06-21_ChiikiMikom1", "Rpt_06-21_ChiikiMikom2", "Rpt_06-21_ChiikiMikom3",
        "Rpt_06-25_ChiikiRinchi1", "Rpt_06-25_ChiikiRinchi2", "Rpt_06-29_ChiikiTachi", "Rpt_06-33_ChiikiHatakechi",
    };
    // Sorted copies make the comparison independent of order. They stay lists, not sets, so a name
    // returned twice still fails.
    QStringList sortedNames = names, sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedNames, sortedExpected);
    for (const QString& name : names) {
        QFile file(QStringLiteral(VALMORA_REPORT_TEMPLATES "/") + name + QStringLiteral(".svg"));
        // A file that cannot be opened ends the test at once, whereas one that merely differs is
        // recorded and the loop goes on, so one run names all the stale templates. Opening without
        // the Text flag keeps line endings untranslated for the byte comparison.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << ": run survey_templates data/reports";
        EXPECT_TRUE(file.readAll() == SurveyForms::Generate(name))
            << name.toStdString() << " differs from the generator's output: run survey_templates data/reports";
    }
    // An unknown name must give an empty result, not a drawing.
    EXPECT_TRUE(SurveyForms::Generate(QStringLiteral("Rpt_06-99_None")).isEmpty());
}

// A set whose every entry has data and a rank on every item of the family: variant v takes the
// v-th choice of each data field, the v-th word of each rank list and the v-th row of an item read
// by choice.
TableSet richSet(const Family& family, const QString& use, int v)
{
    TableSet set(family.kind, use);
    const bool chiiki = family.factor == Factor::Chiiki;
    for (int n = 1; n <= 4; ++n) {
        // Entry 1 is a neighbourhood record on both pages; entries 2 to 4 are similar regions on
        // page 10 and subject lands on page 8. Each entry is added before the rows that address it
        // by its number n.
        if (n == 1)
            set.add(1, std::make_unique<ClsTTRJyokyo>());
        else if (chiiki)
            set.add(2, std::make_unique<ClsTTRRuiji>());
        else
            set.add(6, std::make_unique<ClsTTRTaisho>());
        for (const Page& page : family.pages)
            for (const Item& item : page.items) {
                const QStringList words = family.rankWords(item, use);
                // The index wraps: with three words, v = 4 takes words[1]. Only the part before
                // the first '|' is the rank. An item without a word list still gets a rank.
                const QString rank = words.isEmpty() ? QStringLiteral("普通") : words[v % words.size()].section(QLatin1Char('|'), 0, 0);
                set.row(n, item.cond, item.item, QStringLiteral("有"), rank, QStringLiteral("-1.5"));
                // Each alternative row has data, but only one has the rank: with two rows, v = 3
                // ranks row 1 and leaves row 0 blank. The modulo is evaluated only inside the
                // loop, so an item without alternatives never divides by zero.
                for (qsizetype k = 0; k < item.variants.size(); ++k)
                    set.row(n, item.cond, item.variants[k].item, QStringLiteral("有"), k == v % item.variants.size() ? rank : QString(),
                            QStringLiteral("-1.5"));
                for (const DataField& d : item.data) {
                    // Fields without choices get a text that also reads as a number, so numeric
                    // formats have something to print.
                    QString value = QStringLiteral("12.5");
                    if (!d.choices.isEmpty())
                        value = d.choices[v % d.choices.size()].value;
                    set.row(n, item.cond, d.from.isEmpty() ? item.item : d.from, value, rank, QStringLiteral("-1.5"));
                    // Every choice's source row is filled, not just that of the chosen value.
                    for (const Choice& choice : d.choices)
                        if (!choice.from.isEmpty())
                            set.row(n, item.cond, choice.from, QStringLiteral("他"));
                }
            }
    }
    return set;
}

// Prints each family into a recorder and looks up what was written in the contracts. The check
// runs one way: a contract may list fields that no sheet writes.
TEST(SurveyTemplates, EverythingTheSheetsWriteIsInTheContract)
{
    ReportRun run; // the run the sheets write through
    QHash<QString, ReportContract> contracts;
    for (const ReportContract& contract : SurveyContracts::All())
        contracts.insert(contract.templateName, contract);
    QSet<QString> printed;
    for (const Family* family : All()) {
        // The "*" key is not a use of its own, so pages under it are reached through the family's
        // named uses or the fallback below.
        QStringList uses;
        for (const Page& page : family->pages)
            for (const auto& [use, name] : page.templates)
                if (use != QLatin1String("*") && !uses.contains(use))
                    uses << use;
        if (uses.isEmpty())
            uses << family->region; // a kind whose pages serve every use
        // All lists advance together with v, so six variants cover lists of up to six choices, but
        // not every combination of them.
        for (const QString& use : uses)
            for (int v = 0; v < 6; ++v) {
                const TableSet set = richSet(*family, use, v);
                RecordedPages pages;
                const auto titles = [](const QString& key) { return key + QStringLiteral("の題"); };
                if (family->factor == Factor::Chiiki)
                    ChiikiFrame::PrintChiikiSheet(run, set, titles, pages);
                else
                    KobetsuFrame::PrintKobetsuSheet(set, 1, {run, titles, {}}, pages);
                // Without this, a sheet that printed nothing would pass, as the loops below would
                // have nothing to check.
                ASSERT_FALSE(pages.pages.empty());
                for (const auto& [name, page] : pages.pages) {
                    // Must stop before the lookup: operator[] on this non-const hash would insert
                    // an empty contract for an unknown name.
                    ASSERT_TRUE(contracts.contains(name)) << name.toStdString();
                    const ReportContract& contract = contracts[name];
                    for (auto it = page->texts.cbegin(); it != page->texts.cend(); ++it) {
                        EXPECT_TRUE(contract.fields.contains(it.key())) << name.toStdString() << " " << it.key().toStdString();
                    }
                    for (const QString& mark : page->shown) {
                        EXPECT_TRUE(contract.marks.contains(mark)) << name.toStdString() << " " << mark.toStdString();
                    }
                    // Reached even when a field or mark failed above, so the final loop reports
                    // only templates that no family, use and variant printed.
                    printed.insert(name);
                }
            }
    }
    // Every template of pages 8 and 10 was printed and checked.
    for (const QString& name : SurveyForms::TemplateNames()) {
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
    }
}

} // namespace
