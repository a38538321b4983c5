/*
 * Turns one reading of a stored cell into a display value, and a failed reading into a note as
 * well.
 */
#include "screens/ShownFigure.h"

#include "records/StoredCell.h"

Variant ShownFigure(const StoredCell& cell, const QString& caption, QStringList& unshown)
{
    const StoredValue::Reading<double> figure = cell.Figure();
    if (!figure.read())
        unshown << cell.Unshown(caption, figure.blank);
    return figure.value ? Variant(*figure.value) : Variant(QString());
}
