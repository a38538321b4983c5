#pragma once
// The members of MduValmora that fill combo boxes from the built-in code tables; each entry's
// item data is its code.
class QComboBox;

namespace MduValmora {

void FillRegionCombo(QComboBox* box); // adds kinds 1 to 8 without clearing the box
// Adds the uses of the kind without clearing the box; for another kind one empty entry (data 0).
void FillUsageCombo(QComboBox* box, int kind);
// Land conditions: clears the box and starts with an empty entry (data 0).
void FillLandCondCombo(QComboBox* box);
void FillInfoSourceCombo(QComboBox* box); // clears the box, an empty entry (data 0) first
void FillJijyoCombo(QComboBox* box);      // clears the box, no empty entry

} // namespace MduValmora
