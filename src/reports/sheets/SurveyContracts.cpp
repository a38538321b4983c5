/*
 * Lists for each template of the item tables the text fields and marks the sheet code writes into
 * it. Of goes through the families of one factor, their pages and the templates of each page, and
 * merges all uses of a template into one contract. The names come from the frames and from
 * SurveyItemEngine::FieldNames.
 */
#include "reports/sheets/SurveyContracts.h"

#include "reports/sheets/ChiikiFrame.h"
#include "reports/sheets/KobetsuFrame.h"

#include <algorithm>

namespace SurveyContracts {

using namespace SurveyItems;

QList<ReportContract> All() { return Of(Factor::Kobetsu) + Of(Factor::Chiiki); }

QList<ReportContract> Of(Factor factor)
{
    QList<ReportContract> contracts;
    for (const Family* family : SurveyItems::All()) {
        if (family->factor != factor)
            continue;
        for (qsizetype k = 0; k < family->pages.size(); ++k) {
            const Page& page = family->pages[k];
            for (const auto& [use, name] : page.templates) {
                // A structured binding can't be captured by a lambda before C++20, so the search
                // below uses this reference.
                const QString& templateName = name;
                auto it = std::find_if(contracts.begin(), contracts.end(),
                                       [&](const ReportContract& c) { return c.templateName == templateName; });
                if (it == contracts.end()) {
                    // The head names are added once, when a template first turns up; for
                    // individual-factor sheets they depend on whether that is the family's first
                    // page.
                    const SurveyItemEngine::Names head = family->factor == Factor::Chiiki ? ChiikiFrame::HeadNames() : KobetsuFrame::HeadNames(k == 0);
                    contracts.append({name, head.texts, head.marks});
                    it = contracts.end() - 1;
                }
                const SurveyItemEngine::Names names = SurveyItemEngine::FieldNames(*family, page, use);
                it->fields << names.texts;
                it->marks << names.marks;
                // Several uses or pages of one template share most of their names, so repeats are
                // dropped after each merge.
                it->fields.removeDuplicates();
                it->marks.removeDuplicates();
            }
        }
    }
    return contracts;
}

} // namespace SurveyContracts
