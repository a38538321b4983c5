/*
 * Tries the selection first, then judges from the resulting index whether the stored text needs a
 * note.
 */
#include "screens/ShownEra.h"

#include "records/StoredCell.h"
#include "screens/MduMainForms.h"

#include <QComboBox>

void ShowEra(QComboBox& combo, const StoredCell& era, const QString& caption, QStringList& unshown)
{
    const QString name = era.Text();
    MduMain::CboSelectText(&combo, name);
    // A blank era is not a mismatch, so it adds no note.
    if (combo.currentIndex() >= 0 || name.isEmpty())
        return;
    if (combo.isEditable())
        combo.setEditText(QString());
    unshown << era.Unshown(caption, QStringLiteral("選択肢にない値です"));
}
