/*
 * Derives the fields each template must offer from the same item tables that drive the printing.
 * Of makes one contract per distinct template name on a page and merges into it what all uses of
 * that template print; All joins the results for both factors.
 */
#include "reports/kijun/KijunContracts.h"

#include "reports/kijun/KijunItems.h"

namespace KijunContracts {

using namespace KijunItems;

QStringList ItemFields(const Item& item, const QString& use)
{
    QStringList fields;
    for (const Cell& cell : item.type > 0 ? GridCells(item.typeOf(use), 1, 2) : item.cells)
        fields << item.prefix() + cell.suffix();
    return fields;
}

QList<ReportContract> All() { return Of(Factor::Kobetsu) + Of(Factor::Chiiki); }

QList<ReportContract> Of(Factor factor)
{
    QList<ReportContract> contracts;
    for (const Family* family : KijunItems::All())
        for (const Page& page : family->pages) {
            // The factor belongs to the family, so the first page already decides and the rest of
            // the family is left out.
            if (family->factor != factor)
                break;
            QStringList names;
            // Several uses may share a template; its name is taken once, so the page yields one
            // contract for it.
            for (const auto& entry : page.templates)
                if (!names.contains(entry.second))
                    names << entry.second;
            for (const QString& name : names) {
                ReportContract contract{name, {QStringLiteral("F_CHIIKI")}};
                if (family->factor == Factor::Chiiki || page.youto)
                    contract.fields << QStringLiteral("F_YOUTO_NAME");
                for (const QString& use : UsesOf(*family, name)) {
                    for (const Item& item : page.items) {
                        if (!item.printsFor(use))
                            continue;
                        contract.fields << ItemFields(item, use);
                        contract.shown << item.sw.labels;
                    }
                    for (const Title& title : page.titles)
                        if (title.printsFor(use))
                            contract.fields << title.field;
                }
                for (const Label& label : page.labels)
                    contract.fields << label.field;
                // Uses that share a template mostly name the same cells again, hence the merge
                // ends by dropping repeats.
                contract.fields.removeDuplicates();
                contract.shown.removeDuplicates();
                contracts.append(contract);
            }
        }
    return contracts;
}

} // namespace KijunContracts
