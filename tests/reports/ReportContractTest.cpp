// Every field a page's code writes exists in its shipped template (a text field where the code
// sets text; any kind where it only shows or hides), and every shipped template belongs to a page. A new page adds its line below.
#include "reports/kijun/KijunContracts.h"
#include "reports/pages/RptBaishuKakaku.h"
#include "reports/pages/RptChosei.h"
#include "reports/pages/RptHijunKakaku.h"
#include "reports/pages/RptHyojunChosho.h"
#include "reports/pages/RptHyoshi.h"
#include "reports/pages/RptJitenShusei.h"
#include "reports/pages/RptRuijiGaiyo.h"
#include "reports/pages/RptSekisan.h"
#include "reports/pages/RptShuekiChoku.h"
#include "reports/pages/RptShuekiKan.h"
#include "reports/sheets/SurveyContracts.h"
#include "widgets/report/ReportTemplate.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QList<ReportContract> pages()
{
    return QList<ReportContract>{
               RptHyoshi::Contract(),
               RptHyojunChosho::Contract(),
               RptHijunKakaku::Contract(),
               RptBaishuKakaku::Contract(),
               RptChosei::Contract(),
               RptRuijiGaiyo::Contract(),
               RptJitenShusei::Contract(),
               RptShuekiKan::Contract(),
               RptSekisan::Contract(),
               RptShuekiChoku::Contract1(),
               RptShuekiChoku::Contract2(),
           }
           + SurveyContracts::All() + KijunContracts::All();
}

QString templatePath(const QString& name)
{
    return QStringLiteral(VALMORA_REPORT_TEMPLATES "/") + name + QStringLiteral(".svg");
}

TEST(ReportContract, EveryFieldAPageWritesIsInItsTemplate)
{
    for (const ReportContract& page : pages()) {
        QString error;
        const auto form = ReportTemplate::load(templatePath(page.templateName), &error);
        ASSERT_TRUE(form) << page.templateName.toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(page.fields.isEmpty()) << page.templateName.toStdString();
        for (const QString& field : page.fields) {
            const int index = form->fieldIndex(field);
            EXPECT_GE(index, 0) << page.templateName.toStdString() << " lacks " << field.toStdString();
            if (index >= 0) {
                EXPECT_TRUE(form->fields()[index].isText) << page.templateName.toStdString() << ": " << field.toStdString();
            }
        }
        for (const QString& field : page.shown)
            EXPECT_GE(form->fieldIndex(field), 0) << page.templateName.toStdString() << " lacks " << field.toStdString();
        for (const QString& mark : page.marks) {
            const int index = form->fieldIndex(mark);
            EXPECT_GE(index, 0) << page.templateName.toStdString() << " lacks " << mark.toStdString();
            if (index >= 0) {
                EXPECT_TRUE(form->fields()[index].mark) << page.templateName.toStdString() << ": " << mark.toStdString();
            }
        }
    }
}

TEST(ReportContract, EveryShippedTemplateBelongsToAPage)
{
    QSet<QString> printed;
    for (const ReportContract& page : pages())
        printed.insert(page.templateName);
    const QStringList shipped = QDir(QStringLiteral(VALMORA_REPORT_TEMPLATES)).entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString& file : shipped)
        EXPECT_TRUE(printed.contains(file.chopped(4))) << file.toStdString() << " is printed by no page";
}

} // namespace
