// The criteria-sheet templates are what the generator draws from the item tables (regenerated and
// compared), and every field the sheets write, for every use with every item stored, the switches
// on and the titles set, is in the contract the contract test checks against those templates.
#include "foundation/MduValmora.h"
#include "KijunTestSupport.h"
#include "reports/kijun/KijunContracts.h"
#include "survey_forms/KijunForms.h"

#include <QFile>

namespace {

// The file is opened without the Text flag, so the comparison covers raw bytes and a changed line
// ending fails too. A file that can't be opened ends the test, while a mismatch lets the remaining
// names run.
TEST(KijunTemplates, ShippedTemplatesAreTheGeneratorsOutput)
{
    const QStringList names = KijunForms::TemplateNames();
    EXPECT_EQ(names.size(), 41);
    for (const QString& name : names) {
        QFile file(QStringLiteral(VALMORA_REPORT_TEMPLATES "/") + name + QStringLiteral(".svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << ": run survey_templates data/reports";
        EXPECT_TRUE(file.readAll() == KijunForms::Generate(name))
            << name.toStdString() << " differs from the generator's output: run survey_templates data/reports";
    }
    // A name with no template must give an empty result.
    EXPECT_TRUE(KijunForms::Generate(QStringLiteral("Rpt_06-99_None")).isEmpty());
}

using KijunTemplatesFilled = KijunCard;

// The check runs one way: a written field absent from the contract fails, a contract field left
// unwritten does not.
TEST_F(KijunTemplatesFilled, EverythingTheSheetsWriteIsInTheContract)
{
    QHash<QString, ReportContract> contracts;
    for (const ReportContract& contract : KijunContracts::All())
        contracts.insert(contract.templateName, contract);
    // Keyed by template name, so two contracts sharing a name would collapse into one entry and
    // miss the count.
    EXPECT_EQ(contracts.size(), 41);
    int checked = 0;
    for (const KijunItems::Family* family : KijunItems::All()) {
        // The empty use comes first, so a kind with no usages still gets one pass; one with two
        // usages gets three.
        QStringList uses{QString()};
        for (int u = 1; u <= MduValmora::UsageCount(family->kind); ++u)
            uses << MduValmora::UsageName(family->kind, u);
        for (const QString& use : uses) {
            // Must come before the items and titles are set, as it clears both.
            reset();
            const bool kobetsuSheet = family->factor == KijunItems::Factor::Kobetsu;
            // The key's defaults, table "表" of neighbourhood 1, match the row that kobetsu() and
            // chiiki() build.
            addEveryItem(*family, {kobetsuSheet ? 1 : 2, family->kind, use});
            title = {{u"F_PRINT04_SHAMEN"_s, Variant(qint32(1))}, {u"F_PRINT04_DOJO"_s, Variant(qint32(1))},
                     {u"F_PRINT04_TAKUCHIKA"_s, Variant(qint32(1))}};
            printTitles = {{u"地域名"_s, u"地"_s}, {u"用途"_s, u"用"_s}, {u"最寄り駅名タイトル１"_s, u"駅"_s}};
            RecordedPages pages = kobetsuSheet ? kobetsu(family->kind, use) : chiiki(family->kind, use);
            for (const auto& [name, page] : pages.pages) {
                // Stopping here also keeps operator[] below from inserting an empty contract for
                // an unknown name.
                ASSERT_TRUE(contracts.contains(name)) << name.toStdString();
                const ReportContract& contract = contracts[name];
                for (auto it = page->texts.cbegin(); it != page->texts.cend(); ++it) {
                    EXPECT_TRUE(contract.fields.contains(it.key())) << name.toStdString() << " " << it.key().toStdString();
                }
                for (auto it = page->xs.cbegin(); it != page->xs.cend(); ++it) {
                    EXPECT_TRUE(contract.fields.contains(it.key())) << name.toStdString() << " " << it.key().toStdString();
                }
                for (const QString& label : page->hidden)
                    EXPECT_TRUE(contract.shown.contains(label)) << name.toStdString() << " " << label.toStdString();
                ++checked;
            }
        }
    }
    // Counts printed pages, repeats included, so loops that print nothing can't pass.
    EXPECT_GT(checked, 41);
}

} // namespace
