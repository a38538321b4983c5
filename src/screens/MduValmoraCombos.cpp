/*
 * Fills combo boxes with the names from the code tables and stores each code as item data, so a
 * choice can be read back as a number.
 */
#include "screens/MduValmoraCombos.h"

#include "foundation/MduValmora.h"

#include <QComboBox>

namespace MduValmora {

namespace {

void addEntries(QComboBox* box, CodeTable table)
{
    for (const CodeEntry& entry : CodeTableEntries(table))
        box->addItem(entry.name, entry.code);
}

} // namespace

void FillRegionCombo(QComboBox* box)
{
    addEntries(box, CodeTable::RegionKinds);
}

void FillUsageCombo(QComboBox* box, int kind)
{
    if (UsageCount(kind) == 0) {
        box->addItem(QString(), 0);
        return;
    }
    // UsageCount serves as the last use number, not as a length: a first use of 0 with a count of
    // 3 would add four entries, 0 to 3.
    for (int use = UsageFirst(kind); use <= UsageCount(kind); ++use)
        box->addItem(UsageName(kind, use), use);
}

void FillLandCondCombo(QComboBox* box)
{
    box->clear();
    box->addItem(QString(), 0);
    addEntries(box, CodeTable::LandConds);
}

void FillInfoSourceCombo(QComboBox* box)
{
    box->clear();
    box->addItem(QString(), 0);
    addEntries(box, CodeTable::InfoSources);
}

void FillJijyoCombo(QComboBox* box)
{
    box->clear();
    addEntries(box, CodeTable::Jijyo);
}

} // namespace MduValmora
