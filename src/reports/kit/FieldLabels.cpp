/*
 * Finds the wording for a field, card column or unreadable value by trying sources in turn, from
 * the most specific to the plain name. OfUnreadable builds on the other column lookups and adds
 * the place and the reason.
 */
#include "reports/kit/FieldLabels.h"

#include "records/RegionKind.h"
#include "records/UnreadableNumbers.h"
#include "widgets/report/ReportTemplate.h"
#include "youin/YouinSlots.h"

#include <QStringList>

namespace FieldLabels {

QString Of(const ReportTemplate& form, const QString& field)
{
    // An unknown field and a field with an empty label both end in the field's own name.
    const int index = form.fieldIndex(field);
    const QString label = index < 0 ? QString() : form.fields()[index].label;
    return label.isEmpty() ? field : label;
}

QString OfColumn(const QString& column)
{
    if (const YouinSlots::Slot* slot = YouinSlots::slotOfNumberColumn(column))
        return slot->caption;
    if (column == QLatin1String("F_CHIIKI_KBN"))
        return RegionKind::Caption();
    return column;
}

namespace {

// A part of a slot's case number by the slot's caption: "公示地の番号"; none for another column.
QString slotNumberPart(const QString& column)
{
    // Slots are numbered from 1 and the first missing one ends the loop; all three number columns
    // of a slot give the same text.
    for (qint32 n = 1; const YouinSlots::Slot* slot = YouinSlots::slot(n); ++n)
        if (column == slot->no1 || column == slot->no2 || column == slot->no3)
            return slot->caption + QStringLiteral("の番号");
    return QString();
}

} // namespace

QString OfUnreadable(const UnreadableNumber& value)
{
    QString label = UnreadableColumnName(value.table, value.column);
    if (label.isEmpty())
        label = slotNumberPart(value.column);
    if (label == UnshownColumn())
        label = value.caption + label;
    // OfColumn hands back an unknown column unchanged. The comparison below relies on that to put
    // the caption in place of a raw column name.
    if (label.isEmpty())
        label = OfColumn(value.column);
    QStringList place;
    // Empty pieces are dropped so that no stray space is joined in; with neither screen nor row
    // the colon goes too.
    for (const QString& piece : {value.screen, value.row})
        if (!piece.isEmpty())
            place << piece;
    const QString field = QStringLiteral("%1（%2）").arg(label == value.column ? value.caption : label, value.reason);
    return place.isEmpty() ? field : place.join(QLatin1Char(' ')) + QStringLiteral("：") + field;
}

} // namespace FieldLabels
