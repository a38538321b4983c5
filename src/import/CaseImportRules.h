#pragma once
// The factor rows that the case imports write and the code tables that turn the codes of a
// source file into texts; shipped as data (data/import/).
#include <QList>
#include <QString>

namespace CaseImportRules {

// One factor row: condition and item, how its data is made (Rule) from which item (Source:
// a field name or an item path, two joined by "|"), whether only the 2011 form writes it, and
// the rank a new row starts with.
struct FactorRule {
    QString Condition;
    QString Item;
    QString Rule;       // value, nonempty, presence, area, ratio, code:<table>, slope:flat,
                        // slope:value, slope:code:<table>
    QString Source;
    bool Only2011 = false;
    QString Rank;
};

// The 39 rows of a unified-format case and the 22 rows of a price-list case, in writing order.
const QList<FactorRule>& UniFmtFactorRows();
const QList<FactorRule>& KoukiFactorRows();

// The text of a code in a table: the table's "*" entry for a code it does not list. A code of
// digits is compared as a number ("05" finds "5").
QString CodeText(const QString& table, const QString& code);
// The names of the shipped code tables.
QStringList CodeTableNames();

} // namespace CaseImportRules
