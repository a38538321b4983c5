#pragma once
// A stored era as an era combo shows it.
#include <QStringList>

class QComboBox;
class StoredCell;

// Selects the stored era among the combo's eras; an era none of them is leaves the combo blank
// (an editable one with no text), named in `unshown` by the caption the screen gives it.
void ShowEra(QComboBox& combo, const StoredCell& era, const QString& caption, QStringList& unshown);
